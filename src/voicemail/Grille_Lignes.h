#pragma once

// A read-only grid of text rows under one fixed header row, for the tables
// of thousands of rows that a screen builds once: one model holds each row
// as its cells, with no item object per cell. Row 0 is the header; data
// rows count from 1.

#include <vector>

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QTableView>

class Modele_Lignes final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Modele_Lignes)

public:
    explicit Modele_Lignes(QObject* parent = nullptr);

    void setColonnes(int n);
    void setEntete(int colonne, const QString& texte, const QIcon& icone = {});
    void setAlignement(int colonne, Qt::Alignment alignement);
    // Rows at the end, in one insertion.
    void ajoute(std::vector<QStringList> nouvelles);
    // Removes data row `ligne` (from 1); false when the grid refuses it: a
    // grid keeps at least one data row.
    bool retire(int ligne);
    // Data rows.
    int lignes() const { return static_cast<int>(lignes_.size()); }
    // A cell of row `ligne` (0 the header).
    QString texte(int ligne, int colonne) const;
    void setTexte(int ligne, int colonne, const QString& texte);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    int colonnes_ = 0;
    QStringList entetes_;
    std::vector<QIcon> icones_;
    std::vector<Qt::Alignment> alignements_;
    std::vector<QStringList> lignes_;
};

class Grille_Lignes final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Grille_Lignes)

public:
    // The grid holds one empty data row until its rows come.
    explicit Grille_Lignes(int colonnes, QWidget* parent = nullptr);

    Modele_Lignes* modele() const { return modele_; }
    void setColWidth(int colonne, int twips);
    // The header row's height, in data rows.
    void setHauteurEntete(int lignes);

    // Rows counted with the header, as the screen reads them.
    int Rows() const { return modele_->lignes() + 1; }
    QString text(int ligne, int colonne) const { return modele_->texte(ligne, colonne); }

private:
    Modele_Lignes* modele_;
};
