/*
 * Edits one cell record on a form with three tabs. The constructor builds each link field with one
 * helper and lists it in liens_; display, storing and focus moves then find a link there by type
 * and slot. References go into cellule_ as soon as a link field is left or a picker answers, while
 * texts, classes, counts and codes are copied by Ecran_Vers_Enregistrement just before the write.
 * Ref_Cellule is the reference read and written, and lue_ says whether the form shows a cell that
 * may be written or deleted. The focus handlers compare against Session().Texte_Avant_Saisie, set
 * on entry.
 */
#include "applications/FCellule.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPalette>
#include <QStyle>
#include <QVBoxLayout>

#include "applications/Cellules.h"
#include "platform/ChampNombre.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

const QString Etoiles_16 = QStringLiteral("****************");
const QString Etoiles_29 = QStringLiteral("*****************************");

// The text a field shows of a fixed-width text of the record.
QString Texte_Champ(const char* champ, int largeur)
{
    return Sans_Blancs_Finaux(Texte_Affiche(champ, largeur));
}

// Puts a field's text into the record, cut or blank-padded to its width; a
// text the operator did not change leaves the record's bytes as they came
// (an erased field stays erased).
void Ecrit_Texte(const QString& texte, char* champ, int largeur)
{
    if (texte == Texte_Champ(champ, largeur))
        return;
    // The last argument of leftJustified cuts a text that is too long, so exactly largeur
    // characters are converted: "AB" for a width of 6 becomes "AB" and four blanks.
    conv_string_t7300(texte.leftJustified(largeur, u' ', true), largeur, champ);
}

int16_t Entier(const QLineEdit* champ)
{
    // An empty box gives 0 rather than an error, so the counts and times need no check before the
    // write.
    return static_cast<int16_t>(plat::numberIn(champ).value_or(0));
}

// The number at the start of a picker's line.
QString Numero_Choisi(const QString& ligne)
{
    // Only the first six characters hold the number. Without the cut, digits at the start of the
    // label that follows could be read into it.
    return QString::number(static_cast<qint64>(plat::val(ligne.left(6))));
}

QLabel* Libelle_Lien(QWidget* parent, int caracteres)
{
    auto* l = new QLabel(parent);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(l->fontMetrics().averageCharWidth() * (caracteres + 2));
    l->setTextFormat(Qt::PlainText);
    return l;
}

} // namespace

