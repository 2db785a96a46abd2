// The pointer over the program: the hourglass is a state, set and cleared,
// and a message box shows the arrow while it is open, whatever the
// hourglass does meanwhile. Real boxes, driven as the operator would.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Interaction.h"
#include "support/Events.h"

namespace {

enum class Pointeur
{
    Normal,
    Sablier,
    Autre
};

std::ostream& operator<<(std::ostream& os, Pointeur p)
{
    return os << (p == Pointeur::Normal ? "arrow" : p == Pointeur::Sablier ? "hourglass" : "other");
}

// What Qt shows over the program's windows now.
Pointeur pointeur()
{
    const QCursor* c = QGuiApplication::overrideCursor();
    if (c == nullptr || c->shape() == Qt::ArrowCursor)
        return Pointeur::Normal;
    return c->shape() == Qt::WaitCursor ? Pointeur::Sablier : Pointeur::Autre;
}

// The box open on top of every other, unless it is `sauf`.
QWidget* boiteOuverte(const QWidget* sauf = nullptr)
{
    auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return b != sauf ? b : nullptr;
}

void ferme(QWidget* boite)
{
    auto* b = qobject_cast<QMessageBox*>(boite);
    ASSERT_NE(b, nullptr);
    b->button(QMessageBox::Ok)->click();
}

plat::Answer montre(const char* texte)
{
    return plat::messageBox(QString::fromLatin1(texte), plat::Icon::Information, plat::Buttons::Ok,
                            QStringLiteral("Test"));
}

TEST(Pointeur, ABoxShowsTheArrowThenThePointerAsTheHourglassIsByThen)
{
    struct Cas
    {
        const char* nom;
        bool avant;
        // The hourglass set or cleared, in turn, while the box is open.
        std::vector<bool> pendant;
        // The changes happen under a second box, opened over the first.
        bool seconde;
    };
    for (const Cas& c : {
             Cas{"set, nothing while open", true, {}, false},
             Cas{"set, cleared while open", true, {false}, false},
             Cas{"set, cleared and set again while open", true, {false, true}, false},
             Cas{"clear, set while open", false, {true}, false},
             Cas{"set, cleared under a second box", true, {false}, true},
             Cas{"clear, set under a second box", false, {true}, true},
         }) {
        SCOPED_TRACE(c.nom);
        plat::TestHooks hooks;
        hooks.realBoxes = true;
        plat::setHourglass(c.avant);
        EXPECT_EQ(pointeur(), c.avant ? Pointeur::Sablier : Pointeur::Normal);
        const bool fin = c.pendant.empty() ? c.avant : c.pendant.back();

        bool vue = false;
        const auto change = [&] {
            for (bool h : c.pendant) {
                plat::setHourglass(h);
                EXPECT_EQ(plat::hourglass(), h);
                EXPECT_EQ(pointeur(), Pointeur::Normal) << "a box is open";
            }
        };
        whenVisible([] { return boiteOuverte(); },
                    [&] {
                        vue = true;
                        QWidget* premiere = boiteOuverte();
                        EXPECT_EQ(pointeur(), Pointeur::Normal) << "over the box";
                        if (c.seconde) {
                            whenVisible([premiere] { return boiteOuverte(premiere); },
                                        [&] {
                                            change();
                                            ferme(boiteOuverte());
                                        });
                            montre("second");
                            EXPECT_EQ(pointeur(), Pointeur::Normal) << "the first is still open";
                        } else {
                            change();
                        }
                        ferme(premiere);
                    });
        EXPECT_EQ(montre("first"), plat::Answer::Ok);
        EXPECT_TRUE(vue) << "a real box was shown";
        EXPECT_EQ(hooks.shown.size(), c.seconde ? 2u : 1u);
        EXPECT_EQ(plat::hourglass(), fin);
        EXPECT_EQ(pointeur(), fin ? Pointeur::Sablier : Pointeur::Normal) << "once closed";

        // Cleared, nothing of the program's is left on the pointer.
        plat::setHourglass(false);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(Pointeur, TheHourglassIsSetOrClearedNotCounted)
{
    plat::setHourglass(true);
    plat::setHourglass(true);
    EXPECT_EQ(pointeur(), Pointeur::Sablier);
    plat::setHourglass(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    plat::setHourglass(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A task's hourglass (a request inside a screen's wait) put back as it
// was, unless a wait began or ended during the task.
TEST(Pointeur, ATaskPutsThePointerBackUnlessAWaitChangedItMeanwhile)
{
    struct Cas
    {
        const char* nom;
        bool avant;
        // Set or cleared by another wait while the task runs.
        std::vector<bool> pendant;
        // The task runs inside another task.
        bool dansUneAutre;
        bool apres;
    };
    for (const Cas& c : {
             Cas{"clear, untouched", false, {}, false, false},
             Cas{"set, untouched", true, {}, false, true},
             Cas{"set, a wait ends meanwhile", true, {false}, false, false},
             Cas{"clear, a wait begins meanwhile", false, {true}, false, true},
             Cas{"clear, a wait begins and ends meanwhile", false, {true, false}, false, false},
             Cas{"clear, inside another task, untouched", false, {}, true, false},
             Cas{"set, inside another task, a wait ends meanwhile", true, {false}, true, false},
             Cas{"clear, inside another task, a wait begins meanwhile", false, {true}, true, true},
         }) {
        SCOPED_TRACE(c.nom);
        plat::setHourglass(c.avant);
        const auto tache = [&c] {
            const plat::HourglassWhile sablier;
            EXPECT_TRUE(plat::hourglass());
            for (bool h : c.pendant)
                plat::setHourglass(h);
        };
        if (c.dansUneAutre) {
            const plat::HourglassWhile autre;
            tache();
            EXPECT_EQ(plat::hourglass(), c.pendant.empty() || c.pendant.back());
        } else {
            tache();
        }
        EXPECT_EQ(plat::hourglass(), c.apres);
        EXPECT_EQ(pointeur(), c.apres ? Pointeur::Sablier : Pointeur::Normal);
        plat::setHourglass(false);
    }
}

} // namespace
