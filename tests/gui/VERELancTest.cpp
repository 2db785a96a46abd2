// The relaunch screen against hand-made answers: its presets and locked
// frames, the descriptor read, the reference campaign's state and counts
// beside each criterion, the relaunch request as it travels, the refusals,
// the pickers and the hand-over to the descriptor editor.

#include "support/ScriptedSession.h"

#include <cstring>
#include <map>

#include <QTest>

#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VEREMenu.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "support/Appui.h"

namespace {

// The descriptor editor, standing in for the real one.
class Editeur_Factice final : public plat::Form
{
};

class VERELancTest : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        hooks.throwOnEnd = false;
        descripteurs[QStringLiteral("PROMO")] = "Promotion de printemps";
        descripteurs[QStringLiteral("ABONNEME")] = "Abonnements";
        server.on(Req_Lect_Desc, [this](const Bloc_Echange& r, Bloc_Echange& a) {
            std::memcpy(a.Entete.Nom_Requete, r.Entete.Nom_Requete, sizeof a.Entete.Nom_Requete);
            const QString nom = conv_byte_string(r.Entete.Nom_Requete, Largeur_Nom_Campagne);
            const auto d = descripteurs.find(nom);
            if (d == descripteurs.end()) {
                a.Entete.Statut = 1;
                a.Entete.code_err = 0xFFFF;
                return;
            }
            conv_string_byte(QString::fromUtf8(d->second), Largeur_Libelle_Descr, a.Data + 90);
            a.Entete.Lg_Data = Taille_Donnees_Descr;
        });
        server.on(Req_Indice_Campagne,
                  [](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Val_Retour = 4; });
        // Campaigns 2 (stopped), 3 (running) and 7 (a state out of the
        // table) of PROMO; any other index is unknown.
        server.on(Req_Res_Glob, [](const Bloc_Echange& r, Bloc_Echange& a) {
            Res_Glob res{};
            const int32_t etats[] = {0, 0, 3, 2, 0, 0, 0, 9};
            if (r.Entete.Index_Debut < 2 || r.Entete.Index_Debut > 7 ||
                etats[r.Entete.Index_Debut] == 0) {
                a.Entete.Statut = 1;
                a.Entete.code_err = 65508;
                return;
            }
            res.Etat = etats[r.Entete.Index_Debut];
            const int32_t base = r.Entete.Index_Debut * 100;
            int32_t* comptes[] = {
                &res.Nb_Ecoute_Complete, &res.Nb_Ecoute_Incomplete, &res.Nb_Code_DTMF,
                &res.Nb_Evenement_1,     &res.Nb_Evenement_2,       &res.Nb_Occupe,
                &res.Nb_Non_Reponse,     &res.Nb_Modem_Fax,         &res.Nb_Anomalie,
                &res.Nb_Max_Tentatives,  &res.Nb_Non_Appeles};
            for (int32_t i = 0; i < 11; ++i)
                *comptes[i] = base + i;
            res.Nb_Appels = 5555;
            res.Nb_Termines = 6666;
            a.Entete.Lg_Data = Wr_Res_Glob(res, a);
        });
        server.on(Req_Lance_Campagne, [](const Bloc_Echange&, Bloc_Echange&) {});
    }

    void TearDown() override
    {
        Enregistre_Ecran<VEREDesc>(QStringLiteral("VEREDesc"));
        Enregistre_Ecran<VEREMenu>(QStringLiteral("VEREMenu"));
        ScriptedSession::TearDown();
    }

    static VERELanc& ecran()
    {
        VERELanc& f = plat::formInstance<VERELanc>()();
        f.Show();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Types `texte` in `champ`, then leaves it for the Cancel button, as the
    // operator does; the window's focus events run the field's handlers.
    static void tape(VERELanc& f, QLineEdit* champ, const QString& texte)
    {
        champ->setFocus();
        QTest::qWait(0);
        // Already in the field: its text before is the one it has now.
        f.Champ_GotFocus(champ);
        // Typed: a text the program put there would count as the field's own.
        champ->selectAll();
        champ->insert(texte);
        f.SSCval[1]->setFocus();
        // A field that keeps the focus takes it once the handler is over.
        QTest::qWait(0);
    }

    // The screen showing PROMO and its stopped campaign 2, the log cleared.
    VERELanc& promo2()
    {
        VERELanc& f = ecran();
        tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
        tape(f, f.MaskEdBox5, QStringLiteral("2"));
        EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
        server.clearLog();
        return f;
    }

    std::vector<Bloc_Echange> recus(int32_t code) const
    {
        std::vector<Bloc_Echange> l;
        for (const Bloc_Echange& b : server.received()) {
            if (b.Entete.Code_Requete == code)
                l.push_back(b);
        }
        return l;
    }

    std::map<QString, const char*> descripteurs;
};

