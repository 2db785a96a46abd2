#pragma once

// The ACD agents form: the 32 agents of the shared ACD record in a grid, one
// row an agent, and a panel laid over the grid that edits one agent at a
// time (its groups, its rank in each group, its station, bound to the
// PABX directory, its label and its state). The panel stores into the
// record in memory; the form's OK and Apply write the whole record with the
// agents' section.

#include <array>
#include <cstdint>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QTableWidget>

#include "platform/Form.h"
#include "protocol/ParGenDAA.h"

class QKeyEvent;

// The name part of a directory line: what follows its first "-", trimmed;
// its number part: what precedes it, trimmed.
QString Nom_Annuaire(const QString& ligne);
QString Numero_Annuaire(const QString& ligne);

class FParAgDAA final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FParAgDAA)

public:
    static constexpr int Nb_Colonnes = 6;
    // No directory entry.
    static constexpr int16_t Pas_De_Poste = 9999;

    FParAgDAA();

    // The group text of a mask: "  k" for a member group, four blanks for
    // another; the rank text of an agent: its two-digit rank and a blank for
    // a member group, five blanks for another. Groups count from weight 128
    // (group 8) down to 1 (group 1): a mask above 255 shows all eight.
    static QString conv_groupe(int16_t masque);
    static QString conv_rang(int16_t masque, int agent);

    // Rows 1 to 32 are agents 1 to 32; row 0 is the heading.
    QTableWidget* GridAgent = nullptr;
    QFrame* F_Modif = nullptr;
    // 0 the panel's title, 1 to 5 the captions of its fields (and the
    // headings of columns 1 to 5).
    std::array<QLabel*, 6> Label1{};
    // The group numbers over the boxes.
    std::array<QLabel*, Nb_Groupes_DAA> Numero_Groupe{};
    std::array<QCheckBox*, Nb_Groupes_DAA> Sel_Groupe{};
    std::array<QLineEdit*, Nb_Groupes_DAA> sel_rang{};
    QLineEdit* Sel_Poste = nullptr;
    QPushButton* Annuaire = nullptr;
    QLabel* Sel_libel_Pbx = nullptr;
    QLineEdit* sel_libel = nullptr;
    QComboBox* etat = nullptr;
    // The six state names in value order (not shown).
    QListWidget* List_etat = nullptr;
    // The panel's OK, Annuler, Appliquer, then the form's.
    std::array<QPushButton*, 3> Bouton{};
    std::array<QPushButton*, 3> Boutons{};

    int16_t Agent_Courant = 0;
    bool Affichage_Agent_En_Cours = false;
    QString Rang_Avant_Saisie;
    std::array<int16_t, Nb_Agents_DAA> Poste_Annuaire{};
    int16_t Poste_Annuaire_Saisi = 0;

    // The text of a cell, row 0 being the heading.
    QString Cellule(int row, int col) const;
    void Met_Courante(int row, int col);

    void GridAgent_DblClick();
    // A key down in the grid: Enter or a digit opens the panel, Delete in
    // column 1 clears the agent. True when the key was the form's.
    bool GridAgent_KeyDown(const QKeyEvent* e);
    void Sel_Groupe_Click(int index);
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);
    void Annuaire_Click();
    void Bouton_Click(int index);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Init_Grille();
    void Met_Cellule(int row, int col, const QString& texte);
    void Affiche_Agent();
    void Efface_Agent(int row);
    void Ferme_Panneau();
    void Sel_Poste_LostFocus();
    void sel_rang_LostFocus(int k);
    // `etat` with "En retrait" alone, selected.
    void Etat_Retrait_Seul();
    // The three working states after "En retrait", once.
    void Ajoute_Etats_Service();
    // The directory of the PABX picker, fetched at its first use.
    const QListWidget* Liste_Annuaire();
    // The position in the directory (the blank line first) of the entry
    // whose number part is the station, compared as numbers when both are
    // all digits ("007" is 7); Pas_De_Poste when the directory lists no
    // station or none is that one.
    int Position_Annuaire(const QString& poste);
    Agent_DAA& Agent(int numero);

    // The directory's first line of each number, for the list indexed.
    QHash<QString, int> postes_;
    QPointer<const QListWidget> indexe_;
    int taille_indexee_ = 0;
};
