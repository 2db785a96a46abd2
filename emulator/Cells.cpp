/*
 * Builds the fixed-size records of cells and reads their names back. A new record starts blank,
 * takes a model's bytes when there is one, and has its number and label written last.
 */
#include "emulator/Cells.h"

#include <algorithm>
#include <cstring>

#include "protocol/Texte.h"

namespace emu {

void setCellIdentity(Cellule& cell, int number, const QString& label)
{
    // System cells above 65535 keep the low bits, as a 16-bit field does.
    cell.Numero_Cellule = static_cast<uint16_t>(number);
    // Cut to the field so that the copy cannot overrun it; a shorter label leaves the blanks laid
    // down first.
    const QByteArray bytes = Encode_Cp1252(label).left(sizeof cell.Libelle_Cellule);
    std::memset(cell.Libelle_Cellule, ' ', sizeof cell.Libelle_Cellule);
    std::memcpy(cell.Libelle_Cellule, bytes.constData(), static_cast<size_t>(bytes.size()));
}

Cellule blankCell(int number, const QString& label)
{
    Cellule cell{};
    setCellIdentity(cell, number, label);
    cell.Appli_Changement = -1;
    std::fill(std::begin(cell.Annonces), std::end(cell.Annonces), -1);
    std::fill(std::begin(cell.Traitements), std::end(cell.Traitements), -1);
    std::fill(std::begin(cell.Cellules), std::end(cell.Cellules), -1);
    std::memset(cell.Codes_Numerotation, ' ', sizeof cell.Codes_Numerotation);
    std::memset(cell.Donnees, ' ', sizeof cell.Donnees);
    return cell;
}

QByteArray newCellRecord(int number, const QString& label, const std::optional<QByteArray>& model)
{
    Cellule cell = blankCell(number, label);
    // The copy replaces the whole record, the model's number and label included, hence the second
    // setCellIdentity. A model of another size is ignored and the blank stands.
    if (model && model->size() == static_cast<qsizetype>(sizeof cell)) {
        std::memcpy(&cell, model->constData(), sizeof cell);
        setCellIdentity(cell, number, label);
    }
    return cellBytes(cell);
}

QByteArray cellBytes(const Cellule& cell)
{
    return {reinterpret_cast<const char*>(&cell), sizeof cell};
}

QString cellName(const Cellule& cell)
{
    return Sans_Blancs_Finaux(conv_t7300_string(cell.Libelle_Cellule, sizeof cell.Libelle_Cellule));
}

} // namespace emu
