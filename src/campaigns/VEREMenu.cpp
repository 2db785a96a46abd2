/*
 * Builds a column of picture buttons with captions and opens the screen that belongs to the one
 * clicked. A single table drives it all: the constructor places a button and a caption per entry,
 * Form_Load gives the buttons their pictures, and Ecran_Du_Bouton finds the screen by button
 * index. The return button stands outside the table, at index 9. Closing the form shows the main
 * menu again.
 */
#include "campaigns/VEREMenu.h"

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// One screen of the menu: its button, the caption beside it, its picture
// and the form it opens. Listed from top to bottom in the operator's order
// of work: write a descriptor and its lists, launch, relaunch, supervise.
struct Entree_Menu
{
    // `bouton` and `label` index two arrays numbered differently, so they must not be swapped:
    // entry {1, 2} pairs Boutons[1] with Label[2]. The captions set in Form_Load follow the second
    // numbering.
    int bouton;
    int label;
    const char* icone;
    const char* ecran;
};
constexpr Entree_Menu kEntrees[] = {{4, 4, "g_camp", "VEREDesc"},
                                    {1, 2, "g_liste", "VEREList"},
                                    {2, 1, "lancement", "VERELand"},
                                    {0, 0, "relance", "VERELanc"},
                                    {3, 3, "stat", "VEREStat"}};

// Layout in twips: one row per screen inside the frame, the return button
// and the logo below it.
constexpr int kGauche = 720;
// With a step of 720, the five rows start at 1140, 1860, 2580, 3300 and 4020. The last ends at
// 4635, inside the frame, whose bottom is at 4800; a sixth row would start at 4740 and run over it
// and the return button at 5040.
constexpr int kPremier = 1140;
constexpr int kPas = 720;
constexpr int kLargeurBouton = 735;
constexpr int kHauteurBouton = 615;

} // namespace

VEREMenu::VEREMenu()
{
    QPalette blanc = palette();
    blanc.setColor(QPalette::WindowText, Qt::white);

    // The frame lies under the buttons and takes no click.
    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Plain);
    Shape1->setLineWidth(2);
    Shape1->setPalette(blanc);
    Shape1->setGeometry(plat::twipsRect(480, 960, 8070, 3840));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    int haut = kPremier;
    for (const Entree_Menu& e : kEntrees) {
        auto* bouton = new QToolButton(this);
        bouton->setGeometry(plat::twipsRect(kGauche, haut, kLargeurBouton, kHauteurBouton));
        bouton->setIconSize(QSize(32, 32));
        Boutons[static_cast<size_t>(e.bouton)] = bouton;
        auto* label = new QLabel(this);
        // The caption starts 150 twips after the button, at 1605, and its width of 6825 brings it
        // to 8430, short of the frame's right edge at 8550.
        const int gauche = kGauche + kLargeurBouton + 150;
        label->setGeometry(plat::twipsRect(gauche, haut, 8430 - gauche, kHauteurBouton));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setPalette(blanc);
        Label[static_cast<size_t>(e.label)] = label;
        haut += kPas;
    }
    // Index 9 leaves places 5 to 8 null, so code that walks Boutons must test each pointer, as
    // Form_Load does.
    Boutons[9] = new QToolButton(this);
    plat::markCancel(Boutons[9]);
    Boutons[9]->setGeometry(plat::twipsRect(kGauche, 5040, kLargeurBouton, kHauteurBouton));
    Boutons[9]->setIconSize(QSize(32, 32));
    plat::connectButtons(Boutons, this, &VEREMenu::Boutons_Click);

    Label1 = Cree_Titre(1680, 240, 5670, 480);

    Picture1 = Cree_Logo();
}

QString VEREMenu::Ecran_Du_Bouton(int index)
{
    for (const Entree_Menu& e : kEntrees) {
        if (e.bouton == index)
            return QString::fromLatin1(e.ecran);
    }
    return QString();
}

void VEREMenu::Form_Load()
{
    const Etat_Session& s = Session();
    loadPrelude(Chore::Centre | Chore::Icon);
    Charge_Fond(QStringLiteral("config_f2.bmp"));
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    for (const Entree_Menu& e : kEntrees)
        Boutons[static_cast<size_t>(e.bouton)]->setIcon(
            Icone_Ressource(QString::fromLatin1(e.icone)));
    Boutons[9]->setIcon(Icone_Ressource(QStringLiteral("retour")));
    // An image missing from the logo folder is replaced by the built-in one, so the label is not
    // left empty.
    const QPixmap logo = Charge_Image(s.Path_Logo, QStringLiteral("config_l1.bmp"));
    Picture1->setPixmap(logo.isNull() ? Image_Ressource(QStringLiteral("logo")) : logo);

    Label[0]->setText(
        Lit_Texte("VEREMenu", "lib01", "Réactivation d'une campagne d'appels après tri"));
    Label[1]->setText(Lit_Texte("VEREMenu", "lib02", "Lancement d'une nouvelle campagne d'appels"));
    Label[2]->setText(Lit_Texte("VEREMenu", "lib03", "Gestion des listes d'appels"));
    Label[3]->setText(Lit_Texte("VEREMenu", "lib04", "Supervision et résultats"));
    Label[4]->setText(Lit_Texte("VEREMenu", "lib05", "Gestion des descripteurs de campagnes"));
    Label1->setText(Lit_Texte("VEREMenu", "titre01", "AUTOMATE  D'APPELS"));
    setWindowTitle(Lit_Texte("VEREMenu", "titre02", "Automate d'appels"));

    for (QToolButton* b : Boutons) {
        if (b)
            Curseur_Perso(b);
    }
}

void VEREMenu::Boutons_Click(int index)
{
    plat::setHourglass(true);
    if (index == 9) {
        // An index without a screen gives an empty name and opens nothing.
        close();
    } else if (const QString ecran = Ecran_Du_Bouton(index); !ecran.isEmpty()) {
        Ouvre_Ecran(this, ecran);
    }
    plat::setHourglass(false);
}

void VEREMenu::Form_QueryUnload(bool& /*cancel*/)
{
    // Placed in the unload handler so that the main menu comes back whether the form is closed by
    // button 9 or by its frame.
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
