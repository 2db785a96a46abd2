// The general and qualification pages of the ACD parameters against a
// scripted server: the record read as the general page loads, the
// corrections it shows and stores each time it comes to the front, the
// clamps of the boxes left, the dissuasion channels by server version; the
// qualification rows, their empty codes and untouched labels; what Apply
// sends.

#include "support/ScriptedSession.h"

#include <cstring>
#include <functional>

#include <QTest>

#include "acd/Acd.h"
#include "acd/Ecrans_Acd.h"
#include "acd/FparGenDAA.h"
#include "acd/FparQDAA.h"
#include "platform/Interaction.h"
#include "protocol/Requetes.h"
#include "session/Erreurs.h"
#include "session/Session.h"
#include "support/Appui.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// A record inside every range, with reserves that tell where they lie.
Par_gen_DAA Record_Ordinaire()
{
    Par_gen_DAA p{};
    p.Seuil_S1 = 30;
    p.Seuil_S2 = 120;
    p.Repos_Apres_Appel = 5;
    p.Sonnerie_Max = 20;
    p.Tempo_Surcharge = 15;
    p.Retrait_Auto = 0;
    p.Attente_Avant_Debordement = 1;
    p.Periode_Taux = 1;
    p.Duree_Retrait = 60;
    p.Voies_Dissuasion = 3;
    for (size_t i = 0; i < sizeof p.Reserve_3; ++i)
        p.Reserve_3[i] = static_cast<uint8_t>(0x40 + i % 64);
    std::memcpy(p.Reserve_1, "\xA1\xA2\xA3\xA4", 4);
    for (int q = 0; q < Nb_Qualifs_DAA; ++q) {
        p.Qualifs[q].Code = static_cast<uint16_t>(100 + q);
        std::memset(p.Qualifs[q].Libelle, 'a' + q, sizeof p.Qualifs[q].Libelle);
    }
    return p;
}

class AcdPages : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Acd();
        Session().Version_Serveur = QStringLiteral("201.0");
        serveur = Record_Ordinaire();
        server.on(Req_Lect_Par_Gen_DAA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            a.Entete.Lg_Data = req.Entete.Index_Debut == 1 ? Wr_Par_gen_DAA_b(serveur, a)
                                                           : Wr_Par_gen_DAA2_b(serveur, a);
        });
        server.on(Req_Ecr_Par_Gen_DAA, [this](const Bloc_Echange& req, Bloc_Echange&) {
            if (req.Entete.Index_Debut == 1)
                Rd_Par_gen_DAA_b(req, ecrit);
            else
                Rd_Par_gen_DAA2_b(req, ecrit);
        });
    }
    void TearDown() override
    {
        ScriptedSession::TearDown();
        Reinitialise_Acd();
    }

    FparGenDAA& ouvre_general()
    {
        FparGenDAA& f = plat::formInstance<FparGenDAA>()();
        f.show();
        return f;
    }

    // The qualification page on the record the general page read.
    FparQDAA& ouvre_qualifs()
    {
        Lit_Par_Gen_DAA();
        FparQDAA& f = plat::formInstance<FparQDAA>()();
        f.show();
        return f;
    }

    // Types a new text into a box and leaves it, as the operator does.
    template <class Page> static void saisit(Page& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    Par_gen_DAA serveur{};
    Par_gen_DAA ecrit{};
};

TEST_F(AcdPages, TheGeneralPageReadsTheRecordAsItLoadsAndShowsIt)
{
    FparGenDAA& f = ouvre_general();
    ASSERT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2);
    EXPECT_TRUE(Acd().Lu);
    EXPECT_FALSE(plat::hourglass());
    const char* attendus[] = {"30", "120", "5", "20", "15", "60", "3"};
    for (size_t i = 0; i < f.Valeur.size(); ++i)
        EXPECT_EQ(f.Valeur[i]->text(), QString::fromLatin1(attendus[i])) << i;
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_FALSE(f.Affichage[1]->isChecked());
    EXPECT_TRUE(f.Affichage[2]->isChecked());
    EXPECT_TRUE(f.Valeur[5]->isEnabled());
    EXPECT_EQ(f.Label1[5]->text(),
              QStringLiteral("Durée de retrait temporaire des agents, suite à une non réponse"));
    EXPECT_EQ(f.Option1[1]->text(), QStringLiteral("½ Heure"));
    EXPECT_EQ(f.Label2[4]->text(), QStringLiteral("Secondes"));
}