// The order of construction matters: the tab pages come before the frames, the frames before the
// link rows they hold, and the rows before the layouts that place them. The pages are made without
// a parent because the stacked widget takes ownership when they are added.
FCellule::FCellule()
{
    Tcellule = new QLabel(this);
    MBCellule = new QLineEdit(this);
    Champ_Chiffres(MBCellule, 6);
    plat::createButtons(Bouton, this, this, &FCellule::Bouton_Click);
    Bouton[0]->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    Lcellule = new QLineEdit(this);
    Lcellule->setMaxLength(Largeur_Libelle_Cellule);
    Lcellule->setMinimumWidth(Lcellule->fontMetrics().averageCharWidth() *
                              (Largeur_Libelle_Cellule + 4));
    plat::createButtons(SSCval, this, this, &FCellule::SSCval_Click);

    TabStrip1 = new QTabBar(this);
    for (int i = 0; i < 3; ++i)
        TabStrip1->addTab(QString());
    Onglets = new QStackedWidget(this);
    for (QWidget*& f : fraTab) {
        f = new QWidget;
        Onglets->addWidget(f);
    }
    // Connected after the tabs were added: a tab bar already reports a current tab when it gets
    // its first one, and Afficher_Onglet would then run in the middle of the construction.
    connect(TabStrip1, &QTabBar::currentChanged, this, [this](int i) { Afficher_Onglet(i); });

    // Tab page of each frame, by frame index: Frame[0] is on page 2, the treatments, Frame[8] on
    // page 1, the number reception, and Frame[10] on page 0. The frame numbers do not follow their
    // place on the screen.
    constexpr int onglet_du_cadre[11] = {2, 0, 0, 2, 0, 2, 2, 2, 1, 1, 0};
    for (size_t i = 0; i < Frame.size(); ++i)
        Frame[i] = new QGroupBox(fraTab[static_cast<size_t>(onglet_du_cadre[i])]);

    const auto titre = [](QWidget* parent) { return new QLabel(parent); };
    // A link field: number, picker button, the object's label.
    const auto lien = [this](QWidget* parent, int16_t type, int slot, int chiffres, int caracteres,
                             QLineEdit*& champ, QPushButton*& bouton, QLabel*& libelle) {
        // The widget parameters are references to the class's own pointers, so this assignment is
        // what sets MBcel[i], SSCcel[i] and the others.
        champ = new QLineEdit(parent);
        // The stars of a refused lookup show whole, as a stored value does.
        Champ_Chiffres(champ, chiffres);
        champ->installEventFilter(this);
        bouton = new QPushButton(parent);
        bouton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
        bouton->setAutoDefault(false);
        bouton->setFocusPolicy(Qt::StrongFocus);
        libelle = Libelle_Lien(parent, caracteres);
        // The slot is the index inside the record's array for that type, which lets Valeur and
        // Met_Valeur reach the right reference from the field alone. The application has only one
        // link and takes slot 0.
        liens_.push_back({type, slot, champ, bouton, libelle});
        // The click handler keeps the field and finds its link again through Lien_De, so no
        // address into liens_ is held while the list is still growing.
        QLineEdit* c = champ;
        connect(bouton, &QPushButton::clicked, this, [this, c] { Choix_Lien(c); });
        auto* rangee = new QHBoxLayout;
        rangee->addWidget(champ);
        rangee->addWidget(bouton);
        rangee->addWidget(libelle, 1);
        return rangee;
    };

    // Tab 1: classes, application, announcements, waiting, hang-up.
    QGroupBox* classe = Frame[1];
    t_.texploi = titre(classe);
    t_.tobserv = titre(classe);
    t_.tappli = titre(classe);
    C1exploit = new QComboBox(classe);
    C1observ = new QComboBox(classe);
    auto* g_classe = new QGridLayout(classe);
    g_classe->addWidget(t_.texploi, 0, 0);
    g_classe->addWidget(C1exploit, 0, 1);
    g_classe->addWidget(t_.tobserv, 1, 0);
    g_classe->addWidget(C1observ, 1, 1);
    g_classe->addWidget(t_.tappli, 2, 0, 1, 2);
    g_classe->addLayout(lien(classe, Type_Application, 0, 3, 16, MBappli, SSCAppli, Lappli), 3, 0,
                        1, 2);

    QGroupBox* diffusion = Frame[2];
    t_.tann = titre(diffusion);
    t_.tdif = titre(diffusion);
    t_.tsil = titre(diffusion);
    t_.ldif = new QLabel(diffusion);
    t_.lsil = new QLabel(diffusion);
    MB1dif = new QLineEdit(diffusion);
    Champ_Chiffres(MB1dif, 1);
    MB1sil = new QLineEdit(diffusion);
    Champ_Chiffres(MB1sil, 2);
    CK1saisi = new QCheckBox(diffusion);
    auto* g_diffusion = new QGridLayout(diffusion);
    g_diffusion->addWidget(t_.tann, 0, 0, 1, 3);
    // The announcements fill rows 1 to 4 below their caption; the repeat count, silence and input
    // check box follow from row 5.
    for (int i = 0; i < Nb_Annonces_Cellule; ++i)
        g_diffusion->addLayout(
            lien(diffusion, Type_Annonce, i, 5, 30, MBann[i], SSCann[i], Lann[i]), 1 + i, 0, 1, 3);
    g_diffusion->addWidget(t_.tdif, 5, 0);
    g_diffusion->addWidget(MB1dif, 5, 1);
    g_diffusion->addWidget(t_.ldif, 5, 2);
    g_diffusion->addWidget(t_.tsil, 6, 0);
    g_diffusion->addWidget(MB1sil, 6, 1);
    g_diffusion->addWidget(t_.lsil, 6, 2);
    g_diffusion->addWidget(CK1saisi, 7, 0, 1, 3);
    g_diffusion->setColumnStretch(2, 1);

    QGroupBox* attente = Frame[4];
    t_.tatt = titre(attente);
    t_.latt = new QLabel(attente);
    t_.tcel = titre(attente);
    MB1att = new QLineEdit(attente);
    Champ_Chiffres(MB1att, 3);
    auto* g_attente = new QGridLayout(attente);
    g_attente->addWidget(t_.tatt, 0, 0);
    g_attente->addWidget(MB1att, 0, 1);
    g_attente->addWidget(t_.latt, 0, 2);
    g_attente->addWidget(t_.tcel, 1, 0, 1, 3);
    g_attente->setColumnStretch(2, 1);

    QGroupBox* raccrochage = Frame[10];
    t_.trtrt = titre(raccrochage);
    t_.trcel = titre(raccrochage);
    auto* g_raccrochage = new QVBoxLayout(raccrochage);
    g_raccrochage->addWidget(t_.trtrt);

    // The link slots in the order of the record: cells, then treatments.
    std::array<QHBoxLayout*, Nb_Cellules_Cellule> rangee_cel{};
    std::array<QHBoxLayout*, Nb_Traitements_Cellule> rangee_trt{};
    // Frame of each cell link, by its slot in the record: 0 is the cell after the waiting time, 1
    // the one after a hang-up, 2 to 12 go with the eleven key codes, 13 is for an incomplete
    // number and 14 to 17 are the outputs of the treatments. The order has to stay that of
    // cellule_.Cellules; swapping two entries would show a link in the wrong frame.
    const std::array<QWidget*, Nb_Cellules_Cellule> parent_cel = {
        attente,  raccrochage, Frame[8], Frame[8], Frame[8], Frame[8],
        Frame[8], Frame[8],    Frame[8], Frame[8], Frame[8], Frame[8],
        Frame[8], Frame[9],    Frame[6], Frame[6], Frame[6], Frame[6]};
    // The same for the treatments: 0 at hang-up, 1 for an incomplete number, 2 to 5 before the
    // announcement, 6 and 7 after the number was received, 8 for the event.
    const std::array<QWidget*, Nb_Traitements_Cellule> parent_trt = {
        raccrochage, Frame[9], Frame[0], Frame[0], Frame[0],
        Frame[0],    Frame[3], Frame[3], Frame[5]};
    // The rows are built here in slot order but placed later, frame by frame. Each returned layout
    // has to be added to the layout of its own frame below; one left out would have no owner and
    // its widgets would not be arranged.
    for (int i = 0; i < Nb_Cellules_Cellule; ++i)
        rangee_cel[i] = lien(parent_cel[i], Type_Cellule, i, 5, 30, MBcel[i], SSCcel[i], Lcel[i]);
    for (int i = 0; i < Nb_Traitements_Cellule; ++i)
        rangee_trt[i] =
            lien(parent_trt[i], Type_Traitement, i, 5, 30, MBtrt[i], SSCtrt[i], Ltrt[i]);
    g_attente->addLayout(rangee_cel[0], 2, 0, 1, 3);
    g_raccrochage->addLayout(rangee_trt[0]);
    g_raccrochage->addWidget(t_.trcel);
    g_raccrochage->addLayout(rangee_cel[1]);

    auto* gauche1 = new QVBoxLayout;
    gauche1->addWidget(classe);
    gauche1->addWidget(diffusion);
    gauche1->addStretch(1);
    auto* droite1 = new QVBoxLayout;
    droite1->addWidget(attente);
    droite1->addWidget(raccrochage);
    droite1->addStretch(1);
    auto* page1 = new QHBoxLayout(fraTab[0]);
    page1->addLayout(gauche1);
    page1->addLayout(droite1);

    // Tab 2: the key combinations, the reception rule, an incomplete number.
    QGroupBox* reception = Frame[8];
    t_.t2num1 = titre(reception);
    t_.t2num2 = titre(reception);
    t_.t2num3 = titre(reception);
    for (QLabel* l : {t_.t2num1, t_.t2num2, t_.t2num3})
        l->setWordWrap(true);
    auto* g_reception = new QGridLayout(reception);
    g_reception->addWidget(t_.t2num1, 0, 0, 1, 2);
    g_reception->addWidget(t_.t2num2, 1, 0, 1, 2);
    // Code i stands beside cell link 2 + i, so code 0 leads to cell 2 and the rule in code 10 to
    // cell 12. Champ_Entree and Code_LostFocus rely on the same offset. The ten combinations take
    // rows 2 to 11, the caption of the rule row 12 and the rule itself row 13.
    for (int i = 0; i < Nb_Codes_Cellule; ++i) {
        MB2num[i] = new QLineEdit(reception);
        // What the record keeps of a code, the rule row's included.
        MB2num[i]->setMaxLength(Largeur_Code);
        MB2num[i]->setMaximumWidth(MB2num[i]->fontMetrics().averageCharWidth() * 10);
        MB2num[i]->installEventFilter(this);
        if (i == 10)
            g_reception->addWidget(t_.t2num3, 12, 0, 1, 2);
        g_reception->addWidget(MB2num[i], i < 10 ? 2 + i : 13, 0);
        g_reception->addLayout(rangee_cel[2 + i], i < 10 ? 2 + i : 13, 1);
    }
    g_reception->setColumnStretch(1, 1);

    QGroupBox* incomplet = Frame[9];
    t_.t2num4 = titre(incomplet);
    t_.t2num5 = titre(incomplet);
    auto* g_incomplet = new QVBoxLayout(incomplet);
    g_incomplet->addWidget(t_.t2num4);
    g_incomplet->addLayout(rangee_trt[1]);
    g_incomplet->addWidget(t_.t2num5);
    g_incomplet->addLayout(rangee_cel[13]);

    auto* droite2 = new QVBoxLayout;
    droite2->addWidget(incomplet);
    droite2->addStretch(1);
    auto* page2 = new QHBoxLayout(fraTab[1]);
    page2->addWidget(reception, 3);
    page2->addLayout(droite2, 2);

    // Tab 3: treatments, the cells of their outputs, their data.
    const auto cadre_trt = [&](QGroupBox* cadre, QLabel*& t, int de, int a) {
        // The bounds de and a are both included: 2 to 5 puts four treatment rows into the frame,
        // and 8 to 8 puts one.
        t = titre(cadre);
        auto* v = new QVBoxLayout(cadre);
        v->addWidget(t);
        for (int i = de; i <= a; ++i)
            v->addLayout(rangee_trt[i]);
    };
    cadre_trt(Frame[0], t_.t3trt1, 2, 5);
    cadre_trt(Frame[3], t_.t3trt2, 6, 7);
    cadre_trt(Frame[5], t_.t3trt3, 8, 8);

    QGroupBox* sorties = Frame[6];
    t_.t3trt4 = titre(sorties);
    auto* g_sorties = new QGridLayout(sorties);
    g_sorties->addWidget(t_.t3trt4, 0, 0, 1, 2);
    // Outputs 1 to 4 of the treatments are the cell links 14 to 17.
    for (int i = 0; i < 4; ++i) {
        g_sorties->addWidget(new QLabel(QString::number(i + 1), sorties), 1 + i, 0);
        g_sorties->addLayout(rangee_cel[14 + i], 1 + i, 1);
    }

    QGroupBox* donnees = Frame[7];
    t_.t3trt5 = titre(donnees);
    auto* g_donnees = new QGridLayout(donnees);
    g_donnees->addWidget(t_.t3trt5, 0, 0, 1, 3);
    for (int i = 0; i < Nb_Donnees_Cellule; ++i) {
        MBlib[i] = new QLineEdit(donnees);
        MBdon[i] = new QLineEdit(donnees);
        for (QLineEdit* e : {MBlib[i], MBdon[i]}) {
            e->setMaxLength(Largeur_Donnee);
            e->setMinimumWidth(e->fontMetrics().averageCharWidth() * 20);
        }
        g_donnees->addWidget(new QLabel(QString::number(i + 1), donnees), 1 + i, 0);
        g_donnees->addWidget(MBlib[i], 1 + i, 1);
        g_donnees->addWidget(MBdon[i], 1 + i, 2);
    }

    auto* gauche3 = new QVBoxLayout;
    gauche3->addWidget(Frame[0]);
    gauche3->addWidget(Frame[3]);
    gauche3->addWidget(Frame[5]);
    gauche3->addStretch(1);
    auto* droite3 = new QVBoxLayout;
    droite3->addWidget(sorties);
    droite3->addWidget(donnees);
    droite3->addStretch(1);
    auto* page3 = new QHBoxLayout(fraTab[2]);
    page3->addLayout(gauche3);
    page3->addLayout(droite3);

    MBCellule->installEventFilter(this);
    // Enter belongs to the fields here: no button takes it.
    for (QPushButton* b : {Bouton[0], Bouton[1], SSCval[0], SSCval[1], SSCval[2]})
        b->setAutoDefault(false);
    plat::markCancel(SSCval[1]);

    auto* entete = new QHBoxLayout;
    entete->addWidget(Tcellule);
    entete->addWidget(MBCellule);
    entete->addWidget(Bouton[0]);
    entete->addWidget(Lcellule, 1);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Bouton[1]);
    boutons->addStretch(1);
    for (QPushButton* b : SSCval)
        boutons->addWidget(b);
    auto* page = new QVBoxLayout(this);
    page->addLayout(entete);
    page->addWidget(TabStrip1);
    page->addWidget(Onglets);
    page->addLayout(boutons);
    // The layout fixes the window at its size hint. Together with the minimum size that Form_Load
    // gives the tab stack, this keeps the window from being resized.
    page->setSizeConstraint(QLayout::SetFixedSize);
}

