#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "support/Events.h"

namespace {

// A form with a field whose leave handler is recorded, and buttons pressed
// by their access keys. Each event goes into `log` as it happens.
class Keyed final : public plat::Form
{
public:
    QStringList log;
    QLineEdit* champ = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* appliquer = nullptr;
    QPushButton* eteint = nullptr;
    QPushButton* cache = nullptr;
    QPushButton* partage1 = nullptr;
    QPushButton* partage2 = nullptr;
    QCheckBox* coche = nullptr;
    QToolButton* outil = nullptr;
    QComboBox* liste = nullptr;
    QPushButton* annuler = nullptr;
    // What leaving the field does to a button: disables it, hides it.
    QPushButton* eteintEnSortant = nullptr;
    QPushButton* cacheEnSortant = nullptr;
    // How the field's leave ends.
    enum class Sortie
    {
        Accepte,
        Refuse,          // the text before editing put back, the refusal said
        Message,         // a message box, the entry kept
        Fenetre,         // a modal window of the program, closed by the operator
        AccepteEtAvance, // accepted, the focus moved on to the list
    };
    Sortie sortie = Sortie::Accepte;

protected:
    void Form_Load() override
    {
        auto* layout = new QVBoxLayout(this);
        champ = new QLineEdit(this);
        layout->addWidget(champ);
        champ->installEventFilter(this);
        auto button = [this, layout](const QString& caption, const QString& name) {
            auto* b = new QPushButton(caption, this);
            layout->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, name] { log << name; });
            return b;
        };
        ok = button(QStringLiteral("&Ok"), QStringLiteral("ok"));
        ok->setDefault(true);
        appliquer = button(QStringLiteral("&Appliquer"), QStringLiteral("appliquer"));
        eteint = button(QStringLiteral("&Eteint"), QStringLiteral("eteint"));
        cache = button(QStringLiteral("&Masque"), QStringLiteral("cache"));
        partage1 = button(QStringLiteral("&Partage un"), QStringLiteral("partage1"));
        partage2 = button(QStringLiteral("&Partage deux"), QStringLiteral("partage2"));
        coche = new QCheckBox(QStringLiteral("&Coche"), this);
        layout->addWidget(coche);
        connect(coche, &QCheckBox::clicked, this,
                [this](bool on) { log << (on ? "coche" : "décoche"); });
        outil = new QToolButton(this);
        outil->setText(QStringLiteral("&Tool"));
        layout->addWidget(outil);
        connect(outil, &QToolButton::clicked, this, [this] { log << QStringLiteral("outil"); });
        annuler = button(QStringLiteral("A&nnuler"), QStringLiteral("annuler"));
        plat::markCancel(annuler);
        liste = new QComboBox(this);
        liste->addItems({QStringLiteral("Alpha"), QStringLiteral("Zoulou")});
        layout->addWidget(liste);
    }

    bool eventFilter(QObject* object, QEvent* e) override
    {
        if (object == champ && e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                log << QStringLiteral("sortie ") + champ->text();
                if (eteintEnSortant)
                    eteintEnSortant->setEnabled(false);
                if (cacheEnSortant)
                    cacheEnSortant->hide();
                leave();
            }
        }
        return plat::Form::eventFilter(object, e);
    }

private:
    void leave()
    {
        switch (sortie) {
        case Sortie::Accepte:
            break;
        case Sortie::Refuse:
            plat::beep();
            champ->setText(QStringLiteral("20"));
            plat::refuseEntry();
            break;
        case Sortie::Message:
            plat::messageBox(QStringLiteral("Attention"), plat::Icon::Exclamation,
                             plat::Buttons::Ok, QStringLiteral("Titre"));
            break;
        case Sortie::Fenetre: {
            auto* fenetre = new plat::Form(this);
            QTimer::singleShot(0, fenetre, [fenetre] { fenetre->Unload(); });
            fenetre->Show(true);
            break;
        }
        case Sortie::AccepteEtAvance:
            plat::focusAfterPress(liste);
            break;
        }
    }
};

class KeyClick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.Load();
        form.Show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.champ->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([this] { return form.champ->hasFocus(); }));
        QTest::keyClicks(form.champ, QStringLiteral("20"));
        form.log.clear();
    }
    void TearDown() override
    {
        form.Unload();
        flushDeletions();
    }

    Keyed& form = *new Keyed;
};

struct Press
{
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QStringList log;
};

void PrintTo(const Press& p, std::ostream* os)
{
    *os << p.what;
}

class KeyClickPress : public KeyClick, public ::testing::WithParamInterface<Press>
{
};

