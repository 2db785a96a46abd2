#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "support/Events.h"
#include "support/Geste.h"

namespace {

// How the field's leave ends.
enum class Leave
{
    Accepts,
    AcceptsAndMovesOn, // the focus goes on to another box once the press is over
    Refuses,           // the text before editing put back, the refusal said
    BoxByMouse,        // a message box, answered with the mouse
    BoxByKey,          // a message box, answered with Enter
};

enum class Gesture
{
    LeftClick,
    DoubleClick,
    RightClick,
    Wheel,
    SpaceHeld,       // X's repeats, unmarked
    SpaceHeldMarked, // X's repeats, marked
    ReturnHeld,
    AccessKey,
};

enum class Target
{
    Button,
    Cancel,
    Tab,
    Combo,
    CheckBox,
    EditableCombo,
};

// A list that counts the times it opens, and opens nothing.
class Liste final : public QComboBox
{
public:
    using QComboBox::QComboBox;
    int opened = 0;
    void showPopup() override { ++opened; }
};

// A form with a field whose leave ends as `leave` says, and one control of
// each kind a press reaches.
class Geste final : public plat::Form
{
public:
    QLineEdit* champ = nullptr;
    QLineEdit* autre = nullptr;
    QPushButton* appliquer = nullptr;
    QPushButton* annuler = nullptr;
    QTabWidget* onglets = nullptr;
    Liste* liste = nullptr;
    QCheckBox* coche = nullptr;
    QComboBox* saisie = nullptr;
    Leave leave = Leave::Accepts;
    int leaves = 0;
    int applied = 0;
    int cancelled = 0;
    int pages = 0;
    int listChanges = 0;
    int ticks = 0;

protected:
    void Form_Load() override
    {
        auto* layout = new QVBoxLayout(this);
        champ = new QLineEdit(this);
        champ->installEventFilter(this);
        autre = new QLineEdit(this);
        appliquer = new QPushButton(QStringLiteral("&Appliquer"), this);
        appliquer->setDefault(true);
        connect(appliquer, &QPushButton::clicked, this, [this] { ++applied; });
        annuler = new QPushButton(QStringLiteral("A&nnuler"), this);
        plat::markCancel(annuler);
        connect(annuler, &QPushButton::clicked, this, [this] { ++cancelled; });
        onglets = new QTabWidget(this);
        onglets->addTab(new QWidget, QStringLiteral("Général"));
        onglets->addTab(new QWidget, QStringLiteral("Paramètres"));
        connect(onglets, &QTabWidget::currentChanged, this, [this] { ++pages; });
        liste = new Liste(this);
        liste->addItems(
            {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Zoulou")});
        liste->setCurrentIndex(1);
        connect(liste, &QComboBox::currentIndexChanged, this, [this] { ++listChanges; });
        coche = new QCheckBox(QStringLiteral("&Coche"), this);
        connect(coche, &QCheckBox::clicked, this, [this] { ++ticks; });
        saisie = new QComboBox(this);
        saisie->setEditable(true);
        saisie->setEditText(QStringLiteral("abcdefghijkl"));
        for (QWidget* w : {static_cast<QWidget*>(champ), static_cast<QWidget*>(autre),
                           static_cast<QWidget*>(appliquer), static_cast<QWidget*>(annuler),
                           static_cast<QWidget*>(onglets), static_cast<QWidget*>(liste),
                           static_cast<QWidget*>(coche), static_cast<QWidget*>(saisie)})
            layout->addWidget(w);
    }

    bool eventFilter(QObject* object, QEvent* e) override
    {
        if (object == champ && e->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                left();
        }
        return plat::Form::eventFilter(object, e);
    }

private:
    void left()
    {
        ++leaves;
        switch (leave) {
        case Leave::Accepts:
            break;
        case Leave::AcceptsAndMovesOn:
            plat::focusAfterPress(autre);
            break;
        case Leave::Refuses:
            champ->setText(QStringLiteral("20"));
            plat::refuseEntry();
            break;
        case Leave::BoxByMouse:
        case Leave::BoxByKey:
            plat::messageBox(QStringLiteral("Valeur hors limites"), plat::Icon::Exclamation,
                             plat::Buttons::Ok, QStringLiteral("Titre"));
            break;
        }
    }
};

struct Cell
{
    Gesture gesture;
    Leave leave;
    Target target;
    // How many times the target acts: a button or a check box clicked, a
    // page changed, a list opened or changed, the cursor placed.
    int acts;
};

const char* name(Gesture g)
{
    switch (g) {
    case Gesture::LeftClick:
        return "LeftClick";
    case Gesture::DoubleClick:
        return "DoubleClick";
    case Gesture::RightClick:
        return "RightClick";
    case Gesture::Wheel:
        return "Wheel";
    case Gesture::SpaceHeld:
        return "SpaceHeld";
    case Gesture::SpaceHeldMarked:
        return "SpaceHeldMarked";
    case Gesture::ReturnHeld:
        return "ReturnHeld";
    case Gesture::AccessKey:
        return "AccessKey";
    }
    return "";
}

const char* name(Leave l)
{
    switch (l) {
    case Leave::Accepts:
        return "Accepts";
    case Leave::AcceptsAndMovesOn:
        return "AcceptsAndMovesOn";
    case Leave::Refuses:
        return "Refuses";
    case Leave::BoxByMouse:
        return "BoxByMouse";
    case Leave::BoxByKey:
        return "BoxByKey";
    }
    return "";
}

const char* name(Target t)
{
    switch (t) {
    case Target::Button:
        return "Button";
    case Target::Cancel:
        return "Cancel";
    case Target::Tab:
        return "Tab";
    case Target::Combo:
        return "Combo";
    case Target::CheckBox:
        return "CheckBox";
    case Target::EditableCombo:
        return "EditableCombo";
    }
    return "";
}

std::string cellName(const Cell& c)
{
    return std::string(name(c.gesture)) + "_" + name(c.leave) + "_" + name(c.target);
}

void PrintTo(const Cell& c, std::ostream* os)
{
    *os << cellName(c);
}

class GestureTable : public ::testing::TestWithParam<Cell>
{
protected:
    void SetUp() override
    {
        hooks.realBoxes = true;
        form.Load();
        form.leave = GetParam().leave;
        form.resize(320, 420);
        form.Show();
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.champ->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitFor([this] { return form.champ->hasFocus(); }));
        QTest::keyClicks(form.champ, QStringLiteral("25"));
    }
    void TearDown() override
    {
        delete answer;
        form.Unload();
        flushDeletions();
    }

    // The widget a press on `target` goes to, and where on it.
    QWidget* widgetOf(Target target, QPoint& at) const
    {
        at = {-1, -1};
        switch (target) {
        case Target::Button:
            return form.appliquer;
        case Target::Cancel:
            return form.annuler;
        case Target::Tab:
            at = form.onglets->tabBar()->tabRect(1).center();
            return form.onglets->tabBar();
        case Target::Combo:
            return form.liste;
        case Target::CheckBox:
            at = {8, form.coche->height() / 2};
            return form.coche;
        case Target::EditableCombo:
            at = {4, form.saisie->lineEdit()->height() / 2};
            return form.saisie->lineEdit();
        }
        return nullptr;
    }

    int acted(Target target) const
    {
        switch (target) {
        case Target::Button:
            return form.applied;
        case Target::Cancel:
            return form.cancelled;
        case Target::Tab:
            return form.pages;
        case Target::Combo:
            return form.liste->opened + form.listChanges;
        case Target::CheckBox:
            return form.ticks;
        case Target::EditableCombo:
            return form.saisie->lineEdit()->cursorPosition() < 12 ? 1 : 0;
        }
        return 0;
    }

    // The message box that the leave shows is answered as the operator
    // does: with the mouse (the press on the form let go first: the box
    // took it), or with Enter.
    void answerBoxes(Leave leave)
    {
        if (leave != Leave::BoxByMouse && leave != Leave::BoxByKey)
            return;
        answer = whenVisible(
            [] {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (qobject_cast<QMessageBox*>(w) && w->isVisible())
                        return w;
                }
                return static_cast<QWidget*>(nullptr);
            },
            [this, leave] {
                auto* box = static_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_TRUE(box);
                // The operator answers the box once it is in front.
                EXPECT_TRUE(QTest::qWaitForWindowActive(box));
                if (leave == Leave::BoxByKey) {
                    geste::key(box, Qt::Key_Return);
                    return;
                }
                if (QGuiApplication::mouseButtons() & Qt::LeftButton)
                    geste::release(form.window());
                geste::click(box->button(QMessageBox::Ok));
            });
    }

    void make(Gesture gesture, Target target)
    {
        QPoint at;
        QWidget* w = widgetOf(target, at);
        switch (gesture) {
        case Gesture::LeftClick:
            geste::click(w, Qt::LeftButton, at);
            break;
        case Gesture::DoubleClick:
            geste::doubleClick(w, at);
            break;
        case Gesture::RightClick:
            geste::click(w, Qt::RightButton, at);
            break;
        case Gesture::Wheel:
            geste::wheel(w);
            break;
        case Gesture::SpaceHeld:
        case Gesture::SpaceHeldMarked:
            w->setFocus(Qt::TabFocusReason);
            geste::holdKey(w, Qt::Key_Space, 6,
                           gesture == Gesture::SpaceHeld ? Repeats::Unmarked : Repeats::Marked);
            break;
        case Gesture::ReturnHeld:
            geste::holdKey(form.champ, Qt::Key_Return, 6, Repeats::Unmarked);
            break;
        case Gesture::AccessKey: {
            const auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_TRUE(button);
            const QKeySequence mnemonic = QKeySequence::mnemonic(button->text());
            geste::key(form.champ, static_cast<Qt::Key>(mnemonic[0].key()), Qt::AltModifier);
            break;
        }
        }
    }

    plat::TestHooks hooks;
    Geste& form = *new Geste;
    QPointer<QTimer> answer;
};

// Each gesture, after each kind of leave, on each control it reaches: the
// control acts as often as the cell says, no button is left drawn down,
// and the next press acts.
TEST_P(GestureTable, ActsAsTheLeaveAllows)
{
    const Cell& c = GetParam();
    answerBoxes(c.leave);
    ASSERT_NO_FATAL_FAILURE(make(c.gesture, c.target));
    waitPastTimers(50);
    EXPECT_EQ(acted(c.target), c.acts);
    // The wheel gives a tab strip no focus: nothing is left.
    const bool tabWheel = c.gesture == Gesture::Wheel && c.target == Target::Tab;
    EXPECT_EQ(form.leaves, tabWheel ? 0 : 1);
    EXPECT_FALSE(form.appliquer->isDown());
    EXPECT_FALSE(form.annuler->isDown());
    EXPECT_FALSE(form.coche->isDown());
    if (c.leave == Leave::BoxByMouse || c.leave == Leave::BoxByKey) {
        EXPECT_EQ(hooks.shown.size(), 1U);
    }
    // What the gesture left behind does not stop the next one.
    if (c.acts == 0) {
        QPoint at;
        QWidget* w = widgetOf(c.target, at);
        if (c.gesture == Gesture::Wheel && !tabWheel)
            geste::wheel(w);
        else
            geste::click(w, Qt::LeftButton, at);
        waitPastTimers(50);
        EXPECT_EQ(acted(c.target), 1) << "the next press";
    }
}

std::vector<Cell> cells()
{
    std::vector<Cell> all;
    const auto add = [&all](Gesture g, std::initializer_list<Leave> leaves,
                            std::initializer_list<std::pair<Target, int>> targets) {
        for (Leave l : leaves) {
            for (const auto& [t, acts] : targets)
                all.push_back({g, l, t, acts});
        }
    };
    using enum Target;
    using enum Leave;
    // A left click acts when the leave lets it; a cancel button acts
    // whatever the leave; a press into a text only places the cursor.
    add(Gesture::LeftClick, {Accepts, AcceptsAndMovesOn},
        {{Button, 1}, {Cancel, 1}, {Tab, 1}, {Combo, 1}, {CheckBox, 1}, {EditableCombo, 1}});
    add(Gesture::LeftClick, {Refuses, BoxByMouse, BoxByKey},
        {{Button, 0}, {Cancel, 1}, {Tab, 0}, {Combo, 0}, {CheckBox, 0}, {EditableCombo, 1}});
    // A double click is one press.
    add(Gesture::DoubleClick, {Accepts}, {{Button, 1}, {Cancel, 1}, {Tab, 1}, {CheckBox, 1}});
    add(Gesture::DoubleClick, {Refuses}, {{Button, 0}, {Cancel, 1}, {Tab, 0}, {CheckBox, 0}});
    // Only the left button presses.
    add(Gesture::RightClick, {Accepts, Refuses},
        {{Button, 0}, {Cancel, 0}, {Tab, 0}, {CheckBox, 0}});
    // The wheel turns a list, never a tab strip.
    add(Gesture::Wheel, {Accepts}, {{Combo, 1}, {Tab, 0}});
    add(Gesture::Wheel, {Refuses, BoxByKey}, {{Combo, 0}});
    // A key held down acts once.
    for (Gesture g : {Gesture::SpaceHeld, Gesture::SpaceHeldMarked})
        add(g, {Accepts}, {{Button, 1}, {Cancel, 1}, {CheckBox, 1}});
    add(Gesture::ReturnHeld, {Accepts}, {{Button, 1}});
    add(Gesture::ReturnHeld, {Refuses, BoxByMouse, BoxByKey}, {{Button, 0}});
    add(Gesture::AccessKey, {Accepts}, {{Button, 1}, {Cancel, 1}, {CheckBox, 1}});
    add(Gesture::AccessKey, {Refuses, BoxByMouse, BoxByKey}, {{Button, 0}, {Cancel, 1}});
    add(Gesture::AccessKey, {Refuses}, {{CheckBox, 0}});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Window, GestureTable, ::testing::ValuesIn(cells()),
                         [](const ::testing::TestParamInfo<Cell>& info) {
                             return cellName(info.param);
                         });

} // namespace