TEST_F(VERELancTest, OpensWithItsCriteriaAndLockedFramesAndAsksNothing)
{
    EXPECT_TRUE(Ecran_Disponible(QStringLiteral("VERELanc")));
    VERELanc& f = ecran();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Réactivation d'une campagne d'appels après tri"));
    EXPECT_EQ(f.Label[6]->text(), QStringLiteral("INDICE DE LA CAMPAGNE DE REFERENCE"));
    EXPECT_EQ(f.Label[11]->text(), QStringLiteral("CRITERES DE REPRISE  (Nombre de destinataire)"));
    EXPECT_EQ(f.SSCheck1[0]->text(), QStringLiteral("Ecoute compléte de l'annonce"));
    EXPECT_EQ(f.SSCheck1[9]->text(), QStringLiteral("Nombre maximum de tentatives atteint"));
    EXPECT_EQ(f.SSCheck1[10]->text(), QStringLiteral("Destinataire non appelé"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("1"));
    EXPECT_TRUE(f.MaskEdBox5->text().isEmpty());
    EXPECT_FALSE(f.SSPanel3->isEnabled());
    EXPECT_FALSE(f.SSPanel4->isEnabled());
    for (int i = 0; i < VERELanc::Nb_Criteres; ++i) {
        EXPECT_FALSE(f.SSCheck1[static_cast<size_t>(i)]->isChecked());
        EXPECT_TRUE(f.Compte(i)->text().isEmpty());
    }
    // An unknown name keeps them locked; a name read opens them.
    const int bips = hooks.beeps;
    tape(f, f.MaskEdBox1, QStringLiteral("INCONNU"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_TRUE(f.MaskEdBox1->text().isEmpty());
    EXPECT_FALSE(f.SSPanel3->isEnabled());
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Promotion de printemps"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    EXPECT_TRUE(f.SSPanel3->isEnabled());
    EXPECT_TRUE(f.SSPanel4->isEnabled());
    // Coming back to the front reads nothing.
    server.clearLog();
    // Hidden, then shown again once another window had the activation.
    ASSERT_TRUE(activatedBy(f, [&f] {
        f.Hide();
        anotherWindowActiveThen([&f] { f.Show(); });
    }));
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(VERELancTest, AStoppedReferenceShowsItsStateAndEachCriterionsCount)
{
    VERELanc& f = ecran();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    server.clearLog();
    tape(f, f.MaskEdBox5, QStringLiteral("2"));
    const std::vector<Bloc_Echange> l = recus(Req_Res_Glob);
    ASSERT_EQ(l.size(), 1U);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l[0].Entete.Nom_Requete), 16),
              QByteArray("PROMO           "));
    EXPECT_EQ(l[0].Entete.Index_Debut, 2);
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
    // Each count beside its own criterion, a blank before it.
    for (int i = 0; i < VERELanc::Nb_Criteres; ++i)
        EXPECT_EQ(f.Compte(i)->text(), u' ' + QString::number(200 + i)) << i;
    EXPECT_EQ(f.Label[35]->text(), QStringLiteral(" 209"));
    EXPECT_EQ(f.Label[7]->text(), QStringLiteral(" 210"));
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(VERELancTest, AReferenceNotStoppedIsToldAndAnUnknownOneGoesBack)
{
    VERELanc& f = ecran();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    tape(f, f.MaskEdBox5, QStringLiteral("2"));

    // Running: its state and counts, then the message; the text stays. The
    // message box takes the window, so the focus given back to the field
    // comes with the window's return, which is no entry of the operator's.
    f.MaskEdBox5->setFocus();
    QTest::qWait(0);
    f.Champ_GotFocus(f.MaskEdBox5);
    f.MaskEdBox5->setText(QStringLiteral("3"));
    QWidget boite;
    boite.show();
    boite.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&boite));
    f.Champ_LostFocus(f.MaskEdBox5);
    QTest::qWait(0);
    boite.hide();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(waitFor([&f] { return f.MaskEdBox5->hasFocus(); }));
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("EN COURS    "));
    EXPECT_EQ(f.Label[26]->text(), QStringLiteral(" 300"));
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Cette Campagne ne peut servir de référence, car elle est dans un "
                             "état différent de terminé ou arrêté"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("3"));

    // Leaving the field again, for OK, reads nothing and tells nothing twice.
    server.clearLog();
    f.SSCval[1]->setFocus();
    QTest::qWait(0);
    EXPECT_TRUE(recus(Req_Res_Glob).empty());
    EXPECT_EQ(hooks.shown.size(), 1U);

    // A state the table does not name shows blank.
    tape(f, f.MaskEdBox5, QStringLiteral("7"));
    EXPECT_TRUE(f.Label[22]->text().isEmpty());
    EXPECT_EQ(hooks.shown.size(), 2U);

    // Unknown: no message, the text back with a beep, the counts kept.
    const int bips = hooks.beeps;
    tape(f, f.MaskEdBox5, QStringLiteral("5"));
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("7"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(hooks.shown.size(), 2U);
    EXPECT_EQ(f.Label[26]->text(), QStringLiteral(" 700"));

    // An emptied field gets its text back and is read again.
    server.clearLog();
    tape(f, f.MaskEdBox5, QString());
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("7"));
    EXPECT_EQ(hooks.beeps, bips + 2);
    EXPECT_EQ(recus(Req_Res_Glob).size(), 1U);

    // Nothing is asked for a reference above 999.
    server.clearLog();
    EXPECT_EQ(f.Lit_Res_Reference(QStringLiteral("PROMO"), 1000), 1);
    EXPECT_EQ(f.Lit_Res_Reference(QStringLiteral(" PROMO"), 2), 1);
    EXPECT_TRUE(server.received().empty());
}

