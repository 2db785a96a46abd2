#include "platform/ListeControle.h"

#include <QComboBox>
#include <QListWidget>

namespace plat {

void ListeControle::clear()
{
    if (liste_)
        liste_->clear();
    else if (combo_)
        combo_->clear();
}

void ListeControle::addItem(const QString& texte)
{
    if (liste_)
        liste_->addItem(texte);
    else if (combo_)
        combo_->addItem(texte);
}

void ListeControle::addItems(const QStringList& textes)
{
    if (liste_)
        liste_->addItems(textes);
    else if (combo_)
        combo_->addItems(textes);
}

int ListeControle::count() const
{
    return liste_ ? liste_->count() : combo_ ? combo_->count() : 0;
}

QString ListeControle::item(int index) const
{
    if (liste_)
        return liste_->item(index) ? liste_->item(index)->text() : QString();
    return combo_ ? combo_->itemText(index) : QString();
}

} // namespace plat
