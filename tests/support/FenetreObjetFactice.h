#pragma once

// An object window for the mailbox pages' tests: its number box and label
// stand where the pages look for them, and it records, in order, which
// strip it was asked to raise and which pages to unload.

#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>

#include "platform/Form.h"
#include "voicemail/Messagerie.h"

class FenetreObjetFactice final : public plat::Form, public Fenetre_Objet
{
public:
    FenetreObjetFactice()
    {
        Choix_NBV = new QLineEdit(this);
        Choix_Libelle = new QLabel(this);
    }

    void Place_Onglets(int strip) override { journal.push_back("strip " + std::to_string(strip)); }
    void Decharge_Onglet(int onglet) override
    {
        journal.push_back(std::to_string(onglet));
        Messagerie().Onglet_Charge[static_cast<size_t>(onglet)] = 0;
    }

    // Takes its place in the voicemail state.
    void Installe()
    {
        Load();
        Messagerie().Fenetre = this;
        Messagerie().Choix_NBV = Choix_NBV;
        Messagerie().Choix_Libelle = Choix_Libelle;
    }

    QLineEdit* Choix_NBV = nullptr;
    QLabel* Choix_Libelle = nullptr;
    std::vector<std::string> journal;
};
