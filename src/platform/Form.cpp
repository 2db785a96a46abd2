#include "Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

namespace plat {

Form::Form(QWidget* parent) : QDialog(parent) {}

Form::~Form() = default;

void Form::Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void Form::Show(bool modal)
{
    Load();
    if (unloaded_)
        return;
    if (modal) {
        setModal(true);
        exec();
        setModal(false);
    } else {
        show();
        raise();
        activateWindow();
    }
}

void Form::Hide()
{
    // Ends a modal display the same way the original's Hide does.
    if (isModal() && isVisible())
        done(QDialog::Rejected);
    else
        hide();
}

void Form::Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    Form_Unload();
    if (isVisible()) {
        if (isModal())
            done(QDialog::Rejected);
        hide();
    }
    deleteLater();
}

void Form::centreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && loaded_ && !unloaded_) {
        ++activations_;
        const bool result = QDialog::event(e);
        Form_Activate();
        return result;
    }
    return QDialog::event(e);
}

void Form::closeEvent(QCloseEvent* e)
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    e->accept();
    Unload();
}

void Form::reject()
{
    // Escape closes a form like its close box; QDialog would only hide it.
    close();
}

} // namespace plat
