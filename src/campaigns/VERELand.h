#pragma once

// The launch screen: a new outbound campaign from a descriptor the server
// has. The operator names the descriptor (typed or picked), keeps or
// changes the index the server proposes (or takes one of the descriptor's
// campaigns'), sets the start date and time, and sends the launch
// (request 241, reference 9999). Edit hands the descriptor to the
// descriptor editor, which shows this screen again when it closes; every
// time the screen comes to the front the descriptor is read again, with
// its label and its next free index. Closing shows the campaign menu.

#include <array>
#include <cstdint>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "platform/Form.h"

class VERELand final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VERELand)

public:
    VERELand();
    ~VERELand() override;

    // Label[1] to Label[4]: the captions; Label[5]: the descriptor's label.
    std::array<QLabel*, 6> Label{};
    // The descriptor name, the campaign index, the start date (dd/mm/yy)
    // and the start time (hh:mm).
    QLineEdit* MaskEdBox1 = nullptr;
    QLineEdit* MaskEdBox2 = nullptr;
    QLineEdit* MaskEdBox3 = nullptr;
    QLineEdit* MaskEdBox4 = nullptr;
    // Pickers: 1 the descriptor, 2 a campaign of this descriptor.
    QToolButton* SSCommand1 = nullptr;
    QToolButton* SSCommand2 = nullptr;
    // Edit the descriptor.
    QPushButton* SSCommand3 = nullptr;
    // 0 OK, 1 Annuler, 2 Appliquer.
    std::array<QPushButton*, 3> SSCval{};
    QFrame* SSPanel1 = nullptr;
    QFrame* SSPanel2 = nullptr;

    // Reads descriptor `nom`: its label and next free index. 0 read; 1
    // nothing read (an empty or blank-led name, a refusal, a link failure);
    // 2 a FAX descriptor (refused, told).
    int16_t Lit_Descripteur_Lancement(const QString& nom);
    // Launches campaign `index` of descriptor `nom` at the start the fields
    // show. 0 accepted; 1 nothing sent (an empty or blank-led name) or a
    // link failure; 2 refused by the server (told).
    int16_t Envoie_Lancement(const QString& nom, int32_t index);

    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCval_Click(int index);

    // The field events, from the event filter.
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

    // The name of the descriptor read last, as the name field shows it;
    // empty while none is read.
    const QString& nom_lu() const { return nom_lu_; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Met_Legendes();
    // The picker in mode `mot`; its answer once this screen is back in
    // front.
    QString Choisit(const QString& mot);

    QString nom_lu_;
};
