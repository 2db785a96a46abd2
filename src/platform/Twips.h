#pragma once

// Forms place controls in twips: 15 twips to a pixel at 96 dpi.

#include <QPoint>
#include <QRect>

namespace plat {

int twips(int t);
QRect twipsRect(int left, int top, int width, int height);

} // namespace plat
