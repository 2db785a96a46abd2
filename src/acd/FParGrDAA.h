#pragma once

// The groups page of the object window's ACD mode: four of the eight ACD
// groups side by side (groups 1 to 4 or 5 to 8), each column editing its
// group of the shared ACD record in memory. Two buttons of each column open
// a frame over the page: the opening hours and closing days of the group,
// and its waiting options (ordinary console) or its call handling (ACD
// console). A frame stores into the record only by its own Ok or Apply; the
// page's OK and Apply write the whole record with the groups' section.

#include <array>
#include <cstdint>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include "platform/Form.h"
#include "protocol/ParGenDAA.h"

class FParGrDAA final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FParGrDAA)

public:
    static constexpr int Nb_Colonnes = 4;
    static constexpr int Nb_Jours_Montres = 15;
    static constexpr int Nb_Heures = Nb_Plages_DAA * Nb_Creneaux_DAA;

    FParGrDAA();

    // ---- The page ----------------------------------------------------------
    QWidget* Picture1 = nullptr;
    std::array<QLabel*, Nb_Colonnes> Titre{};
    // The line headings (0 to 11) and the waiting frame's labels (18, 20, 21).
    std::array<QLabel*, 22> Label2{};
    // 0 to 3: "ouvert/fermé" beside Command2; 8 to 11: "Après".
    std::array<QLabel*, 12> Label1{};
    std::array<QLineEdit*, Nb_Colonnes> libel{};
    std::array<QPushButton*, Nb_Colonnes> Command2{};
    std::array<QPushButton*, Nb_Colonnes> Command3{};
    std::array<QLineEdit*, Nb_Colonnes> ctsof{};
    std::array<QLineEdit*, Nb_Colonnes> lgfil{};
    std::array<QComboBox*, Nb_Colonnes> mrech{};
    std::array<QLineEdit*, Nb_Colonnes> gpdeb{};
    std::array<QLineEdit*, Nb_Colonnes> tpdeb{};
    std::array<QLabel*, Nb_Colonnes> Secondes{};
    std::array<QLineEdit*, Nb_Colonnes> repor{};
    std::array<QLineEdit*, Nb_Colonnes> prior{};
    std::array<QComboBox*, Nb_Colonnes> fetat{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    // ---- Opening hours and closing days -------------------------------------
    QFrame* SSPanel2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    std::array<QLabel*, Nb_Plages_DAA> THjour{};
    // 0 to 13: "1 :" and "2 :" of the days; 14 + i: the closing day's row.
    std::array<QLabel*, 14 + Nb_Jours_Montres> Labelth{};
    // Slot s of day d is THeure(4d + s).
    std::array<QLineEdit*, Nb_Heures> THeure{};
    std::array<QLineEdit*, Nb_Jours_Montres> JFjj{};
    std::array<QLineEdit*, Nb_Jours_Montres> JFmm{};
    std::array<QLineEdit*, Nb_Jours_Montres> JFaa{};
    std::array<QLineEdit*, Nb_Jours_Montres> JFlib{};
    std::array<QPushButton*, 3> BoutonCO{};

    // ---- Waiting options (0) and call handling (1) --------------------------
    std::array<QFrame*, 2> SSPanel3{};
    QLabel* Label12 = nullptr;
    QCheckBox* diran = nullptr;
    QCheckBox* Ditpa = nullptr;
    QCheckBox* Chran = nullptr;
    QLineEdit* dumoy = nullptr;
    std::array<QPushButton*, 3> BoutonOA{};

    QLabel* Label9 = nullptr;
    std::array<QLabel*, 4> LabelGA{};
    QFrame* Frame1 = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* Frame3 = nullptr;
    std::array<QRadioButton*, 3> OptDissuasion{};
    std::array<QRadioButton*, 3> OptFermeture{};
    std::array<QRadioButton*, 3> OptEchap{};
    // (0) the transfer number; (1) and (2) the group's mailbox, shown only.
    std::array<QLineEdit*, 2> MBDissuasion{};
    std::array<QLineEdit*, 2> MBfermeture{};
    std::array<QLineEdit*, 3> MBEchap{};
    QCheckBox* CkEchapement = nullptr;
    std::array<QPushButton*, 3> BoutonGA{};

    // The group shown in column 0 (0 or 4), the group of the open frame, and
    // a box's text when it got the focus.
    int16_t Premier_Groupe = 0;
    int16_t Groupe_Courant = 0;
    QString Ancien_Texte;
    // The opening slots as their frame showed them from the record.
    std::array<QString, Nb_Heures> Heure_Affichee{};

    // Shows groups premier + 1 to premier + 4 (premier 0 or 4), from the
    // record in memory; an open frame closes unstored.
    Q_INVOKABLE void Affiche_data(int premier);

    void Affiche_ouverture(int16_t groupe);
    void Ecriture_ouverture();
    void Affiche_attente(int16_t groupe);
    void Ecriture_attente();
    void Affiche_gestion_appel(int16_t groupe);
    void Ecriture_gestion_appel();

    // The handlers of the editor fields.
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);

    void mrech_Click(int index);
    void fetat_Click(int index);
    void Command2_Click(int index);
    void Command3_Click(int index);
    void Boutons_Click(int index);
    void BoutonCO_Click(int index);
    void BoutonOA_Click(int index);
    void BoutonGA_Click(int index);
    void diran_Click();
    void Ditpa_Click();

    // The major server version: the version text up to its first "."; 0
    // without one.
    static int Version_Majeure();

protected:
    void Form_Load() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Construit_Page();
    void Construit_Ouverture();
    void Construit_Attente();
    void Construit_Gestion();
    void Textes_Ouverture();
    void Textes_Gestion();
    // Shows one frame over the page (or none, -1 for the page).
    void Montre_Cadre(QFrame* cadre);

    // A column box left: stores it into its group.
    void Quitte_Colonne(QLineEdit* ligne);
    // A box of the opening-hours frame left.
    void Quitte_Ouverture(QLineEdit* ligne);
    // Box (0) of a transfer-number family left, or changed.
    void Quitte_Numero(QLineEdit* numero, const std::array<QRadioButton*, 3>& options);
    // The box that has the focus (or, before the window has it, `champ`)
    // keeps, as its text on entry, what it shows now.
    void Rafraichit_Ancien_Texte(QLineEdit* champ = nullptr);

    // The box whose text on entry Ancien_Texte holds: leaving another one
    // (one the focus came back to with the window) stores nothing.
    QPointer<QWidget> entre_;

    Groupe_DAA& Groupe(int16_t g);
};
