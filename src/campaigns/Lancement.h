#pragma once

// Request 241, which launches a campaign from a descriptor: a new launch
// (reference 9999, no criteria) or a relaunch of a stopped or finished one
// (its index as the reference, the outcomes to call again). Also the
// reading of the start fields and of a campaign picked in the picker, which
// the launch and relaunch screens share.

#include <array>
#include <cstdint>
#include <optional>

#include <QString>

// The reference of a new launch: no campaign to start from.
inline constexpr int32_t Ref_Nouvelle_Campagne = 9999;
// The resume criteria that request 241 carries in its data area.
inline constexpr int Nb_Criteres_Reprise = 16;
using Criteres_Reprise = std::array<uint8_t, Nb_Criteres_Reprise>;

// A start date field "dd/mm/yy" as the server takes it: year × 65536 +
// month × 256 + day, the year in four digits (yy from 80 is 19yy, below
// 80 20yy). Each part reads its leading digits ("1_" reads 1, "__" 0).
int32_t Date_Campagne(const QString& date);
// A start time field "hh:mm": hours × 16777216 + minutes × 65536.
int32_t Heure_Campagne(const QString& heure);

// A descriptor name that names nothing: empty, or led by a blank.
bool Nom_Vide(const QString& nom);
// The descriptor name of a picked line: its first 13 characters without
// the blanks that pad them.
QString Nom_Choisi(const QString& ligne);

// The index of the campaign a picker line names (its first 13 characters,
// name.index): the digits after the last point, up to three, without their
// leading zeros ("PROMO.007" gives "7"; "MODELE.fdc.2" gives "2"). Nothing
// when the name holds no point: the index field then keeps its text.
std::optional<QString> Indice_Campagne_Choisie(const QString& ligne);

// Sends request 241 for descriptor `nom`: campaign `index`, from campaign
// `reference` (Ref_Nouvelle_Campagne for a new launch), starting at the
// packed `date` and `heure`, with `criteres`. 0 when the server accepted
// it; 1 after a link failure (reported); 2 when the server refused it (the
// campaign error box has been shown).
int16_t Demande_Lancement(const QString& nom, int32_t index, int32_t reference, int32_t date,
                          int32_t heure, const Criteres_Reprise& criteres);
