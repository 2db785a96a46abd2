#pragma once

// The descriptor editor: one campaign descriptor at a time, read by name
// (request 221), shown on three tabs (general parameters, repetition and
// print criteria, attached call lists), checked field by field into the
// record and written back whole (request 222). A missing descriptor can be
// created from a model or imported from a local file; a shown one can be
// exported, or deleted on the server. Other campaign screens hand it a
// descriptor or a call list through its Tag ("FCT_LAND", "FCT_LANC",
// "FCT_LIST"); closing it shows the screen that opened it.

#include <array>
#include <cstdint>
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include "platform/Form.h"

// The record (protocol/Campagne.h), kept out of the moc's way.
struct Descr;

class VEREDesc final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VEREDesc)

public:
    // The masked fields are numbered 1 to 14 as the screen names them.
    static constexpr int Nb_Champs = 14;
    // The grid's columns: name, label, type, application, information.
    static constexpr int Nb_Colonnes = 5;
    // The criteria rows: ten print flags, eight repeat flags.
    static constexpr int Nb_Impressions = 10;
    static constexpr int Nb_Repetitions = 8;
    // The editor's own add paths stop before this grid row (counted from 1
    // under the header): at most 399 lists are attached here.
    static constexpr int Ligne_Limite = 400;
    // The record's flag byte of each criteria row: row 4 (specific event 2)
    // is the last flag of both groups; rows 8 and 9 have no repeat flag.
    static constexpr std::array<int, Nb_Repetitions> Octet_Repetition{0, 1, 2, 3, 7, 4, 5, 6};
    static constexpr std::array<int, Nb_Impressions> Octet_Impression{0, 1, 2, 3, 9, 4, 5, 6, 7, 8};

    VEREDesc();
    ~VEREDesc() override;

    // Captions Label[1] to Label[37] (Label[35] to Label[37]: the labels of
    // the information and of the two applications).
    std::array<QLabel*, 38> Label{};
    QLineEdit* Text1 = nullptr;
    // MaskEdBox[1] to MaskEdBox[14]; MaskEdBox[14] is the descriptor label.
    std::array<QLineEdit*, Nb_Champs + 1> MaskEdBox{};
    QComboBox* Combo1 = nullptr;
    // Pickers: 1 the information, 2 the application played, 3 the
    // application of incoming calls, 4 the descriptor.
    QToolButton* SSCommand1 = nullptr;
    QToolButton* SSCommand2 = nullptr;
    QToolButton* SSCommand3 = nullptr;
    QToolButton* SSCommand4 = nullptr;
    QPushButton* SSCimport = nullptr;
    QPushButton* SSCexporter = nullptr;
    QPushButton* SSCsupprimer = nullptr;
    // 0 OK, 1 Annuler, 2 Appliquer.
    std::array<QPushButton*, 3> SSCval{};
    QTabWidget* TabStrip1 = nullptr;
    // The pages of the three tabs, disabled while no descriptor is shown.
    std::array<QFrame*, 3> fraTab{};
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QGroupBox* Frame4 = nullptr;
    QGroupBox* Frame5 = nullptr;
    QGroupBox* Fsaisielst = nullptr;
    // Row i of the criteria: its print box and, for rows 0 to 7, its
    // repeat box.
    std::array<QCheckBox*, Nb_Impressions> prn{};
    std::array<QCheckBox*, Nb_Repetitions> rep{};
    // Row k holds call list k; the last row is always the empty row that
    // stands for a new list.
    QTableWidget* FGdsc_lst = nullptr;
    // 0 Modifier, 1 Ajouter, 2 Supprimer.
    std::array<QPushButton*, 3> SSCgest{};
    QPushButton* SSCedit = nullptr;

    // The call lists in use: entries 0 to Nb_Listes_Desc - 1.
    int16_t Nb_Listes_Desc = 0;
    // 1: the list-entry edit changes the current row; 0: it adds a list.
    int16_t Mode_Liste_Desc = 0;
    // 0 opened from a menu, 1 by the launch screen, 2 by the relaunch
    // screen: the screen shown again when this one closes.
    int16_t Origine_Appel = 0;
    QString Nom_Modele;

    // The record shown (its bytes stay when the screen is emptied).
    const Descr& descr() const { return *descr_; }
    Descr& descr() { return *descr_; }
    // A descriptor is shown, and the name it was read (or created) under.
    bool present() const { return present_; }
    const QString& nom_lu() const { return nom_lu_; }

    void Effacer_Descripteur();
    // 0 shown; 1 nothing read (the previous descriptor stays); 2 a FAX
    // descriptor, refused: the screen is left empty.
    int16_t Lire_Descripteur(QString nom);
    // 0 written, or nothing to write (an empty or blank-led name); 1 link
    // failure; 2 refused by the server (shown).
    int16_t Ecrire_Descripteur(const QString& nom);
    void Affiche_Onglet_Desc(int index);
    void Exporte_Descripteur();
    void Importe_Descripteur();

    void SSCommand1_Click();
    void SSCommand2_Click();
    void SSCommand3_Click();
    void SSCommand4_Click();
    void SSCsupprimer_Click();
    void SSCval_Click(int index);
    void SSCgest_Click(int index);
    void SSCedit_Click();
    void FGdsc_lst_DblClick();
    void prn_Click(int index);
    void rep_Click(int index);

    // What each activation does with the Tag: a descriptor from the launch
    // screens (once per opening), a call list from the list editor.
    void Lit_Tag();

    // The field events, from the event filter.
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

    // The current grid row counted from 0 (the first list); the empty row
    // when none is current.
    int Ligne_Courante() const;
    void Selectionne_Ligne(int ligne);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Cree_Onglet_General();
    void Cree_Onglet_Criteres();
    void Cree_Onglet_Listes();
    void Met_Legendes();
    // Shows the record read: fields, labels, boxes and the grid.
    void Affiche_Descripteur();
    void Remplit_Grille();
    // Empties the grid down to its empty row.
    void Vide_Grille();
    void Ecrit_Ligne(int ligne, const QString& texte);
    QString Texte_Ligne_Liste(int entree);
    // Puts the call list that the list editor answered into the current row.
    void Recoit_Liste(const QString& tag);
    // The entry edit of the current row (with the call-list issue).
    void Edite_Liste_Desc();
    // Removes list `entree`: its row, its place in the record.
    void Retire_Liste(int entree);
    // The rule of MaskEdBox`numero` and of Combo1 on leaving, `avant` the
    // text they had when they got the focus.
    void Quitte_Champ(int numero, const QString& avant);
    // Puts `texte` in MaskEdBox`numero`.
    void Montre_Champ(int numero, const QString& texte);
    void Quitte_Combo1(const QString& avant);
    // Asks the server whether descriptor `nom` exists; false when the
    // operator declines to replace it, or the server refused the question
    // (shown).
    bool Remplacement_Accepte(const QString& nom);
    // A local descriptor file for the upload: false when it is not one
    // (told, naming it).
    bool Fichier_Importable(const QString& chemin);
    // Sends the local file as the server's "/DESCR/" & `nom`; false when the
    // upload failed (told).
    bool Envoie_Descripteur(const QString& chemin, const QString& nom);
    // The file dialog of the imports; empty when cancelled.
    QString Choisit_Fichier_Import(const QString& propose);
    void Ferme();

    std::unique_ptr<Descr> descr_;
    bool present_ = false;
    QString nom_lu_;
    // The nature's index as the screen shows it: 0 voice, 1 radio paging.
    int index_nature_ = 0;
};
