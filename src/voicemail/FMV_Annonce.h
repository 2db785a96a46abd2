#pragma once

// The mailbox's personal announcements page: the first ten prompt slots of
// the mailbox being edited, each with the prompt's reference and label; a
// prompt is attached or detached through the prompt picker. Slots 10 to 15
// are not shown and go back as they were read.

#include <array>

#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"
#include "voicemail/Messagerie.h"

class FMV_Annonce final : public plat::Form, public Page_Boite
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMV_Annonce)

public:
    static constexpr int Nb_Lignes = 10;
    // Rows 0 to 7 have a caption; 8 and 9 none.
    static constexpr int Nb_Legendes = 8;

    FMV_Annonce();

    // The caption of row i is Label[i + 1] (Label1 to Label8).
    std::array<QLabel*, Nb_Legendes + 1> Label{};
    std::array<QPushButton*, Nb_Lignes> bouton{};
    std::array<QLabel*, Nb_Lignes> number{};
    std::array<QLabel*, Nb_Lignes> libel{};
    std::array<QLabel*, 2> Titre{};
    QLabel* Picture2 = nullptr;
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    void Affiche_BV() override;
    // Fills the rows from the mailbox record, asking each prompt's label.
    void Affiche_BV_Annonce();
    void bouton_Click(int index);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
};
