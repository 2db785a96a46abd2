#pragma once

// The application editor: the page of the object window that shows one
// voice application's record (number, label, start and end cells, times,
// class, trace, sixteen data pairs), stores each accepted field into the
// record as the operator leaves it, and writes the record back on OK and
// Apply under the number of the object window.

#include <array>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"
#include "protocol/ParApplication.h"
#include "voicemail/Messagerie.h"

class FAppli final : public plat::Form, public Page_Application
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FAppli)

public:
    FAppli();

    QLineEdit* nu = nullptr;
    QLineEdit* lib = nullptr;
    // 0 the start cell, 1 the end cell.
    std::array<QLineEdit*, 2> Nu_Cel{};
    std::array<QLabel*, 2> libelle_Cel{};
    std::array<QPushButton*, 2> bouton1{};
    QLineEdit* Temp_Cnx = nullptr;
    QLineEdit* Tempo_Chiffre = nullptr;
    QLineEdit* Classe = nullptr;
    QComboBox* List_Trace = nullptr;
    std::array<QLineEdit*, Nb_Donnees_Application> Libelle_data{};
    std::array<QLineEdit*, Nb_Donnees_Application> Valeur_data{};
    // OK, Annuler, Appliquer.
    std::array<QPushButton*, 3> Boutons{};
    std::array<QLabel*, 2> Titre{};
    // Captions 0 to 9, then the row numbers 10 ("16") to 25 (" 1").
    std::array<QLabel*, 26> Label1{};
    // The fields, and the buttons below them.
    QWidget* SSPanel1 = nullptr;
    QWidget* Picture2 = nullptr;

    // 1 once a field other than the label or a cleared cell was changed:
    // the next write stamps today's date.
    int16_t Modifie = 0;
    const Par_Application& record() const { return application_; }
    // True once an application was read (OK and Apply write it).
    bool application_lue() const { return lue_; }

    bool Lit_Par_Appli(int32_t reference) override;
    QString Numero_Affiche() const override;
    QString Libelle_Affiche() const override;
    QString Cellule_Debut_Affichee() const override;
    void Lecture_Seule(bool lecture_seule) override;

    // Writes the record; true when the server accepted it.
    bool Ecrire_Application();
    // Looks up the cell typed in Nu_Cel(index), offering to create it.
    void Nu_Cel_Ok(int index);

    // The field handlers.
    void Champ_GotFocus(QWidget* champ);
    void Champ_LostFocus(QWidget* champ);
    // Enter in a cell number.
    void Nu_Cel_Entree(int index);
    void bouton1_Click(int index);
    void Boutons_Click(int index);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* objet, QEvent* e) override;

private:
    void Montre_Lue(bool lue);
    // Leaving the connection time or the inter-digit time-out changed.
    void Quitte_Temps(QLineEdit* boite, const QString& avant);
    // The reference of the cell in Nu_Cel(index): 65535 when empty, -1 when
    // the server has no such cell.
    int32_t Reference_Cellule(int index);

    Par_Application application_{};
    bool lue_ = false;
    // The application of an application mailbox: shown, not edited.
    bool lecture_seule_ = false;
    // A field handler is running: the focus changes it makes are its own.
    bool en_traitement_ = false;
    // The trace item when the list got the focus.
    int trace_avant_ = 0;
};
