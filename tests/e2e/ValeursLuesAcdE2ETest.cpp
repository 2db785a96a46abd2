// The ACD pages, frames and agents form against vsemu, on a record that
// holds at its numeric fields the extremes of their types, values longer
// than their boxes and values that leaving a box would correct: opened,
// the focus passed through every box, and stored, the server keeps every
// byte but those the screens correct, each named below with its reason; a
// box edited changes its own bytes only, and typing past a box's digits
// changes nothing.

#include "support/AcdFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <QTest>

#include "acd/Acd.h"
#include "acd/FParAgDAA.h"
#include "acd/FParGrDAA.h"
#include "acd/FparGenDAA.h"
#include "acd/FparQDAA.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "support/Appui.h"
#include "support/Geste.h"
#include "voicemail/FMVParent_BV.h"

namespace {

class ValeursLuesAcdE2E : public AcdFixture
{
protected:
    // The demo's record with, at each numeric field the screens show, the
    // extremes of its type, values one digit longer than its box, and
    // values out of the bounds that the general page gives what is typed.
    static Par_gen_DAA Extremes(Par_gen_DAA p)
    {
        p.Seuil_S1 = -1;
        p.Seuil_S2 = 999;
        p.Repos_Apres_Appel = 0;
        p.Sonnerie_Max = -32768;
        p.Tempo_Surcharge = 0;
        p.Duree_Retrait = 250;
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

    // The ACD window, the active one: the keys reach it.
    FMVParent_BV& ouvre_fenetre()
    {
        Session().Mode_DAA = 0;
        Session().Type_Objet_Courant = Mode_Parametres_DAA;
        FMVParent_BV& fenetre = plat::formInstance<FMVParent_BV>()();
        fenetre.show();
        fenetre.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
        return fenetre;
    }

    template <class... Boites> static std::vector<QLineEdit*> boites(const Boites&... familles)
    {
        std::vector<QLineEdit*> toutes;
        (toutes.insert(toutes.end(), familles.begin(), familles.end()), ...);
        return toutes;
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
    EXPECT_EQ(general->Valeur[3]->text(), QStringLiteral("-32768"));
    // The server's version has no reserved channels: six boxes.
    EXPECT_EQ(Passe_Par_Tab(boites(general->Valeur)), 6);

    auto* qualifs = page<FparQDAA>(fenetre, "qlf");
    ASSERT_NE(qualifs, nullptr);
    EXPECT_EQ(qualifs->Valeur[0]->text(), QStringLiteral("12345"));
    EXPECT_EQ(qualifs->Valeur[1]->text(), QString());
    EXPECT_EQ(Passe_Par_Tab(boites(qualifs->Valeur, qualifs->Text1)), 20);

    auto* groupes = page<FParGrDAA>(fenetre, "grp1");
    ASSERT_NE(groupes, nullptr);
    EXPECT_EQ(groupes->tpdeb[0]->text(), QStringLiteral("120"));
    EXPECT_EQ(groupes->gpdeb[0]->text(), QStringLiteral("201"));
    EXPECT_EQ(groupes->prior[0]->text(), QStringLiteral("32767"));
    EXPECT_EQ(Passe_Par_Tab(boites(groupes->libel, groupes->lgfil, groupes->gpdeb, groupes->tpdeb,
                                   groupes->repor, groupes->prior)),
              24);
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
    EXPECT_EQ(Passe_Par_Tab(boites(groupes->THeure, groupes->JFjj, groupes->JFmm, groupes->JFaa,
                                   groupes->JFlib)),
              FParGrDAA::Nb_Heures + 4 * FParGrDAA::Nb_Jours_Montres);
    groupes->BoutonCO_Click(0);
    for (int g = 0; g < 4; ++g) {
        groupes->Command3_Click(g);
        EXPECT_EQ(Passe_Par_Tab({groupes->dumoy}), 1) << g;
        groupes->BoutonOA_Click(0);
    }
    EXPECT_EQ(groupes->dumoy->text(), QStringLiteral("-32768")) << "group 4's duration";
    groupes->Boutons_Click(2);
    EXPECT_TRUE(hooks.shown.empty());

    // Closing days out of range included: only a day the operator changes
    // is put into range.
    Compare(seme_, acdRecord());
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

// A box whose leave refuses what was typed (its text put back, or a number
// put within its bounds), then a button pressed by the mouse or by its
// access key: the press does nothing and the box shows what it keeps; the
// next press acts. The cancel button acts at once. (With a frame open, its
// buttons and the page's share their access keys: the mouse presses them.)
TEST_F(ValeursLuesAcdE2E, APressAfterARefusedEntryDoesNothingTheNextOneActs)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    const Par_gen_DAA seme_ = Extremes(acdRecord());
    size_t ecritures = 0;
    const auto ecrit = [&] {
        marque();
        return journal(Req_Ecr_Par_Gen_DAA).size() > ecritures;
    };
    const auto fermee = [] { return !plat::formInstance<FMVParent_BV>().loaded(); };
    const auto general = [](FMVParent_BV& f) { return page<FparGenDAA>(f, "general"); };
    const auto groupes = [](FMVParent_BV& f) { return page<FParGrDAA>(f, "grp1"); };
    const auto sonnerie = [&](FMVParent_BV& f, int bouton) {
        FparGenDAA* p = general(f);
        return Place{p->Valeur[3], p->Boutons[static_cast<size_t>(bouton)]};
    };
    const auto priorite = [&](FMVParent_BV& f) {
        FParGrDAA* p = groupes(f);
        return Place{p->prior[0], p->Boutons[2]};
    };
    const struct
    {
        const char* nom;
        std::function<Place(FMVParent_BV&)> place;
        const char *tape, *montre;
        Appui appui;
        // Whether the press acted.
        std::function<bool(FMVParent_BV&)> agi;
    } cas[] = {
        {"ringing 5 made 10, Apply", [&](FMVParent_BV& f) { return sonnerie(f, 2); }, "5", "10",
         Appui::Souris, [&](FMVParent_BV&) { return ecrit(); }},
        {"ringing 5 made 10, Apply", [&](FMVParent_BV& f) { return sonnerie(f, 2); }, "5", "10",
         Appui::Touche, [&](FMVParent_BV&) { return ecrit(); }},
        {"ringing 5 made 10, OK", [&](FMVParent_BV& f) { return sonnerie(f, 0); }, "5", "10",
         Appui::Touche, [&](FMVParent_BV&) { return ecrit() || fermee(); }},
        {"ringing emptied made 10, Apply", [&](FMVParent_BV& f) { return sonnerie(f, 2); }, "",
         "10", Appui::Souris, [&](FMVParent_BV&) { return ecrit(); }},
        {"priority 9 made 8, Apply", priorite, "9", "8", Appui::Souris,
         [&](FMVParent_BV&) { return ecrit(); }},
        {"priority emptied made 1, Apply", priorite, "", "1", Appui::Touche,
         [&](FMVParent_BV&) { return ecrit(); }},
        {"priority 9 made 8, Apply", priorite, "9", "8", Appui::Touche,
         [&](FMVParent_BV&) { return ecrit(); }},
        {"closing day 32, the frame's Apply",
         [&](FMVParent_BV& f) {
             FParGrDAA* p = groupes(f);
             p->Command2_Click(0);
             EXPECT_TRUE(Tape_Dans(p->JFlib[2], QStringLiteral("Pont")));
             return Place{p->JFjj[2], p->BoutonCO[2]};
         },
         "32", "31", Appui::Souris,
         [](FMVParent_BV&) {
             return conv_t7300_string(Acd().Par_gen_DAA.Groupes[0].Jour_Ferme[2].Libelle_Jour, 16)
                 .startsWith(QStringLiteral("Pont "));
         }},
        {"mean duration 0, the frame's OK",
         [&](FMVParent_BV& f) {
             FParGrDAA* p = groupes(f);
             p->Command3_Click(0);
             return Place{p->dumoy, p->BoutonOA[0]};
         },
         "0", "12345", Appui::Souris,
         [&](FMVParent_BV& f) { return !groupes(f)->SSPanel3[0]->isVisible(); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + ", " + Nom_Appui(c.appui));
        ASSERT_NO_FATAL_FAILURE(storeAcdRecord(seme_));
        Reinitialise_Acd();
        FMVParent_BV& f = ouvre_fenetre();
        ASSERT_NO_FATAL_FAILURE(Appuie_Apres_Refus(
            c.place(f), QString::fromLatin1(c.tape), QString::fromLatin1(c.montre), c.appui,
            [&] {
                marque();
                ecritures = journal(Req_Ecr_Par_Gen_DAA).size();
            },
            [&] { return c.agi(f); }));
        unloadAndFlush();
    }

    // Annuler closes at once.
    FMVParent_BV& f = ouvre_fenetre();
    const Place annuler = sonnerie(f, 1);
    ASSERT_TRUE(Tape_Dans(annuler.champ, QStringLiteral("5")));
    QTest::mouseClick(annuler.bouton, Qt::LeftButton);
    EXPECT_TRUE(waitFor(fermee));
    EXPECT_TRUE(hooks.shown.empty());
}

// A tab clicked as the window system sends it: the field is left first. A
// priority refused keeps the page, which shows what it keeps, and nothing
// is written; the next click changes the page. Another button than the
// left one, or the wheel, changes no page.
TEST_F(ValeursLuesAcdE2E, ATabClickedAfterARefusedEntryKeepsThePage)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    FMVParent_BV& f = ouvre_fenetre();
    FParGrDAA* groupes = page<FParGrDAA>(f, "grp1");
    ASSERT_NE(groupes, nullptr);
    QTabBar* bande = f.TabStripDAA;
    const int page_groupes = bande->currentIndex();
    int general = -1;
    for (int i = 0; i < bande->count(); ++i) {
        if (bande->tabData(i).toString() == QLatin1String("general"))
            general = i;
    }
    ASSERT_GE(general, 0);
    const QPoint onglet = bande->tabRect(general).center();
    marque();
    const size_t ecritures = journal(Req_Ecr_Par_Gen_DAA).size();

    ASSERT_TRUE(Tape_Dans(groupes->prior[0], QStringLiteral("9")));
    geste::click(bande, Qt::LeftButton, onglet);
    EXPECT_EQ(bande->currentIndex(), page_groupes);
    EXPECT_EQ(groupes->prior[0]->text(), QStringLiteral("8"));
    for (Qt::MouseButton autre : {Qt::RightButton, Qt::MiddleButton}) {
        geste::click(bande, autre, onglet);
        EXPECT_EQ(bande->currentIndex(), page_groupes);
    }
    geste::wheel(bande);
    EXPECT_EQ(bande->currentIndex(), page_groupes);
    geste::click(bande, Qt::LeftButton, onglet);
    EXPECT_EQ(bande->currentIndex(), general);
    marque();
    EXPECT_EQ(journal(Req_Ecr_Par_Gen_DAA).size(), ecritures);
    EXPECT_TRUE(hooks.shown.empty());
}

// A threshold typed over and left, then typed back and left, then Apply
// clicked: the server gets the value the page shows.
TEST_F(ValeursLuesAcdE2E, AValueTypedBackIsWrittenAsShown)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    Par_gen_DAA p = acdRecord();
    p.Seuil_S1 = 30;
    ASSERT_NO_FATAL_FAILURE(storeAcdRecord(p));
    FMVParent_BV& fenetre = ouvre_fenetre();
    auto* general = page<FparGenDAA>(fenetre, "general");
    ASSERT_NE(general, nullptr);
    QLineEdit* s1 = general->Valeur[0];
    ASSERT_EQ(s1->text(), QStringLiteral("30"));
    for (const char* tape : {"50", "30"}) {
        ASSERT_TRUE(Tape_Dans(s1, QString::fromLatin1(tape)));
        QTest::keyClick(s1, Qt::Key_Tab);
        ASSERT_TRUE(waitFor([s1] { return !s1->hasFocus(); }));
    }
    Clic_Souris(general->Boutons[2]);
    marque();
    ASSERT_FALSE(journal(Req_Ecr_Par_Gen_DAA).empty());
    EXPECT_EQ(s1->text(), QStringLiteral("30"));
    EXPECT_EQ(acdRecord().Seuil_S1, 30);
}

// The agents' panel opened, the focus passed through its boxes and its Ok
// pressed, for agents whose station a leave would rewrite ("007" as 7, "0"
// as no station and the agent withdrawn), whose station and label end in
// zero bytes, whose station is erased (0xFF bytes) and whose groups' mask
// lies past the eight groups: stored, the record is as read.
TEST_F(ValeursLuesAcdE2E, TheAgentsFormStoresTheRecordAsReadButTheRanksItCorrects)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    Par_gen_DAA p = acdRecord();
    const int16_t rangs[] = {0, 32767, -1, 100, 1, 32, 33, -32768};
    for (int a = 0; a < Nb_Agents_DAA; ++a) {
        for (int k = 0; k < Nb_Groupes_DAA; ++k)
            p.Agents[a].Rang[k] = rangs[(a + k) % static_cast<int>(std::size(rangs))];
    }
    const struct
    {
        QByteArray poste;
        QByteArray libelle;
        int16_t masque, etat;
    } agents[] = {
        {"007   ", "Dupont        ", 1, 2},
        {"0     ", "Martin        ", 3, 1},
        {QByteArray("12\0\0\0\0\0\0", 8), QByteArray("Leroy\0\0\0\0\0\0\0\0\0", 14), 300, 1},
        {QByteArray(8, '\xFF'), "Petit         ", -1, 0}};
    for (size_t a = 0; a < std::size(agents); ++a) {
        Agent_DAA& agent = p.Agents[a];
        std::memcpy(
            agent.Poste, agents[a].poste.constData(),
            std::min<size_t>(sizeof agent.Poste, static_cast<size_t>(agents[a].poste.size())));
        std::memcpy(agent.Libelle, agents[a].libelle.constData(), 14);
        agent.Masque_Groupes = agents[a].masque;
        p.Etat_Agent[a] = agents[a].etat;
    }
    ASSERT_NO_FATAL_FAILURE(storeAcdRecord(p));
    ASSERT_TRUE(Ouvre_Ecran(nullptr, QStringLiteral("FParAgDAA")));
    FParAgDAA& f = plat::formInstance<FParAgDAA>()();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (int a = 0; a < static_cast<int>(std::size(agents)); ++a) {
        SCOPED_TRACE(a);
        f.GridAgent->setCurrentCell(a, 1);
        f.GridAgent_DblClick();
        ASSERT_TRUE(f.F_Modif->isVisible());
        std::vector<QLineEdit*> panneau = boites(f.sel_rang);
        panneau.insert(panneau.end(), {f.Sel_Poste, f.sel_libel});
        EXPECT_EQ(Passe_Par_Tab(panneau), Nb_Groupes_DAA + 2);
        f.Bouton_Click(0);
        EXPECT_FALSE(f.F_Modif->isVisible());
    }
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
