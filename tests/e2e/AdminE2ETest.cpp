// The administration screens opened from the main menu against vsemu.

#include "support/ConsoleFixture.h"

#include <cstring>

#include <QTest>

#include "emulator/Store.h"
#include "menu/FMenuGeneral.h"
#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "protocol/ParGeneraux.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "support/Appui.h"
#include "support/Geste.h"

namespace {

class AdminE2E : public ConsoleFixture
{
protected:
    void start(const QStringList& faults) { startDemo(faults); }

    FMenuGeneral& menu()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        return m;
    }

    QByteArray stored(const char* kind)
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.record(QString::fromLatin1(kind), QStringLiteral("0")).value_or(QByteArray());
    }

    int journal(int code)
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return static_cast<int>(store.journalOf(code).size());
    }
};

TEST_F(AdminE2E, GeneralParametersFromTheMenu)
{
    FMenuGeneral& m = menu();
    m.Boutons_Click(2);
    ASSERT_TRUE(plat::formInstance<FParGeneral>().loaded());
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Mairie Villeurbanne - accueil"));
    EXPECT_EQ(f.Heure->text(), QStringLiteral("03:30"));
    EXPECT_TRUE(f.Langue_Dispo[3]);
    EXPECT_FALSE(f.Langue_Dispo[1]);
    f.Tp_Com->setText(QStringLiteral("45"));
    f.Bouton_Click(0);
    EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 1);
    EXPECT_TRUE(m.isVisible()) << "closing shows the menu again";
    flushDeletions();

    m.Boutons_Click(2);
    EXPECT_EQ(plat::formInstance<FParGeneral>()().Tp_Com->text(), QStringLiteral("45"));
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(AdminE2E, RefusedReadsKeepTheMenu)
{
    start({QStringLiteral("refuse:201,0xFFFD"), QStringLiteral("refuse:209,0xFFFD"),
           QStringLiteral("refuse:313,0xFFFD")});
    FMenuGeneral& m = menu();
    m.Boutons_Click(2);
    m.MNU_TRACE_Click(0);
    m.Boutons_Click(4);
    ASSERT_EQ(hooks.shown.size(), 3u);
    for (const auto& s : hooks.shown)
        EXPECT_EQ(s.text, QStringLiteral("problème d'accès disque"));
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(plat::hourglass());
    flushDeletions();
    EXPECT_FALSE(plat::formInstance<FParGeneral>().loaded());
    EXPECT_FALSE(plat::formInstance<Fcompteur>().loaded());
    EXPECT_FALSE(plat::formInstance<FMiseHeure>().loaded());
}

TEST_F(AdminE2E, CountersAndClockFromTheMenu)
{
    FMenuGeneral& m = menu();
    m.MNU_TRACE_Click(0);
    Fcompteur& c = plat::formInstance<Fcompteur>()();
    EXPECT_TRUE(c.isVisible());
    EXPECT_EQ(c.Grid1->item(0, 1)->text(), QStringLiteral("Appels entrants"));
    EXPECT_EQ(c.Label1[1]->text(), QStringLiteral("01/12/2026   08:00"));
    c.SSCommand1_Click(2);
    c.SSCommand1_Click(0);
    EXPECT_EQ(journal(Req_Ecr_Compteur), 1);
    EXPECT_TRUE(m.isVisible());

    m.Boutons_Click(4);
    FMiseHeure& h = plat::formInstance<FMiseHeure>()();
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(h.Update->text().size(), 8);
    h.Bouton_Click(2);
    EXPECT_EQ(journal(Req_Heure), 2);
    EXPECT_TRUE(m.isVisible());
}

TEST_F(AdminE2E, OkWithoutChangesWritesBackTheSameBytes)
{
    FMenuGeneral& m = menu();
    const QByteArray parametres = stored("par_generaux");
    const QByteArray compteurs = stored("compteurs");
    ASSERT_EQ(parametres.size(), 60);
    ASSERT_EQ(compteurs.size(), 1304);
    m.Boutons_Click(2);
    plat::formInstance<FParGeneral>()().Bouton_Click(0);
    m.MNU_TRACE_Click(0);
    plat::formInstance<Fcompteur>()().SSCommand1_Click(0);
    EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 1);
    EXPECT_EQ(journal(Req_Ecr_Compteur), 1);
    EXPECT_EQ(stored("par_generaux"), parametres);
    EXPECT_EQ(stored("compteurs"), compteurs);
}

