// The ACD agents form against vsemu's demo server (access code 4000): the
// grid as the server holds the agents, the panel's rules on groups, ranks,
// stations and states, the directory's names, clearing an agent, and the
// reads that go wrong.

#include "support/AcdFixture.h"

#include <cstring>

#include <QHeaderView>
#include <QPointer>
#include <QTest>

#include "acd/Acd.h"
#include "acd/FParAgDAA.h"
#include "protocol/ParGenDAA.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/FrmListPbx.h"
#include "support/Appui.h"

namespace {

QString Blancs(int n)
{
    return QString(n, u' ');
}

class AgentsDAAE2E : public AcdFixture
{
protected:
    // Opens the form as the menus do; nullptr when it did not open.
    FParAgDAA* ouvre()
    {
        if (!Ouvre_Ecran(nullptr, QStringLiteral("FParAgDAA")))
            return nullptr;
        return &plat::formInstance<FParAgDAA>()();
    }

    static void panneau(FParAgDAA& f, int agent)
    {
        f.Met_Courante(agent, 1);
        f.GridAgent_DblClick();
    }

    // The operator types `texte` into a field of the panel and leaves it.
    static void saisit(FParAgDAA& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    static QStringList etats(const FParAgDAA& f)
    {
        QStringList textes;
        for (int i = 0; i < f.etat->count(); ++i)
            textes << f.etat->itemText(i);
        return textes;
    }

    // The directory picker, shown modally by the panel, answers with the
    // line `ligne` (-1: closed with nothing chosen).
    static void choisit(int ligne)
    {
        whenVisible(forme<FrmListPbx>(), [ligne] {
            FrmListPbx& p = plat::formInstance<FrmListPbx>()();
            if (ligne < 0) {
                p.Hide();
                p.Tag = QStringLiteral("-1");
                return;
            }
            p.List_Pbx->setCurrentRow(ligne);
            p.Bouton_Click(0);
        });
    }

    static int ligne_de(const QString& numero)
    {
        const QListWidget* l = plat::formInstance<FrmListPbx>()().List_Pbx;
        for (int i = 1; i < l->count(); ++i)
            if (Numero_Annuaire(l->item(i)->text()) == numero)
                return i;
        return -1;
    }
};

TEST(AgentsDAA, GroupAndRankTexts)
{
    Reinitialise_Acd();
    Agent_DAA& a = Acd().Par_gen_DAA.Agents[0];
    a.Rang[0] = 3;
    a.Rang[2] = 12;
    const struct
    {
        int16_t masque;
        QString groupes;
        QString rangs;
    } cases[] = {
        {0, Blancs(32), Blancs(48)},
        {5, QStringLiteral("  1      3") + Blancs(20),
         QStringLiteral(" 03        12 ") + Blancs(30)},
        {255, QStringLiteral("  1  2  3  4  5  6  7  8"),
         QStringLiteral(" 03  00  12  00  00  00  00  00 ")},
        // Above 255 every group counts.
        {300, QStringLiteral("  1  2  3  4  5  6  7  8"),
         QStringLiteral(" 03  00  12  00  00  00  00  00 ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.masque);
        EXPECT_EQ(FParAgDAA::conv_groupe(c.masque), c.groupes);
        EXPECT_EQ(FParAgDAA::conv_rang(c.masque, 0), c.rangs);
    }
    Reinitialise_Acd();
}

TEST_F(AgentsDAAE2E, OpensOnTheServersAgentsAndEditsThemInThePanel)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    const size_t avant = codes().size();
    FParAgDAA* forme_ = ouvre();
    ASSERT_NE(forme_, nullptr);
    FParAgDAA& f = *forme_;
    EXPECT_TRUE(hooks.shown.empty());
    // Both parts of the record, then the directory once.
    const std::vector<int> apres = codes();
    EXPECT_EQ(std::vector<int>(apres.begin() + static_cast<std::ptrdiff_t>(avant), apres.end()),
              (std::vector<int>{Req_Lect_Par_Gen_DAA, Req_Lect_Par_Gen_DAA, Req_Annuaire_Pbx}));
    const auto lectures = journal(Req_Lect_Par_Gen_DAA);
    ASSERT_EQ(lectures.size(), 2u);
    EXPECT_EQ(lectures[0].Index_Debut, 1);
    EXPECT_EQ(lectures[1].Index_Debut, 2);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("A.C.D. - paramètres des agents"));
    EXPECT_FALSE(f.Annuaire->isHidden());
    EXPECT_EQ(f.GridAgent->rowCount(), 32);
    EXPECT_EQ(f.Cellule(0, 0), QStringLiteral("Paramètres de l'agent"));
    EXPECT_EQ(f.Cellule(0, 3), QStringLiteral("Numéro de poste :"));
    EXPECT_EQ(f.GridAgent->horizontalHeader()->height(), 2 * f.GridAgent->rowHeight(0));

    // The grid as the demo server holds its agents.
    const struct
    {
        int agent;
        QString groupes;
        QString rangs;
        QString poste;
        QString libelle;
        QString etat;
    } lignes[] = {
        {7, Blancs(32), Blancs(48), "2107 ", "Petit", "En retrait"},
        {5, QStringLiteral("  1      3") + Blancs(20),
         QStringLiteral(" 03        12 ") + Blancs(30), "2105 ", "Robert", "En service"},
        {6, QStringLiteral("  1  2  3  4  5  6  7  8"),
         QStringLiteral(" 02  03  04  05  06  07  08  09 "), "2106 ", "Richard", "En service"},
        // Ranks 0 and 40 become the agent's number.
        {8, Blancs(4) + QStringLiteral("  2  3") + Blancs(20),
         Blancs(6) + QStringLiteral(" 08  08 ") + Blancs(30), "2108 ", "Durand", "En service"},
        {9, Blancs(8) + QStringLiteral("  3  4") + Blancs(16),
         Blancs(12) + QStringLiteral(" 03  04 ") + Blancs(24), "2109 ", "Leroy", "Non réponse"},
        {10, Blancs(8) + QStringLiteral("  3      5") + Blancs(12),
         Blancs(12) + QStringLiteral(" 04        06 ") + Blancs(18), "2110 ", "Moreau", "En faute"},
        // A cleared agent: no station, no label.
        {32, Blancs(32), Blancs(48), " ", "", "En retrait"},
    };
    for (const auto& l : lignes) {
        SCOPED_TRACE(l.agent);
        EXPECT_EQ(f.Cellule(l.agent, 0), QString::number(l.agent));
        EXPECT_EQ(f.Cellule(l.agent, 1), l.groupes);
        EXPECT_EQ(f.Cellule(l.agent, 2), l.rangs);
        EXPECT_EQ(f.Cellule(l.agent, 3), l.poste);
        EXPECT_EQ(f.Cellule(l.agent, 4), l.libelle);
        EXPECT_EQ(f.Cellule(l.agent, 5), l.etat);
    }
    for (const int16_t rang : Acd().Par_gen_DAA.Agents[7].Rang)
        EXPECT_EQ(rang, 8);
    EXPECT_EQ(f.Poste_Annuaire[31], FParAgDAA::Pas_De_Poste);

    // A station's own directory entry, never one that contains its number:
    // agent 2 at 2102 is not the "21020" listed before it.
    panneau(f, 2);
    ASSERT_TRUE(f.F_Modif->isVisible());
    EXPECT_FALSE(f.GridAgent->isEnabled()) << "the grid waits for the panel";
    EXPECT_EQ(f.Label1[0]->text(), QStringLiteral("Paramètres de l'agent n° 2"));
    EXPECT_EQ(f.Sel_libel_Pbx->text(), QStringLiteral("Durand Pierre"));
    f.Bouton_Click(1);

    // Mask 0: "En retrait" alone.
    panneau(f, 7);
    EXPECT_EQ(etats(f), QStringList{QStringLiteral("En retrait")});
    EXPECT_EQ(f.etat->currentIndex(), 0);
    f.Bouton_Click(1);

    // States 4 and 5 are the server's: none selected, and a store keeps them.
    for (const int agent : {9, 10}) {
        SCOPED_TRACE(agent);
        panneau(f, agent);
        EXPECT_EQ(etats(f).size(), 4);
        EXPECT_EQ(f.etat->currentIndex(), -1);
        f.Bouton_Click(0);
        EXPECT_FALSE(f.F_Modif->isVisible());
        EXPECT_EQ(Acd().Par_gen_DAA.Etat_Agent[agent - 1], agent == 9 ? 4 : 5);
        EXPECT_EQ(f.Cellule(agent, 5),
                  agent == 9 ? QStringLiteral("Non réponse") : QStringLiteral("En faute"));
    }

    // The station box, agent 1 (2101, "Accueil").
    f.Met_Courante(1, 1);
    QTest::keyClick(f.GridAgent, Qt::Key_1);
    ASSERT_TRUE(f.F_Modif->isVisible()) << "a digit opens the panel";
    EXPECT_EQ(f.Sel_libel_Pbx->text(), QStringLiteral("Accueil"));
    // A text that is no number keeps none of it: refused, the press that
    // left the box waits for the operator to see it.
    const struct
    {
        const char* tape;
        const char* poste;
        const char* nom;
        bool liste;
        bool refuse;
    } postes[] = {
        {"007", "7", "", false, false},
        {"abc", "", "", false, true},
        // 12's own name, although "123" comes first.
        {"12", "12", "Opératrice", true, false},
        // Listed nowhere: no name, also right after a station that had one.
        {"210", "210", "", false, false},
        {"2103", "2103", "Lefèvre Sophie", true, false},
    };
    for (const auto& p : postes) {
        SCOPED_TRACE(p.tape);
        EXPECT_EQ(Refus_De([&] { saisit(f, f.Sel_Poste, QString::fromUtf8(p.tape)); }), p.refuse);
        EXPECT_EQ(f.Sel_Poste->text(), QString::fromUtf8(p.poste));
        EXPECT_EQ(f.Sel_libel_Pbx->text(), QString::fromUtf8(p.nom));
        if (p.liste)
            EXPECT_EQ(f.Poste_Annuaire_Saisi, ligne_de(QString::fromUtf8(p.poste)));
        else
            EXPECT_EQ(f.Poste_Annuaire_Saisi, FParAgDAA::Pas_De_Poste);
    }
    // Every group unticked leaves "En retrait" alone; ticking again with a
    // station offers the four states, once.
    for (QCheckBox* b : f.Sel_Groupe) {
        if (b->isChecked())
            b->click();
    }
    EXPECT_EQ(etats(f), QStringList{QStringLiteral("En retrait")});
    EXPECT_EQ(Acd().Par_gen_DAA.Agents[0].Masque_Groupes, 0);
    f.Sel_Groupe[1]->click();
    f.Sel_Groupe[4]->click();
    EXPECT_EQ(etats(f).size(), 4);
    EXPECT_EQ(Acd().Par_gen_DAA.Agents[0].Masque_Groupes, 2 + 16);
    // Ranks out of range are corrected on leaving the box, and refused; an
    // emptied rank gets its text back.
    EXPECT_TRUE(Refus_De([&f] { saisit(f, f.sel_rang[1], QStringLiteral("0")); }));
    EXPECT_EQ(f.sel_rang[1]->text(), QStringLiteral("1"));
    EXPECT_TRUE(Refus_De([&f] { saisit(f, f.sel_rang[4], QStringLiteral("45")); }));
    EXPECT_EQ(f.sel_rang[4]->text(), QStringLiteral("32"));
    EXPECT_TRUE(Refus_De([&f] { saisit(f, f.sel_rang[4], QString()); }));
    EXPECT_EQ(f.sel_rang[4]->text(), QStringLiteral("32"));
    EXPECT_FALSE(Refus_De([&f] { saisit(f, f.sel_rang[2], QStringLiteral("7")); }));
    // The directory's blank entry clears the station, its name and the label.
    choisit(0);
    f.Annuaire_Click();
    EXPECT_EQ(f.Sel_Poste->text(), QString());
    EXPECT_EQ(f.Sel_libel_Pbx->text(), QString());
    EXPECT_EQ(f.sel_libel->text(), QString());
    EXPECT_EQ(f.Poste_Annuaire_Saisi, FParAgDAA::Pas_De_Poste);
    // Nothing chosen is a cancel.
    choisit(-1);
    f.Annuaire_Click();
    EXPECT_EQ(f.Sel_Poste->text(), QString());
    // A station picked gives its number, its name and the empty label, as
    // much of the name as the label keeps.
    choisit(ligne_de(QStringLiteral("2104")));
    f.Annuaire_Click();
    EXPECT_EQ(f.Sel_Poste->text(), QStringLiteral("2104"));
    EXPECT_EQ(f.Sel_libel_Pbx->text(), QStringLiteral("Martin Jacques"));
    EXPECT_EQ(f.sel_libel->text(), QStringLiteral("Martin Jacques"));
    f.etat->setCurrentIndex(2);
    f.Bouton_Click(2);
    EXPECT_TRUE(f.F_Modif->isVisible()) << "Apply keeps the panel";
    f.Bouton_Click(0);
    EXPECT_EQ(f.Cellule(1, 1),
              Blancs(4) + QStringLiteral("  2") + Blancs(8) + QStringLiteral("  5") + Blancs(12));
    EXPECT_EQ(f.Cellule(1, 3), QStringLiteral("2104 "));
    EXPECT_EQ(f.Cellule(1, 5), QStringLiteral("Travail complémentaire"));

    // The form's OK writes both parts with the agents' section and closes.
    QPointer<FParAgDAA> garde(&f);
    f.Boutons_Click(0);
    flushDeletions();
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_TRUE(!garde || garde->isUnloaded());
    const auto ecritures = journal(Req_Ecr_Par_Gen_DAA);
    ASSERT_EQ(ecritures.size(), 2u);
    EXPECT_EQ(ecritures[0].Nb_Max, Section_Agents);
    EXPECT_EQ(ecritures[1].Nb_Max, Section_Agents);
    const Par_gen_DAA s = acdRecord();
    const Agent_DAA& a1 = s.Agents[0];
    EXPECT_EQ(a1.Masque_Groupes, 2 + 16);
    EXPECT_EQ(a1.Rang[1], 1);
    EXPECT_EQ(a1.Rang[2], 7);
    EXPECT_EQ(a1.Rang[4], 32);
    EXPECT_EQ(QByteArray(a1.Poste, 6), QByteArray("2104  "));
    EXPECT_EQ(QByteArray(a1.Libelle, 14), QByteArray("Martin Jacques"));
    EXPECT_EQ(s.Etat_Agent[0], 2);
    for (const int16_t rang : s.Agents[7].Rang)
        EXPECT_EQ(rang, 8) << "the corrected ranks are written";
    EXPECT_EQ(s.Etat_Agent[8], 4);
    EXPECT_EQ(s.Etat_Agent[9], 5);
    EXPECT_EQ(QByteArray(s.Agents[31].Poste, 8), QByteArray(8, '\xFF'));
}

// The panel's Cancel keeps the ticks already stored: the grid, a reopened
// panel and the next write all show group 3.
TEST_F(AgentsDAAE2E, PanelCancelKeepsTheGroupsTickedAndTheGridShowsThem)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    FParAgDAA* forme_ = ouvre();
    ASSERT_NE(forme_, nullptr);
    FParAgDAA& f = *forme_;
    // Agent 1: groups 1 and 4.
    panneau(f, 1);
    f.Sel_Groupe[2]->click();
    f.Bouton_Click(1);
    EXPECT_FALSE(f.F_Modif->isVisible());
    EXPECT_EQ(f.Cellule(1, 1), QStringLiteral("  1      3  4") + Blancs(16));
    EXPECT_EQ(f.Cellule(1, 2), QStringLiteral(" 01        01  04 ") + Blancs(24));
    panneau(f, 1);
    EXPECT_TRUE(f.Sel_Groupe[2]->isChecked());
    f.Bouton_Click(0);
    f.Boutons_Click(0);
    EXPECT_EQ(acdRecord().Agents[0].Masque_Groupes, 1 + 4 + 8);
}

// A label of the 14 characters the record keeps: the grid shows its start,
// the panel the whole of it, and OKs that changed nothing write it back as
// it was, with the two bytes after it.
TEST_F(AgentsDAAE2E, AWholeLabelGoesThroughThePanelUncut)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    Par_gen_DAA p = acdRecord();
    std::memcpy(p.Agents[0].Libelle, "Dupont-Moreaux\x01\x02", sizeof p.Agents[0].Libelle);
    ASSERT_NO_FATAL_FAILURE(storeAcdRecord(p));
    FParAgDAA* forme_ = ouvre();
    ASSERT_NE(forme_, nullptr);
    FParAgDAA& f = *forme_;
    EXPECT_EQ(f.Cellule(1, 4), QStringLiteral("Dupont-Morea"));
    panneau(f, 1);
    EXPECT_EQ(f.sel_libel->text(), QStringLiteral("Dupont-Moreaux"));
    f.Bouton_Click(0);
    EXPECT_EQ(f.Cellule(1, 4), QStringLiteral("Dupont-Morea"));
    f.Boutons_Click(0);
    EXPECT_EQ(QByteArray(acdRecord().Agents[0].Libelle, sizeof p.Agents[0].Libelle),
              QByteArray(p.Agents[0].Libelle, sizeof p.Agents[0].Libelle));
}

