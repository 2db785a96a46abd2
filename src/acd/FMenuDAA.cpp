#include "acd/FMenuDAA.h"

#include <optional>

#include <QPointer>

#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/Passerelle.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// The object kind with which the object window opens on the ACD tabs.
constexpr int16_t Objet_Parametres_DAA = 20;

// The captions' and the frame's colour as designed, and the setting that
// keeps it.
constexpr qint64 Couleur_Dessin = 65535;

// The buttons that exist, each with its caption's place, its position
// (left, top) in twips: the parameters and the agents on the left, the logs
// on the right, the last button below.
struct Place_Bouton
{
    int bouton;
    int label;
    int gauche;
    int haut;
};
constexpr Place_Bouton kPlaces[] = {{2, 1, 720, 1200},
                                    {3, 3, 720, 2160},
                                    {6, 6, 4680, 1200},
                                    {8, 8, 4680, 2160},
                                    {9, 0, 720, 3120}};

// A colour of the settings (red in the low byte, then green, then blue);
// none outside 0 to 0xFFFFFF.
std::optional<QColor> Couleur_Reglage(qint64 valeur)
{
    if (valeur < 0 || valeur > 0xFFFFFF)
        return std::nullopt;
    return QColor(static_cast<int>(valeur & 0xFF), static_cast<int>((valeur >> 8) & 0xFF),
                  static_cast<int>((valeur >> 16) & 0xFF));
}

} // namespace

FMenuDAA::FMenuDAA()
{
    // The frame lies under the buttons and takes no click.
    Shape1 = new QFrame(this);
    Shape1->setFrameShape(QFrame::Box);
    Shape1->setFrameShadow(QFrame::Plain);
    Shape1->setLineWidth(2);
    Shape1->setGeometry(plat::twipsRect(480, 960, 8070, 3000));
    Shape1->setAttribute(Qt::WA_TransparentForMouseEvents);

    for (const Place_Bouton& p : kPlaces) {
        auto* bouton = new QToolButton(this);
        bouton->setGeometry(plat::twipsRect(p.gauche, p.haut, 735, 615));
        bouton->setIconSize(QSize(32, 32));
        Boutons[static_cast<size_t>(p.bouton)] = bouton;
        // Each caption beside its button, up to the next column or the frame.
        auto* label = new QLabel(this);
        const int gauche = p.gauche + 735 + 150;
        const int droite = p.gauche < 4680 ? 4560 : 8430;
        label->setGeometry(plat::twipsRect(gauche, p.haut, droite - gauche, 615));
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setWordWrap(true);
        Label[static_cast<size_t>(p.label)] = label;
    }
    plat::connectButtons(Boutons, this, &FMenuDAA::Boutons_Click);
    Label[1]->setText(QStringLiteral("Paramètres généraux"));
    Label[3]->setText(QStringLiteral("Paramètres des agents"));
    Label[6]->setText(QStringLiteral("Fichier des appels ACD"));
    Label[8]->setText(QStringLiteral("Fichier des agents ACD"));

    Label1 = Cree_Titre(1680, 240, 5670, 480);
    Label1->setText(QStringLiteral("A.C.D."));

    SSCAbout = new QToolButton(this);
    SSCAbout->setGeometry(plat::twipsRect(480, 5040, 735, 615));
    SSCAbout->setIconSize(QSize(32, 32));
    SSCAbout->hide();
    connect(SSCAbout, &QToolButton::clicked, this, [this] { SSCAbout_Click(); });

    Picture1 = Cree_Logo();

    // Never shown: it only holds the large icon that the task bar takes.
    frmIcon32 = new QWidget(this, Qt::Window);
    frmIcon32->hide();

    Colorie(*Couleur_Reglage(Couleur_Dessin));
}

void FMenuDAA::Colorie(const QColor& couleur)
{
    couleur_ = couleur;
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, couleur);
    for (QLabel* l : Label) {
        if (l)
            l->setPalette(palette);
    }
    Label1->setPalette(palette);
    Shape1->setPalette(palette);
}

