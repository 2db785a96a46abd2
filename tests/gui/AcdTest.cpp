// The ACD record against a scripted server: read and written in two parts,
// each in its own block, refusals of either part, the buttons of an ACD page
// embedded in its host window, and the ACD commands.

#include "support/ScriptedSession.h"

#include <cstring>

#include <QPointer>
#include <QVBoxLayout>

#include "acd/Acd.h"
#include "protocol/Requetes.h"
#include "session/Erreurs.h"

namespace {

// A record whose every byte tells where it lies.
Par_gen_DAA Record_Distinct(uint8_t sel)
{
    // Starting from zero matters only for padding or tail bytes the loop would not reach; the loop
    // itself overwrites the first Taille_Par_gen_DAA bytes.
    Par_gen_DAA daa{};
    auto* o = reinterpret_cast<uint8_t*>(&daa);
    // Each value lies between 1 and 251, so a byte left at zero by a failed copy shows. The
    // pattern repeats only after 251 bytes, so a shifted copy shows too: with sel 3, bytes 0 and 1
    // are 4 and 11.
    for (int i = 0; i < Taille_Par_gen_DAA; ++i)
        o[i] = static_cast<uint8_t>((i * 7 + sel) % 251 + 1);
    return daa;
}

// Compares raw bytes, so reserves count as much as the named fields.
bool Memes_Octets(const Par_gen_DAA& a, const Par_gen_DAA& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Fixture for the record tests: the scripted server answers both part reads from serveur, and the
// ACD state is reset around each test because Acd() is shared by the whole program.
class AcdRecord : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Acd();
        serveur = Record_Distinct(3);
        // Index_Debut selects the part: 1 or 2. The handler reads serveur and court_2 at the time
        // of the request, so a test may change them after SetUp.
        server.on(Req_Lect_Par_Gen_DAA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            if (req.Entete.Index_Debut == 1)
                a.Entete.Lg_Data = Wr_Par_gen_DAA_b(serveur, a);
            else if (req.Entete.Index_Debut == 2)
                a.Entete.Lg_Data = court_2 ? 100 : Wr_Par_gen_DAA2_b(serveur, a);
        });
    }
    void TearDown() override
    {
        ScriptedSession::TearDown();
        Reinitialise_Acd();
    }

    // Returns copies of the logged requests with this code, in the order sent, so a test can check
    // part 1 and part 2 by position.
    std::vector<Bloc_Echange> requetes(int code) const
    {
        std::vector<Bloc_Echange> r;
        for (const Bloc_Echange& b : server.received())
            if (b.Entete.Code_Requete == code)
                r.push_back(b);
        return r;
    }

    Par_gen_DAA serveur{};
    // When true, part 2 is accepted but announces only 100 bytes, which the reader must treat as a
    // failed read.
    bool court_2 = false;
};

TEST_F(AcdRecord, ReadsPartOneInBlocThenPartTwoInBloc2)
{
    Lit_Par_Gen_DAA();
    const auto r = requetes(Req_Lect_Par_Gen_DAA);
    ASSERT_EQ(r.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r[i].Entete.Index_Debut, i + 1);
        // A read names no section; the writes below put theirs in this same header field.
        EXPECT_EQ(r[i].Entete.Nb_Max, 0);
        EXPECT_EQ(r[i].Entete.Classe_Taille, 512);
    }
    // Equality over the whole record shows that each part was converted at its own offset, not
    // merely that two answers came.
    EXPECT_TRUE(Memes_Octets(Acd().Par_gen_DAA, serveur));
    EXPECT_TRUE(Acd().Lu);
    EXPECT_TRUE(hooks.shown.empty());
}

