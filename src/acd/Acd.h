#pragma once

// The ACD parameter record that every ACD screen shares, and its exchange
// with the server: read in two parts (205, part 1 in the session's Bloc,
// part 2 in Bloc2), written in two parts (204) with the section of the
// screen that writes.

#include <cstdint>

#include "protocol/ParGenDAA.h"

namespace plat {
class Form;
}

// Sections sent with every write: the screen that writes.
constexpr int16_t Section_Groupes = 1;
constexpr int16_t Section_Agents = 2;
constexpr int16_t Section_Generale = 3;

struct Etat_Acd
{
    // The one copy every ACD screen shows and changes; zeros at start.
    ::Par_gen_DAA Par_gen_DAA{};
    // True only once both parts of the last read were accepted; each read
    // clears it first. Until then nothing is written back.
    bool Lu = false;
};

// The ACD state of the run; tests start from a fresh one.
Etat_Acd& Acd();
void Reinitialise_Acd();

// Reads both parts into Acd().Par_gen_DAA; a refusal or a short answer is
// shown and leaves Lu false. No pointer change: callers show the hourglass.
void Lit_Par_Gen_DAA();

// Writes both parts with the section; a refused part 1 is shown and part 2
// still goes. True when both parts were accepted.
bool Ecrit_Par_Gen_DAA(int16_t section);

// OK (0), Annuler (1) and Appliquer (2) of an ACD page embedded in the
// object window: Apply writes with the section and the window stays; OK
// writes and closes the window only when both parts were accepted;
// Annuler closes it. While the record is not read whole, OK and Apply
// write nothing and say so ("Paramètres ACD non lus : rien n'est écrit.").
void Clic_Bouton_Acd(plat::Form& page, int index, int16_t section);

// Request 311 with the command in Type_Objet; the answer's Val_Retour, or
// -1 when the server refused (nothing shown here).
int32_t Commande_DAA(int16_t commande);
