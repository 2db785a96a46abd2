#include "platform/ModeleListe.h"

#include <QItemSelectionModel>

namespace plat {

ModeleListe::ModeleListe(QObject* parent) : QAbstractTableModel(parent) {}

void ModeleListe::vide()
{
    beginResetModel();
    entrees_.clear();
    taille_ = 0;
    format_ = nullptr;
    for (QStringList& t : textes_)
        t.clear();
    lignes_ = 0;
    endResetModel();
}

void ModeleListe::agrandit(int lignes)
{
    if (lignes <= lignes_)
        return;
    beginInsertRows({}, lignes_, lignes - 1);
    lignes_ = lignes;
    endInsertRows();
}

void ModeleListe::ajouteEntrees(const char* octets, int n, int taille, Format format)
{
    if (n <= 0 || taille <= 0 || !format)
        return;
    if (!format_) {
        format_ = format;
        taille_ = taille;
    }
    if (taille != taille_)
        return;
    entrees_.append(octets, static_cast<qsizetype>(n) * taille);
    agrandit(static_cast<int>(entrees_.size() / taille_));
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
    const int entrees = taille_ > 0 ? static_cast<int>(entrees_.size() / taille_) : 0;
    if (ligne < entrees)
        return format_(entrees_.constData() + static_cast<qsizetype>(ligne) * taille_, colonne);
    const QStringList& t = textes_[static_cast<size_t>(colonne)];
    return ligne < t.size() ? t.at(ligne) : QString();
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

VueListe::VueListe(ModeleListe* modele, int colonne, QWidget* parent)
    : QListView(parent), modele_(modele)
{
    setModel(modele);
    setModelColumn(colonne);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row is one line of the same font: thousands show at once.
    setUniformItemSizes(true);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& courant) { emit currentRowChanged(courant.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

int VueListe::count() const
{
    return modele_->lignes();
}

int VueListe::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

void VueListe::setCurrentRow(int ligne)
{
    const QModelIndex index = modele_->index(ligne, modelColumn());
    if (!index.isValid()) {
        selectionModel()->clear();
        return;
    }
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QString VueListe::text(int ligne) const
{
    return modele_->texte(ligne, modelColumn());
}

} // namespace plat