void FCellule::Form_Load()
{
    loadPrelude();
    // The position in the list is the value stored in the record, so the order of these entries
    // must not change. They also have to be in place before a read, because Lire_Cellule checks
    // the stored class against the number of entries.
    C1exploit->addItem(Lit_Texte("FCellule", "claex1", "CLASSE STANDARD"));
    C1exploit->addItem(Lit_Texte("FCellule", "claex2", "SUITE ANALYSE DE NUMEROTATION"));
    C1exploit->addItem(Lit_Texte("FCellule", "claex3", "SELECTION PAR ANALYSE DE BRUIT"));
    C1observ->addItem(Lit_Texte("FCellule", "claot1", "CLASSE STANDARD"));
    C1observ->addItem(Lit_Texte("FCellule", "claot2", "CELLULE SANS MESSAGE DE TRACE"));

    Bouton[1]->setText(Lit_Texte("BOUTON", "Supprimer", "&Supprimer"));
    SSCval[0]->setText(Lit_Texte("BOUTON", "ok", "&Ok"));
    SSCval[1]->setText(Lit_Texte("BOUTON", "Annuler", "&Annuler"));
    SSCval[2]->setText(Lit_Texte("BOUTON", "Appliquer", "A&ppliquer"));
    setWindowTitle(Lit_Texte("FCellule", "fcellule", "Cellule"));
    TabStrip1->setTabText(0, Lit_Texte("FCellule", "onglet01", "Paramètres généraux"));
    TabStrip1->setTabText(1, Lit_Texte("FCellule", "onglet02", "Réception de numérotation"));
    TabStrip1->setTabText(2, Lit_Texte("FCellule", "onglet03", "Traitements spécifiques"));
    TabStrip1->setTabToolTip(0, Lit_Texte("FCellule", "onglet01b", "Paramètres de bases"));
    TabStrip1->setTabToolTip(1, Lit_Texte("FCellule", "onglet02b", "Analyse des codes DTMF"));
    TabStrip1->setTabToolTip(2, Lit_Texte("FCellule", "onglet03b", "Action spécifique à réaliser"));
    Tcellule->setText(Lit_Texte("FrmParent_BV", "Numero", "Numéro :"));
    Frame[0]->setTitle(Lit_Texte("FCellule", "frame1", "Avant diffusion"));
    Frame[1]->setTitle(Lit_Texte("FCellule", "frame2", "Classe / Application"));
    Frame[2]->setTitle(Lit_Texte("FCellule", "frame3", "Diffusion"));
    Frame[3]->setTitle(Lit_Texte("FCellule", "frame4", "Après numératation"));
    Frame[4]->setTitle(Lit_Texte("FCellule", "frame5", "Attente"));
    Frame[5]->setTitle(Lit_Texte("FCellule", "frame6", "Evénement"));
    Frame[6]->setTitle(Lit_Texte("FCellule", "frame7", "Cellules"));
    Frame[7]->setTitle(Lit_Texte("FCellule", "frame8", "Données"));
    Frame[8]->setTitle(Lit_Texte("FCellule", "frame9", "Réception de numérotation"));
    Frame[9]->setTitle(Lit_Texte("FCellule", "frame10", "Numérotation incomplète"));
    Frame[10]->setTitle(Lit_Texte("FCellule", "frame11", "Raccrochage du correspondant"));
    CK1saisi->setText(
        Lit_Texte("FCellule", "cksaisi", "Saisie de numérotation durant la diffusion"));
    t_.latt->setText(Lit_Texte("FCellule", "latt", "de 0 à 180 secondes"));
    t_.ldif->setText(Lit_Texte("FCellule", "ldif", "de 0 à 9"));
    t_.lsil->setText(Lit_Texte("FCellule", "lsil", "de 0 à 30 secondes"));
    t_.tann->setText(Lit_Texte("FCellule", "tann", "ANNONCES SONORES à diffuser"));
    t_.tappli->setText(Lit_Texte("FCellule", "tappli", "Numéro d'application, si changement"));
    t_.tatt->setText(Lit_Texte("FCellule", "tatt", "Temps d'attente après diffusion"));
    t_.tdif->setText(Lit_Texte("FCellule", "tdif", "Nombre de diffusions de la ou des annonces"));
    t_.tsil->setText(Lit_Texte("FCellule", "tsil", "Durée du silence (si diffusion en boucle)"));
    t_.texploi->setText(Lit_Texte("FCellule", "texploi", "Classe d'exploitation"));
    t_.tobserv->setText(Lit_Texte("FCellule", "tobserv", "Classe d'observation de trafic"));
    t_.tcel->setText(Lit_Texte("FCellule", "tcel", "Cellule si échéance de ce temps"));
    t_.trcel->setText(Lit_Texte("FCellule", "trcel", "Cellule si communication non terminée"));
    t_.trtrt->setText(Lit_Texte("FCellule", "trtrt", "Traitement éventuel à effectuer"));
    t_.t2num1->setText(Lit_Texte("FCellule", "t2num1",
                                 "SOIT: Combinaison de 1 à 6 touches définies dans le "
                                 "tableau suivant"));
    t_.t2num2->setText(Lit_Texte("FCellule", "t2num2",
                                 "( caractères acceptès: 0 à 9, *, #, ou x pour un chiffre "
                                 "quelconque)"));
    t_.t2num3->setText(Lit_Texte("FCellule", "t2num3",
                                 "SOIT: Nombre de caractères à recevoir (1 à 16), ou réception "
                                 "avec un caractère de fin (* ou #), ou fin de numéro par "
                                 "temporisation (T) :"));
    t_.t2num4->setText(Lit_Texte("FCellule", "t2num4", "Traitement si numéro incomplet :"));
    t_.t2num5->setText(Lit_Texte("FCellule", "t2num5", "Cellule si numéro incomplet :"));
    t_.t3trt1->setText(Lit_Texte("FCellule", "t3trt1",
                                 "Traitements à effectuer avant diffusion d'annonce sonore"));
    t_.t3trt2->setText(
        Lit_Texte("FCellule", "t3trt2", "Traitements à effectuer après réception de numérotation"));
    t_.t3trt3->setText(Lit_Texte("FCellule", "t3trt3", "Traitement événement"));
    t_.t3trt4->setText(
        Lit_Texte("FCellule", "t3trt4", "Cellules associées aux sorties des traitements"));
    t_.t3trt5->setText(Lit_Texte("FCellule", "t3trt5",
                                 "Données associées aux traitements     ( Libellés et Valeurs )"));

    // The window keeps one size whatever the tab, its texts in place.
    QSize page_max;
    // Taken after the captions are set, since they decide how large each page wants to be. Width
    // and height are maximised separately: pages of 400 x 300 and 350 x 380 give 400 x 380, in
    // which both fit.
    for (QWidget* f : fraTab)
        page_max = page_max.expandedTo(f->sizeHint());
    Onglets->setMinimumSize(page_max);

    // The pages stay disabled until a first cell has been read; Lire_Cellule enables them and
    // nothing here disables them again. After that it is Montre_Lue that prevents writing when no
    // cell is shown.
    for (QWidget* f : fraTab)
        f->setEnabled(false);
    Bouton[1]->setEnabled(false);
    Afficher_Onglet(0);
    // Comes after the class lists are filled, because a combo box selects the first entry it
    // receives; the clearing sets both back to no selection.
    Efface_cellule();
    Montre_Lue(false);
    plat::setHourglass(false);
}