// What the page shows of a value out of range, and what the record then
// holds (and a later write sends).
TEST_F(AcdPages, OutOfRangeValuesAreCorrectedWhereTheyAreShown)
{
    const struct
    {
        const char* nom;
        std::function<void(Par_gen_DAA&)> pose;
        size_t boite;
        const char* texte;
        std::function<int16_t(const Par_gen_DAA&)> champ;
        int16_t stocke;
    } cases[] = {
        {"ringing 150", [](Par_gen_DAA& p) { p.Sonnerie_Max = 150; }, 3, "10",
         [](const Par_gen_DAA& p) { return p.Sonnerie_Max; }, 10},
        {"S1 1000", [](Par_gen_DAA& p) { p.Seuil_S1 = 1000; }, 0, "0",
         [](const Par_gen_DAA& p) { return p.Seuil_S1; }, 0},
        {"S2 -1 shown as it is", [](Par_gen_DAA& p) { p.Seuil_S2 = -1; }, 1, "-1",
         [](const Par_gen_DAA& p) { return p.Seuil_S2; }, -1},
        {"rest 100", [](Par_gen_DAA& p) { p.Repos_Apres_Appel = 100; }, 2, "1",
         [](const Par_gen_DAA& p) { return p.Repos_Apres_Appel; }, 1},
        {"overload 100", [](Par_gen_DAA& p) { p.Tempo_Surcharge = 100; }, 4, "20",
         [](const Par_gen_DAA& p) { return p.Tempo_Surcharge; }, 20},
        {"withdrawal 245 kept", [](Par_gen_DAA& p) { p.Duree_Retrait = 245; }, 5, "245",
         [](const Par_gen_DAA& p) { return p.Duree_Retrait; }, 245},
        {"withdrawal 251", [](Par_gen_DAA& p) { p.Duree_Retrait = 251; }, 5, "10",
         [](const Par_gen_DAA& p) { return p.Duree_Retrait; }, 10},
        {"withdrawal 0", [](Par_gen_DAA& p) { p.Duree_Retrait = 0; }, 5, "10",
         [](const Par_gen_DAA& p) { return p.Duree_Retrait; }, 10},
        {"dissuasion 15", [](Par_gen_DAA& p) { p.Voies_Dissuasion = 15; }, 6, "0",
         [](const Par_gen_DAA& p) { return p.Voies_Dissuasion; }, 0},
        {"dissuasion 14", [](Par_gen_DAA& p) { p.Voies_Dissuasion = 14; }, 6, "14",
         [](const Par_gen_DAA& p) { return p.Voies_Dissuasion; }, 14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        serveur = Record_Ordinaire();
        c.pose(serveur);
        FparGenDAA& f = ouvre_general();
        EXPECT_EQ(f.Valeur[c.boite]->text(), QString::fromLatin1(c.texte));
        EXPECT_EQ(c.champ(Acd().Par_gen_DAA), c.stocke);
        f.Boutons_Click(2);
        EXPECT_EQ(c.champ(ecrit), c.stocke) << "the write sends the corrected value";
        unloadAndFlush();
    }
}

TEST_F(AcdPages, OptionsAreCorrectedAndThePrinterTraceAlwaysCleared)
{
    serveur.Trace_Imprimante = 1;
    serveur.Retrait_Auto = 7;
    serveur.Attente_Avant_Debordement = 0;
    serveur.Periode_Taux = 0;
    FparGenDAA& f = ouvre_general();
    EXPECT_FALSE(f.Affichage[0]->isChecked());
    EXPECT_EQ(Acd().Par_gen_DAA.Trace_Imprimante, 0);
    EXPECT_TRUE(f.Affichage[1]->isChecked());
    EXPECT_EQ(Acd().Par_gen_DAA.Retrait_Auto, 1);
    EXPECT_FALSE(f.Valeur[5]->isEnabled()) << "automatic withdrawal: no withdrawal time";
    EXPECT_FALSE(f.Affichage[2]->isChecked());
    EXPECT_TRUE(f.Option1[1]->isChecked());

    // Ticked by the operator, the trace stands until the page comes to the
    // front again.
    f.Affichage[0]->click();
    EXPECT_EQ(Acd().Par_gen_DAA.Trace_Imprimante, 1);
    f.Affichage[1]->click();
    EXPECT_EQ(Acd().Par_gen_DAA.Retrait_Auto, 0);
    EXPECT_TRUE(f.Valeur[5]->isEnabled());
    f.Affichage[1]->click();
    EXPECT_EQ(Acd().Par_gen_DAA.Retrait_Auto, 1);
    EXPECT_FALSE(f.Valeur[5]->isEnabled());
    f.Affichage[2]->click();
    EXPECT_EQ(Acd().Par_gen_DAA.Attente_Avant_Debordement, 1);
    f.Option1[0]->click();
    EXPECT_EQ(Acd().Par_gen_DAA.Periode_Taux, 1);
    f.Option1[1]->click();
    EXPECT_EQ(Acd().Par_gen_DAA.Periode_Taux, 0);

    // Another page changed the record behind this one: it is corrected again
    // when this page comes back to the front.
    f.hide();
    Acd().Par_gen_DAA.Sonnerie_Max = 150;
    f.show();
    EXPECT_FALSE(f.Affichage[0]->isChecked());
    EXPECT_EQ(Acd().Par_gen_DAA.Trace_Imprimante, 0);
    EXPECT_EQ(f.Valeur[3]->text(), QStringLiteral("10"));
    EXPECT_EQ(Acd().Par_gen_DAA.Sonnerie_Max, 10);
}

// A box typed in stores its value when it is left, within its bounds: a
// number typed out of them is put within and refused (the press that left
// the box waits for the operator to see it); an emptied box is 0, and takes
// what the bounds give 0, refused as well where that is not 0. A box passed
// through keeps what was read.
TEST_F(AcdPages, ALeftBoxStoresItsClampedValue)
{
    const struct
    {
        size_t boite;
        const char* tape;
        const char* texte;
        int16_t stocke;
        bool refuse;
    } cases[] = {
        {3, "", "10", 10, true},       {3, "9", "10", 10, true}, {3, "45", "45", 45, false},
        {2, "0", "1", 1, true},        {2, "", "1", 1, true},    {5, "3", "5", 5, true},
        {5, "999", "240", 240, true},  {5, "", "5", 5, true},    {6, "0", "0", 0, false},
        {6, "20", "14", 14, true},     {6, "", "0", 0, false},   {0, "", "0", 0, false},
        {0, "999", "999", 999, false}, {1, "7", "7", 7, false},  {4, "", "0", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boite) + " '" + c.tape + "'");
        FparGenDAA& f = ouvre_general();
        EXPECT_EQ(Refus_De([&] { saisit(f, f.Valeur[c.boite], QString::fromLatin1(c.tape)); }),
                  c.refuse);
        EXPECT_EQ(f.Valeur[c.boite]->text(), QString::fromLatin1(c.texte));
        const int16_t champs[] = {
            Acd().Par_gen_DAA.Seuil_S1,          Acd().Par_gen_DAA.Seuil_S2,
            Acd().Par_gen_DAA.Repos_Apres_Appel, Acd().Par_gen_DAA.Sonnerie_Max,
            Acd().Par_gen_DAA.Tempo_Surcharge,   Acd().Par_gen_DAA.Duree_Retrait,
            Acd().Par_gen_DAA.Voies_Dissuasion,
        };
        EXPECT_EQ(champs[c.boite], c.stocke);
        unloadAndFlush();
    }

    // 245 is shown as read, and a mere pass through the box keeps it.
    serveur.Duree_Retrait = 245;
    FparGenDAA& f = ouvre_general();
    EXPECT_EQ(f.Valeur[5]->text(), QStringLiteral("245"));
    f.Champ_GotFocus(f.Valeur[5]);
    f.Champ_LostFocus(f.Valeur[5]);
    EXPECT_EQ(f.Valeur[5]->text(), QStringLiteral("245"));
    EXPECT_EQ(Acd().Par_gen_DAA.Duree_Retrait, 245);
}

