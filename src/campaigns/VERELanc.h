#pragma once

// The relaunch screen: a new campaign that calls again part of the
// destinations of an earlier one of the same descriptor, the reference
// campaign, chosen by how their last calls ended. The operator names the
// descriptor (typed or picked), keeps or changes the new campaign's index,
// sets the start date and time, names the reference campaign (stopped or
// finished), reads its counts per outcome, ticks the outcomes to call
// again, and sends the relaunch (request 241 with the reference and the
// criteria). The reference and the criteria can be used once a descriptor
// is read. Closing shows the campaign menu.

#include <array>
#include <cstdint>

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

#include "campaigns/Ecran_Lancement.h"

class VERELanc final : public Ecran_Lancement
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VERELanc)

public:
    VERELanc();
    ~VERELanc() override;

    static constexpr int Nb_Criteres = 11;

    // Label[6], Label[11], Label[12]: the captions of the reference and
    // the criteria; Label[22]: the reference campaign's state; Label[26]
    // to Label[35] and Label[7]: the counts beside criteria 0 to 9 and 10.
    // The reference campaign's index.
    QLineEdit* MaskEdBox5 = nullptr;
    // Picks the reference campaign.
    QToolButton* SSCommand4 = nullptr;
    // The outcomes to call again.
    std::array<QCheckBox*, Nb_Criteres> SSCheck1{};
    // The reference campaign; the criteria with their counts.
    QFrame* SSPanel3 = nullptr;
    QFrame* SSPanel4 = nullptr;

    // The names of the campaign states 0 to 5.
    std::array<QString, 6> Etats_Campagne;

    // The count label beside criterion `i`.
    QLabel* Compte(int i) const;

    // Reads descriptor `nom` and shows its label. 0 read; 1 nothing read
    // (an empty or blank-led name, a refusal, a link failure).
    int16_t Lit_Descripteur_Relance(const QString& nom);
    // Reads the results of campaign `reference` of descriptor `nom` and
    // shows its state and counts. 0 stopped or finished; 2 in another state
    // (told); 1 nothing read (an empty or blank-led name, a reference above
    // 999, a refusal, a link failure): what was shown stays.
    int16_t Lit_Res_Reference(const QString& nom, int32_t reference);
    // Relaunches, as campaign `index` of descriptor `nom`, the destinations
    // of campaign `reference` whose outcome is ticked, at the start the
    // fields show. 0 accepted; 1 nothing sent (an empty or blank-led name,
    // a reference above 999) or a link failure; 2 refused (told).
    int16_t Envoie_Relance(const QString& nom, int32_t index, int32_t reference);

    void SSCommand1_Click();
    void SSCommand4_Click();
    void SSCval_Click(int index) override;
    void Champ_LostFocus(QWidget* champ) override;

protected:
    void Form_Load() override;

private:
    void Met_Legendes();
    void Active_Cadres(bool actifs);
    // Empties the reference, its state and its counts.
    void Oublie_Reference();
    void Quitte_Reference(const QString& avant);
};
