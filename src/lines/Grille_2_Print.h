#pragma once

// The grids of the T2 and CSTA channel screens printed as ruled tables:
// each table under its own title (the screen's caption, " - ", its page's
// caption, in capitals), its header row on every page it takes, each
// heading wrapped within its column, each cell's text right-aligned in its
// cell and cut at the cell's edges. A grid is
// printed as it shows on the screen, brought to the printed font size, and
// smaller still when it is wider than the paper.

#include <vector>

#include <QString>
#include <QStringList>

class QPrinter;
class QTabWidget;
class QTableWidget;
class QWidget;
namespace plat {
class TwipPrinter;
}

struct Tableau_Imprime
{
    // Every row of the grid, below the one before.
    Tableau_Imprime(const QTableWidget* g, const QString& t, double p);

    const QTableWidget* grille = nullptr;
    QString titre;
    double points = 8;
    // The grid rows printed (1 the first under the header), in order.
    std::vector<int> lignes;
    // At most this many rows on a page; 0 for as many as fit.
    int par_page = 0;
    // The table starts a new page when more than this many rows of the
    // previous one are on the current page; -1: it follows below.
    int seuil_nouvelle_page = -1;
};

// Prints the tables one after the other, the hourglass on; the printer
// makes `copies` copies. A printer that cannot start is reported in a
// message titled as `ecran`.
void Imprime_Tableaux(const QWidget* ecran, QPrinter& imprimante, int copies, bool titre_centre,
                      const std::vector<Tableau_Imprime>& tableaux);

// A heading's printed lines in a column `largeur` twips wide: as many words
// to a line as fit within the cell's margins (a blank's width each side), a word wider than the
// column alone on its line; one empty line for an empty heading.
QStringList Lignes_Entete(const plat::TwipPrinter& page, int largeur, const QString& texte);

// A table's title: the screen's caption, " - ", the caption of its page.
QString Titre_Tableau(const QString& titre_ecran, const QTabWidget* onglet, int page);
