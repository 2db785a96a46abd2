/*
 * Puts a yes-or-no question about restarting the server and leaves the answer in Tag. Both buttons
 * and the close box end in Bouton_Click, which sets Tag and hides the form. It does not unload the
 * form, so the answer can still be read afterwards.
 */
#include "session/FGenGra.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "session/Fenetres.h"
#include "session/Textes.h"

FGenGra::FGenGra()
{
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    auto* page = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setAlignment(Qt::AlignCenter);
        page->addWidget(Label1[i]);
    }
    // Only the third line, the warning, is bold.
    QFont gras = Label1[2]->font();
    gras.setBold(true);
    Label1[2]->setFont(gras);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    const char* textes[2] = {"&Oui", "&Non"};
    plat::createButtons(Bouton, this, this, &FGenGra::Bouton_Click);
    plat::markCancel(Bouton[1]);
    for (int i = 0; i < 2; ++i) {
        // These captions stay as they are: Form_Load translates the title and the labels, not the
        // buttons.
        Bouton[i]->setText(QString::fromLatin1(textes[i]));
        boutons->addWidget(Bouton[i]);
    }
    boutons->addStretch(1);
    page->addLayout(boutons);
    // The size follows the five texts, which are filled in only by Form_Load.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FGenGra::Form_Load()
{
    loadPrelude(Chore::Icon);
    // The question comes from the tree hand-over, and carries its name.
    setWindowTitle(Lit_Texte("ABOUT", "Config_appli", "Configuration"));
    Label1[0]->setText(Lit_Texte("Mess", "M3", "Vous venez de générer une nouvelle arborescence"));
    Label1[1]->setText(Lit_Texte("Mess", "M4", "Voulez-vous qu'elle soit prise en compte"));
    Label1[2]->setText(Lit_Texte("Mess", "M5", "ATTENTION !"));
    Label1[3]->setText(
        Lit_Texte("Mess", "M6", "Si \"oui\", toutes les communications vont être arrêtées."));
    Label1[4]->setText(
        Lit_Texte("Mess", "M7", "Et votre serveur va redémarrer avec cette nouvelle arborescence"));
}

void FGenGra::Bouton_Click(int index)
{
    // The message-box answers yes and no.
    Tag = index == 0 ? plat::tagYes : plat::tagNo;
    Hide();
}

void FGenGra::Form_QueryUnload(bool& cancel)
{
    // The close box is No.
    cancel = true;
    // Cancelling the unload keeps the form alive, and with it the Tag that this call sets.
    Bouton_Click(1);
}
