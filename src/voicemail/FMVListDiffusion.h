#pragma once

// The distribution lists editor: the operator chooses one of the server's
// lists, sees its label, date and members, adds mailboxes (at most 38) or
// removes them, changes the label and writes the list back; the table of
// all lists exports to a CSV file. Lists are neither created nor deleted
// here.

#include <array>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

#include "platform/Form.h"
#include "platform/ModeleListe.h"
#include "protocol/ListDiffusion.h"

class FMVListDiffusion final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMVListDiffusion)

public:
    FMVListDiffusion();

    // The lists: 0 visible (number, three blanks, name), 1 hidden (number,
    // date, reference), entry k of both the same list.
    std::array<QListWidget*, 2> List_Diffusion{};
    // The mailboxes, every row once for both lists: 0 visible (number,
    // three blanks, name), 1 hidden (number, date, reference).
    plat::ModeleListe* Boites = nullptr;
    std::array<plat::VueListe*, 2> List_BV{};
    // The members of the loaded list, each line opening on its six-digit
    // number.
    QListWidget* Contenu_ListDif = nullptr;
    QLabel* Numero = nullptr;
    QLineEdit* libelle = nullptr;
    // The loaded list's date, or today's once the list was changed.
    QLabel* Dateur = nullptr;
    QLabel* Picture1 = nullptr;
    std::array<QLabel*, 3> Label1{};
    // Page 0 the lists, page 1 the mailboxes.
    QTabWidget* Cadre1 = nullptr;
    // The members and their buttons, shown while a list is loaded.
    QGroupBox* Cadre3 = nullptr;
    // 0 Ok (load the list), 1 Ajouter (the mailbox to the list), 2 Exporter,
    // 4 Supprimer (the member), 5 Ajouter (to the mailboxes page); no 3.
    std::array<QPushButton*, 6> Bouton{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    // The record of the loaded list, as read or last written.
    const ::List_Diffusion& record() const { return liste_; }

    void List_Diffusion_Click();
    void List_Diffusion_DblClick();
    void List_BV_Click(int index);
    void List_BV_GotFocus();
    void List_BV_DblClick();
    void Contenu_ListDif_Click();
    void Cadre1_Click(int page);
    void libelle_GotFocus();
    void libelle_LostFocus();
    void Bouton_Click(int index);
    void Boutons_Click(int index);

    // Writes the loaded list; true when the server took it, or when no list
    // is loaded (nothing is sent).
    bool Ecrit_Liste_Diffusion();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Lit_Liste_Diffusion();
    void Ajoute_Membre_Liste();
    void Retire_Membre();
    void Exporte();
    // Today as the write compares it: "dd/mm/yyyy".
    static QString Aujourdhui();

    ::List_Diffusion liste_{};
    // The loaded list's reference and its row in the list of lists.
    int32_t reference_ = -1;
    int ligne_ = -1;
};
