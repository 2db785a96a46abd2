#pragma once

// The server About box: the versions and information lines the server gave
// at the login and, on a T2 server, its boards.

#include <array>

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/Form.h"

// The name of a protocol bit mask: one bit set gives its protocol, anything
// else (no bit, several bits) nothing.
QString Nom_Protocole(int32_t protocoles);
// The name of a resource code: its leading blanks removed, its first four
// characters looked up; an unknown code shows itself.
QString Nom_Ressource(const QString& code);

class FAbout final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FAbout)

public:
    FAbout();

    QGroupBox* Panneau_Systeme = nullptr;
    QGroupBox* Panneau_T2 = nullptr;
    std::array<QLabel*, 2> Label0{};
    std::array<QLabel*, 2> Version0{};
    QPlainTextEdit* Text1 = nullptr;
    std::array<QLabel*, 4> Label4{};
    std::array<QLabel*, 4> Label5{};
    std::array<QFrame*, 4> Line1{};
    std::array<QLabel*, 12> Label2{};
    std::array<QLabel*, 24> Lcvn{};
    QPushButton* SSCommand1 = nullptr;
    QToolButton* SSCommand2 = nullptr;

    void SSCommand1_Click();
    void SSCommand2_Click();

protected:
    void Form_Load() override;
};
