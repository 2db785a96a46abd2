#pragma once

// The missing-file dialog: the server has no file for the descriptor or the
// call list named in the Tag ("DESC" or "LIST", then the name); the operator
// chooses to create it, import it or give up. The answer is in the Tag
// ("CREER", "IMPOR", "ANNUL") and the dialog stays loaded, hidden, until the
// caller unloads it.

#include <array>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "platform/Form.h"

class FAAPcred final : public plat::Form
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FAAPcred)

public:
    FAAPcred();

    QFrame* SSPanel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    // The fixed picture, and the picture of the kind of object.
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    // 0 create, 1 import, 2 cancel.
    std::array<QPushButton*, 3> Bouton{};

    // The picture's resource name shown in Image2.
    const QString& image() const { return image_; }

    void Bouton_Click(int index);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(bool& cancel) override;
    void showEvent(QShowEvent* e) override;

private:
    // Takes the kind and the name from the Tag.
    void Prepare();

    QString image_;
};
