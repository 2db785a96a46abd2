#include "menu/Print_grille.h"

#include <cmath>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "session/Procedur.h"

namespace {

constexpr int Gauche = 1000;
constexpr int Haut = 500;
constexpr int Marge_Bas = 1000;

// The printer as we drive it: positions in twips, each piece of
// text printed at the current position with its top there.
class Page
{
public:
    Page(QPainter& p, QPrinter& printer) : p_(p)
    {
        const double dpi = printer.resolution();
        p_.scale(dpi / 1440.0, dpi / 1440.0);
        dot_ = static_cast<int>(std::lround(1440.0 / dpi));
        const QRectF page = printer.pageLayout().fullRectPoints();
        largeur_ = static_cast<int>(page.width() * 20);
        hauteur_ = static_cast<int>(page.height() * 20);
        police();
    }

    void police()
    {
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(8);
        // Point sizes on a scaled painter: 8 points are 160 twips.
        f.setPixelSize(160);
        p_.setFont(f);
        p_.setPen(QPen(Qt::black, 0));
    }

    int largeur(const QString& t) const { return QFontMetrics(p_.font()).horizontalAdvance(t); }
    int ligne() const { return QFontMetrics(p_.font()).height(); }

    // Prints `t` at (x, y); the position moves to the start of the next line.
    void imprime(int x, int y, const QString& t)
    {
        p_.drawText(QPointF(x, y + QFontMetrics(p_.font()).ascent()), t);
        y_ = y + ligne();
    }
    int y() const { return y_; }
    void trait(int x1, int y1, int x2, int y2) { p_.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

    int dot() const { return dot_; }
    int largeurPage() const { return largeur_; }
    int hauteurPage() const { return hauteur_; }

private:
    QPainter& p_;
    int dot_ = 2;
    int largeur_ = 0;
    int hauteur_ = 0;
    int y_ = 0;
};

// The header row; returns the right edge reached.
int Entete(Page& page, const plat::Grille& g)
{
    const int d = page.dot();
    int x = Gauche;
    for (int c = 0; c < g.Cols(); ++c) {
        int y = Haut + d;
        QString s = g.text(0, c);
        while (s.startsWith(u' '))
            s.remove(0, 1);
        const int w = g.ColWidth(c);
        int gauche = x + 2 * d;
        // At most two splits at a blank; what is left goes on one line.
        for (int coupe = 0; coupe < 2; ++coupe) {
            if (page.largeur(s) < w || !s.contains(u' '))
                break;
            const QString mot = Extrait_Champ(s, u' ');
            page.imprime(gauche, y, u' ' + mot);
            y = page.y();
            gauche = x + 1;
        }
        page.imprime(gauche, y, u' ' + s);
        x += w + d;
    }
    page.trait(Gauche, Haut, x - d, Haut);
    return x;
}

void Ferme_Page(Page& page, const plat::Grille& g, int x, int y, int numero)
{
    const int d = page.dot();
    page.trait(Gauche, y, x - d, y);
    int xc = Gauche;
    for (int c = 0; c < g.Cols(); ++c) {
        page.trait(xc, Haut, xc, y - d);
        xc += g.ColWidth(c) + d;
        page.trait(xc, Haut, xc, y - d);
    }
    page.imprime(page.largeurPage() - 500, page.hauteurPage() - 500,
                 u' ' + QString::number(numero));
}

} // namespace

bool Imprime_Grille(QPrinter& imprimante, const plat::Grille& grille, const QString& titre,
                    QPageLayout::Orientation orientation)
{
    imprimante.setPageOrientation(orientation);
    // The page is laid out from the paper's edges.
    imprimante.setFullPage(true);
    QPainter peintre;
    if (!peintre.begin(&imprimante))
        return false;
    Page page(peintre, imprimante);
    const int d = page.dot();
    int numero = 1;

    const int y0 = page.ligne();
    const QString t = titre.toUpper();
    page.imprime((page.largeurPage() - page.largeur(t)) / 2, y0, t);

    int x = Entete(page, grille);
    int y = Haut + grille.RowHeight(0) + d;
    const int limite = page.hauteurPage() - Marge_Bas;
    for (int r = 1; r < grille.Rows(); ++r) {
        x = Gauche;
        for (int c = 0; c < grille.Cols(); ++c) {
            QString texte = grille.text(r, c);
            while (texte.startsWith(u' '))
                texte.remove(0, 1);
            texte += QStringLiteral("  ");
            const int w = grille.ColWidth(c);
            page.imprime(x + w - page.largeur(texte), y + d, u' ' + texte);
            x += w + d;
        }
        page.trait(Gauche, y, x - d, y);
        y += grille.RowHeight(r) + d;
        if (y >= limite) {
            Ferme_Page(page, grille, x, y, numero);
            if (r == grille.Rows() - 1)
                break;
            imprimante.newPage();
            ++numero;
            page.police();
            x = Entete(page, grille);
            y = Haut + grille.RowHeight(0) + d;
        }
    }
    Ferme_Page(page, grille, x, y, numero);
    return peintre.end();
}