// A value typed over and left, then typed back and left: the record holds
// the value shown again, which the next write sends, and the page shows it
// when it comes back to the front.
TEST_F(AcdPages, AValueTypedBackIsStoredAsShown)
{
    const struct
    {
        size_t boite;
        const char *dessus, *retour;
        int16_t Par_gen_DAA::*champ;
        int16_t stocke;
    } cases[] = {
        {0, "50", "30", &Par_gen_DAA::Seuil_S1, 30},
        {3, "45", "20", &Par_gen_DAA::Sonnerie_Max, 20},
        {5, "100", "60", &Par_gen_DAA::Duree_Retrait, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boite) + " " + c.dessus + " " + c.retour);
        FparGenDAA& f = ouvre_general();
        QLineEdit* boite = f.Valeur[c.boite];
        // Typed by the keys, over the whole text.
        const auto tape = [&](const char* texte) {
            f.Champ_GotFocus(boite);
            boite->selectAll();
            QTest::keyClicks(boite, QString::fromLatin1(texte));
            f.Champ_LostFocus(boite);
        };
        tape(c.dessus);
        EXPECT_EQ(Acd().Par_gen_DAA.*c.champ, QString::fromLatin1(c.dessus).toShort());
        tape(c.retour);
        EXPECT_EQ(boite->text(), QString::fromLatin1(c.retour));
        EXPECT_EQ(Acd().Par_gen_DAA.*c.champ, c.stocke);
        f.hide();
        f.show();
        EXPECT_EQ(boite->text(), QString::number(c.stocke));
        unloadAndFlush();
    }
}

