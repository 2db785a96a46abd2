#pragma once

// The CSV file of the CSTA routes, for a spreadsheet or another
// installation: one route a line, "calling prefix;called suffix;application
// number;channel limit", in the workstation's 8-bit code page, lines ended
// by CR LF, no title line. The application travels by its operator number,
// not by its server reference.

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

// One route as a file line gives it.
struct Route_Csv
{
    // Blanks removed at both ends, padded with blanks or cut to the
    // number's width: an empty field is a number of blanks.
    QString Prefixe_Appelant;
    QString Suffixe_Appele;
    // The application's operator number; -1 when the field is empty or
    // missing.
    int16_t Numero_Appli = -1;
    // -1 when the field is empty or missing.
    int16_t Voies_Max_SDA = -1;
};

struct Lecture_Csv_Csta
{
    // At most 1000, from the first data lines in order.
    std::vector<Route_Csv> Routes;
    // Data lines past the thousandth, left out.
    int Lignes_En_Trop = 0;
    // The first line (counted from 1, every line of the file) of the routes
    // kept whose application or limit does not fit 16 bits signed; 0 when
    // none. The file is then refused whole.
    int Ligne_Hors_Limites = 0;
};

// Reads a file's bytes. Empty lines and lines starting with "/" are
// skipped; fields past the fourth are ignored; a number field takes the
// whole number its text starts with ("12ab" 12, "x" 0). Lines may end with
// CR LF, LF or CR.
Lecture_Csv_Csta Lit_Csv_Csta(const QByteArray& octets);

// A route's line from the texts its row shows: both numbers and the
// application's three-digit number without their blanks, then the limit
// unless the cell shows none ("...").
QString Ligne_Csv_Csta(const QString& appelant, const QString& appele, const QString& appli,
                       const QString& limite);
