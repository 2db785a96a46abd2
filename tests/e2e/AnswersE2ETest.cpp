// Answers that do not belong to their request, or do not carry their record,
// against vsemu's faults: every screen that reads shows what it asked for,
// and nothing else is ever written back.

#include "support/ConsoleFixture.h"

#include <QListWidget>

#include "emulator/Store.h"
#include "menu/FMenuGeneral.h"
#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "platform/ModeleListe.h"
#include "protocol/Requetes.h"
#include "session/FrmListPbx.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"

namespace {

// What the reading screens show of the server.
struct Vu
{
    QString installation;
    QString heure_retour;
    bool allemand = false;
    bool espagnol = false;
    QString compteur;
    QString total;
    QString annee;
    QStringList cellules;
    QStringList annuaire;
    QStringList seuils;
};

QString Texte(QListWidget* l, int i)
{
    return l->item(i)->text();
}

QString Texte(plat::VueListe* l, int i)
{
    return l->text(i);
}

class Answers : public ConsoleFixture
{
protected:
    FMenuGeneral& menu()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        return m;
    }

    emu::Store& store()
    {
        store_ = std::make_unique<emu::Store>();
        QString error;
        EXPECT_TRUE(store_->open(emu->dataDir() + "/store.sqlite", error)) << error.toStdString();
        return *store_;
    }

    QByteArray stored(const char* kind)
    {
        return store()
            .record(QString::fromLatin1(kind), QStringLiteral("0"))
            .value_or(QByteArray());
    }

    int writes(int code) { return static_cast<int>(store().journalOf(code).size()); }

    template <class Liste> static QStringList items(Liste* l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << Texte(l, i);
        return t;
    }

    // Opens every reading screen, notes what it shows, and leaves the
    // record screens with OK (the clock with Annuler: setting it stores the
    // time of the test).
    Vu litTout(FMenuGeneral& m)
    {
        Vu v;
        m.Boutons_Click(2);
        EXPECT_TRUE(plat::formInstance<FParGeneral>().loaded());
        if (plat::formInstance<FParGeneral>().loaded()) {
            FParGeneral& f = plat::formInstance<FParGeneral>()();
            v.installation = f.libelle->text();
            v.heure_retour = f.Heure->text();
            v.allemand = f.Langue_Dispo[1];
            v.espagnol = f.Langue_Dispo[3];
            f.Bouton_Click(0);
        }
        flushDeletions();

        m.MNU_TRACE_Click(0);
        EXPECT_TRUE(plat::formInstance<Fcompteur>().loaded());
        if (plat::formInstance<Fcompteur>().loaded()) {
            Fcompteur& c = plat::formInstance<Fcompteur>()();
            v.compteur = c.Grid1->item(0, 1)->text();
            v.total = c.Grid1->item(0, 2)->text();
            c.SSCommand1_Click(0);
        }
        flushDeletions();

        m.Boutons_Click(4);
        EXPECT_TRUE(plat::formInstance<FMiseHeure>().loaded());
        if (plat::formInstance<FMiseHeure>().loaded()) {
            FMiseHeure& h = plat::formInstance<FMiseHeure>()();
            v.annee = h.Anne->text();
            h.Bouton_Click(1);
        }
        flushDeletions();

        v.cellules = items(plat::formInstance<FrmListCell>()().Liste[0]);
        v.annuaire = items(plat::formInstance<FrmListPbx>()().List_Pbx);
        QListWidget l;
        Remplit_Jours(&l);
        v.seuils = items(&l);
        return v;
    }

    std::unique_ptr<emu::Store> store_;
};

