#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/Attente.h"
#include "platform/Fichiers.h"
#include "platform/Form.h"
#include "platform/Impression.h"
#include "platform/Interaction.h"
#include "support/Events.h"

namespace {

class Sample final : public plat::Form
{
public:
    static inline int loads = 0;
    static inline int unloads = 0;
    int activations = 0;
    bool firstSeen = false;
    std::vector<bool> firsts;
    bool refuseClose = false;

protected:
    void Form_Load() override { ++loads; }
    void Form_Activate() override
    {
        ++activations;
        firstSeen = firstSeen || firstActivation();
        firsts.push_back(firstActivation());
    }
    void Form_QueryUnload(bool& cancel) override { cancel = refuseClose; }
    void Form_Unload() override { ++unloads; }
};

class FormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Sample::loads = 0;
        Sample::unloads = 0;
    }
};

TEST_F(FormTest, FirstUseLoadsOnceAndUnloadMakesTheNextUseLoadAfresh)
{
    plat::FormInstance<Sample> f;
    Sample* first = &f();
    f().Tag = QStringLiteral("x");
    EXPECT_EQ(Sample::loads, 1);
    EXPECT_EQ(&f(), first);

    f.Unload();
    EXPECT_EQ(Sample::unloads, 1);
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(f().Tag, QString());
    EXPECT_EQ(Sample::loads, 2);
    f.Unload();
    QApplication::processEvents();
}

TEST_F(FormTest, ModalShowReturnsWhenTheFormHides)
{
    plat::FormInstance<Sample> f;
    QTimer::singleShot(0, [&] {
        f().Tag = QStringLiteral("NON");
        f().Hide();
    });
    f().Show(true);
    EXPECT_EQ(f().Tag, QStringLiteral("NON"));
    EXPECT_FALSE(f().isVisible());
    EXPECT_EQ(Sample::unloads, 0);
    f.Unload();
}

TEST_F(FormTest, CloseBoxAsksTheFormAndUnloadsIt)
{
    plat::FormInstance<Sample> f;
    f().refuseClose = true;
    f().Show();
    f().close();
    EXPECT_TRUE(f.loaded());
    EXPECT_TRUE(f().isVisible());

    f().refuseClose = false;
    f().close();
    EXPECT_FALSE(f.loaded());
    EXPECT_EQ(Sample::unloads, 1);
}

TEST_F(FormTest, ActivationIsReported)
{
    plat::FormInstance<Sample> f;
    f().Show();
    QApplication::setActiveWindow(&f());
    QApplication::processEvents();
    EXPECT_GE(f().activations, 1);
    EXPECT_TRUE(f().firstSeen);
    f.Unload();
}

// Gives the focus to `w` as a window manager does when the window above it
// goes, and lets the events through.
void handFocusTo(QWidget& w)
{
    QApplication::processEvents();
    if (QApplication::activeWindow() != &w)
        QApplication::setActiveWindow(&w);
    QApplication::processEvents();
}

