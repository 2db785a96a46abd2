#pragma once

// The operator's hand as the window system delivers it: every event goes to
// the form's window (QWindow), which hands it to the widget under the
// pointer or with the focus, as X's events do. So the window gets each press
// first, Qt makes a double click from the events' times, a modal window
// keeps the presses from the windows beneath it, and a release goes to the
// widget the press went to. The event loop turns between two events, as it
// does between an operator's.

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include "support/Events.h"

namespace geste {

// The window system's clock, in milliseconds: each event is stamped with it.
ulong now();
// Time passes: `ms` more on the clock.
void pass(ulong ms);

// A button of the mouse pressed, or released, over `w` (at `at` in its
// coordinates; its centre when none is given).
void press(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {-1, -1});
void release(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {-1, -1});
// A click: the press, the release 60 ms later (if the button is still down
// by then: a window the press showed may have taken it); the next click
// comes past the double-click time.
void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton, QPoint at = {-1, -1});
// A double click: two clicks 80 ms apart.
void doubleClick(QWidget* w, QPoint at = {-1, -1});
// One notch of the wheel over `w`, turned towards the operator.
void wheel(QWidget* w);
// A key pressed and released in `w`'s window, to whatever has the focus
// there.
void key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A key held down in `w`'s window: its press, `repeats` repeats 30 ms apart
// as `how` says, its release.
void holdKey(QWidget* w, Qt::Key key, int repeats, Repeats how,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);

} // namespace geste
