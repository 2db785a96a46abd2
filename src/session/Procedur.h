#pragma once

// The shared services of the editors: the object list loaders, the value
// lists, the key filters and the field checks.

#include <cstdint>
#include <functional>
#include <vector>

#include <QString>

#include "platform/ListeControle.h"
#include "protocol/Bloc.h"
#include "session/Enregistrement.h"
#include "session/Erreurs.h"

// The most objects one list holds: an entry numbers its object with six
// digits (000000 to 999999), so no kind can have more.
constexpr int64_t Nb_Max_Objets_Liste = 1'000'000;

// A list read page by page: request `code` for the objects of kind `type`,
// at most `par_page` entries of `taille` bytes a page (never more than the
// data area holds), from the first entry until a page comes back short. Each
// page goes to `page` as it arrives: its entries, their count, and the
// answer's header. Acceptee when the list was read to its end, or to
// Nb_Max_Objets_Liste entries while the server offered more (the operator is
// told); otherwise how it stopped (a page whose data falls short of its count
// has been shown; a refusal too, unless `refus` leaves it to the caller).
// `parametres` sets the request's other header fields (a name filter) before
// each page is asked for.
Issue Lit_Pages(int32_t code, int32_t type, int par_page, int taille,
                const std::function<void(const uint8_t*, int, const Bloc_Entete&)>& page,
                Refus refus = Refus::Affiche, const Parametres_Entete& parametres = {});

// The same, typed by the entry: Entree_Liste (requests 0 and 206, 157 a
// page), Entree_Campagne (the campaign lists, 170 a page).
template <class Entree>
Issue Lit_Liste_Paginee(int32_t code, int32_t type, int par_page,
                        const std::function<void(const Entree*, int, const Bloc_Entete&)>& page,
                        Refus refus = Refus::Affiche, const Parametres_Entete& parametres = {})
{
    static_assert(alignof(Entree) == 1, "entries are read in place from the data area");
    return Lit_Pages(
        code, type, par_page, sizeof(Entree),
        [&page](const uint8_t* octets, int n, const Bloc_Entete& entete) {
            page(reinterpret_cast<const Entree*>(octets), n, entete);
        },
        refus, parametres);
}

// Object list loaders: the visible items in the first control, the
// technical items (number, date, reference) in the second.
void Charge_Liste_Appli(plat::ListeControle visible, plat::ListeControle technique);
// Returns the language of the last answer read (0 after a refusal).
int16_t Charge_Liste_Son(plat::ListeControle visible, plat::ListeControle technique);
void Charge_Liste_Cellules(plat::ListeControle visible, plat::ListeControle technique);
void Charge_Liste_Trt(plat::ListeControle visible, plat::ListeControle technique);
void Charge_Liste_BV(plat::ListeControle visible, plat::ListeControle technique);
void Charge_Liste_Diffusion(plat::ListeControle visible, plat::ListeControle technique);
// These two leave the hourglass for their caller to reset. The mailbox
// combo's items carry only the last four digits of each reference; the
// whole references, when asked for, come in `references` in item order (-1
// for an entry whose reference is no number).
void Charge_Combo_BV(plat::ListeControle liste, std::vector<int32_t>* references = nullptr);
void Charge_Liste_Autocom(plat::ListeControle liste);

// Value lists.
void Remplit_Classe_BV(plat::ListeControle liste);
void Remplit_Type_BV(plat::ListeControle liste);
void Remplit_Codage(plat::ListeControle liste);
void Remplit_Etat_Agent(plat::ListeControle liste);
void Remplit_Langues(plat::ListeControle liste);
void Remplit_Mois(plat::ListeControle liste);
void Remplit_Jours(plat::ListeControle liste);
void Remplit_Sortie(plat::ListeControle liste);

// Key filters of number fields: the key, or 0 (with a beep) when refused.
int16_t Filtre_Numero(int16_t& touche);
int16_t Filtre_Num_Transfert(int16_t& touche);
// Digits only.
int16_t Filtre_Chiffres(int16_t& touche);

// Object kinds of the generic object requests.
constexpr int16_t Type_Cellule = 0;
constexpr int16_t Type_Annonce = 1;
constexpr int16_t Type_Application = 2;
constexpr int16_t Type_Traitement = 4;

// A link holding this value, or -1, names no object.
constexpr int32_t Lien_16_Bits_Vide = 65535;

// What the server says of a linked object.
struct Libelle_Lie
{
    enum class Issue
    {
        // The link names no object: nothing was asked.
        Aucune,
        // The server refused the lookup.
        Refusee,
        // The number text and the label.
        Trouvee,
        // The link failed (reported; the program ends).
        Lien_Perdu,
    };
    Issue issue = Issue::Aucune;
    QString numero;
    QString libelle;
};

// The label lookup (request 5) of a link of kind `type` holding `valeur`, in
// the console's language: the number text and the first `largeur` characters
// of the label, found only when the answer carries them. An application's
// number is the last three characters of the number field.
Libelle_Lie Cherche_Libelle(int16_t type, int32_t valeur, int largeur = 30);
// The same lookup asked whatever the value, -1 and 65535 included (a
// mailbox asks for its list even when it names none).
Libelle_Lie Demande_Libelle(int16_t type, int32_t valeur, int largeur = 30);

// The server reference of object (kind, number), or -1 when it does not
// exist.
int32_t Existe_Objet(int32_t& numero, int16_t& type);

// The field before the first separator; the source keeps what follows it.
// Without a separator the whole source, left as it is.
QString Extrait_Champ(QString& source, QChar separateur);

// A time typed as HHMM: the text when it is four digits of a valid time,
// else (with a beep) the previous text.
QString Ctrl_Heure(const QString& texte, const QString& precedent);

// The shared references of the pickers and the creation dialog.
constexpr int Taille_Page_Liste = 157;
