#pragma once

// The campaign menu: picture buttons to the descriptors, the call lists, the
// launch, the relaunch and the supervision of campaigns, and back to the
// main menu. Each campaign screen opened here shows it again when it closes.

#include <array>

#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "session/Fenetres.h"

class VEREMenu final : public Fenetre_Menu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREMenu)

public:
    VEREMenu();

    // 0 relaunch, 1 call lists, 2 launch, 3 supervision, 4 descriptors,
    // 9 back to the main menu; places 5 to 8 are empty.
    std::array<QToolButton*, 10> Boutons{};
    // 0 relaunch, 1 launch, 2 call lists, 3 supervision, 4 descriptors.
    std::array<QLabel*, 5> Label{};
    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;
    QFrame* Shape1 = nullptr;

    // The screen that button `index` opens; empty for button 9 and the
    // places that hold no button.
    static QString Ecran_Du_Bouton(int index);

    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
};