TEST_F(AcdPages, TheDissuasionChannelsFollowTheServerVersion)
{
    const struct
    {
        const char* version;
        bool montre;
        const char* texte;
        int16_t stocke;
    } cases[] = {
        {"199.5", false, "0", 0}, {"201.0", true, "3", 3}, {"200.", true, "3", 3},
        {"201", false, "0", 0},   {"", false, "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Session().Version_Serveur = QString::fromLatin1(c.version);
        FparGenDAA& f = ouvre_general();
        EXPECT_EQ(f.Valeur[6]->isVisible(), c.montre);
        EXPECT_EQ(f.Label1[7]->isVisible(), c.montre);
        EXPECT_EQ(f.Valeur[6]->text(), QString::fromLatin1(c.texte));
        f.Boutons_Click(2);
        ASSERT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 2);
        EXPECT_EQ(ecrit.Voies_Dissuasion, c.stocke);
        unloadAndFlush();
        server.clearLog();
    }
}

// Apply and OK write both parts with the general section; the reserves go
// back as read.
TEST_F(AcdPages, ApplyWritesTheWholeRecordWithTheGeneralSection)
{
    FparGenDAA& f = ouvre_general();
    saisit(f, f.Valeur[0], QStringLiteral("45"));
    f.Boutons_Click(2);
    std::vector<Bloc_Echange> ecritures;
    for (const Bloc_Echange& b : server.received())
        if (b.Entete.Code_Requete == Req_Ecr_Par_Gen_DAA)
            ecritures.push_back(b);
    ASSERT_EQ(ecritures.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ecritures[i].Entete.Index_Debut, i + 1);
        EXPECT_EQ(ecritures[i].Entete.Nb_Max, Section_Generale);
    }
    Par_gen_DAA attendu = serveur;
    attendu.Seuil_S1 = 45;
    EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof ecrit), 0);
    EXPECT_TRUE(f.isVisible()) << "Apply stays";
    f.Boutons_Click(0);
    EXPECT_FALSE(plat::formInstance<FparGenDAA>().loaded());
}

