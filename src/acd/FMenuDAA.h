#pragma once

// The ACD menu: picture buttons to the ACD parameters (the object window on
// its ACD tabs), the agents, the two ACD logs, and back to the main menu.
// In the ACD-statistics mode it is the program's main window: its last
// button opens the CSTA channel screen, it has an About button, its own
// icons and the menu colour of the settings, and closing it ends the
// program. The screens it opens show it again when they close.

#include <array>

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "session/Fenetres.h"

class FMenuDAA final : public Fenetre_Menu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMenuDAA)

public:
    FMenuDAA();

    // 2 ACD parameters, 3 agents, 6 call log, 8 agent log, 9 back to the
    // main menu (the CSTA channels in the ACD-statistics mode); the other
    // places are empty.
    std::array<QToolButton*, 10> Boutons{};
    // 1, 3, 6 and 8 beside buttons 2, 3, 6 and 8; 0 beside button 9 (empty
    // in the normal mode); the other places are empty.
    std::array<QLabel*, 9> Label{};
    QLabel* Label1 = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Picture1 = nullptr;
    QToolButton* SSCAbout = nullptr;
    // The hidden window that holds the program's large icon in the
    // ACD-statistics mode.
    QWidget* frmIcon32 = nullptr;

    // The colour of the captions and of the frame.
    QColor Couleur() const { return couleur_; }

    void Boutons_Click(int index);
    void SSCAbout_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void Colorie(const QColor& couleur);

    QColor couleur_;
};