TEST_F(Answers, EveryScreenShowsTheAnswerToItsOwnRequest)
{
    const Vu attendu = litTout(menu());
    ASSERT_EQ(attendu.installation, QStringLiteral("Mairie Villeurbanne - accueil"));
    ASSERT_GT(attendu.cellules.size(), 157);
    ASSERT_TRUE(hooks.shown.empty());
    unloadAndFlush();

    for (const int code : {Req_Langues_Dispo, Req_Lect_Par_Generaux, Req_Lect_Compteur, Req_Heure,
                           Req_Liste_Objets, Req_Annuaire_Pbx, Req_Lect_Par_Gen_BV, Req_Login}) {
        SCOPED_TRACE(code);
        startDemo({QStringLiteral("double:%1").arg(code)});
        const QByteArray parametres = stored("par_generaux");
        const QByteArray compteurs = stored("compteurs");
        const Vu vu = litTout(menu());
        EXPECT_EQ(vu.installation.toStdString(), attendu.installation.toStdString());
        EXPECT_EQ(vu.heure_retour.toStdString(), attendu.heure_retour.toStdString());
        EXPECT_EQ(vu.allemand, attendu.allemand);
        EXPECT_EQ(vu.espagnol, attendu.espagnol);
        EXPECT_EQ(vu.compteur.toStdString(), attendu.compteur.toStdString());
        EXPECT_EQ(vu.total.toStdString(), attendu.total.toStdString());
        EXPECT_EQ(vu.annee.toStdString(), attendu.annee.toStdString());
        EXPECT_EQ(vu.cellules.join(u'\n').toStdString(),
                  attendu.cellules.join(u'\n').toStdString());
        EXPECT_EQ(vu.annuaire.join(u'\n').toStdString(),
                  attendu.annuaire.join(u'\n').toStdString());
        EXPECT_EQ(vu.seuils.join(u'\n').toStdString(), attendu.seuils.join(u'\n').toStdString());
        // OK wrote each record back as it was read.
        EXPECT_EQ(writes(Req_Ecr_Par_Generaux), 1);
        EXPECT_EQ(writes(Req_Ecr_Compteur), 1);
        EXPECT_EQ(stored("par_generaux"), parametres);
        EXPECT_EQ(stored("compteurs"), compteurs);
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush();
    }
}

TEST_F(Answers, ARecordAnswerThatFallsShortIsRefusedAndNothingIsWritten)
{
    const struct
    {
        int code;
        const char* message;
        void (FMenuGeneral::*ouvre)(int);
        int bouton;
    } cases[] = {
        {Req_Lect_Par_Generaux,
         "La réponse du serveur est incomplète (30 octets reçus sur 60) : elle n'a pas été prise "
         "en compte.",
         &FMenuGeneral::Boutons_Click, 2},
        {Req_Lect_Compteur,
         "La réponse du serveur est incomplète (652 octets reçus sur 1304) : elle n'a pas été "
         "prise en compte.",
         &FMenuGeneral::MNU_TRACE_Click, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        startDemo({QStringLiteral("cut:%1").arg(c.code)});
        hooks.shown.clear();
        const QByteArray parametres = stored("par_generaux");
        const QByteArray compteurs = stored("compteurs");
        FMenuGeneral& m = menu();
        (m.*c.ouvre)(c.bouton);
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].text.toStdString(), c.message);
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR"));
        EXPECT_TRUE(m.isVisible());
        EXPECT_FALSE(plat::hourglass());
        flushDeletions();
        EXPECT_FALSE(plat::formInstance<FParGeneral>().loaded());
        EXPECT_FALSE(plat::formInstance<Fcompteur>().loaded());
        EXPECT_EQ(writes(Req_Ecr_Par_Generaux), 0);
        EXPECT_EQ(writes(Req_Ecr_Compteur), 0);
        EXPECT_EQ(stored("par_generaux"), parametres);
        EXPECT_EQ(stored("compteurs"), compteurs);
        unloadAndFlush();
    }
}

TEST_F(Answers, ARecordWhoseDataNeverComesIsALinkFailure)
{
    startDemo({QStringLiteral("short:201")});
    FMenuGeneral& m = menu();
    Session().Recv_Timeout = 1;
    m.Boutons_Click(2);
    EXPECT_EQ(hooks.programEnds, 1);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_TRUE(hooks.shown.back().text.startsWith(
        QStringLiteral("La session de dialogue a été interrompue.")));
    EXPECT_EQ(writes(Req_Ecr_Par_Generaux), 0);
}

} // namespace
