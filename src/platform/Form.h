#pragma once

// The life cycle of every form: load (once, before the first
// show), first activation, modal or modeless show, hide, unload (the form is
// destroyed; a later use loads it afresh), the Tag through which a dialog
// answers, and centring on the screen. Also the chores most forms share: the
// prelude of their load, the embedded mode of a form that lives in another
// form's tab, and arrays of buttons.

#include <array>
#include <cstddef>

#include <QAbstractButton>
#include <QDialog>
#include <QFlags>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include "platform/Gesture.h"

namespace plat {

// The answers a dialog gives through its Tag: yes, no (also: the screen's
// opening read was refused), and no choice made.
inline constexpr QLatin1StringView tagYes{"6"};
inline constexpr QLatin1StringView tagNo{"7"};
inline constexpr QLatin1StringView tagNone{"NON"};

// Where a window of `fenetre` goes on a screen of `ecran` (any one unit):
// top = screen height / 2 - window height / 2, left likewise.
QPoint Position_Centree(QSize ecran, QSize fenetre);
// Centres the window on the whole screen.
void Centre_Form(QWidget* forme);

// The width `voulue` of a form's content, capped so that the form, with
// `marge` pixels around that content and its frame, fits the screen it is
// on: a grid wider than the screen scrolls rather than push the window past
// the screen's edge.
int Largeur_Sur_Ecran(const QWidget* forme, int voulue, int marge);

class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Runs Form_Load once; every other operation loads first.
    void Load();
    bool isLoaded() const { return loaded_; }

    // Modal: returns when the form is hidden or unloaded.
    void Show(bool modal = false);
    void Hide();
    // Runs Form_Unload, then destroys the form (later, from the event loop).
    void Unload();
    bool isUnloaded() const { return unloaded_; }

    // Embedded mode: the form becomes a child widget that fills `page` (a
    // host form's tab page) instead of a window of its own. Load, show,
    // hide, unload and the Tag work as for a window; showing it shows it in
    // its page, and Escape goes to the host window.
    void Embed(QWidget* page);
    bool isEmbedded() const { return embedded_; }

    QString Tag;

    // An activation delivered whose handler has not run yet: what waits for
    // a screen to be active and read waits for this too.
    bool activationPending() const { return pendingActivations_ > 0; }

    // The chores that open a Form_Load: the hourglass on, the form centred
    // on the screen, the program's window icon.
    enum class Chore
    {
        Hourglass = 1,
        Centre = 2,
        Icon = 4
    };
    Q_DECLARE_FLAGS(Chores, Chore)
    static constexpr Chores allChores{Chore::Hourglass, Chore::Centre, Chore::Icon};

protected:
    // Runs the chores at the start of Form_Load. An embedded form is not
    // centred: its page places it.
    void loadPrelude(Chores chores = allChores);

    virtual void Form_Load() {}
    // At each show, and when another form hands it the focus: not a message
    // box or file dialog. Runs once Qt has delivered the activation, if the
    // form is still there and shown.
    virtual void Form_Activate() {}
    // The operator asked to close the window; set cancel to keep it open.
    virtual void Form_QueryUnload(bool& cancel) {}
    virtual void Form_Unload() {}

    bool firstActivation() const { return activations_ == 1; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    bool loaded_ = false;
    bool embedded_ = false;
    bool centreAtShow_ = false;
    bool unloaded_ = false;
    int activations_ = 0;
    int pendingActivations_ = 0;

    void runActivation();
};

// The implicit instance of a form: the first use loads the form, an
// unload forgets it, and the next use loads a fresh one.
template <class T> class FormInstance
{
public:
    T& operator()()
    {
        if (!form_ || form_->isUnloaded()) {
            form_ = new T;
            form_->Load();
        }
        return *form_;
    }
    bool loaded() const { return form_ && !form_->isUnloaded(); }
    void Unload()
    {
        if (loaded())
            form_->Unload();
    }

private:
    QPointer<T> form_;
};

// Ends the modal display of every form shown modally (the program ends).
void closeModalForms();

// Unloads every loaded form (tests start each case from none).
void unloadAllForms();

// The one instance of a form: a form is named by its class.
template <class T> FormInstance<T>& formInstance()
{
    static FormInstance<T> instance;
    return instance;
}

// A control array of buttons that exist: a click on buttons[i] calls
// (owner->*click)(i).
template <class Button, std::size_t N, class Owner>
void connectButtons(const std::array<Button*, N>& buttons, Owner* owner, void (Owner::*click)(int))
{
    for (std::size_t i = 0; i < N; ++i) {
        if (!buttons[i])
            continue;
        const int index = static_cast<int>(i);
        QObject::connect(buttons[i], &QAbstractButton::clicked, owner,
                         [owner, click, index] { (owner->*click)(index); });
    }
}

// Creates the N buttons of a control array on `parent` and connects them as
// connectButtons does.
template <class Button, std::size_t N, class Owner>
void createButtons(std::array<Button*, N>& buttons, QWidget* parent, Owner* owner,
                   void (Owner::*click)(int))
{
    for (Button*& b : buttons)
        b = new Button(parent);
    connectButtons(buttons, owner, click);
}

} // namespace plat

Q_DECLARE_OPERATORS_FOR_FLAGS(plat::Form::Chores)
