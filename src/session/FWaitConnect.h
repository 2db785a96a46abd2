#pragma once

// The wait-for-restart dialog: while the vocal core restarts on a new
// voice-application tree, a walking figure, and a new login every 5 seconds.

#include <array>

#include <QFrame>
#include <QLabel>
#include <QTimer>

#include "platform/Form.h"

class FWaitConnect final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FWaitConnect)

public:
    FWaitConnect();

    std::array<QLabel*, 2> Label1{};
    std::array<QLabel*, 2> Picture1{};
    QFrame* Line1 = nullptr;
    QTimer Timer1;
    QTimer Timer2;

    // 6 waiting for the server, 7 logged in again.
    int16_t Etat_Attente = 6;
    int16_t etape() const { return etape_; }
    int tentatives() const { return tentatives_; }

    void Timer1_Timer();
    void Timer2_Timer();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void Place(int index, int gauche_twips);

    int16_t etape_ = 0;
    std::array<int, 2> gauche_{};
    bool tentative_en_cours_ = false;
    int tentatives_ = 0;
};
