#pragma once

// The announcement player: a small modal form that, when it shows, converts
// the voice file named by its Tag into a WAV file, plays it on the
// workstation's sound output with a progress bar and a stop button, and
// hides itself when the playback ends. The Tag holds the announcement's
// 5-character number, then the local path of its voice file (none: nothing
// to play).

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/Form.h"

class Fplayer final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Fplayer)

public:
    Fplayer();

    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* Picture1 = nullptr;
    QPushButton* BTN_Stop = nullptr;

    // The WAV file the voice file converts to, overwritten at each playback.
    QString Chemin_Wav;

    // Converts the voice file into the WAV file; true when it succeeded.
    bool Conv_PRX_TO_WAVE(const QString& prx);
    // The workstation has a sound output.
    bool Detecte_carte() const;
    // Waits for the end of the playback while moving the progress bar, then
    // closes the device.
    void Test_fin();
    // Sends one command and returns its reply (empty on error, which also
    // ends the wait for the end of the playback).
    QString MciCommandRep(const QString& commande);
    // Sends one command; 0 or the device's error code.
    int MciCommand(const QString& commande);
    // Opens the file, shows its length and starts the playback; false when
    // the workstation has no sound output (nothing was opened).
    bool Play_Son(const QString& fichier);
    void BTN_Stop_Click();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;

private:
    // The playback of the Tag's voice file, from the wait text to the end.
    void Joue();
    // Shows the device's error for a command that failed.
    void Erreur_Mci(int code, const QString& commande);

    // True while the wait for the end of the playback runs.
    bool Lecture_En_Cours = false;
    // A playback is running (a second activation meanwhile starts none).
    bool joue_ = false;
};
