#pragma once

// The cell editor: a cell picked by number, its record read from the server
// and shown on three tabs, every link looked up as it is typed (a missing
// cell or application may be created on the spot), the record written back
// by OK and Apply, the cell deleted by "Supprimer".

#include <array>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>

#include "platform/Form.h"
#include "protocol/Cellule.h"

class FCellule final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FCellule)

public:
    FCellule();

    QLabel* Tcellule = nullptr;
    QLineEdit* MBCellule = nullptr;
    // 0 the cell picker, 1 "Supprimer".
    std::array<QPushButton*, 2> Bouton{};
    QLineEdit* Lcellule = nullptr;
    QTabBar* TabStrip1 = nullptr;
    QStackedWidget* Onglets = nullptr;
    std::array<QWidget*, 3> fraTab{};
    // Frame1 to Frame11.
    std::array<QGroupBox*, 11> Frame{};
    // Ok, Annuler, Appliquer.
    std::array<QPushButton*, 3> SSCval{};

    QComboBox* C1exploit = nullptr;
    QComboBox* C1observ = nullptr;
    QLineEdit* MBappli = nullptr;
    QPushButton* SSCAppli = nullptr;
    QLabel* Lappli = nullptr;
    std::array<QLineEdit*, Nb_Annonces_Cellule> MBann{};
    std::array<QPushButton*, Nb_Annonces_Cellule> SSCann{};
    std::array<QLabel*, Nb_Annonces_Cellule> Lann{};
    QLineEdit* MB1dif = nullptr;
    QLineEdit* MB1sil = nullptr;
    QCheckBox* CK1saisi = nullptr;
    QLineEdit* MB1att = nullptr;
    std::array<QLineEdit*, Nb_Cellules_Cellule> MBcel{};
    std::array<QPushButton*, Nb_Cellules_Cellule> SSCcel{};
    std::array<QLabel*, Nb_Cellules_Cellule> Lcel{};
    std::array<QLineEdit*, Nb_Traitements_Cellule> MBtrt{};
    std::array<QPushButton*, Nb_Traitements_Cellule> SSCtrt{};
    std::array<QLabel*, Nb_Traitements_Cellule> Ltrt{};
    std::array<QLineEdit*, Nb_Codes_Cellule> MB2num{};
    std::array<QLineEdit*, Nb_Donnees_Cellule> MBlib{};
    std::array<QLineEdit*, Nb_Donnees_Cellule> MBdon{};

    // The server reference of the cell on the screen.
    int32_t Ref_Cellule = 0;
    const Cellule& record() const { return cellule_; }
    // True while the screen shows a cell that was read (OK and Apply write it).
    bool cellule_lue() const { return lue_; }

    // Shows a linked object's number and label, or stars when the server
    // refuses the lookup; a link to nothing leaves both fields as they are.
    void read_irlib(int16_t type, int32_t valeur, QLineEdit* numero, QLabel* libelle);
    void Efface_cellule();
    int16_t Lire_Cellule();
    int16_t Ecrire_Cellule();
    void Afficher_Onglet(int index);

    // The field handlers (number field, link fields, code fields).
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    // Enter in a field.
    void Champ_Entree(QWidget* champ);
    void Bouton_Click(int index);
    void SSCval_Click(int index);
    // The picker button beside a link field.
    void Choix_Lien(QLineEdit* champ);

protected:
    void Form_Load() override;
    void Form_QueryUnload(bool& cancel) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // One link field: the object kind it names and its slot in the record.
    struct Lien
    {
        int16_t type;
        int slot;
        QLineEdit* champ;
        QPushButton* bouton;
        QLabel* libelle;
    };
    const Lien* Lien_De(const QWidget* champ) const;
    int32_t Valeur(const Lien& lien) const;
    void Met_Valeur(const Lien& lien, int32_t valeur);
    // Where the focus goes once the link holds a known object.
    QWidget* Suivant(const Lien& lien) const;

    void MBCellule_LostFocus();
    void Lien_LostFocus(const Lien& lien);
    void Code_LostFocus(int index);
    void Montre_Lue(bool lue);
    void Montre_Suppression(int numero);
    void Ecran_Vers_Enregistrement();

    // The captions of the frames' contents.
    struct Titres
    {
        QLabel *texploi, *tobserv, *tappli, *tann, *tdif, *tsil, *ldif, *lsil, *tatt, *latt, *tcel,
            *trtrt, *trcel, *t2num1, *t2num2, *t2num3, *t2num4, *t2num5, *t3trt1, *t3trt2, *t3trt3,
            *t3trt4, *t3trt5;
    };
    Titres t_{};
    Cellule cellule_{};
    std::vector<Lien> liens_;
    bool lue_ = false;
    // A field handler is running: the focus changes it makes are its own.
    bool en_traitement_ = false;
};
