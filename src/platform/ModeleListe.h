#pragma once

// Long object lists: one model holds every row once, for two columns (what
// the operator reads, and the technical text beside it), and list views show
// one column each, looking and behaving as list boxes (one selection,
// keyboard, double-click). A row is either a server entry kept as its bytes
// and formatted only when shown, or texts given as they are: no item object
// per row.

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

namespace plat {

class ModeleListe final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModeleListe)

public:
    // The text of one column of an entry of the server.
    using Format = QString (*)(const char* entree, int colonne);
    static constexpr int Colonnes = 2;

    explicit ModeleListe(QObject* parent = nullptr);

    void vide();
    // Entries of `taille` bytes back to back, in pieces (a partial entry at
    // the end of a piece is left out), all shown through `format` (the first
    // entries added decide it), in one insertion. The pieces are kept as
    // they are: a long list that comes in pages is held in its pages, with
    // no one large block to grow.
    void ajouteEntrees(std::vector<QByteArray> morceaux, int taille, Format format);
    // Rows of one column as texts.
    void ajouteTextes(int colonne, const QStringList& textes);
    QString texte(int ligne, int colonne) const;
    int lignes() const { return lignes_; }

    // Views ask for indexes at every paint and selection: the bounds are
    // checked here, without the two virtual counts.
    QModelIndex index(int ligne, int colonne, const QModelIndex& parent = {}) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void agrandit(int lignes);

    struct Bloc
    {
        int premiere; // the row of its first entry
        QByteArray octets;
    };
    std::vector<Bloc> blocs_;
    int entrees_ = 0;
    int taille_ = 0;
    Format format_ = nullptr;
    std::array<QStringList, Colonnes> textes_;
    int lignes_ = 0;
};

// A list box over one column of a model: the current row is the selected
// one, and the row API that the forms use. Every row is one line of the same
// height, so the view lays nothing out: a row's place is its number times
// that height, the scroll bar's range comes from the row count, and a paint
// draws only the rows it shows, whatever the length of the list. It scrolls
// by whole rows, as list boxes do.
class VueListe final : public QAbstractItemView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VueListe)

public:
    VueListe(ModeleListe* modele, int colonne, QWidget* parent = nullptr);

    int count() const;
    int currentRow() const;
    // Makes the row current and selected; -1 clears both.
    void setCurrentRow(int ligne);
    QString text(int ligne) const;
    ModeleListe* modele() const { return modele_; }
    int colonne() const { return colonne_; }
    // The height of every row: the first row's size as the delegate gives it.
    int hauteurLigne() const;
    // The row shown at the top.
    int premiereVisible() const;

    QRect visualRect(const QModelIndex& index) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint& point) const override;

signals:
    void currentRowChanged(int ligne);
    // A double-click on a row.
    void rowDoubleClicked(int ligne);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex& index) const override;
    void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int premiere, int derniere) override;
    void dataChanged(const QModelIndex& hautGauche, const QModelIndex& basDroite,
                     const QList<int>& roles = {}) override;
    void reset() override;

private:
    QSize tailleLigne() const;
    // The rows that fit whole in the viewport, at least one.
    int lignesParPage() const;
    // The row under a viewport ordinate, unbounded.
    int ligneA(int y) const;
    void oublieTaille();

    ModeleListe* modele_;
    int colonne_;
    // The size of a row, measured once for each font, style and first row.
    mutable QSize taille_;
};

// A list and its companion over one model, as a control array: 0 made with
// the window, 1 made the first time it is asked for (a companion that stays
// hidden costs its window nothing).
class DeuxListes
{
    Q_DISABLE_COPY_MOVE(DeuxListes)

public:
    using Fabrique = std::function<VueListe*()>;

    explicit DeuxListes(Fabrique compagne) : fabrique_(std::move(compagne)) {}

    void premiere(VueListe* liste) { vues_[0] = liste; }
    VueListe* premiere() const { return vues_[0]; }
    // 1 makes the companion when it has not been made.
    VueListe* operator[](int index);
    // The companion, or nullptr while it has not been made.
    VueListe* compagne() const { return vues_[1]; }

private:
    Fabrique fabrique_;
    std::array<VueListe*, 2> vues_{};
};

} // namespace plat
