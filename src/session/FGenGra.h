#pragma once

// Whether the server takes the new voice-application tree into account now:
// answers "6" yes, "7" no. It stays above every other window.

#include <array>

#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"

class FGenGra final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FGenGra)

public:
    FGenGra();

    std::array<QLabel*, 5> Label1{};
    std::array<QPushButton*, 2> Bouton{};

    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
};