// The field is left, and its leave handler has run, before the button acts:
// at once, as a mouse click does it.
TEST_P(KeyClickPress, TheFieldIsLeftBeforeTheClick)
{
    const Press& p = GetParam();
    QTest::keyClick(form.champ, p.key, p.modifiers);
    EXPECT_EQ(form.log, p.log) << p.what;
    EXPECT_FALSE(form.champ->hasFocus()) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyClickPress,
    ::testing::Values(
        Press{"access key", Qt::Key_O, Qt::AltModifier, {"sortie 20", "ok"}},
        Press{"another access key", Qt::Key_A, Qt::AltModifier, {"sortie 20", "appliquer"}},
        Press{"Enter to the default button", Qt::Key_Return, Qt::NoModifier, {"sortie 20", "ok"}},
        Press{"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, {"sortie 20", "ok"}},
        Press{"a check box's access key", Qt::Key_C, Qt::AltModifier, {"sortie 20", "coche"}}));

TEST_F(KeyClick, AButtonTheLeaveHandlerDisablesOrHidesIsNotClicked)
{
    form.eteintEnSortant = form.eteint;
    QTest::keyClick(form.champ, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(form.log, QStringList{"sortie 20"});

    form.eteintEnSortant = nullptr;
    form.cacheEnSortant = form.cache;
    form.champ->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([this] { return form.champ->hasFocus(); }));
    form.log.clear();
    QTest::keyClick(form.champ, Qt::Key_M, Qt::AltModifier);
    EXPECT_EQ(form.log, QStringList{"sortie 20"});
    waitPastTimers(100);
    EXPECT_EQ(form.log, QStringList{"sortie 20"});
}

TEST_F(KeyClick, AnAccessKeySharedByTwoButtonsOnlyMovesTheFocus)
{
    QTest::keyClick(form.champ, Qt::Key_P, Qt::AltModifier);
    EXPECT_TRUE(form.partage1->hasFocus() || form.partage2->hasFocus());
    waitPastTimers(100);
    EXPECT_EQ(form.log, QStringList{"sortie 20"});
}

// A tool button takes no focus from a mouse press: its access key clicks it
// where the focus stands, and the field is not left.
TEST_F(KeyClick, AToolButtonIsClickedWithoutTakingTheFocus)
{
    QTest::keyClick(form.champ, Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(waitFor([this] { return !form.log.isEmpty(); }));
    EXPECT_EQ(form.log, QStringList{"outil"});
    EXPECT_TRUE(form.champ->hasFocus());
}

// An Alt chord that is no access key of the form changes nothing where the
// focus stands: a beep, and the field keeps its text, the list its entry.
TEST_F(KeyClick, AnAltChordThatIsNoAccessKeyBeepsAndTypesNothing)
{
    plat::TestHooks hooks;
    QTest::keyClick(form.champ, Qt::Key_Z, Qt::AltModifier);
    QTest::keyClick(form.champ, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.champ->text(), QStringLiteral("20"));
    EXPECT_TRUE(form.champ->hasFocus());
    EXPECT_EQ(hooks.beeps, 2);

    form.liste->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([this] { return form.liste->hasFocus(); }));
    QTest::keyClick(form.liste, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(form.liste->currentIndex(), 0);
    EXPECT_EQ(hooks.beeps, 3);
    // Without Alt the key still does what it does: the letter picks the entry.
    QTest::keyClick(form.liste, Qt::Key_Z);
    EXPECT_EQ(form.liste->currentIndex(), 1);
    // Nothing was clicked: the field was left once, for the list.
    EXPECT_EQ(form.log, QStringList{"sortie 20"});
}

class KeyClickHeld : public KeyClick,
                     public ::testing::WithParamInterface<std::tuple<Press, Repeats>>
{
};

// A key held down acts once, however the window system marks its repeats;
// released and pressed again, it acts again.
TEST_P(KeyClickHeld, AKeyHeldDownActsOnce)
{
    const auto& [p, repeats] = GetParam();
    holdKey(form.champ, p.key, p.modifiers, 25, repeats);
    waitPastTimers(100);
    EXPECT_EQ(form.log, p.log) << p.what;
    holdKey(QApplication::focusWidget(), p.key, p.modifiers, 3, repeats);
    waitPastTimers(100);
    EXPECT_EQ(form.log, p.log + QStringList{p.log.back()}) << p.what;
}

std::string heldName(const ::testing::TestParamInfo<std::tuple<Press, Repeats>>& info)
{
    const Press& p = std::get<0>(info.param);
    return std::string(p.key == Qt::Key_A ? "AccessKey" : "Enter") +
           (std::get<1>(info.param) == Repeats::Marked ? "Marked" : "Unmarked");
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyClickHeld,
    ::testing::Combine(
        ::testing::Values(
            Press{"access key", Qt::Key_A, Qt::AltModifier, {"sortie 20", "appliquer"}},
            Press{"Enter to the default button", Qt::Key_Return, Qt::NoModifier,
                  {"sortie 20", "ok"}}),
        ::testing::Values(Repeats::Marked, Repeats::Unmarked)),
    heldName);

// Escape held down closes the form it was pressed in, not the one behind.
TEST_F(KeyClick, EscapeHeldDownClosesOneForm)
{
    auto* dessus = new Keyed;
    dessus->Load();
    dessus->Show();
    QApplication::setActiveWindow(dessus);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dessus));
    dessus->champ->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([dessus] { return dessus->champ->hasFocus(); }));
    const QPointer<Keyed> garde(dessus);
    const QString echap(QChar(0x1b));
    QTest::simulateEvent(dessus->champ, true, Qt::Key_Escape, Qt::NoModifier, echap, false);
    EXPECT_TRUE(!garde || garde->isUnloaded());
    // The form behind takes the activation while the key is still down.
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(waitFor([this] { return form.champ->hasFocus(); }));
    for (int i = 0; i < 10; ++i)
        QTest::simulateEvent(form.champ, true, Qt::Key_Escape, Qt::NoModifier, echap, true);
    QTest::simulateEvent(form.champ, false, Qt::Key_Escape, Qt::NoModifier, echap, false);
    flushDeletions();
    EXPECT_FALSE(form.isUnloaded());
    EXPECT_TRUE(form.isVisible());
}

