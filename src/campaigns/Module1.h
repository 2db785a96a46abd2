#pragma once

// The campaign module: the request routines that the campaign screens share
// (the campaign object lists, the label look-ups beside typed numbers, a
// call list's label, the next campaign index of a descriptor, the campaign
// error box) and the field and path helpers of the campaign forms. The
// look-ups leave their texts in Module1()'s fixed-width texts.

#include <array>
#include <cstdint>

#include <QString>

#include "platform/ListeControle.h"

class QLineEdit;
struct Bloc_Entete;

// A text of `N` characters: an assignment pads with blanks on the right and
// cuts what is longer.
template <int N> class Texte_Fixe
{
public:
    Texte_Fixe() : texte_(N, u' ') {}
    Texte_Fixe& operator=(const QString& texte)
    {
        texte_ = texte.leftJustified(N, u' ', true);
        return *this;
    }
    const QString& texte() const { return texte_; }
    operator const QString&() const { return texte_; }

private:
    QString texte_;
};

struct Etat_Module1
{
    // The number of the object found, as the server spells it, or the
    // filler of a failed look-up.
    Texte_Fixe<6> Num_Objet;
    // The label of the object or information found, or a filler of stars;
    // also the forms' scratch text between a call and its use.
    Texte_Fixe<32> Nom_Objet;
    // The label of a call list, or a filler.
    Texte_Fixe<32> Lib_Liste;
    // The names of the natures of information: 0 voice, 1 radio paging.
    std::array<QString, 3> Noms_Nature;
    // The names of the call-list types 1 to 4, 16 characters each.
    std::array<QString, 4> Types_Liste;
};

// The campaign module's state of the run; tests start from a fresh one.
Etat_Module1& Module1();
void Reinitialise_Module1();

// A number as its text with the sign position: a blank before a value of 0
// or more (" 0", "-2").
QString Texte_Signe(int32_t valeur);

// The nine outcomes of a call (complete listening to anomaly), in the
// order of the descriptor's repetition criteria and of the results' counts,
// and the caption of outcome `i` from the language texts.
constexpr int Nb_Issues_Appel = 9;
QString Libelle_Issue_Appel(int i);

// Fills Noms_Nature and Types_Liste from the language texts.
void Charge_Noms_Campagne();

// Fills the two lists with the campaign objects that request `code` lists
// (220 descriptors, 230 call lists, 240 campaigns, 242 the campaigns of the
// descriptor named by `filtre`): name and label in `visible`, the name alone
// in `technique`. A refused page adds nothing more and is not shown.
void Charge_Liste_Campagne(int16_t code, const QString& filtre, plat::ListeControle visible,
                           plat::ListeControle technique);

// The label look-up of an object of kind `type` by its reference, or by its
// number when the reference is -1 (the reference found is written back).
// 0 when found or when nothing names an object (both -1, or either 65535:
// both texts blank, nothing asked); 3 when the server does not know it (the
// texts hold the fillers of stars); 1 after a link failure.
int16_t Rech_Objet_Campagne(int32_t type, int32_t& reference, int32_t numero);

// The application look-up on the number held in Num_Objet, offering to
// create an application that does not exist; a refusal or a cancelled
// creation puts back the field's text from before editing into Num_Objet
// and answers false: the number typed was refused.
bool Rech_Nom_Objet();

// An application number typed into a field: checked by Rech_Nom_Objet
// (with `avant`, the field's text from before editing, put back when the
// server refuses the number or its creation is declined), then named by
// Rech_Objet_Campagne. The digits the field keeps (empty when it comes back
// empty: nothing is then named), the name, and whether the number typed
// was taken: the field's leave refused it otherwise.
struct Application_Saisie
{
    QString numero;
    QString nom;
    bool accepte = false;
};
Application_Saisie Verifie_Application_Saisie(const QString& chiffres, const QString& avant);

// The label of the information `identifiant` of `nature` (0 a voice prompt,
// 2 a radio-paging sequence of application `application`; 1 is taken as 2,
// also in the caller's variable) into Nom_Objet: blank when refused, stars
// for a sequence number above 16 (nothing asked). Always 0.
int32_t Lit_Libelle_Information(int32_t identifiant, int32_t& nature, int32_t application);

// The label of call list `nom` into Lib_Liste: 0 when the server has the
// list's file; 1 for an empty name (blanks, nothing asked) or a list the
// server does not have (stars).
int32_t Lit_Libelle_Liste(const QString& nom);

// The next free campaign index of descriptor `nom`, as the index field
// shows it (" 4"); "1" for an empty name, or after a refusal (shown).
QString Lit_Indice_Campagne(const QString& nom);

// The message box of a refused campaign request, from the answer's code.
void Affiche_Erreur_Campagne(const Bloc_Entete& entete);
// Its text for a code: the campaign's own texts, else the code in
// hexadecimal.
QString Texte_Erreur_Campagne(uint32_t code);

// The box that refuses a FAX descriptor, which this console does not run.
void Affiche_Refus_Fax();

// ---- Field and path helpers -------------------------------------------------

// The path when every component after its first "/" exists; an empty text
// when the path holds no "/" or a component cannot be found. The trailing
// "/" is dropped.
QString Chemin_Court(const QString& chemin);
// The name of the last component of an existing path; empty when none.
QString Nom_Court(const QString& chemin);
// The text before the first `separateur`, or the whole text.
QString Avant_Separateur(const QString& texte, const QString& separateur);

// A descriptor name typed into a name field is cut to its first 8
// characters when the field is left (one taken from a picker keeps its 13):
// cuts the text of `champ` so, and says whether that changed it.
constexpr int Largeur_Nom_Saisi = 8;
bool Coupe_Nom_Saisi(QLineEdit* champ);

// A masked time field ("__:__", as shown, "_" for untyped positions): the
// value when it is acceptable, else the previous text after a beep.
QString Ctrl_Heure_Masque(const QString& valeur, const QString& precedent);
// The same for a masked date field ("__/__/__"): the day 1 to 31 and the
// month 1 to 12; the year and the month's length are the server's to judge.
QString Ctrl_Date_Masque(const QString& valeur, const QString& precedent);
