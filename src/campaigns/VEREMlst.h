#pragma once

// The destination dialog: one destination of a call list (its number, its
// label, its type and, through the advanced parameters, the application,
// the information and the two references that override the descriptor's).
//
// The call-list screen goes through Edite_Ligne_Destinataire() below: it
// puts the request line in the screen's own Tag, shows the dialog modally
// and reads the answer back from that Tag. The lines, Ligne_Destinataire
// (columns counted from 1):
// - request, 200 characters, blanks but what is written: column 1 "M" (an
//   existing destination) or "A" (a new one, Supprimer disabled); 10-29 the
//   number, 40-63 the label, 70-79 the type code 1 to 4, 80-89 the
//   application and 90-99 the information (decimal text, "-1" none),
//   100-119 and 130-149 the references;
// - answer, 200 characters, all NUL but what is written: column 1 "O"
//   (accepted), "A" (cancelled, or OK on a blank number) or "S" (delete the
//   destination), nothing else after "A" and "S"; on "O", from column 10 the
//   number (20 at most), from 40 the label (24 at most), from 70 the type
//   (" 1" to " 4"), from 80 the application and from 90 the information (a
//   blank before a value of 0 or more, "-1" none), from 100 and 130 the
//   references (20 at most), each as long as its text. A dialog closed from
//   its frame writes nothing: the Tag still holds the request.
// A 32-bit application or information that the 6 columns of a number cannot
// hold whole travels beside the lines (Lignes_Dialogue.h), in A_Cote: the
// editor's values with the request, the dialog's with its "O" answer.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include "campaigns/VEREAlst.h"
#include "platform/Form.h"

// One destination as the dialog edits it.
struct Destinataire
{
    QString Numero;
    QString Libelle;
    // 1 to 4 (`Types_Liste`); another code shows and answers as 1.
    int16_t Type = 1;
    // The application, the information and the references.
    Parametres_Avances Avances;
};

// What the dialog answered: `Action` 'O' (then `Valeurs` holds the
// destination), 'A' or 'S'; any other character (the request's own "M" or
// "A" after a close from the frame is read as 'A') changes nothing.
struct Reponse_Destinataire
{
    QChar Action;
    Destinataire Valeurs;
};

// Opens the dialog for the editor `editeur` on an existing destination
// (`action` 'M', `actuel` its values) or a new one ('A', `actuel` left as
// constructed), and waits for the operator. The editor's Tag carries the
// lines and holds the answer afterwards.
Reponse_Destinataire Edite_Ligne_Destinataire(plat::Form& editeur, QChar action,
                                              const Destinataire& actuel);

// The request line of `action` on `valeurs`: 200 characters.
QString Requete_Destinataire(QChar action, const Destinataire& valeurs);
// The answer of a line: texts end at their first NUL; `a_cote` the values
// that the dialog answered beside it.
Reponse_Destinataire
Lit_Reponse_Destinataire(const QString& reponse,
                         const std::optional<Parametres_Avances>& a_cote = std::nullopt);

class VEREMlst final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREMlst)

public:
    static constexpr int Longueur_Ligne = 200;

    VEREMlst();

    // The form whose Tag carries the request and receives the answer; the
    // dialog's own Tag when none is given.
    QPointer<plat::Form> Editeur;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // The number and the label: free text, 20 and 24 characters.
    QLineEdit* MaskEdBox1 = nullptr;
    QLineEdit* MaskEdBox2 = nullptr;
    // The type: option i stands for code i + 1.
    QGroupBox* Ftype = nullptr;
    std::array<QRadioButton*, 4> SSOtyp{};
    // The advanced parameters.
    QPushButton* SSCommand1 = nullptr;
    // OK, Annuler, Supprimer.
    std::array<QPushButton*, 3> SSCvalpar{};

    // The values beside the lines, shared with the editor, which reads them
    // once the dialog is gone: its own with the request, replaced by the
    // dialog's on an "O" answer.
    std::shared_ptr<Parametres_Avances> A_Cote;

    // The advanced parameters ("L"): their OK replaces the application, the
    // information and both references; Annuler keeps them.
    void Ouvre_Options_Destinataire();
    // 0 OK, 1 Annuler, 2 Supprimer: the answer into the editor's Tag, then
    // the dialog unloads.
    void Valide_Destinataire(int index);

    // What the dialog holds besides its fields.
    int16_t Type_Index() const { return type_; }
    const Parametres_Avances& Avances() const { return avances_; }

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

protected:
    void Form_Load() override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    QString& Ligne();
    // Reads the request: fields, type, values kept, Supprimer.
    void Remplit();

    bool lu_ = false;
    int16_t type_ = 0;
    Parametres_Avances avances_;
};
