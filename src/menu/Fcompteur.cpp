/*
 * Shows 64 counters in a grid, one row each with number, label and total, and lets the operator
 * edit, zero, print or export them. The record compteurs_ is filled from the server at load. Edits
 * and the general reset then change the record and the grid cells together, so the two must stay
 * in step. Nothing goes to the server until the sheet's OK hands Ecrire_Compteurs over to be run.
 * The initialisation date is the exception: between load and write it lives only as text in
 * Label1[1], which is parsed back into the record just before sending.
 */
#include "menu/Fcompteur.h"

#include <cmath>
#include <limits>

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPrinter>
#include <QStyle>
#include <QVBoxLayout>

#include "menu/Print_grille.h"
#include "platform/Fichiers.h"
#include "platform/Grille.h"
#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "platform/VbConv.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"
#include "session/ExportCSV.h"
#include "session/Fenetres.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/Session.h"
#include "session/Textes.h"

namespace {

QString Deux(int v)
{
    // Two is a minimum width: 7 gives "07" while 2024 stays "2024", so the same helper serves days
    // and four-digit years.
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

// The counter of a grid row (1 to 64): its group and its index there.
std::pair<int, int> Compteur_De(int row)
{
    // Rows 1 to 32 fall in group 0 and 33 to 64 in group 1: row 32 gives {0, 31}, row 33 gives {1,
    // 0}, row 64 gives {1, 31}. The row is not checked here, so callers must keep it within 1 to
    // 64.
    return row <= 32 ? std::pair{0, row - 1} : std::pair{1, row - 33};
}

// A whole number of 32 bits, or nothing.
std::optional<int32_t> Entier32(const QString& texte)
{
    bool ok = false;
    const qlonglong v = texte.trimmed().toLongLong(&ok);
    // The text is parsed on 64 bits first so that the range can be tested before narrowing:
    // 2147483648 parses but is refused here, while an empty text, "12a" or "1.5" already fails to
    // parse.
    if (!ok || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace

// Day 5, month 3, year 2024 at 14:07 gives "05/03/2024   14:07". Ecrire_Compteurs takes this
// layout apart again, so its separators and the spaces before the hour cannot change on one side
// alone.
QString Texte_Date_Init(const Groupe_Compteurs& g)
{
    return Deux(g.Jour_Init) + u'/' + Deux(g.Mois_Init) + u'/' + Deux(g.Annee_Init) +
           QStringLiteral("   ") + Deux(g.Heure_Init) + u':' + Deux(g.Minute_Init);
}

Fcompteur::Fcompteur()
{
    setWindowTitle(QStringLiteral("Etat des compteurs"));
    Grid1 = new QTableWidget(64, 3, this);
    Grid1->verticalHeader()->hide();
    Grid1->verticalHeader()->setDefaultSectionSize(Grid1->fontMetrics().height() + 6);
    Grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setMinimumSize(440, 420);
    // The clicked row and column are dropped: Grid1_Click asks the grid for its current row
    // instead.
    connect(Grid1, &QTableWidget::cellClicked, this, [this] { Grid1_Click(); });

    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(this);
        // Labels 1 and 3 hold the two dates and get a sunken frame; 0 and 2 are their captions.
        if (i % 2 == 1) {
            Label1[i]->setFrameShape(QFrame::Panel);
            Label1[i]->setFrameShadow(QFrame::Sunken);
            Label1[i]->setAlignment(Qt::AlignCenter);
        }
    }
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* annuler = new QPushButton(QStringLiteral("&Annuler"), this);
    auto* zero = new QPushButton(QStringLiteral("&Initialisation de tous les compteurs"), this);
    auto* imprime = new QToolButton(this);
    imprime->setIcon(Icone_Ressource(QStringLiteral("imprimer")));
    imprime->setIconSize(QSize(32, 32));
    auto* exporte = new QPushButton(QStringLiteral("E&xporter"), this);
    // The position here is the index SSCommand1_Click receives: 0 OK, 1 cancel, 2 reset of all
    // counters, 3 print, 4 export. The order on screen is set separately by the layouts below.
    SSCommand1 = {ok, annuler, zero, imprime, exporte};
    plat::connectButtons(SSCommand1, this, &Fcompteur::SSCommand1_Click);

    cadre = new QGroupBox(QStringLiteral("Compteur"), this);
    Label3[0] = new QLabel(cadre);
    for (int i = 0; i < 3; ++i)
        Label2[i] = new QLabel(cadre);
    Text1 = new QLineEdit(cadre);
    Text1->setMaxLength(Largeur_Libelle_Compteur);
    Valeur = new QLineEdit(cadre);
    Boutons = new QPushButton(QStringLiteral("Initialisation"), cadre);
    connect(Boutons, &QPushButton::clicked, this, &Fcompteur::Boutons_Click);
    plat::createButtons(Bouton, cadre, this, &Fcompteur::Bouton_Click);
    const char* textes[3] = {"&OK", "&Annuler", "A&ppliquer"};
    for (int i = 0; i < 3; ++i)
        Bouton[i]->setText(QString::fromLatin1(textes[i]));
    auto* edition = new QGridLayout(cadre);
    edition->addWidget(Label2[0], 0, 0);
    edition->addWidget(Label3[0], 0, 1);
    edition->addWidget(Label2[1], 1, 0);
    edition->addWidget(Text1, 1, 1, 1, 2);
    edition->addWidget(Label2[2], 2, 0);
    edition->addWidget(Valeur, 2, 1);
    edition->addWidget(Boutons, 2, 2);
    auto* rangee = new QHBoxLayout;
    for (QPushButton* b : Bouton)
        rangee->addWidget(b);
    edition->addLayout(rangee, 3, 0, 1, 3);
    // The panel stays hidden until a row is clicked. From then on, it and the button block take
    // turns in the same column.
    cadre->hide();

    // To the right of the grid: the two dates, then the buttons; the edit
    // panel, when shown, covers the buttons.
    auto* boutons = new QWidget(this);
    auto* colonne = new QVBoxLayout(boutons);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->addWidget(zero);
    auto* paire1 = new QHBoxLayout;
    paire1->addWidget(imprime);
    paire1->addWidget(exporte);
    colonne->addLayout(paire1);
    auto* paire2 = new QHBoxLayout;
    paire2->addWidget(ok);
    paire2->addWidget(annuler);
    colonne->addLayout(paire2);
    colonne->addStretch(1);

    // The right-hand column keeps one width, the edit panel shown or not, so
    // the grid keeps its own.
    auto* colonne_droite = new QWidget(this);
    colonne_droite->setFixedWidth(270);
    auto* droite = new QVBoxLayout(colonne_droite);
    droite->setContentsMargins(0, 0, 0, 0);
    for (QLabel* l : Label1)
        droite->addWidget(l);
    droite->addSpacing(12);
    droite->addWidget(boutons);
    droite->addWidget(cadre);
    droite->addStretch(1);
    auto* page = new QHBoxLayout(this);
    page->addWidget(Grid1, 1);
    page->addWidget(colonne_droite);
    boutons_ = boutons;
}

// Rows count from 1, as the counters do, while the table widget counts from 0; columns count from
// 0 in both. A cell that has no item yet reads as an empty text.
QString Fcompteur::Cellule(int row, int col) const
{
    const QTableWidgetItem* item = Grid1->item(row - 1, col);
    return item ? item->text() : QString();
}

void Fcompteur::Met_Cellule(int row, int col, const QString& texte)
{
    auto* item = Grid1->item(row - 1, col);
    // The item is created on the first write to a cell and then belongs to the table. Its
    // alignment is set only at that moment, labels to the left and the other columns centred;
    // later writes change the text alone.
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(col == 1 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        Grid1->setItem(row - 1, col, item);
    }
    item->setText(texte);
}

void Fcompteur::Form_Load()
{
    loadPrelude();
    setWindowTitle(Lit_Texte("Compteur", "F0", "Compteur"));
    Label1[0]->setText(Lit_Texte("Compteur", "L0", "Initialisation"));
    Label1[2]->setText(Lit_Texte("Compteur", "L1", "Edition"));
    cadre->setTitle(Lit_Texte("Compteur", "L2", "Compteur"));
    SSCommand1[2]->setText(Lit_Texte("Compteur", "B0", "Init Compteur"));
    SSCommand1[4]->setText(Lit_Texte("Bouton", "exporter", "E&xporter"));
    Bouton[1]->setText(Lit_Texte("Bouton", "Annuler", "&Annuler"));
    Bouton[2]->setText(Lit_Texte("Bouton", "Appliquer", "A&ppliquer"));
    SSCommand1[1]->setText(Bouton[1]->text());
    // Headings, widths and row numbers do not depend on the server, so they are set before the
    // read.
    Init_Grille_Compteur();

    // A refused read leaves no record to show, nor to write back over the
    // server's counters: the screen is not opened.
    if (Lit_Enregistrement(Req_Lect_Compteur, compteurs_, Rd_Compteur) != Issue::Acceptee) {
        Tag = plat::tagNo;
        plat::setHourglass(false);
        return;
    }
    for (int row = 1; row <= 64; ++row) {
        const auto [g, i] = Compteur_De(row);
        // The record keeps labels padded with blanks to a fixed width. They are stripped for
        // display, and Bouton_Click pads them again when it stores one.
        Met_Cellule(row, 1,
                    Sans_Blancs_Finaux(conv_t7300_string(compteurs_.Groupe[g].Libelle[i],
                                                         Largeur_Libelle_Compteur)));
        Met_Cellule(row, 2, QString::number(compteurs_.Groupe[g].Total[i]));
    }
    Label1[1]->setText(Texte_Date_Init(compteurs_.Groupe[0]));
    const QDateTime maintenant = QDateTime::currentDateTime();
    // This must have the same layout as Texte_Date_Init, because a general reset copies this text
    // into Label1[1], from which the record's date is read. It is taken once at load, so a reset
    // carries the time shown here.
    Label1[3]->setText(maintenant.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("   ") +
                       maintenant.toString(QStringLiteral("HH:mm")));
    Tag = plat::tagYes;
    plat::setHourglass(false);
}

void Fcompteur::Init_Grille_Compteur()
{
    // The grid's design width: the window is not laid out yet.
    const int w = Grid1->minimumWidth() / 4;
    // The number column keeps a grid's usual first-column width.
    Grid1->setColumnWidth(0, 64);
    // With the minimum width of 440 set in the constructor, w is 110: the label column gets 220
    // and the total 143, which with the 64 of the number column makes 427.
    Grid1->setColumnWidth(1, 2 * w);
    Grid1->setColumnWidth(2, static_cast<int>(std::lround(1.3 * w)));
    const QString entetes[3] = {Lit_Texte("Compteur", "L6", "N°"),
                                Lit_Texte("Compteur", "L4", "Libellé"),
                                Lit_Texte("compteur", "L5", "Total")};
    Grid1->setHorizontalHeaderLabels({entetes[0], entetes[1], entetes[2]});
    // The grid holds its three columns whole beside its vertical scroll bar:
    // no horizontal bar cuts the Total.
    int colonnes = 0;
    for (int c = 0; c < Grid1->columnCount(); ++c)
        colonnes += Grid1->columnWidth(c);
    // The widths must be set before this sum. The frame on both sides and the scroll bar are added
    // to it, so hiding the horizontal bar leaves no column out of reach.
    Grid1->setMinimumWidth(colonnes + 2 * Grid1->frameWidth() +
                           Grid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid1));
    Grid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Label2[0]->setText(Lit_Texte("Compteur", "L3", "Numéro"));
    Label2[1]->setText(entetes[1]);
    Label2[2]->setText(entetes[2]);
    for (int row = 1; row <= 64; ++row) {
        Met_Cellule(row, 0, QString::number(row));
        Grid1->item(row - 1, 0)->setTextAlignment(Qt::AlignCenter);
        Grid1->item(row - 1, 0)->setBackground(palette().button());
    }
}

void Fcompteur::Grid1_Click()
{
    // Without a current row the grid answers -1, which becomes 0 and stops here.
    const int row = Grid1->currentRow() + 1;
    if (row < 1)
        return;
    Label3[0]->setText(Cellule(row, 0));
    // Clicking another row while the panel is open refills it, and whatever was typed but not
    // applied is dropped.
    Text1->setText(Cellule(row, 1));
    Valeur->setText(QString::number(static_cast<qlonglong>(plat::val(Cellule(row, 2)))));
    cadre->show();
    // With the button block hidden, the sheet's OK cannot be pressed while an edit is pending.
    boutons_->hide();
    Boutons->setFocus();
}

void Fcompteur::Boutons_Click()
{
    // Only the box changes; the record and the grid follow when OK or Apply of the panel is
    // pressed.
    Valeur->setText(QStringLiteral("0"));
}

void Fcompteur::Bouton_Click(int index)
{
    // Cancel closes the panel without touching the record or the grid. The other two buttons both
    // store the edit, and only OK (0) then closes the panel.
    if (index == 1) {
        cadre->hide();
        boutons_->show();
        return;
    }
    const int row = Grid1->currentRow() + 1;
    if (row < 1)
        return;
    // A total must be a whole number: anything else is refused and the
    // panel stays open with it.
    const auto total = Entier32(Valeur->text());
    // The total is checked before anything is stored, so a refused one leaves the label unchanged
    // too.
    if (!total) {
        plat::beep();
        Valeur->setFocus();
        Valeur->selectAll();
        return;
    }
    Met_Cellule(row, 1, Text1->text());
    Met_Cellule(row, 2, QString::number(*total));
    const auto [g, i] = Compteur_De(row);
    conv_string_t7300(Text1->text().leftJustified(Largeur_Libelle_Compteur, u' ', true),
                      Largeur_Libelle_Compteur, compteurs_.Groupe[g].Libelle[i]);
    compteurs_.Groupe[g].Total[i] = *total;
    if (index == 0) {
        cadre->hide();
        boutons_->show();
    }
    plat::setHourglass(false);
}

// Labels and totals are already in the record by now, so only the date has to be brought back from
// its text. Returns true only when the server accepted the write.
bool Fcompteur::Ecrire_Compteurs()
{
    QString date = Label1[1]->text();
    Groupe_Compteurs& g = compteurs_.Groupe[0];
    // Each call relies on the previous one having taken its field off the front of the text, so
    // the order is fixed: "05/03/2024   14:07" yields 5, 3 and 2024, then 14 and 7 once the
    // remaining blanks are gone.
    g.Jour_Init = static_cast<int16_t>(plat::val(Extrait_Champ(date, u'/')));
    g.Mois_Init = static_cast<int16_t>(plat::val(Extrait_Champ(date, u'/')));
    g.Annee_Init = static_cast<int16_t>(plat::val(Extrait_Champ(date, u' ')));
    while (date.startsWith(u' '))
        date.remove(0, 1);
    g.Heure_Init = static_cast<int16_t>(plat::val(Extrait_Champ(date, u':')));
    g.Minute_Init = static_cast<int16_t>(plat::val(date));

    return Ecrit_Enregistrement(Req_Ecr_Compteur, compteurs_, Wr_Compteur, Refus::Affiche,
                                [](Bloc_Entete& e) { e.Index_Debut = 1; }) == Issue::Acceptee;
}

void Fcompteur::SSCommand1_Click(int index)
{
    switch (index) {
    case 0:
    case 1:
        Clic_Bouton_Fiche(*this, index == 0 ? Bouton_Fiche::OK : Bouton_Fiche::Annuler,
                          [this] { return Ecrire_Compteurs(); });
        break;
    case 2:
        // The reset clears the grid and the totals of both groups but keeps the labels. It sends
        // nothing by itself.
        for (int row = 1; row <= 64; ++row)
            Met_Cellule(row, 2, QStringLiteral("0"));
        for (Groupe_Compteurs& g : compteurs_.Groupe)
            std::fill(std::begin(g.Total), std::end(g.Total), 0);
        Label1[1]->setText(Label1[3]->text());
        break;
    case 3:
        Imprime();
        break;
    case 4:
        Exporte();
        break;
    default:
        break;
    }
}

void Fcompteur::Imprime()
{
    QPrinter imprimante(QPrinter::HighResolution);
    // Closing the dialog without accepting ends the print silently; only a failed print shows a
    // message.
    if (!plat::printerDialog(imprimante, this))
        return;
    // The grid is printed as it stands, edits not yet sent included.
    const plat::GrilleTable grille(Grid1);
    if (!Imprime_Grille(imprimante, grille, windowTitle(), imprimante.pageLayout().orientation()))
        plat::messageBox(Texte_Impression_Impossible(), plat::Icon::Exclamation, plat::Buttons::Ok,
                         windowTitle());
}

void Fcompteur::Exporte()
{
    Exporte_CSV(
        this, Lit_Texte("FrmListeBV", "Exportlst", "Exporter la liste au format CSV"),
        Lit_Texte("FrmListeBV", "Ficcsv", "Liste pour tableur au format CSV (*.CSV)"),
        QStringLiteral("COMPTEUR.CSV"), [this] {
            const plat::GrilleTable grille(Grid1);
            QStringList lignes{
                Label1[2]->text() + QStringLiteral(": ") + Label1[3]->text(),
                QStringList{grille.text(0, 0), grille.text(0, 1), grille.text(0, 2)}.join(u';')};
            // The number is brought to two digits by keeping the right end: "07" from "0" and "7",
            // "12" from "012". The label is padded or cut to exactly 16 characters, and the total
            // is written as displayed.
            for (int row = 1; row <= 64; ++row)
                lignes << QString(QStringLiteral("0") + Cellule(row, 0)).right(2) + u';' +
                              Cellule(row, 1).leftJustified(16, u' ', true) + u';' +
                              Cellule(row, 2);
            return lignes;
        });
}

void Fcompteur::Form_QueryUnload(bool& cancel)
{
    // The menu is shown again however the sheet was left; cancel is not changed, so nothing here
    // holds the closing back.
    Montre_Ecran(QStringLiteral("FMenuGeneral"));
}