// ---- The record on the screen ---------------------------------------------

const FCellule::Lien* FCellule::Lien_De(const QWidget* champ) const
{
    // Null means that the field is no link. Champ_LostFocus and Champ_Entree use that answer to go
    // on to the key codes.
    for (const Lien& l : liens_) {
        if (l.champ == champ)
            return &l;
    }
    return nullptr;
}

int32_t FCellule::Valeur(const Lien& lien) const
{
    // The default branch stands for the treatments, the one remaining type that the constructor
    // gives to a link. A link of a new type would need its own case here, in Met_Valeur and in
    // Suivant, or it would be taken for another one.
    switch (lien.type) {
    case Type_Application:
        return cellule_.Appli_Changement;
    case Type_Annonce:
        return cellule_.Annonces[lien.slot];
    case Type_Cellule:
        return cellule_.Cellules[lien.slot];
    default:
        return cellule_.Traitements[lien.slot];
    }
}

void FCellule::Met_Valeur(const Lien& lien, int32_t valeur)
{
    // Changes only the record in memory. A value of -1 stands for no link; Lien_LostFocus stores
    // it when the field is emptied.
    switch (lien.type) {
    case Type_Application:
        cellule_.Appli_Changement = valeur;
        break;
    case Type_Annonce:
        cellule_.Annonces[lien.slot] = valeur;
        break;
    case Type_Cellule:
        cellule_.Cellules[lien.slot] = valeur;
        break;
    default:
        cellule_.Traitements[lien.slot] = valeur;
        break;
    }
}

