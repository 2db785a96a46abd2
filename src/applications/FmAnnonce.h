#pragma once

// The announcement editor: an announcement, by number and language, created,
// modified, cleared of its recording, deleted or duplicated into another
// number. A mode is chosen on the status bar; the number is typed or picked;
// OK or Apply carries the mode out. From the modification mode the recording
// of the announcement read can be handed to the prompt editor, a companion
// program installed beside the console.

#include <array>
#include <cstdint>

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/Form.h"
#include "protocol/Annonce.h"
#include "protocol/ParGeneraux.h"
#include "session/Erreurs.h"

// The list entries of the voice codings and gain corrections and the words
// they stand for; a word outside the table shows as entry 0, and entry 0 or
// no entry writes the first word.
int Codage_Vers_Index(int16_t codage);
int16_t Index_Vers_Codage(int index);
int Gain_Vers_Index(int16_t gain);
int16_t Index_Vers_Gain(int index);

// The length of a recording (units of 16 ms) as "hh:mm:ss", a started second
// counting whole.
QString Texte_Duree(int32_t duree);

class FmAnnonce final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FmAnnonce)

public:
    FmAnnonce();

    // The modes.
    enum : int16_t
    {
        Mode_Modification = 0,
        Mode_Effacement = 1,
        Mode_Destruction = 2,
        Mode_Creation = 3,
        Mode_Duplication = 4,
        Mode_Aucun = 5
    };
    // The status bar's panels, numbered from 1 (1 and 7 are blank).
    static constexpr int Nb_Panneaux = 8;

    QFrame* StatusBar1 = nullptr;
    std::array<QToolButton*, Nb_Panneaux> Panneau{};
    QFrame* SSPanel1 = nullptr;
    QLabel* Picture1 = nullptr;

    QGroupBox* Cadre_ent = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QLabel*, 6> Label2{};
    QLineEdit* Nu_Msg = nullptr;
    QComboBox* List_Msg = nullptr;
    QPushButton* Bouton_list = nullptr;
    QPushButton* Bouton_edit = nullptr;

    QGroupBox* cadre = nullptr;
    QLineEdit* lib = nullptr;
    QLabel* Tp_msg = nullptr;
    QLabel* date_msg = nullptr;
    QComboBox* List_Codage = nullptr;
    QComboBox* List_Gain = nullptr;

    QFrame* cadre_bt = nullptr;
    // Ok, Appliquer, Annuler.
    std::array<QPushButton*, 3> Bouton{};

    QFrame* cadre_copy = nullptr;
    // 0 source, 1 destination.
    std::array<QGroupBox*, 2> Label5{};
    std::array<QLineEdit*, 2> Nu_copy{};
    std::array<QPushButton*, 2> Bt_liste{};
    // Label, duration and coding of the source (0 to 2), then of the
    // destination (3 to 5).
    std::array<QLabel*, 6> Label4{};
    std::array<QLabel*, 8> Label3{};
    QLabel* Label6 = nullptr;

    int16_t Mode_Annonce = Mode_Aucun;
    // The server path of the voice file of the announcement last read.
    QString Path_Msg;
    // The prompt editor's program (config.ini, section CONFIG, key Wavorn:
    // its folder), and whether it was there when the screen opened.
    QString Chemin_Wavorn;
    bool Editeur_Present = false;
    const Annonce& record() const { return annonce_; }
    const Par_generaux& parametres() const { return par_generaux_; }

    // A click on panel `panneau` (1 to 8) of the status bar.
    void StatusBar1_PanelClick(int panneau);
    // The number field and the duplication fields.
    void Champ_GotFocus(QLineEdit* champ);
    void Champ_LostFocus(QLineEdit* champ);
    void Champ_Entree(QLineEdit* champ);
    void Bouton_Click(int index);
    void Bouton_list_Click();
    // Another language chosen for the number shown.
    void List_Msg_Click();
    void Bt_liste_Click(int index);
    // The prompt editor on the announcement read, then the announcement read
    // again; only after a successful read of the number.
    void Bouton_edit_Click();

    // Fetches the announcement's voice file into the working folder, runs
    // the prompt editor on it with the console minimised, and sends the file
    // back when the editor changed it.
    void ExecuteAndWaitWavorn();

    void Prepare_Mode_Annonce();
    // Reads and shows the announcement of the number field; true when read.
    bool Lire_Annonce();
    bool Lire_Annonce_Copie(int index);
    // Carries out the mode; false when the server refused a request (the
    // fields stay as they are).
    bool Appliquer_Annonce();

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Kinds of Detruire_Effacer_Annonce.
    enum
    {
        Effacement = 0,
        Destruction = 1,
        Numero_Invalide = 2
    };
    enum
    {
        Introuvable = 0,
        Deja_Repertoriee = 1
    };
    // Request 4 for the number of `champ`, its refusal not shown.
    Issue Demande_Annonce(const QLineEdit* champ);
    void Vider_Annonce();
    bool Detruire_Effacer_Annonce(int kind);
    void Message_Recherche(int kind);
    void Nu_Msg_Verifie();
    void Nu_copy_Verifie(int index);
    // The check of the number field or a duplication field.
    void Verifie(QLineEdit* champ);
    // The record from the screen, stamped with today's date, written.
    bool Ecrit_Annonce();
    void Montre_Boutons_Copie();
    void Montre_Panneau(int panneau);
    int32_t Numero(const QLineEdit* champ) const;
    int32_t Langue() const { return List_Msg->currentIndex(); }
    void Recherche_Editeur();
    // The number shown was read (true) or not: the editor button follows.
    void Annonce_Lue(bool lue);
    void Fixe_Taille();
    // The buttons panel shown and its OK and Apply enabled, or neither.
    void Montre_Boutons(bool visibles);
    // The fields of the announcement emptied: what they showed is not the
    // announcement of the number.
    void Vide_Champs();

    Annonce annonce_{};
    Par_generaux par_generaux_{};
    // The duplication numbers read (both: the buttons show).
    std::array<bool, 2> copie_lue_{};
    // The last read of the number field succeeded: Path_Msg is its file.
    bool annonce_lue_ = false;
    // A field handler is running: the focus changes it makes are its own.
    bool en_traitement_ = false;
};
