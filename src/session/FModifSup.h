/*
 * Declares a small choice form whose result is the index of the pressed button, left as text in
 * the Tag it inherits.
 */
#pragma once

// Delete, change or leave the object: answers "0", "1" or "2".

#include <array>

#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"

class FModifSup final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FModifSup)

public:
    FModifSup();

    std::array<QLabel*, 2> Picture1{};
    std::array<QPushButton*, 3> Boutons{};

    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
};