QWidget* FCellule::Suivant(const Lien& lien) const
{
    // The field that gets the focus once a link has been accepted. It follows the layout of the
    // screen, not the record: cell 0, after the waiting time, leads to treatment 0 in the hang-up
    // frame, and that one leads to cell 1. Treatments other than 0 have no successor here and give
    // null.
    const int i = lien.slot;
    switch (lien.type) {
    case Type_Annonce:
        return i < Nb_Annonces_Cellule - 1 ? static_cast<QWidget*>(MBann[i + 1]) : MB1dif;
    case Type_Application:
        return MBann[0];
    case Type_Traitement:
        return i == 0 ? MBcel[1] : nullptr;
    default:
        break;
    }
    if (i == 0)
        return MBtrt[0];
    // Cells 1 and 13 are the last fields of the first and second tab, so the focus goes to the tab
    // bar, from where the operator can change page.
    if (i == 1 || i == 13)
        return TabStrip1;
    // Cell i belongs to code i - 2, so the next code is i - 1: after cell 2 comes code 1, and
    // after cell 11 comes code 10, the rule.
    if (i >= 2 && i <= 11)
        return MB2num[i - 1];
    if (i == 17)
        return MBlib[0];
    return MBcel[i + 1];
}

void FCellule::read_irlib(int16_t type, int32_t valeur, QLineEdit* numero, QLabel* libelle)
{
    // With no link, or with the connection lost, the two widgets are left as they are. This is
    // right during a read because Efface_cellule has emptied them before.
    const Libelle_Lie lie = Cherche_Libelle(type, valeur);
    switch (lie.issue) {
    case Libelle_Lie::Issue::Aucune:
    case Libelle_Lie::Issue::Lien_Perdu:
        return;
    case Libelle_Lie::Issue::Refusee:
        // An announcement's reference is shown as its number, here as in Choix_Lien, so the number
        // is known even when the label was refused. The other types have a number of their own
        // that only the server can give, hence the stars.
        numero->setText(type == Type_Annonce ? QString::number(valeur) : QStringLiteral("****"));
        libelle->setText(type == Type_Application || type == 5 ? Etoiles_16 : Etoiles_29);
        return;
    case Libelle_Lie::Issue::Trouvee:
        // The answer carries the number as text; going through a number drops its leading zeros
        // and blanks.
        numero->setText(QString::number(static_cast<qint64>(plat::val(lie.numero))));
        libelle->setText(lie.libelle);
        return;
    }
}

void FCellule::Efface_cellule()
{
    // Empties the screen only. The record, Ref_Cellule and lue_ keep their values, so a caller
    // after which no cell is shown must also call Montre_Lue(false).
    MBCellule->clear();
    // A default palette takes away the red that Lire_Cellule gives to the number of a system cell;
    // without it the next user cell would be shown in red as well.
    MBCellule->setPalette(QPalette());
    Lcellule->clear();
    C1exploit->setCurrentIndex(-1);
    C1observ->setCurrentIndex(-1);
    for (const Lien& l : liens_) {
        l.champ->clear();
        l.libelle->clear();
    }
    MB1dif->clear();
    MB1sil->clear();
    CK1saisi->setChecked(false);
    MB1att->clear();
    for (QLineEdit* e : MB2num)
        e->clear();
    for (int i = 0; i < Nb_Donnees_Cellule; ++i) {
        MBlib[i]->clear();
        MBdon[i]->clear();
    }
    Bouton[1]->setVisible(false);
}

void FCellule::Montre_Lue(bool lue)
{
    // SSCval_Click tests lue_ as well, so the disabled buttons are not the only thing that stops a
    // write. Cancel is left alone and stays usable without a cell.
    lue_ = lue;
    SSCval[0]->setEnabled(lue);
    SSCval[2]->setEnabled(lue);
}

void FCellule::Montre_Suppression(int numero)
{
    // The delete button has two separate states: it is visible when the session may change this
    // cell, and enabled when a cell is there to delete. Efface_cellule hides it, so this has to be
    // called after each successful read.
    Bouton[1]->setVisible(Cellule_Modifiable(numero));
}