// A read that does not bring both parts leaves the record unwritable; a
// refused part 1 asks nothing more and changes nothing.
TEST_F(AcdRecord, ReadRefusalsLeaveTheRecordUnread)
{
    struct Cas
    {
        const char* nom;
        int nth;       // which 205 is refused; 0 none
        bool court;    // part 2 answers 100 bytes
        size_t envois; // 205s sent
        bool partie_1; // part 1 converted
        bool partie_2; // part 2 converted
    };
    const Cas cas[] = {
        {"part 1 refused", 1, false, 1, false, false},
        {"part 2 refused", 2, false, 2, true, false},
        {"part 2 short", 0, true, 2, true, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Reinitialise_Acd();
        // The server counts the nth request over the whole session.
        const int vus = server.count(Req_Lect_Par_Gen_DAA);
        // vus is taken before this call empties the log. In the second case one read request has
        // already gone in the first, so vus + 2 designates request 3, which is part 2 of this
        // read.
        server.clearLog();
        server.stopRefusing();
        hooks.shown.clear();
        // Selector 90 differs from the server's 3 at every byte, so each half of the record can be
        // told as either kept or replaced.
        const Par_gen_DAA avant = Record_Distinct(90);
        Acd().Par_gen_DAA = avant;
        // Set to true beforehand, so the check below proves that a failed read clears it rather
        // than finding it already false.
        Acd().Lu = true;
        court_2 = c.court;
        if (c.nth)
            server.refuse(Req_Lect_Par_Gen_DAA, 0xFFF0, vus + c.nth);
        Lit_Par_Gen_DAA();
        EXPECT_EQ(requetes(Req_Lect_Par_Gen_DAA).size(), c.envois);
        EXPECT_FALSE(Acd().Lu);
        EXPECT_EQ(hooks.shown.size(), 1u);
        // The record is compared in two halves, each against the server's bytes or the earlier
        // ones. With part 2 refused, the first half must be the server's and the second must still
        // come from avant.
        const auto* lu = reinterpret_cast<const uint8_t*>(&Acd().Par_gen_DAA);
        const auto* s = reinterpret_cast<const uint8_t*>(c.partie_1 ? &serveur : &avant);
        EXPECT_EQ(std::memcmp(lu, s, Taille_Par_gen_DAA_1), 0);
        const auto* s2 = reinterpret_cast<const uint8_t*>(c.partie_2 ? &serveur : &avant);
        EXPECT_EQ(
            std::memcmp(lu + Taille_Par_gen_DAA_1, s2 + Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2),
            0);
    }
}

TEST_F(AcdRecord, WritesBothPartsWithTheSectionAndNothingPastThem)
{
    // The record is set without any read: Ecrit_Par_Gen_DAA writes what Acd() holds, and the guard
    // on an unread record is met through Clic_Bouton_Acd.
    Acd().Par_gen_DAA = Record_Distinct(11);
    EXPECT_TRUE(Ecrit_Par_Gen_DAA(Section_Groupes));
    EXPECT_FALSE(plat::hourglass());
    const auto r = requetes(Req_Ecr_Par_Gen_DAA);
    ASSERT_EQ(r.size(), 2u);
    const auto* rec = reinterpret_cast<const uint8_t*>(&Acd().Par_gen_DAA);
    const int tailles[2] = {Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2};
    const int debuts[2] = {0, Taille_Par_gen_DAA_1};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(r[i].Entete.Index_Debut, i + 1);
        EXPECT_EQ(r[i].Entete.Nb_Max, Section_Groupes);
        EXPECT_EQ(r[i].Entete.Type_Objet, 0);
        EXPECT_EQ(std::memcmp(r[i].Data, rec + debuts[i], tailles[i]), 0);
        const uint8_t* octets = r[i].octets();
        int non_nuls = 0;
        // Everything after the header and the part, up to the end of the block, must be zero, so
        // neither part carries leftovers such as bytes of the other.
        for (int k = Taille_Entete + tailles[i]; k < Taille_Bloc; ++k)
            non_nuls += octets[k] != 0;
        EXPECT_EQ(non_nuls, 0);
    }
}

// A refused part 1 is shown and part 2 still goes; a refused part 2 shows
// its own error, from the second block.
TEST_F(AcdRecord, WriteRefusalsShowEachPartsErrorAndSendBoth)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::pair<int, int32_t>> refus; // nth 204, error code
        size_t messages;
    };
    const Cas cas[] = {
        {"part 1", {{1, 0xFFFB}}, 1},
        {"part 2", {{2, 0xFFFF}}, 1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int vus = server.count(Req_Ecr_Par_Gen_DAA);
        server.clearLog();
        hooks.shown.clear();
        for (const auto& [nth, code] : c.refus)
            server.refuse(Req_Ecr_Par_Gen_DAA, code, vus + nth);
        // A refused write must leave the copy in memory as it was, so that the operator can send
        // it again.
        const Par_gen_DAA avant = Acd().Par_gen_DAA;
        EXPECT_FALSE(Ecrit_Par_Gen_DAA(Section_Generale));
        EXPECT_EQ(requetes(Req_Ecr_Par_Gen_DAA).size(), 2u);
        EXPECT_EQ(hooks.shown.size(), c.messages);
        // The message must be the text of the code given by the refused part, which for part 2
        // differs from the code used for part 1.
        EXPECT_EQ(hooks.shown.front().text, Texte_Erreur(c.refus.front().second));
        EXPECT_TRUE(Memes_Octets(Acd().Par_gen_DAA, avant));
        EXPECT_FALSE(plat::hourglass());
        server.stopRefusing();
    }
}

