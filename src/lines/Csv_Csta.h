#pragma once

// The CSV file of the CSTA routes, for a spreadsheet or another
// installation: one route a line, "calling prefix;called suffix;application
// number;channel limit", lines ended by CR LF, no title line. The export
// writes the workstation's 8-bit code page; the import also takes UTF-8.
// The application travels by its operator number, not by its server
// reference.

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

class QIODevice;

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

// Why a file is refused whole.
enum class Refus_Csv
{
    Aucun,
    // An application or a limit that is not a whole number.
    Nombre_Attendu,
    // An application or a limit that does not fit 16 bits signed.
    Hors_Limites,
    // A line of more than Longueur_Max_Ligne_Csv bytes.
    Ligne_Trop_Longue,
    // The device failed while being read.
    Lecture,
};

// The longest line the import reads, its end not counted.
inline constexpr qint64 Longueur_Max_Ligne_Csv = 64 * 1024;

struct Lecture_Csv_Csta
{
    // At most 1000, from the first data lines in order; empty when the file
    // is refused.
    std::vector<Route_Csv> Routes;
    // Data lines past the thousandth, left out (counted, not checked).
    qint64 Lignes_En_Trop = 0;
    Refus_Csv Refus = Refus_Csv::Aucun;
    // The refused line, counted from 1 over every line of the file; 0 when
    // the file is accepted or could not be read.
    qint64 Ligne_Refusee = 0;
    // The file held non-ASCII bytes and was read as UTF-8.
    bool Utf8 = false;
};

// Reads a file line by line. Empty lines and lines starting with "/" are
// skipped; fields past the fourth are ignored; the application and the
// limit are whole numbers (a sign, digits, blanks around). Lines may end
// with CR LF, LF or CR. A file that starts with a UTF-8 byte-order mark, or
// that is valid UTF-8 throughout, is read as UTF-8; any other as
// Windows-1252. Only the kept routes' lines stay in memory.
Lecture_Csv_Csta Lit_Csv_Csta(QIODevice& fichier);
Lecture_Csv_Csta Lit_Csv_Csta(const QByteArray& octets);

// What the operator is told of a refused file ("Ligne 4 : nombre
// attendu."); empty for an accepted one. A device that failed is told by
// whoever opened it.
QString Message_Refus_Csv(const Lecture_Csv_Csta& lu);

// A route's line from the texts its row shows: both numbers and the
// application's three-digit number without their blanks, then the limit
// unless the cell shows none ("...").
QString Ligne_Csv_Csta(const QString& appelant, const QString& appele, const QString& appli,
                       const QString& limite);
