#pragma once

// The delete dialog: asks, deletes the object on the server (existence,
// then deletion), and drops its label into the bin; answers "0" deleted,
// "1" not deleted.

#include <array>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/Form.h"

class FClear final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FClear)

public:
    FClear();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // 0 the kind's icon, 1 "info".
    std::array<QLabel*, 2> Picture2{};
    // 0 the closed bin (shown), 1 the full bin.
    std::array<QLabel*, 2> Picture1{};
    std::array<QPushButton*, 2> Bouton{};
    QTimer Timer1;

    int16_t type() const { return type_; }
    int32_t numero() const { return numero_; }

    void Bouton_Click(int index);
    void Timer1_Timer();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    int16_t type_ = 0;
    int32_t numero_ = 0;
    int haut_label_ = 0; // twips
};