// Delete in column 1 clears the agent; OK writes it; a refused write keeps
// the form and its edits.
TEST_F(AgentsDAAE2E, DeleteInColumnOneThenOk)
{
    for (const bool refus : {false, true}) {
        SCOPED_TRACE(refus);
        ASSERT_NO_FATAL_FAILURE(
            startDemo(refus ? QStringList{QStringLiteral("refuse:204,0xFFF0,1")} : QStringList{}));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
        Reinitialise_Acd();
        hooks.shown.clear();
        FParAgDAA* forme_ = ouvre();
        ASSERT_NE(forme_, nullptr);
        FParAgDAA& f = *forme_;
        // Not in column 2.
        f.Met_Courante(3, 2);
        QTest::keyClick(f.GridAgent, Qt::Key_Delete);
        EXPECT_EQ(f.Cellule(3, 3), QStringLiteral("2103 "));
        f.Met_Courante(3, 1);
        QTest::keyClick(f.GridAgent, Qt::Key_Delete);
        EXPECT_FALSE(f.F_Modif->isVisible()) << "no panel, no question";
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_EQ(f.Cellule(3, 1), QString());
        EXPECT_EQ(f.Cellule(3, 3), QStringLiteral(" "));
        EXPECT_EQ(f.Cellule(3, 5), QStringLiteral("En retrait"));
        EXPECT_EQ(f.GridAgent->currentColumn(), 1);

        QPointer<FParAgDAA> garde(&f);
        f.Boutons_Click(0);
        flushDeletions();
        const auto ecritures = journal(Req_Ecr_Par_Gen_DAA);
        ASSERT_EQ(ecritures.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(ecritures[static_cast<size_t>(i)].Index_Debut, i + 1);
            EXPECT_EQ(ecritures[static_cast<size_t>(i)].Nb_Max, 2);
        }
        const Agent_DAA& a = acdRecord().Agents[2];
        if (refus) {
            EXPECT_EQ(hooks.shown.size(), 1u);
            ASSERT_TRUE(garde && !garde->isUnloaded()) << "the form stays with its edits";
            EXPECT_EQ(QByteArray(a.Poste, 4), QByteArray("2103")) << "part 1 was refused";
            EXPECT_EQ(f.Cellule(3, 3), QStringLiteral(" "));
            // Its next OK writes and closes.
            f.Boutons_Click(0);
            flushDeletions();
            EXPECT_EQ(journal(Req_Ecr_Par_Gen_DAA).size(), 4u);
            EXPECT_TRUE(!garde || garde->isUnloaded());
        } else {
            EXPECT_TRUE(!garde || garde->isUnloaded());
        }
        const Par_gen_DAA s = acdRecord();
        const Agent_DAA& c = s.Agents[2];
        EXPECT_EQ(c.Masque_Groupes, 0);
        for (const int16_t rang : c.Rang)
            EXPECT_EQ(rang, 3);
        EXPECT_EQ(QByteArray(c.Poste, 8), QByteArray(8, '\xFF'));
        EXPECT_EQ(QByteArray(c.Libelle, 16), QByteArray(16, ' '));
        EXPECT_EQ(s.Etat_Agent[2], 0);
        unloadAndFlush();
    }
}

