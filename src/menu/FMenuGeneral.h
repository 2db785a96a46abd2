#pragma once

// The main menu: nine picture buttons and the popup menus from which every
// screen of a configuration session is opened.

#include <array>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include "session/Fenetres.h"

class FMenuGeneral final : public Fenetre_Menu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMenuGeneral)

public:
    FMenuGeneral();

    std::array<QToolButton*, 9> Boutons{};
    std::array<QLabel*, 8> Label{};
    QLabel* Label1 = nullptr;
    QLabel* Picture1 = nullptr;

    // The popups: 1 services, 2 observation, 3 maintenance.
    std::array<QMenu*, 4> MNU_Option{};
    // Services entries; there are no items 2 and 6. Items 4, 5 and 7 head
    // the voicemail, campaign and ACD submenus.
    std::array<QAction*, 8> MNU_saut{};
    std::array<QAction*, 5> MNU_MV{};
    std::array<QAction*, 6> MNU_AAPL{};
    std::array<QAction*, 5> MNU_DAA{};
    std::array<QAction*, 5> MNU_TRACE{};
    std::array<QAction*, 2> MNU_Main{};

    void Boutons_Click(int index);
    void MNU_saut_Click(int index);
    void MNU_MV_Click(int index);
    void MNU_AAPL_Click(int index);
    void MNU_DAA_Click(int index);
    void MNU_TRACE_Click(int index);
    void MNU_Main_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void Ouvre(const QString& ecran);
    void Montre_Popup(QMenu* menu);
};
