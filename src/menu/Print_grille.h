#pragma once

// Prints a grid as a ruled table: the title in capitals on the first page,
// the header row at the top of every page, a page number at the foot.

#include <QPageLayout>
#include <QString>

#include "platform/Grille.h"

class QPrinter;

// Returns false when the printer could not start.
bool Imprime_Grille(QPrinter& imprimante, const plat::Grille& grille, const QString& titre,
                    QPageLayout::Orientation orientation);
