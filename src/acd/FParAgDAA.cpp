#include "acd/FParAgDAA.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "acd/Acd.h"
#include "platform/Clavier.h"
#include "platform/Interaction.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Fenetres.h"
#include "session/FrmListPbx.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

// The grid shows the start of a label; the panel edits it whole.
constexpr int Libelle_Affiche = 12;
constexpr int Rang_Min = 1;
constexpr int Rang_Max = 32;
// Column widths as multiples of the first column's design width.
constexpr std::array<double, FParAgDAA::Nb_Colonnes> Facteurs = {1.3, 2.8, 4, 1.7, 2.7, 3.3};
// Characters of the widest column, the ranks: the design width follows from
// them in the grid's fixed-pitch font.
constexpr int Caracteres_Rangs = 8 * 6;
constexpr int Marge_Fenetre = 24;

QString Libelle_Agent(const Agent_DAA& a)
{
    return Sans_Blancs_Finaux(conv_t7300_string(a.Libelle, Largeur_Libelle_Agent));
}

QString Libelle_Grille(const Agent_DAA& a)
{
    return Sans_Blancs_Finaux(Libelle_Agent(a).left(Libelle_Affiche));
}

// A digit key of the main keyboard or of the keypad.
bool Touche_Chiffre(const QKeyEvent* e)
{
    return (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9) || plat::chiffreRangee(e) >= 0;
}

// Membership by weights, from group 8 (128) down to group 1 (1).
std::array<bool, Nb_Groupes_DAA> Groupes_De(int16_t masque)
{
    std::array<bool, Nb_Groupes_DAA> membre{};
    int reste = masque;
    for (int k = Nb_Groupes_DAA - 1; k >= 0; --k) {
        const int poids = 1 << k;
        if (reste >= poids) {
            membre[static_cast<size_t>(k)] = true;
            reste -= poids;
        }
    }
    return membre;
}

// The mask of the groups that a stored mask shows.
int Masque_Montre(int16_t masque)
{
    const auto membre = Groupes_De(masque);
    int montre = 0;
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        if (membre[static_cast<size_t>(k)])
            montre += 1 << k;
    }
    return montre;
}

// What the panel's station box shows of the record.
QString Poste_Agent(const Agent_DAA& a)
{
    // A cleared station (0xFF bytes) reads as none.
    return Sans_Blancs_Finaux(Texte_Affiche(a.Poste, Largeur_Poste_Agent));
}

bool Que_Des_Chiffres(const QString& texte)
{
    return !texte.isEmpty() &&
           std::all_of(texte.begin(), texte.end(), [](QChar c) { return c.isDigit(); });
}

// The number a station text starts with, blanks ignored, without leading
// zeros: "007" is "7", "12a" is "12", a text that starts with no digit "0".
QString Nombre_Poste(const QString& texte)
{
    QString chiffres;
    for (const QChar c : texte) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            break;
        chiffres += c;
    }
    while (chiffres.size() > 1 && chiffres.front() == u'0')
        chiffres.remove(0, 1);
    return chiffres.isEmpty() ? QStringLiteral("0") : chiffres;
}

} // namespace

// ---- The directory -----------------------------------------------------------

QString Nom_Annuaire(const QString& ligne)
{
    const qsizetype tiret = ligne.indexOf(u'-');
    return tiret < 0 ? QString() : ligne.mid(tiret + 1).trimmed();
}

QString Numero_Annuaire(const QString& ligne)
{
    const qsizetype tiret = ligne.indexOf(u'-');
    return (tiret < 0 ? ligne : ligne.left(tiret)).trimmed();
}

namespace {

// What a directory number is looked up by: numbers as numbers, so that 7
// finds "007".
QString Cle_Annuaire(const QString& numero)
{
    const QString t = numero.trimmed();
    return Que_Des_Chiffres(t) ? Nombre_Poste(t) : t;
}

} // namespace

// ---- The form ----------------------------------------------------------------