int16_t FCellule::Lire_Cellule()
{
    // The screen is emptied and writing locked before the request goes out. If the read fails, the
    // form shows no cell and OK and Apply stay disabled, so values of the previous cell cannot be
    // written under the new Ref_Cellule. The caller sets Ref_Cellule beforehand and calls
    // Montre_Suppression afterwards.
    plat::setHourglass(true);
    Efface_cellule();
    Montre_Lue(false);
    const int16_t resultat = Lit_Cellule(Ref_Cellule, cellule_);
    if (resultat != Cellule_Lue) {
        plat::setHourglass(false);
        return resultat;
    }
    for (QWidget* f : fraTab)
        f->setEnabled(true);
    Bouton[1]->setEnabled(true);
    Montre_Lue(true);

    const int numero = cellule_.Numero_Cellule;
    MBCellule->setText(QString::number(numero));
    // The red marks every number from 10000 up, also for the system profile, which may change such
    // cells: it says what the cell is, not what the session may do.
    if (numero > Max_Cellule_Utilisateur) {
        QPalette rouge = MBCellule->palette();
        rouge.setColor(QPalette::Text, QColor(255, 0, 0));
        MBCellule->setPalette(rouge);
    }
    Lcellule->setText(Texte_Champ(cellule_.Libelle_Cellule, Largeur_Libelle_Cellule));
    // A class the list does not know becomes 0 in the record too, not only on the screen.
    // Selecting an index outside the list would leave the box without a selection, and the write
    // would then take over -1.
    if (cellule_.Classe_Exploitation < 0 || cellule_.Classe_Exploitation >= C1exploit->count())
        cellule_.Classe_Exploitation = 0;
    if (cellule_.Classe_Observation < 0 || cellule_.Classe_Observation >= C1observ->count())
        cellule_.Classe_Observation = 0;
    C1exploit->setCurrentIndex(cellule_.Classe_Exploitation);
    C1observ->setCurrentIndex(cellule_.Classe_Observation);

    // The links are looked up in three passes by type: the application and announcements, then the
    // cells, then the treatments. The plain fields in between are filled straight from the record
    // and need no lookup.
    for (const Lien& l : liens_) {
        if (l.type == Type_Application || l.type == Type_Annonce)
            read_irlib(l.type, Valeur(l), l.champ, l.libelle);
    }
    MB1dif->setText(QString::number(cellule_.Nb_Diffusions));
    MB1sil->setText(QString::number(cellule_.Duree_Silence));
    CK1saisi->setChecked(cellule_.Saisie_Diffusion != 0);
    MB1att->setText(QString::number(cellule_.Temps_Attente));
    for (const Lien& l : liens_) {
        if (l.type == Type_Cellule)
            read_irlib(l.type, Valeur(l), l.champ, l.libelle);
    }
    for (const Lien& l : liens_) {
        if (l.type == Type_Traitement)
            read_irlib(l.type, Valeur(l), l.champ, l.libelle);
    }
    // An erased code shows as empty, and Ecrit_Texte recognises it as unchanged later, so that
    // merely showing a record does not alter its bytes.
    for (int i = 0; i < Nb_Codes_Cellule; ++i)
        MB2num[i]->setText(Texte_Champ(cellule_.Codes_Numerotation[i], Largeur_Code));
    for (int i = 0; i < Nb_Donnees_Cellule; ++i) {
        MBlib[i]->setText(Texte_Champ(cellule_.Donnees[i].Libelle, Largeur_Donnee));
        MBdon[i]->setText(Texte_Champ(cellule_.Donnees[i].Valeur, Largeur_Donnee));
    }
    plat::setHourglass(false);
    return Cellule_Lue;
}

void FCellule::Ecran_Vers_Enregistrement()
{
    // Links are missing here on purpose of the design: Lien_LostFocus and Choix_Lien have already
    // put their references into cellule_, and the screen shows only numbers, which could not be
    // stored as such.
    Ecrit_Texte(Lcellule->text(), cellule_.Libelle_Cellule, Largeur_Libelle_Cellule);
    // The index is the stored value. It is valid because this runs only for a cell that was read,
    // and Lire_Cellule has then selected an existing entry in both lists.
    cellule_.Classe_Exploitation = static_cast<int16_t>(C1exploit->currentIndex());
    cellule_.Classe_Observation = static_cast<int16_t>(C1observ->currentIndex());
    // An empty count or time is written as 0.
    cellule_.Nb_Diffusions = Entier(MB1dif);
    cellule_.Duree_Silence = Entier(MB1sil);
    cellule_.Temps_Attente = Entier(MB1att);
    cellule_.Saisie_Diffusion = CK1saisi->isChecked() ? 1 : 0;
    for (int i = 0; i < Nb_Codes_Cellule; ++i)
        Ecrit_Texte(MB2num[i]->text(), cellule_.Codes_Numerotation[i], Largeur_Code);
    for (int i = 0; i < Nb_Donnees_Cellule; ++i) {
        Ecrit_Texte(MBlib[i]->text(), cellule_.Donnees[i].Libelle, Largeur_Donnee);
        Ecrit_Texte(MBdon[i]->text(), cellule_.Donnees[i].Valeur, Largeur_Donnee);
    }
}

namespace {

void Message_Cellule_Systeme(const QString& titre)
{
    plat::messageBox(Lit_Texte("FCellule", "ModifSystem",
                               "Les Cellules systèmes, dont le numéro est supérieur à 9999, ne "
                               "sont pas modifiables"),
                     plat::Icon::Exclamation, plat::Buttons::Ok, titre);
}

} // namespace

int16_t FCellule::Ecrire_Cellule()
{
    plat::setHourglass(true);
    // The number tested is the one in the record, not the one in the box, because the record is
    // what gets written. Ecrit_Cellule makes the same test but gives no message, so it is made
    // here first, before the screen is copied into the record.
    if (!Cellule_Modifiable(cellule_.Numero_Cellule)) {
        plat::setHourglass(false);
        Message_Cellule_Systeme(windowTitle());
        return Cellule_Systeme;
    }
    Ecran_Vers_Enregistrement();
    const int16_t resultat = Ecrit_Cellule(Ref_Cellule, cellule_);
    plat::setHourglass(false);
    return resultat;
}

