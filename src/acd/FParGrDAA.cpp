/*
 * Edits the ACD groups' parameters four at a time, directly in the shared record that Acd() holds.
 * The constructor builds the widgets, Form_Load gives them their texts and lists, and Affiche_data
 * fills the columns for groups 1 to 4 or 5 to 8. A box is tracked from Champ_GotFocus to
 * Champ_LostFocus: its text on entry is kept in Ancien_Texte, and only a changed box goes on to
 * Quitte_Colonne or a frame's own handler. Column c always stands for group index Premier_Groupe +
 * c, so a box has to be left before Premier_Groupe changes. The frames opened by Command2 and
 * Command3 cover the columns and disable them while they are shown.
 */
#include "acd/FParGrDAA.h"

#include <algorithm>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "acd/Acd.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// A queue length or an overflow delay from here on means none.
constexpr int16_t Sans_Valeur = 255;
// Bounds both lists, the search mode and the forced state: each gets three entries in Form_Load,
// and a list that grows needs this raised too.
constexpr int Nb_Modes = 3;

// The lines of the page, under the titles.
enum Ligne
{
    // The values are row numbers of the page's grid, from 0, so the order here is the order on
    // screen. Ligne_Etat has to stay last: the row after it takes the spare height.
    Ligne_Titre,
    Ligne_Libelle,
    Ligne_Ouverture,
    Ligne_Attente,
    Ligne_Contact,
    Ligne_File,
    Ligne_Recherche,
    Ligne_Debordement,
    Ligne_Report,
    Ligne_Priorite,
    Ligne_Etat,
};

// Finds a control by its address and gives its index, which for the column arrays is the column;
// -1 means the object belongs to another array. Quitte_Colonne relies on that -1 to try one array
// after the other.
template <class T, size_t N> int Position(const std::array<T*, N>& controles, const QObject* objet)
{
    for (size_t i = 0; i < N; ++i) {
        if (controles[i] == objet)
            return static_cast<int>(i);
    }
    return -1;
}

QLineEdit* Champ_Nombre(QWidget* parent, int chiffres)
{
    auto* champ = new QLineEdit(parent);
    Champ_Chiffres(champ, chiffres);
    champ->setAlignment(Qt::AlignCenter);
    return champ;
}

// A list's entry for a value; a value that has none selects nothing.
void Selectionne_Mode(QComboBox* liste, int16_t valeur)
{
    // With -1 the list shows no choice, and as the click handlers ignore -1, a value outside 0 to
    // 2 stays in the record until the operator picks an entry.
    liste->setCurrentIndex(valeur >= 0 && valeur < Nb_Modes ? valeur : -1);
}

// Gives the text in the shape of the box's input mask, digit, point, digit: 25 shows "2.5", 7
// shows "0.7", and 255 shows the empty mask. Quitte_Colonne turns it back into a number by
// dropping the point.
QString Texte_Longueur_File(int16_t v)
{
    if (v >= Sans_Valeur)
        return QStringLiteral(" . ");
    const QString chiffres = QString::number(v);
    if (v >= 10)
        return chiffres.left(1) + u'.' + chiffres.right(1);
    return QStringLiteral("0.") + chiffres.right(1);
}

} // namespace

// The four builders come first because the layout below uses the page and the three frames, whose
// pointers are null until then. Texts wait for Form_Load, and group values for Affiche_data.
FParGrDAA::FParGrDAA()
{
    Construit_Page();
    Construit_Ouverture();
    Construit_Attente();
    Construit_Gestion();

    plat::createButtons(Boutons, this, this, &FParGrDAA::Boutons_Click);
    plat::markCancel(Boutons[1]);
    auto* rangee = new QHBoxLayout;
    rangee->addStretch(1);
    for (QPushButton* b : Boutons) {
        // Inside a dialog, Qt lets Enter in a box press an auto-default button; turning this off
        // keeps Enter without effect, as Champ_Entree intends.
        b->setAutoDefault(false);
        rangee->addWidget(b);
    }
    // The frames lie over the columns, in their place, and the page keeps
    // the size of the largest from the start.
    auto* zone = new QGridLayout;
    // Page and frames share cell (0, 0), so they overlap instead of standing side by side;
    // Montre_Cadre decides which one is on top.
    zone->addWidget(Picture1, 0, 0);
    for (QFrame* cadre : {SSPanel2, SSPanel3[0], SSPanel3[1]}) {
        QSizePolicy garde = cadre->sizePolicy();
        garde.setRetainSizeWhenHidden(true);
        cadre->setSizePolicy(garde);
        cadre->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
        // A child widget paints no background of its own by default; without this the columns
        // would show through the open frame.
        cadre->setAutoFillBackground(true);
        cadre->hide();
        zone->addWidget(cadre, 0, 0);
    }
    auto* page = new QVBoxLayout(this);
    page->addLayout(zone);
    page->addStretch(1);
    page->addLayout(rangee);
}

