#pragma once

// The maintenance tab of the object window's ACD mode (statistics mode
// only): stop, start, reload the factory configuration of the ACD and erase
// the password of its supervisor, each behind a confirmation. After a stop
// or a start the tab asks the state until the server has done it; after an
// erase it gives the button back after a short wait. The two waits are kept
// apart: an erase during a stop or start wait leaves that wait running. The
// hourglass shows while any of them runs, or any of the tab's exchanges
// with the server (a command, the reload's read, a write).

#include <array>
#include <cstdint>
#include <functional>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/Form.h"

class FparMdaa final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FparMdaa)

public:
    FparMdaa();

    // The waits of the timer, in ms: the first tick after each command,
    // then the pace of the state queries. Tests shorten them.
    struct Intervalles
    {
        int arret = 3000;
        int demarrage = 6000;
        int effacement = 1000;
        int suivant = 2000;
    };
    Intervalles Delais;

    // 0 stop, 1 start, 2 factory reload, 3 password erase.
    std::array<QLabel*, 4> Label1{};
    std::array<QPushButton*, 4> BoutonOK{};
    // 0 OK, 1 Annuler, 2 Appliquer.
    std::array<QPushButton*, 3> Boutons{};
    // Asks the state after a stop or a start until it is reached.
    QTimer Timer_MDAA;
    // Gives the erase button back; runs beside a stop or start wait.
    QTimer Timer_Effacement;
    // The last command sent from the buttons (1 to 4); 0 at load.
    int16_t Derniere_Commande_DAA = 0;
    // The stop or start whose state `Timer_MDAA` awaits; 0 when none.
    int16_t Attente_Etat = 0;

    void BoutonOK_Click(int index);
    void Boutons_Click(int index);
    void Timer_MDAA_Timer();
    void Timer_Effacement_Timer();

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    // A stop, start or erase that the server did not accept: the operator
    // is told, and the buttons stay as they are.
    void Commande_Refusee(int32_t resultat);
    // One of the waits is over; the hourglass goes once no timer runs and
    // no exchange of the tab awaits the server.
    void Fin_Attente();
    // Runs `echange`, counted as one of the tab's exchanges while it waits
    // for the server. False when the tab closed meanwhile: nothing of it is
    // to be touched.
    bool Echange_Onglet(const std::function<void()>& echange);
    // The exchanges of the tab that await the server: a timer that ends
    // meanwhile leaves the hourglass to them.
    int Echanges_En_Cours = 0;
};
