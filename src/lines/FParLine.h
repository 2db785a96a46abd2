#pragma once

// The channel parameters of an analogue server: the 32 channels read at
// load (101), one grid row each, edited one column at a time through the
// range dialog or reset by Delete, and written back whole (100) by OK or
// Apply.

#include <array>

#include <QPushButton>
#include <QTableWidget>

#include "lines/Colonnes_Voies.h"
#include "platform/Form.h"
#include "protocol/ParVoie.h"

class FGetParLine;

class FParLine final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FParLine)

public:
    FParLine();

    // Rows are channels 1 to 32; the header is the grid's row 0. Column 0
    // holds the channel number, column 1 its card.
    QTableWidget* Grid_Voie = nullptr;
    // 0 OK, 1 Annuler, 2 Appliquer.
    std::array<QPushButton*, 3> Bouton{};

    // The texts that show the codes, and fill the dialog's list.
    Textes_Voie Textes;

    const Table_Par_voie& voies() const { return voies_; }
    // The server's channels were read: there is something to write back.
    bool voies_lues() const { return lues_; }
    // A cell's text; row 0 is the header.
    QString Cellule(int row, int col) const;

    void Bouton_Click(int index);
    void Grid_Voie_DblClick();
    // A key of the grid as a key code: 46 Delete, 48 to 57 the digits,
    // 96 to 105 the keypad's digits, 13 Enter; other codes do nothing.
    void Grid_Voie_KeyDown(int touche);
    void Modif_Cellule_Voie();
    // True when the server accepted the channels.
    bool Ecrit_Par_Voie();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Init_Grille();
    void Prepare_Dialogue(FGetParLine& d, int row, int col);

    Table_Par_voie voies_{};
    bool lues_ = false;
};
