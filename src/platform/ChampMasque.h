#pragma once

// A masked box ("99:99", "99/99/99") that shows a value the server stored,
// with the rule every such box follows:
// - a text that the mask has places for is shown through the mask;
// - a text it has none for (a part of more digits than its places, a sign)
//   is shown whole: the mask is lifted and the box widened to the text;
// - the first key that edits a box showing such a text (a digit, Backspace,
//   Delete, a cut or a paste) puts the mask back over an empty box, and the
//   key then goes in as in any masked box: the box's text is selected on
//   entry, and a key typed over a selection replaces it;
// - the program putting the stored text back (a check that refuses what was
//   typed and gives the text before editing back) shows it whole again;
//   once the box is entered showing another text, the stored one is
//   forgotten.
// Whoever saves the box compares its text with the stored one: a box that
// still shows it keeps the value as read.

#include <QString>

class QLineEdit;

namespace plat {

// Shows `text` in `box`, whose input mask is set: whole, whatever the mask.
void showStoredMasked(QLineEdit* box, const QString& text);

// Whether the box shows the text last given to showStoredMasked (its text
// through the mask when the mask has places for it).
bool showsStoredMasked(const QLineEdit* box);

} // namespace plat
