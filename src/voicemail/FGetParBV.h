#pragma once

// The purge dialog of the statistics screen: all mailboxes, the selected
// one or a range, whose messages it purges on the server one mailbox after
// the other (ascending). Its three lists hold the server's mailboxes in one
// order, so an index names one mailbox in each and a row of the statistics.
// Answers in its Tag: " 0,0,0, last", " 0,1, k", " 0,2, first, last",
// " 1" when cancelled (also by the close box), "7" when the run stopped on
// a refusal or on a mailbox the server no longer has; Purgees() then names
// the mailboxes purged before it stopped. It stays loaded and hidden
// between uses.

#include <array>
#include <cstdint>
#include <vector>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Form.h"
#include "platform/ModeleListe.h"

class FGetParBV final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FGetParBV)

public:
    FGetParBV();

    // Every mailbox; its selected entry is the selected mailbox.
    plat::VueListe* List = nullptr;
    // The range: 0 its first mailbox, 1 its last.
    std::array<QComboBox*, 2> List2{};
    // 0 and 1 the range captions, 2 the caption of List.
    std::array<QLabel*, 3> Label1{};
    QGroupBox* Cadre1 = nullptr;
    // 0 every mailbox, 1 the selected one, 2 a range.
    std::array<QRadioButton*, 3> Option1{};
    // 0 OK, 1 Annuler.
    std::array<QPushButton*, 2> Bouton{};

    // The whole server reference of entry `index` of List (its item shows
    // only the last four digits); -1 when there is none.
    int32_t Reference(int index) const;

    // The entries of List that the last run purged, from `premiere` to
    // `derniere` (none when derniere < premiere).
    struct Plage
    {
        int premiere = 0;
        int derniere = -1;
    };
    Plage Purgees() const;

    void Option1_Click(int index);
    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    // Purges the mailboxes of List from `premiere` to `derniere`; false
    // when the run stopped (the operator has been told).
    bool Purge(int premiere, int derniere);

    // The server's list as it came, behind the three lists.
    plat::ModeleListe* modele_ = nullptr;
    std::vector<int32_t> references_;
    Plage purgees_;
};
