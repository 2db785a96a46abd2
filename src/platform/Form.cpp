#include "platform/Form.h"

#include <cmath>
#include <utility>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Interaction.h"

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

// Follows which window of the program handed the activation on, to tell a
// form whether its activation under way came from another form: a form is
// activated by another form when it is shown (hidden, it was no one's to
// hand back), when the program's window active before it was another form (a
// picker closing over its caller), or when another form went away since (a
// dialog closing just after a message box of its own). A message box, a file
// or print dialog, or another program handing the focus back is no form's
// doing: what a form does on activation (reading the server) is not done
// again for them.
class ActivationWatch final : public QObject
{
public:
    static ActivationWatch& instance()
    {
        static auto* watch = [] {
            auto* w = new ActivationWatch(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }

    // Whether the activation under way of `window` (a form's own window, or
    // the one that hosts an embedded form) came from another form.
    bool handedByForm(const QWidget* window) const
    {
        return activated_ && window == activated_ && byForm_;
    }

protected:
    bool eventFilter(QObject* object, QEvent* e) override
    {
        const QEvent::Type type = e->type();
        if (type != QEvent::WindowActivate && type != QEvent::Show && type != QEvent::Hide)
            return false;
        auto* w = qobject_cast<QWidget*>(object);
        if (!w || !w->isWindow())
            return false;
        const bool form = qobject_cast<Form*>(w) != nullptr;
        switch (type) {
        case QEvent::Show:
            // A window restored by the operator was not shown by the program.
            if (!e->spontaneous() && !shown_.contains(w))
                shown_.push_back(w);
            break;
        case QEvent::Hide:
            // A form that goes while it is active, or while no window is (the
            // message box it showed just closed), hands the activation on.
            if (form && !e->spontaneous() &&
                (!QApplication::activeWindow() || QApplication::activeWindow() == w))
                last_ = {w, true};
            break;
        default:
            shown_.removeAll(nullptr);
            byForm_ = shown_.removeAll(w) > 0 || (last_.window != w && last_.form);
            activated_ = w;
            last_ = {w, form};
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // The last window may be gone (a picker unloaded as it closed) and
    // still count as a form; guarded, its address, freed and reused by
    // another window, is never taken for it.
    struct Window
    {
        QPointer<const QWidget> window;
        bool form = false;
    };

    // Windows shown since they were last activated.
    QList<QPointer<QWidget>> shown_;
    Window last_;
    QPointer<const QWidget> activated_;
    bool byForm_ = false;
};

} // namespace

QPoint Position_Centree(QSize ecran, QSize fenetre)
{
    const double haut = ecran.height() / 2.0 - fenetre.height() / 2.0;
    const double gauche = ecran.width() / 2.0 - fenetre.width() / 2.0;
    return QPoint(static_cast<int>(std::lround(gauche)), static_cast<int>(std::lround(haut)));
}

void Centre_Form(QWidget* forme)
{
    const QScreen* ecran = forme->screen() ? forme->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return;
    const QRect tout = ecran->geometry();
    const QSize taille = forme->isVisible() ? forme->frameGeometry().size() : forme->size();
    forme->move(tout.topLeft() + Position_Centree(tout.size(), taille));
}

int Largeur_Sur_Ecran(const QWidget* forme, int voulue, int marge)
{
    const QScreen* ecran = forme->screen() ? forme->screen() : QGuiApplication::primaryScreen();
    if (!ecran)
        return voulue;
    // The window manager's frame, which the form does not know before it
    // is shown.
    constexpr int Cadre = 16;
    return std::max(0, std::min(voulue, ecran->availableGeometry().width() - marge - Cadre));
}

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
    ActivationWatch::instance();
    watchGestures();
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
    // A form centred at load, before its layout gave it its size, is centred
    // again at its first showing with the size it then takes.
    if (centreAtShow_ && !isVisible()) {
        centreAtShow_ = false;
        if (!testAttribute(Qt::WA_Resized))
            adjustSize();
        Centre_Form(this);
    }
    if (modal) {
        QPointer<Form> moi(this);
        modalForms().push_back(moi);
        setModal(true);
        exec();
        std::erase(modalForms(), moi);
        if (moi)
            setModal(false);
    } else if (embedded_) {
        show();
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

void Form::Embed(QWidget* page)
{
    embedded_ = true;
    setParent(page, Qt::Widget);
    setSizeGripEnabled(false);
    if (!page->layout()) {
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
    }
    page->layout()->addWidget(this);
}

void Form::loadPrelude(Chores chores)
{
    if (chores.testFlag(Chore::Hourglass))
        setHourglass(true);
    if (chores.testFlag(Chore::Centre) && !embedded_) {
        Centre_Form(this);
        centreAtShow_ = true;
    }
    // The program's icon is the application's: a form that changes its own
    // later (copied from another form, read from a file) keeps the change.
    if (chores.testFlag(Chore::Icon))
        setWindowIcon(QApplication::windowIcon());
}

bool Form::event(QEvent* e)
{
    // What a form does as it activates (reading the server, waiting for a
    // program) turns the event loop. Qt, delivering the activation, still
    // holds the windows it activates and deactivates, which that loop may
    // delete: the handler runs once the delivery is over, and a form gone
    // by then has none.
    if (e->type() == QEvent::WindowActivate && loaded_ && !unloaded_ &&
        ActivationWatch::instance().handedByForm(window())) {
        ++pendingActivations_;
        QMetaObject::invokeMethod(this, &Form::runActivation, Qt::QueuedConnection);
    }
    return QDialog::event(e);
}

void Form::runActivation()
{
    --pendingActivations_;
    // A form hidden since (its answer given before the loop turned) has
    // nothing left to activate.
    if (!loaded_ || unloaded_ || !isVisible())
        return;
    ++activations_;
    Form_Activate();
    // What the handler changed (a list filled, the bars it brought) is
    // marked now, so the window's coming paint shows it whole rather than
    // a second paint redrawing those parts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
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

void Form::keyPressEvent(QKeyEvent* e)
{
    // Inside a host, the keys a dialog would take for itself go to the host.
    if (embedded_) {
        e->ignore();
        return;
    }
    // Enter is handed to the default button, which is clicked as a mouse
    // click does it: the field being typed in is left first.
    const bool entree = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (entree && (!e->modifiers() ||
                   (e->modifiers().testFlag(Qt::KeypadModifier) && e->key() == Qt::Key_Enter))) {
        const QList<QPushButton*> buttons = findChildren<QPushButton*>();
        for (QPushButton* b : buttons) {
            if (b->isDefault() && b->isVisible()) {
                pressFromKeyboard(b);
                return;
            }
        }
    }
    QDialog::keyPressEvent(e);
}

void Form::reject()
{
    // Escape closes a form like its close box; QDialog would only hide it.
    close();
}

} // namespace plat