// The message box that a press opens is not answered by that press's
// repeats: the operator reads it, and answers it with a press of its own.
TEST_F(KeyClick, AMessageBoxOpenedByAPressIsNotAnsweredByItsRepeats)
{
    plat::TestHooks hooks;
    hooks.realBoxes = true;
    QObject::connect(form.appliquer, &QPushButton::clicked, &form, [] {
        plat::messageBox(QStringLiteral("Enregistré"), plat::Icon::Information,
                         plat::Buttons::Ok, QStringLiteral("Titre"));
    });
    bool ouverteApresRepetitions = false;
    QPointer<QTimer> watch = whenVisible(
        [] { return QApplication::activeModalWidget(); },
        [&ouverteApresRepetitions] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            // The keys go where the box's focus is, as the box is active.
            QApplication::setActiveWindow(box);
            waitFor([box] { return box->isAncestorOf(QApplication::focusWidget()); });
            QWidget* focus = box->isAncestorOf(QApplication::focusWidget())
                                 ? QApplication::focusWidget()
                                 : box;
            for (int i = 0; i < 10; ++i) {
                QTest::simulateEvent(focus, true, Qt::Key_A, Qt::AltModifier,
                                     QStringLiteral("a"), true);
                QTest::simulateEvent(focus, true, Qt::Key_Return, Qt::NoModifier,
                                     QStringLiteral("\r"), true);
            }
            ouverteApresRepetitions = box->isVisible();
            QTest::keyClick(focus, Qt::Key_Return);
            if (box->isVisible()) {
                ADD_FAILURE() << "a press of Enter did not answer the box";
                box->reject();
            }
        });
    QTest::keyClick(form.champ, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(ouverteApresRepetitions);
    EXPECT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(form.log, (QStringList{"sortie 20", "appliquer"}));
    delete watch;
}

// How a press reaches a button: the mouse's press and release, the access
// key, Enter to the default button.
enum class Appui
{
    Souris,
    Touche,
    Entree
};

struct Refus
{
    const char* what;
    Keyed::Sortie sortie;
    Appui appui;
};

void PrintTo(const Refus& r, std::ostream* os)
{
    *os << r.what;
}

class KeyClickRefused : public KeyClick, public ::testing::WithParamInterface<Refus>
{
protected:
    void press(Appui appui, QPushButton* button)
    {
        // A window shown by the leave handed the activation back to the form.
        if (!QApplication::focusWidget()) {
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(waitFor([] { return QApplication::focusWidget() != nullptr; }));
        }
        switch (appui) {
        case Appui::Souris:
            QTest::mouseClick(button, Qt::LeftButton);
            break;
        case Appui::Touche:
            QTest::keyClick(QApplication::focusWidget(), button == form.ok ? Qt::Key_O : Qt::Key_N,
                            Qt::AltModifier);
            break;
        case Appui::Entree:
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            break;
        }
    }
};

