#pragma once

// An editable grid of text cells for long lists: one fixed header row (row
// 0), then data rows, addressed as the forms address a grid (`AddItem` with
// tab-separated cells, `RemoveItem`, `TextMatrix`, `Rows`, `Row`, `ColWidth`
// and `RowHeight` in twips, `Redraw`). Each row is kept once, as its
// tab-joined text, and cut into cells only when a cell is read: no item
// object and no widget per row. A long list can come in as deferred rows,
// whose text the caller makes when a row is first read (drawn, printed, read
// or written), once. While drawing is off, rows come and go with
// no signal to the view; switching it on again tells the view once.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

#include "platform/Grille.h"

namespace plat {

// The rows of a grid. Indexes here count data rows from 0; the view adds the
// header row in front.
class ModeleGrille final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModeleGrille)

public:
    // The tab-separated cells of deferred row `cle`.
    using TexteDiffere = std::function<QString(int cle)>;

    explicit ModeleGrille(int colonnes, QObject* parent = nullptr);

    int colonnes() const { return static_cast<int>(entetes_.size()); }
    void changeColonnes(int colonnes);
    int lignes() const { return static_cast<int>(lignes_.size()); }

    // A row from tab-separated cells at `ligne` (0 to lignes()); cells past
    // the last column are dropped. False, and nothing changes, out of range.
    bool insere(int ligne, const QString& cellules);
    // `nombre` deferred rows at `ligne`, keyed 0 to nombre - 1: row k's
    // text is texte(k), made when the row is first read, and kept; from
    // then on it is an ordinary row. The rows keep their keys wherever
    // rows are added or removed around them.
    bool insereDifferees(int ligne, int nombre, TexteDiffere texte);
    // The key of a deferred row whose text was never made; -1 for any other.
    int cleDifferee(int ligne) const;
    bool retire(int ligne);
    // Adds empty rows at the end or drops the last ones.
    void redimensionne(int lignes);
    QString cellule(int ligne, int colonne) const;
    // A hidden row keeps its place and its text; the views do not show it.
    bool cachee(int ligne) const;
    void cache(int ligne, bool cachee);
    bool changeCellule(int ligne, int colonne, const QString& texte);
    QString entete(int colonne) const;
    bool changeEntete(int colonne, const QString& texte);
    void changeAlignement(int colonne, Qt::Alignment alignement);

    // Frozen, the model keeps the rows it is given but tells the views
    // nothing; thawing tells them once, by a reset, if anything changed.
    void gele(bool gele);
    bool estGele() const { return gele_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Ligne
    {
        QString texte;
        // The deferred row's source in sources_, while its text waits.
        int source = -1;
        int cle = 0;
        // The views hide it.
        bool cachee = false;
    };

    QString normalise(const QString& cellules) const;
    // The row's text, made first if it was deferred.
    const QString& texteLigne(int ligne) const;
    // The sources go with the last row.
    void oublieSources();

    // Rows are made from their source on first read, also by const readers.
    mutable std::vector<Ligne> lignes_;
    std::vector<TexteDiffere> sources_;
    QStringList entetes_;
    std::vector<Qt::Alignment> alignements_;
    bool gele_ = false;
    bool change_ = false;
    // The row count the views know while the model is frozen.
    int lignesVues_ = 0;
};

// The grid control. Rows count from 0, the header row; `Row` is an index
// that stays where it is put (a row added above it does not move it), and
// the current row is the one selected row.
class VueGrille final : public QTableView, public Grille
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VueGrille)

public:
    explicit VueGrille(int cols, QWidget* parent = nullptr);

    // A row of tab-separated cells at `index` (1 to Rows(); -1: after the
    // last). False, and nothing changes, for an index out of range.
    bool AddItem(const QString& item, int index = -1);
    // `nombre` rows at `index` (as AddItem) whose text is made only when a
    // row is first read (drawn, printed, read or written): row k's from
    // texte(k), once. False, and nothing changes, out of range.
    bool AddItemsDifferes(int nombre, ModeleGrille::TexteDiffere texte, int index = -1);
    // The key k of a row added deferred whose text was never made (neither
    // read nor written); -1 for any other row.
    int ItemDiffere(int row) const;
    // Removes a data row; the last data row cannot be removed (set `Rows`
    // to 1 to empty the grid).
    bool RemoveItem(int index);
    QString TextMatrix(int row, int col) const;
    bool setTextMatrix(int row, int col, const QString& texte);

    int Rows() const override;
    // The header row counts: 1 leaves the header alone.
    void setRows(int rows);
    int Cols() const override;
    void setCols(int cols);
    int Row() const { return row_; }
    // Makes the row current and selects it; row 0 selects nothing.
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);

    // Twips; a width of 0 hides the column.
    int ColWidth(int col) const override;
    void setColWidth(int col, int twips);
    // Every row, the header's included, has the same height; a hidden row
    // has none.
    int RowHeight(int row) const override;
    void setRowHeights(int twips);
    // A data row of height 0 is hidden (it keeps its place and its text);
    // any other height shows it again at the rows' height.
    void setRowHeight(int row, int twips);
    void setColAlignment(int col, Qt::Alignment alignement);

    bool Redraw() const { return !modele_->estGele(); }
    // Drawing off around a long fill: nothing is drawn or laid out until it
    // is on again.
    void setRedraw(bool redraw);

    QString text(int row, int col) const override;
    ModeleGrille* modele() const { return modele_; }

signals:
    // The current row changed (by the operator or by setRow).
    void rowChanged(int row);
    // A double-click on a data row.
    void rowDoubleClicked(int row);
    // A character typed on the grid: 13 for Enter, 8 for Backspace, else
    // the character's code.
    void keyPressed(int touche);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void updateGeometries() override;

private:
    // Puts the view's current row back on row_, after a change of rows.
    void appliqueLigne();
    // Hides the view's rows that the model hides, after a reset.
    void appliqueCachees();
    void changeLigne(int row);

    ModeleGrille* modele_;
    int row_ = 0;
    int col_ = 0;
    bool applique_ = false;
};

} // namespace plat
