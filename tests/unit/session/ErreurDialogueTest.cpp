/*
 * Checks what Erreur_Dialogue puts on screen for a phase and a code, and whether it lets its
 * caller go on. The fixture's hooks record message boxes, beeps and program ends, so the tests
 * call the function directly and then read those records. The code selects the text, and for code
 * 2 the phase does too; a phase other than 0 ends the program, seen here as a plat::ProgramEnded
 * exception. Single sentences can be replaced from the language file in the fixture's directory.
 */
#include "support/SessionFixture.h"

#include <QFile>

#include "session/Passerelle.h"

namespace {

using ErreurDialogue = SessionFixture;

// The table, with no language file and with the French file shipped with the
// console: the shipped file changes nothing.
class ErreurDialogueTable : public SessionFixture, public ::testing::WithParamInterface<bool>
{
};

TEST_P(ErreurDialogueTable, MessageTable)
{
    // The copy must be in place before the first call that reads a text. Both runs then compare
    // against the same table, so an edit to one of these sentences in the shipped file fails the
    // ShippedFrench run alone.
    if (GetParam()) {
        QFile shipped(QStringLiteral(VS_SOURCE_DIR "/lang/ihm_lg00.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        dir.write("ihm_lg00.txt", shipped.readAll());
    }
    // The text for phase 0, code 2 quotes these two values as "srv : 32000".
    Session().Server_Name = QStringLiteral("srv");
    Session().Server_Port = QStringLiteral("32000");
    const QString LB = QStringLiteral("\r\n");
    const struct
    {
        int phase;
        int code;
        // A code without a sentence of its own (0, 3 and -8 here) still shows one box, with an
        // empty text.
        QString text;
    } cases[] = {
        {4, -7, QStringLiteral("Accès refusé par le FTP")},
        {0, -6, QStringLiteral("Application non identifié")},
        {0, -5, QStringLiteral("Mot de passe incorrecte")},
        {0, -4, QStringLiteral("This application is already running (on another station).")},
        {0, -3, QStringLiteral("Arret du serveur")},
        {2, -2,
         QStringLiteral("La session de dialogue a été interrompue.") + LB + LB +
             "VOTRE TEMPS DE CONNEXION EST ECOULE" + LB +
             QStringLiteral("suite à une inactivité prolongée.") + LB +
             "Vous devez relancer cette application." + LB + LB},
        {4, -1, QStringLiteral("This application is already running on another station.")},
        {1, 1,
         "Impossible to open a dialogue interface with the vocal core." + LB + LB +
             "---- Either the VOICE SERVER is off" + LB + "---- Or TCP/IP isn't installed"},
        {0, 2,
         QStringLiteral("Impossible d'établir une connexion avec le serveur  srv : 32000") + LB +
             LB + QStringLiteral("---- soit LE NOM (ou le n° de port) DU SERVEUR EST INCORRECT ") +
             LB + " Vous pouvez le modifier dans le fichier 'CONFIG.INI'" + LB +
             "---- soit VOTRE SERVEUR VOCAL EST ARRETE " + LB +
             " Assurez-vous du bon fonctionnement du noyau vocal avant de relancer cette "
             "application." +
             LB},
        {2, 2,
         QStringLiteral("La session de dialogue a été interrompue.") + LB + LB +
             "---- soit VOTRE TEMPS DE CONNEXION EST ECOULE" + LB +
             QStringLiteral("suite à une inactivité prolongée.") + LB +
             "Vous devez relancer cette application." + LB + LB +
             "---- soit VOTRE SERVEUR VOCAL EST ARRETE " + LB +
             "Assurez-vous du bon fonctionnement du noyau vocal avant de relancer cette "
             "application." +
             LB},
        {2, 0, QString()},
        {2, 3, QString()},
        {2, -8, QString()},
    };
    for (const auto& c : cases) {
        // Emptied for each row so that the size check below counts the boxes of this call alone.
        hooks.shown.clear();
        const bool ends = c.phase != 0;
        if (ends)
            EXPECT_THROW(Erreur_Dialogue(c.phase, c.code), plat::ProgramEnded);
        else
            Erreur_Dialogue(c.phase, c.code);
        // ASSERT rather than EXPECT, because the next lines index shown[0].
        ASSERT_EQ(hooks.shown.size(), 1u) << c.code;
        EXPECT_EQ(hooks.shown[0].text, c.text) << "phase " << c.phase << " code " << c.code;
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Configuration"));
        EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    }
}

INSTANTIATE_TEST_SUITE_P(LanguageFile, ErreurDialogueTable, ::testing::Values(false, true),
                         [](const auto& info) {
                             return info.param ? std::string("ShippedFrench") : std::string("None");
                         });

TEST_F(ErreurDialogue, PhaseDecidesWhetherTheProgramEnds)
{
    // The code stays at -5 throughout, so a difference between rows can come from the phase alone.
    const struct
    {
        int phase;
        bool ends;
    } cases[] = {{0, false}, {1, true}, {2, true}, {4, true}};
    for (const auto& c : cases) {
        const int before = hooks.programEnds;
        // Swallowing the exception lets the loop reach the next phase; the programEnds counter
        // tells whether the end was asked for.
        try {
            Erreur_Dialogue(c.phase, -5);
        } catch (const plat::ProgramEnded&) {
        }
        EXPECT_EQ(hooks.programEnds - before, c.ends ? 1 : 0) << c.phase;
        EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Mot de passe incorrecte"));
    }
    // Four calls give four beeps, whether or not the call ended the program.
    EXPECT_EQ(hooks.beeps, 4);
}

TEST_F(ErreurDialogue, TextsComeFromTheLanguageFile)
{
    // M23 is the sentence for code -5 and M16 the first line of the text for code 1.
    dir.write("ihm_lg00.txt", "[Mess]\nM23=Wrong password\nM16=No link\n");
    Erreur_Dialogue(0, -5);
    EXPECT_EQ(hooks.shown.back().text, "Wrong password");
    // Phase 0 makes the call return; with phase 1, as in the table, it would throw. Just M16 is
    // translated, so the text after it keeps its built-in wording.
    Erreur_Dialogue(0, 1);
    EXPECT_TRUE(hooks.shown.back().text.startsWith("No link\r\n\r\n---- Either"));
}

} // namespace
