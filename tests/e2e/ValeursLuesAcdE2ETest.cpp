// The ACD pages, frames and agents form against vsemu, on a record that
// holds at its numeric fields the extremes of their types and values longer
// than their boxes: opened and stored untouched, the server keeps every
// byte but those the screens correct, each named below with its reason; a
// box edited changes its own bytes only, and typing past a box's digits
// changes nothing.

#include "support/AcdFixture.h"

#include <functional>

#include <QTest>

#include "acd/Acd.h"
#include "acd/FParAgDAA.h"
#include "acd/FParGrDAA.h"
#include "acd/FparGenDAA.h"
#include "acd/FparQDAA.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "voicemail/FMVParent_BV.h"

namespace {

class ValeursLuesAcdE2E : public AcdFixture
{
protected:
    // The demo's record with, at each numeric field the screens show, the
    // extremes of its type and values one digit longer than its box.
    static Par_gen_DAA Extremes(Par_gen_DAA p)
    {
        p.Seuil_S1 = -1;
        p.Seuil_S2 = 999;
        p.Repos_Apres_Appel = 99;
        p.Sonnerie_Max = 10;
        p.Tempo_Surcharge = 0;
        p.Duree_Retrait = 240;
        p.Retrait_Auto = 0;
        p.Attente_Avant_Debordement = 1;
        p.Trace_Imprimante = 0;
        p.Voies_Dissuasion = 0;
        const int16_t durees[] = {12345, -1, 32767, -32768, 0, 1, 9999, 100};
        for (int g = 0; g < Nb_Groupes_DAA; ++g) {
            Groupe_DAA& gr = p.Groupes[g];
            gr.Duree_Moyenne = durees[g];
            gr.Delai_Debordement = static_cast<int16_t>(g == 0 ? 120 : 99);
            gr.Groupe_Debordement = static_cast<int16_t>(g == 0 ? 200 : 255);
            gr.Rang_Priorite = static_cast<int16_t>(g == 0 ? 32767 : 0);
            gr.Rang_File = 1;
            gr.Temps_Attente_Probable = 1;
            gr.Info_Avancement = 0;
        }
        // An hour past the mask's two digits, and an unset slot that keeps
        // a minute.
        p.Groupes[0].Plage_Ouverture[0].Heures[0] = 100;
        p.Groupes[0].Plage_Ouverture[0].Minutes[0] = 7;
        p.Groupes[0].Plage_Ouverture[0].Heures[1] = 255;
        p.Groupes[0].Plage_Ouverture[0].Minutes[1] = 7;
        // Times that two digits cannot show.
        const int16_t heures[][2] = {{100, 100}, {32767, -1}, {-1, -1}, {-32768, 5}};
        for (int s = 0; s < Nb_Creneaux_DAA; ++s) {
            p.Groupes[0].Plage_Ouverture[1].Heures[s] = heures[s][0];
            p.Groupes[0].Plage_Ouverture[1].Minutes[s] = heures[s][1];
        }
        const struct
        {
            int16_t jour, mois;
            uint16_t annee;
        } jours[] = {
            {120, 120, 12345}, {0, 255, 32767}, {31, 12, 2999}, {1, 1, 2000},
            {255, 255, 65535}, {-1, 0, 65534},  {32, 13, 1999}, {9, 9, 3000},
        };
        for (int i = 0; i < FParGrDAA::Nb_Jours_Montres; ++i) {
            Jour_Ferme_DAA& j = p.Groupes[0].Jour_Ferme[i];
            const auto& c = jours[static_cast<size_t>(i) % std::size(jours)];
            j.Jour = c.jour;
            j.Mois = c.mois;
            j.Annee = static_cast<int16_t>(c.annee);
        }
        const uint16_t codes[] = {12345, 65535, 0, 32767, 40000, 9999, 1, 65534, 10000, 99};
        for (size_t q = 0; q < std::size(codes); ++q)
            p.Qualifs[q].Code = codes[q];
        return p;
    }

    FMVParent_BV& ouvre_fenetre()
    {
        Session().Mode_DAA = 0;
        Session().Type_Objet_Courant = Mode_Parametres_DAA;
        FMVParent_BV& fenetre = plat::formInstance<FMVParent_BV>()();
        fenetre.show();
        return fenetre;
    }

