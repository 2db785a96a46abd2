#pragma once

// The voicemail menu: picture buttons to the mailboxes, the general
// voicemail parameters, the distribution lists and the statistics, and back
// to the main menu. Each voicemail screen shows it again when it closes.

#include <array>

#include <QLabel>
#include <QToolButton>

#include "session/Fenetres.h"

class FMVMenu final : public Fenetre_Menu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMVMenu)

public:
    FMVMenu();

    // 0 mailboxes, 1 general parameters, 2 distribution lists, 3 statistics,
    // 4 back.
    std::array<QToolButton*, 5> Boutons{};
    std::array<QLabel*, 4> Label{};
    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;

    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
};
