// The launch screen against vsemu: the launch request as the server takes
// it, the campaign it starts, the server's refusals, the FAX descriptor, a
// name that sends nothing, the index of a picked campaign, the return from
// the descriptor editor, and the descriptor read under the link's faults.

#include "support/ConsoleFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VERELand.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/Fenetres.h"
#include "support/Events.h"

namespace {

class VERELandE2E : public ConsoleFixture
{
protected:
    // The demo server with `faults`, logged in for the campaigns, and the
    // launch screen shown.
    VERELand& ouvre(const QStringList& faults = {})
    {
        if (!faults.isEmpty())
            startDemo(faults);
        connecte(QStringLiteral("3000"));
        return montre();
    }

    static VERELand& montre()
    {
        VERELand& f = plat::formInstance<VERELand>()();
        EXPECT_TRUE(activatedBy(f, [&f] { f.Show(); }));
        return f;
    }

    // Types into a field as the operator does: enter, type, leave.
    static void tape(VERELand& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    // The state of campaign `nom`.`indice` as the server gives it (211);
    // -1 when it has none.
    static int32_t etat(const char* nom, int32_t indice)
    {
        const Issue issue =
            Requete_Code(Req_Res_Glob, 0, Refus::Silencieux, [nom, indice](Bloc_Entete& e) {
                conv_string_byte(QString::fromLatin1(nom), 16, e.Nom_Requete);
                e.Index_Debut = indice;
            });
        if (issue != Issue::Acceptee)
            return -1;
        Res_Glob r{};
        AAPrd_Res_Glob(Session().Bloc, r);
        return r.Etat;
    }

    static QByteArray nom(const Bloc_Entete& e)
    {
        return QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), Largeur_Nom_Campagne);
    }
};

// The start as the server takes it; the campaign launched on the index the
// screen proposed waits, deferred, while PROMO.3 holds the trunk group.
TEST_F(VERELandE2E, TheLaunchReachesTheServerAndWaitsForTheTrunkGroup)
{
    // The server's clock at 10:00 today, outside PROMO's suspension hours.
    const QString aujourdhui = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    startDemo({}, {QStringLiteral("--clock"), aujourdhui + QStringLiteral(" 10:00")});
    VERELand& f = ouvre();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Promotion de printemps"));
    ASSERT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));

    const struct
    {
        const char* date;
        const char* heure;
        const char* indice;
        int32_t debut;
        int32_t nb_max;
        int32_t ident;
    } cas[] = {
        {"01/02/79", "14:30", "7", 136249857, 236847104, 7},
        {"01/02/80", "14:30", "8", 129761793, 236847104, 8},
        {"01/02/80", "09:05", "", 129761793, 9 * 16777216 + 5 * 65536, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.date);
        f.MaskEdBox3->setText(QString::fromLatin1(c.date));
        f.MaskEdBox4->setText(QString::fromLatin1(c.heure));
        f.MaskEdBox2->setText(QString::fromLatin1(c.indice));
        f.SSCval_Click(2);
        const auto l = journal(Req_Lance_Campagne);
        ASSERT_FALSE(l.empty());
        const Bloc_Entete& e = l.back();
        EXPECT_EQ(e.Index_Debut, c.debut);
        EXPECT_EQ(e.Nb_Max, c.nb_max);
        EXPECT_EQ(e.Ident_Objet, c.ident);
        EXPECT_EQ(e.Ref_Cible, 9999);
        EXPECT_EQ(nom(e), QByteArray("PROMO        "));
        EXPECT_EQ(e.Classe_Taille, Taille_Bloc);
    }
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();

    // Today at the server's 10:00, on the index proposed: OK launches and
    // closes, and the campaign waits for PROMO.3 to leave its trunk group.
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    f.MaskEdBox3->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yy")));
    f.MaskEdBox4->setText(QStringLiteral("10:00"));
    f.MaskEdBox2->setText(QStringLiteral("4"));
    f.SSCval_Click(0);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(plat::formInstance<VERELand>().loaded());
    EXPECT_EQ(etat("PROMO", 4), 1);
    EXPECT_EQ(etat("PROMO", 3), 2);
}