// Cancels the modal dialog about to be shown, once its event loop runs, as
// the operator would; `cancelled` tells that there was one.
void cancelNextDialog(bool* cancelled = nullptr)
{
    QTimer::singleShot(0, [cancelled] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (cancelled)
            *cancelled = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
}

TEST_F(FormTest, FirstShowActivatesOnce)
{
    plat::FormInstance<Sample> f;
    f().Show();
    handFocusTo(f());
    EXPECT_EQ(f().activations, 1);
    EXPECT_TRUE(f().firstSeen);
    f.Unload();
}

// A form that shows a part of itself as it activates, as a list read then
// shows its scroll bar. Its mark, beside the bar and above it, is painted
// after the bar in any paint of the window that takes both.
class Revele final : public plat::Form
{
public:
    Revele()
    {
        barre = new QWidget(this);
        barre->setGeometry(10, 10, 20, 200);
        barre->hide();
        repere = new QWidget(this);
        repere->setGeometry(100, 10, 20, 20);
        resize(200, 240);
    }
    QWidget* barre;
    QWidget* repere;

protected:
    void Form_Activate() override { barre->show(); }
};

TEST_F(FormTest, WhatActivationShowsIsPaintedWithTheWindowOnce)
{
    plat::FormInstance<Revele> f;
    const PaintCount peintures(f().barre);
    f().Show();
    handFocusTo(f());
    ASSERT_TRUE(waitFor([&] { return f().barre->isVisible() && peintures.count() > 0; }));
    // A second paint would be asked for by then: it comes with the window's
    // next update at the latest, which a paint of the mark asked for now
    // follows.
    const PaintCount reperes(f().repere);
    f().repere->update();
    ASSERT_TRUE(waitFor([&] { return reperes.count() > 0; }));
    EXPECT_EQ(peintures.count(), 1);
    f.Unload();
}

// The platform's own dialogs, shown for real (no test hooks) over the
// active form and cancelled by the operator.
TEST_F(FormTest, ClosedDialogOverAFormDoesNotActivateIt)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget*)>>> dialogs = {
        {"message box",
         [](QWidget*) {
             plat::messageBox(QStringLiteral("texte"), plat::Icon::Information, plat::Buttons::Ok,
                              QStringLiteral("titre"));
         }},
        {"file dialog",
         [](QWidget* parent) {
             plat::openFileDialog(parent, QStringLiteral("Ouvrir"), QStringLiteral("*.lst"),
                                  QString());
         }},
        {"print dialog",
         [](QWidget* parent) {
             QPrinter printer;
             plat::printerDialog(printer, parent);
         }},
    };
    for (const auto& [name, open] : dialogs) {
        SCOPED_TRACE(name);
        plat::FormInstance<Sample> f;
        f().Show();
        handFocusTo(f());
        ASSERT_EQ(f().activations, 1);

        bool cancelled = false;
        cancelNextDialog(&cancelled);
        open(&f());
        EXPECT_TRUE(cancelled);
        handFocusTo(f());
        EXPECT_TRUE(f().isActiveWindow());
        EXPECT_EQ(f().activations, 1);
        f.Unload();
    }
}

TEST_F(FormTest, FocusBackFromAnotherProgramDoesNotActivate)
{
    plat::FormInstance<Sample> f;
    f().Show();
    handFocusTo(f());
    QApplication::setActiveWindow(nullptr);
    QApplication::processEvents();
    handFocusTo(f());
    EXPECT_EQ(f().activations, 1);
    f.Unload();
}

class Picker final : public plat::Form
{
};

// A picker shown modally over its caller, then unloaded: its caller, under
// it all along, is activated by it.
TEST_F(FormTest, FormClosingOverAnotherActivatesIt)
{
    plat::FormInstance<Sample> caller;
    plat::FormInstance<Picker> picker;
    caller().Show();
    handFocusTo(caller());
    QTimer::singleShot(0, [&] { picker().Unload(); });
    picker().Show(true);
    handFocusTo(caller());
    EXPECT_EQ(caller().activations, 2);
    caller.Unload();
}

// What happens around a picker unloaded before its caller's activation,
// in the order it happens.
std::vector<std::string> journal;

// A picker that notes its deactivation and its end.
class Notant final : public plat::Form
{
public:
    ~Notant() override { journal.emplace_back("picker gone"); }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::WindowDeactivate)
            journal.emplace_back("picker deactivated");
        return plat::Form::event(e);
    }
};

// A screen that reads the server as it activates: its wait turns the event
// loop, where what was left to delete is deleted.
class Lisant final : public plat::Form
{
public:
    int activations = 0;

protected:
    void Form_Activate() override
    {
        ++activations;
        journal.emplace_back(firstActivation() ? "first read" : "read");
        plat::waitUntil([] { return false; }, plat::deadlineIn(std::chrono::milliseconds(20)));
    }
};