QString FParAgDAA::conv_groupe(int16_t masque)
{
    const auto membre = Groupes_De(masque);
    QString texte;
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        texte += u' ';
        texte += membre[static_cast<size_t>(k)] ? QStringLiteral(" %1").arg(k + 1)
                                                : QStringLiteral("   ");
    }
    return texte;
}

QString FParAgDAA::conv_rang(int16_t masque, int agent)
{
    const auto membre = Groupes_De(masque);
    const Agent_DAA& a = Acd().Par_gen_DAA.Agents[agent];
    QString texte;
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        texte += u' ';
        texte += membre[static_cast<size_t>(k)]
                     ? QStringLiteral("%1 ").arg(a.Rang[k], 2, 10, QLatin1Char('0'))
                     : QStringLiteral("     ");
    }
    return texte;
}

FParAgDAA::FParAgDAA()
{
    GridAgent = new QTableWidget(Nb_Agents_DAA, Nb_Colonnes, this);
    GridAgent->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    GridAgent->verticalHeader()->hide();
    GridAgent->verticalHeader()->setDefaultSectionSize(GridAgent->fontMetrics().height() + 6);
    GridAgent->setSelectionMode(QAbstractItemView::SingleSelection);
    GridAgent->setSelectionBehavior(QAbstractItemView::SelectItems);
    GridAgent->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAgent->setWordWrap(false);
    GridAgent->setTabKeyNavigation(false);
    QHeaderView* entete = GridAgent->horizontalHeader();
    entete->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    entete->setSectionResizeMode(QHeaderView::Fixed);
    entete->setHighlightSections(false);
    // The heading row is twice as high as a row.
    entete->setFixedHeight(2 * GridAgent->verticalHeader()->defaultSectionSize());
    GridAgent->installEventFilter(this);
    connect(GridAgent, &QTableWidget::cellDoubleClicked, this, [this] { GridAgent_DblClick(); });
    // The cells exist from the start; the load gives them their texts.
    static const std::array<Qt::Alignment, Nb_Colonnes> alignements = {
        Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
        Qt::AlignCenter, Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignCenter, Qt::AlignCenter};
    for (int r = 1; r <= Nb_Agents_DAA; ++r) {
        for (int c = 0; c < Nb_Colonnes; ++c) {
            Met_Cellule(r, c, QString());
            QTableWidgetItem* item = GridAgent->item(r - 1, c);
            item->setTextAlignment(alignements[static_cast<size_t>(c)]);
            if (c == 0) {
                // The fixed column: the agent's number, never a current cell.
                item->setText(QString::number(r));
                item->setFlags(Qt::NoItemFlags);
                item->setBackground(palette().button());
                item->setForeground(palette().buttonText());
            }
        }
    }

    plat::createButtons(Boutons, this, this, &FParAgDAA::Boutons_Click);
    plat::markCancel(Boutons[1]);
    auto* boutons = new QHBoxLayout;
    boutons->addStretch(1);
    for (QPushButton* b : Boutons) {
        b->setAutoDefault(false);
        boutons->addWidget(b);
    }
    auto* page = new QVBoxLayout(this);
    page->addWidget(GridAgent, 1);
    page->addLayout(boutons);

    // The panel: over the grid, hidden until an agent is opened.
    F_Modif = new QFrame(this);
    F_Modif->setFrameShape(QFrame::Panel);
    F_Modif->setFrameShadow(QFrame::Raised);
    F_Modif->setLineWidth(2);
    F_Modif->setAutoFillBackground(true);
    for (QLabel*& l : Label1)
        l = new QLabel(F_Modif);
    QFont gras = Label1[0]->font();
    gras.setBold(true);
    Label1[0]->setFont(gras);
    Label1[0]->setAlignment(Qt::AlignCenter);
    // The captions as designed; the language file may replace them.
    Label1[0]->setText(QStringLiteral("Paramètres de l'agent"));
    Label1[1]->setText(QStringLiteral("Groupes d'appartenance :"));
    Label1[2]->setText(QStringLiteral("Rangs de priorités :"));
    Label1[3]->setText(QStringLiteral("Numéro de poste :"));
    Label1[4]->setText(QStringLiteral("Libellé :"));
    Label1[5]->setText(QStringLiteral("Etat :"));

    auto* g = new QGridLayout(F_Modif);
    g->addWidget(Label1[0], 0, 0, 1, 1 + Nb_Groupes_DAA);
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        const auto u = static_cast<size_t>(k);
        // The group numbers are not translated.
        Numero_Groupe[u] = new QLabel(QString::number(k + 1), F_Modif);
        Numero_Groupe[u]->setAlignment(Qt::AlignCenter);
        Sel_Groupe[u] = new QCheckBox(F_Modif);
        connect(Sel_Groupe[u], &QCheckBox::clicked, this, [this, k] { Sel_Groupe_Click(k); });
        sel_rang[u] = new QLineEdit(F_Modif);
        Champ_Chiffres(sel_rang[u], 2);
        sel_rang[u]->setAlignment(Qt::AlignCenter);
        sel_rang[u]->setFixedWidth(sel_rang[u]->fontMetrics().horizontalAdvance(u'0') * 4 + 12);
        sel_rang[u]->installEventFilter(this);
        g->addWidget(Numero_Groupe[u], 1, 1 + k, Qt::AlignCenter);
        g->addWidget(Sel_Groupe[u], 2, 1 + k, Qt::AlignCenter);
        g->addWidget(sel_rang[u], 3, 1 + k, Qt::AlignCenter);
    }
    Sel_Poste = new QLineEdit(F_Modif);
    Sel_Poste->setMaxLength(Largeur_Poste_Agent);
    Sel_Poste->installEventFilter(this);
    Annuaire = new QPushButton(F_Modif);
    Annuaire->setAutoDefault(false);
    connect(Annuaire, &QPushButton::clicked, this, [this] { Annuaire_Click(); });
    Sel_libel_Pbx = new QLabel(F_Modif);
    Sel_libel_Pbx->setFrameShape(QFrame::StyledPanel);
    Sel_libel_Pbx->setMinimumWidth(Sel_libel_Pbx->fontMetrics().averageCharWidth() * 24);
    sel_libel = new QLineEdit(F_Modif);
    sel_libel->setMaxLength(Largeur_Libelle_Agent);
    etat = new QComboBox(F_Modif);
    List_etat = new QListWidget(this);
    List_etat->hide();
    g->addWidget(Label1[1], 2, 0);
    g->addWidget(Label1[2], 3, 0);
    g->addWidget(Label1[3], 4, 0);
    g->addWidget(Sel_Poste, 4, 1, 1, 2);
    g->addWidget(Annuaire, 4, 3, 1, 2);
    g->addWidget(Sel_libel_Pbx, 4, 5, 1, 4);
    g->addWidget(Label1[4], 5, 0);
    g->addWidget(sel_libel, 5, 1, 1, 4);
    g->addWidget(Label1[5], 6, 0);
    g->addWidget(etat, 6, 1, 1, 4);
    plat::createButtons(Bouton, F_Modif, this, &FParAgDAA::Bouton_Click);
    plat::markCancel(Bouton[1]);
    auto* ligne_boutons = new QHBoxLayout;
    ligne_boutons->addStretch(1);
    for (QPushButton* b : Bouton) {
        b->setAutoDefault(false);
        ligne_boutons->addWidget(b);
    }
    g->addLayout(ligne_boutons, 7, 0, 1, 1 + Nb_Groupes_DAA);
    F_Modif->hide();
}

