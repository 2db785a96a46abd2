// The general and qualification pages of the ACD parameters against vsemu:
// what Apply stores, and the general page's read when the server's answer
// comes twice, cut or refused (the operator is told, and nothing the page
// did not read whole goes back).

#include "support/AcdFixture.h"

#include <cstring>

#include "acd/Acd.h"
#include "acd/FparGenDAA.h"
#include "acd/FparQDAA.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace {

// Drives the general and qualification pages against the demo server by calling their handlers
// directly, then compares the stored record with the seeded one. Both pages edit the one record
// behind Acd(), so an edit made on either goes out with the next write. A test takes the seeded
// record first, opens the page, which reads the record in two parts, then types and clicks button
// 2.
class AcdPagesE2E : public AcdFixture
{
protected:
    FparGenDAA& ouvre_general()
    {
        connecte(QStringLiteral("4000"));
        FparGenDAA& f = plat::formInstance<FparGenDAA>()();
        f.show();
        return f;
    }

    // setText moves no focus, so the page's own focus handlers are called around it, in the order
    // a real visit to the field would give.
    template <class Page> static void saisit(Page& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }
};

bool Memes_Octets(const Par_gen_DAA& a, const Par_gen_DAA& b)
{
    // Compares the whole record byte for byte, so a change outside the edited fields fails too.
    return std::memcmp(&a, &b, sizeof b) == 0;
}

TEST_F(AcdPagesE2E, BothPagesStoreTheirEditsAndLeaveTheRestAsSeeded)
{
    const Par_gen_DAA seme = acdRecord();
    // acdRecord returns a value and so cannot stop the test itself; a failure inside it is caught
    // here.
    ASSERT_FALSE(HasFailure());
    FparGenDAA& g = ouvre_general();
    ASSERT_EQ(journal(Req_Lect_Par_Gen_DAA).size(), 2u);
    EXPECT_EQ(g.Valeur[0]->text(), QString::number(seme.Seuil_S1));
    saisit(g, g.Valeur[3], QStringLiteral("5"));
    FparQDAA& q = plat::formInstance<FparQDAA>()();
    q.show();
    saisit(q, q.Valeur[1], QString());
    saisit(q, q.Text1[1], QStringLiteral(" Réclamation"));
    // Only this page's button is clicked, yet the general page's edit must be stored as well.
    q.Boutons_Click(2);
    EXPECT_TRUE(hooks.shown.empty());
    const auto ecrits = journal(Req_Ecr_Par_Gen_DAA);
    ASSERT_EQ(ecrits.size(), 2u);
    EXPECT_EQ(ecrits[0].Nb_Max, Section_Generale);

    Par_gen_DAA attendu = seme;
    // The 5 typed in Valeur[3] is expected in the store as 10.
    attendu.Sonnerie_Max = 10;
    // The demo server's version text has no major version of 200 or more.
    attendu.Voies_Dissuasion = 0;
    attendu.Trace_Imprimante = 0;
    // An emptied code box is stored as 65535, and the label loses its leading space and is padded
    // to 30 characters.
    attendu.Qualifs[1].Code = 65535;
    conv_string_t7300(QStringLiteral("Réclamation").leftJustified(30), 30,
                      attendu.Qualifs[1].Libelle);
    EXPECT_TRUE(Memes_Octets(acdRecord(), attendu));
}

TEST_F(AcdPagesE2E, AReadThatGoesWrongWritesNothing)
{
    const struct
    {
        const char* faute;
        // The start of the message the read shows; empty: none, and the
        // record is read whole.
        const char* message;
    } cases[] = {
        {"double:205", ""},
        {"cut:205", "La réponse du serveur est incomplète"},
        {"refuse:205,0xFFFD,1", "problème d'accès disque"},
        {"refuse:205,0xFFFD,2", "problème d'accès disque"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faute);
        startDemo({QString::fromLatin1(c.faute)});
        // The record outlives each pass, so without this Lu could still be true from the case
        // before.
        Reinitialise_Acd();
        hooks.shown.clear();
        const Par_gen_DAA seme = acdRecord();
        ASSERT_FALSE(HasFailure());
        FparGenDAA& f = ouvre_general();
        const QString message = QString::fromUtf8(c.message);
        // Typed even after a failed read, so there is an edit that must not reach the server.
        saisit(f, f.Valeur[0], QStringLiteral("45"));
        f.Boutons_Click(2);
        if (message.isEmpty()) {
            EXPECT_TRUE(hooks.shown.empty());
            EXPECT_TRUE(Acd().Lu);
            EXPECT_EQ(journal(Req_Ecr_Par_Gen_DAA).size(), 2u);
            Par_gen_DAA attendu = seme;
            attendu.Seuil_S1 = 45;
            attendu.Voies_Dissuasion = 0;
            EXPECT_TRUE(Memes_Octets(acdRecord(), attendu));
        } else {
            // Fatal, because both entries are indexed below: the read's message first, then the
            // refusal to write.
            ASSERT_EQ(hooks.shown.size(), 2u);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(message))
                << hooks.shown[0].text.toStdString();
            EXPECT_EQ(hooks.shown[1].text,
                      QStringLiteral("Paramètres ACD non lus : rien n'est écrit."));
            EXPECT_FALSE(Acd().Lu);
            EXPECT_TRUE(journal(Req_Ecr_Par_Gen_DAA).empty());
            EXPECT_TRUE(Memes_Octets(acdRecord(), seme));
            EXPECT_TRUE(plat::formInstance<FparGenDAA>().loaded());
        }
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush();
    }
}

} // namespace
