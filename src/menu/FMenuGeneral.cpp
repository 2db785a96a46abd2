/*
 * Builds and drives the main menu: picture buttons and popups whose choices open the screens and
 * trace logs of the session. The constructor creates and wires the widgets, then Form_Load puts in
 * the pictures and language texts. A click reaches a handler with its index, which leads to Ouvre,
 * Affiche_Trace or Montre_Popup. The shared session record steers this: Type_Ligne and
 * Profil_Acces choose the target, and Type_Objet_Courant is set before some screens open. An index
 * means the same entry in the constructor, Form_Load and the handlers, so a change to one must be
 * made in all three.
 */
#include "menu/FMenuGeneral.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "menu/FAbout.h"
#include "platform/Interaction.h"
#include "platform/Twips.h"
#include "session/Ecrans.h"
#include "session/Fenetres.h"
#include "session/Session.h"
#include "session/Textes.h"
#include "session/Transferts.h"

namespace {

// Icon resources in button order. The index ties this table to kPositions, to Label and to the
// cases of Boutons_Click; the ninth button, the return, has no label.
const char* const kIcones[9] = {"servtele",    "observ", "pargen",   "parline", "miseheure",
                                "maintenance", "help",   "gengraph", "retour"};
// Button positions (left, top) in twips.
const int kPositions[9][2] = {{2040, 1440}, {6240, 1440}, {3000, 240},  {5160, 240}, {6600, 2880},
                              {1680, 2880}, {2640, 4320}, {5640, 4320}, {4140, 4920}};

// The ampersand makes the digit the keyboard shortcut of the entry: Numero(1, "Compteurs") gives
// "&1 - Compteurs", which the menu shows as "1 - Compteurs". One digit is the limit for this,
// since the shortcut is the single character after the ampersand.
QString Numero(int n, const QString& texte)
{
    return QStringLiteral("&%1 - %2").arg(n).arg(texte);
}

// Marks the heading of a submenu: Titre("A.C.D.") gives "** A.C.D. **". The heading has no number,
// but it is an ordinary entry and a click on it reaches the handler as index 0.
QString Titre(const QString& texte)
{
    return QStringLiteral("** ") + texte + QStringLiteral(" **");
}

// The channel screen of the server's line interface.
QString Ecran_Voies()
{
    // The value 1 is a T2 server, the same test that enables the conference log in Form_Load.
    // Anything other than 1 and 2 falls back to FParLine, so there is a screen name to open
    // whatever the value.
    switch (Session().Type_Ligne) {
    case 1:
        return QStringLiteral("FParvt2");
    case 2:
        return QStringLiteral("FPv_csta");
    default:
        return QStringLiteral("FParLine");
    }
}

} // namespace