// Reads that go wrong: the record not read whole opens no form and writes
// nothing; a directory that goes wrong is told, and the form works
// without its names.
TEST_F(AgentsDAAE2E, ReadsThatGoWrong)
{
    const struct
    {
        const char* faute;
        bool ouvert;
        size_t messages;
        bool annuaire;
    } cases[] = {
        {"double:205", true, 0, true},
        {"cut:205", false, 1, false},
        {"refuse:205,0xFFF0,1", false, 1, false},
        {"refuse:205,0xFFF0,2", false, 1, false},
        {"double:312", true, 0, true},
        {"cut:312", true, 0, true},
        {"refuse:312,0xFFF0,1", true, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faute);
        ASSERT_NO_FATAL_FAILURE(startDemo({QString::fromLatin1(c.faute)}));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
        Reinitialise_Acd();
        hooks.shown.clear();
        const Par_gen_DAA seme = acdRecord();
        FParAgDAA* f = ouvre();
        EXPECT_EQ(f != nullptr, c.ouvert);
        EXPECT_EQ(hooks.shown.size(), c.messages);
        if (!f) {
            EXPECT_TRUE(journal(Req_Annuaire_Pbx).empty());
            EXPECT_TRUE(journal(Req_Ecr_Par_Gen_DAA).empty());
            const Par_gen_DAA s = acdRecord();
            EXPECT_EQ(std::memcmp(&s, &seme, sizeof s), 0) << "the store keeps its bytes";
            unloadAndFlush();
            continue;
        }
        EXPECT_EQ(journal(Req_Annuaire_Pbx).size(), 1u);
        EXPECT_EQ(f->Annuaire->isHidden(), !c.annuaire);
        // The agents as read, whatever the directory did.
        EXPECT_EQ(f->Cellule(2, 3), QStringLiteral("2102 "));
        panneau(*f, 2);
        EXPECT_EQ(f->Sel_libel_Pbx->text(),
                  c.annuaire ? QStringLiteral("Durand Pierre") : QString());
        // A cut directory names the stations it brought, and no other.
        const bool coupe = QByteArray(c.faute) == "cut:312";
        EXPECT_EQ(f->Poste_Annuaire[30] == FParAgDAA::Pas_De_Poste, coupe || !c.annuaire);
        f->Bouton_Click(0);
        f->Boutons_Click(0);
        // Written back: the record as read, with its ranks corrected.
        const Par_gen_DAA s = acdRecord();
        EXPECT_EQ(std::memcmp(&s, &Acd().Par_gen_DAA, sizeof s), 0);
        EXPECT_EQ(QByteArray(s.Agents[1].Poste, 8), QByteArray(seme.Agents[1].Poste, 8));
        unloadAndFlush();
    }
}

} // namespace
