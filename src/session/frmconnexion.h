#pragma once

// The connection dialog: the server to connect to, and in the script-editor
// mode the language of the screens and the password it logs in with.

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"

class frmconnexion final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmconnexion)

public:
    frmconnexion();

    // Set by the caller before the dialog loads (true shows Check1); true
    // on exit when OK was accepted.
    static inline bool Connexion_Ok = false;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtserveur = nullptr;
    QLabel* Label2 = nullptr;
    // 0 the language names shown, 1 (hidden) their numbers.
    std::array<QComboBox*, 2> cmbLangue{};
    QLabel* Label3 = nullptr;
    QLineEdit* TxtMotdePasse = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnuler = nullptr;

    void cmdOK_Click();
    void cmdAnnuler_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    bool ok_en_cours_ = false;
};
