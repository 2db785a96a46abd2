#pragma once

// The mailbox statistics: for every mailbox of the server, one row of
// message statistics (first tab) and one row of its limits (second tab),
// read once at load; the purge dialog purges the messages of one mailbox,
// of all or of a range, and the statistics of the purged rows are cleared.
// Row r of the statistics is entry r - 1 of the purge dialog's list.

#include <array>

#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

#include "platform/Form.h"
#include "voicemail/Grille_Etat.h"

class FMVEtat final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMVEtat)

public:
    FMVEtat();

    QTabBar* TabStrip1 = nullptr;
    Grille_Etat* Grid_MVEtat = nullptr;
    Grille_Etat* Grid_MVListe = nullptr;
    QWidget* Picture2 = nullptr;
    // 0 OK, 3 Purge; there are no buttons 1 and 2.
    std::array<QPushButton*, 4> Boutons{};

    void Boutons_Click(int index);
    // Tab 1 the statistics, tab 2 the limits.
    void TabStrip1_Click(int tab);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void Form_Unload() override;

private:
    void Prepare_Grid_MVEtat();
    void Prepare_Grid_MVListe();
    // Reads each mailbox of the purge dialog's list and lays its rows.
    void Charge_Boites();
    void Purge_BV();
    // Clears the statistics of the rows of list entries premiere to derniere.
    void Efface_Lignes(int premiere, int derniere);

    // The rows both grids show.
    Lignes_Etat* lignes_ = nullptr;
    QStackedWidget* grilles_ = nullptr;
};
