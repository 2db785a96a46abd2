#include "lines/Grille_2_Print.h"

#include <algorithm>
#include <cmath>

#include <QPrinter>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include "platform/Grille.h"
#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "session/Textes.h"

namespace {

constexpr int Gauche = 1000;
constexpr int Haut_Titre = 500;
constexpr int Haut_Table = 1000;
// Nothing is printed closer than this to the paper's right and bottom
// edges.
constexpr int Marge = 500;

int Arrondi(double v)
{
    return static_cast<int>(std::lround(v));
}

// One grid laid out for the paper: its columns' widths and its rows'
// heights in twips, and its font size.
struct Mise_En_Page
{
    double points = 8;
    std::vector<int> largeurs;
    double echelle = 1;
    int hauteur_ligne = 0;
    int hauteur_entete = 0;
};

// The grid's columns follow its text: the screen's line height becomes the
// printed font's, and a grid wider than the paper shrinks to its width.
Mise_En_Page Met_En_Page(plat::TwipPrinter& page, const Tableau_Imprime& t, const plat::Grille& g)
{
    Mise_En_Page m;
    m.points = t.points;
    page.setFont(QStringLiteral("Arial"), m.points);
    const QTableWidget* grille = t.grille;
    const int ligne_ecran =
        std::max(1, grille->fontMetrics().height() * 1440 / std::max(1, grille->logicalDpiY()));
    m.echelle = static_cast<double>(page.lineHeight()) / ligne_ecran;
    const int d = page.dot();
    double total = 0;
    for (int c = 0; c < g.Cols(); ++c)
        total += g.ColWidth(c) * m.echelle + d;
    const double place = page.pageWidth() - Gauche - Marge;
    if (total > place && total > 0) {
        const double f = place / total;
        m.echelle *= f;
        m.points *= f;
        page.setFont(QStringLiteral("Arial"), m.points);
    }
    int lignes = 1;
    for (int c = 0; c < g.Cols(); ++c) {
        m.largeurs.push_back(Arrondi(g.ColWidth(c) * m.echelle));
        lignes = std::max(
            lignes, static_cast<int>(Lignes_Entete(page, m.largeurs.back(), g.text(0, c)).size()));
    }
    // A row holds one printed line and a quarter; the header row two rows,
    // or every line of its longest heading.
    m.hauteur_ligne = Arrondi(page.lineHeight() * 1.25);
    m.hauteur_entete = std::max(2 * m.hauteur_ligne, lignes * page.lineHeight() + 2 * d);
    return m;
}

// The grid's texts; a heading's line breaks are blanks.
class Grille_Papier final : public plat::Grille
{
public:
    explicit Grille_Papier(const QTableWidget* t) : table_(t) {}
    int Cols() const override { return table_.Cols(); }
    int Rows() const override { return table_.Rows(); }
    QString text(int row, int col) const override
    {
        QString s = table_.text(row, col);
        return row == 0 ? s.replace(u'\n', u' ') : s;
    }
    int ColWidth(int col) const override { return table_.ColWidth(col); }
    int RowHeight(int row) const override { return table_.RowHeight(row); }

private:
    plat::GrilleTable table_;
};

class Impression
{
public:
    Impression(plat::TwipPrinter& page, bool titre_centre)
        : page_(page), centre_(titre_centre), d_(page.dot())
    {
    }

    void Imprime(const Tableau_Imprime& t, bool premier)
    {
        const Grille_Papier g(t.grille);
        const Mise_En_Page m = Met_En_Page(page_, t, g);
        const int ligne = page_.lineHeight();
        const int h = m.hauteur_ligne + d_;
        int y_titre = y_ + ligne;
        const bool nouvelle_page =
            !premier && ((t.seuil_nouvelle_page >= 0 && lignes_page_ > t.seuil_nouvelle_page) ||
                         y_titre + 2 * ligne + m.hauteur_entete + h > Limite());
        if (premier || nouvelle_page) {
            if (nouvelle_page)
                page_.newPage();
            y_titre = Haut_Titre;
        }
        // The title in the table's own font size.
        page_.setFont(QStringLiteral("Arial"), t.points);
        Titre(t.titre, y_titre);
        page_.setFont(QStringLiteral("Arial"), m.points);
        y_ = std::max(page_.currentY(), premier || nouvelle_page ? Haut_Table : 0);
        Entete(g, m);
        lignes_page_ = 0;
        for (const int r : t.lignes) {
            if ((t.par_page > 0 && lignes_page_ == t.par_page) || y_ + h > Limite()) {
                // The next rows follow on a new page, under the header.
                page_.newPage();
                y_ = Haut_Table;
                lignes_page_ = 0;
                Entete(g, m);
            }
            Ligne(g, m, r, h);
            ++lignes_page_;
        }
    }

private:
    int Limite() const { return page_.pageHeight() - Marge; }

