#pragma once

// A session against a demo vsemu, for the console's forms: the program's end
// is recorded (forms end it from inside event handlers), the per-user
// settings go to the test's folder, and every form is unloaded at the end.

#include <QCoreApplication>
#include <QSettings>

#include "platform/Form.h"
#include "session/Passerelle.h"
#include "support/Emulator.h"
#include "support/SessionFixture.h"

class ConsoleFixture : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        hooks.throwOnEnd = false;
        emu = std::make_unique<Emulator>(QStringList{"--seed", "demo"});
        ASSERT_TRUE(emu->started());
    }
    void TearDown() override
    {
        plat::unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ferme_Connexion();
        SessionFixture::TearDown();
    }

    // config.ini of a normal start on the emulator.
    void normalConfig(const char* whatAddr = "0")
    {
        dir.write("config.ini",
                  "[NET]\nServer_name=127.0.0.1\nServer_port=" + QByteArray::number(emu->port()) +
                      "\nServer_pftp=21\nRecv_timeout=5\n[CONFIG]\nWhat_Addr=" + whatAddr +
                      "\nPath_temp=" + dir.path().toUtf8() + "\n");
    }

    std::unique_ptr<Emulator> emu;
};
