#pragma once

// A session against a demo vsemu, for the console's forms: the program's end
// is recorded (forms end it from inside event handlers), the per-user
// settings go to the test's folder, and every form is unloaded at the end.


#include <QSettings>

#include "session/Passerelle.h"
#include "support/EmulatorFixture.h"
#include "support/Events.h"

class ConsoleFixture : public EmulatorFixture
{
protected:
    void SetUp() override
    {
        EmulatorFixture::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        hooks.throwOnEnd = false;
        ASSERT_NO_FATAL_FAILURE(startDemo());
    }
    void TearDown() override
    {
        unloadAndFlush();
        EmulatorFixture::TearDown();
    }

    // config.ini of a normal start on the emulator.
    void normalConfig(const char* whatAddr = "0")
    {
        dir.write("config.ini",
                  "[NET]\nServer_name=127.0.0.1\nServer_port=" + QByteArray::number(emu->port()) +
                      "\nServer_pftp=21\nRecv_timeout=5\n[CONFIG]\nWhat_Addr=" + whatAddr +
                      "\nPath_temp=" + dir.path().toUtf8() + "\n");
    }
};
