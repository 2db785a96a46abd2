#pragma once

// The channel parameters of a T2 server: on page "Arrivée" the 16
// called-number routes (which application takes a call whose called number
// ends so, its channel limit, trace and two application keys), on page
// "Départ" the outgoing trunk groups 1 to 4 (label, channel limit, trace,
// primary-rate accesses 1 and 2). One record, read at load (101) and
// written whole by OK and Apply (100); a cell is edited through the range
// dialog FGet_T2, and Delete resets cells.

#include <array>

#include <QAbstractButton>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>

#include "lines/FGet_T2.h"
#include "lines/Grilles_Voies.h"
#include "lines/Textes_Voies.h"
#include "platform/Form.h"
#include "protocol/ParVoie.h"

class FParvt2 final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FParvt2)

public:
    FParvt2();

    QTabWidget* Onglet = nullptr;
    // Rows 1 to 16 (row 0 is the heading), columns 1 to 6 (column 0 the
    // row number).
    QTableWidget* Grid_Voie = nullptr;
    // Trunk groups 1 to 4, columns 1 to 5.
    QTableWidget* Grid_Dep = nullptr;
    // 0 OK, 1 Annuler, 2 Appliquer, 3 print.
    std::array<QAbstractButton*, 4> Bouton{};

    // Trace modes 0 to 3 (3 shows empty), and the access flag texts.
    std::array<QString, 4> Textes_Trace;
    std::array<QString, 3> Textes_Coche;

    const Par_voie_T2& record() const { return par_voie_; }

    // The text of a cell, grid row and column counted as the grid shows them
    // (row 0 the heading).
    static QString Cellule(const QTableWidget* grille, int row, int col);
    // The current cell of a grid, in the same count; the row is 0 when none.
    static int Ligne_Courante(const QTableWidget* grille);
    static void Met_Courante(QTableWidget* grille, int row, int col);

    // Writes the whole record; true when the server accepted it.
    bool Ecrit_Par_Voie_T2();
    void Modif_Cellule_Arrivee(const QString& Texte);
    void Modif_Cellule_Depart(const QString& Texte);
    // Applies an answer of the range dialog to the grid (`Depart` 0
    // arrivals, 1 departures) and the record; `Ligne` is the row that was
    // current when the edit began.
    void Decode_Choix_Lignes(const QString& Choix, int Ligne, int Depart);
    void Bouton_Click(int index);
    // Prints both grids on the system printer; the printer makes `copies`
    // copies.
    void Grille_2_Print(int16_t copies);
    void Onglet_Click(int PreviousTab);
    void Grid_Voie_DblClick();
    void Grid_Dep_DblClick();
    // Key codes as the keyboard gives them: Delete 46, Enter 13, keypad
    // digits 96 to 105, keypad "*" 106, letters 65 to 90, the "3" and "#"
    // key 51, the main "*" 220 (Code_Touche).
    void Grid_Voie_KeyDown(int KeyCode, int Shift);
    void Grid_Dep_KeyDown(int KeyCode, int Shift);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Init_Grilles();
    // False when the link was lost.
    bool Remplit_Arrivees();
    void Remplit_Departs();
    void Met_Cellule(QTableWidget* grille, int row, int col, const QString& texte);
    using Controle = FGet_T2::Controle;
    // Edits the current cell of a grid through the dialog, preset from
    // `Texte`, and applies its answer.
    void Edite(QTableWidget* grille, int parametre, Controle controle, const QString& Texte);
    void Met_Limite(QTableWidget* grille, int row, int col, const QString& valeur, int16_t& champ);
    void Met_Trace(QTableWidget* grille, int row, int col, int n, int16_t& champ);
    void Ecrit_Arrivee(int row, int col, const QString& valeur);
    void Ecrit_Depart(int row, int col, const QString& valeur);
    void Efface_Arrivee(int row, int col);
    void Efface_Depart(int row, int col);

    Par_voie_T2 par_voie_{};
};
