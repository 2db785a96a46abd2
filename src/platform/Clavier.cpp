#include "platform/Clavier.h"

#include <QKeyEvent>

namespace plat {
namespace {

// The native scan codes of the top row's digit keys on Linux (X11 and
// Wayland alike): "1" to "9", then "0".
constexpr quint32 Scan_Chiffre_1 = 10;
constexpr quint32 Scan_Chiffre_0 = 19;

} // namespace

int chiffreRangee(const QKeyEvent* e)
{
    if (e->modifiers().testFlag(Qt::KeypadModifier))
        return -1;
    const quint32 scan = e->nativeScanCode();
    if (scan >= Scan_Chiffre_1 && scan < Scan_Chiffre_0)
        return static_cast<int>(scan - Scan_Chiffre_1) + 1;
    return scan == Scan_Chiffre_0 ? 0 : -1;
}

} // namespace plat