    template <class Page> static Page* page(FMVParent_BV& fenetre, const char* cle)
    {
        for (int i = 0; i < fenetre.TabStripDAA->count(); ++i) {
            if (fenetre.TabStripDAA->tabData(i).toString() == QLatin1String(cle))
                fenetre.TabStripDAA->setCurrentIndex(i);
        }
        return dynamic_cast<Page*>(fenetre.page_DAA(QString::fromLatin1(cle)));
    }
};

// The record the server holds is `attendu` byte for byte; the offsets
// that differ are listed.
void Compare(const Par_gen_DAA& attendu, const Par_gen_DAA& stocke)
{
    const auto* a = reinterpret_cast<const unsigned char*>(&attendu);
    const auto* b = reinterpret_cast<const unsigned char*>(&stocke);
    std::string ecarts;
    for (size_t i = 0; i < sizeof attendu; ++i) {
        if (a[i] != b[i])
            ecarts +=
                ' ' + std::to_string(i) + ':' + std::to_string(a[i]) + "/" + std::to_string(b[i]);
    }
    EXPECT_TRUE(ecarts.empty()) << "offset:expected/stored" << ecarts;
}

TEST_F(ValeursLuesAcdE2E, UntouchedPagesAndFramesStoreTheRecordAsRead)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    const Par_gen_DAA seme_ = Extremes(acdRecord());
    ASSERT_NO_FATAL_FAILURE(storeAcdRecord(seme_));

    FMVParent_BV& fenetre = ouvre_fenetre();
    ASSERT_TRUE(Acd().Lu);
    auto* general = dynamic_cast<FparGenDAA*>(fenetre.page_DAA(QStringLiteral("general")));
    ASSERT_NE(general, nullptr);
    EXPECT_EQ(general->Valeur[0]->text(), QStringLiteral("-1"));

    auto* qualifs = page<FparQDAA>(fenetre, "qlf");
    ASSERT_NE(qualifs, nullptr);
    EXPECT_EQ(qualifs->Valeur[0]->text(), QStringLiteral("12345"));
    EXPECT_EQ(qualifs->Valeur[1]->text(), QString());

    auto* groupes = page<FParGrDAA>(fenetre, "grp1");
    ASSERT_NE(groupes, nullptr);
    EXPECT_EQ(groupes->tpdeb[0]->text(), QStringLiteral("120"));
    EXPECT_EQ(groupes->gpdeb[0]->text(), QStringLiteral("201"));
    EXPECT_EQ(groupes->prior[0]->text(), QStringLiteral("32767"));
    // Each frame shows its group's values whole and stores them by its Ok.
    groupes->Command2_Click(0);
    // An opening time shows whole; an unset one (hour 255) empty.
    const char* montrees[] = {"100:07", ":", "100:100", "32767:-1", "-1:-1", "-32768:05"};
    const int places[] = {0, 1, 4, 5, 6, 7};
    for (size_t i = 0; i < std::size(places); ++i)
        EXPECT_EQ(groupes->THeure[static_cast<size_t>(places[i])]->text(),
                  QString::fromLatin1(montrees[i]));
    EXPECT_EQ(groupes->JFmm[0]->text(), QStringLiteral("120"));
    EXPECT_EQ(groupes->JFaa[0]->text(), QStringLiteral("12345"));
    groupes->BoutonCO_Click(0);
    for (int g = 0; g < 4; ++g) {
        groupes->Command3_Click(g);
        groupes->BoutonOA_Click(0);
    }
    EXPECT_EQ(groupes->dumoy->text(), QStringLiteral("-32768")) << "group 4's duration";
    groupes->Boutons_Click(2);
    EXPECT_TRUE(hooks.shown.empty());

    Par_gen_DAA attendu = seme_;
    // A closing day's day or month out of 1..31 or 1..12 is none (255), a
    // year out of 2000..2999 every year (65535): the frame's Ok stores
    // what is still out of range so, from the value as read.
    for (int i = 0; i < FParGrDAA::Nb_Jours_Montres; ++i) {
        Jour_Ferme_DAA& j = attendu.Groupes[0].Jour_Ferme[i];
        if (j.Jour < 1 || j.Jour > 31)
            j.Jour = 255;
        if (j.Mois < 1 || j.Mois > 12)
            j.Mois = 255;
        const auto annee = static_cast<uint16_t>(j.Annee);
        if (annee < 2000 || annee > 2999)
            j.Annee = static_cast<int16_t>(65535);
    }
    EXPECT_EQ(attendu.Groupes[0].Jour_Ferme[0].Mois, 255) << "120 is no month";
    EXPECT_EQ(static_cast<uint16_t>(attendu.Groupes[0].Jour_Ferme[0].Annee), 65535);
    Compare(attendu, acdRecord());
}