void FParAgDAA::Form_Load()
{
    loadPrelude();
    setWindowIcon(Icone_Ressource(QStringLiteral("configuration")));
    // In the ACD-statistics mode the windows wear the ACD menu's icon.
    if (Session().Mode_DAA == 1)
        CustomizationSetFrmIcon(this, Charge_Ecran(QStringLiteral("FMenuDAA")));
    setWindowTitle(Lit_Texte("FMenuDAA", "Form", "A.C.D.") + QStringLiteral(" - ") +
                   Lit_Texte("FParagDAA", "Form", "paramètres des agents"));
    Bouton[0]->setText(Lit_Texte("Bouton", "OK", "&Ok"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    for (size_t i = 0; i < Boutons.size(); ++i)
        Boutons[i]->setText(Bouton[i]->text());
    Label1[1]->setText(Lit_Texte("FParagDAA", "L1", "Groupes d'appartenance :"));
    Label1[2]->setText(Lit_Texte("FParagDAA", "L2", "Rangs de priorités :"));
    Label1[3]->setText(Lit_Texte("FParagDAA", "L3", "Numéro de poste :"));
    Label1[4]->setText(Lit_Texte("FParagDAA", "L4", "Libellé :"));
    Label1[5]->setText(Lit_Texte("FParagDAA", "L5", "Etat :"));
    Annuaire->setText(Lit_Texte("FParagDAA", "Annuaire", "Annuaire PABX"));

    Remplit_Etat_Agent(List_etat);
    Lit_Par_Gen_DAA();
    // Without the whole record there is nothing to show, nor to write back
    // over the server's: the form is not opened.
    if (!Acd().Lu) {
        Tag = plat::tagNo;
        plat::setHourglass(false);
        return;
    }
    Init_Grille();

    Par_gen_DAA& daa = Acd().Par_gen_DAA;
    for (int i = 0; i < Nb_Agents_DAA; ++i) {
        const int n = i + 1;
        Agent_DAA& a = daa.Agents[i];
        const QString poste = Poste_Agent(a);
        for (int16_t& rang : a.Rang) {
            if (rang < Rang_Min || rang > Rang_Max)
                rang = static_cast<int16_t>(n);
        }
        Met_Cellule(n, 1, conv_groupe(a.Masque_Groupes));
        Met_Cellule(n, 2, conv_rang(a.Masque_Groupes, i));
        Met_Cellule(n, 3, poste + u' ');
        Met_Cellule(n, 4, Libelle_Grille(a));
        const int e = daa.Etat_Agent[i];
        Met_Cellule(n, 5,
                    e >= 0 && e < List_etat->count() ? List_etat->item(e)->text() : QString());
        Poste_Annuaire[static_cast<size_t>(i)] = static_cast<int16_t>(Position_Annuaire(poste));
    }
    const bool annuaire = Liste_Annuaire()->count() > 1;
    Annuaire->setVisible(annuaire);
    Sel_libel_Pbx->setVisible(annuaire);
    Met_Courante(1, 1);
    GridAgent->setFocus();
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void FParAgDAA::Init_Grille()
{
    QHeaderView* entete = GridAgent->horizontalHeader();
    const QFontMetrics fm = GridAgent->fontMetrics();
    // The cell's own padding and a little air.
    const int marges = 3 * fm.horizontalAdvance(u'0');
    // Column 0's design width: the ranks' column, four times as wide, holds
    // its 48 characters.
    const double w = (Caracteres_Rangs * fm.horizontalAdvance(u'0') + marges) / Facteurs[2];
    int largeur = 2 * GridAgent->frameWidth() + GridAgent->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < Nb_Colonnes; ++c) {
        const int l = static_cast<int>(std::lround(w * Facteurs[static_cast<size_t>(c)]));
        GridAgent->setColumnWidth(c, l);
        largeur += l;
    }
    QStringList titres{Lit_Texte("FParagDAA", "L0", "Paramètres de l'agent")};
    for (int c = 1; c < Nb_Colonnes; ++c)
        titres << Label1[static_cast<size_t>(c)]->text();
    GridAgent->setHorizontalHeaderLabels(titres);
    entete->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    GridAgent->setMinimumWidth(plat::Largeur_Sur_Ecran(this, largeur, Marge_Fenetre));
    resize(GridAgent->minimumWidth() + Marge_Fenetre, 620);
}

QString FParAgDAA::Cellule(int row, int col) const
{
    const QTableWidgetItem* item =
        row == 0 ? GridAgent->horizontalHeaderItem(col) : GridAgent->item(row - 1, col);
    return item ? item->text() : QString();
}

void FParAgDAA::Met_Cellule(int row, int col, const QString& texte)
{
    QTableWidgetItem* item = GridAgent->item(row - 1, col);
    if (!item) {
        item = new QTableWidgetItem;
        GridAgent->setItem(row - 1, col, item);
    }
    item->setText(texte);
}

void FParAgDAA::Met_Courante(int row, int col)
{
    GridAgent->setCurrentCell(row - 1, col);
}

Agent_DAA& FParAgDAA::Agent(int numero)
{
    return Acd().Par_gen_DAA.Agents[std::clamp(numero, 1, Nb_Agents_DAA) - 1];
}

const QListWidget* FParAgDAA::Liste_Annuaire()
{
    return plat::formInstance<FrmListPbx>()().List_Pbx;
}

int FParAgDAA::Position_Annuaire(const QString& poste)
{
    const QListWidget* annuaire = Liste_Annuaire();
    if (annuaire != indexe_ || annuaire->count() != taille_indexee_) {
        // The station's own entry, never one that merely contains its
        // number (12 is not 123): the first line of each number.
        postes_.clear();
        for (int i = 1; i < annuaire->count(); ++i) {
            const QString cle = Cle_Annuaire(Numero_Annuaire(annuaire->item(i)->text()));
            if (!postes_.contains(cle))
                postes_.insert(cle, i);
        }
        indexe_ = annuaire;
        taille_indexee_ = annuaire->count();
    }
    const QString cle = Cle_Annuaire(poste);
    if (annuaire->count() < 2 || cle.isEmpty())
        return Pas_De_Poste;
    const auto it = postes_.constFind(cle);
    return it == postes_.constEnd() ? Pas_De_Poste : *it;
}

// ---- The grid ----------------------------------------------------------------

void FParAgDAA::GridAgent_DblClick()
{
    Affiche_Agent();
}

bool FParAgDAA::GridAgent_KeyDown(const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || Touche_Chiffre(e)) {
        Affiche_Agent();
        return true;
    }
    if (e->key() == Qt::Key_Delete) {
        const int row = GridAgent->currentRow() + 1;
        if (row >= 1 && GridAgent->currentColumn() == 1)
            Efface_Agent(row);
        return true;
    }
    return false;
}

void FParAgDAA::Efface_Agent(int row)
{
    // Cleared without a question: no group, its own number as rank
    // everywhere, no station, a blank label, withdrawn.
    const int i = row - 1;
    Agent_DAA& a = Acd().Par_gen_DAA.Agents[i];
    a.Masque_Groupes = 0;
    std::fill(std::begin(a.Rang), std::end(a.Rang), static_cast<int16_t>(row));
    std::fill(std::begin(a.Poste), std::end(a.Poste), static_cast<char>(0xFF));
    std::fill(std::begin(a.Libelle), std::end(a.Libelle), ' ');
    Acd().Par_gen_DAA.Etat_Agent[i] = 0;
    Met_Cellule(row, 1, QString());
    Met_Cellule(row, 2, QString());
    Met_Cellule(row, 3, QStringLiteral(" "));
    Met_Cellule(row, 4, QStringLiteral(" "));
    Met_Cellule(row, 5, List_etat->item(0)->text());
    // No station, so no directory entry either: a reopened panel shows no
    // name.
    Poste_Annuaire[static_cast<size_t>(i)] = Pas_De_Poste;
    Met_Courante(row, 1);
}

// ---- The panel ---------------------------------------------------------------

void FParAgDAA::Etat_Retrait_Seul()
{
    etat->clear();
    etat->addItem(List_etat->item(0)->text());
    etat->setCurrentIndex(0);
}

void FParAgDAA::Ajoute_Etats_Service()
{
    if (etat->count() >= 2)
        return;
    for (int e = 1; e <= 3; ++e)
        etat->addItem(List_etat->item(e)->text());
}

void FParAgDAA::Affiche_Agent()
{
    const int row = GridAgent->currentRow() + 1;
    if (row < 1 || F_Modif->isVisible())
        return;
    Affichage_Agent_En_Cours = true;
    for (QCheckBox* b : Sel_Groupe)
        b->setChecked(false);
    Agent_Courant = static_cast<int16_t>(Cellule(row, 0).toInt());
    Label1[0]->setText(
        Sans_Blancs_Finaux(Lit_Texte("FParagDAA", "L0bis", "Paramètres de l'agent n° ")) + u' ' +
        Cellule(row, 0));
    const Agent_DAA& a = Agent(Agent_Courant);
    for (const QChar c : Cellule(row, 1)) {
        const int d = c.digitValue();
        if (d >= 1 && d <= Nb_Groupes_DAA)
            Sel_Groupe[static_cast<size_t>(d - 1)]->setChecked(true);
    }
    for (int k = 0; k < Nb_Groupes_DAA; ++k)
        sel_rang[static_cast<size_t>(k)]->setText(QString::number(a.Rang[k]));
    Sel_Poste->setText(Sans_Blancs_Finaux(Cellule(row, 3)));
    sel_libel->setText(Libelle_Agent(a));
    if (Sel_Poste->text().isEmpty() || a.Masque_Groupes == 0) {
        Etat_Retrait_Seul();
    } else {
        etat->clear();
        for (int e = 0; e <= 3; ++e)
            etat->addItem(List_etat->item(e)->text());
        const int e = Acd().Par_gen_DAA.Etat_Agent[Agent_Courant - 1];
        // "Non réponse" and "En faute" are the server's: shown, never offered.
        etat->setCurrentIndex(e >= 0 && e < 4 ? e : -1);
    }
    Poste_Annuaire_Saisi = Poste_Annuaire[static_cast<size_t>(Agent_Courant - 1)];
    const QListWidget* annuaire = Liste_Annuaire();
    Sel_libel_Pbx->setText(Poste_Annuaire_Saisi >= 0 && Poste_Annuaire_Saisi < annuaire->count()
                               ? Nom_Annuaire(annuaire->item(Poste_Annuaire_Saisi)->text())
                               : QString());
    // The grid takes no input while the panel is open: the panel and its
    // boxes address one agent.
    GridAgent->setEnabled(false);
    F_Modif->adjustSize();
    F_Modif->move(std::max(0, (width() - F_Modif->width()) / 2),
                  std::max(0, (height() - F_Modif->height()) / 2));
    F_Modif->raise();
    F_Modif->show();
    Sel_Groupe[0]->setFocus();
    Affichage_Agent_En_Cours = false;
}

void FParAgDAA::Ferme_Panneau()
{
    F_Modif->hide();
    GridAgent->setEnabled(true);
    GridAgent->setFocus();
}

void FParAgDAA::Sel_Groupe_Click(int index)
{
    Q_UNUSED(index);
    if (Affichage_Agent_En_Cours || Agent_Courant < 1)
        return;
    // The mask is the ticked boxes, stored at once.
    int masque = 0;
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        if (Sel_Groupe[static_cast<size_t>(k)]->isChecked())
            masque += 1 << k;
    }
    Agent(Agent_Courant).Masque_Groupes = static_cast<int16_t>(masque);
    if (masque == 0)
        Etat_Retrait_Seul();
    else if (!Sel_Poste->text().trimmed().isEmpty())
        Ajoute_Etats_Service();
}