    void Titre(const QString& titre, int y)
    {
        const QString t = titre.toUpper();
        const int x = centre_ ? (page_.pageWidth() - page_.textWidth(t)) / 2 : Gauche + 2 * d_;
        page_.print(x, y, t);
        page_.print(x, page_.currentY(), QString());
    }

    // The vertical lines of a row from y to y + h, and its right edge.
    int Colonnes(const Mise_En_Page& m, int y, int h)
    {
        int x = Gauche;
        page_.line(x, y, x, y + h);
        for (const int w : m.largeurs) {
            x += w + d_;
            page_.line(x, y, x, y + h);
        }
        return x;
    }

    void Entete(const plat::Grille& g, const Mise_En_Page& m)
    {
        int x = Gauche;
        for (int c = 0; c < g.Cols(); ++c) {
            const int w = m.largeurs[static_cast<size_t>(c)];
            int y = y_ + d_;
            for (const QString& l : Lignes_Entete(page_, w, g.text(0, c))) {
                // A word wider than its column is cut at the column's edges.
                page_.print(x + page_.textWidth(QStringLiteral(" ")), y, l, x + d_, x + w);
                y += page_.lineHeight();
            }
            x += w + d_;
        }
        const int droite = Colonnes(m, y_, m.hauteur_entete);
        page_.line(Gauche, y_, droite, y_);
        y_ += m.hauteur_entete;
        page_.line(Gauche, y_, droite, y_);
    }

    void Ligne(const plat::Grille& g, const Mise_En_Page& m, int r, int h)
    {
        int x = Gauche;
        for (int c = 0; c < g.Cols(); ++c) {
            const int w = m.largeurs[static_cast<size_t>(c)];
            const QString texte = g.text(r, c).trimmed() + QStringLiteral("  ");
            // Right-aligned; a text wider than its cell starts at the cell's
            // left and is cut at its right edge.
            const int gauche = std::max(x + 2 * d_, x + 2 * d_ + w - page_.textWidth(texte));
            page_.print(gauche, y_ + d_, texte, x + d_, x + w);
            x += w + d_;
        }
        const int droite = Colonnes(m, y_, h);
        y_ += h;
        page_.line(Gauche, y_, droite, y_);
    }

    plat::TwipPrinter& page_;
    bool centre_;
    int d_;
    int y_ = 0;
    int lignes_page_ = 0;
};

} // namespace

QStringList Lignes_Entete(const plat::TwipPrinter& page, int largeur, const QString& texte)
{
    // A blank's width of margin on each side of the text.
    const int place = largeur - 2 * page.textWidth(QStringLiteral(" "));
    QStringList lignes;
    QString ligne;
    for (const QString& mot : texte.split(u' ', Qt::SkipEmptyParts)) {
        const QString suite = ligne.isEmpty() ? mot : ligne + u' ' + mot;
        if (ligne.isEmpty() || page.textWidth(suite) <= place) {
            ligne = suite;
        } else {
            lignes << ligne;
            ligne = mot;
        }
    }
    if (!ligne.isEmpty() || lignes.isEmpty())
        lignes << ligne;
    return lignes;
}

Tableau_Imprime::Tableau_Imprime(const QTableWidget* g, const QString& t, double p)
    : grille(g), titre(t), points(p), lignes(static_cast<size_t>(g->rowCount()))
{
    for (size_t i = 0; i < lignes.size(); ++i)
        lignes[i] = static_cast<int>(i) + 1;
}

void Imprime_Tableaux(const QWidget* ecran, QPrinter& imprimante, int copies, bool titre_centre,
                      const std::vector<Tableau_Imprime>& tableaux)
{
    imprimante.setCopyCount(std::max(1, copies));
    plat::setHourglass(true);
    plat::TwipPrinter page(imprimante);
    bool imprime = page.begin();
    if (imprime) {
        Impression impression(page, titre_centre);
        bool premier = true;
        for (const Tableau_Imprime& t : tableaux) {
            impression.Imprime(t, premier);
            premier = false;
        }
        imprime = page.end();
    }
    plat::setHourglass(false);
    if (!imprime)
        plat::messageBox(Texte_Impression_Impossible(), plat::Icon::Exclamation, plat::Buttons::Ok,
                         ecran->windowTitle());
}

QString Titre_Tableau(const QString& titre_ecran, const QTabWidget* onglet, int page)
{
    return titre_ecran + QStringLiteral(" - ") + onglet->tabText(page);
}