TEST_F(VERELandE2E, RefusalsAreToldAndKeepTheScreen)
{
    VERELand& f = ouvre();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    f.MaskEdBox2->setText(QStringLiteral("3"));
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR  (65507)"));
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral(" Campagne déjà lancée "));
    EXPECT_TRUE(f.isVisible());

    // A date the field lets pass and the server refuses.
    const int bips = hooks.beeps;
    tape(f, f.MaskEdBox3, QStringLiteral("31/02/25"));
    EXPECT_EQ(hooks.beeps, bips);
    EXPECT_EQ(f.MaskEdBox3->displayText(), QStringLiteral("31/02/25"));
    f.MaskEdBox2->setText(QStringLiteral("5"));
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), 2U);
    EXPECT_EQ(hooks.shown[1].title, QStringLiteral("ERROR  (65516)"));
    EXPECT_EQ(hooks.shown[1].text, QStringLiteral(" Date, heure début / fin incorrecte "));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(etat("PROMO", 5), -1);
}

TEST_F(VERELandE2E, AFaxDescriptorOrABlankNameSendsNothing)
{
    VERELand& f = ouvre();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    const size_t indices = journal(Req_Indice_Campagne).size();
    const int bips = hooks.beeps;
    tape(f, f.MaskEdBox1, QStringLiteral("FAXPUB"));
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Les campagnes de type FAX ne sont pas gérées par ce logiciel"));
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(journal(Req_Indice_Campagne).size(), indices);

    f.MaskEdBox1->setText(QStringLiteral(" PROMO"));
    f.SSCval_Click(0);
    EXPECT_EQ(hooks.beeps, bips + 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(journal(Req_Lance_Campagne).empty());
}

// A campaign picked among the descriptor's names its index after the last
// point of its name.
TEST_F(VERELandE2E, APickedCampaignOfADescriptorWithAnExtensionGivesItsIndex)
{
    QJsonObject seed{
        {"access", QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}}}},
        {"descripteurs", QJsonArray{QJsonObject{{"nom", "MODELE.fdc"}, {"libelle", "Modèle"}}}},
        {"campagnes",
         QJsonArray{QJsonObject{{"descripteur", "MODELE.fdc"}, {"indice", 2}, {"etat", 4}}}}};
    dir.write("seed.json", QJsonDocument(seed).toJson());
    ASSERT_NO_FATAL_FAILURE(startEmulator(dir.file("seed.json")));
    connecte(QStringLiteral("7777"));
    VERELand& f = montre();
    f.MaskEdBox1->setText(QStringLiteral("MODELE.fdc"));
    ASSERT_EQ(f.Lit_Descripteur_Lancement(QStringLiteral("MODELE.fdc")), 0);
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("3"));
    const bool vu = dansDialogue<FaaLstDs>(
        [&f] { f.SSCommand2_Click(); },
        [](FaaLstDs& p) {
            EXPECT_TRUE(waitFor([&] { return p.List_Ds[0]->count() == 1 && !plat::hourglass(); }));
            p.List_Ds[0]->setCurrentRow(0);
            p.Bouton_Click(0);
        });
    ASSERT_TRUE(vu);
    const auto pages = journal(Req_Liste_Camp_R);
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(nom(pages[0]), QByteArray("MODELE.fdc   "));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("2"));
}

// Back from the descriptor editor, the screen reads the descriptor and its
// next index once each, whatever the operator had typed in the index.
TEST_F(VERELandE2E, BackFromTheEditorTheDescriptorIsReadOnce)
{
    VERELand& f = ouvre();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    f.MaskEdBox2->setText(QStringLiteral("77"));
    f.SSCommand3_Click();
    ASSERT_TRUE(plat::formInstance<VEREDesc>().loaded());
    VEREDesc& editeur = plat::formInstance<VEREDesc>()();
    EXPECT_TRUE(waitFor([&editeur] { return editeur.present(); }));
    EXPECT_EQ(editeur.Text1->text(), QStringLiteral("PROMO"));
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(waitFor([&editeur] { return !editeur.activationPending(); }));
    const size_t lectures = journal(Req_Lect_Desc).size();
    const size_t indices = journal(Req_Indice_Campagne).size();
    ASSERT_TRUE(activatedBy(f, [&editeur] { editeur.SSCval_Click(1); }));
    ASSERT_NO_FATAL_FAILURE(marque());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(journal(Req_Lect_Desc).size(), lectures + 1);
    EXPECT_EQ(journal(Req_Indice_Campagne).size(), indices + 1);
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
}

