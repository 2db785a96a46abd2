/*
 * Forwards each list call to the one target the constructor set, trying the list box, then the
 * combo box, then the model. With a null target, clearing and adding do nothing, and reads give
 * zero or an empty string.
 */
#include "platform/ListeControle.h"

#include <QComboBox>
#include <QListWidget>

#include "platform/ModeleListe.h"

namespace plat {

void ListeControle::clear()
{
    if (liste_)
        liste_->clear();
    else if (combo_)
        combo_->clear();
    else if (modele_)
        modele_->vide();
}

void ListeControle::addItem(const QString& texte)
{
    addItems(QStringList{texte});
}

void ListeControle::addItems(const QStringList& textes)
{
    if (liste_)
        liste_->addItems(textes);
    else if (combo_)
        combo_->addItems(textes);
    else if (modele_)
        modele_->ajouteTextes(colonne_, textes);
}

int ListeControle::count() const
{
    if (modele_)
        return modele_->lignes();
    return liste_ ? liste_->count() : combo_ ? combo_->count() : 0;
}

QString ListeControle::item(int index) const
{
    // QListWidget gives a null item for a row out of range, so the pointer is tested before its
    // text is read.
    if (liste_)
        return liste_->item(index) ? liste_->item(index)->text() : QString();
    if (modele_)
        return modele_->texte(index, colonne_);
    return combo_ ? combo_->itemText(index) : QString();
}

} // namespace plat
