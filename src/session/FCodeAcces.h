#pragma once

// The access-code dialog: the login is its work; it answers through the
// session state (Profil_Acces still -1: no session).

#include <array>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "platform/Form.h"

class FCodeAcces final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FCodeAcces)

public:
    FCodeAcces();

    QFrame* Cadre1 = nullptr;
    QLineEdit* Code = nullptr;
    // 0 "attente", 1 "cleon", 2 "cleoff", 3 "clef" (over the field while a
    // login runs).
    std::array<QLabel*, 4> Picture1{};

    void Code_KeyPress(int touche);

protected:
    void Form_Load() override;

private:
    bool login_en_cours_ = false;
};