void FParAgDAA::Champ_GotFocus(QWidget* champ)
{
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        Session().Texte_Avant_Saisie = ligne->text();
    for (QLineEdit* r : sel_rang) {
        if (champ == r)
            Rang_Avant_Saisie = r->text();
    }
    Selectionne_Texte(champ);
}

void FParAgDAA::Champ_LostFocus(QWidget* champ)
{
    // A box left as it was on entry changes nothing: the agent keeps its
    // station, its label and its state.
    auto* ligne = qobject_cast<QLineEdit*>(champ);
    if (!ligne || ligne->text() == Session().Texte_Avant_Saisie)
        return;
    if (champ == Sel_Poste) {
        Sel_Poste_LostFocus();
        return;
    }
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        if (champ == sel_rang[static_cast<size_t>(k)])
            sel_rang_LostFocus(k);
    }
}

void FParAgDAA::Champ_Entree(QWidget* champ)
{
    Q_UNUSED(champ);
    focusNextChild();
}

void FParAgDAA::sel_rang_LostFocus(int k)
{
    QLineEdit* champ = sel_rang[static_cast<size_t>(k)];
    const QString chiffres = Chiffres_De(champ->text());
    // Corrected without a word: nothing typed puts the text back, 0 is 1
    // and above 32 is 32. The press that left the box waits for the
    // operator to see it.
    if (chiffres.isEmpty()) {
        Refuse_Saisie(champ, Rang_Avant_Saisie);
        return;
    }
    const int rang = chiffres.toInt();
    const int borne = std::clamp(rang, Rang_Min, Rang_Max);
    if (borne != rang) {
        champ->setText(QString::number(borne));
        plat::refuseEntry();
    }
}