void FCellule::Afficher_Onglet(int index)
{
    // A tab bar reports -1 when it has no current tab, and such an index has no page.
    if (index < 0 || index >= static_cast<int>(fraTab.size()))
        return;
    Onglets->setCurrentIndex(index);
    // Keeps the tab bar in step when the call comes from code, as in Form_Load. The change makes
    // the bar call this method again with the same index; the test then finds both equal and the
    // recursion ends.
    if (TabStrip1->currentIndex() != index)
        TabStrip1->setCurrentIndex(index);
}

// ---- Fields ----------------------------------------------------------------

void FCellule::Champ_GotFocus(QWidget* champ)
{
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne)
        return;
    Selectionne_Texte(ligne);
    // There is one such text for the whole session, which is enough because only one field has the
    // focus at a time and the field being left is handled before the next one is entered.
    Session().Texte_Avant_Saisie = ligne->text();
}

void FCellule::Champ_LostFocus(QWidget* champ)
{
    if (en_traitement_)
        return;
    // The handlers below open dialogs and move the focus themselves, which sends new focus events.
    // The flag makes those nested calls return at once, so one field is checked at a time and a
    // refused entry does not start its own check again.
    en_traitement_ = true;
    if (champ == MBCellule) {
        MBCellule_LostFocus();
    } else if (const Lien* l = Lien_De(champ)) {
        Lien_LostFocus(*l);
    } else {
        for (int i = 0; i < Nb_Codes_Cellule; ++i) {
            // A field matches at most one code, and a field that is none of them needs nothing
            // done on leaving: its text is picked up at the write.
            if (champ == MB2num[i])
                Code_LostFocus(i);
        }
    }
    en_traitement_ = false;
}

void FCellule::Champ_Entree(QWidget* champ)
{
    // Enter does no checking of its own in most cases. It moves the focus to the button or field
    // that follows, and leaving the field runs the check in Champ_LostFocus. Only the empty cell
    // number is different, as Enter then opens the list of cells.
    if (champ == MBCellule) {
        if (MBCellule->text().isEmpty()) {
            const auto choix = Choisit_Objet(FrmListe::Membre::Cellule);
            if (!choix)
                return;
            MBCellule->setText(Numero_Choisi(choix->visible));
            // The picker had the window: no focus change leaves the field
            // now, so the chosen cell is read here, and the field then
            // counts as entered with its number.
            Champ_LostFocus(MBCellule);
            Session().Texte_Avant_Saisie = MBCellule->text();
        }
        Bouton[0]->setFocus();
    } else if (const Lien* l = Lien_De(champ)) {
        l->bouton->setFocus();
    } else {
        for (int i = 0; i < Nb_Codes_Cellule; ++i) {
            if (champ == MB2num[i])
                MBcel[2 + i]->setFocus();
        }
    }
}

void FCellule::MBCellule_LostFocus()
{
    const QString avant = Session().Texte_Avant_Saisie;
    // An unchanged number must not cause a read: it would fetch the record again and discard the
    // edits made on the tabs.
    if (MBCellule->text() == avant)
        return;
    // The test comes before the conversion and catches an empty box as well as numbers such as
    // 70000, beyond the 16-bit range; the box then gets its entry text back.
    if (MBCellule->text().isEmpty() || plat::val(MBCellule->text()) > 65535) {
        Refuse_Saisie(MBCellule, avant);
        return;
    }
    int32_t numero = static_cast<int32_t>(plat::val(MBCellule->text()));
    int16_t type = Type_Cellule;
    Session().Ref_Objet = Existe_Objet(numero, type);
    if (Session().Ref_Objet != -1) {
        // Set only once the cell is known to exist. In the refused and declined cases below it
        // keeps pointing at the cell shown, which is what a later write or delete acts on.
        Ref_Cellule = Session().Ref_Objet;
        if (Lire_Cellule() == Cellule_Lue)
            Montre_Suppression(numero);
        return;
    }
    // An unknown number is offered for creation only when the session could also edit the new
    // cell. An unknown number of 10000 or more outside the system profile ends in the message
    // below instead.
    if (Cellule_Modifiable(numero)) {
        if (Propose_Creation(Type_Cellule, numero)) {
            Ref_Cellule = Session().Ref_Objet;
            if (Lire_Cellule() == Cellule_Lue)
                Montre_Suppression(numero);
            plat::formInstance<FrmListCell>().Unload();
        } else if (lue_) {
            // The creation declined: the number shown stays that of the
            // cell shown, which is the one written and deleted. With no
            // cell shown, the number typed stays: nothing can be written.
            Refuse_Saisie(MBCellule, QString::number(cellule_.Numero_Cellule));
        }
        return;
    }
    Message_Cellule_Systeme(windowTitle());
    Refuse_Saisie(MBCellule, avant);
}

void FCellule::Lien_LostFocus(const Lien& lien)
{
    // Copied at once, because the creation dialog and the focus moves below can overwrite the
    // session's text before it is needed to restore the field.
    const QString avant = Session().Texte_Avant_Saisie;
    const QString texte = lien.champ->text();
    if (texte == avant)
        return;
    // Emptying the field removes the link: -1 goes into the record and the label is cleared with
    // it. A text of blanks counts as empty and is cleared too.
    if (texte.trimmed().isEmpty()) {
        lien.champ->clear();
        lien.libelle->clear();
        Met_Valeur(lien, -1);
        return;
    }
    int32_t numero = static_cast<int32_t>(plat::val(texte));
    int16_t type = lien.type;
    Session().Ref_Objet = Existe_Objet(numero, type);
    if (Session().Ref_Objet != -1) {
        read_irlib(lien.type, Session().Ref_Objet, lien.champ, lien.libelle);
        Met_Valeur(lien, Session().Ref_Objet);
        // An accepted number moves on to the next field by itself. The other ways out, except an
        // emptied field, end with the focus back in this one, so the operator sees the restored
        // text or the newly created object.
        Deplace_Focus(Suivant(lien));
        return;
    }
    // Announcements and treatments cannot be created from here, so an unknown number is refused
    // with a beep. For cells and applications the creation is offered instead, and declining it
    // restores the entry text.
    if (lien.type == Type_Annonce || lien.type == Type_Traitement) {
        plat::beep();
        Refuse_Saisie(lien.champ, avant);
    } else if (Propose_Creation(lien.type, numero)) {
        read_irlib(lien.type, Session().Ref_Objet, lien.champ, lien.libelle);
        Met_Valeur(lien, Session().Ref_Objet);
        if (lien.type == Type_Cellule)
            plat::formInstance<FrmListCell>().Unload();
        else
            plat::formInstance<FrmListApp>().Unload();
        // The new number becomes the entry text, so leaving the field without another change is
        // not taken for a new entry and does not start a second lookup.
        Session().Texte_Avant_Saisie = lien.champ->text();
    } else {
        Refuse_Saisie(lien.champ, avant);
    }
    Deplace_Focus(lien.champ);
}

