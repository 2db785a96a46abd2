#pragma once

// The mailbox's main page in the object window: number, labels, type,
// class, language, the owner's key, the durations and message limits, and
// by type the two greetings with the distribution list, or the application.
// Every field goes into Par_BV as the operator leaves it; Lit_BV fills the
// page after a read, and OK and Apply write the whole mailbox.

#include <array>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"
#include "voicemail/Liens_Boite.h"

class FMV_BV final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMV_BV)

public:
    FMV_BV();

    QGroupBox* Cadre1 = nullptr;
    QGroupBox* CadreType0 = nullptr;
    QGroupBox* CadreType2 = nullptr;
    QGroupBox* CadreType3 = nullptr;
    QLabel* Image1 = nullptr;
    // Number, label, short label, type, class.
    std::array<QLabel*, 5> Label1{};
    // Seconds, minutes.
    std::array<QLabel*, 2> Label2{};
    // The rows of the type frames.
    std::array<QLabel*, 11> Label3{};

    QLineEdit* N_BV = nullptr;
    QLineEdit* libelle = nullptr;
    QLineEdit* Libelle_Abrege = nullptr;
    QComboBox* List_BVType = nullptr;
    QComboBox* List_BVClasse = nullptr;
    QComboBox* List_Langue = nullptr;
    QLineEdit* CodeSecret = nullptr;
    QLineEdit* DureeMaxMsg = nullptr;
    QLineEdit* DureeMaxBV = nullptr;
    QLineEdit* NbMaxMsgTotal = nullptr;
    QLineEdit* NbMaxMsgArchive = nullptr;
    // The greeting on entry and the owner's greeting.
    std::array<QPushButton*, 2> bouton_msg{};
    std::array<QLabel*, 2> libel{};
    QPushButton* bouton_dif = nullptr;
    QLabel* Lib_dif = nullptr;
    QPushButton* bouton_app = nullptr;
    QLabel* Lib_app = nullptr;
    QLabel* libelle_Cel = nullptr;
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};

    // Shows the frames of a mailbox type (0 to 3; another value changes
    // nothing).
    void Montre_Cadres(int16_t type);
    // Shows the key of Par_BV: in clear as the default key while the
    // mailbox is being created, masked otherwise.
    void Affiche_Code();

    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    void Champ_Entree(QWidget* champ);
    // The operator's choice of a type: the type's frames, strip and pages,
    // and for a distribution list the labels of its links.
    void List_BVType_Click();
    // The type's frames, strip and pages only (a mailbox read asks the
    // labels itself).
    void Change_Type();
    void List_BVClasse_Click();
    void List_Langue_Click();
    // The key box's keys: false when the key is dropped.
    bool CodeSecret_KeyDown(int touche, Qt::KeyboardModifiers modifs);
    bool CodeSecret_KeyPress(const QString& texte, int touche);
    void bouton_app_Click();
    void bouton_dif_Click();
    void bouton_msg_Click(int index);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    // Step 1 of a picker: with a link shown, asks whether to remove it
    // ("0"), change it ("1") or leave it ("2"); empty: change.
    Choix_Lien Modifie_Ou_Supprime(const QLabel* lien);

    // A handler is running: the focus changes it makes are its own.
    bool en_traitement_ = false;
};
