#pragma once

// The general page of the ACD parameters in the object window: the two
// waiting thresholds, the durations, the activity-rate period, three options
// and the channels kept for dissuasion calls. Its load reads the whole ACD
// record; every time it comes to the front it shows the record, correcting
// out-of-range values in the record itself; a field left stores its clamped
// value at once.

#include <array>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Form.h"

class FparGenDAA final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FparGenDAA)

public:
    static constexpr int Nb_Valeurs = 7;

    FparGenDAA();

    // 0 S1, 1 S2, 2 rest after a call, 3 longest ringing, 4 overload delay,
    // 5 withdrawal time, 6 channels kept for dissuasion.
    std::array<QLineEdit*, Nb_Valeurs> Valeur{};
    std::array<QLabel*, 8> Label1{};
    // "Secondes" beside Valeur(0) to Valeur(5).
    std::array<QLabel*, 6> Label2{};
    // 0 one hour, 1 half an hour.
    std::array<QRadioButton*, 2> Option1{};
    // 0 printer trace, 1 automatic withdrawal, 2 waiting before overflow.
    std::array<QCheckBox*, 3> Affichage{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    // Shows the record, storing back each correction it makes; runs every
    // time the page comes to the front.
    void Affiche_Par_Gen();

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);
    void Affichage_Click(int index);
    void Option1_Click();
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
};
