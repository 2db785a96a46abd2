/*
 * Holds a table of plain texts and shows it in a read-only view. Modele_Lignes keeps one
 * QStringList per data row beside the header texts, icons and alignments of the columns, and tells
 * the view of each change. setColonnes and ajoute bring each row to exactly colonnes_ cells, which
 * lets the reading methods index a row after checking the column alone. Public methods count data
 * rows from 1, the vector and Qt's indexes from 0.
 */
#include "voicemail/Grille_Lignes.h"

#include <QHeaderView>

#include "platform/Twips.h"

Modele_Lignes::Modele_Lignes(QObject* parent) : QAbstractTableModel(parent) {}

void Modele_Lignes::setColonnes(int n)
{
    // The reset makes the view forget its indexes and read everything again. Headers, icons and
    // alignments start afresh, while the rows keep their texts, cut or filled with empty cells to
    // n.
    beginResetModel();
    colonnes_ = n;
    entetes_ = QStringList(n);
    icones_.assign(static_cast<size_t>(n), QIcon());
    alignements_.assign(static_cast<size_t>(n), Qt::AlignLeft | Qt::AlignVCenter);
    for (QStringList& l : lignes_)
        l.resize(n);
    endResetModel();
}

void Modele_Lignes::setEntete(int colonne, const QString& texte, const QIcon& icone)
{
    if (colonne < 0 || colonne >= colonnes_)
        return;
    entetes_[colonne] = texte;
    icones_[static_cast<size_t>(colonne)] = icone;
    emit headerDataChanged(Qt::Horizontal, colonne, colonne);
}

void Modele_Lignes::setAlignement(int colonne, Qt::Alignment alignement)
{
    if (colonne < 0 || colonne >= colonnes_)
        return;
    alignements_[static_cast<size_t>(colonne)] = alignement;
    // Without rows the last index would be -1, so there is nothing to report.
    if (!lignes_.empty())
        emit dataChanged(index(0, colonne), index(lignes() - 1, colonne));
}

void Modele_Lignes::ajoute(std::vector<QStringList> nouvelles)
{
    if (nouvelles.empty())
        return;
    // A row of two texts in a grid of four columns gets two empty cells; a longer one loses its
    // extra texts. This must be done before the rows enter lignes_.
    for (QStringList& l : nouvelles)
        l.resize(colonnes_);
    // The range counts from 0: two rows added after one take indexes 1 and 2.
    beginInsertRows({}, lignes(), lignes() + static_cast<int>(nouvelles.size()) - 1);
    lignes_.insert(lignes_.end(), std::make_move_iterator(nouvelles.begin()),
                   std::make_move_iterator(nouvelles.end()));
    endInsertRows();
}

bool Modele_Lignes::retire(int ligne)
{
    if (ligne < 1 || ligne > lignes() || lignes() <= 1)
        return false;
    // Data row 1 is index 0. The erasure must stand between begin and end, so that the view
    // adjusts its selection and indexes to it.
    beginRemoveRows({}, ligne - 1, ligne - 1);
    lignes_.erase(lignes_.begin() + (ligne - 1));
    endRemoveRows();
    return true;
}

QString Modele_Lignes::texte(int ligne, int colonne) const
{
    if (colonne < 0 || colonne >= colonnes_)
        return {};
    if (ligne == 0)
        return entetes_[colonne];
    if (ligne < 1 || ligne > lignes())
        return {};
    return lignes_[static_cast<size_t>(ligne - 1)][colonne];
}

void Modele_Lignes::setTexte(int ligne, int colonne, const QString& texte)
{
    if (ligne == 0) {
        // setEntete replaces text and icon together, so the present icon is handed back to keep
        // it.
        setEntete(colonne, texte, icones_[static_cast<size_t>(colonne)]);
        return;
    }
    if (ligne < 1 || ligne > lignes() || colonne < 0 || colonne >= colonnes_)
        return;
    lignes_[static_cast<size_t>(ligne - 1)][colonne] = texte;
    emit dataChanged(index(ligne - 1, colonne), index(ligne - 1, colonne));
}

int Modele_Lignes::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lignes();
}

int Modele_Lignes::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : colonnes_;
}

QVariant Modele_Lignes::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return lignes_[static_cast<size_t>(index.row())][index.column()];
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(alignements_[static_cast<size_t>(index.column())]);
    return {};
}

QVariant Modele_Lignes::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= colonnes_)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return entetes_[section];
    // A column without an icon gives an empty value, which tells the view that there is no
    // decoration.
    case Qt::DecorationRole:
        return icones_[static_cast<size_t>(section)].isNull()
                   ? QVariant()
                   : QVariant(icones_[static_cast<size_t>(section)]);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    default:
        return {};
    }
}

Grille_Lignes::Grille_Lignes(int colonnes, QWidget* parent)
    : QTableView(parent), modele_(new Modele_Lignes(this))
{
    // The columns are set first, so that the empty row added next gets its full number of cells.
    // As retire refuses the last row, the grid has at least one from here on.
    modele_->setColonnes(colonnes);
    modele_->ajoute({QStringList()});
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

void Grille_Lignes::setColWidth(int colonne, int twips)
{
    setColumnWidth(colonne, plat::twips(twips));
}

void Grille_Lignes::setHauteurEntete(int lignes)
{
    // Taken from the row height at the time of the call: a later change of that height does not
    // alter the header.
    horizontalHeader()->setFixedHeight(verticalHeader()->defaultSectionSize() * lignes);
}