// A press whose leave refused the entry, or showed a window, does not act:
// the operator sees what the screen shows now and presses again.
TEST_P(KeyClickRefused, APressWhoseLeaveStoppedItDoesNotActTheNextOneDoes)
{
    const Refus& r = GetParam();
    plat::TestHooks hooks;
    form.sortie = r.sortie;
    QTest::keyClicks(form.champ, QStringLiteral("99"));
    press(r.appui, form.ok);
    waitPastTimers(100);
    EXPECT_EQ(form.log, QStringList{"sortie 2099"}) << r.what;
    if (r.sortie == Keyed::Sortie::Refuse) {
        EXPECT_EQ(form.champ->text(), QStringLiteral("20"));
    }
    ASSERT_FALSE(form.isUnloaded());
    form.log.clear();
    form.sortie = Keyed::Sortie::Accepte;
    press(r.appui, form.ok);
    waitPastTimers(100);
    EXPECT_EQ(form.log.value(form.log.size() - 1), QStringLiteral("ok")) << r.what;
}

class KeyClickCancel : public KeyClickRefused
{
};

// The cancel button closes without keeping anything: it acts at once.
TEST_P(KeyClickCancel, TheCancelButtonActsAllTheSame)
{
    const Refus& r = GetParam();
    plat::TestHooks hooks;
    form.sortie = r.sortie;
    QTest::keyClicks(form.champ, QStringLiteral("99"));
    press(r.appui, form.annuler);
    ASSERT_TRUE(waitFor([this] { return form.log.contains(QStringLiteral("annuler")); }))
        << r.what;
    waitPastTimers(100);
    EXPECT_EQ(form.log.count(QStringLiteral("annuler")), 1) << r.what;
}

INSTANTIATE_TEST_SUITE_P(
    Presses, KeyClickRefused,
    ::testing::Values(Refus{"refused, mouse", Keyed::Sortie::Refuse, Appui::Souris},
                      Refus{"refused, access key", Keyed::Sortie::Refuse, Appui::Touche},
                      Refus{"refused, Enter", Keyed::Sortie::Refuse, Appui::Entree},
                      Refus{"message, mouse", Keyed::Sortie::Message, Appui::Souris},
                      Refus{"message, access key", Keyed::Sortie::Message, Appui::Touche},
                      Refus{"window, mouse", Keyed::Sortie::Fenetre, Appui::Souris},
                      Refus{"window, access key", Keyed::Sortie::Fenetre, Appui::Touche}));

INSTANTIATE_TEST_SUITE_P(
    Presses, KeyClickCancel,
    ::testing::Values(Refus{"refused, mouse", Keyed::Sortie::Refuse, Appui::Souris},
                      Refus{"refused, access key", Keyed::Sortie::Refuse, Appui::Touche},
                      Refus{"message, mouse", Keyed::Sortie::Message, Appui::Souris},
                      Refus{"window, access key", Keyed::Sortie::Fenetre, Appui::Touche}));

// A leave that accepts and moves the focus on: the mouse's click, whose
// release comes after the loop turned, still clicks; the focus moves once
// the button is up.
TEST_F(KeyClick, ALeaveThatMovesTheFocusOnLetsTheMouseClickThrough)
{
    form.sortie = Keyed::Sortie::AccepteEtAvance;
    QTest::mousePress(form.ok, Qt::LeftButton);
    waitPastTimers(50);
    EXPECT_TRUE(form.ok->hasFocus());
    QTest::mouseRelease(form.ok, Qt::LeftButton);
    EXPECT_EQ(form.log, (QStringList{"sortie 20", "ok"}));
    ASSERT_TRUE(waitFor([this] { return form.liste->hasFocus(); }));
}

// A dialog opened over a form is none of the form's: its Alt chords and
// access keys are its own.
TEST_F(KeyClick, ADialogOpenedOnAFormKeepsItsOwnKeys)
{
    plat::TestHooks hooks;
    QDialog dialogue(&form);
    auto* layout = new QVBoxLayout(&dialogue);
    auto* nom = new QLineEdit(&dialogue);
    auto* bouton = new QPushButton(QStringLiteral("&Ouvrir"), &dialogue);
    layout->addWidget(nom);
    layout->addWidget(bouton);
    int clics = 0;
    QObject::connect(bouton, &QPushButton::clicked, &dialogue, [&clics] { ++clics; });
    dialogue.show();
    QApplication::setActiveWindow(&dialogue);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogue));
    nom->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([nom] { return nom->hasFocus(); }));
    QTest::keyClick(nom, Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(hooks.beeps, 0);
    QTest::keyClick(nom, Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&clics] { return clics == 1; }));
    // Qt's own access key clicks where the focus stands.
    EXPECT_TRUE(nom->hasFocus());
    EXPECT_TRUE(form.log.isEmpty());
}

} // namespace
