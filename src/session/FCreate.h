#pragma once

// The creation dialog: a new cell, application or mailbox under the number
// given in the tag; answers "0" created (Ref_Objet holds the new object's
// reference), "-1" refused by the server, "1" cancelled.

#include <array>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/Form.h"

class FCreate final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FCreate)

public:
    FCreate();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* lib = nullptr;
    QGroupBox* Cadre1 = nullptr;
    QLabel* libelle = nullptr;
    // OK, Annuler, Liste (the model object).
    std::array<QPushButton*, 3> Bouton{};

    int32_t numero() const { return numero_; }
    int32_t reference_modele() const { return modele_; }

    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    void Prepare();

    int32_t numero_ = 0;
    int32_t modele_ = -1;
    int16_t etat_ = 6;
};

// Offers to create object `numero` of kind `type`: sets Type_Objet_Courant,
// shows the creation dialog modally and unloads it. True when the object was
// created (Ref_Objet then holds its reference).
bool Propose_Creation(int16_t type, int32_t numero);
