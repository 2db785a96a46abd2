/*
 * Feeds the mailbox grids from one shared list of rows. Lignes_Etat holds the rows and announces
 * each change by a signal; each Modele_Etat turns these signals into Qt's model notifications and
 * writes a cell's text when the view asks for it, in the columns of its Vue. The number and the
 * label are cut out of the entry that source_ returns, the figures come from the row's Etat_BV.
 * Rows count from 1 in the methods of Lignes_Etat and in texte, but from 0 in the signals and in
 * Qt's indexes, so each crossing adds or takes away one.
 */
#include "voicemail/Grille_Etat.h"

#include <cstdlib>

#include <QHeaderView>

#include "platform/Twips.h"
#include "session/Fenetres.h"

namespace {

// The sign goes in front of the padded digits, so that -5 gives -05. Two is a least width: 123
// stays 123.
QString Deux_Chiffres(int n)
{
    const QString chiffres = QStringLiteral("%1").arg(std::abs(n), 2, 10, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + chiffres : chiffres;
}

// The last two characters of the year in decimal: 2007 gives 07, 98 gives
// 98, 7 gives 7.
QString Annee_Courte(int annee)
{
    return QString::number(annee).right(2);
}

// Each count is one more than the last column cellule writes for that view (9 and 8), number and
// label included. A column added there stays unseen until its count is raised here.
constexpr int Colonnes_Statistiques = 10;
constexpr int Colonnes_Configuration = 9;

// The update date: "../../.." when it cannot be a date.
QString Date_Maj(const Etat_BV& e)
{
    if (e.Annee_Maj == 0 || e.Mois_Maj == 0 || e.Mois_Maj > 12 || e.Jour_Maj > 31)
        return QStringLiteral("../../..");
    return Deux_Chiffres(e.Jour_Maj) + QLatin1Char('/') + Deux_Chiffres(e.Mois_Maj) +
           QLatin1Char('/') + Annee_Courte(e.Annee_Maj);
}

// The average message length, empty when it is zero.
QString Duree_Moyenne(const Etat_BV& e)
{
    // The test is made on the finished text: three zeros give 00:00:00, which becomes empty, while
    // one second gives 00:00:01 and is shown.
    const QString d = Deux_Chiffres(e.Duree_Moy_H) + QLatin1Char(':') +
                      Deux_Chiffres(e.Duree_Moy_M) + QLatin1Char(':') +
                      Deux_Chiffres(e.Duree_Moy_S);
    return d == QLatin1String("00:00:00") ? QString() : d;
}

// The last deposit, empty when there was none (day 0).
QString Dernier_Depot(const Etat_BV& e)
{
    const QString jour = Deux_Chiffres(e.Jour_Depot);
    if (jour == QLatin1String("00"))
        return {};
    // Day 5, month 3, year 2007 at 9 hours 7 gives 05/03/07, three blanks, then 09:07.
    return jour + QLatin1Char('/') + Deux_Chiffres(e.Mois_Depot) + QLatin1Char('/') +
           Annee_Courte(e.Annee_Depot) + QStringLiteral("   ") + Deux_Chiffres(e.Heure_Depot) +
           QLatin1Char(':') + Deux_Chiffres(e.Minute_Depot);
}

} // namespace

Lignes_Etat::Lignes_Etat(QObject* parent) : QObject(parent)
{
    // The list starts with one empty row and retire refuses to take the last one, so count() is at
    // least 1.
    Ligne_Etat vide;
    vide.vide = true;
    lignes_.push_back(vide);
}

QString Lignes_Etat::numero(const Ligne_Etat& l) const
{
    // entree is -1 for a row without a mailbox, and calling an empty std::function would throw:
    // both cases give an empty text.
    if (l.entree < 0 || !source_)
        return {};
    return source_(l.entree).left(6);
}

QString Lignes_Etat::libelle(const Ligne_Etat& l) const
{
    if (l.entree < 0 || !source_)
        return {};
    const QString texte = source_(l.entree);
    // The rest of the item without its leading blanks: the name, the blanks
    // after it and the last four digits of the reference.
    qsizetype debut = 6;
    while (debut < texte.size() && texte[debut] == u' ')
        ++debut;
    const QStringView reste = QStringView(texte).mid(debut);
    // Four characters or fewer are the reference alone, so there is no name: 000123, blanks and
    // 4567 leave 4567, which gives 16 blanks. A text shorter than six characters leaves nothing
    // and gives the same.
    return reste.size() > 4 ? reste.left(16).toString() : QString(16, u' ');
}

void Lignes_Etat::ajoute(std::vector<Ligne_Etat> nouvelles)
{
    // With no new row the last index would come before the first, a range beginInsertRows does not
    // accept.
    if (nouvelles.empty())
        return;
    // Announced before the insertion and closed by ajoutees after it, since the models turn the
    // pair into beginInsertRows and endInsertRows. With one row present and three to add, the
    // range is 1 to 3, counted from 0.
    emit aAjouter(count(), count() + static_cast<int>(nouvelles.size()) - 1);
    lignes_.insert(lignes_.end(), std::make_move_iterator(nouvelles.begin()),
                   std::make_move_iterator(nouvelles.end()));
    emit ajoutees();
}

bool Lignes_Etat::retire(int ligne)
{
    if (ligne < 1 || ligne > count() || count() <= 1)
        return false;
    // Data row 3 is announced and erased at index 2. The two signals must enclose the erasure, as
    // they do for an insertion.
    emit aRetirer(ligne - 1);
    lignes_.erase(lignes_.begin() + (ligne - 1));
    emit retiree();
    return true;
}

void Lignes_Etat::purge(int ligne)
{
    if (ligne < 1 || ligne > count())
        return;
    // Only the message counts, the average and the occupancy are cleared; the last deposit, the
    // call-backs and the limits stay as they were. purgee lets cellule show the zeros even on the
    // empty row.
    Ligne_Etat& l = lignes_[static_cast<size_t>(ligne - 1)];
    l.purgee = true;
    l.etat.Nb_Msg_Lus = 0;
    l.etat.Nb_Msg_Non_Lus = 0;
    l.etat.Duree_Moy_H = 0;
    l.etat.Duree_Moy_M = 0;
    l.etat.Duree_Moy_S = 0;
    l.etat.Taux_Occupation = 0;
    emit changee(ligne - 1);
}

Modele_Etat::Modele_Etat(Lignes_Etat* lignes, Vue vue, QObject* parent)
    : QAbstractTableModel(parent), lignes_(lignes), vue_(vue),
      icone_(Icone_Ressource(QStringLiteral("bv")))
{
    // Within one thread the lambdas run inside the emit, so begin and end really enclose the
    // change to the rows. With this as context the connections end with the model; the rows are
    // not owned here and must outlive its use.
    connect(lignes_, &Lignes_Etat::aAjouter, this,
            [this](int premiere, int derniere) { beginInsertRows({}, premiere, derniere); });
    connect(lignes_, &Lignes_Etat::ajoutees, this, [this] { endInsertRows(); });
    connect(lignes_, &Lignes_Etat::aRetirer, this,
            [this](int ligne) { beginRemoveRows({}, ligne, ligne); });
    connect(lignes_, &Lignes_Etat::retiree, this, [this] { endRemoveRows(); });
    connect(lignes_, &Lignes_Etat::changee, this, [this](int ligne) {
        emit dataChanged(index(ligne, 0), index(ligne, columnCount() - 1));
    });
}

void Modele_Etat::setEntetes(const QStringList& entetes)
{
    entetes_ = entetes;
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

QString Modele_Etat::texte(int ligne, int colonne) const
{
    if (colonne < 0 || colonne >= columnCount())
        return {};
    // entetes_ has no entry for column 0: column 1 reads entetes_[0], and a column past the end of
    // the list has an empty header.
    if (ligne == 0)
        return colonne >= 1 && colonne <= entetes_.size() ? entetes_[colonne - 1] : QString();
    if (ligne < 1 || ligne > lignes_->count())
        return {};
    return cellule(lignes_->at(ligne), colonne);
}

QString Modele_Etat::cellule(const Ligne_Etat& l, int colonne) const
{
    if (colonne == 0)
        return lignes_->numero(l);
    if (colonne == 1)
        return lignes_->libelle(l);
    const Etat_BV& e = l.etat;
    // A purge clears nothing that this view shows, so the empty row stays blank here, purged or
    // not.
    if (vue_ == Vue::Configuration) {
        if (l.vide)
            return {};
        switch (colonne) {
        case 2:
            return Date_Maj(e);
        case 3:
            return QString::number(e.Type_Boite);
        case 4:
            return QString::number(e.Classe_Boite);
        case 5:
            return QString::number(e.Duree_Max_Boite) + QStringLiteral("  m");
        case 6:
            return QString::number(e.Duree_Max_Msg) + QStringLiteral("  s");
        case 7:
            return QString::number(e.Nb_Max_Msg);
        case 8:
            return QString::number(e.Nb_Max_Archives);
        default:
            return {};
        }
    }
    // The empty row shows only what a purge has cleared.
    if (l.vide && !(l.purgee && (colonne == 2 || colonne == 3 || colonne == 5)))
        return {};
    // An empty row that was purged comes here for columns 2, 3 and 5 only, and shows 0, 0 and 0 %.
    switch (colonne) {
    case 2:
        return QString::number(e.Nb_Msg_Lus);
    case 3:
        return QString::number(e.Nb_Msg_Non_Lus);
    case 4:
        return Duree_Moyenne(e);
    case 5:
        return QString::number(e.Taux_Occupation) + QStringLiteral(" %");
    case 6:
        return Dernier_Depot(e);
    case 7:
        return QString::number(e.Nb_Rappels);
    case 8:
        return QString::number(e.Nb_Renvois);
    case 9:
        return QString::number(e.Nb_Annonces);
    default:
        return {};
    }
}

int Modele_Etat::rowCount(const QModelIndex& parent) const
{
    // Cells have no children in a table, so a valid parent has no rows.
    return parent.isValid() ? 0 : lignes_->count();
}

int Modele_Etat::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return vue_ == Vue::Statistiques ? Colonnes_Statistiques : Colonnes_Configuration;
}

QVariant Modele_Etat::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellule(lignes_->at(index.row() + 1), index.column());
    case Qt::TextAlignmentRole:
        // The number to the right, the label as it is, the figures centred.
        if (index.column() == 0)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        if (index.column() == 1)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

QVariant Modele_Etat::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        // texte leaves column 0 empty: its header shows only the icon given for the decoration
        // role.
        return texte(0, section);
    case Qt::DecorationRole:
        return section == 0 ? QVariant(icone_) : QVariant();
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

// The model is a child of the view and is destroyed with it, while the rows stay the caller's, so
// that several grids can share them.
Grille_Etat::Grille_Etat(Lignes_Etat* lignes, Modele_Etat::Vue vue, QWidget* parent)
    : QTableView(parent), modele_(new Modele_Etat(lignes, vue, this))
{
    setModel(modele_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    // Every row one line high: the view need not measure ten thousand rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
}

void Grille_Etat::setColWidth(int colonne, int twips)
{
    setColumnWidth(colonne, plat::twips(twips));
}

void Grille_Etat::setHauteurEntete(int lignes)
{
    // Worked out once from the row height set in the constructor: with rows of 20 pixels, 2 gives
    // 40.
    horizontalHeader()->setFixedHeight(verticalHeader()->defaultSectionSize() * lignes);
}