// A name that cannot be read (emptied, unknown, blank-led) gives the field
// its former name back with that name's label and frames: the reference can
// still be named without reading the descriptor again.
TEST_F(VERELancTest, ANameNotReadGivesTheFormerDescriptorBackWhole)
{
    VERELanc& f = promo2();
    for (const char* nom : {"", "INCONNU", " PROMO"}) {
        SCOPED_TRACE(nom);
        const int bips = hooks.beeps;
        tape(f, f.MaskEdBox1, QString::fromLatin1(nom));
        EXPECT_EQ(hooks.beeps, bips + 1);
        EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
        EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Promotion de printemps"));
        EXPECT_TRUE(f.SSPanel3->isEnabled());
        EXPECT_TRUE(f.SSPanel4->isEnabled());
    }
    EXPECT_EQ(server.count(Req_Lect_Desc), 1);
    tape(f, f.MaskEdBox5, QStringLiteral("7"));
    EXPECT_EQ(recus(Req_Res_Glob).size(), 1U);
    EXPECT_EQ(f.Label[26]->text(), QStringLiteral(" 700"));
}

// A name cut to eight characters is read, and its leave stops the press
// that left it; a name the cut leaves whole goes on.
TEST_F(VERELancTest, ANameTheCutChangedStopsThePress)
{
    for (const bool coupe : {true, false}) {
        SCOPED_TRACE(coupe);
        VERELanc& f = ecran();
        EXPECT_EQ(Refus_De([&] {
                      tape(f, f.MaskEdBox1,
                           coupe ? QStringLiteral("ABONNEMENTS") : QStringLiteral("ABONNEME"));
                  }),
                  coupe);
        EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("ABONNEME"));
        EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Abonnements"));
        unloadAndFlush();
    }
}

