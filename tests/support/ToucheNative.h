#pragma once

// A key pressed and released as the windowing system gives it: Qt's key,
// the character typed and the key's native scan code, for the keys whose
// meaning is where they are on the keyboard.

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

inline void Touche_Native(QWidget* w, int touche, const QString& texte, quint32 scan,
                          Qt::KeyboardModifiers modifs = Qt::NoModifier)
{
    QKeyEvent appui(QEvent::KeyPress, touche, modifs, scan, 0, 0, texte);
    QApplication::sendEvent(w, &appui);
    QKeyEvent relache(QEvent::KeyRelease, touche, modifs, scan, 0, 0, texte);
    QApplication::sendEvent(w, &relache);
}