// The picker is unloaded once its modal display is over, outside any event
// loop, and its caller then activated: the caller's read runs after Qt has
// delivered the activation, whose deactivation of the picker comes first.
TEST_F(FormTest, ActivationReadsOnceQtHasDeliveredIt)
{
    journal.clear();
    plat::FormInstance<Lisant> caller;
    plat::FormInstance<Notant> picker;
    caller().Show();
    handFocusTo(caller());
    ASSERT_EQ(caller().activations, 1);

    QTimer::singleShot(0, [&] { picker().Hide(); });
    picker().Show(true);
    // The window system has not told yet that the picker is no longer active.
    QApplication::setActiveWindow(&picker());
    journal.clear();
    picker().Unload();
    QApplication::setActiveWindow(&caller());
    EXPECT_EQ(caller().activations, 1) << "the read waits for the delivery to end";
    EXPECT_TRUE(caller().activationPending());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(caller().activations, 2);
    EXPECT_FALSE(caller().activationPending());
    EXPECT_FALSE(picker.loaded());
    EXPECT_EQ(journal, (std::vector<std::string>{"picker deactivated", "read", "picker gone"}));
    caller.Unload();
}

// A dialog that gives its answer and hides before the loop turns (a
// creation made at once): the activation delivered while it showed has
// nothing left to do.
TEST_F(FormTest, FormHiddenBeforeItsActivationRunsGetsNone)
{
    plat::FormInstance<Sample> f;
    f().Show();
    QApplication::setActiveWindow(&f());
    EXPECT_TRUE(f().activationPending());
    f().Hide();
    QApplication::processEvents();
    EXPECT_EQ(f().activations, 0);
    EXPECT_FALSE(f().activationPending());
    f.Unload();
}

// Two activations delivered before either handler runs: each handler runs,
// and only the first counts as the form's first.
TEST_F(FormTest, ActivationsAreCountedAsTheirHandlersRun)
{
    plat::FormInstance<Sample> f;
    plat::FormInstance<Picker> other;
    f().Show();
    other().Show();
    QApplication::setActiveWindow(&f());
    QApplication::setActiveWindow(&other());
    QApplication::setActiveWindow(&f());
    EXPECT_EQ(f().activations, 0);
    EXPECT_TRUE(f().activationPending());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(f().firsts, (std::vector<bool>{true, false}));
    other.Unload();
    f.Unload();
}

// A dialog that closes just after a message box of its own: it, not the
// box, hands the activation back to its caller.
TEST_F(FormTest, FormClosingAfterItsMessageBoxActivatesItsCaller)
{
    plat::FormInstance<Sample> caller;
    plat::FormInstance<Picker> dialog;
    caller().Show();
    handFocusTo(caller());
    QTimer::singleShot(0, [&] {
        cancelNextDialog();
        plat::messageBox(QStringLiteral("texte"), plat::Icon::Question, plat::Buttons::YesNo,
                         QStringLiteral("titre"));
        dialog().Unload();
    });
    dialog().Show(true);
    handFocusTo(caller());
    EXPECT_EQ(caller().activations, 2);
    caller.Unload();
}

// A screen that hides itself for another, shown again when that one closes
// after a message box of its own.
TEST_F(FormTest, FormShownAgainIsActivated)
{
    plat::FormInstance<Sample> screen;
    plat::FormInstance<Picker> other;
    screen().Show();
    handFocusTo(screen());
    screen().Hide();
    other().Show();
    handFocusTo(other());
    cancelNextDialog();
    plat::messageBox(QStringLiteral("texte"), plat::Icon::Information, plat::Buttons::Ok,
                     QStringLiteral("titre"));
    other().Unload();
    screen().Show();
    handFocusTo(screen());
    EXPECT_EQ(screen().activations, 2);
    screen.Unload();
}

// A form that runs the load prelude, with a field and an array of buttons.
class Chores final : public plat::Form
{
public:
    Chores()
    {
        resize(300, 200);
        Field = new QLineEdit(this);
        plat::createButtons(Buttons, this, this, &Chores::Buttons_Click);
        for (int i = 0; i < 3; ++i)
            Buttons[i]->move(0, 40 + 30 * i);
    }
    QLineEdit* Field = nullptr;
    std::array<QPushButton*, 3> Buttons{};
    std::vector<int> clicks;
    bool hourglassDuringLoad = false;