// Grid column 0 holds the line headings and columns 1 to 4 the groups, so array index i is always
// grid column i + 1.
void FParGrDAA::Construit_Page()
{
    Picture1 = new QWidget(this);
    auto* grille = new QGridLayout(Picture1);
    grille->setHorizontalSpacing(8);
    grille->setVerticalSpacing(4);
    // Indexes 3 and 5 are skipped and get no label here: a loop over the whole of Label2 would
    // meet null pointers.
    for (const int l : {0, 1, 2, 4, 6, 7, 8, 9, 10, 11}) {
        Label2[static_cast<size_t>(l)] = new QLabel(Picture1);
    }
    // Pairs each heading's index in Label2 with its row. The two do not run in step: label 4 goes
    // to the contact row, which is row 4, but label 6 goes to row 5.
    const std::array<std::pair<int, int>, 10> lignes = {{{0, Ligne_Libelle},
                                                         {1, Ligne_Ouverture},
                                                         {2, Ligne_Attente},
                                                         {4, Ligne_Contact},
                                                         {6, Ligne_File},
                                                         {7, Ligne_Recherche},
                                                         {8, Ligne_Debordement},
                                                         {9, Ligne_Report},
                                                         {10, Ligne_Priorite},
                                                         {11, Ligne_Etat}}};
    for (const auto& [label, ligne] : lignes)
        grille->addWidget(Label2[static_cast<size_t>(label)], ligne, 0);

    for (size_t i = 0; i < Nb_Colonnes; ++i) {
        const int c = 1 + static_cast<int>(i);
        Titre[i] = new QLabel(Picture1);
        QFont gras = Titre[i]->font();
        gras.setBold(true);
        Titre[i]->setFont(gras);
        Titre[i]->setAlignment(Qt::AlignCenter);
        grille->addWidget(Titre[i], Ligne_Titre, c);
        grille->setColumnStretch(c, 1);

        libel[i] = new QLineEdit(Picture1);
        libel[i]->setMaxLength(Largeur_Libelle_Groupe_DAA);
        libel[i]->setMinimumWidth(libel[i]->fontMetrics().averageCharWidth() * 17);
        grille->addWidget(libel[i], Ligne_Libelle, c);

        Command2[i] = new QPushButton(Picture1);
        Command2[i]->setIcon(Icone_Ressource(QStringLiteral("clock")));
        Command2[i]->setAutoDefault(false);
        Label1[i] = new QLabel(Picture1);
        auto* ouverture = new QHBoxLayout;
        ouverture->addWidget(Command2[i]);
        ouverture->addWidget(Label1[i], 1);
        grille->addLayout(ouverture, Ligne_Ouverture, c);

        Command3[i] = new QPushButton(Picture1);
        Command3[i]->setAutoDefault(false);
        grille->addWidget(Command3[i], Ligne_Attente, c, Qt::AlignLeft);

        ctsof[i] = Champ_Nombre(Picture1, 2);
        // The contact number is for display only. It takes no focus, which is why it is missing
        // from both the event filter list and the Tab chain below.
        ctsof[i]->setReadOnly(true);
        ctsof[i]->setFocusPolicy(Qt::NoFocus);
        grille->addWidget(ctsof[i], Ligne_Contact, c, Qt::AlignLeft);

        lgfil[i] = new QLineEdit(Picture1);
        // The point is shown, not typed: two digits, tens first.
        lgfil[i]->setInputMask(QStringLiteral("0.0; "));
        lgfil[i]->setAlignment(Qt::AlignCenter);
        lgfil[i]->setMaximumWidth(lgfil[i]->fontMetrics().averageCharWidth() * 7);
        grille->addWidget(lgfil[i], Ligne_File, c, Qt::AlignLeft);

        mrech[i] = new QComboBox(Picture1);
        grille->addWidget(mrech[i], Ligne_Recherche, c);

        gpdeb[i] = Champ_Nombre(Picture1, 1);
        // The first four entries of Label1 are the opening captions and entries 8 to 11 these
        // ones; 4 to 7 are not created here.
        Label1[8 + i] = new QLabel(Picture1);
        tpdeb[i] = Champ_Nombre(Picture1, 2);
        Secondes[i] = new QLabel(QStringLiteral("s."), Picture1);
        auto* debordement = new QHBoxLayout;
        debordement->addWidget(gpdeb[i]);
        debordement->addWidget(Label1[8 + i]);
        debordement->addWidget(tpdeb[i]);
        debordement->addWidget(Secondes[i]);
        debordement->addStretch(1);
        grille->addLayout(debordement, Ligne_Debordement, c);

        repor[i] = Champ_Nombre(Picture1, Largeur_Num_Report);
        grille->addWidget(repor[i], Ligne_Report, c, Qt::AlignLeft);
        prior[i] = Champ_Nombre(Picture1, 1);
        grille->addWidget(prior[i], Ligne_Priorite, c, Qt::AlignLeft);
        fetat[i] = new QComboBox(Picture1);
        grille->addWidget(fetat[i], Ligne_Etat, c);

        for (QLineEdit* champ : {libel[i], lgfil[i], gpdeb[i], tpdeb[i], repor[i], prior[i]})
            champ->installEventFilter(this);
        // Copied into the lambdas by value, so each list keeps its own column number after the
        // loop has moved on.
        const int colonne = static_cast<int>(i);
        // Qt emits activated for a choice made by the user, not for setCurrentIndex, so redrawing
        // the page in Affiche_data does not write back into the record.
        connect(mrech[i], &QComboBox::activated, this, [this, colonne] { mrech_Click(colonne); });
        connect(fetat[i], &QComboBox::activated, this, [this, colonne] { fetat_Click(colonne); });
    }
    // The lines keep their height; the room left goes below them.
    grille->setRowStretch(Ligne_Etat + 1, 1);
    plat::connectButtons(Command2, this, &FParGrDAA::Command2_Click);
    plat::connectButtons(Command3, this, &FParGrDAA::Command3_Click);

    // Tab goes down a column, then to the next one.
    QWidget* avant = nullptr;
    for (size_t i = 0; i < Nb_Colonnes; ++i) {
        // `avant` survives from one column to the next, so the last list of a column is chained to
        // the label box of the following one.
        for (QWidget* w :
             std::initializer_list<QWidget*>{libel[i], Command2[i], Command3[i], lgfil[i], mrech[i],
                                             gpdeb[i], tpdeb[i], repor[i], prior[i], fetat[i]}) {
            if (avant)
                setTabOrder(avant, w);
            avant = w;
        }
    }
}

