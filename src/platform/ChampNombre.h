#pragma once

// A box that shows a number the server stored, with the rule every such box
// follows:
// - the stored value is shown whole, even when it has more digits than the
//   box takes from the keyboard (or is negative);
// - until the operator changes the box, its value is the one stored, not its
//   text read again: a value the box shows in another form (an empty box for
//   "none", leading zeros) goes back as it came;
// - the operator types at most the box's digits, also in a box that shows a
//   longer value, and no number that the record's field cannot hold: such a
//   key is refused with a beep and the text stays as it was.
// A line edit that Qt lets fail its validator takes any later edit; the
// stored text is therefore one the validator accepts as it stands.

#include <cstdint>
#include <optional>

#include <QString>

class QLineEdit;

namespace plat {

// Makes `box` a number box of at most `digits` typed digits whose record
// field holds numbers up to `maximum` (the largest number of `digits` digits
// when `maximum` is below 0). Done once per box; calling it again changes
// its digits and maximum.
void setNumberBox(QLineEdit* box, int digits, int64_t maximum = -1);

// Shows the stored `value` as `text` (whole, whatever the box's digits) and
// keeps it as the box's value until the text changes.
void showStored(QLineEdit* box, const QString& text, int64_t value);
// The same, the value written in decimal.
void showStored(QLineEdit* box, int64_t value);

// Whether the box still shows the text its stored value was shown as.
bool showsStored(const QLineEdit* box);

// The box's value: the stored one while the box shows it; otherwise the
// number of its text, or nothing when the box is empty. A text the keyboard
// could not have typed (put by the program) that is no number the field
// holds gives the stored value back.
std::optional<int64_t> numberIn(const QLineEdit* box);

} // namespace plat
