#pragma once

// The advanced parameters dialog: for one call list of a descriptor, or for
// one destination of a call list, the values that override the descriptor's
// (the application run for the call, the information broadcast and, for a
// destination, two free references).
//
// Callers go through Param_Avances() below: it builds the 200-character
// request line, shows the dialog modally and reads its answer. The lines
// themselves, in the dialog's Tag (columns counted from 1):
// - request: column 1 the mode ("D" a call list of a descriptor, any other
//   character a destination; "L" by the destination dialog), 2-13 a copy of
//   the caller's own line (not read), 50-55 the application, 60-65 the
//   information ("-1" none: decimal text, a blank before a value of 0 or
//   more), 70-89 and 100-119 the references; blanks elsewhere;
// - answer: 128 characters, all NUL but what is written: column 1 "O"
//   (accepted) or "A" (cancelled, nothing else); on "O", from column 50 the
//   application field's text ("-1" when empty), from 60 the information's,
//   from 70 and 100 the references, each as long as its text. A dialog closed
//   from its frame leaves an empty Tag: nothing chosen, as with "A".
// A number that its 6 columns cannot hold whole travels beside the lines
// (Lignes_Dialogue.h): the caller's values with the request, the dialog's
// with its answer, in A_Cote.

#include <array>
#include <cstdint>
#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "platform/Form.h"
#include "protocol/Campagne.h"

// What the dialog overrides; -1 (or an empty reference) overrides nothing.
struct Parametres_Avances
{
    int32_t Application = -1;
    int32_t Information = -1;
    // A destination's references (20 characters at most); the call-list
    // dialog ignores them.
    QString Reference1;
    QString Reference2;
};

// Opens the dialog on a call list (`mode` "D") or a destination ("L") with
// the values `actuels`, and waits for the operator: the values answered on
// OK; nothing on Annuler or when the window was closed, and the caller keeps
// its own. `colonnes_2_13` is the caller's own line's columns 2-13, carried
// along.
std::optional<Parametres_Avances> Param_Avances(QChar mode, const QString& colonnes_2_13,
                                                const Parametres_Avances& actuels);

// The request line of Param_Avances: 200 characters.
QString Requete_Param_Avances(QChar mode, const QString& colonnes_2_13,
                              const Parametres_Avances& valeurs);
// The values of an answer line, `a_cote` the values that the dialog
// answered beside it; nothing unless it accepts ("O").
std::optional<Parametres_Avances>
Lit_Reponse_Avances(const QString& reponse,
                    const std::optional<Parametres_Avances>& a_cote = std::nullopt);

class VEREAlst final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREAlst)

public:
    // The widths of the lines.
    static constexpr int Longueur_Requete = 200;
    static constexpr int Longueur_Reponse = 128;
    // The references as the lines carry them: a longer one is not typed,
    // never cut.
    static constexpr int Longueur_Reference = Largeur_Reference_Liste2;

    VEREAlst();

    // The explanation of the override (per mode).
    QLabel* Label1 = nullptr;
    // Captions: the application group, its number, its name; the information.
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    // The application: number (3 digits), its name, the picker button.
    QLineEdit* MaskEdBox1 = nullptr;
    QLabel* Label5 = nullptr;
    QToolButton* SSCommand1 = nullptr;
    // The information identifier (5 digits, 0 to 65535).
    QLineEdit* MaskEdBox2 = nullptr;
    // The references and their captions (disabled for a call list).
    std::array<QLineEdit*, 2> MEBref{};
    std::array<QLabel*, 2> ref{};
    // OK, Annuler.
    std::array<QPushButton*, 2> SSCvalpar{};

    // The values beside the lines: set by the caller with the request; by
    // OK with the values answered (whole), and emptied by Annuler.
    std::optional<Parametres_Avances> A_Cote;

    // Leaving the application field: a changed number is checked by the
    // server (a missing application may be created) and named.
    void Verifie_Application_Avancee();
    // Leaving the information field: above 65535 is refused.
    void Verifie_Information_Avancee();
    // The application picker ("APPA"): its choice replaces the number and
    // the name, and nothing else.
    void Choisit_Application_Avancee();
    // 0 OK, 1 Annuler: the answer into the Tag, then the dialog hides.
    void Valide_Param_Avances(int index);

    // The fields' handlers (focus, Enter), through Aiguille_Champ.
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Reads the request from the Tag: the mode's captions and the fields.
    void Remplit();
    void Remplit_Une_Fois();
    QString Reponse_OK() const;
    // A number field's value: -1 when empty (no override).
    static int32_t Valeur_Champ(const QLineEdit* champ);

    // Set by each show: the next activation fills the fields from the Tag,
    // and no later one (the picker closing over the dialog keeps what was
    // typed).
    bool a_remplir_ = false;
};
