#pragma once

// The checks a descriptor passes before the server writes it (request 222):
// its name, its count of call lists, its parameters, its deadline and its
// daily suspension. The codes are the server's own, which the console's
// campaign error box names.

#include <QByteArrayView>

#include "protocol/Bloc.h"

namespace emu {

// A parameter missing or out of its range, a name that names no descriptor,
// a count of call lists unlike the descriptor's, a FAX campaign.
constexpr int Err_Descr_Parametre = 0xFFEF;
// A deadline that is no day of the calendar.
constexpr int Err_Descr_Date_Fin = 0xFFEE;
// A deadline time that is no time of the day.
constexpr int Err_Descr_Heure_Fin = 0xFFED;
// The daily suspension's start, its end, or the two together.
constexpr int Err_Descr_Suspension = 0xFFEB;
constexpr int Err_Descr_Reprise = 0xFFEA;
constexpr int Err_Descr_Suspension_Reprise = 0xFFE9;

// Why the descriptor of request 222 is refused: its header's name and count
// (Index_Debut), its bytes `data` (fewer than a descriptor's when the
// request did not carry it whole). 0 when it may be written.
int descriptorRefusal(const Bloc_Entete& header, QByteArrayView data);

// A deadline year as the editor stores it, two digits or four: 80 to 99
// are 19xx, 0 to 79 are 20xx, from 100 on the year itself.
int fullYear(int year);

} // namespace emu
