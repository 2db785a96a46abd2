// The ACD record against vsemu's demo server (access code 4000): read in two
// parts, written back in two parts that store what was read beside what the
// operator changed, refusals of either part, and answers that go wrong.

#include "support/AcdFixture.h"

#include <cstring>

#include <QPointer>

#include "acd/Acd.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "support/PageHebergee.h"

namespace {

constexpr int Groupe_6 = 2158 + 5 * 792;

QByteArray Octets(const Par_gen_DAA& daa)
{
    return QByteArray(reinterpret_cast<const char*>(&daa), sizeof daa);
}

class AcdE2E : public AcdFixture
{
protected:
    // What an operator changes on the groups page: group 2 (part 1) and
    // group 6 (part 2), the transfer number's first 7 characters only.
    static void modifie(Par_gen_DAA& daa)
    {
        for (int g : {1, 5}) {
            Groupe_DAA& groupe = daa.Groupes[g];
            std::memcpy(groupe.Libelle_Groupe, "Modifie         ", 16);
            groupe.Longueur_File = 17;
            groupe.Plage_Ouverture[0].Heures[0] = 7;
            std::memcpy(groupe.Num_Dissuasion, "555    ", 7);
        }
    }

    // A page hosted in a window, as the object window holds the ACD pages.
    void ouvre_page()
    {
        const Page_Hebergee h;
        hote = h.hote;
        page = h.page;
    }

    QPointer<plat::Form> hote;
    QPointer<plat::Form> page;
};

TEST_F(AcdE2E, ReadsBothPartsAndWritesBackWhatWasReadBesideTheEdits)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    const QByteArray seme = acdBytes();
    ASSERT_EQ(seme.size(), Taille_Par_gen_DAA);

    Lit_Par_Gen_DAA();
    const auto lectures = journal(Req_Lect_Par_Gen_DAA);
    ASSERT_EQ(lectures.size(), 2u);
    EXPECT_EQ(lectures[0].Index_Debut, 1);
    EXPECT_EQ(lectures[1].Index_Debut, 2);
    EXPECT_EQ(lectures[0].Nb_Max, 0);
    EXPECT_EQ(lectures[1].Nb_Max, 0);
    ASSERT_TRUE(Acd().Lu);
    EXPECT_EQ(Octets(Acd().Par_gen_DAA), seme);

    modifie(Acd().Par_gen_DAA);
    EXPECT_TRUE(Ecrit_Par_Gen_DAA(Section_Groupes));
    EXPECT_TRUE(hooks.shown.empty());
    const auto ecritures = journal(Req_Ecr_Par_Gen_DAA);
    ASSERT_EQ(ecritures.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ecritures[static_cast<size_t>(i)].Index_Debut, i + 1);
        EXPECT_EQ(ecritures[static_cast<size_t>(i)].Nb_Max, Section_Groupes);
    }

    const QByteArray apres = acdBytes();
    Par_gen_DAA attendu{};
    std::memcpy(&attendu, seme.constData(), sizeof attendu);
    modifie(attendu);
    EXPECT_EQ(apres, Octets(attendu));
    // Group 6 where the server keeps it, its closing days 16 to 24 and the
    // tail of its transfer number as seeded.
    EXPECT_EQ(std::memcmp(apres.constData() + Groupe_6, "\x07\x00", 2), 0);
    EXPECT_EQ(apres.mid(Groupe_6 + 640, 7), QByteArray("Modifie"));
    const int jours_16_24 = Groupe_6 + 112 + 15 * 22;
    EXPECT_EQ(apres.mid(jours_16_24, 9 * 22), seme.mid(jours_16_24, 9 * 22));
    EXPECT_EQ(apres.mid(Groupe_6 + 692, 24), QByteArray("555    #dis-g6          "));
}

