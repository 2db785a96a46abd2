#pragma once

// The general server parameters: read at load (201, with the languages the
// server holds, 243), written by OK and Apply (200). The tag tells the menu
// whether the read was refused ("7") or not ("6").

#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Form.h"
#include "protocol/ParGeneraux.h"

class FParGeneral final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FParGeneral)

public:
    FParGeneral();

    QLabel* Picture1 = nullptr;
    std::array<QLabel*, 6> Label1{};
    QLineEdit* libelle = nullptr;
    QComboBox* List_Msg = nullptr;
    QComboBox* List_Com = nullptr;
    std::array<QGroupBox*, 3> Cadre1{};
    std::array<QRadioButton*, 2> Trace{};
    std::array<QCheckBox*, 2> Valid{};
    QLineEdit* Tp_Com = nullptr;
    QLineEdit* Heure = nullptr;
    std::array<QCheckBox*, 7> Jour_Dos{};
    std::array<QPushButton*, 3> Bouton{};

    std::array<bool, 8> Langue_Dispo{};
    const Par_generaux& record() const { return par_; }

    void Lit_Langues_Dispo();
    // Writes the screen's record; true when the server accepted it.
    bool Ecrit_Par_Generaux();
    void Bouton_Click(int index);
    void Heure_GotFocus();
    void Heure_LostFocus();
    void Tp_Com_LostFocus();
    void List_Click(QComboBox* liste);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Par_generaux par_{};
    // The name as the box showed it when read or last written.
    QString nom_lu_;
    bool chargement_ = false;
};
