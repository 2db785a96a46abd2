#pragma once

// The forwarding page of the object window: the mailbox's four forwarding
// entries side by side, each with its target mailbox, two daily time
// ranges, its days of the week and its active flag. Every change goes
// straight into Par_BV; OK and Apply write the whole mailbox.

#include <array>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"
#include "protocol/ParBV.h"
#include "voicemail/Horaires_BV.h"
#include "voicemail/Messagerie.h"

class FMV_Renvoi final : public plat::Form, public Page_Boite
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMV_Renvoi)

public:
    FMV_Renvoi();

    std::array<QLabel*, Nb_Renvois_BV> Titre{};
    // The target mailbox's number, empty for none.
    std::array<QLabel*, Nb_Renvois_BV> NBV{};
    std::array<QPushButton*, Nb_Renvois_BV> bouton{};
    // Field k of entry e is Heure(4e + k): range 1 start and end, range 2
    // start and end.
    std::array<QLineEdit*, Nb_Renvois_BV * Nb_Champs_Heure> Heure{};
    // Monday to Sunday of entry e: jour(7e) to jour(7e + 6).
    std::array<QCheckBox*, Nb_Renvois_BV * Nb_Jours_Semaine> jour{};
    std::array<std::array<QLabel*, Nb_Jours_Semaine>, Nb_Renvois_BV> JourAbrege{};
    std::array<QCheckBox*, Nb_Renvois_BV> Actif{};
    // The line headings: number, range 1, range 2, days, active.
    std::array<QLabel*, 5> Label{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    // Shows the four entries of Par_BV, asking the server for the number
    // of each target mailbox; the times, days and active boxes at once when
    // the page is shown, and when it is shown next otherwise.
    void Affiche_BV_Renvoi();
    void Affiche_BV() override { Affiche_BV_Renvoi(); }

    void Heure_GotFocus(int index);
    void Heure_LostFocus(int index);
    void bouton_Click(int index);
    void jour_Click(int index);
    void Actif_Click(int index);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    // The times, days and active boxes from Par_BV.
    void Montre_Horaires();
    // A read came while the page was hidden: its boxes show an older record.
    bool a_montrer_ = false;
};
