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
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "platform/Form.h"

class VERELanc final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VERELanc)

public:
    VERELanc();
    ~VERELanc() override;

    static constexpr int Nb_Criteres = 11;

    // Label[1] to Label[4], Label[6], Label[11], Label[12]: the captions;
    // Label[5]: the descriptor's label; Label[22]: the reference
    // campaign's state; Label[26] to Label[35] and Label[7]: the counts
    // beside criteria 0 to 9 and 10.
    std::array<QLabel*, 36> Label{};
    // The descriptor name, the new campaign's index, the start date
    // (dd/mm/yy), the start time (hh:mm) and the reference campaign's index.
    QLineEdit* MaskEdBox1 = nullptr;
    QLineEdit* MaskEdBox2 = nullptr;
    QLineEdit* MaskEdBox3 = nullptr;
    QLineEdit* MaskEdBox4 = nullptr;
    QLineEdit* MaskEdBox5 = nullptr;
    // Pickers: 1 the descriptor, 2 the new index among the descriptor's
    // campaigns, 4 the reference campaign.
    QToolButton* SSCommand1 = nullptr;
    QToolButton* SSCommand2 = nullptr;
    QToolButton* SSCommand4 = nullptr;
    // Edit the descriptor.
    QPushButton* SSCommand3 = nullptr;
    // The outcomes to call again.
    std::array<QCheckBox*, Nb_Criteres> SSCheck1{};
    // 0 OK, 1 Annuler, 2 Appliquer.
    std::array<QPushButton*, 3> SSCval{};
    // The descriptor and the start; the buttons; the reference campaign;
    // the criteria with their counts.
    QFrame* SSPanel1 = nullptr;
    QFrame* SSPanel2 = nullptr;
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
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    void SSCval_Click(int index);

    // The field events, from the event filter.
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Met_Legendes();
    void Active_Cadres(bool actifs);
    // The picker in mode `mot`; its answer once this screen is back in
    // front.
    QString Choisit(const QString& mot);
    void Quitte_Reference(const QString& avant);
};
