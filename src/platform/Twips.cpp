/*
 * Converts twips to pixels at the primary screen's logical resolution, or 96 dpi without a screen:
 * 150 twips give 10 pixels, 15 at 144 dpi.
 */
#include "platform/Twips.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

namespace plat {

int twips(int t)
{
    double dpi = 96.0;
    if (const QScreen* s = QGuiApplication::primaryScreen())
        dpi = s->logicalDotsPerInch();
    return static_cast<int>(std::lround(t / 15.0 * dpi / 96.0));
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

} // namespace plat
