#pragma once

// The range dialog of the T2 and CSTA screens: it asks for one value of a
// grid column (a number text, an application, a channel limit or key, a
// trace mode, an access flag) and for the rows it goes to (every row, the
// current row, or a range), and answers in its Tag (lines/Plage.h reads
// it). The caller writes the column's parameter number into the Tag,
// shows and presets the one control the column uses, and shows the dialog
// modally; the dialog hides itself when it answers and stays loaded, so
// that its lists are read afterwards.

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

class FGet_T2 final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FGet_T2)

public:
    FGet_T2();

    // The number text (parameters 1 and 11), at most 20 characters.
    QLineEdit* T_Num = nullptr;
    // 0 the visible list; 1 its hidden technical twin.
    std::array<QComboBox*, 2> List{};
    // A number of three digits.
    QLineEdit* Valeur = nullptr;
    QCheckBox* Valid = nullptr;
    // 0 every row, 1 the current row, 2 a range.
    std::array<QRadioButton*, 3> Option1{};
    // The range: 0 the first row, 1 the last.
    std::array<QLineEdit*, 2> Num{};
    // 0 and 1 the captions of the range fields, 2 the value's caption.
    std::array<QLabel*, 3> Label1{};
    QGroupBox* Cadre1 = nullptr;
    // 0 OK, 1 Annuler.
    std::array<QPushButton*, 2> Bouton{};

    // Makes the dialog ready for a column: `titre` its title (the caption
    // of the screen's page), `libelle` the value's caption, every value
    // control hidden, both lists emptied, the range options captioned, and
    // `parametre` in the Tag. The caller then shows and presets its control.
    void Prepare(const QString& titre, const QString& libelle, int parametre);

    // The value control of a column.
    enum class Controle
    {
        Numero,
        Appli,
        Limite,
        Trace,
        Cle,
        Coche
    };
    // Shows the control and presets it from the cell's text `texte`: the
    // number without trailing blanks, the application list (a blank first
    // item for none), the limit ("..." gives an empty box), the trace list
    // (`traces`, first selected), a key under the caption's note, or the
    // box ticked when the cell is clear.
    void Montre_Controle(Controle controle, const QString& texte,
                         const std::array<QString, 4>& traces);

    // Builds the answer of a button (0 OK, 1 Annuler) into the Tag and
    // hides the dialog.
    void Valide_Choix(int index);

    // The value field written into the last answer, as written (it may
    // hold ","); nothing when that answer had none.
    const std::optional<QString>& Valeur_Ecrite() const { return valeur_ecrite_; }

    void Option1_Click(int index);
    // Leaving a range field or the number box: their corrections.
    void Num_LostFocus(int index);
    void Valeur_LostFocus();
    void Valeur_GotFocus();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    int Parametre() const;
    // The focus and caret of a showing: the first value control shown.
    void Place_Focus();
    // The answer for OK ("&Ok", `debut` " 0,") or Enter ("0,"), the value
    // field limited to `avec_valeur` when given.
    void Repond(const QString& debut, bool avec_valeur);
    void Annule(const QString& reponse);
    // The value field of the parameter, or nothing.
    std::optional<QString> Champ_Valeur() const;
    // Corrects the field that has the focus as leaving it would.
    void Quitte_Champ_Courant();
    // What Enter in `champ` writes as the value: true when its parameter
    // gives it a value field there.
    bool Valeur_Par_Entree(const QObject* champ) const;

    std::optional<QString> valeur_ecrite_;
    // The value box's text when the dialog was shown.
    QString valeur_montree_;
};
