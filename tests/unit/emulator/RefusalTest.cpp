// Refusals that the faults ask for: the handler does not run, so a refused
// request changes nothing; a refusal may aim at the Nth request of a code.

#include "unit/emulator/DispatchFixture.h"

#include <string>
#include <string_view>

#include "emulator/Admin.h"
#include "protocol/ParGeneraux.h"

namespace {

// Both helpers work on the same record from two sides: write sends it through the request path and
// hands back the answer, while storedName looks straight into the store. A test can so tell what
// the server said from what it kept.
class EmulatorRefusals : public DispatchFixture
{
protected:
    // Writes general parameters named `name`; the answer's Statut and code.
    std::pair<int, int> write(const char* name)
    {
        Par_generaux p = emu::blankParameters();
        // The name is padded with blanks to the field's 30 characters; storedName strips them
        // again, so "Avant" comes back as "Avant".
        conv_string_t7300(QString::fromUtf8(name).leftJustified(30), 30, p.Nom_Installation);
        const int n = Wr_Par_generaux(p, bloc);
        // bloc serves one exchange after another, so the header is cleared before the code is set.
        // n counts only the packed record, hence the header size added to it for the exchange.
        Clear_Bloc_Entete(bloc);
        bloc.Entete.Code_Requete = Req_Ecr_Par_Generaux;
        const Bloc_Entete& h = exchange(Taille_Entete + n);
        return {h.Statut, h.code_err};
    }

    QString storedName()
    {
        // A record that is missing gives a null QString, which fails against the non-empty names
        // expected here.
        const auto p = store->recordAs<Par_generaux>("par_generaux", "0");
        return p ? Sans_Blancs_Finaux(conv_t7300_string(p->Nom_Installation, 30)) : QString();
    }
};

TEST_F(EmulatorRefusals, ARefusedWriteChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(start({{"par_generaux", QJsonObject{{"nom_installation", "Avant"}}}},
                                  {"refuse:200,0xFFFD"}));
    // The whole record is compared byte for byte, so a change to a field other than the name would
    // show too.
    const QByteArray before = stored("par_generaux");
    for (const char* name : {"Après", "Encore"}) {
        EXPECT_EQ(write(name), std::make_pair(Statut_Refus, Err_Acces_Disque)) << name;
        EXPECT_EQ(stored("par_generaux"), before) << name;
    }
    EXPECT_EQ(storedName(), QStringLiteral("Avant"));
    // The request was received all the same.
    EXPECT_EQ(store->journalOf(Req_Ecr_Par_Generaux).size(), 2u);
    // Other codes are served.
    EXPECT_EQ(ask(Req_Lect_Par_Generaux).Statut, Statut_Ok);
}

TEST_F(EmulatorRefusals, ARefusalCanAimAtTheNthRequestOfACode)
{
    // Requests of other codes between them do not count.
    ASSERT_NO_FATAL_FAILURE(start({}, {"refuse:200,0xFFFE,2", "refuse:200,0xFFFA,4"}));
    // Each rule fires on its own rank: writes 2 and 4 are refused with their own error, writes 1,
    // 3 and 5 pass. After the fourth write the name is still "Troisième", the last one accepted.
    const struct
    {
        const char* name;
        std::pair<int, int> answer;
        const char* stored;
    } writes[] = {
        {"Premier", {Statut_Ok, 0}, "Premier"},
        {"Second", {Statut_Refus, Err_Parametrage}, "Premier"},
        {"Troisième", {Statut_Ok, 0}, "Troisième"},
        {"Quatrième", {Statut_Refus, Err_Plus_De_Ressource}, "Troisième"},
        {"Cinquième", {Statut_Ok, 0}, "Cinquième"},
    };
    for (const auto& w : writes) {
        EXPECT_EQ(write(w.name), w.answer) << w.name;
        // This read stands between two writes on purpose: if it counted, "Second" would be the
        // third request and would pass.
        EXPECT_EQ(ask(Req_Lect_Par_Generaux).Statut, Statut_Ok) << w.name;
        EXPECT_EQ(storedName(), QString::fromUtf8(w.stored)) << w.name;
    }
}

TEST_F(EmulatorRefusals, ALoginRefusedLogsNobodyIn)
{
    ASSERT_NO_FATAL_FAILURE(start({}, {"refuse:512,0xFFFF,2"}));
    // The fixture's login was the first; the second is refused.
    const Bloc_Entete greeting = greet();
    // The greeting is copied in first because it overwrites the whole header; the encrypted code
    // and the request code have to follow it.
    bloc.Entete = greeting;
    kvt_cript(QStringLiteral("7777"), greeting, bloc.Entete.Nom_Requete);
    bloc.Entete.Code_Requete = Req_Login;
    EXPECT_EQ(exchange(Taille_Entete).Statut, Statut_Refus);
    EXPECT_FALSE(peer.loggedIn);
    // The refusal leaves the session closed: a request that needs a login is now answered as
    // fatal.
    EXPECT_EQ(ask(Req_Maintien_Session).Statut, Statut_Fatal);
}

TEST(EmulatorFaults, MalformedRefusalsAreNamed)
{
    // In turn: no error code, rank 0, a negative rank, a fourth part, a request code that is no
    // number, a rank that is no number. Ranks start at 1.
    const char* const bad[] = {"200", "200,1,0", "200,1,-1", "200,1,2,3", "x,1", "200,1,deux"};
    for (const char* arg : bad) {
        emu::Faults faults;
        QString error;
        EXPECT_FALSE(faults.parse({{"refuse", QString::fromLatin1(arg)}}, error)) << arg;
        EXPECT_EQ(error, QStringLiteral("malformed fault: refuse:%1").arg(QLatin1String(arg)));
    }
}

TEST(EmulatorFaults, FtpFaultsTakeAnOptionalRank)
{
    // An nth of 0 stands for "no rank given", which is why a written rank of 0 is refused and not
    // taken as that.
    const struct
    {
        const char* arg;
        bool ok;
        const char* name;
        int nth;
    } cases[] = {
        {"*.cel", true, "*.cel", 0},
        {"CLIENTS.lst,1", true, "CLIENTS.lst", 1},
        {"CLIENTS.lst,3", true, "CLIENTS.lst", 3},
        // A comma not followed by a number belongs to the name.
        {"a,b.lst", true, "a,b.lst", 0},
        {"", false, "", 0},
        {",1", false, "", 0},
        {"CLIENTS.lst,0", false, "", 0},
        {"CLIENTS.lst,-2", false, "", 0},
    };
    for (const char* kind : {"ftp-refuse-put", "ftp-missing", "ftp-stall"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + ':' + c.arg);
            // A stall without a name stalls every download.
            const bool ok = c.ok || (std::string_view(kind) == "ftp-stall" && !*c.arg);
            emu::Faults faults;
            QString error;
            ASSERT_EQ(faults.parse({{kind, QString::fromLatin1(c.arg)}}, error), ok);
            if (!ok) {
                EXPECT_EQ(error, QStringLiteral("malformed fault: %1:%2")
                                     .arg(QLatin1String(kind), QLatin1String(c.arg)));
                continue;
            }
            const std::vector<emu::FaultRule> rules = faults.all(QLatin1String(kind));
            ASSERT_EQ(rules.size(), 1u);
            // The row with an empty argument gets here for ftp-stall, so its name and nth are
            // expected values as well, though its ok is false.
            EXPECT_EQ(rules[0].name, QLatin1String(c.name));
            EXPECT_EQ(rules[0].nth, c.nth);
        }
    }
}

} // namespace
