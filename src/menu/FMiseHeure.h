#pragma once

// The server's date and time: read at load (313), shown as a running clock
// and as fields the operator changes with spin buttons and a day grid,
// written by Apply and OK (313 with the set flag).

#include <array>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "platform/Form.h"
#include "protocol/Horloge.h"

class FMiseHeure final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMiseHeure)

public:
    FMiseHeure();

    QLabel* Heur = nullptr;
    std::array<QLabel*, 2> MinSec{};
    QLabel* Anne = nullptr;
    QComboBox* List_Mois = nullptr;
    QString Jour_Choisi;
    QTableWidget* jour = nullptr;
    QLabel* cal = nullptr;
    QLabel* Update = nullptr;
    QTimer Timer1;
    // 0 Apply, 1 Cancel, 2 OK.
    std::array<QPushButton*, 3> Bouton{};
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 2> Picture1{};

    // The spin buttons: Spin1 the hour, Spin2(0/1) minutes and seconds,
    // Spin3 the year; `haut` true for the up arrow.
    void Spin1(bool haut);
    void Spin2(int index, bool haut);
    void Spin3(bool haut);
    void List_Mois_Click();
    void jour_Click(int row, int col);
    // Advances the running clock by the workstation's elapsed seconds.
    void Timer1_Timer(int secondes_poste);
    void Bouton_Click(int index);

    // What Apply and OK send.
    Horloge_Serveur A_Envoyer() const;

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    void Ecrit_Cal();
    void Fevrier();
    bool Ecrit_Horloge_Serveur();

    int16_t derniere_seconde_ = 0;
    // The operator changed the time: it is sent as edited, else the running
    // clock is.
    bool heure_modifiee_ = false;
};
