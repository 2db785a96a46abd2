#pragma once

// The call-list entry dialog of the descriptor editor: one call list that a
// campaign dials, with its type and, optionally, the application and the
// information that replace the descriptor's for that list.
//
// The descriptor editor goes through Edite_Ligne_Liste() below: it shows the
// dialog modally on a request line and gives back its answer. The lines
// (columns counted from 1):
// - request: 200 characters, blanks but column 1 "M" (an entry to modify) or
//   "A" (a new one), 2-14 the entry's name, 40-45 its type, 50-55 its
//   application, 60-65 its information ("-1" none: decimal text, a blank
//   before a value of 0 or more);
// - answer: 128 characters, all NUL but what is written: column 1 "O"
//   (accepted), "A" (cancelled, nothing to do) or "S" (delete the entry),
//   and on "O" from column 2 the name, from 40 the type code (" 1" to " 4"),
//   from 50 the application, from 60 the information, each as long as its
//   text. A dialog closed from its frame answers nothing: the request
//   comes back, which changes nothing.

#include <array>
#include <cstdint>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QToolButton>

#include "platform/Form.h"
#include "protocol/Campagne.h"

// The record's entry (protocol/Campagne.h), kept out of the moc's way.
struct Entree_Descr;

// The request line: "M" with `entree`, or "A" (a new entry) without.
QString Ligne_Liste_Desc(const Entree_Descr* entree);

// Shows the dialog on `requete` until the operator answers (the advanced
// parameters opened from it come and go in between); its answer line, or
// the request when the dialog was closed from its frame.
QString Edite_Ligne_Liste(const QString& requete);

class VEREPlst final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREPlst)

public:
    static constexpr int Longueur_Requete = 200;
    static constexpr int Longueur_Reponse = 128;
    // A list's name is never longer: one typed longer is not taken, never
    // cut.
    static constexpr int Longueur_Nom = Largeur_Nom_Campagne;
    // Where each value stands in both lines (0-based).
    static constexpr int Col_Nom = 1;
    static constexpr int Col_Type = 39;
    static constexpr int Col_Application = 49;
    static constexpr int Col_Information = 59;

    VEREPlst();

    // Captions: the name, the label.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // The list's name (a new entry only) and its picker.
    QLineEdit* MaskEdBox1 = nullptr;
    QToolButton* SSCommand2 = nullptr;
    // The list's label as the server gives it.
    QLabel* Label6 = nullptr;
    // The type: option i stands for type code i + 1.
    QGroupBox* Ftype = nullptr;
    std::array<QRadioButton*, 4> SSOtyp{};
    // The advanced parameters.
    QPushButton* SSCommand1 = nullptr;
    // OK, Annuler, Supprimer.
    std::array<QPushButton*, 3> SSCvalpar{};

    // What the dialog keeps without showing it: the type's index (0 to 3),
    // the application and the information (-1 none).
    int16_t Index_Type = 0;
    int32_t Appli_Liste = -1;
    int32_t Info_Liste = -1;

    // Leaving the name field: a changed name must be a list the server has.
    void Verifie_Liste_Desc();
    // The list picker ("LIST"): its name and label, with no look-up.
    void Choisit_Liste_Desc();
    // The advanced parameters: the dialog hides while they are open, then
    // shows again.
    void Ouvre_Options_Liste();
    // 0 OK, 1 Annuler, 2 Supprimer: the answer into the Tag, then the dialog
    // hides.
    void Valide_Liste_Desc(int index);
    void SSOtyp_Click(int index);

    // The advanced parameters were asked for by the last hiding; runs them
    // (Edite_Ligne_Liste does, between two showings).
    bool Options_Demandees() const { return options_; }
    void Param_Options_Liste();

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Reads the request from the Tag into the fields.
    void Remplit();

    // The request, as read at the first showing.
    QString requete_;
    bool rempli_ = false;
    bool options_ = false;
};