// A call time the server keeps past 540 minutes is shown whole; the focus
// passing through its box keeps it, Apply sends it back as read, the server
// refuses it as any refused write, and keeps its bytes. Typed over, the box's
// check brings it within 540: the click that left the box does not act, and
// the next one writes it.
TEST_F(AdminE2E, ACallTimePast540IsShownWholeAndTheServersRefusalIsShown)
{
    FMenuGeneral& m = menu();
    QByteArray octets = stored("par_generaux");
    ASSERT_EQ(octets.size(), static_cast<int>(sizeof(Par_generaux)));
    Par_generaux p{};
    std::memcpy(&p, octets.constData(), sizeof p);
    p.Tps_Max_Com = 2000;
    {
        emu::Store store;
        QString error;
        ASSERT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        ASSERT_TRUE(store.setRecord(QStringLiteral("par_generaux"), QStringLiteral("0"), p));
    }
    octets = stored("par_generaux");
    m.Boutons_Click(2);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("2000"));
    ASSERT_TRUE(Montre_Active(f));
    ASSERT_TRUE(Passe_Par({f.Tp_Com}));
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("2000"));
    Clic_Souris(f.Bouton[2]);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("erreur de paramètrage"));
    EXPECT_EQ(stored("par_generaux"), octets);
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("2000"));

    ASSERT_TRUE(Tape_Dans(f.Tp_Com, QStringLiteral("600")));
    Clic_Souris(f.Bouton[0]);
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("540"));
    EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 1);
    ASSERT_TRUE(f.isVisible());
    Clic_Souris(f.Bouton[0]);
    EXPECT_EQ(hooks.shown.size(), 1u);
    p.Tps_Max_Com = 540;
    EXPECT_EQ(stored("par_generaux"), QByteArray(reinterpret_cast<const char*>(&p), sizeof p));
    EXPECT_TRUE(m.isVisible());
}

// A return time no clock has, then a click on Apply: a beep, the time before
// back, and nothing written; the next click writes the record as read.
// Annuler closes at once, even after a time refused as its field was left.
TEST_F(AdminE2E, ARefusedReturnTimeStopsTheClickThatLeftItsField)
{
    FMenuGeneral& m = menu();
    const QByteArray octets = stored("par_generaux");
    m.Boutons_Click(2);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    ASSERT_TRUE(Montre_Active(f));
    ASSERT_TRUE(Tape_Dans(f.Heure, QStringLiteral("2999")));
    ASSERT_EQ(f.Heure->text(), QStringLiteral("29:99"));
    Clic_Souris(f.Bouton[2]);
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(f.Heure->text(), QStringLiteral("03:30"));
    EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 0);
    EXPECT_EQ(stored("par_generaux"), octets);
    Clic_Souris(f.Bouton[2]);
    EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 1);
    EXPECT_EQ(stored("par_generaux"), octets);

    ASSERT_TRUE(Tape_Dans(f.Heure, QStringLiteral("2999")));
    Clic_Souris(f.Bouton[1]);
    EXPECT_EQ(hooks.beeps, 2);
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(plat::formInstance<FParGeneral>().loaded());
    EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 1);
    EXPECT_TRUE(hooks.shown.empty());
}

// The operator's presses as the window system sends them. A double click
// on Apply after a return time refused writes nothing, nor does the Ok
// beside it close the screen; then Space held down on Apply writes once
// per hold, whatever the display makes of its repeats.
TEST_F(AdminE2E, ADoubleClickIsOnePressAndAHeldSpaceWritesOnce)
{
    FMenuGeneral& m = menu();
    const QByteArray octets = stored("par_generaux");
    m.Boutons_Click(2);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    ASSERT_TRUE(Montre_Active(f));
    for (QAbstractButton* bouton : {f.Bouton[2], f.Bouton[0]}) {
        ASSERT_TRUE(Tape_Dans(f.Heure, QStringLiteral("2999")));
        const QPointer<QAbstractButton> appuye(bouton);
        geste::doubleClick(bouton);
        waitPastTimers(50);
        EXPECT_EQ(journal(Req_Ecr_Par_Generaux), 0);
        ASSERT_TRUE(appuye && plat::formInstance<FParGeneral>().loaded()) << "the screen closed";
        EXPECT_EQ(f.Heure->text(), QStringLiteral("03:30"));
        EXPECT_FALSE(bouton->isDown());
    }
    EXPECT_EQ(hooks.beeps, 2);

    f.Bouton[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&f] { return f.Bouton[2]->hasFocus(); }));
    for (int fois = 1; fois <= 6; ++fois) {
        geste::holdKey(f.Bouton[2], Qt::Key_Space, 20,
                       fois % 2 ? Repeats::Unmarked : Repeats::Marked);
        waitPastTimers(50);
        EXPECT_EQ(journal(Req_Ecr_Par_Generaux), fois);
    }
    EXPECT_EQ(stored("par_generaux"), octets);
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace
