#pragma once

// What the launch and relaunch screens share: the descriptor and its
// label, the new campaign's index, the start date and time with their
// pickers and the Edit button (the frame `SSPanel1`), the OK, Cancel and
// Apply buttons (`SSPanel2`), the fields' focus and Enter handling, the
// start fields' checks, and the return to the campaign menu on closing.
// Each screen lays its frames out and reads its descriptor its own way.

#include <array>
#include <optional>

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "platform/Form.h"

class Ecran_Lancement : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ecran_Lancement)

public:
    // `fonction`: the descriptor editor's tag for the screen, before the
    // name ("FCT_LAND", "FCT_LANC").
    explicit Ecran_Lancement(const QString& fonction);
    ~Ecran_Lancement() override;

    // Label[1] to Label[4]: the captions; Label[5]: the descriptor's
    // label; the screens' own labels after them.
    std::array<QLabel*, 36> Label{};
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

    void SSCommand2_Click();
    void SSCommand3_Click();
    virtual void SSCval_Click(int index) = 0;

    // The field events, from the event filter.
    void Champ_GotFocus(QWidget* champ);
    virtual void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

protected:
    // The presets and captions the two screens share; the window's title
    // is `titre`.
    void Prepare_Champs(const QString& titre);
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    // The picker in mode `mot`; its answer once this screen is back in
    // front.
    QString Choisit(const QString& mot);
    // Asks for descriptor `nom` (request 221; nothing for an empty or
    // blank-led name). Nothing when nothing was asked or the link failed;
    // else the name field shows the name the server spelled back, and
    // true when the descriptor came whole (in the session's block), false
    // when refused or cut (the label then emptied).
    std::optional<bool> Demande_Descripteur(const QString& nom);
    // Shows the label of the descriptor just read.
    void Montre_Libelle();
    // Watches `champ` for its focus and Enter.
    void Surveille(QLineEdit* champ);

private:
    QString fonction_;
};
