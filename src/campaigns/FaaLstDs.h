#pragma once

// The campaign object picker: the caller writes a mode word into the Tag
// ("DESC", "DESR", "LIST", "CAMP", "CAMR" & descriptor name, "DAPP " &
// application number, "APPA"), shows it modally and reads the chosen line
// back from the Tag (empty: nothing chosen). The list is read when the
// picker is shown.

#include <array>
#include <cstdint>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "platform/Form.h"
#include "platform/ModeleListe.h"

class FaaLstDs final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FaaLstDs)

public:
    // The modes, from the first four characters of the Tag.
    enum Mode : int16_t
    {
        Aucun = -1,
        Descripteurs = 0,
        Listes = 1,
        Campagnes = 2,
        Campagnes_Descripteur = 3,
        Sequences_Radio = 4,
        Applications = 5
    };

    FaaLstDs();

    QLabel* Label1 = nullptr;
    // The lines of both lists: column 0 the visible one, column 1 its
    // companion.
    plat::ModeleListe* Objets = nullptr;
    // 0 visible; 1 the companion list, hidden until a double-click on the
    // title, always on the same line as the visible one, and made the first
    // time it is asked for.
    plat::DeuxListes List_Ds{[this] { return Cree_Compagne(); }};
    // The radio-paging sequences (mode DAPP only, made for it): number,
    // label, value.
    QTableWidget* FGradio = nullptr;
    // OK, Annuler.
    std::array<QPushButton*, 2> Bouton{};

    Mode mode() const { return mode_; }

    // Fills the grid with the 16 sequences of application `numero`.
    void Charge_Seq_Radio(int32_t numero);
    // Fills both lists with the applications numbered 540 to 570.
    void Charge_List_Appa();

    void List_Ds_Click(int index);
    void List_Ds_DblClick(int index);
    // Enter in a list: answers the selected line, in every mode.
    void List_Ds_Entree(int index);
    void Label1_Click();
    void Label1_DblClick();
    void FGradio_Click();
    void FGradio_DblClick();
    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Reads the mode from the Tag and fills the lists or the grid.
    void Remplit();
    // The chosen line as the Tag answers it; empty when none.
    QString Reponse() const;
    void Repond();
    void Montre_Grille(bool grille);
    void Cree_Grille();
    // One of the two lists, with its handlers.
    plat::VueListe* Cree_Liste(int index);
    plat::VueListe* Cree_Compagne();

    QHBoxLayout* listes_ = nullptr;
    Mode mode_ = Aucun;
    // Set by each show: the next activation fills the picker from its Tag.
    bool a_remplir_ = false;
};

// The picker in mode `mot`, shown modally and unloaded once its answer is
// taken: the chosen line, or empty when none was chosen. Pending events run
// once it has closed, before the answer is read.
QString Choisit_Campagne(const QString& mot);
