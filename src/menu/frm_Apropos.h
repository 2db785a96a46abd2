/*
 * A fixed-size box whose widgets exist from construction but get their contents in Form_Load.
 */
#pragma once

// The console program's own About box.

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"

class frm_Apropos final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frm_Apropos)

public:
    frm_Apropos();

    // Qt's parent-child tree owns the widgets, so nothing here deletes them.
    QLabel* Picture1 = nullptr;
    QLabel* lbl_NomApplication = nullptr;
    QLabel* lbl_Version = nullptr;
    QFrame* Line1 = nullptr;
    QGroupBox* fra_Avertissement = nullptr;
    QLabel* lbl_Avertissement = nullptr;
    QPushButton* cmd_Ok = nullptr;

protected:
    void Form_Load() override;
};
