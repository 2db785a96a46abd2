/*
 * Checks the message shown when the server refuses a request: a header with an error code goes to
 * Affiche_Erreur, and the hooks record the text, title, icon and beep. The text is a built-in one
 * chosen by code and session language, unless the language file in the test's folder supplies its
 * own.
 */
#include "support/SessionFixture.h"

#include "protocol/Bloc.h"
#include "session/Erreurs.h"

namespace {

using AfficheErreur = SessionFixture;

// Statut 1 marks the refusal; an accepted answer carries 0. All other fields stay zero.
Bloc_Entete refusal(int32_t code)
{
    Bloc_Entete h{};
    h.Statut = 1;
    h.code_err = code;
    return h;
}

TEST_F(AfficheErreur, BuiltInTexts)
{
    const QString fr3 = QStringLiteral(
        " Le numéro de la boîte vocale n'est pas conforme au format des boîtes vocales\n\n"
        " - La valeur d'un des PQ est non conforme, les \"x\" ne sont pas autorisés\n"
        " - le plan de numérotation ne doit pas comporter plus de 4 PQ différents");
    const QString en3 = QStringLiteral(" Mail box number formats out of range\n\n"
                                       " - PQ values can't be \"x\"\n"
                                       " - Dialling plan can't contain more than 4 different PQ "
                                       "values");
    // 0xFFF8 and 0xFFF7 share one text. A code without a text of its own is shown in upper-case
    // hexadecimal with no prefix or padding: 0xABC gives "ABC" and 2 gives "2". Languages 1, 2 and
    // 3 are each expected to give English wording.
    const struct
    {
        int langue;
        int32_t code;
        QString text;
    } cases[] = {
        {0, 1, QStringLiteral("requête non gérée")},
        {0, 0xFFFF, QStringLiteral("ressource introuvable")},
        {0, 0xFFFE, QStringLiteral("erreur de paramètrage")},
        {0, 0xFFFD, QStringLiteral("problème d'accès disque")},
        {0, 0xFFFC, QStringLiteral("ressource destinatrice introuvable")},
        {0, 0xFFFB, QStringLiteral("cette ressource existe déjà")},
        {0, 0xFFFA, QStringLiteral(" Il n'est plus possible de créer de ressource")},
        {3, 0xFFFA, QStringLiteral("It is no longer possible to create resources")},
        {0, 0xFFF9,
         QStringLiteral(" Le numéro de la boîte vocale est non conforme au plan de numérotation")},
        {2, 0xFFF9, QStringLiteral(" ILLEGAL Mail box number")},
        {0, 0xFFF8, fr3},
        {0, 0xFFF7, fr3},
        {1, 0xFFF7, en3},
        {0, 0xFFF3, QStringLiteral("FFF3")},
        {0, 2, QStringLiteral("2")},
        {0, 0xABC, QStringLiteral("ABC")},
    };
    for (const auto& c : cases) {
        Session().Langue = c.langue;
        Affiche_Erreur(refusal(c.code));
        // Stops the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(hooks.shown.empty());
        EXPECT_EQ(hooks.shown.back().text, c.text) << std::hex << c.code;
        EXPECT_EQ(hooks.shown.back().title, QStringLiteral("ERROR"));
        EXPECT_EQ(hooks.shown.back().icon, plat::Icon::Exclamation);
    }
    // The beeps add up over the whole loop, so one per refusal is expected, and no refusal may end
    // the program.
    EXPECT_EQ(hooks.beeps, static_cast<int>(std::size(cases)));
    EXPECT_EQ(hooks.programEnds, 0);
}

TEST_F(AfficheErreur, LanguageFileTextsAndTheSharedErr0)
{
    // One key, err0, replaces the texts of the four codes 0xFFFB to 0xFFFE, while 0xFFFF has its
    // own key, err02. ERROR02 replaces the title "ERROR".
    dir.write("ihm_lg00.txt",
              "[error]\nERROR02=Erreur serveur\nerr0=Refus du serveur\nerr02=Introuvable\n");
    for (const int32_t code : {0xFFFB, 0xFFFC, 0xFFFD, 0xFFFE}) {
        Affiche_Erreur(refusal(code));
        EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Refus du serveur")) << std::hex << code;
        EXPECT_EQ(hooks.shown.back().title, QStringLiteral("Erreur serveur"));
    }
    Affiche_Erreur(refusal(0xFFFF));
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Introuvable"));
}

} // namespace
