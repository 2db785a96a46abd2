/*
 * Offers three actions on an object and carries out none of them: the index of the pressed button
 * goes into Tag as text and the form hides. The close box takes the same path, so one of three
 * answers is there whichever way the user leaves the form.
 */
#include "session/FModifSup.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/Fenetres.h"
#include "session/Textes.h"

FModifSup::FModifSup()
{
    setWindowTitle(QStringLiteral("Modification de la donnée"));
    auto* images = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        Picture1[i] = new QLabel(this);
        images->addWidget(Picture1[i]);
    }
    images->addStretch(1);
    auto* boutons = new QHBoxLayout;
    const char* textes[3] = {"&Supprimer", "&Modifier", "&Quitter"};
    plat::createButtons(Boutons, this, this, &FModifSup::Boutons_Click);
    plat::markCancel(Boutons[2]);
    for (int i = 0; i < 3; ++i) {
        // Captions for the time before Form_Load, which replaces all three with translated ones.
        Boutons[i]->setText(QString::fromLatin1(textes[i]));
        boutons->addWidget(Boutons[i]);
    }
    auto* page = new QVBoxLayout(this);
    page->addLayout(images);
    page->addLayout(boutons);
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FModifSup::Form_Load()
{
    loadPrelude(Chore::Centre);
    Picture1[0]->setPixmap(Image_Ressource(QStringLiteral("info")));
    Picture1[1]->setPixmap(Image_Ressource(QStringLiteral("pencil")));
    setWindowTitle(Lit_Texte("Message", "Modif", "Modification de la donnée"));
    Boutons[0]->setText(Lit_Texte("Bouton", "Supprimer", "&Supprimer"));
    Boutons[1]->setText(Lit_Texte("Bouton", "Changer", "&Modifier"));
    Boutons[2]->setText(Lit_Texte("Menu", "Exit", "&Quitter"));
}

// The answer is the button's position, so reordering Boutons would change what callers get.
void FModifSup::Boutons_Click(int index)
{
    Hide();
    Tag = QString::number(index);
}

void FModifSup::Form_QueryUnload(bool& cancel)
{
    // The close box is Quit.
    cancel = true;
    Boutons_Click(2);
}