void FParGrDAA::Form_Load()
{
    // A page of the object window: the window places it.
    loadPrelude(Chore::Hourglass);
    setWindowTitle(QString());
    // The console mode picks the heading and icon of the third line and whether the call handling
    // texts are loaded; Command3_Click tests the same mode to choose the frame, so the two must
    // agree.
    const bool daa = Session().Mode_DAA != 0;

    Boutons[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Boutons[1]->setText(Lit_Texte("Bouton", "annuler", "&Annuler"));
    Boutons[2]->setText(Lit_Texte("Bouton", "appliquer", "A&ppliquer"));
    // Copies the captions from the page's buttons, so it has to come after those have been set.
    for (auto* boutons : {&BoutonCO, &BoutonOA, &BoutonGA}) {
        for (size_t b = 0; b < 3; ++b)
            (*boutons)[b]->setText(Boutons[b]->text());
    }

    Label2[0]->setText(Lit_Texte("FParGenDAA_2", "L1", "Libellé du groupe :"));
    Label2[1]->setText(Lit_Texte("FParGenDAA_2", "L20", "Critères d'ouverture :"));
    Label2[2]->setText(daa ? Lit_Texte("FParGenDAA_2", "L22a", "Gestion des appels")
                           : Lit_Texte("FParGenDAA_2", "L22", "Options d'attente"));
    Label2[4]->setText(Lit_Texte("FParGenDAA_2", "L5", "N° du contact :"));
    Label2[6]->setText(Lit_Texte("FParGenDAA_2", "L7", "Longueur file d'attente :"));
    Label2[7]->setText(Lit_Texte("FParGenDAA_2", "L8", "Mode de recherche :"));
    Label2[8]->setText(Lit_Texte("FParGenDAA_2", "L9", "Groupe débordement :"));
    Label2[9]->setText(Lit_Texte("FParGenDAA_2", "L10", "N° de report :"));
    Label2[10]->setText(Lit_Texte("FParGenDAA_2", "L11", "Rang de priorité :"));
    Label2[11]->setText(Lit_Texte("FParGenDAA_2", "L12", "Forçage de l'état :"));
    const QString ouvert = Lit_Texte("FParGenDAA_2", "LL0", "ouvert/fermé");
    const QString apres = Lit_Texte("FParGenDAA_2", "LL2", "Après");
    for (size_t i = 0; i < Nb_Colonnes; ++i) {
        Label1[i]->setText(ouvert);
        Label1[8 + i]->setText(apres);
    }

    // The lists in value order: entry v is value v.
    const QStringList recherche = {Lit_Texte("FListDAA", "Rech0", "+ longtemps libre"),
                                   Lit_Texte("FListDAA", "Rech1", "Fixe"),
                                   Lit_Texte("FListDAA", "Rech2", "Tournant")};
    // The position in the list is the value stored, not the number in the key: entry 0 is "Fermé",
    // read under Etat1, and entry 1 is "Ouvert", read under Etat0. Sorting these by key would swap
    // the two states in the record.
    const QStringList etats = {Lit_Texte("FListDAA", "Etat1", "Fermé"),
                               Lit_Texte("FListDAA", "Etat0", "Ouvert"),
                               Lit_Texte("FListDAA", "Etat2", "Automatique")};
    for (size_t i = 0; i < Nb_Colonnes; ++i) {
        mrech[i]->addItems(recherche);
        fetat[i]->addItems(etats);
        Command3[i]->setIcon(
            Icone_Ressource(daa ? QStringLiteral("servtele") : QStringLiteral("attente")));
    }
    Textes_Ouverture();
    Label2[18]->setText(Lit_Texte("FParGenDAA_2", "L27", "secondes"));
    Label2[20]->setText(Lit_Texte("FParGenDAA_2", "L32", "Durée moyenne des communications ACD :"));
    Label2[21]->setText(Lit_Texte("FParGenDAA_2", "L28", "Diffusion à l'appelant"));
    diran->setText(Lit_Texte("FParGenDAA_2", "L29", "Rang dans la file d'attente "));
    Ditpa->setText(Lit_Texte("FParGenDAA_2", "L30", "Temps d'attente probable"));
    Chran->setText(
        Lit_Texte("FParGenDAA_2", "L31", "Information d'avancement dans la file d'attente"));
    if (daa)
        Textes_Gestion();
    // Puts the dependent controls in step with their boxes from the start: Chran needs diran
    // ticked, and dumoy needs Ditpa ticked.
    Chran->setEnabled(diran->isChecked());
    dumoy->setEnabled(Ditpa->isChecked());
    plat::setHourglass(false);
}

// Takes an index from 0, not the group number shown. An index outside the table is brought to the
// nearest end, so -1 gives group 1 and 8 gives group 8. The result refers to the shared record
// itself: assigning to it changes the record at once.
Groupe_DAA& FParGrDAA::Groupe(int16_t g)
{
    return Acd().Par_gen_DAA.Groupes[std::clamp<int16_t>(g, 0, Nb_Groupes_DAA - 1)];
}

int FParGrDAA::Version_Majeure()
{
    const QString version = Session().Version_Serveur.trimmed();
    const qsizetype point = version.indexOf(u'.');
    if (point < 0)
        return 0;
    // The point is kept in the text handed to val: "5.2.1" is cut to "5.", which reads as 5.
    return static_cast<int>(plat::val(version.left(point + 1)));
}

// At most one frame is open: the others are hidden first. A null frame hides all three and gives
// the columns back their input.
void FParGrDAA::Montre_Cadre(QFrame* cadre)
{
    for (QFrame* f : {SSPanel2, SSPanel3[0], SSPanel3[1]}) {
        if (f != cadre)
            f->hide();
    }
    // The columns under an open frame take no input: Tab stays in it.
    Picture1->setEnabled(cadre == nullptr);
    // Showing alone is not enough: the frame shares its cell with the page and the other frames,
    // so it is also raised above them.
    if (cadre) {
        cadre->show();
        cadre->raise();
    }
}

void FParGrDAA::Affiche_data(int premier)
{
    // A box that holds the focus through the redraw is left first, for the
    // group it showed.
    if (auto* champ = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        champ && isAncestorOf(champ))
        Champ_LostFocus(champ);
    // Anything but 4 falls back to the first four groups. This must follow the leaving of the
    // focused box above: a label typed in column 1 under groups 1 to 4 belongs to index 1, but
    // would go to index 5 once this is 4.
    Premier_Groupe = static_cast<int16_t>(premier == 4 ? 4 : 0);
    // Also enables the columns again, without which the setFocus at the end would have no effect,
    // since a disabled box takes no focus.
    Montre_Cadre(nullptr);
    const QString groupe = Lit_Texte("FParGenDAA_2", "LL1", "Groupe");
    const Par_gen_DAA& daa = Acd().Par_gen_DAA;
    for (size_t i = 0; i < Nb_Colonnes; ++i) {
        // Counts from 0 in the record and from 1 on screen: column 2 of the second page is index
        // 6, titled 7.
        const auto g = static_cast<int16_t>(Premier_Groupe + static_cast<int16_t>(i));
        Titre[i]->setText(groupe + u' ' + QString::number(g + 1));
        const Groupe_DAA& gr = Groupe(g);
        libel[i]->setText(
            Sans_Blancs_Finaux(Texte_Affiche(gr.Libelle_Groupe, Largeur_Libelle_Groupe_DAA)));
        // Contacts are stored from 0 and shown from 1: 4 shows as 5, and anything above 32 leaves
        // the box empty.
        ctsof[i]->setText(gr.Num_Contact <= 32 ? QString::number(gr.Num_Contact + 1) : QString());
        lgfil[i]->setText(Texte_Longueur_File(gr.Longueur_File));
        // Same shift by one as the contact: 2 shows as 3. Sans_Valeur, 255, leaves the box empty,
        // and Quitte_Colonne stores it back for an emptied box.
        gpdeb[i]->setText(gr.Groupe_Debordement <= 254 ? QString::number(gr.Groupe_Debordement + 1)
                                                       : QString());
        // Padded to two digits, so 5 shows as "05"; 255 leaves the box empty.
        tpdeb[i]->setText(gr.Delai_Debordement <= 254
                              ? QStringLiteral("%1").arg(gr.Delai_Debordement, 2, 10, QChar(u'0'))
                              : QString());
        repor[i]->setText(Sans_Blancs_Finaux(Texte_Affiche(gr.Num_Report, Largeur_Num_Report)));
        // Unlike the contact and the overflow group, the priority is stored as shown, with no
        // shift by one.
        prior[i]->setText(QString::number(gr.Rang_Priorite));
        Selectionne_Mode(mrech[i], gr.Mode_Recherche);
        Selectionne_Mode(fetat[i], daa.Etat_Force_Groupe[g]);
    }
    Rafraichit_Ancien_Texte();
    // Setting the focus may bring no focus event, for instance when this box already had it. The
    // call that follows therefore records the box and its new text itself, so that a later edit is
    // compared with the group now shown.
    libel[0]->setFocus(Qt::OtherFocusReason);
    Rafraichit_Ancien_Texte(libel[0]);
}

void FParGrDAA::Rafraichit_Ancien_Texte(QLineEdit* champ)
{
    // A box that keeps the focus while the page is redrawn starts again
    // from what it shows now: leaving it unchanged stores nothing.
    if (auto* focus = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        focus && isAncestorOf(focus))
        champ = focus;
    if (!champ)
        return;
    // These two go together: Champ_LostFocus trusts Ancien_Texte only for the box named by entre_.
    entre_ = champ;
    Ancien_Texte = champ->text();
}

// ---- The fields ------------------------------------------------------------

void FParGrDAA::Champ_GotFocus(QWidget* champ)
{
    entre_ = champ;
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Ancien_Texte = ligne->text();
    Selectionne_Texte(champ);
}

void FParGrDAA::Champ_LostFocus(QWidget* champ)
{
    if (champ != entre_)
        return;
    // Cleared before anything is stored, so a second call for the same box stops at the test
    // above. Affiche_data counts on it when it leaves a box by hand while that box still has the
    // focus.
    entre_ = nullptr;
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    // A box left as it was on entry changes nothing: what the server sent
    // stays, even where the box cannot show it.
    if (!ligne || ligne->text() == Ancien_Texte)
        return;
    // Column and opening-hours boxes are recognised by their container, the others one by one. The
    // mean duration is only checked here, not stored. For the transfer numbers, box (0) and its
    // options are passed on whichever box of the family was left.
    if (Picture1->isAncestorOf(champ))
        Quitte_Colonne(ligne);
    else if (SSPanel2->isAncestorOf(champ))
        Quitte_Ouverture(ligne);
    else if (champ == dumoy) {
        // A mean duration of 0 (or none) is no duration: the old one comes back.
        if (plat::val(dumoy->text()) == 0)
            Refuse_Saisie(dumoy, Ancien_Texte);
    } else if (champ == MBDissuasion[0] || champ == MBDissuasion[1])
        Quitte_Numero(MBDissuasion[0], OptDissuasion);
    else if (champ == MBfermeture[0] || champ == MBfermeture[1])
        Quitte_Numero(MBfermeture[0], OptFermeture);
    else if (Position(MBEchap, champ) >= 0)
        Quitte_Numero(MBEchap[0], OptEchap);
}

void FParGrDAA::Champ_Entree(QWidget* /*champ*/)
{
    // Enter neither stores a box nor presses a button: Tab and the buttons do.
}

// Tries the column arrays in turn; the position found is the column, and Premier_Groupe + column
// the group to write. Champ_LostFocus calls it only for a changed text, so the corrections below
// never touch a value the operator left alone.
void FParGrDAA::Quitte_Colonne(QLineEdit* ligne)
{
    const auto colonne = [ligne](const std::array<QLineEdit*, Nb_Colonnes>& boites) {
        return Position(boites, ligne);
    };
    int i = -1;
    if ((i = colonne(libel)) >= 0) {
        // Leading blanks are dropped, then the text is cut or padded to the record's fixed width;
        // a label of blanks alone is stored as all blanks. Affiche_data takes the trailing blanks
        // off again.
        const QString texte = libel[static_cast<size_t>(i)]->text();
        const qsizetype debut =
            std::find_if(texte.begin(), texte.end(), [](QChar c) { return c != u' '; }) -
            texte.begin();
        const QString libelle = texte.mid(debut)
                                    .left(Largeur_Libelle_Groupe_DAA)
                                    .leftJustified(Largeur_Libelle_Groupe_DAA);
        conv_string_t7300(libelle, Largeur_Libelle_Groupe_DAA,
                          Groupe(Premier_Groupe + i).Libelle_Groupe);
    } else if ((i = colonne(lgfil)) >= 0) {
        // Reads the box as two digits without the point: "2.5" gives "25" and stores 25. A lone
        // digit counts as the second one, so 7 becomes "07", shown as "0.7", and an emptied box
        // stores 0.
        QString chiffres = Chiffres_De(ligne->text());
        if (chiffres.isEmpty())
            chiffres = QStringLiteral("00");
        else if (chiffres.size() == 1)
            chiffres.prepend(u'0');
        ligne->setText(chiffres.left(1) + u'.' + chiffres.mid(1, 1));
        Groupe(Premier_Groupe + i).Longueur_File = static_cast<int16_t>(chiffres.left(2).toInt());
    } else if ((i = colonne(gpdeb)) >= 0) {
        Groupe_DAA& g = Groupe(Premier_Groupe + i);
        if (ligne->text().isEmpty()) {
            g.Groupe_Debordement = Sans_Valeur;
            return;
        }
        // Kept apart from the corrected value so the two can be compared: 9 typed becomes 8 and 0
        // becomes 1, and both are refused, while 3 passes unremarked.
        const int tape = ligne->text().toInt();
        const int v = std::clamp(tape, 1, static_cast<int>(Nb_Groupes_DAA));
        ligne->setText(QString::number(v));
        // A group typed that does not exist is corrected: the press waits
        // for the operator to see which.
        if (v != tape)
            plat::refuseEntry();
        // Back to counting from 0, the reverse of Affiche_data: group 8 is stored as 7.
        g.Groupe_Debordement = static_cast<int16_t>(v - 1);
    } else if ((i = colonne(tpdeb)) >= 0) {
        // An emptied delay is 0, not Sans_Valeur as for the overflow group. A delay of 255 shows
        // as an empty box and survives only as long as that box is left unchanged.
        if (ligne->text().isEmpty())
            ligne->setText(QStringLiteral("0"));
        Groupe(Premier_Groupe + i).Delai_Debordement = static_cast<int16_t>(ligne->text().toInt());
    } else if ((i = colonne(repor)) >= 0) {
        // Padded with blanks to the field's full width, so an emptied box overwrites the whole old
        // number.
        conv_string_t7300(ligne->text().left(Largeur_Num_Report).leftJustified(Largeur_Num_Report),
                          Largeur_Num_Report, Groupe(Premier_Groupe + i).Num_Report);
    } else if ((i = colonne(prior)) >= 0) {
        // An emptied priority is the first rank, one typed past the last
        // rank the last: either is not what was left, and the press waits
        // for the operator to see it.
        if (ligne->text().isEmpty()) {
            ligne->setText(QStringLiteral("1"));
            plat::refuseEntry();
        } else if (ligne->text().toInt() > Nb_Groupes_DAA) {
            ligne->setText(QString::number(Nb_Groupes_DAA));
            plat::refuseEntry();
        }
        // Read from the box after the corrections, so the rank stored is the one now shown: 9
        // typed is stored as 8.
        Groupe(Premier_Groupe + i).Rang_Priorite = static_cast<int16_t>(ligne->text().toInt());
    }
}

void FParGrDAA::mrech_Click(int index)
{
    // -1 means that no entry is selected; the record then keeps its mode.
    const int v = mrech[static_cast<size_t>(index)]->currentIndex();
    if (v >= 0)
        Groupe(Premier_Groupe + index).Mode_Recherche = static_cast<int16_t>(v);
}

// The forced state sits in an array of the whole record, not in the group, so Groupe() and its
// bounds do not apply. The index stays within 0 to 7 because Premier_Groupe is 0 or 4 and the
// column 0 to 3.
void FParGrDAA::fetat_Click(int index)
{
    const int v = fetat[static_cast<size_t>(index)]->currentIndex();
    if (v >= 0)
        Acd().Par_gen_DAA.Etat_Force_Groupe[Premier_Groupe + index] = static_cast<int16_t>(v);
}

void FParGrDAA::Command2_Click(int index)
{
    // Passes the group's index from 0, not the number in the column's title.
    Affiche_ouverture(static_cast<int16_t>(Premier_Groupe + index));
}

void FParGrDAA::Command3_Click(int index)
{
    const auto g = static_cast<int16_t>(Premier_Groupe + index);
    // The ordinary console edits the waiting options, the ACD console the
    // call handling.
    if (Session().Mode_DAA == 0)
        Affiche_attente(g);
    else
        Affiche_gestion_appel(g);
}

void FParGrDAA::Boutons_Click(int index)
{
    // An open frame is not stored here: only its own Ok and Apply store it.
    Clic_Bouton_Acd(*this, index, Section_Groupes);
}

// Returning true ends the event here, so a refused key never reaches the box. Whatever is not
// taken goes on to the base form.
bool FParGrDAA::eventFilter(QObject* objet, QEvent* e)
{
    if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        // The transfer numbers take digits and Backspace only.
        const bool numero =
            champ == MBDissuasion[0] || champ == MBfermeture[0] || champ == MBEchap[0];
        // The type is tested before the cast: only a key press may be treated as a QKeyEvent, and
        // this filter sees every kind of event of the box.
        if (numero && e->type() == QEvent::KeyPress &&
            Touche_Refusee(static_cast<QKeyEvent*>(e), Filtre_Chiffres))
            return true;
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}
