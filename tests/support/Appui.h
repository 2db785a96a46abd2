#pragma once

// The operator's hand on a form shown as the active window: a field clicked
// into and typed over, boxes the focus only passes through, and a mouse
// click at a human pace, whose release comes after the event loop turned.

#include <vector>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "platform/Form.h"
#include "support/Events.h"

// Shows `f` (or leaves it shown) and waits until it is the active window,
// its activation handler run: keys and clicks then reach it as the
// operator's do.
inline bool Montre_Active(plat::Form& f)
{
    f.Show();
    f.activateWindow();
    return QTest::qWaitForWindowActive(&f) && waitFor([&f] { return !f.activationPending(); });
}

// The operator clicks into `champ` and types `texte` over its whole text
// (nothing typed: the text is deleted).
inline bool Tape_Dans(QLineEdit* champ, const QString& texte)
{
    champ->setFocus(Qt::MouseFocusReason);
    if (!waitFor([champ] { return champ->hasFocus(); }))
        return false;
    // A click selects the field's text once the cursor is placed: the
    // typing starts after it.
    waitPastTimers(10);
    QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    if (texte.isEmpty())
        QTest::keyClick(champ, Qt::Key_Delete);
    else
        QTest::keyClicks(champ, texte);
    return true;
}

// The focus passes through each box in turn: a click into it, then Tab,
// nothing typed.
inline bool Passe_Par(const std::vector<QWidget*>& boites)
{
    for (QWidget* b : boites) {
        b->setFocus(Qt::MouseFocusReason);
        if (!waitFor([b] { return b->hasFocus(); }))
            return false;
        QTest::keyClick(b, Qt::Key_Tab);
        if (!waitFor([b] { return !b->hasFocus(); }))
            return false;
    }
    return true;
}

// A mouse click at a human pace: the press, the zero-time timers it started
// run, then the release; what the release starts has run on return. A
// cancel button may have closed its form meanwhile: no release then.
inline void Clic_Souris(QWidget* w)
{
    const QPointer<QWidget> bouton(w);
    QTest::mousePress(w, Qt::LeftButton);
    waitPastTimers(50);
    if (bouton)
        QTest::mouseRelease(bouton, Qt::LeftButton);
    waitPastTimers(50);
}
