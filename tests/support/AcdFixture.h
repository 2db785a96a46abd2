#pragma once

// A session against a demo vsemu for the ACD screens: the console's ACD and
// voicemail memories start empty, the ACD's ends empty with no object or ACD
// mode left current, and the server's ACD record is read and put back whole.

#include <cstring>

#include "acd/Acd.h"
#include "protocol/ParGenDAA.h"
#include "session/Session.h"
#include "support/ConsoleFixture.h"
#include "voicemail/Messagerie.h"

class AcdFixture : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        Reinitialise_Acd();
        Reinitialise_Messagerie();
    }
    void TearDown() override
    {
        ConsoleFixture::TearDown();
        Reinitialise_Acd();
        Session().Type_Objet_Courant = 0;
        Session().Mode_DAA = 0;
    }

    // The server's ACD record as it keeps it, empty when it keeps none. It
    // is larger than one block: kept and read as bytes.
    QByteArray acdBytes() const
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.record(QStringLiteral("par_gen_daa"), QStringLiteral("0"))
            .value_or(QByteArray());
    }

    // The same as a record; one of another size fails the test and reads
    // as zeros.
    Par_gen_DAA acdRecord() const
    {
        const QByteArray octets = acdBytes();
        Par_gen_DAA p{};
        EXPECT_EQ(octets.size(), Taille_Par_gen_DAA);
        if (octets.size() == Taille_Par_gen_DAA)
            std::memcpy(&p, octets.constData(), sizeof p);
        return p;
    }

    // Puts `p` in the server's store in place of its ACD record.
    void storeAcdRecord(const Par_gen_DAA& p) const
    {
        emu::Store store;
        QString error;
        ASSERT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        ASSERT_TRUE(store.setRecord(QStringLiteral("par_gen_daa"), QStringLiteral("0"),
                                    QByteArray(reinterpret_cast<const char*>(&p), sizeof p)));
    }
};
