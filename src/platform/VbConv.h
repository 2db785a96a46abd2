#pragma once

// The number conversions of text that start-up relies on.

#include <optional>

#include <QString>

namespace plat {

// Val: the number at the start of the text, blanks skipped, 0 when there is
// none ("12ab" gives 12, "x1" gives 0).
double val(const QString& text);

// CInt: the whole text as a 16-bit whole number (rounded half to even), or
// nothing when it is not a number or out of range.
std::optional<short> cint(const QString& text);

} // namespace plat