void FCellule::Code_LostFocus(int index)
{
    // Only a changed code sends the focus to its cell link; a code merely passed through lets the
    // focus go where the operator sent it. The code itself is stored at the write.
    if (MB2num[index]->text() != Session().Texte_Avant_Saisie)
        Deplace_Focus(MBcel[2 + index]);
}

// ---- Buttons ---------------------------------------------------------------

void FCellule::Choix_Lien(QLineEdit* champ)
{
    const Lien* l = Lien_De(champ);
    if (!l)
        return;
    std::optional<Choix> choix;
    // The link's type picks the list to open; treatments take the default branch. Cancelling the
    // list leaves the record and the field untouched.
    switch (l->type) {
    case Type_Annonce:
        choix = Choisit_Objet(FrmListe::Membre::Son);
        break;
    case Type_Application:
        choix = Choisit_Objet(FrmListe::Membre::Application);
        break;
    case Type_Cellule:
        choix = Choisit_Objet(FrmListe::Membre::Cellule);
        break;
    default:
        choix = Choisit_Objet(FrmListe::Membre::Traitement);
        break;
    }
    if (!choix)
        return;
    // The list gives the reference directly, so unlike a typed number it needs no lookup and goes
    // straight into the record.
    Met_Valeur(*l, choix->reference);
    switch (l->type) {
    case Type_Annonce:
        // For an announcement the reference is the number and the whole line is the label. The
        // other lists have the number in the first six characters and the label at the end: 16
        // characters for an application, 30 for a cell or a treatment.
        l->champ->setText(QString::number(choix->reference));
        l->libelle->setText(choix->visible);
        break;
    case Type_Application:
        l->champ->setText(Numero_Choisi(choix->visible));
        l->libelle->setText(choix->visible.right(16));
        break;
    default:
        l->champ->setText(Numero_Choisi(choix->visible));
        l->libelle->setText(choix->visible.right(30));
        break;
    }
}

void FCellule::Bouton_Click(int index)
{
    if (index == 0) {
        const auto choix = Choisit_Objet(FrmListe::Membre::Cellule);
        if (!choix)
            return;
        // The choice replaces the cell shown without a question, so edits not yet written are
        // dropped by the read.
        Ref_Cellule = choix->reference;
        if (Lire_Cellule() == Cellule_Lue)
            Montre_Suppression(cellule_.Numero_Cellule);
        return;
    }
    // Deleting needs a cell that was read: the text built below and the reference both describe
    // the cell on the screen.
    if (index != 1 || !lue_)
        return;
    // A "0", the number, three blanks and the label: cell 42 named ACCUEIL gives "042   ACCUEIL".
    // It is set before the window is shown.
    Session().Texte_Suppression =
        QStringLiteral("0") + MBCellule->text() + QStringLiteral("   ") + Lcellule->text();
    FClear& suppression = plat::formInstance<FClear>()();
    suppression.Show(true);
    // The cell counts as deleted only if the window is still loaded after being shown and its Tag
    // reads as 0; in other cases the form keeps showing the cell. The window is unloaded after
    // this test because the Tag would go with it.
    if (plat::formInstance<FClear>().loaded() && plat::val(suppression.Tag) == 0) {
        Efface_cellule();
        // The cell is gone: nothing is left to write or delete.
        Montre_Lue(false);
        Bouton[1]->setEnabled(false);
    }
    plat::formInstance<FClear>().Unload();
    plat::formInstance<FrmListCell>().Unload();
}

// Cellule_Ecrite is the one result that counts as success. A system cell, a refusal and a lost
// link all give false to the shared button handling.
void FCellule::SSCval_Click(int index)
{
    // Only a cell that was read is written.
    if (const auto bouton = Bouton_Fiche_De(index))
        Clic_Bouton_Fiche(*this, *bouton, lue_,
                          [this] { return Ecrire_Cellule() == Cellule_Ecrite; });
}

void FCellule::Form_QueryUnload(bool& cancel)
{
    // The lists of applications, treatments and cells that this form may have used are unloaded
    // with it, then the main menu is shown. cancel is left as it came, so this method does not
    // hold the form open.
    plat::formInstance<FrmListApp>().Unload();
    plat::formInstance<FrmListTrt>().Unload();
    plat::formInstance<FrmListCell>().Unload();
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}

// ---- Events ----------------------------------------------------------------

bool FCellule::eventFilter(QObject* objet, QEvent* e)
{
    auto* champ = qobject_cast<QLineEdit*>(objet);
    if (!champ)
        return plat::Form::eventFilter(objet, e);
    // Focus changes and Enter are sorted out first. An event reported as handled stops here; what
    // is left may be a key typed into a code.
    if (Aiguille_Champ(*this, champ, e))
        return true;
    if (e->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(e);
        // For a field that is no code the search gives end(), so both tests below fail and the key
        // passes unfiltered. The last entry is code 10, the rule: there a capital T is let
        // through, while the ten combinations refuse it like other characters outside the filter.
        const auto code = std::find(MB2num.begin(), MB2num.end(), champ);
        // The rule row also takes T, the end of number by time-out.
        const bool fin_par_temps = code == MB2num.end() - 1 && touche->text() == QLatin1String("T");
        if (code != MB2num.end() && !fin_par_temps && Touche_Refusee(touche, Filtre_Numero))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}

void FCellule::keyPressEvent(QKeyEvent* e)
{
    // Enter in the other fields moves on to the next one, as Tab does.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // The key stops here instead of going to the base class. The fields watched by eventFilter
        // have their own handling of Enter in Champ_Entree, so this serves the counts, times, data
        // pairs and the label.
        focusNextChild();
        return;
    }
    plat::Form::keyPressEvent(e);
}
