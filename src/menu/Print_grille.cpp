/*
 * Draws a grid on paper page by page. Imprime_Grille lays the rows out from top to bottom, Entete
 * prints the grid's row 0 at the head of each page, and Ferme_Page finishes a page with its
 * vertical rules and number. The x and y positions pass between them, each step adding one dot for
 * the rule between cells.
 */
#include "menu/Print_grille.h"

#include <QPrinter>

#include "platform/Impression.h"

namespace {

constexpr int Gauche = 1000;
constexpr int Haut = 500;
constexpr int Marge_Bas = 1000;

// The header row; returns the right edge reached.
int Entete(plat::TwipPrinter& page, const plat::Grille& g)
{
    const int d = page.dot();
    int x = Gauche;
    for (int c = 0; c < g.Cols(); ++c) {
        const int w = g.ColWidth(c);
        page.printHeading(x, Haut + d, w, g.text(0, c));
        // With a dot of 15 and widths of 1000 and 800, the columns start at 1000 and 2015, and x
        // ends at 2830.
        x += w + d;
    }
    page.line(Gauche, Haut, x - d, Haut);
    return x;
}

// Comes after the page's last row, because the vertical rules need the final y to know how far
// down they run.
void Ferme_Page(plat::TwipPrinter& page, const plat::Grille& g, int x, int y, int numero)
{
    const int d = page.dot();
    page.line(Gauche, y, x - d, y);
    int xc = Gauche;
    for (int c = 0; c < g.Cols(); ++c) {
        page.line(xc, Haut, xc, y - d);
        xc += g.ColWidth(c) + d;
        page.line(xc, Haut, xc, y - d);
    }
    page.print(page.pageWidth() - 500, page.pageHeight() - 500, u' ' + QString::number(numero));
}

} // namespace

bool Imprime_Grille(QPrinter& imprimante, const plat::Grille& grille, const QString& titre,
                    QPageLayout::Orientation orientation)
{
    // Set before printing begins, so that the first page already has it.
    imprimante.setPageOrientation(orientation);
    plat::TwipPrinter page(imprimante);
    if (!page.begin())
        return false;
    const int d = page.dot();
    int numero = 1;

    const int y0 = page.lineHeight();
    const QString t = titre.toUpper();
    page.print((page.pageWidth() - page.textWidth(t)) / 2, y0, t);

    int x = Entete(page, grille);
    int y = Haut + grille.RowHeight(0) + d;
    const int limite = page.pageHeight() - Marge_Bas;
    for (int r = 1; r < grille.Rows(); ++r) {
        x = Gauche;
        for (int c = 0; c < grille.Cols(); ++c) {
            QString texte = grille.text(r, c);
            // Cells are right-aligned: "  12" goes out as " 12  ", and since the position is
            // measured before the leading blank is added, the digits end one blank short of the
            // column's edge.
            while (texte.startsWith(u' '))
                texte.remove(0, 1);
            texte += QStringLiteral("  ");
            const int w = grille.ColWidth(c);
            page.print(x + w - page.textWidth(texte), y + d, u' ' + texte);
            x += w + d;
        }
        page.line(Gauche, y, x - d, y);
        y += grille.RowHeight(r) + d;
        // Tested once the row is printed: the row that crosses the limit stays on this page,
        // within the bottom margin.
        if (y >= limite) {
            Ferme_Page(page, grille, x, y, numero);
            if (r == grille.Rows() - 1)
                break;
            page.newPage();
            ++numero;
            x = Entete(page, grille);
            y = Haut + grille.RowHeight(0) + d;
        }
    }
    Ferme_Page(page, grille, x, y, numero);
    return page.end();
}
