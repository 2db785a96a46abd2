#pragma once

// The members through which the grid printer reads a grid: its size, the
// text of a cell, and column widths and row heights in twips. Row 0 is the
// header row.

#include <QString>

class QTableWidget;

namespace plat {

class Grille
{
public:
    virtual ~Grille() = default;
    virtual int Cols() const = 0;
    virtual int Rows() const = 0;
    virtual QString text(int row, int col) const = 0;
    virtual int ColWidth(int col) const = 0;
    virtual int RowHeight(int row) const = 0;
};

// A table widget as a grid: its header row is row 0.
class GrilleTable final : public Grille
{
public:
    explicit GrilleTable(const QTableWidget* table) : table_(table) {}
    int Cols() const override;
    int Rows() const override;
    QString text(int row, int col) const override;
    int ColWidth(int col) const override;
    int RowHeight(int row) const override;

private:
    const QTableWidget* table_;
};

} // namespace plat
