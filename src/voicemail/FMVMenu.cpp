/*
 * Builds the voicemail menu and sends the operator on to its sub-screens or back. The constructor
 * lays the widgets out and gives the captions French defaults; Form_Load then adds images and the
 * texts looked up for the session. Boutons_Click opens a screen or closes this one, and closing
 * shows the main menu through Form_QueryUnload.
 */
#include "voicemail/FMVMenu.h"

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "voicemail/Messagerie.h"

namespace {

// Indexed like Boutons, so the order of the names must follow the button order.
const char* const kIcones[5] = {"bv", "parbv", "listdif", "stat", "retour"};
// The screen each button opens; the last one goes back.
const char* const kEcrans[4] = {"FMVParent_BV", "FMVParGen", "FMVListDiffusion", "FMVEtat"};
// Button positions (left, top) in twips: two rows of two, the fifth centred
// below.
const int kPositions[5][2] = {{2280, 1200}, {5400, 1200}, {2280, 2880}, {5400, 2880}, {4140, 4560}};

} // namespace

FMVMenu::FMVMenu()
{
    QPalette blanc = palette();
    blanc.setColor(QPalette::WindowText, Qt::white);
    plat::createButtons(Boutons, this, this, &FMVMenu::Boutons_Click);
    // The last button leaves the voicemail: nothing to keep.
    plat::markCancel(Boutons[4]);
    for (int i = 0; i < 5; ++i) {
        Boutons[i]->setGeometry(plat::twipsRect(kPositions[i][0], kPositions[i][1], 735, 615));
        Boutons[i]->setIconSize(QSize(32, 32));
    }
    // Each caption under its button.
    for (int i = 0; i < 4; ++i) {
        // The captions take their place from the button geometry, so the buttons must be
        // positioned first. A box 2400 twips wide starting 1200 left of the button's centre is
        // centred under it.
        Label[i] = new QLabel(this);
        Label[i]->setPalette(blanc);
        Label[i]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        Label[i]->setWordWrap(true);
        const QRect b = Boutons[i]->geometry();
        Label[i]->setGeometry(b.center().x() - plat::twips(1200), b.bottom() + plat::twips(90),
                              plat::twips(2400), plat::twips(480));
    }
    const char* textes[4] = {"Boîtes vocales", "Paramètres généraux", "Listes de diffusion",
                             "Statistiques"};
    for (int i = 0; i < 4; ++i)
        Label[i]->setText(QString::fromUtf8(textes[i]));

    Label1 = Cree_Titre(1680, 240, 5670, 480);
    Label1->setText(QStringLiteral("MESSAGERIE VOCALE"));

    Picture1 = Cree_Logo();
}

void FMVMenu::Form_Load()
{
    const Etat_Session& s = Session();
    loadPrelude(Chore::Centre | Chore::Icon);
    Charge_Fond(QStringLiteral("config_f2.bmp"));
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    for (int i = 0; i < 5; ++i)
        Boutons[i]->setIcon(Icone_Ressource(QString::fromLatin1(kIcones[i])));
    // The logo falls back to the built-in resource when no image could be loaded.
    const QPixmap logo = Charge_Image(s.Path_Logo, QStringLiteral("config_l1.bmp"));
    Picture1->setPixmap(logo.isNull() ? Image_Ressource(QStringLiteral("logo")) : logo);

    Label[0]->setText(Lit_Texte("FMVMenu", "Label(0)", "Boîtes vocales"));
    Label[1]->setText(Lit_Texte("FMVMenu", "Label(1)", "Paramètres généraux"));
    Label[2]->setText(Lit_Texte("FMVMenu", "Label(2)", "Listes de diffusion"));
    Label[3]->setText(Lit_Texte("FMVMenu", "Label(3)", "Statistiques"));
    Label1->setText(Lit_Texte("FMVMenu", "Form", "MESSAGERIE VOCALE"));
    setWindowTitle(Lit_Texte("FMenuGeneral", "Label1(4)", "Messagerie vocale"));

    for (QToolButton* b : Boutons)
        Curseur_Perso(b);
}

void FMVMenu::Boutons_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    // Set only after the index check, so that the early return cannot leave the hourglass on.
    plat::setHourglass(true);
    if (index == 4) {
        close();
    } else if (index == 1) {
        // The general parameters are shown even when their read was refused,
        // empty.
        if (plat::Form* ecran = Charge_Ecran(QString::fromLatin1(kEcrans[index]))) {
            // The menu hides only once the screen exists; with a null result it stays visible.
            hide();
            ecran->Show(false);
        }
    } else {
        // The session's object type is set before the screen is opened, and for the mailboxes
        // alone.
        if (index == 0)
            Session().Type_Objet_Courant = Mode_Boite_Vocale;
        Ouvre_Ecran(this, QString::fromLatin1(kEcrans[index]));
    }
    plat::setHourglass(false);
}

void FMVMenu::Form_QueryUnload(bool&)
{
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
