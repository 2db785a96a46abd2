#pragma once

// The records of cells as the server keeps them: every cell has one, stored
// whole (reserves included) as the object's own record. A cell the store has
// no record of reads as a blank one.

#include <optional>

#include <QByteArray>
#include <QString>

#include "protocol/Cellule.h"

namespace emu {

// A cell that leads nowhere: its number and label, every link -1, codes,
// data labels and values blank, counts, classes and reserves 0.
Cellule blankCell(int number, const QString& label);

// Puts a cell's number and label (blank-padded) into its record.
void setCellIdentity(Cellule& cell, int number, const QString& label);

// The record of a new cell: its model's record (reserves included) with the
// new number and label put in, or a blank one when there is no model or the
// model's record is damaged.
QByteArray newCellRecord(int number, const QString& label, const std::optional<QByteArray>& model);

// The packed bytes of a record, as the store keeps them.
QByteArray cellBytes(const Cellule& cell);

// The name a record gives its cell: the label less its trailing blanks.
QString cellName(const Cellule& cell);

} // namespace emu
