#pragma once

// The launch screen: a new outbound campaign from a descriptor the server
// has. The operator names the descriptor (typed or picked), keeps or
// changes the index the server proposes (or takes one of the descriptor's
// campaigns'), sets the start date and time, and sends the launch
// (request 241, reference 9999). Edit hands the descriptor to the
// descriptor editor, which shows this screen again when it closes; every
// time the screen comes to the front the descriptor is read again, with
// its label and its next free index. Closing shows the campaign menu.

#include <cstdint>

#include <QString>

#include "campaigns/Ecran_Lancement.h"

class VERELand final : public Ecran_Lancement
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VERELand)

public:
    VERELand();
    ~VERELand() override;

    // Reads descriptor `nom`: its label and next free index. 0 read; 1
    // nothing read (an empty or blank-led name, a refusal, a link failure);
    // 2 a FAX descriptor (refused, told).
    int16_t Lit_Descripteur_Lancement(const QString& nom);
    // Launches campaign `index` of descriptor `nom` at the start the fields
    // show. 0 accepted; 1 nothing sent (an empty or blank-led name) or a
    // link failure; 2 refused by the server (told).
    int16_t Envoie_Lancement(const QString& nom, int32_t index);

    void SSCommand1_Click();
    void SSCval_Click(int index) override;
    void Champ_LostFocus(QWidget* champ) override;

    // The name of the descriptor read last, as the name field shows it;
    // empty while none is read.
    const QString& nom_lu() const { return nom_lu_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;

private:
    QString nom_lu_;
};