// A page embedded in a host window, as the object window holds the ACD pages.
class AcdBoutons : public AcdRecord
{
protected:
    void SetUp() override
    {
        AcdRecord::SetUp();
        hote = new plat::Form;
        hote->setWindowTitle(QStringLiteral("ACD"));
        auto* onglet = new QWidget(hote);
        auto* l = new QVBoxLayout(hote);
        l->addWidget(onglet);
        page = new plat::Form;
        page->Embed(onglet);
        hote->Load();
        page->Load();
        hote->show();
    }

    // These pointers become null when the forms are deleted, so the tests can tell a closed host
    // without touching freed memory.
    QPointer<plat::Form> hote;
    QPointer<plat::Form> page;
};

TEST_F(AcdBoutons, UnreadRecordWritesNothingAndSaysSo)
{
    for (int index : {0, 2}) {
        SCOPED_TRACE(index);
        hooks.shown.clear();
        Clic_Bouton_Acd(*page, index, Section_Generale);
        // Closing may delete the host later; pending deletions are run first, so that a wrongly
        // closed host would be seen here.
        flushDeletions();
        EXPECT_EQ(requetes(Req_Ecr_Par_Gen_DAA).size(), 0u);
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].text,
                  QStringLiteral("Paramètres ACD non lus : rien n'est écrit."));
        ASSERT_TRUE(hote);
        EXPECT_FALSE(hote->isUnloaded());
    }
}

TEST_F(AcdBoutons, OkClosesTheHostOnlyWhenBothPartsWereAccepted)
{
    Lit_Par_Gen_DAA();
    ASSERT_TRUE(Acd().Lu);
    // Designates the second write from now, part 2, so part 1 is accepted and OK must still keep
    // the window.
    server.refuse(Req_Ecr_Par_Gen_DAA, 0xFFF0, server.count(Req_Ecr_Par_Gen_DAA) + 2);
    Clic_Bouton_Acd(*page, 0, Section_Generale);
    flushDeletions();
    EXPECT_EQ(requetes(Req_Ecr_Par_Gen_DAA).size(), 2u);
    ASSERT_TRUE(hote);
    EXPECT_FALSE(hote->isUnloaded());

    server.stopRefusing();
    // Index 2 writes both parts and leaves the host open; index 0 below writes them again and
    // closes it.
    Clic_Bouton_Acd(*page, 2, Section_Generale);
    flushDeletions();
    EXPECT_EQ(requetes(Req_Ecr_Par_Gen_DAA).size(), 4u);
    ASSERT_TRUE(hote);
    EXPECT_FALSE(hote->isUnloaded());

    Clic_Bouton_Acd(*page, 0, Section_Generale);
    flushDeletions();
    EXPECT_EQ(requetes(Req_Ecr_Par_Gen_DAA).size(), 6u);
    // Either outcome counts as closed: the host already deleted, or unloaded and still waiting for
    // deletion.
    EXPECT_TRUE(!hote || hote->isUnloaded());
}

TEST_F(AcdBoutons, CancelClosesTheHostWithoutWriting)
{
    Clic_Bouton_Acd(*page, 1, Section_Generale);
    flushDeletions();
    EXPECT_EQ(requetes(Req_Ecr_Par_Gen_DAA).size(), 0u);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_TRUE(!hote || hote->isUnloaded());
}

TEST_F(AcdRecord, CommandGoesInTypeObjetAndARefusalIsSilent)
{
    // Answers 1 to command 0 and 0 to the others, so the value returned shows that the command
    // number reached the server in Type_Objet.
    server.on(Req_Commande_DAA, [](const Bloc_Echange& req, Bloc_Echange& a) {
        a.Entete.Val_Retour = req.Entete.Type_Objet == 0 ? 1 : 0;
    });
    EXPECT_EQ(Commande_DAA(0), 1);
    EXPECT_EQ(server.last().Type_Objet, 0);
    EXPECT_EQ(Commande_DAA(4), 0);
    EXPECT_EQ(server.last().Type_Objet, 4);
    EXPECT_EQ(server.last().Classe_Taille, 512);
    server.refuse(Req_Commande_DAA, 0xFFF0);
    // A refusal gives -1, which stays distinct from the answers 0 and 1, and no message is shown.
    EXPECT_EQ(Commande_DAA(1), -1);
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace
