#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>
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
    // What leaving the field does to a button: disables it, hides it.
    QPushButton* eteintEnSortant = nullptr;
    QPushButton* cacheEnSortant = nullptr;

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
            }
        }
        return plat::Form::eventFilter(object, e);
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

} // namespace
