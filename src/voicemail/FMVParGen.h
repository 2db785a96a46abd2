#pragma once

// The general voicemail parameters: the twenty mailbox-number formats with
// their labels, the minimum message and silence durations, the speech
// coding, the PABX interaction type and the seven storage thresholds. Read
// whole at load (203), edited field by field, written whole by OK and Apply
// (202). Closing shows the voicemail menu, or the main menu while there is
// none.

#include <array>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include "platform/Form.h"
#include "protocol/ParGenBV.h"

class QKeyEvent;

class FMVParGen final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMVParGen)

public:
    FMVParGen();

    QLabel* Picture1 = nullptr;
    // Tab 1 the parameters, tab 2 the formats; their pages Picture2(0) and
    // Picture2(1), and the button panel Picture3 on the page shown.
    QTabWidget* STTab = nullptr;
    std::array<QWidget*, 2> Picture2{};
    QWidget* Picture3 = nullptr;
    QComboBox* List_Codage = nullptr;
    QComboBox* List_Autocom = nullptr;
    // Minimum message duration, minimum silence duration (seconds).
    std::array<QLineEdit*, 2> Duree{};
    QGroupBox* Cadre2 = nullptr;
    std::array<QLineEdit*, Nb_Seuils_BV> Seuil{};
    std::array<QLabel*, Nb_Seuils_BV> Label2{};
    std::array<QLabel*, 6> Label{};
    std::array<QLineEdit*, Nb_Formats_BV> N_BV1{};
    std::array<QLineEdit*, Nb_Formats_BV> Libelle_BV1{};
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label4{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    const Par_Gen_BV& record() const { return par_; }
    // False after a refused read: the screen holds no parameters of the
    // server, and OK and Apply write nothing.
    bool parametres_lus() const { return lus_; }

    // Writes the record (202); true when the server accepted it.
    bool Ecrit_Par_Gen_BV();

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    // Enter moves to the next field.
    void Champ_Entree(QWidget* champ);
    // A key typed into a format box: false when it is refused (beep).
    bool N_BV1_KeyPress(const QKeyEvent* e);
    void List_Codage_Click();
    void List_Autocom_Click();
    void STTab_Click(int onglet);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Affiche();

    Par_Gen_BV par_{};
    bool lus_ = false;
    // The lists are being filled: their selection stores nothing.
    bool chargement_ = false;
};
