#pragma once

// The range dialog of the channel grids of an analogue server: the new
// value of one column (from a list, a number or a tick) and the rows it goes
// to (every channel, the current one, or a range of channels). The caller
// puts the column's parameter number in the Tag, fills the control that
// parameter uses, shows the dialog modally, and reads the answer from the
// Tag: " 0,value,mode" (mode "0", "1" or "2,first,last") or " 1" for a
// cancel. The dialog stays loaded and hidden between uses.

#include <array>
#include <optional>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Form.h"

class FGetParLine final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FGetParLine)

public:
    FGetParLine();

    // 0 the visible list, 1 its hidden technical twin.
    std::array<QComboBox*, 2> List{};
    QLineEdit* Valeur = nullptr;
    QCheckBox* Valid = nullptr;
    // 0 every channel, 1 the current channel, 2 a range.
    std::array<QRadioButton*, 3> Option1{};
    // The range: 0 first channel, 1 last channel.
    std::array<QLineEdit*, 2> Num{};
    // 0 and 1 the range captions, 2 the value's caption, 3 its unit.
    std::array<QLabel*, 4> Label1{};
    QGroupBox* Cadre1 = nullptr;
    // 0 OK, 1 Annuler.
    std::array<QPushButton*, 2> Bouton{};

    // Makes the dialog ready for a column: its title, the value's caption,
    // every value control and the unit hidden, both lists emptied, the
    // range options captioned, and the column's parameter in the Tag. The
    // caller then shows and presets its control.
    void Prepare(const QString& titre, const QString& libelle, const QString& parametre,
                 const std::array<QString, 3>& options);

    // The digits `Valeur` takes: 2 or 3. It keeps them until the next call.
    void Masque_Valeur(int chiffres);

    // The value field written into the last answer; nothing after a cancel
    // or for a parameter without one. A value holding "," is read whole
    // through it.
    const std::optional<QString>& Valeur_Ecrite() const { return valeur_ecrite_; }

    void Bouton_Click(int index);
    void Option1_Click(int index);
    // A key typed into a range field.
    void Num_KeyPress(int index);
    void Num_LostFocus(int index);
    void Valeur_LostFocus();
    void List_Click(int index);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Valide_Choix(int index);
    // The checks of a field being left, when `champ` is one that has them.
    void Quitte_Champ(QWidget* champ);

    std::optional<QString> valeur_ecrite_;
    // The value box's text when the dialog was shown.
    QString valeur_montree_;
};
