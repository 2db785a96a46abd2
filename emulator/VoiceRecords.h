#pragma once

// The records of announcements and applications as the server keeps them:
// each object has one, stored whole as its own record. An object the store
// has no record of reads as a blank one. An announcement's voice file lies
// in the FTP tree at a path made of its number and language.

#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

#include "emulator/Objects.h"
#include "emulator/Store.h"
#include "protocol/Annonce.h"
#include "protocol/ParApplication.h"
#include "protocol/Texte.h"

namespace emu {

// The packed bytes of a record, as the store keeps them, and back: nothing
// when the bytes are not the record's size (a damaged record).
template <typename T> QByteArray packed(const T& record)
{
    static_assert(std::is_trivially_copyable_v<T>);
    return {reinterpret_cast<const char*>(&record), sizeof record};
}
template <typename T> std::optional<T> unpacked(const QByteArray& bytes)
{
    static_assert(std::is_trivially_copyable_v<T>);
    if (bytes.size() != static_cast<qsizetype>(sizeof(T)))
        return std::nullopt;
    // Read through a view: GCC takes constData() for the empty array's
    // one-byte stand-in and warns of a copy past it.
    const QByteArrayView octets(bytes);
    T record;
    std::memcpy(&record, octets.data(), sizeof record);
    return record;
}

// A label in a text field: blank-padded to the field, cut to it.
template <size_t N> void putLabel(char (&field)[N], const QString& label)
{
    const QByteArray bytes = Encode_Cp1252(label).left(N);
    std::memset(field, ' ', N);
    std::memcpy(field, bytes.constData(), static_cast<size_t>(bytes.size()));
}

// A record's date fields as a date; invalid when they name no day.
QDate recordDate(int16_t day, int16_t month, int16_t year);
// The date an object goes by: its header's, today when it has none.
QDate objectDate(const ServerObject& object);
// The date as the object headers keep it ("dd/mm/yyyy").
QString headerDate(const QDate& date);

// ---- Announcements --------------------------------------------------------

// Writes a file of the FTP tree whole (its folders made as needed): written
// beside the target and renamed into place, so a download never sees half a
// file.
bool replaceFile(const QString& path, const QByteArray& content);

// The voice file of announcement `number` in `language`, from the root of
// the FTP tree: "prx/<language>/<number on five digits>.prx".
QString announcementPath(int number, int language);

// The normal coding (8 kHz, 4 bits), which a new announcement takes.
constexpr int16_t Normal_Coding = 0x3400;

// The recording of an announcement in the FTP tree the store serves (none
// when it serves none). A recording is cleared to its voice file's header
// alone, in the record's coding: the prompt editor opens it, the player
// finds nothing to play. A copy takes the source's file; a deleted
// announcement loses its file. False when the file could not be written.
bool clearVoiceFile(const Store& store, int number, int language, int16_t coding);
bool copyVoiceFile(const Store& store, int number, int language, int toNumber, int toLanguage);
void removeVoiceFile(const Store& store, int number, int language);

// An announcement without a recording: the object's label and date, Duree
// 0, the normal coding (0x3400) and no gain correction (0x4000).
Annonce blankAnnouncement(const ServerObject& announcement);
void stampAnnouncement(Annonce& record, const QDate& date);
// The name a record gives its announcement: the label less its trailing
// blanks.
QString announcementName(const Annonce& record);
// Why the server refuses an announcement record; empty when it takes it: a
// coding or gain word outside the server's tables, a negative length, a
// date that names no day.
QString announcementRefusal(const Annonce& record);

// ---- Applications ---------------------------------------------------------

// No cell: the value of a cell field that names none.
constexpr uint16_t No_Cell = 0xFFFF;

// An application that starts nowhere: its number, label and date, no start
// or end cell, times, class and trace 0, every data label and value erased
// (sixteen 0xFF bytes).
Par_Application blankApplication(const ServerObject& application);
// The record of a new application: its model's record with the new number,
// label and date put in, or a blank one when there is no model or
// the model's record is damaged.
QByteArray newApplicationRecord(const ServerObject& application,
                                const std::optional<QByteArray>& model);
// The name a record gives its application: the label less its trailing
// blanks.
QString applicationName(const Par_Application& record);
// Each data label and value ends in 0xFF bytes, not blanks, as the editor
// stores them.
void eraseDataPadding(Par_Application& record);
// Why the server refuses an application record of application `number`;
// empty when it takes it. `isCell` tells whether a reference names a cell.
QString applicationRefusal(const Par_Application& record, int number,
                           const std::function<bool(int)>& isCell);

} // namespace emu
