// The object window's ACD mode against a scripted server: each tab loads its
// page by its registered name (greyed while none is), the general page comes
// first and its load reads the record, the two group tabs share one page
// told which groups to show, and an accepted OK on a page closes the window.

#include "support/ScriptedSession.h"

#include <algorithm>
#include <map>
#include <vector>

#include <QApplication>
#include <QTest>

#include "acd/Acd.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// Stand-ins for the ACD pages: the general one reads the record as it
// loads; each counts its loads and unloads.
class Page_Acd_Essai : public plat::Form
{
    Q_OBJECT

public:
    explicit Page_Acd_Essai(QString nom) : nom_(std::move(nom)) {}

    static std::map<QString, int>& chargees()
    {
        static std::map<QString, int> n;
        return n;
    }
    static std::vector<QString>& dechargees()
    {
        static std::vector<QString> n;
        return n;
    }
    static std::vector<int>& premiers()
    {
        static std::vector<int> n;
        return n;
    }

    Q_INVOKABLE void Affiche_data(int premier) { premiers().push_back(premier); }

protected:
    void Form_Load() override
    {
        ++chargees()[nom_];
        if (nom_ == QLatin1String("FparGenDAA"))
            Lit_Par_Gen_DAA();
    }
    void Form_Unload() override { dechargees().push_back(nom_); }

private:
    QString nom_;
};

class Menu_Acd_Essai final : public plat::Form
{
};

const char* const Ecrans_Acd[] = {"FparGenDAA", "FParGrDAA", "FparQDAA", "FparMdaa"};

void Enregistre_Pages_Essai()
{
    for (const char* nom : Ecrans_Acd) {
        const QString ecran = QString::fromLatin1(nom);
        Enregistre_Ecran(ecran, [ecran] {
            auto* f = new Page_Acd_Essai(ecran);
            f->Load();
            return static_cast<plat::Form*>(f);
        });
    }
    Enregistre_Ecran<Menu_Acd_Essai>(QStringLiteral("FMenuDAA"));
}

class FenetreAcd : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        Reinitialise_Acd();
        Page_Acd_Essai::chargees().clear();
        Page_Acd_Essai::dechargees().clear();
        Page_Acd_Essai::premiers().clear();
        server.on(Req_Lect_Par_Gen_DAA, [](const Bloc_Echange& req, Bloc_Echange& a) {
            Par_gen_DAA daa{};
            daa.Seuil_S1 = 42;
            a.Entete.Lg_Data =
                req.Entete.Index_Debut == 1 ? Wr_Par_gen_DAA_b(daa, a) : Wr_Par_gen_DAA2_b(daa, a);
        });
    }
    void TearDown() override
    {
        ScriptedSession::TearDown();
        Reinitialise_Acd();
    }

    FMVParent_BV& fenetre(int16_t mode_daa)
    {
        Session().Mode_DAA = mode_daa;
        Session().Type_Objet_Courant = Mode_Parametres_DAA;
        FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
        f.show();
        return f;
    }

    void clique(FMVParent_BV& f, const char* cle)
    {
        for (int i = 0; i < f.TabStripDAA->count(); ++i) {
            if (f.TabStripDAA->tabData(i).toString() == QLatin1String(cle)) {
                f.TabStripDAA->setCurrentIndex(i);
                return;
            }
        }
        ADD_FAILURE() << "no tab " << cle;
    }
};

