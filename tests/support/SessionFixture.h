#pragma once

#include <gtest/gtest.h>

#include <memory>

#include <functional>

#include <QWidget>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "session/Session.h"
#include "support/TempDir.h"

// A fresh session whose program folder is an empty temporary folder, with the
// operator's answers and the end of the program caught.
class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Reinitialise_Session();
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
