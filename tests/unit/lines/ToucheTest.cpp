// The grids' key codes are keys: the top row's digit keys by their native
// scan code, whatever the layout types on them; the keypad, Enter, Delete,
// Insert and the letters by Qt's key.

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "lines/Grilles_Voies.h"

namespace {

TEST(Touches, AKeyCodeIsTheKeyNotItsCharacter)
{
    const Qt::KeyboardModifiers pave = Qt::KeypadModifier;
    const Qt::KeyboardModifiers aucun = Qt::NoModifier;
    const struct
    {
        const char* cas;
        int touche;
        Qt::KeyboardModifiers modifs;
        const char* texte;
        quint32 scan;
        int code;
    } cas[] = {
        // A French layout's top row, unshifted: "&é\"'(-è_çà".
        {"& on 1", Qt::Key_Ampersand, aucun, "&", 10, 49},
        {"é on 2", Qt::Key_Eacute, aucun, "é", 11, 50},
        {"\" on 3", Qt::Key_QuoteDbl, aucun, "\"", 12, 51},
        {"' on 4", Qt::Key_Apostrophe, aucun, "'", 13, 52},
        {"( on 5", Qt::Key_ParenLeft, aucun, "(", 14, 53},
        {"- on 6", Qt::Key_Minus, aucun, "-", 15, 54},
        {"è on 7", Qt::Key_Egrave, aucun, "è", 16, 55},
        {"_ on 8", Qt::Key_Underscore, aucun, "_", 17, 56},
        {"ç on 9", Qt::Key_Ccedilla, aucun, "ç", 18, 57},
        {"à on 0", Qt::Key_Agrave, aucun, "à", 19, 48},
        {"shifted 3", Qt::Key_3, Qt::ShiftModifier, "3", 12, 51},
        {"AltGr 3 types #", Qt::Key_NumberSign, aucun, "#", 12, 51},
        {"* beside Enter", Qt::Key_Asterisk, aucun, "*", 51, 220},
        {"ù is no digit", Qt::Key_Ugrave, aucun, "ù", 48, 0},
        {"= is no digit", Qt::Key_Equal, aucun, "=", 21, 0},
        // Letters go by what they type: A on the AZERTY key of Q.
        {"A", Qt::Key_A, aucun, "a", 24, 65},
        {"Q", Qt::Key_Q, aucun, "q", 38, 81},
        {"X", Qt::Key_X, Qt::ShiftModifier, "X", 53, 88},
        // The keypad keeps its key codes.
        {"keypad 7", Qt::Key_7, pave, "7", 79, 103},
        {"keypad 0", Qt::Key_0, pave, "0", 90, 96},
        {"keypad *", Qt::Key_Asterisk, pave, "*", 63, 106},
        {"keypad Enter", Qt::Key_Enter, pave, "\r", 104, 13},
        {"Return", Qt::Key_Return, aucun, "\r", 36, 13},
        {"Delete", Qt::Key_Delete, aucun, "", 119, 46},
        {"Insert", Qt::Key_Insert, aucun, "", 118, 45},
        // An event without its native key (another platform, a test).
        {"3 without scan code", Qt::Key_3, aucun, "3", 0, 51},
        {"# without scan code", Qt::Key_NumberSign, aucun, "#", 0, 51},
        {"é without scan code", Qt::Key_Eacute, aucun, "é", 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const QKeyEvent e(QEvent::KeyPress, c.touche, c.modifs, c.scan, 0, 0,
                          QString::fromUtf8(c.texte));
        EXPECT_EQ(Code_Touche(&e), c.code);
    }
}

} // namespace