// Another descriptor, typed or picked, shows no reference until one of its
// own campaigns is read: nothing of PROMO.2 stays beside it.
TEST_F(VERELancTest, AnotherDescriptorForgetsTheReference)
{
    for (const bool choisi : {false, true}) {
        SCOPED_TRACE(choisi);
        VERELanc& f = promo2();
        f.SSCheck1[6]->setChecked(true);
        if (choisi) {
            ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand1_Click(); },
                                               [](FaaLstDs& p) {
                                                   p.Tag = QStringLiteral("ABONNEME     Abo");
                                                   p.Hide();
                                               }));
        } else {
            tape(f, f.MaskEdBox1, QStringLiteral("ABONNEME"));
        }
        EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Abonnements"));
        EXPECT_TRUE(f.MaskEdBox5->text().isEmpty());
        EXPECT_TRUE(f.Label[22]->text().isEmpty());
        for (int i = 0; i < VERELanc::Nb_Criteres; ++i)
            EXPECT_TRUE(f.Compte(i)->text().isEmpty()) << i;
        EXPECT_TRUE(f.SSCheck1[6]->isChecked());
        // The same name picked again keeps what it shows.
        tape(f, f.MaskEdBox5, QStringLiteral("2"));
        ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand1_Click(); },
                                           [](FaaLstDs& p) {
                                               p.Tag = QStringLiteral("ABONNEME     Abo");
                                               p.Hide();
                                           }));
        EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("2"));
        EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
        unloadAndFlush();
    }
}

// The relaunch: the reference, the new index, the start packed, the
// criteria ticked as 255 bytes, on 528 bytes; OK closes once accepted.
TEST_F(VERELancTest, TheRelaunchCarriesTheReferenceAndTheCriteriaTicked)
{
    VERELanc& f = promo2();
    f.MaskEdBox3->setText(QStringLiteral("01/02/26"));
    f.MaskEdBox4->setText(QStringLiteral("14:30"));
    f.SSCheck1[0]->setChecked(true);
    f.SSCheck1[10]->setChecked(true);
    std::memset(Session().Bloc.Data, 0x5A, 64);
    f.SSCval_Click(2);
    std::vector<Bloc_Echange> l = recus(Req_Lance_Campagne);
    ASSERT_EQ(l.size(), 1U);
    const Bloc_Entete& e = l[0].Entete;
    EXPECT_EQ(e.Ident_Objet, 4);
    EXPECT_EQ(e.Ref_Cible, 2);
    EXPECT_EQ(e.Index_Debut, 2026 * 65536 + 2 * 256 + 1);
    EXPECT_EQ(e.Nb_Max, 14 * 16777216 + 30 * 65536);
    EXPECT_EQ(e.Classe_Taille, Taille_Bloc);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), 13),
              QByteArray("PROMO        "));
    const uint8_t attendu[16] = {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<uint8_t>(l[0].Data[i]), attendu[i]) << i;
    EXPECT_TRUE(f.isVisible());

    Enregistre_Ecran(QStringLiteral("VEREMenu"),
                     [] { return &plat::formInstance<Editeur_Factice>()(); });
    f.SSCval_Click(0);
    EXPECT_FALSE(plat::formInstance<VERELanc>().loaded());
    EXPECT_TRUE(plat::formInstance<Editeur_Factice>()().isVisible());
}

TEST_F(VERELancTest, ARelaunchThatWouldSendNothingOnlyBeeps)
{
    VERELanc& f = ecran();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    server.clearLog();
    // An empty reference, an emptied name; the field takes three digits.
    const struct
    {
        const char* nom;
        const char* reference;
    } cas[] = {{"PROMO", ""}, {"", "2"}, {" PROMO", "2"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reference);
        f.MaskEdBox1->setText(QString::fromLatin1(c.nom));
        f.MaskEdBox5->setText(QString::fromLatin1(c.reference));
        for (int bouton : {0, 2}) {
            const int bips = hooks.beeps;
            f.SSCval_Click(bouton);
            EXPECT_EQ(hooks.beeps, bips + 1);
            EXPECT_TRUE(f.isVisible());
        }
    }
    EXPECT_TRUE(server.received().empty());
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(f.Envoie_Relance(QStringLiteral("PROMO"), 4, 1000), 1);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(VERELancTest, ARefusedRelaunchIsToldAndKeepsTheScreen)
{
    const struct
    {
        uint16_t code;
        const char* titre;
        const char* texte;
    } cas[] = {
        {65512, "ERROR  (65512)", " Pas de reprise d'appels spécifiées "},
        {65510, "ERROR  (65510)", " Cette campagne comporte des numéros ne pouvant être repris "},
    };
    VERELanc& f = promo2();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.code);
        hooks.shown.clear();
        server.refuse(Req_Lance_Campagne, c.code);
        f.SSCval_Click(0);
        ASSERT_EQ(hooks.shown.size(), 1U);
        EXPECT_EQ(hooks.shown[0].title, QString::fromLatin1(c.titre));
        EXPECT_EQ(hooks.shown[0].text, QString::fromUtf8(c.texte));
        EXPECT_TRUE(plat::formInstance<VERELanc>().loaded());
        EXPECT_TRUE(f.isVisible());
    }
    // The state and counts of the reference stay as they were.
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
    EXPECT_EQ(f.Label[7]->text(), QStringLiteral(" 210"));
}

