#pragma once

// What the T2 and CSTA channel screens share of their grids: the key codes
// their key handlers test, the widths of their columns, the texts of their
// cells and the set-up of a grid.

#include <cstdint>
#include <optional>

#include <QAbstractItemView>
#include <QString>
#include <QTableWidgetSelectionRange>

class QKeyEvent;
class QTableWidget;

// Key codes as the keyboard gives them.
inline constexpr int Touche_Entree = 13;
inline constexpr int Touche_Inser = 45;
inline constexpr int Touche_Suppr = 46;
inline constexpr int Touche_0 = 48;
inline constexpr int Touche_9 = 57;
// The key that carries "3" and "#".
inline constexpr int Touche_3 = 51;
inline constexpr int Touche_A = 65;
inline constexpr int Touche_D = 68;
inline constexpr int Touche_X = 88;
inline constexpr int Touche_Pave_0 = 96;
inline constexpr int Touche_Pave_9 = 105;
inline constexpr int Touche_Pave_Etoile = 106;
inline constexpr int Touche_Etoile = 220;

// The key code of a key event: the codes above, the main keyboard's digits
// 48 to 57 and the letters 65 to 90; 0 for any other key.
int Code_Touche(const QKeyEvent* e);

// What a key starts a number cell's edit with: "A" to "D", "*", "#" or
// "x"; nothing for another key.
std::optional<QString> Texte_Touche_Numero(int KeyCode);

// A column `facteur` times as wide as the first one's design width, to the
// nearest twip (halves to the even one), in pixels.
int Largeur_Colonne(double facteur);

// Widens a number column, if need be, to hold a number of 20 characters
// of the widest kind (digits, "A" to "D", "*", "#", "x") and the blanks its
// cell shows after it.
void Largeur_Numero(QTableWidget* grille, int col);

// A channel limit: -1 or above 254 is none ("...").
QString Texte_Limite(int16_t n);
QString Sans_Blancs_Initiaux(const QString& texte);
// The whole number a cell's or an answer's text starts with.
int Nombre_Texte(const QString& texte);
// -1 read as 0, in the record itself.
void Lu_Sans_Moins_Un(int16_t& champ);

// The block that a grid's selection spans (a click on a row's number leaves
// overlapping ranges), or its current cell when nothing is selected; grid
// rows and columns counted from 0.
QTableWidgetSelectionRange Plage_Selection(const QTableWidget* grille);

// A grid of the channel screens: no row header (column 0 holds the row
// numbers), no cell editing, fixed columns, a heading twice a row's height,
// without scroll bars.
void Prepare_Grille(QTableWidget* grille, QAbstractItemView::SelectionMode selection);
// The grid's size for its columns and rows, without scroll bars.
void Ajuste_Taille(QTableWidget* grille);
