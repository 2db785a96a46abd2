#pragma once

// What the distribution lists editor and the list mailbox's content page
// share: reading a list, its date as they show it, and its members' lines.

#include <cstdint>

#include <QString>

#include "protocol/ListDiffusion.h"
#include "session/Erreurs.h"

class QListWidget;

// Object kind of a distribution list.
constexpr int16_t Type_Liste_Diffusion = 7;

// Reads list `reference` into `liste`; a refusal is shown and leaves `liste`
// as it was.
Issue Lit_Liste(int32_t reference, List_Diffusion& liste);

// The list's date as day, month and year without leading zeros: 5/3/2004.
QString Date_Liste(const List_Diffusion& liste);

// Adds to `contenu`, in slot order, one line per member that the server
// names: its number (6), three blanks, its name (16). An empty slot, or a
// member whose label the server refuses (a deleted mailbox), adds nothing.
// False when the link failed (reported; the program ends).
bool Ajoute_Membres(const List_Diffusion& liste, QListWidget* contenu);
