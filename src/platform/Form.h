#pragma once

// The life cycle of every form: load (once, before the first
// show), first activation, modal or modeless show, hide, unload (the form is
// destroyed; a later use loads it afresh), the Tag through which a dialog
// answers, and centring on the screen.

#include <QDialog>
#include <QPointer>
#include <QString>

namespace plat {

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

    void centreOnScreen();

    QString Tag;

protected:
    virtual void Form_Load() {}
    // Runs at each activation; firstActivation() tells the first one.
    virtual void Form_Activate() {}
    // The operator asked to close the window; set cancel to keep it open.
    virtual void Form_QueryUnload(bool& cancel) {}
    virtual void Form_Unload() {}

    bool firstActivation() const { return activations_ == 1; }

    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool loaded_ = false;
    bool unloaded_ = false;
    int activations_ = 0;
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

} // namespace plat
