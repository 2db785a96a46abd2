#pragma once

// The voicemail subsystem's shared state, reached through Messagerie(): the
// pages of the object window that are loaded, and its number box. Also what
// the object window asks of the application page it hosts, which the
// applications subsystem registers under "FAppli".

#include <array>
#include <cstdint>

#include <QPointer>
#include <QString>

#include "platform/Form.h"
#include "protocol/ParBV.h"

class QLabel;
class QLineEdit;

// Slots of Onglet_Charge, one per page of the object window: the mailbox's
// main page, forwarding, the three call-back pages, announcements,
// operation, the distribution list's content, the application page.
constexpr int Onglet_BV = 0;
constexpr int Onglet_Renvoi = 1;
constexpr int Onglet_Rappel = 2; // 2, 3, 4: call-back pages 1 to 3
constexpr int Onglet_Annonce = 5;
constexpr int Onglet_Exploit = 6;
constexpr int Onglet_Liste = 7;
constexpr int Onglet_Appli = 8;
constexpr int Nb_Onglets = 9;
constexpr int Nb_Rappels_Onglets = 3;

// The modes of the object window (Type_Objet_Courant).
constexpr int16_t Mode_Application = 2;
constexpr int16_t Mode_Boite_Vocale = 5;
constexpr int16_t Mode_Parametres_DAA = 20;

// Mode_Saisie_BV: a mailbox just created (its key is chosen here), or one
// that exists (its key can only be reset).
constexpr int16_t Saisie_Creation = 6;
constexpr int16_t Saisie_Existante = 7;

class Page_Boite;

struct Etat_Messagerie
{
    // 1 for each page of the object window that is loaded.
    std::array<int16_t, Nb_Onglets> Onglet_Charge{};
    // The object window's number box and label while the window is loaded.
    QPointer<QLineEdit> Choix_NBV;
    QPointer<QLabel> Choix_Libelle;
    // The object window while it is loaded.
    QPointer<plat::Form> Fenetre;
    // The mailbox being edited: every mailbox page edits it in place.
    ::Par_BV Par_BV{};
    int16_t Mode_Saisie_BV = Saisie_Existante;
    // Which call-back page a filler works on.
    int16_t Instance_Transfert = 0;
    // The three call-back pages, each created when first shown.
    std::array<QPointer<plat::Form>, Nb_Rappels_Onglets> Forms_Transfert{};
    // The loaded page of each slot of Onglet_Charge: a page sets its own
    // entry when it loads and clears it when it unloads, beside its
    // Onglet_Charge entry.
    std::array<QPointer<plat::Form>, Nb_Onglets> Pages{};
};

// A mailbox page other than the main one: Lit_BV refreshes it from Par_BV
// when it is loaded (forwarding, call-back, announcements, operation).
class Page_Boite
{
public:
    Page_Boite() = default;
    virtual ~Page_Boite() = default;
    Page_Boite(const Page_Boite&) = delete;
    Page_Boite& operator=(const Page_Boite&) = delete;
    Page_Boite(Page_Boite&&) = delete;
    Page_Boite& operator=(Page_Boite&&) = delete;

    // Shows the page's fields from Par_BV, with its own label requests.
    virtual void Affiche_BV() = 0;
};

// What the mailbox pages ask of the object window (FMVParent_BV).
class Fenetre_Objet
{
public:
    Fenetre_Objet() = default;
    virtual ~Fenetre_Objet() = default;
    Fenetre_Objet(const Fenetre_Objet&) = delete;
    Fenetre_Objet& operator=(const Fenetre_Objet&) = delete;
    Fenetre_Objet(Fenetre_Objet&&) = delete;
    Fenetre_Objet& operator=(Fenetre_Objet&&) = delete;

    // Brings the tab strip of a mailbox type to the front: 0 for types 0
    // and 1, 1 for a distribution list, 2 for an application mailbox.
    virtual void Place_Onglets(int strip) = 0;
    // Unloads the page of slot `onglet` of Onglet_Charge when it is loaded
    // (Onglet_Rappel + i for call-back page i).
    virtual void Decharge_Onglet(int onglet) = 0;
};

// The object window while it is loaded, nullptr otherwise.
Fenetre_Objet* Fenetre_Objet_Chargee();

// The main page's number and label texts (N_BV and libelle), which the
// object window shows after a mailbox is read.
QString Numero_BV_Affiche();
QString Libelle_BV_Affiche();
// The main page's list of a list mailbox as it shows it (Lib_dif): its
// number, three blanks, its name.
QString Lib_dif_Affiche();

// The OK (0), Annuler (1) and Appliquer (2) buttons of every mailbox page:
// the mailbox under the object window's number is written whole; OK closes
// the object window after an accepted write, Annuler without writing.
void Clic_Bouton_Boite(int index);

// Reads mailbox `reference` into Par_BV and shows it on the loaded pages;
// false when the server refused it (shown; Par_BV and the pages keep what
// they held).
bool Lit_BV(int32_t reference);
// Writes Par_BV as mailbox `reference` (re-read first, dated today); true
// when the server accepted it.
bool Ecrit_BV(int32_t reference);
// Shows the list and the two greetings of a distribution-list mailbox, as
// Par_BV names them, on the main page; false when the link failed.
bool Affiche_Liens_Liste();
// Shows the frames and the strip of the mailbox type and unloads the pages
// the type does not use.
void Ouvre_Forms_Type_BV(int16_t type);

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
    // The start cell as the mailbox page shows it: its number, three
    // blanks, its label.
    virtual QString Cellule_Debut_Affichee() const = 0;
    // Shown only (no field to edit, no button to write): the application
    // of an application mailbox.
    virtual void Lecture_Seule(bool lecture_seule) = 0;
};