// The descriptor's read under the link's faults: a doubled answer is not
// taken for the next index's; a cut one, or a refused one, launches nothing
// and says so.
TEST_F(VERELandE2E, TheDescriptorReadUnderFaults)
{
    const struct
    {
        const char* faute;
        // The start of the message shown; empty: none, and Apply launches.
        const char* message;
    } cas[] = {
        {"double:221", ""},
        {"cut:221", "La réponse du serveur est incomplète"},
        {"refuse:221,0xFFFF,2", "Le descripteur PROMO n'a pas été lu"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.faute);
        hooks.shown.clear();
        VERELand& f = ouvre({QString::fromLatin1(c.faute)});
        tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
        // The next read, as when the screen comes back to the front.
        f.Lit_Descripteur_Lancement(f.MaskEdBox1->text());
        f.SSCval_Click(2);
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(hooks.shown.empty());
            EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Promotion de printemps"));
            EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
            EXPECT_EQ(journal(Req_Lance_Campagne).size(), 1U);
        } else {
            ASSERT_EQ(hooks.shown.size(), 1U);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(message))
                << hooks.shown[0].text.toStdString();
            EXPECT_TRUE(f.Label[5]->text().isEmpty());
            EXPECT_TRUE(journal(Req_Lance_Campagne).empty());
        }
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush();
    }
}

// A descriptor name the operator types, on the launch screen or the relaunch
// screen, that no descriptor file of the server can bear is refused in the
// field, as an unknown one is: a beep, the name before back, and nothing
// asked of the server.
TEST_F(VERELandE2E, ATypedNameNoDescriptorFileCanBearIsNotAskedFor)
{
    connecte(QStringLiteral("3000"));
    const QStringList noms{QStringLiteral("../XX"), QStringLiteral("..\\prx"),
                           QStringLiteral("A?"),    QStringLiteral("A*"),
                           QStringLiteral("Łista"), QStringLiteral("MA PROMO")};
    const auto essaie = [&](Ecran_Lancement& f) {
        const auto tape = [&f](const QString& texte) {
            f.Champ_GotFocus(f.MaskEdBox1);
            f.MaskEdBox1->setText(texte);
            f.Champ_LostFocus(f.MaskEdBox1);
        };
        f.Show();
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        tape(QStringLiteral("PROMO"));
        ASSERT_FALSE(f.Label[5]->text().isEmpty()) << "PROMO was read";
        const size_t lectures = journal(Req_Lect_Desc).size();
        const size_t indices = journal(Req_Indice_Campagne).size();
        const int bips = hooks.beeps;
        for (qsizetype i = 0; i < noms.size(); ++i) {
            SCOPED_TRACE(noms[i].toStdString());
            tape(noms[i]);
            EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
            EXPECT_EQ(hooks.beeps, bips + static_cast<int>(i) + 1);
            EXPECT_EQ(journal(Req_Lect_Desc).size(), lectures) << "nothing sent";
            EXPECT_EQ(journal(Req_Indice_Campagne).size(), indices) << "nothing sent";
        }
        EXPECT_TRUE(hooks.shown.empty());
    };
    {
        SCOPED_TRACE("launch");
        essaie(plat::formInstance<VERELand>()());
        plat::formInstance<VERELand>().Unload();
    }
    {
        SCOPED_TRACE("relaunch");
        VERELanc& f = plat::formInstance<VERELanc>()();
        essaie(f);
        // OK by its key while the name is being typed: the field is left
        // first and refuses the name, and OK does nothing more: nothing
        // sent.
        f.MaskEdBox1->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitFor([&f] { return f.MaskEdBox1->hasFocus(); }));
        QTest::keyClick(f.MaskEdBox1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(f.MaskEdBox1, QStringLiteral("A?"));
        const int bips = hooks.beeps;
        QTest::keyClick(f.MaskEdBox1, Qt::Key_O, Qt::AltModifier);
        EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
        EXPECT_EQ(hooks.beeps, bips + 1);
        marque();
        EXPECT_TRUE(journal(Req_Lance_Campagne).empty()) << "nothing sent";
        EXPECT_TRUE(plat::formInstance<VERELanc>().loaded());
        plat::formInstance<VERELanc>().Unload();
    }
}

} // namespace
