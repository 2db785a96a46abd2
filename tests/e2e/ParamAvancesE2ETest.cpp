// The advanced parameters dialog against vsemu: the demo's applications named
// beside their number, and look-ups whose answers go wrong.

#include "support/SeededEmulator.h"

#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "session/Fenetres.h"
#include "support/Events.h"

namespace {

// Checks what the advanced parameters dialog shows and answers when its look-ups go wrong. A test
// starts the emulator and logs in, then ouvre() puts the request in the form's Tag and shows it.
// The answer comes back through that same Tag, so it must be read before the form is unloaded.
class ParamAvances : public SeededEmulator
{
protected:
    void SetUp() override
    {
        SeededEmulator::SetUp();
        Reinitialise_Module1();
    }
    void TearDown() override
    {
        // Forms go first, while the base fixture's set-up still stands.
        unloadAndFlush();
        SeededEmulator::TearDown();
    }

    VEREAlst& ouvre(const Parametres_Avances& valeurs)
    {
        VEREAlst& d = plat::formInstance<VEREAlst>()();
        d.Tag = Requete_Param_Avances(u'L', QString(), valeurs);
        d.Show();
        // Waits up to 10 s for both a title and the end of the hourglass; a timeout fails the test
        // but still returns the form.
        EXPECT_TRUE(
            waitFor([&] { return !d.windowTitle().isEmpty() && !plat::hourglass(); }, 10000));
        return d;
    }
};

TEST_F(ParamAvances, TheApplicationIsNamedOrStarredAndAnsweredUnchanged)
{
    const QString etoiles(16, u'*');
    const struct
    {
        // The fault given to the emulator; empty starts it with none.
        const char* faute;
        QString nom;
        // The start of the message shown; empty: none.
        const char* message;
    } cases[] = {
        {"", "Campagne promo", ""},
        {"double:1", "Campagne promo", ""},
        {"double:5", "Campagne promo", ""},
        {"cut:5", etoiles, "La réponse du serveur est incomplète"},
        {"refuse:1,65535,1", etoiles, ""},
        {"refuse:5,65535,1", etoiles, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faute);
        QStringList fautes;
        if (*c.faute)
            fautes << QString::fromLatin1(c.faute);
        // Faults are set at start, so each case restarts the emulator.
        ASSERT_NO_FATAL_FAILURE(startEmulator(QStringLiteral("demo"), fautes));
        login("7777");
        // Drops anything shown up to the login, so the counts below concern the dialog alone.
        hooks.shown.clear();
        VEREAlst& d = ouvre({540, 3, QStringLiteral("CLIENT 42"), {}});
        EXPECT_EQ(d.Label5->text().trimmed(), c.nom);
        EXPECT_EQ(Chiffres_De(d.MaskEdBox1->displayText()), QStringLiteral("540"));
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(hooks.shown.empty());
        } else {
            // Fatal, because shown[0] is read next.
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(message))
                << hooks.shown[0].text.toStdString();
        }
        // The number is answered as it was, whatever its name showed.
        d.Valide_Param_Avances(0);
        const auto lu = Lit_Reponse_Avances(d.Tag);
        ASSERT_TRUE(lu);
        EXPECT_EQ(lu->Application, 540);
        EXPECT_EQ(lu->Information, 3);
        EXPECT_EQ(lu->Reference1, QStringLiteral("CLIENT 42"));
        unloadAndFlush<VEREAlst>();
        // The exchange after it gets its own answer.
        EXPECT_EQ(Lit_Indice_Campagne(QStringLiteral("PROMO")), QStringLiteral(" 4"));
    }
}

} // namespace
