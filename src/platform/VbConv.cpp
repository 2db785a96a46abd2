/*
 * Turns text into numbers in two ways: val reads as far as the text looks like a number, cint
 * takes the whole text or nothing.
 */
#include "platform/VbConv.h"

#include <cmath>
#include <limits>

namespace plat {

double val(const QString& text)
{
    QString digits;
    bool seenDigit = false;
    bool seenPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        // A sign counts only ahead of everything else: "- 1 2.5x" collects "-12.5" and stops at
        // the x.
        if ((c == u'-' || c == u'+') && digits.isEmpty()) {
            digits.append(c);
        } else if (c.isDigit() && c.unicode() < 128) {
            digits.append(c);
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits.append(c);
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0;
}

std::optional<short> cint(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = std::nearbyint(v); // the default rounding is half to even
    // Tested after rounding: "32767.4" gives 32767, but "32767.5" rounds to 32768 and gives
    // nothing.
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        return std::nullopt;
    return static_cast<short>(r);
}

} // namespace plat