void FMenuDAA::Form_Load()
{
    const Etat_Session& s = Session();
    const bool daa = s.Mode_DAA != 0;
    loadPrelude(Chore::Centre | Chore::Icon);
    Charge_Fond(QStringLiteral("config_f2.bmp"));
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    if (daa) {
        // The program's own icon file: the small one for this window, the
        // large one for the task bar; without the file both keep the
        // program's icon.
        CustomizationSetFrmIcon(frmIcon32, this);
        CustomizationReadIcon(this, QStringLiteral("config16.ico"), QString(), 0);
        CustomizationReadIcon(frmIcon32, QStringLiteral("config16.ico"), QString(), 1);
        Icone_Appli(frmIcon32);
    }

    Boutons[2]->setIcon(Icone_Ressource(QStringLiteral("parametre")));
    Boutons[3]->setIcon(Icone_Ressource(QStringLiteral("paragent")));
    Boutons[6]->setIcon(Icone_Ressource(QStringLiteral("trace")));
    Boutons[8]->setIcon(Icone_Ressource(QStringLiteral("trace")));
    if (daa) {
        Boutons[9]->setIcon(Icone_Ressource(QStringLiteral("parline")));
        Label[0]->setText(Lit_Texte("FMenuGeneral", "Label(3)", "Paramètres des voies"));
        SSCAbout->setIcon(Icone_Ressource(QStringLiteral("About")));
        SSCAbout->show();
    } else {
        Boutons[9]->setIcon(Icone_Ressource(QStringLiteral("retour")));
        Label[0]->clear();
        SSCAbout->hide();
    }
    const QPixmap logo = Charge_Image(s.Path_Logo, QStringLiteral("config_l1.bmp"));
    Picture1->setPixmap(logo.isNull() ? Image_Ressource(QStringLiteral("logo")) : logo);

    Label[1]->setText(Lit_Texte("FMenuDAA", "ACD7", "Paramètres généraux"));
    Label[3]->setText(Lit_Texte("FMenuDAA", "ACD8", "Paramètres des agents"));
    Label[6]->setText(Lit_Texte("FParagDAA", "AplTrc", "Fichier des appels ACD"));
    Label[8]->setText(Lit_Texte("FParagDAA", "AgtTrc", "Fichier des agents ACD"));
    Label1->setText(Lit_Texte("FMenuDAA", "Form", "A.C.D."));

    if (s.Couleur_Menu != Couleur_Dessin) {
        if (const auto couleur = Couleur_Reglage(s.Couleur_Menu))
            Colorie(*couleur);
        else
            qWarning("ColorMenu %lld is no colour: the menu keeps its own",
                     static_cast<long long>(s.Couleur_Menu));
    }
    setWindowTitle(Label1->text());

    for (const Place_Bouton& p : kPlaces)
        Curseur_Perso(Boutons[static_cast<size_t>(p.bouton)]);
}

void FMenuDAA::Boutons_Click(int index)
{
    plat::setHourglass(true);
    switch (index) {
    case 2:
        Session().Type_Objet_Courant = Objet_Parametres_DAA;
        Ouvre_Ecran(this, QStringLiteral("FMVParent_BV"));
        break;
    case 3:
        Ouvre_Ecran(this, QStringLiteral("FParAgDAA"));
        break;
    case 6:
        Affiche_Trace(this, QStringLiteral("acd_appel.log"));
        break;
    case 8:
        Affiche_Trace(this, QStringLiteral("acd_agent.log"));
        break;
    case 9:
        // A channel screen whose read was refused is not shown: the menu
        // stays.
        if (Session().Mode_DAA != 0)
            Ouvre_Ecran(this, QStringLiteral("FPv_csta"));
        else
            close();
        break;
    default:
        break;
    }
    plat::setHourglass(false);
}

void FMenuDAA::SSCAbout_Click()
{
    // Shown over the menu, which stays.
    QPointer<plat::Form> apropos = Charge_Ecran(QStringLiteral("frm_Apropos"));
    if (!apropos)
        return;
    apropos->Show(true);
    if (apropos)
        apropos->Unload();
}

void FMenuDAA::Form_QueryUnload(bool& /*cancel*/)
{
    if (Session().Mode_DAA != 0) {
        // The program's main window: closing it ends the program.
        Ferme_Connexion();
        plat::endProgram(0);
        return;
    }
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
