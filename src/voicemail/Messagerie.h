#pragma once

// The voicemail subsystem's shared state, reached through Messagerie(): the
// pages of the object window that are loaded, and its number box. Also what
// the object window asks of the application page it hosts, which the
// applications subsystem registers under "FAppli".

#include <array>
#include <cstdint>

#include <QPointer>
#include <QString>

class QLineEdit;

// Slots of Onglet_Charge: the mailbox's main page, the application page.
constexpr int Onglet_BV = 0;
constexpr int Onglet_Appli = 8;
constexpr int Nb_Onglets = 9;

// The modes of the object window (Type_Objet_Courant).
constexpr int16_t Mode_Application = 2;

struct Etat_Messagerie
{
    // 1 for each page of the object window that is loaded.
    std::array<int16_t, Nb_Onglets> Onglet_Charge{};
    // The object window's number box while the window is loaded.
    QPointer<QLineEdit> Choix_NBV;
};

Etat_Messagerie& Messagerie();
// A fresh state (tests start each case from one).
void Reinitialise_Messagerie();

// The application page of the object window.
class Page_Application
{
public:
    Page_Application() = default;
    virtual ~Page_Application() = default;
    Page_Application(const Page_Application&) = delete;
    Page_Application& operator=(const Page_Application&) = delete;
    Page_Application(Page_Application&&) = delete;
    Page_Application& operator=(Page_Application&&) = delete;

    // Reads the application whose server reference is given and shows it,
    // its cells looked up; a refusal is shown and the label shows stars.
    virtual bool Lit_Par_Appli(int32_t reference) = 0;
    // The number and the label the page shows.
    virtual QString Numero_Affiche() const = 0;
    virtual QString Libelle_Affiche() const = 0;
};
