#include "lines/Grilles_Voies.h"

#include <algorithm>
#include <cmath>

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QTableWidget>

#include "platform/Clavier.h"
#include "platform/Twips.h"
#include "platform/VbConv.h"
#include "protocol/ParVoie.h"

namespace {

constexpr int Valeur_Max = 254;
// The design width of a grid's first column, in twips.
constexpr double Largeur_Col0 = 720;

// The native scan code on Linux (X11 and Wayland alike) of the key beside
// Enter that carries "*" on a French keyboard.
constexpr quint32 Scan_Etoile = 51;

} // namespace

int Code_Touche(const QKeyEvent* e)
{
    const int k = e->key();
    const bool pave = e->modifiers().testFlag(Qt::KeypadModifier);
    // The grids' key codes are keys, not characters: the digit keys go by
    // where they are, the keypad and the letters by what they type.
    if (const int chiffre = plat::chiffreRangee(e); chiffre >= 0)
        return Touche_0 + chiffre;
    if (!pave && e->nativeScanCode() == Scan_Etoile)
        return Touche_Etoile;
    if (k == Qt::Key_Delete)
        return Touche_Suppr;
    if (k == Qt::Key_Insert)
        return Touche_Inser;
    if (k == Qt::Key_Return || k == Qt::Key_Enter)
        return Touche_Entree;
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        return pave ? Touche_Pave_0 + (k - Qt::Key_0) : k;
    if (k == Qt::Key_Asterisk)
        return pave ? Touche_Pave_Etoile : Touche_Etoile;
    // The key that carries "3" carries "#".
    if (k == Qt::Key_NumberSign)
        return Touche_3;
    if (k >= Qt::Key_A && k <= Qt::Key_Z)
        return k;
    return 0;
}

std::optional<QString> Texte_Touche_Numero(int KeyCode)
{
    if (KeyCode >= Touche_A && KeyCode <= Touche_D)
        return QString(QChar(KeyCode));
    if (KeyCode == Touche_Pave_Etoile || KeyCode == Touche_Etoile)
        return QStringLiteral("*");
    if (KeyCode == Touche_3)
        return QStringLiteral("#");
    if (KeyCode == Touche_X)
        return QStringLiteral("x");
    return std::nullopt;
}

int Largeur_Colonne(double facteur)
{
    return plat::twips(static_cast<int>(std::nearbyint(Largeur_Col0 * facteur)));
}

void Largeur_Numero(QTableWidget* grille, int col)
{
    const QFontMetrics fm = grille->fontMetrics();
    int signe = 0;
    for (const QChar c : QStringLiteral("0123456789ABCD*#x"))
        signe = std::max(signe, fm.horizontalAdvance(c));
    // The cell's margins: the focus frame's on each side, and a little air.
    const int marges =
        2 * (grille->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grille) + 1) + 4;
    const int largeur =
        Largeur_Numero_Voie * signe + fm.horizontalAdvance(QStringLiteral("   ")) + marges;
    grille->setColumnWidth(col, std::max(grille->columnWidth(col), largeur));
}

QString Texte_Limite(int16_t n)
{
    return n == -1 || n > Valeur_Max ? QStringLiteral("...") : QString::number(n);
}

QString Sans_Blancs_Initiaux(const QString& texte)
{
    qsizetype i = 0;
    while (i < texte.size() && texte.at(i) == u' ')
        ++i;
    return texte.mid(i);
}

int Nombre_Texte(const QString& texte)
{
    return static_cast<int>(plat::val(texte));
}

void Lu_Sans_Moins_Un(int16_t& champ)
{
    if (champ == -1)
        champ = 0;
}

QTableWidgetSelectionRange Plage_Selection(const QTableWidget* grille)
{
    const QList<QTableWidgetSelectionRange> plages = grille->selectedRanges();
    if (plages.isEmpty()) {
        const int row = grille->currentRow();
        const int col = grille->currentColumn();
        return {row, col, row, col};
    }
    QTableWidgetSelectionRange plage = plages.front();
    for (const QTableWidgetSelectionRange& p : plages) {
        plage = {std::min(plage.topRow(), p.topRow()), std::min(plage.leftColumn(), p.leftColumn()),
                 std::max(plage.bottomRow(), p.bottomRow()),
                 std::max(plage.rightColumn(), p.rightColumn())};
    }
    return plage;
}

void Prepare_Grille(QTableWidget* grille, QAbstractItemView::SelectionMode selection)
{
    grille->verticalHeader()->hide();
    grille->verticalHeader()->setDefaultSectionSize(grille->fontMetrics().height() + 6);
    grille->setSelectionMode(selection);
    grille->setSelectionBehavior(QAbstractItemView::SelectItems);
    grille->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grille->setWordWrap(false);
    // Tab leaves the grid for the next control; the arrows move in it.
    grille->setTabKeyNavigation(false);
    QHeaderView* entete = grille->horizontalHeader();
    entete->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    entete->setSectionResizeMode(QHeaderView::Fixed);
    entete->setHighlightSections(false);
    // The heading row is twice as high as a row.
    entete->setFixedHeight(2 * grille->verticalHeader()->defaultSectionSize());
    grille->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grille->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void Ajuste_Taille(QTableWidget* grille)
{
    int largeur = 2 * grille->frameWidth();
    for (int c = 0; c < grille->columnCount(); ++c)
        largeur += grille->columnWidth(c);
    int hauteur = 2 * grille->frameWidth() + grille->horizontalHeader()->height();
    for (int r = 0; r < grille->rowCount(); ++r)
        hauteur += grille->rowHeight(r);
    grille->setFixedSize(largeur, hauteur);
}