void FParAgDAA::Sel_Poste_LostFocus()
{
    const QString texte = Sel_Poste->text().trimmed();
    const QString numero = texte.isEmpty() ? QStringLiteral("0") : Nombre_Poste(texte);
    // A text that is no number keeps only the number it starts with (or
    // none): not what was typed, so the press waits.
    if (!texte.isEmpty() && !Que_Des_Chiffres(texte))
        plat::refuseEntry();
    Poste_Annuaire_Saisi = Pas_De_Poste;
    if (numero == QLatin1String("0")) {
        // No station: no name, and "En retrait" is the only state left.
        Sel_Poste->clear();
        Sel_libel_Pbx->clear();
        Etat_Retrait_Seul();
        return;
    }
    Sel_Poste->setText(numero);
    const QListWidget* annuaire = Liste_Annuaire();
    const int position = Position_Annuaire(numero);
    if (position != Pas_De_Poste) {
        Poste_Annuaire_Saisi = static_cast<int16_t>(position);
        const QString nom = Nom_Annuaire(annuaire->item(position)->text());
        Sel_libel_Pbx->setText(nom);
        if (sel_libel->text().trimmed().isEmpty())
            sel_libel->setText(nom);
    } else {
        // A station the directory does not list has no name: never the
        // name of the station shown before.
        Sel_libel_Pbx->clear();
    }
    if (Agent(Agent_Courant).Masque_Groupes >= 1)
        Ajoute_Etats_Service();
}