// The order matters in two places: the labels take their geometry from buttons already placed, and
// relie connects only the entries that exist when it runs. The French texts given to the entries
// here are the design ones, which Form_Load replaces.
FMenuGeneral::FMenuGeneral()
{
    // White text for the labels, which stand directly on the background picture loaded by
    // Form_Load.
    QPalette blanc = palette();
    blanc.setColor(QPalette::WindowText, Qt::white);
    plat::createButtons(Boutons, this, this, &FMenuGeneral::Boutons_Click);
    for (int i = 0; i < 9; ++i) {
        Boutons[i]->setGeometry(plat::twipsRect(kPositions[i][0], kPositions[i][1], 735, 615));
        Boutons[i]->setIconSize(QSize(32, 32));
    }
    // Each label on its button's row, to its left (0, 2, 5, 6) or right.
    const int gauche[8] = {120, -1, 120, -1, -1, 120, 360, -1};
    for (int i = 0; i < 8; ++i) {
        Label[i] = new QLabel(this);
        Label[i]->setPalette(blanc);
        const QRect b = Boutons[i]->geometry();
        if (gauche[i] >= 0) {
            const int x = plat::twips(gauche[i]);
            // In twips, button 0 starts at 2040, so its label runs from 120 to 1950: the width
            // 2040 - 120 - 90 leaves a gap of 90 before the button.
            Label[i]->setGeometry(x, b.top(), b.left() - x - plat::twips(90), b.height());
            Label[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        } else {
            // In twips, button 1 ends at about 6975 (6240 + 735), so its label starts at about
            // 7065 and is 1905 wide. The width is computed so that the labels on this side all end
            // near 8970.
            Label[i]->setGeometry(b.right() + plat::twips(90), b.top(),
                                  plat::twips(9030) - b.right() - plat::twips(150), b.height());
            Label[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        Label[i]->setWordWrap(true);
    }
    // The other captions come from the language texts at load.
    Label[6]->setText(QStringLiteral("Version"));

    Label1 = Cree_Titre(2520, 2520, 3855, 420);

    Picture1 = Cree_Logo();

    // The three popups, with the design texts of their entries.
    for (int i = 1; i <= 3; ++i)
        MNU_Option[i] = new QMenu(this);
    // Adds a plain entry and hands back its action, which the arrays keep so that Form_Load can
    // set the text later.
    const auto entree = [](QMenu* menu, const QString& texte) { return menu->addAction(texte); };
    MNU_saut[0] = entree(MNU_Option[1], QStringLiteral("Applications"));
    MNU_saut[1] = entree(MNU_Option[1], QStringLiteral("Cellules"));
    MNU_saut[3] = entree(MNU_Option[1], QStringLiteral("Annonce sonores"));
    // Here addMenu returns the action that stands for the submenu in the popup. Keeping it in
    // MNU_saut gives one handle for both uses: setText and setVisible act on the heading, and
    // menu() gives the submenu to fill below.
    for (int i : {4, 5, 7})
        MNU_saut[i] = MNU_Option[1]->addMenu(new QMenu(MNU_Option[1]));
    MNU_saut[4]->setText(QStringLiteral("Messagerie vocale"));
    MNU_saut[5]->setText(QStringLiteral("Automate d'appels"));
    MNU_saut[7]->setText(QStringLiteral("ACD"));
    const QString mv[5] = {QStringLiteral("MESSAGERIE VOCALE"), QStringLiteral("Boîtes vocales"),
                           QStringLiteral("Paramètres généraux"),
                           QStringLiteral("Listes de diffusion"), QStringLiteral("Statistiques")};
    for (int i = 0; i < 5; ++i)
        MNU_MV[i] = entree(MNU_saut[4]->menu(), mv[i]);
    const QString aapl[6] = {QStringLiteral("AUTOMATE D'APPELS"),
                             QStringLiteral("Lancement d'une nouvelle campagne d'appels"),
                             QStringLiteral("Réactivation d'une campagne d'appels après tri"),
                             QStringLiteral("Gestion des descripteurs de campagnes"),
                             QStringLiteral("Gestion des listes d'appels"),
                             QStringLiteral("Supervision et Résultats")};
    for (int i = 0; i < 6; ++i)
        MNU_AAPL[i] = entree(MNU_saut[5]->menu(), aapl[i]);
    const QString daa[5] = {QStringLiteral("A.C.D."), QStringLiteral("Paramètres généraux"),
                            QStringLiteral("Paramètres des agents"),
                            QStringLiteral("Fichier des appels ACD"),
                            QStringLiteral("Fichier des agents ACD")};
    for (int i = 0; i < 5; ++i)
        MNU_DAA[i] = entree(MNU_saut[7]->menu(), daa[i]);
    const QString trace[5] = {QStringLiteral("Compteurs"),
                              QStringLiteral("Fichier des messages de traces cellules"),
                              QStringLiteral("Fichier des appels départ de la messagerie"),
                              QStringLiteral("Fichier d'observation du trafic des voies"),
                              QStringLiteral("Fichier des Ponts de Conférences")};
    for (int i = 0; i < 5; ++i)
        MNU_TRACE[i] = entree(MNU_Option[2], trace[i]);
    MNU_Main[0] = entree(MNU_Option[3], QStringLiteral("Lecture du fichier d'événements"));
    MNU_Main[1] = entree(MNU_Option[3], QStringLiteral("Sauvegarde de la configuration"));

    // Connects each action of an array to one handler, with its position in the array as argument.
    // Null slots (2 and 6 of MNU_saut) are skipped, and so are the actions that carry a submenu,
    // because choosing them only unfolds it. The position is captured by value, so each connection
    // keeps its own.
    const auto relie = [this](auto& actions, void (FMenuGeneral::*handler)(int)) {
        for (size_t i = 0; i < actions.size(); ++i) {
            if (actions[i] && !actions[i]->menu())
                connect(actions[i], &QAction::triggered, this,
                        [this, handler, i] { (this->*handler)(static_cast<int>(i)); });
        }
    };
    relie(MNU_saut, &FMenuGeneral::MNU_saut_Click);
    relie(MNU_MV, &FMenuGeneral::MNU_MV_Click);
    relie(MNU_AAPL, &FMenuGeneral::MNU_AAPL_Click);
    relie(MNU_DAA, &FMenuGeneral::MNU_DAA_Click);
    relie(MNU_TRACE, &FMenuGeneral::MNU_TRACE_Click);
    relie(MNU_Main, &FMenuGeneral::MNU_Main_Click);
}

// Fills in what depends on the session: pictures, language texts and the entry the line type
// allows. Each Lit_Texte call names a section, a key and a French text for the same caption.
void FMenuGeneral::Form_Load()
{
    const Etat_Session& s = Session();
    loadPrelude(Chore::Centre | Chore::Icon);
    Charge_Fond(QStringLiteral("config_f2.bmp"));
    for (int i = 0; i < 9; ++i)
        Boutons[i]->setIcon(Icone_Ressource(QString::fromLatin1(kIcones[i])));
    QPixmap logo = Charge_Image(s.Path_Logo, QStringLiteral("config_l1.bmp"));
    // A logo file that cannot be loaded gives a null pixmap; the built-in logo then takes its
    // place, so the corner is not left empty.
    Picture1->setPixmap(logo.isNull() ? Image_Ressource(QStringLiteral("logo")) : logo);

    Label1->setText(Lit_Texte("FMenuGeneral", "Form2", "MENU GENERAL"));
    setWindowTitle(Lit_Texte("FMenuGeneral", "Form", "Menu général"));
    Label[0]->setText(Lit_Texte("FMenuGeneral", "Label(0)", "Services téléphoniques"));
    Label[1]->setText(Lit_Texte("FMenuGeneral", "Label(1)", "Observation du trafic"));
    Label[2]->setText(Lit_Texte("FMenuGeneral", "Label(2)", "Paramètres du système"));
    Label[3]->setText(Lit_Texte("FMenuGeneral", "Label(3)", "Paramètres des voies"));
    Label[4]->setText(Lit_Texte("FMenuGeneral", "Label(4)", "Mise à l'heure "));
    Label[5]->setText(Lit_Texte("FMenuGeneral", "Label(5)", "Maintenance"));
    Label[7]->setText(Lit_Texte("FMenuGeneral", "L2", "Interface graphique"));

    // The number shown is the index plus one. As slots 2 and 6 do not exist, the popup reads 1, 2,
    // 4, 5, 6, 8 and each digit stays tied to its index.
    MNU_saut[0]->setText(Numero(1, Lit_Texte("FMenuGeneral", "Label1(0)", "Applications")));
    MNU_saut[1]->setText(Numero(2, Lit_Texte("FMenuGeneral", "Label1(1)", "Cellules")));
    MNU_saut[3]->setText(Numero(4, Lit_Texte("FMenuGeneral", "Label1(3)", "Annonce sonores")));
    MNU_saut[4]->setText(Numero(5, Lit_Texte("FMenuGeneral", "Label1(4)", "Messagerie vocale")));
    MNU_saut[5]->setText(Numero(6, Lit_Texte("FMenuGeneral", "Label1(5)", "Automate d'appels")));
    MNU_saut[7]->setText(Numero(8, Lit_Texte("FMenuGeneral", "Label1(7)", "ACD")));

    // Entry 0 is the heading here, so the number shown equals the index. MNU_DAA and MNU_AAPL
    // follow the same rule, while MNU_TRACE and MNU_Main have no heading and show the index plus
    // one.
    MNU_MV[0]->setText(Titre(Lit_Texte("FMVMenu", "Form", "MESSAGERIE VOCALE")));
    MNU_MV[1]->setText(Numero(1, Lit_Texte("FMVMenu", "Label(0)", "Boîtes vocales")));
    MNU_MV[2]->setText(Numero(2, Lit_Texte("FMVMenu", "Label(1)", "Paramètres généraux")));
    MNU_MV[3]->setText(Numero(3, Lit_Texte("FMVMenu", "Label(2)", "Listes de diffusion")));
    MNU_MV[4]->setText(Numero(4, Lit_Texte("FMVMenu", "Label(3)", "Statistiques")));

    MNU_DAA[0]->setText(Titre(Lit_Texte("FMenuDAA", "Form", "A.C.D.")));
    MNU_DAA[1]->setText(Numero(1, Lit_Texte("FMenuDAA", "ACD7", "Paramètres généraux")));
    MNU_DAA[2]->setText(Numero(2, Lit_Texte("FMenuDAA", "ACD8", "Paramètres des agents")));
    MNU_DAA[3]->setText(Numero(3, Lit_Texte("FParagDAA", "AplTrc", "Fichier des appels ACD")));
    MNU_DAA[4]->setText(Numero(4, Lit_Texte("FParagDAA", "AgtTrc", "Fichier des agents ACD")));

    MNU_TRACE[0]->setText(Numero(1, Lit_Texte("Trace", "S0", "Compteurs")));
    MNU_TRACE[1]->setText(
        Numero(2, Lit_Texte("Trace", "M0", "Fichier des messages de traces cellules")));
    MNU_TRACE[2]->setText(
        Numero(3, Lit_Texte("Trace", "M1", "Fichier des appels départ de la messagerie")));
    MNU_TRACE[3]->setText(
        Numero(4, Lit_Texte("Fstatvoie", "M0", "Fichier d'observation du trafic des voies")));
    MNU_TRACE[4]->setText(Numero(5, Lit_Texte("Trace", "M3", "Fichier des Ponts de Conférences")));

    MNU_Main[0]->setText(Numero(1, Lit_Texte("Trace", "M2", "Lecture du fichier d'événements")));
    MNU_Main[1]->setText(
        Numero(2, Lit_Texte("Fsave_prx", "titre", "Sauvegarde de la configuration")));

    MNU_AAPL[0]->setText(Titre(Lit_Texte("VEREMenu", "titre01", "AUTOMATE D'APPELS")));
    MNU_AAPL[1]->setText(
        Numero(1, Lit_Texte("VEREMenu", "lib02", "Lancement d'une nouvelle campagne d'appels")));
    MNU_AAPL[2]->setText(Numero(
        2, Lit_Texte("VEREMenu", "lib01", "Réactivation d'une campagne d'appels après tri")));
    MNU_AAPL[3]->setText(
        Numero(3, Lit_Texte("VEREMenu", "lib05", "Gestion des descripteurs de campagnes")));
    MNU_AAPL[4]->setText(Numero(4, Lit_Texte("VEREMenu", "lib03", "Gestion des listes d'appels")));
    MNU_AAPL[5]->setText(Numero(5, Lit_Texte("VEREMenu", "lib04", "Supervision et Résultats")));

    // Every entry opens its screen; the conference log is a T2 server's
    // only.
    MNU_TRACE[4]->setEnabled(s.Type_Ligne == 1);

    for (QToolButton* b : Boutons)
        Curseur_Perso(b);
    plat::setHourglass(false);
}

// The common way to open a screen from this menu, with the default display mode of Ouvre_Ecran.
// Button 7 calls Ouvre_Ecran itself because it asks for a modal display.
void FMenuGeneral::Ouvre(const QString& ecran)
{
    Ouvre_Ecran(this, ecran);
}

// Centres the popup under the pointer: with a width hint of 200 pixels its left edge falls 100
// pixels to the left of the mouse. exec returns only once the popup is closed, so the caller waits
// here.
void FMenuGeneral::Montre_Popup(QMenu* menu)
{
    const QPoint souris = QCursor::pos();
    menu->exec(souris - QPoint(menu->sizeHint().width() / 2, 0));
}

// Dispatches the nine buttons. Button 0 depends on the access profile, button 3 on the line type,
// and buttons 1 and 5 show popups whose entries have their own handlers.
void FMenuGeneral::Boutons_Click(int index)
{
    // The hourglass goes on for these buttons before their screen is opened. Button 0 is among
    // them although some profiles get a popup from it, so those branches must take it off again.
    if (index == 0 || index == 2 || index == 3 || index == 6)
        plat::setHourglass(true);
    switch (index) {
    case 0:
        // Profiles 0, 3 and 4 go straight to the menu screen of one service: voicemail, call
        // campaigns and ACD. The others choose from the services popup.
        switch (Session().Profil_Acces) {
        case 0:
            Ouvre(QStringLiteral("FMVMenu"));
            break;
        case 4:
            Ouvre(QStringLiteral("FMenuDAA"));
            break;
        case 3:
            Ouvre(QStringLiteral("VEREMenu"));
            break;
        case 2:
            // Profile 2 gets the popup without the voicemail, campaign and ACD submenus;
            // applications, cells and announcements remain.
            MNU_saut[4]->setVisible(false);
            MNU_saut[5]->setVisible(false);
            MNU_saut[7]->setVisible(false);
            // Must come before the popup: exec blocks until a choice is made, and the pointer
            // would stay an hourglass all that time.
            plat::setHourglass(false);
            Montre_Popup(MNU_Option[1]);
            break;
        default:
            plat::setHourglass(false);
            Montre_Popup(MNU_Option[1]);
            break;
        }
        break;
    case 1:
        Montre_Popup(MNU_Option[2]);
        break;
    case 2:
        Ouvre(QStringLiteral("FParGeneral"));
        break;
    case 4:
        Ouvre(QStringLiteral("FMiseHeure"));
        break;
    case 3:
        Ouvre(Ecran_Voies());
        break;
    case 5:
        Montre_Popup(MNU_Option[3]);
        break;
    case 6: {
        // Every server has its About box; only a T2 server has boards to show.
        plat::formInstance<FAbout>()().Show(true);
        // Comes after Show, so the box is unloaded once Show has returned.
        plat::formInstance<FAbout>().Unload();
        break;
    }
    case 7:
        Ouvre_Ecran(this, QStringLiteral("F_PLX"), Affichage::Modal);
        break;
    case 8:
        close();
        break;
    default:
        break;
    }
    plat::setHourglass(false);
}

// Handles only the plain entries of the services popup. Indices 4, 5 and 7 are submenu headings
// that relie leaves unconnected, and their entries go to the three handlers below.
void FMenuGeneral::MNU_saut_Click(int index)
{
    if (index == 0 || index == 1 || index == 3)
        plat::setHourglass(true);
    switch (index) {
    case 0:
        // FMVParent_BV is opened from three places, each with its own object type: 2 here, 5 in
        // MNU_MV_Click and 20 in MNU_DAA_Click. The type is stored before the opening so that it
        // is already in the session when the screen loads.
        Session().Type_Objet_Courant = 2;
        Ouvre(QStringLiteral("FMVParent_BV"));
        break;
    case 1:
        Ouvre(QStringLiteral("FCellule"));
        break;
    case 3:
        Ouvre(QStringLiteral("FmAnnonce"));
        break;
    default:
        break;
    }
    plat::setHourglass(false);
}

// Index 0 is the heading, which opens the full voicemail menu screen, the same one profile 0 gets
// from button 0.
void FMenuGeneral::MNU_MV_Click(int index)
{
    plat::setHourglass(true);
    switch (index) {
    case 0:
        Ouvre(QStringLiteral("FMVMenu"));
        break;
    case 1:
        Session().Type_Objet_Courant = 5;
        Ouvre(QStringLiteral("FMVParent_BV"));
        break;
    case 2:
        Ouvre(QStringLiteral("FMVParGen"));
        break;
    case 3:
        Ouvre(QStringLiteral("FMVListDiffusion"));
        break;
    case 4:
        Ouvre(QStringLiteral("FMVEtat"));
        break;
    default:
        break;
    }
    plat::setHourglass(false);
}

void FMenuGeneral::MNU_AAPL_Click(int index)
{
    // Screens in the order of MNU_AAPL, heading first: index 4, the call lists, opens VEREList. A
    // new entry needs its place here, in the constructor and in Form_Load.
    static const char* const ecrans[6] = {"VEREMenu", "VERELand", "VERELanc",
                                          "VEREDesc", "VEREList", "VEREStat"};
    // Keeps the index inside the six names of the table, since it is used directly as a subscript.
    if (index < 0 || index > 5)
        return;
    if (index == 0)
        plat::setHourglass(true);
    Ouvre(QString::fromLatin1(ecrans[index]));
}

// Mixes two kinds of target: entries 0 to 2 open screens, and entries 3 and 4 show a log through
// Affiche_Trace.
void FMenuGeneral::MNU_DAA_Click(int index)
{
    plat::setHourglass(true);
    switch (index) {
    case 0:
        Ouvre(QStringLiteral("FMenuDAA"));
        break;
    case 1:
        Session().Type_Objet_Courant = 20;
        Ouvre(QStringLiteral("FMVParent_BV"));
        break;
    case 2:
        Ouvre(QStringLiteral("FParAgDAA"));
        break;
    case 3:
        Affiche_Trace(this, QStringLiteral("acd_appel.log"));
        break;
    case 4:
        Affiche_Trace(this, QStringLiteral("acd_agent.log"));
        break;
    default:
        break;
    }
    plat::setHourglass(false);
}

void FMenuGeneral::MNU_TRACE_Click(int index)
{
    switch (index) {
    case 0:
        plat::setHourglass(true);
        Ouvre(QStringLiteral("Fcompteur"));
        break;
    case 1:
        Affiche_Trace(this, QStringLiteral("cellule.log"));
        break;
    case 2:
        Affiche_Trace(this, QStringLiteral("mv_appel.log"));
        break;
    case 3:
        Affiche_Trace(this, QStringLiteral("appel.log"));
        break;
    case 4:
        // Repeats the condition under which Form_Load enables this entry, so a direct call to the
        // handler on another line type shows nothing either.
        if (Session().Type_Ligne == 1)
            Affiche_Trace(this, QStringLiteral("conference.log"));
        break;
    default:
        break;
    }
    plat::setHourglass(false);
}

// Entry 0 shows the event log and entry 1 opens the backup screen; another index does nothing but
// clear the hourglass.
void FMenuGeneral::MNU_Main_Click(int index)
{
    if (index == 0) {
        Affiche_Trace(this, QStringLiteral("evenement.log"));
    } else if (index == 1) {
        plat::setHourglass(true);
        Ouvre(QStringLiteral("FSave_prx"));
    }
    plat::setHourglass(false);
}

// The cancel argument is left as it came, so this form does not hold back its own closing.
void FMenuGeneral::Form_QueryUnload(bool& cancel)
{
    // Back to the start form, its animation running again.
    Montre_Ecran(QStringLiteral("FDepart"));
}

void FMenuGeneral::paintEvent(QPaintEvent* e)
{
    // The base class paints first, so that the frame is drawn over its output and not covered by
    // it.
    Fenetre_Menu::paintEvent(e);
    // The frame round the centre of the form.
    QPainter peintre(this);
    peintre.setPen(QPen(QColor(255, 255, 255, 90), 1));
    // The frame runs from 2040 to 6975 twips across, the left edge of button 0 to the right edge
    // of button 1 (6240 + 735). The painter has no brush, so only the outline is drawn.
    peintre.drawRect(plat::twipsRect(2040, 360, 4935, 4815));
}

// A press on the form itself moves the focus to the return button, if it is enabled, since a
// disabled widget cannot take it.
void FMenuGeneral::mousePressEvent(QMouseEvent* e)
{
    if (Boutons[8]->isEnabled())
        Boutons[8]->setFocus();
    plat::Form::mousePressEvent(e);
}

// Qt delivers the second press of a double click as this event and not as a mouse press, so the
// focus rule is repeated here.
void FMenuGeneral::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (Boutons[8]->isEnabled())
        Boutons[8]->setFocus();
    plat::Form::mouseDoubleClickEvent(e);
}