// Each refusal is shown once; what the server refused it does not store,
// what it took it does; OK closes only after both parts were accepted, and
// a record not read whole is never written.
TEST_F(AcdE2E, RefusedPartsAreShownAndNothingUnreadIsWritten)
{
    const struct
    {
        const char* faute;
        size_t lectures;
        bool lu;
        bool partie_1_ecrite;
        bool partie_2_ecrite;
    } cases[] = {
        {"refuse:204,0xFFF0,1", 2, true, false, true},
        {"refuse:204,0xFFF0,2", 2, true, true, false},
        {"refuse:205,0xFFF0,1", 1, false, false, false},
        {"refuse:205,0xFFF0,2", 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faute);
        ASSERT_NO_FATAL_FAILURE(startDemo({QString::fromLatin1(c.faute)}));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
        Reinitialise_Acd();
        hooks.shown.clear();
        const QByteArray seme = acdBytes();
        ouvre_page();

        Lit_Par_Gen_DAA();
        EXPECT_EQ(journal(Req_Lect_Par_Gen_DAA).size(), c.lectures);
        EXPECT_EQ(Acd().Lu, c.lu);
        EXPECT_EQ(hooks.shown.size(), c.lu ? 0u : 1u);
        if (c.lectures == 2) {
            EXPECT_EQ(Octets(Acd().Par_gen_DAA).left(Taille_Par_gen_DAA_1),
                      seme.left(Taille_Par_gen_DAA_1))
                << "part 1 is shown";
        }
        modifie(Acd().Par_gen_DAA);
        const QByteArray modifie_ = Octets(Acd().Par_gen_DAA);
        hooks.shown.clear();

        Clic_Bouton_Acd(*page, 0, Section_Groupes);
        flushDeletions();
        EXPECT_EQ(hooks.shown.size(), 1u);
        ASSERT_TRUE(hote);
        EXPECT_FALSE(hote->isUnloaded()) << "the window and its edits stay";
        const QByteArray apres = acdBytes();
        EXPECT_EQ(apres.left(Taille_Par_gen_DAA_1),
                  (c.partie_1_ecrite ? modifie_ : seme).left(Taille_Par_gen_DAA_1));
        EXPECT_EQ(apres.mid(Taille_Par_gen_DAA_1),
                  (c.partie_2_ecrite ? modifie_ : seme).mid(Taille_Par_gen_DAA_1));
        if (!c.lu) {
            EXPECT_TRUE(journal(Req_Ecr_Par_Gen_DAA).empty());
            EXPECT_EQ(hooks.shown[0].text,
                      QStringLiteral("Paramètres ACD non lus : rien n'est écrit."));
        } else {
            EXPECT_EQ(journal(Req_Ecr_Par_Gen_DAA).size(), 2u);
            // The next OK writes both parts and closes.
            Clic_Bouton_Acd(*page, 0, Section_Groupes);
            flushDeletions();
            EXPECT_EQ(journal(Req_Ecr_Par_Gen_DAA).size(), 4u);
            EXPECT_EQ(acdBytes(), modifie_);
            EXPECT_TRUE(!hote || hote->isUnloaded());
        }
        unloadAndFlush();
    }
}

// A doubled answer is the same part again and is not taken for the other
// one; a cut answer is told and leaves nothing to write.
TEST_F(AcdE2E, AnswersThatGoWrongNeverWriteAMixedRecord)
{
    for (const char* faute : {"double:205", "cut:205"}) {
        SCOPED_TRACE(faute);
        ASSERT_NO_FATAL_FAILURE(startDemo({QString::fromLatin1(faute)}));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
        Reinitialise_Acd();
        hooks.shown.clear();
        const QByteArray seme = acdBytes();
        ouvre_page();
        Lit_Par_Gen_DAA();
        const bool double_ = QByteArray(faute).startsWith("double");
        EXPECT_EQ(Acd().Lu, double_);
        if (double_) {
            EXPECT_TRUE(hooks.shown.empty());
            EXPECT_EQ(Octets(Acd().Par_gen_DAA), seme);
        } else {
            EXPECT_EQ(hooks.shown.size(), 1u) << "the operator is told";
        }
        Clic_Bouton_Acd(*page, 2, Section_Generale);
        EXPECT_EQ(journal(Req_Ecr_Par_Gen_DAA).size(), double_ ? 2u : 0u);
        EXPECT_EQ(acdBytes(), seme);
        unloadAndFlush();
    }
}

} // namespace
