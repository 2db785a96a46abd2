#pragma once

// The content of a distribution-list mailbox's list: the second page of the
// object window for such a mailbox. It shows the list's label and date and
// one line per member mailbox, and edits nothing; the list is read again
// each time the page is brought to the front.

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "platform/Form.h"
#include "voicemail/Messagerie.h"

class FMV_BV20 final : public plat::Form, public Page_Boite
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FMV_BV20)

public:
    FMV_BV20();

    QLabel* Titre = nullptr;
    QListWidget* Contenu_ListDif = nullptr;
    QGroupBox* Cadre1 = nullptr;

    // Reads the list that Par_BV names and shows it: the object window calls
    // it each time it brings this page to the front.
    void Activate();
    // The same, for the mailbox read.
    void Affiche_BV() override;

protected:
    void Form_Load() override;
    // On its own (not in the object window), the page shows its list when
    // it is first shown.
    void Form_Activate() override;
    void Form_Unload() override;

private:
    bool en_lecture_ = false;
};
