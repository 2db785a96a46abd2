#pragma once

// The grids of the mailbox statistics: one row per mailbox, under one fixed
// header row. Both grids show the same rows, each through its own columns
// (the message statistics, or the mailbox's date, type and limits): a row is
// kept as the mailbox's number, label and statistics record, and its cells
// are written only when shown, so that ten thousand mailboxes cost no text
// until they are seen. Row 0 is the header; data rows count from 1, the
// first of them empty until the rows come.

#include <array>
#include <functional>
#include <vector>

#include <QAbstractTableModel>
#include <QIcon>
#include <QStringList>
#include <QTableView>

#include "protocol/EtatBV.h"

struct Ligne_Etat
{
    // The mailbox's entry in the list the rows come from, whose text gives
    // the number and the label.
    int entree = -1;
    Etat_BV etat{};
    // The row the grids hold before their rows come: its cells are empty,
    // except those a purge has cleared.
    bool vide = false;
    bool purgee = false;
};

// The rows both grids show.
class Lignes_Etat final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Lignes_Etat)

public:
    explicit Lignes_Etat(QObject* parent = nullptr);

    // The text of entry i of the list the rows come from: the number (6
    // characters), three blanks, the name, blanks and the last characters
    // of the reference.
    using Source = std::function<QString(int)>;
    void setSource(Source source) { source_ = std::move(source); }
    // The number and the label of a row's mailbox (16 blanks for a mailbox
    // without a name).
    QString numero(const Ligne_Etat& l) const;
    QString libelle(const Ligne_Etat& l) const;

    int count() const { return static_cast<int>(lignes_.size()); }
    const Ligne_Etat& at(int ligne) const { return lignes_[static_cast<size_t>(ligne - 1)]; }

    // Rows at the end, in one insertion.
    void ajoute(std::vector<Ligne_Etat> nouvelles);
    // Removes data row `ligne`; false when refused: the grids keep at least
    // one data row.
    bool retire(int ligne);
    // The statistics of a purged mailbox: no message, no average, nothing
    // occupied.
    void purge(int ligne);

signals:
    void aAjouter(int premiere, int derniere);
    void ajoutees();
    void aRetirer(int ligne);
    void retiree();
    void changee(int ligne);

private:
    std::vector<Ligne_Etat> lignes_;
    Source source_;
};

class Modele_Etat final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Modele_Etat)

public:
    enum class Vue
    {
        Statistiques,
        Configuration
    };
    Modele_Etat(Lignes_Etat* lignes, Vue vue, QObject* parent = nullptr);

    // The header of each column after the first, whose header is the
    // mailbox icon.
    void setEntetes(const QStringList& entetes);
    // A cell of row `ligne` (0 the header).
    QString texte(int ligne, int colonne) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString cellule(const Ligne_Etat& l, int colonne) const;

    Lignes_Etat* lignes_;
    Vue vue_;
    QStringList entetes_;
    QIcon icone_;
};

class Grille_Etat final : public QTableView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Grille_Etat)

public:
    Grille_Etat(Lignes_Etat* lignes, Modele_Etat::Vue vue, QWidget* parent = nullptr);

    Modele_Etat* modele() const { return modele_; }
    // Column widths in twips.
    void setColWidth(int colonne, int twips);
    // The header row's height, in data rows.
    void setHauteurEntete(int lignes);

    // Rows counted with the header.
    int Rows() const { return modele_->rowCount() + 1; }
    QString text(int ligne, int colonne) const { return modele_->texte(ligne, colonne); }

private:
    Modele_Etat* modele_;
};