TEST_F(VERELancTest, PickersNameTheDescriptorTheIndexAndTheReference)
{
    VERELanc& f = ecran();
    ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand1_Click(); },
                                       [](FaaLstDs& p) {
                                           EXPECT_EQ(p.Tag, QStringLiteral("DESC"));
                                           p.Tag = QStringLiteral("PROMO        Promotion");
                                           p.Hide();
                                       }));
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
    EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Promotion de printemps"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    EXPECT_TRUE(f.SSPanel3->isEnabled());
    EXPECT_TRUE(f.SSPanel4->isEnabled());

    // The reference: the index after the campaign's last point.
    server.clearLog();
    ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand4_Click(); },
                                       [](FaaLstDs& p) {
                                           EXPECT_EQ(p.Tag, QStringLiteral("CAMRPROMO"));
                                           p.Tag = QStringLiteral("PROMO.2      ARRETEE");
                                           p.Hide();
                                       }));
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
    EXPECT_EQ(f.Label[26]->text(), QStringLiteral(" 200"));
    // Nothing but the results is read: the descriptor stays as it was.
    EXPECT_EQ(recus(Req_Res_Glob).size(), 1U);
    EXPECT_EQ(server.count(Req_Lect_Desc), 0);

    // A point after the ninth character still gives the index after it;
    // an unknown campaign puts the field back with a beep (empty: the new
    // descriptor shows no reference yet).
    tape(f, f.MaskEdBox1, QStringLiteral("ABONNEMENTS"));
    ASSERT_EQ(f.MaskEdBox1->text(), QStringLiteral("ABONNEME"));
    server.clearLog();
    const int bips = hooks.beeps;
    ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand4_Click(); },
                                       [](FaaLstDs& p) {
                                           p.Tag = QStringLiteral("ABONNEMENTS.5");
                                           p.Hide();
                                       }));
    std::vector<Bloc_Echange> l = recus(Req_Res_Glob);
    ASSERT_EQ(l.size(), 1U);
    EXPECT_EQ(l[0].Entete.Index_Debut, 5);
    EXPECT_TRUE(f.MaskEdBox5->text().isEmpty());
    EXPECT_EQ(hooks.beeps, bips + 1);

    // The new index picker, and a cancelled one.
    for (const char* ligne : {"ABONNEMENTS.2", ""}) {
        ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand2_Click(); },
                                           [ligne](FaaLstDs& p) {
                                               p.Tag = QString::fromLatin1(ligne);
                                               p.Hide();
                                           }));
        EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("2"));
    }
    EXPECT_FALSE(plat::formInstance<FaaLstDs>().loaded());
}

TEST_F(VERELancTest, EditHandsTheNameOverAndTheReturnReadsNothing)
{
    Enregistre_Ecran<VERELanc>(QStringLiteral("VERELanc"));
    Enregistre_Ecran(QStringLiteral("VEREDesc"),
                     [] { return &plat::formInstance<Editeur_Factice>()(); });
    VERELanc& f = promo2();
    f.SSCommand3_Click();
    ASSERT_TRUE(plat::formInstance<Editeur_Factice>().loaded());
    EXPECT_EQ(plat::formInstance<Editeur_Factice>()().Tag, QStringLiteral("FCT_LANCPROMO"));
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(activatedBy(f, [] {
        plat::formInstance<Editeur_Factice>()().Hide();
        Montre_Ecran(QStringLiteral("VERELanc"));
    }));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
}

} // namespace
