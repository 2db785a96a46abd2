#pragma once

// The deletion dialog of a descriptor or a call list: the Tag names it
// ("DESC" or "LIST", then the name). "Oui" deletes it on the server
// (request 244) and drops its name into the bin; the answer is in the Tag:
// "0" deleted, "1" not deleted ("Non", the close box, or a refusal, which
// is shown).

#include <array>
#include <cstdint>

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "platform/Form.h"

class FAAPsupp final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FAAPsupp)

public:
    FAAPsupp();

    QFrame* Cadre1 = nullptr;
    QLabel* Label1 = nullptr;
    // The name; it falls into the bin.
    QLabel* Label2 = nullptr;
    // 0 "info", 1 a descriptor, 2 a call list.
    std::array<QLabel*, 3> Picture2{};
    // 0 the closed bin, 1 the open bin.
    std::array<QLabel*, 2> Picture1{};
    // 0 Oui, 1 Non.
    std::array<QPushButton*, 2> Bouton{};
    // The fall of the name, one step a tick.
    QTimer Timer1;

    // 0 a descriptor, 1 a call list; the name, as the Tag gave them.
    int16_t type() const { return type_; }
    // The top of the name, in twips.
    int haut_label() const { return haut_label_; }
    const QString& nom() const { return nom_; }

    void Bouton_Click(int index);
    void Timer1_Timer();

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    // The first showing takes the kind and the name from the Tag; a later
    // one leaves them.
    void Premiere_Activation();

    bool active_ = false;
    int16_t type_ = 0;
    QString nom_;
    int haut_label_ = 0;
};