void FParAgDAA::Annuaire_Click()
{
    FrmListPbx& picker = plat::formInstance<FrmListPbx>()();
    picker.Show(true);
    const QString tag = picker.Tag.trimmed();
    bool ok = false;
    const int p = tag.toInt(&ok);
    // Cancelled, or closed with nothing chosen.
    if (!ok || p < 0 || p >= picker.List_Pbx->count())
        return;
    if (p == 0) {
        // The blank entry: no station, so no name and no label.
        Poste_Annuaire_Saisi = Pas_De_Poste;
        Sel_Poste->clear();
        Sel_libel_Pbx->clear();
        sel_libel->clear();
        Etat_Retrait_Seul();
        return;
    }
    const QString ligne = picker.List_Pbx->item(p)->text();
    Poste_Annuaire_Saisi = static_cast<int16_t>(p);
    Sel_Poste->setText(Numero_Annuaire(ligne));
    Sel_libel_Pbx->setText(Nom_Annuaire(ligne));
    if (sel_libel->text().trimmed().isEmpty())
        sel_libel->setText(Nom_Annuaire(ligne));
    if (Agent(Agent_Courant).Masque_Groupes > 0)
        Ajoute_Etats_Service();
}

void FParAgDAA::Bouton_Click(int index)
{
    if (Agent_Courant < 1)
        return;
    const int row = Agent_Courant;
    const int a = Agent_Courant - 1;
    Par_gen_DAA& daa = Acd().Par_gen_DAA;
    Agent_DAA& agent = daa.Agents[a];
    if (index == 1) {
        // The ticks already stored stay; the row shows what the record holds.
        Met_Cellule(row, 1, conv_groupe(agent.Masque_Groupes));
        Met_Cellule(row, 2, conv_rang(agent.Masque_Groupes, a));
        Ferme_Panneau();
        return;
    }
    if (index != 0 && index != 2)
        return;
    int masque = 0;
    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        if (Sel_Groupe[static_cast<size_t>(k)]->isChecked())
            masque += 1 << k;
    }
    // What the panel shows as the record holds it keeps the record's bytes:
    // a mask past the eight groups, a station or a label as the server
    // wrote them.
    if (masque != Masque_Montre(agent.Masque_Groupes))
        agent.Masque_Groupes = static_cast<int16_t>(masque);
    Met_Cellule(row, 1, conv_groupe(agent.Masque_Groupes));

    Met_Cellule(row, 3, Sel_Poste->text() + u' ');
    if (Sel_Poste->text() != Poste_Agent(agent))
        conv_string_t7300(Sel_Poste->text().leftJustified(Largeur_Poste_Agent, u' ', true),
                          Largeur_Poste_Agent, agent.Poste);

    for (int k = 0; k < Nb_Groupes_DAA; ++k) {
        QLineEdit* champ = sel_rang[static_cast<size_t>(k)];
        int rang = Chiffres_De(champ->text()).toInt();
        if (rang < Rang_Min || rang > Rang_Max) {
            rang = Agent_Courant;
            champ->setText(QString::number(rang));
        }
        agent.Rang[k] = static_cast<int16_t>(rang);
    }
    Met_Cellule(row, 2, conv_rang(agent.Masque_Groupes, a));

    if (sel_libel->text() != Libelle_Agent(agent))
        conv_string_t7300(sel_libel->text().leftJustified(Largeur_Libelle_Agent, u' ', true),
                          Largeur_Libelle_Agent, agent.Libelle);
    Met_Cellule(row, 4, Libelle_Grille(agent));

    // With no state chosen (the server's "Non réponse" or "En faute"), the
    // state stays.
    if (etat->currentIndex() >= 0) {
        Met_Cellule(row, 5, etat->currentText());
        daa.Etat_Agent[a] = static_cast<int16_t>(etat->currentIndex());
    }
    if (index == 0)
        Ferme_Panneau();
    Poste_Annuaire[static_cast<size_t>(a)] = Poste_Annuaire_Saisi;
}

void FParAgDAA::Boutons_Click(int index)
{
    // The directory is fetched again at its next use.
    plat::formInstance<FrmListPbx>().Unload();
    Clic_Bouton_Acd(*this, index, Section_Agents);
}

void FParAgDAA::Form_QueryUnload(bool& /*cancel*/)
{
    // Closing is never refused; the menu that opened the form shows again.
    Montre_Ecran(QStringLiteral("FMenuDAA"));
}

void FParAgDAA::Form_Unload()
{
    plat::formInstance<FrmListPbx>().Unload();
}

bool FParAgDAA::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == GridAgent && e->type() == QEvent::KeyPress) {
        if (GridAgent_KeyDown(static_cast<QKeyEvent*>(e)))
            return true;
    } else if (auto* champ = qobject_cast<QLineEdit*>(objet)) {
        if (Aiguille_Champ(*this, champ, e))
            return true;
    }
    return plat::Form::eventFilter(objet, e);
}