TEST_F(AcdPages, ARefusedReadLeavesNothingToWrite)
{
    server.refuse(Req_Lect_Par_Gen_DAA, Err_Acces_Disque);
    FparGenDAA& f = ouvre_general();
    EXPECT_EQ(server.count(Req_Lect_Par_Gen_DAA), 1);
    EXPECT_FALSE(Acd().Lu);
    const size_t montres = hooks.shown.size();
    ASSERT_GE(montres, 1u);
    saisit(f, f.Valeur[0], QStringLiteral("45"));
    f.Boutons_Click(2);
    f.Boutons_Click(0);
    EXPECT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 0);
    EXPECT_GT(hooks.shown.size(), montres) << "the operator is told";
    EXPECT_TRUE(plat::formInstance<FparGenDAA>().loaded());
}

// In the object window: the general page reads the record as the window
// opens and corrects it again each time its tab comes back to the front;
// the qualification page edits the same copy; OK on a page closes the
// window once both parts were written.
TEST_F(AcdPages, InTheObjectWindowThePagesShareTheRecord)
{
    // Other tests may have put stand-ins under these names.
    Enregistre_Ecrans_Acd();
    Reinitialise_Messagerie();
    serveur.Sonnerie_Max = 150;
    Session().Type_Objet_Courant = Mode_Parametres_DAA;
    FMVParent_BV& w = plat::formInstance<FMVParent_BV>()();
    w.show();
    const auto clique = [&w](const char* cle) {
        for (int i = 0; i < w.TabStripDAA->count(); ++i)
            if (w.TabStripDAA->tabData(i).toString() == QLatin1String(cle))
                w.TabStripDAA->setCurrentIndex(i);
    };
    auto* g = qobject_cast<FparGenDAA*>(w.page_DAA(QStringLiteral("general")));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->isVisibleTo(&w));
    EXPECT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2);
    EXPECT_EQ(g->Valeur[3]->text(), QStringLiteral("10"));
    EXPECT_EQ(Acd().Par_gen_DAA.Sonnerie_Max, 10);
    g->Affichage[0]->click();
    saisit(*g, g->Valeur[0], QStringLiteral("77"));

    clique("qlf");
    auto* q = qobject_cast<FparQDAA*>(w.page_DAA(QStringLiteral("qlf")));
    ASSERT_NE(q, nullptr);
    EXPECT_TRUE(q->isVisibleTo(&w));
    EXPECT_FALSE(g->isVisibleTo(w.Pages));
    EXPECT_EQ(q->Valeur[0]->text(), QStringLiteral("100"));
    saisit(*q, q->Valeur[0], QStringLiteral("7"));
    // A value the general page does not show as it stands.
    Acd().Par_gen_DAA.Tempo_Surcharge = 300;

    clique("general");
    EXPECT_EQ(w.page_DAA(QStringLiteral("general")), g);
    EXPECT_EQ(g->Valeur[4]->text(), QStringLiteral("20"));
    EXPECT_EQ(Acd().Par_gen_DAA.Tempo_Surcharge, 20);
    EXPECT_FALSE(g->Affichage[0]->isChecked()) << "the trace is cleared at each coming back";
    EXPECT_EQ(Acd().Par_gen_DAA.Trace_Imprimante, 0);
    EXPECT_EQ(g->Valeur[0]->text(), QStringLiteral("77"));
    EXPECT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2) << "no tab reads the record again";

    clique("qlf");
    q->Boutons_Click(2);
    ASSERT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 2);
    EXPECT_EQ(server.last().Nb_Max, Section_Generale);
    EXPECT_EQ(ecrit.Seuil_S1, 77);
    EXPECT_EQ(ecrit.Sonnerie_Max, 10);
    EXPECT_EQ(ecrit.Tempo_Surcharge, 20);
    EXPECT_EQ(ecrit.Qualifs[0].Code, 7);
    EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded()) << "Apply stays";

    clique("general");
    g->Boutons_Click(0);
    EXPECT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 4);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded()) << "OK closes the window";
}

