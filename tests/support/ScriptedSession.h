#pragma once

// A fresh session whose link is connected (without a login) to a scripted
// test server; every form is unloaded at the end.

#include "session/Passerelle.h"
#include "support/Events.h"
#include "support/SessionFixture.h"
#include "support/TestServer.h"

class ScriptedSession : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        Session().Recv_Timeout = 5;
        ASSERT_TRUE(server.connectLink());
    }
    void TearDown() override
    {
        unloadAndFlush();
        Ferme_Connexion();
        SessionFixture::TearDown();
    }

    TestServer server;
};
