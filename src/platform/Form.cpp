#include "platform/Form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

#include <vector>

namespace plat {
namespace {
std::vector<QPointer<Form>>& modalForms()
{
    static std::vector<QPointer<Form>> forms;
    return forms;
}

std::vector<QPointer<Form>>& allForms()
{
    static std::vector<QPointer<Form>> forms;
    return forms;
}
} // namespace

void unloadAllForms()
{
    const auto forms = allForms();
    for (const QPointer<Form>& f : forms) {
        if (f && !f->isUnloaded())
            f->Unload();
    }
    std::erase(allForms(), nullptr);
}

void closeModalForms()
{
    const auto forms = modalForms();
    for (const QPointer<Form>& f : forms) {
        if (f)
            f->Hide();
    }
}

Form::Form(QWidget* parent) : QDialog(parent)
{
    allForms().push_back(this);
}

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
        QPointer<Form> moi(this);
        modalForms().push_back(moi);
        setModal(true);
        exec();
        std::erase(modalForms(), moi);
        if (moi)
            setModal(false);
    } else {
        show();
        raise();
        activateWindow();
    }
}

void Form::Hide()
{
    // Hiding a modal form ends its modal display.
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
    if (isVisible()) {
        if (isModal())
            done(QDialog::Rejected);
        hide();
    }
    // Destroyed from the event loop, also when the form's own unload ends the
    // program.
    deleteLater();
    Form_Unload();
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