// ---- Qualifications ----------------------------------------------------------

TEST_F(AcdPages, QualificationRowsAreFilledFromTheRecordAtLoad)
{
    serveur.Qualifs[0].Code = 65535;
    serveur.Qualifs[1].Code = 0;
    serveur.Qualifs[2].Code = 9999;
    std::memset(serveur.Qualifs[3].Libelle, ' ', 30);
    std::memset(serveur.Qualifs[4].Libelle, 0, 30);
    std::memset(serveur.Qualifs[5].Libelle, 0, 30);
    std::memcpy(serveur.Qualifs[5].Libelle, "Vente", 5);
    FparQDAA& f = ouvre_qualifs();
    EXPECT_TRUE(f.Valeur[0]->text().isEmpty()) << "65535 is no code";
    EXPECT_EQ(f.Valeur[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(f.Valeur[2]->text(), QStringLiteral("9999"));
    EXPECT_EQ(f.Valeur[9]->text(), QStringLiteral("109"));
    EXPECT_EQ(f.Text1[0]->text(), QString(30, u'a'));
    EXPECT_TRUE(f.Text1[3]->text().isEmpty());
    EXPECT_TRUE(f.Text1[4]->text().isEmpty());
    EXPECT_EQ(f.Text1[5]->text(), QStringLiteral("Vente") + QString(25, u' '));
    EXPECT_EQ(f.Label2[12]->text(), QStringLiteral("10 :"));
    EXPECT_EQ(f.Label2[3]->text(), QStringLiteral("Qualifications des appels"));
    EXPECT_FALSE(plat::hourglass());
}

// Only a field the operator changed stores; the rest, entries 11 to 16
// included, goes back byte for byte.
TEST_F(AcdPages, QualificationEditsStoreOnlyWhatChanged)
{
    std::memset(serveur.Qualifs[1].Libelle, 0, 30);
    std::memcpy(serveur.Qualifs[1].Libelle, "Achat", 5);
    FparQDAA& f = ouvre_qualifs();
    saisit(f, f.Valeur[0], QString());
    saisit(f, f.Valeur[2], QStringLiteral("42"));
    saisit(f, f.Text1[3], QStringLiteral("   Litige"));
    saisit(f, f.Text1[4], QString());
    // Passed through without a change: the zero bytes stay.
    saisit(f, f.Valeur[1], f.Valeur[1]->text());
    saisit(f, f.Text1[1], f.Text1[1]->text());

    Par_gen_DAA attendu = serveur;
    attendu.Qualifs[0].Code = 65535;
    attendu.Qualifs[2].Code = 42;
    std::memcpy(attendu.Qualifs[3].Libelle, "Litige                        ", 30);
    std::memset(attendu.Qualifs[4].Libelle, ' ', 30);
    EXPECT_EQ(std::memcmp(&Acd().Par_gen_DAA, &attendu, sizeof attendu), 0);

    f.Boutons_Click(2);
    ASSERT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 2);
    EXPECT_EQ(server.last().Nb_Max, Section_Generale);
    EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof attendu), 0);

    // The emptied code shows empty at the next load.
    unloadAndFlush();
    FparQDAA& g = plat::formInstance<FparQDAA>()();
    EXPECT_TRUE(g.Valeur[0]->text().isEmpty());
    EXPECT_EQ(g.Valeur[2]->text(), QStringLiteral("42"));
}

} // namespace
