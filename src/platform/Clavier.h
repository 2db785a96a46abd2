#pragma once

// Keys by where they are on the keyboard rather than by what the layout
// types on them.

class QKeyEvent;

namespace plat {

// The digit 0 to 9 of a key of the main keyboard's top row, whatever the
// layout types on it (a French one types "&é\"'(-è_çà"); -1 for any other
// key, the keypad's included.
int chiffreRangee(const QKeyEvent* e);

} // namespace plat
