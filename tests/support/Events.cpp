#include "support/Events.h"

#include "platform/Attente.h"
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void whenVisible(std::function<QWidget*()> find, std::function<void()> action, int timeoutMs)
{
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(
        timer, &QTimer::timeout,
        [timer, elapsed, timeoutMs, find = std::move(find), action = std::move(action)] {
            // Never from beneath a wait: the action's own waits would run
            // inside it, and the wait beneath could not end until they do.
            QWidget* w = plat::waiting() ? nullptr : find();
            const bool ready = w && w->isVisible();
            if (!ready && elapsed->elapsed() < timeoutMs)
                return;
            timer->stop();
            timer->deleteLater();
            delete elapsed;
            if (ready)
                action();
        });
    timer->start(20);
}

QMenu* popupShownBy(const std::function<void()>& show)
{
    QMenu* shown = nullptr;
    whenVisible([] { return QApplication::activePopupWidget(); },
                [&shown] {
                    shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                    if (shown)
                        shown->close();
                });
    show();
    return shown;
}

void flushDeletions()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void sendFocus(QWidget* champ, QEvent::Type type, Qt::FocusReason raison)
{
    QFocusEvent e(type, raison);
    QCoreApplication::sendEvent(champ, &e);
}

void typeInField(QLineEdit* champ, const QString& texte, Qt::FocusReason entree)
{
    sendFocus(champ, QEvent::FocusIn, entree);
    champ->selectAll();
    champ->insert(texte);
    sendFocus(champ, QEvent::FocusOut, Qt::TabFocusReason);
}

void unloadAndFlush()
{
    plat::unloadAllForms();
    flushDeletions();
}