    void Buttons_Click(int index) { clicks.push_back(index); }

protected:
    void Form_Load() override
    {
        loadPrelude();
        hourglassDuringLoad = plat::hourglass();
        plat::setHourglass(false);
    }
};

TEST(FormChores, PreludeCentresAWindowAndTheButtonArrayReportsEachIndex)
{
    QApplication::setWindowIcon(QIcon(QPixmap(16, 16)));
    plat::FormInstance<Chores> f;
    EXPECT_TRUE(f().hourglassDuringLoad);
    EXPECT_EQ(f().windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    const QRect screen = f().screen()->geometry();
    EXPECT_EQ(f().pos(), screen.topLeft() + plat::Position_Centree(screen.size(), QSize(300, 200)));
    for (int i : {2, 0, 1})
        f().Buttons[i]->click();
    EXPECT_EQ(f().clicks, (std::vector<int>{2, 0, 1}));
    f.Unload();
    QApplication::setWindowIcon(QIcon());
}

// A form whose layout gives it its size is centred with that size when it
// is first shown, not with the default size it had at load.
TEST(FormChores, LaidOutFormIsCentredWithTheSizeItIsShownAt)
{
    class LaidOut final : public plat::Form
    {
    public:
        LaidOut()
        {
            auto* page = new QVBoxLayout(this);
            auto* field = new QLineEdit(this);
            field->setMinimumWidth(250);
            page->addWidget(field);
        }

    protected:
        void Form_Load() override
        {
            loadPrelude();
            plat::setHourglass(false);
        }
    };
    plat::FormInstance<LaidOut> f;
    f().Show();
    const QRect screen = f().screen()->geometry();
    EXPECT_NE(f().size(), QSize(640, 480));
    EXPECT_EQ(f().pos(), screen.topLeft() + plat::Position_Centree(screen.size(), f().size()));
    f.Unload();
}

TEST(FormChores, EmbeddedFormLivesInATabPage)
{
    QTabWidget host;
    host.resize(400, 300);
    auto* page = new QWidget;
    host.addTab(new QWidget, QStringLiteral("first"));
    host.addTab(page, QStringLiteral("second"));

    plat::FormInstance<Chores> f;
    Chores& embedded = f();
    embedded.Embed(page);
    embedded.Tag = QStringLiteral("6");
    embedded.Show();
    host.show();
    host.setCurrentIndex(1);
    QApplication::processEvents();

    EXPECT_TRUE(embedded.isEmbedded());
    EXPECT_FALSE(embedded.isWindow());
    EXPECT_EQ(embedded.parentWidget(), page);
    EXPECT_EQ(embedded.window(), &host);
    EXPECT_TRUE(embedded.isVisible());
    EXPECT_EQ(embedded.geometry(), page->rect()) << "it fills its page";
    host.setCurrentIndex(0);
    EXPECT_FALSE(embedded.isVisible()) << "it follows its tab";
    host.setCurrentIndex(1);

    // Escape in one of its fields leaves it in place: the key is the host's.
    embedded.Field->setFocus();
    QTest::keyClick(embedded.Field, Qt::Key_Escape);
    EXPECT_TRUE(f.loaded());
    EXPECT_EQ(f().Tag, QStringLiteral("6"));
    EXPECT_EQ(&f(), &embedded) << "a use does not load a second one";

    f.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(page->findChildren<Chores*>().isEmpty());
    EXPECT_TRUE(host.isVisible()) << "unloading the form leaves its host";

    // Embedded before its load, the prelude leaves its place to the page.
    auto* second = new Chores;
    second->Embed(page);
    second->Load();
    EXPECT_TRUE(second->hourglassDuringLoad);
    EXPECT_EQ(second->pos(), QPoint(0, 0));
    second->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
