#pragma once

// The call-back pages of the object window ("Rappel 1" to "Rappel 3"): one
// form in three instances, instance i showing call-back entries 3i to
// 3i + 2 side by side, each with its number to call, two daily time
// ranges, its days, its number of calls, the period between them, the ring
// duration and its active flag. Every change goes straight into Par_BV; OK
// and Apply write the whole mailbox.

#include <array>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"
#include "protocol/ParBV.h"
#include "voicemail/Horaires_BV.h"
#include "voicemail/Messagerie.h"

constexpr int Nb_Rappels_Page = 3;

class FMV_Transfert final : public plat::Form, public Page_Boite
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMV_Transfert)

public:
    // Instance 0, 1 or 2: the entries it edits are fixed here, whatever
    // Instance_Transfert says later.
    explicit FMV_Transfert(int instance);

    int instance() const { return instance_; }
    // The call-back entry of column k (0 to 2): 3 * instance + k.
    int entree(int colonne) const { return Nb_Rappels_Page * instance_ + colonne; }

    std::array<QLabel*, Nb_Rappels_Page> Titre{};
    std::array<QLineEdit*, Nb_Rappels_Page> T_Num{};
    // Field j of column k is Heure_BV(4k + j).
    std::array<QLineEdit*, Nb_Rappels_Page * Nb_Champs_Heure> Heure_BV{};
    std::array<QCheckBox*, Nb_Rappels_Page * Nb_Jours_Semaine> jour{};
    std::array<std::array<QLabel*, Nb_Jours_Semaine>, Nb_Rappels_Page> JourAbrege{};
    std::array<QLineEdit*, Nb_Rappels_Page> Nb_Appel{};
    std::array<QLineEdit*, Nb_Rappels_Page> Periode{};
    std::array<QLineEdit*, Nb_Rappels_Page> Duree_son{};
    // The unit labels of the three counts.
    std::array<QLabel*, Nb_Rappels_Page> Max{};
    std::array<QLabel*, Nb_Rappels_Page> Min{};
    std::array<QLabel*, Nb_Rappels_Page> Sec{};
    std::array<QCheckBox*, Nb_Rappels_Page> Actif{};
    // The line headings: number, range 1, range 2, days, calls, period,
    // ring duration, active.
    std::array<QLabel*, 8> Label1{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    // Shows the instance's three entries of Par_BV; sends nothing.
    void Affiche_BV_Transfert();
    // After a read: the page shows the entries at once when it is shown,
    // and when it is shown next otherwise (its boxes lay their text out
    // again at each change, which a hidden page need not pay at each read).
    void Affiche_BV() override;

    // The field handlers: T_Num, Heure_BV, Nb_Appel, Periode, Duree_son.
    void Champ_GotFocus(QLineEdit* champ);
    void Champ_LostFocus(QLineEdit* champ);
    void Champ_Entree(QLineEdit* champ);
    void jour_Click(int index);
    void Actif_Click(int index);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    Rappel_BV& Rappel(int colonne) const;

    const int instance_;

    // A read came while the page was hidden: its boxes show an older record.
    bool a_montrer_ = false;
};

// The call-back page of instance 0, 1 or 2, loaded (and so filled from
// Par_BV): the loaded one when there is one, else a new one. Also what the
// registry's "FMV_Transfert" gives, for the instance Instance_Transfert
// names. The object window embeds it in its tab and unloads it like its
// other pages (Decharge_Onglet(Onglet_Rappel + instance)).
plat::Form* Cree_Page_Rappel(int instance);
