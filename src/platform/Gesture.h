#pragma once

// How the operator's press reaches a form's controls. A press is a gesture:
// from a mouse button's press to its release (a double click joins the
// click before it), a wheel's turn, or from a key's press to its release,
// whatever the window system makes of it (repeats marked or not, a window
// shown in between).
// - The field being typed in is left first, by mouse as by key (an access
//   key, Enter handed to the default button), and its leave handler runs. A
//   tab strip takes the focus on a click, so a page is never changed past a
//   field that has not been left.
// - The leave that a gesture caused gives one verdict for all of its
//   events: when it refused the entry (plat::refuseEntry) or showed a
//   message box or a window, whatever the answer, none of them acts on a
//   button, tab, check box or list, the wheel changes nothing, and no button
//   is left drawn down: the operator sees what the screen now shows and
//   presses again. A press into a text box only places the cursor and goes
//   on.
// - A button that closes its form without keeping anything (Annuler,
//   Quitter) acts all the same when pressed with the left button: once, as
//   its gesture ends or as soon as the window shown is answered.
// - Only the left button presses a button or changes a tab; the wheel never
//   changes a tab.
// - A gesture acts once: the second half of a double click does not press a
//   button again (a button that repeats while held steps again), and a key
//   held down acts once on buttons, check boxes and message boxes (Space,
//   Return, Enter, Escape, access keys). In a text box a held key types as
//   long as it is held. What a double click means to a list or a grid is
//   its own.
// Nothing of one gesture is kept for the next.

#include <QApplication>

class QAbstractButton;

namespace plat {

// The program's application object: it sees a press or a wheel's turn
// before Qt gives the focus for it, so that the leave the focus change runs
// is known to be that gesture's.
class Application final : public QApplication
{
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* e) override;
};

// Marks a button that closes its form without keeping anything.
void markCancel(QAbstractButton* button);
bool isCancel(const QObject* button);

// Presses `button` from the keyboard (its access key, or Enter handed to a
// form's default button) as a mouse press does: the field being typed in is
// left first, then the button is clicked if that leave neither refused the
// entry nor showed a window.
void pressFromKeyboard(QAbstractButton* button);

// Gives `widget` the focus once the press under way is over: a leave
// handler that moves the focus on takes it then, not from the button being
// pressed, which would drop its click.
void focusAfterPress(QWidget* widget);

// Starts following the operator's gestures (each form does it).
void watchGestures();

} // namespace plat
