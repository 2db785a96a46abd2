/*
 * Stores rows as blocks of raw entries, as texts per column, or both, and turns an entry into text
 * only when a view asks for it. Both ways of adding end in agrandit, which tells the views of new
 * rows. Entries take the first row numbers and hide any text at the same numbers. Once entries of
 * one size are in, vide must run before another size is accepted.
 */
#include "platform/ModeleListe.h"

#include <algorithm>

namespace plat {

ModeleListe::ModeleListe(QObject* parent) : QAbstractTableModel(parent) {}

void ModeleListe::vide()
{
    beginResetModel();
    blocs_.clear();
    entrees_ = 0;
    taille_ = 0;
    format_ = nullptr;
    for (QStringList& t : textes_)
        t.clear();
    lignes_ = 0;
    endResetModel();
}

void ModeleListe::agrandit(int lignes)
{
    // The row count is that of the longest part: 40 texts added beside 100 entries insert no row.
    if (lignes <= lignes_)
        return;
    beginInsertRows({}, lignes_, lignes - 1);
    lignes_ = lignes;
    endInsertRows();
}

void ModeleListe::ajouteEntrees(std::vector<QByteArray> morceaux, int taille, Format format)
{
    if (taille <= 0 || !format)
        return;
    if (!format_) {
        format_ = format;
        taille_ = taille;
    }
    if (taille != taille_)
        return;
    for (QByteArray& octets : morceaux) {
        // A piece of 100 bytes with entries of 32 gives 3 entries; the last 4 bytes are cut off.
        const int n = static_cast<int>(octets.size() / taille_);
        if (n <= 0)
            continue;
        octets.truncate(static_cast<qsizetype>(n) * taille_);
        // The count before this piece is its first row, so the blocks stay sorted by row, as the
        // search in texte requires.
        blocs_.push_back({entrees_, std::move(octets)});
        entrees_ += n;
    }
    agrandit(entrees_);
}

void ModeleListe::ajouteTextes(int colonne, const QStringList& textes)
{
    if (colonne < 0 || colonne >= Colonnes || textes.isEmpty())
        return;
    QStringList& t = textes_[static_cast<size_t>(colonne)];
    t += textes;
    agrandit(static_cast<int>(t.size()));
}

QString ModeleListe::texte(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= lignes_ || colonne < 0 || colonne >= Colonnes)
        return QString();
    // The first block starts at row 0, so the search always has a block to step back to. With
    // blocks starting at 0 and 50, row 60 is entry 10 of the second.
    if (ligne < entrees_) {
        // The last block that starts at or before the row.
        const auto bloc =
            std::prev(std::upper_bound(blocs_.begin(), blocs_.end(), ligne,
                                       [](int l, const Bloc& b) { return l < b.premiere; }));
        const qsizetype decalage = static_cast<qsizetype>(ligne - bloc->premiere) * taille_;
        return format_(bloc->octets.constData() + decalage, colonne);
    }
    const QStringList& t = textes_[static_cast<size_t>(colonne)];
    return ligne < t.size() ? t.at(ligne) : QString();
}

QModelIndex ModeleListe::index(int ligne, int colonne, const QModelIndex& parent) const
{
    if (parent.isValid() || ligne < 0 || ligne >= lignes_ || colonne < 0 || colonne >= Colonnes)
        return {};
    return createIndex(ligne, colonne);
}

int ModeleListe::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : lignes_;
}

int ModeleListe::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Colonnes;
}

QVariant ModeleListe::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return texte(index.row(), index.column());
}

Qt::ItemFlags ModeleListe::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

VueListe* DeuxListes::operator[](int index)
{
    // Only index 1 calls the factory, and the result is kept for later calls; any other index
    // gives the first list.
    if (index == 1 && !vues_[1])
        vues_[1] = fabrique_();
    return vues_[index == 1 ? 1 : 0];
}

} // namespace plat