TEST_F(ValeursLuesAcdE2E, AnEditChangesItsBoxsBytesOnlyAndTypingIsHeldToTheDigits)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    ASSERT_NO_FATAL_FAILURE(storeAcdRecord(Extremes(acdRecord())));
    FMVParent_BV& fenetre = ouvre_fenetre();
    auto* qualifs = page<FparQDAA>(fenetre, "qlf");
    ASSERT_NE(qualifs, nullptr);
    auto* groupes = page<FParGrDAA>(fenetre, "grp1");
    ASSERT_NE(groupes, nullptr);

    // The operator enters a box, types after End or over the whole text,
    // and leaves it.
    const auto tape = [](auto* page, QLineEdit* champ, bool tout, const char* touches) {
        page->Champ_GotFocus(champ);
        if (tout)
            champ->selectAll();
        else
            champ->end(false);
        QTest::keyClicks(champ, QString::fromLatin1(touches));
        page->Champ_LostFocus(champ);
    };
    const struct
    {
        const char* nom;
        std::function<void()> edite;
        std::function<void(Par_gen_DAA&)> attendu;
    } cases[] = {
        {"overflow delay 120, End 5", [&] { tape(groupes, groupes->tpdeb[0], false, "5"); },
         [](Par_gen_DAA&) {}},
        {"overflow delay retyped 45", [&] { tape(groupes, groupes->tpdeb[0], true, "45"); },
         [](Par_gen_DAA& p) { p.Groupes[0].Delai_Debordement = 45; }},
        {"priority 32767, End 1", [&] { tape(groupes, groupes->prior[0], false, "1"); },
         [](Par_gen_DAA&) {}},
        {"code 12345, End 99", [&] { tape(qualifs, qualifs->Valeur[0], false, "99"); },
         [](Par_gen_DAA&) {}},
        {"code retyped 77", [&] { tape(qualifs, qualifs->Valeur[0], true, "77"); },
         [](Par_gen_DAA& p) { p.Qualifs[0].Code = 77; }},
        {"mean duration 12345 retyped 300",
         [&] {
             groupes->Command3_Click(0);
             groupes->dumoy->selectAll();
             QTest::keyClicks(groupes->dumoy, QStringLiteral("300"));
             groupes->BoutonOA_Click(0);
         },
         [](Par_gen_DAA& p) { p.Groupes[0].Duree_Moyenne = 300; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        Par_gen_DAA attendu = acdRecord();
        c.edite();
        groupes->Boutons_Click(2);
        c.attendu(attendu);
        Compare(attendu, acdRecord());
    }
    EXPECT_EQ(groupes->tpdeb[0]->text(), QStringLiteral("45"));
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ValeursLuesAcdE2E, TheAgentsFormStoresTheRecordAsReadButTheRanksItCorrects)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    Par_gen_DAA p = acdRecord();
    const int16_t rangs[] = {0, 32767, -1, 100, 1, 32, 33, -32768};
    for (int a = 0; a < Nb_Agents_DAA; ++a) {
        for (int k = 0; k < Nb_Groupes_DAA; ++k)
            p.Agents[a].Rang[k] = rangs[(a + k) % static_cast<int>(std::size(rangs))];
    }
    ASSERT_NO_FATAL_FAILURE(storeAcdRecord(p));
    ASSERT_TRUE(Ouvre_Ecran(nullptr, QStringLiteral("FParAgDAA")));
    FParAgDAA& f = plat::formInstance<FParAgDAA>()();
    f.Boutons_Click(2);
    EXPECT_TRUE(hooks.shown.empty());

    // A rank out of 1..32 is the agent's own number from the form's load on.
    Par_gen_DAA attendu = p;
    for (int a = 0; a < Nb_Agents_DAA; ++a) {
        for (int16_t& r : attendu.Agents[a].Rang) {
            if (r < 1 || r > 32)
                r = static_cast<int16_t>(a + 1);
        }
    }
    Compare(attendu, acdRecord());
}

} // namespace
