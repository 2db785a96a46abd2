#pragma once

// The operator's hand on a form shown as the active window: a field clicked
// into and typed over, boxes the focus only passes through (by the mouse or
// by Tab), a button pressed by the mouse (at a human pace, the release after
// the event loop turned) or by its access key, and a press after an entry
// refused.

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "platform/Form.h"
#include "platform/Interaction.h"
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
// (nothing typed: the text is deleted). The focus stays in the box.
inline bool Tape_Dans(QLineEdit* champ, const QString& texte)
{
    // A click that enters a box whose form selects its text on entry does
    // so once the cursor is placed: typing starts after it. One into the
    // box being typed in only places the cursor.
    const bool dedans = champ->hasFocus();
    champ->setFocus(Qt::MouseFocusReason);
    if (!waitFor([champ] { return champ->hasFocus(); }))
        return false;
    if (!dedans)
        waitFor([champ] { return champ->selectedText() == champ->text(); }, 100);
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

// Whether `sortie`, a field's leave, refused the entry: the verdict that
// keeps the press that left the field from acting (a message box shown
// counts as one).
inline bool Refus_De(const std::function<void()>& sortie)
{
    const unsigned long avant = plat::entryStops();
    sortie();
    return plat::entryStops() != avant;
}

// Each box of `boites` that the operator can reach (shown, enabled, taken by
// Tab), in turn: entered as Tab enters it, then left by Tab, nothing typed.
// How many boxes were passed.
inline int Passe_Par_Tab(const std::vector<QLineEdit*>& boites)
{
    int passees = 0;
    for (QLineEdit* boite : boites) {
        if (!boite->isVisible() || !boite->isEnabled() || !(boite->focusPolicy() & Qt::TabFocus))
            continue;
        if (!boite->hasFocus())
            boite->setFocus(Qt::TabFocusReason);
        if (!waitFor([boite] { return boite->hasFocus(); })) {
            ADD_FAILURE() << "no focus in " << boite->objectName().toStdString() << " showing "
                          << boite->text().toStdString();
            continue;
        }
        QTest::keyClick(boite, Qt::Key_Tab);
        EXPECT_FALSE(boite->hasFocus()) << boite->text().toStdString();
        ++passees;
    }
    return passees;
}

// How a button is pressed.
enum class Appui
{
    Souris,
    Touche,
};

inline const char* Nom_Appui(Appui appui)
{
    return appui == Appui::Souris ? "mouse" : "access key";
}

// The operator presses `bouton`: a click of the mouse, or its access key
// where the focus stands.
inline void Appuie(QAbstractButton* bouton, Appui appui)
{
    if (appui == Appui::Souris) {
        QTest::mouseClick(bouton, Qt::LeftButton);
        return;
    }
    const QKeySequence touche = QKeySequence::mnemonic(bouton->text());
    ASSERT_FALSE(touche.isEmpty()) << bouton->text().toStdString();
    QWidget* focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : bouton->window(), touche);
}

// A box to type in, and the button pressed after it.
struct Place
{
    QLineEdit* champ;
    QAbstractButton* bouton;
};

// A press after a refused entry: the operator types `tape` over the box and
// presses the button (`avant` runs between the two); the press does not act
// (`agi` says whether it did) and the box shows `montre`. Pressed again,
// the button acts.
inline void Appuie_Apres_Refus(const Place& place, const QString& tape, const QString& montre,
                               Appui appui, const std::function<void()>& avant,
                               const std::function<bool()>& agi)
{
    ASSERT_TRUE(Tape_Dans(place.champ, tape));
    avant();
    ASSERT_NO_FATAL_FAILURE(Appuie(place.bouton, appui));
    waitPastTimers(50);
    // A press that acted may have closed the form: nothing more to look at.
    const bool premier = agi();
    EXPECT_FALSE(premier);
    if (premier)
        return;
    EXPECT_EQ(place.champ->text(), montre);
    ASSERT_NO_FATAL_FAILURE(Appuie(place.bouton, appui));
    waitPastTimers(50);
    EXPECT_TRUE(agi());
}