// Every tab is usable: the four ACD screens stand behind the keys, the two
// group tabs behind one, and the general page reads the record first.
TEST_F(FenetreAcd, EveryTabHasItsPageAndTheGeneralOneReadsTheRecord)
{
    const std::map<QString, const char*> ecran_de = {{"general", "FparGenDAA"},
                                                     {"grp1", "FParGrDAA"},
                                                     {"grp2", "FParGrDAA"},
                                                     {"qlf", "FparQDAA"},
                                                     {"mnt", "FparMdaa"}};
    FMVParent_BV& f = fenetre(1);
    ASSERT_EQ(f.TabStripDAA->count(), 5);
    for (int i = 0; i < f.TabStripDAA->count(); ++i) {
        const QString cle = f.TabStripDAA->tabData(i).toString();
        EXPECT_TRUE(Ecran_Disponible(QString::fromLatin1(ecran_de.at(cle)))) << cle.toStdString();
        EXPECT_TRUE(f.TabStripDAA->isTabEnabled(i)) << cle.toStdString();
    }
    // The general page's load read the record, once, part 1 first.
    ASSERT_NE(f.page_DAA(QStringLiteral("general")), nullptr);
    ASSERT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2);
    EXPECT_EQ(server.received()[0].Entete.Index_Debut, 1);
    EXPECT_EQ(server.received()[1].Entete.Index_Debut, 2);
    EXPECT_TRUE(Acd().Lu);
    EXPECT_EQ(Acd().Par_gen_DAA.Seuil_S1, 42);
}

TEST_F(FenetreAcd, TheGeneralPageFirstThenEachTabBringsItsPage)
{
    Enregistre_Pages_Essai();
    FMVParent_BV& f = fenetre(1);
    plat::Form* general = f.page_DAA(QStringLiteral("general"));
    ASSERT_NE(general, nullptr);
    EXPECT_TRUE(general->isVisibleTo(&f));
    EXPECT_EQ(f.TabStripDAA->currentIndex(), 0);
    EXPECT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2);

    clique(f, "grp1");
    plat::Form* groupes = f.page_DAA(QStringLiteral("grp1"));
    ASSERT_NE(groupes, nullptr);
    EXPECT_TRUE(groupes->isVisibleTo(&f));
    EXPECT_FALSE(general->isVisibleTo(f.Pages));
    clique(f, "grp2");
    EXPECT_EQ(f.page_DAA(QStringLiteral("grp2")), groupes) << "one page for both group tabs";
    clique(f, "grp1");
    EXPECT_EQ(Page_Acd_Essai::premiers(), (std::vector<int>{0, 4, 0}));
    EXPECT_EQ(Page_Acd_Essai::chargees()[QStringLiteral("FParGrDAA")], 1);

    clique(f, "qlf");
    clique(f, "mnt");
    ASSERT_NE(f.page_DAA(QStringLiteral("mnt")), nullptr);
    EXPECT_TRUE(f.page_DAA(QStringLiteral("mnt"))->isVisibleTo(&f));
    clique(f, "general");
    EXPECT_EQ(f.page_DAA(QStringLiteral("general")), general) << "loaded once, kept";
    EXPECT_EQ(Page_Acd_Essai::chargees()[QStringLiteral("FparGenDAA")], 1);
    EXPECT_EQ(server.count(Req_Lect_Par_Gen_DAA), 2) << "no tab reads the record again";
    EXPECT_FALSE(plat::hourglass());
}

// OK on any page writes the record and closes the whole window, its pages
// with it, and the ACD menu shows again.
TEST_F(FenetreAcd, AnAcceptedOkClosesTheWindowAndItsPages)
{
    Enregistre_Pages_Essai();
    FMVParent_BV& f = fenetre(0);
    clique(f, "qlf");
    QPointer<plat::Form> qlf = f.page_DAA(QStringLiteral("qlf"));
    ASSERT_TRUE(qlf);
    QPointer<FMVParent_BV> garde(&f);
    Clic_Bouton_Acd(*qlf, 0, Section_Generale);
    flushDeletions();
    EXPECT_EQ(server.count(Req_Ecr_Par_Gen_DAA), 2);
    EXPECT_TRUE(!garde || garde->isUnloaded());
    std::vector<QString> parties = Page_Acd_Essai::dechargees();
    std::sort(parties.begin(), parties.end());
    EXPECT_EQ(parties, (std::vector<QString>{"FparGenDAA", "FparQDAA"}));
    ASSERT_TRUE(plat::formInstance<Menu_Acd_Essai>().loaded());
    EXPECT_TRUE(plat::formInstance<Menu_Acd_Essai>()().isVisible());
}

} // namespace

#include "FenetreAcdTest.moc"
