#pragma once

// The PABX directory picker: one list of stations from request 312; the
// answer is the index of the chosen line ("0": no station, "NON": none).

#include <array>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/Form.h"

// The lines of a directory text: the blank line, then one line a station.
QStringList Lignes_Annuaire(const QString& texte);

class FrmListPbx final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FrmListPbx)

public:
    FrmListPbx();

    QLabel* Label1 = nullptr;
    QListWidget* List_Pbx = nullptr;
    std::array<QPushButton*, 3> Bouton{};

    void Charge_List_Pbx(QListWidget* liste);
    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void Exporte();
};
