#pragma once

// The event loop in tests: waiting for a condition, acting on a window that
// the code under test opens and waits on, and ending a case with no form.

#include <functional>

#include <QEvent>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QMenu;

#include "platform/Form.h"

// Lets the event loop run until `done` or the time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs `action` once the widget that `find` returns (nullptr: none yet) is
// visible: for driving a modal window that the code under test opens and
// waits on. Gives up after the time-out.
void whenVisible(std::function<QWidget*()> find, std::function<void()> action,
                 int timeoutMs = 10000);

// Runs `show`, which shows a popup menu and waits on it; returns the popup
// it showed (nullptr: none), closed.
QMenu* popupShownBy(const std::function<void()>& show);

// Sends `champ` a focus event as a window manager gives it.
void sendFocus(QWidget* champ, QEvent::Type type, Qt::FocusReason raison);

// The operator enters `champ` (by `entree`), types `texte` over its text
// and leaves it by Tab.
void typeInField(QLineEdit* champ, const QString& texte,
                 Qt::FocusReason entree = Qt::TabFocusReason);

// Counts the paint events a widget receives while this lives.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
    ~PaintCount() override
    {
        if (widget_)
            widget_->removeEventFilter(this);
    }
    PaintCount(const PaintCount&) = delete;
    PaintCount& operator=(const PaintCount&) = delete;
    int count() const { return count_; }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        count_ += e->type() == QEvent::Paint;
        return false;
    }

private:
    QPointer<QWidget> widget_;
    int count_ = 0;
};

// Unloads every loaded form and lets their deferred deletions run, so that
// the next use loads them afresh.
void unloadAndFlush();

// Runs the deferred deletions now.
void flushDeletions();

// Unloads one form and lets its deferred deletion run.
template <class T> void unloadAndFlush()
{
    plat::formInstance<T>().Unload();
    flushDeletions();
}
