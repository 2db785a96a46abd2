#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <functional>

#include <QWidget>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "support/Events.h"
#include "support/TempDir.h"

// A fresh session whose program folder is an empty temporary folder, with the
// operator's answers and the end of the program caught.
class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reinitialise_Session();
        // Every test starts from the program's own screens: a stand-in that
        // an earlier test registered under a screen's name is replaced.
        Enregistre_Ecrans();
        Session().Dossier_Appli = dir.path();
        Session().Fich_Config = dir.file("config.ini");
        Session().Fich_Langue = dir.file("ihm_lg00.txt");
    }
    void TearDown() override { Reinitialise_Session(); }

    TempDir dir;
    plat::TestHooks hooks;
};

// The loaded instance of a form, or nullptr: what whenVisible looks for.
template <class T> std::function<QWidget*()> forme()
{
    return [] {
        return plat::formInstance<T>().loaded() ? static_cast<QWidget*>(&plat::formInstance<T>()())
                                                : nullptr;
    };
}

// Runs `ouvre`, which may open the form D modally, and `dans` on D once it
// shows; false when it did not show within `delai`. A watch left from an
// earlier call never acts on a later showing.
template <class D>
bool dansDialogue(const std::function<void()>& ouvre, const std::function<void(D&)>& dans,
                  int delai = 3000)
{
    static int courante = 0;
    const int moi = ++courante;
    auto vu = std::make_shared<bool>(false);
    whenVisible(
        forme<D>(),
        [vu, dans, moi] {
            if (moi != courante)
                return;
            *vu = true;
            dans(plat::formInstance<D>()());
        },
        delai);
    ouvre();
    return *vu;
}
