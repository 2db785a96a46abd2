// The relaunch screen against vsemu: one relaunch as it travels, the counts
// of the reference campaign as the supervision screen shows them, the
// campaign a criterion makes and its results file, the server's refusals, a
// reference picked whose point stands after the ninth character, and the
// reads under the link's faults.

#include "support/ConsoleFixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "campaigns/FaaLstDs.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VEREMenu.h"
#include "campaigns/VEREStat.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "support/Events.h"

namespace {

class VERELancE2E : public ConsoleFixture
{
protected:
    // The demo server with `faults`, logged in for the campaigns, and the
    // relaunch screen shown. The server's clock is one at which the demo's
    // campaigns call, whatever the hour the tests run at: PROMO pauses at
    // noon.
    VERELanc& ouvre(const QStringList& faults = {})
    {
        startDemo(faults, clockAt(QStringLiteral("2026-03-10 10:00")));
        connecte(QStringLiteral("3000"));
        return montre();
    }

    static VERELanc& montre()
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

    // Campaign `nom`.`indice`'s results as the server gives them (211);
    // nothing when it has none.
    static std::optional<Res_Glob> resultats(const char* nom, int32_t indice)
    {
        const Issue issue =
            Requete_Code(Req_Res_Glob, 0, Refus::Silencieux, [nom, indice](Bloc_Entete& e) {
                conv_string_byte(QString::fromLatin1(nom), 16, e.Nom_Requete);
                e.Index_Debut = indice;
            });
        if (issue != Issue::Acceptee)
            return std::nullopt;
        Res_Glob r{};
        AAPrd_Res_Glob(Session().Bloc, r);
        return r;
    }

    static std::array<int32_t, VERELanc::Nb_Criteres> comptes(const Res_Glob& r)
    {
        return {r.Nb_Ecoute_Complete, r.Nb_Ecoute_Incomplete, r.Nb_Code_DTMF,
                r.Nb_Evenement_1,     r.Nb_Evenement_2,       r.Nb_Occupe,
                r.Nb_Non_Reponse,     r.Nb_Modem_Fax,         r.Nb_Anomalie,
                r.Nb_Max_Tentatives,  r.Nb_Non_Appeles};
    }

    // The campaigns the server keeps, as it stores them.
    std::vector<std::pair<QString, QByteArray>> campagnes() const
    {
        emu::Store store;
        QString erreur;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", erreur));
        return store.records(QStringLiteral("campagne"));
    }

    static QByteArray nom(const Bloc_Entete& e, int largeur)
    {
        return QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), largeur);
    }

    // Campaign `campagne` as the supervision screen shows it: tab 1's
    // values, and the destinations of the results file tab 2 fetched (214,
    // then the FTP tree).
    struct Supervision
    {
        std::array<QString, VEREStat::Nb_Valeurs> valeurs;
        std::vector<Desti> destinataires;
    };
    void supervise(const QString& campagne, Supervision& vue)
    {
        VEREStat& s = plat::formInstance<VEREStat>()();
        s.Show();
        s.Combo1->setCurrentText(campagne);
        s.Combo1_Click();
        for (size_t k = 0; k < vue.valeurs.size(); ++k)
            vue.valeurs[k] = s.Valeur[k]->text();
        s.Fich_Resultat.clear();
        s.Combo2->setCurrentText(campagne);
        s.Combo2_Click();
        EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();
        QFile fichier(s.Fich_Resultat);
        ASSERT_TRUE(fichier.open(QIODevice::ReadOnly)) << campagne.toStdString();
        ASSERT_EQ(Lit_Fichier_Resultats(fichier.readAll(), vue.destinataires),
                  Refus_Campagne::Aucun);
        unloadAndFlush<VEREStat>();
    }

    // A destination's record, field by field.
    static std::string fiche(const Liste2& l)
    {
        const auto texte = [](const char* c, size_t n) {
            return QByteArray(c, static_cast<qsizetype>(qstrnlen(c, n))).toStdString();
        };
        return texte(l.Numero, sizeof l.Numero) + '|' + texte(l.Libelle, sizeof l.Libelle) + '|' +
               std::to_string(l.Type) + '|' + std::to_string(l.Application) + '|' +
               std::to_string(l.Information) + '|' + texte(l.Reference_1, sizeof l.Reference_1) +
               '|' + texte(l.Reference_2, sizeof l.Reference_2);
    }
};

// One relaunch, request by request: the descriptor, its next index, the
// reference picked, its results, the relaunch; then the screen closes.
TEST_F(VERELancE2E, OneRelaunchRequestByRequest)
{
    VERELanc& f = ouvre();
    const std::optional<Res_Glob> promo2 = resultats("PROMO", 2);
    ASSERT_TRUE(promo2);
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    const auto lectures = journal(Req_Lect_Desc);
    ASSERT_EQ(lectures.size(), 1U);
    EXPECT_EQ(nom(lectures[0], 13), QByteArray("PROMO\0\0\0\0\0\0\0\0", 13));
    // The next index of the descriptor: PROMO has campaigns 1 to 3.
    const auto indices = journal(Req_Indice_Campagne);
    ASSERT_EQ(indices.size(), 1U);
    EXPECT_EQ(nom(indices[0], 6), QByteArray("PROMO "));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    ASSERT_TRUE(f.SSPanel3->isEnabled());

    const bool vu = dansDialogue<FaaLstDs>(
        [&f] { f.SSCommand4_Click(); },
        [](FaaLstDs& p) {
            EXPECT_TRUE(waitFor([&] { return p.List_Ds[0]->count() >= 2 && !plat::hourglass(); }));
            int ligne = -1;
            for (int r = 0; r < p.List_Ds[0]->count(); ++r) {
                if (p.List_Ds[0]->text(r).startsWith(QStringLiteral("PROMO.2 ")))
                    ligne = r;
            }
            ASSERT_GE(ligne, 0);
            p.List_Ds[0]->setCurrentRow(ligne);
            p.Bouton_Click(0);
        });
    ASSERT_TRUE(vu);
    const auto listes = journal(Req_Liste_Camp_R);
    ASSERT_FALSE(listes.empty());
    EXPECT_EQ(nom(listes.back(), 13), QByteArray("PROMO        "));
    const auto res = journal(Req_Res_Glob);
    ASSERT_FALSE(res.empty());
    EXPECT_EQ(nom(res.back(), 16), QByteArray("PROMO           "));
    EXPECT_EQ(res.back().Index_Debut, 2);
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
    // The counts beside the criteria are the server's for PROMO.2.
    const auto attendus = comptes(*promo2);
    for (int i = 0; i < VERELanc::Nb_Criteres; ++i)
        EXPECT_EQ(f.Compte(i)->text(), u' ' + QString::number(attendus[static_cast<size_t>(i)]))
            << i;
    EXPECT_TRUE(hooks.shown.empty());

    f.SSCheck1[0]->setChecked(true);
    f.SSCheck1[10]->setChecked(true);
    f.MaskEdBox3->setText(QStringLiteral("01/02/26"));
    f.MaskEdBox4->setText(QStringLiteral("14:30"));
    f.SSCval_Click(0);
    const auto relances = journal(Req_Lance_Campagne);
    ASSERT_EQ(relances.size(), 1U);
    const Bloc_Entete& e = relances[0];
    EXPECT_EQ(e.Ident_Objet, 4);
    EXPECT_EQ(e.Ref_Cible, 2);
    EXPECT_EQ(e.Index_Debut, 2026 * 65536 + 2 * 256 + 1);
    EXPECT_EQ(e.Nb_Max, 14 * 16777216 + 30 * 65536);
    EXPECT_EQ(e.Classe_Taille, Taille_Bloc);
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();
    EXPECT_FALSE(plat::formInstance<VERELanc>().loaded());
    EXPECT_TRUE(plat::formInstance<VEREMenu>()().isVisible());
    // The criteria reached the server: the new campaign calls the
    // destinations of those two outcomes.
    const std::optional<Res_Glob> promo4 = resultats("PROMO", 4);
    ASSERT_TRUE(promo4);
    EXPECT_EQ(promo4->Nb_Destinataires, promo2->Nb_Ecoute_Complete + promo2->Nb_Non_Appeles);
}

// The counts beside the criteria are the supervision screen's for the
// reference; "Non réponse du correspondant" alone makes a campaign of that
// many destinations, whose results file holds the reference's destinations
// last left unanswered, in their order, with their records.
TEST_F(VERELancE2E, NoAnswerAloneRelaunchesTheReferencesUnansweredDestinations)
{
    connecte(QStringLiteral("3000"));
    compteFtp();
    Supervision promo2;
    ASSERT_NO_FATAL_FAILURE(supervise(QStringLiteral("PROMO.2"), promo2));

    VERELanc& f = montre();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    tape(f, f.MaskEdBox5, QStringLiteral("2"));
    // Tab 1's value beside each criterion: the outcomes, then those called
    // their maximum attempts, then those never called.
    const size_t valeur_du_critere[VERELanc::Nb_Criteres] = {5, 6, 7, 8, 9, 10, 11, 12, 13, 4, 2};
    for (int i = 0; i < VERELanc::Nb_Criteres; ++i)
        EXPECT_EQ(f.Compte(i)->text(), promo2.valeurs[valeur_du_critere[i]]) << i;
    const QString compte = f.Label[32]->text();
    ASSERT_NE(compte.trimmed().toInt(), 0) << "PROMO.2 has unanswered destinations";

    f.SSCheck1[6]->setChecked(true);
    f.SSCval_Click(0);
    ASSERT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();
    ASSERT_FALSE(plat::formInstance<VERELanc>().loaded());

    Supervision promo4;
    ASSERT_NO_FATAL_FAILURE(supervise(QStringLiteral("PROMO.4"), promo4));
    EXPECT_EQ(promo4.valeurs[0], compte);
    // Outcome 2 is "Non réponse".
    std::vector<std::string> attendues;
    for (const Desti& d : promo2.destinataires) {
        if (d.Nb_Appels > 0 && d.Appels[d.Nb_Appels - 1].Resultat == 2)
            attendues.push_back(fiche(d.Destinataire));
    }
    std::vector<std::string> relancees;
    for (const Desti& d : promo4.destinataires)
        relancees.push_back(fiche(d.Destinataire));
    EXPECT_EQ(QString::number(attendues.size()), compte.trimmed());
    EXPECT_EQ(relancees, attendues);
}

TEST_F(VERELancE2E, TheServerJudgesTheReferenceAndTheCriteria)
{
    VERELanc& f = ouvre();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));

    // A running reference: its counts, the message, the text kept and the
    // focus back in the field.
    const std::optional<Res_Glob> promo3 = resultats("PROMO", 3);
    ASSERT_TRUE(promo3);
    tape(f, f.MaskEdBox5, QStringLiteral("3"));
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("EN COURS    "));
    const auto attendus = comptes(*promo3);
    for (int i = 0; i < VERELanc::Nb_Criteres; ++i)
        EXPECT_EQ(f.Compte(i)->text(), u' ' + QString::number(attendus[static_cast<size_t>(i)]))
            << i;
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Cette Campagne ne peut servir de référence, car elle est dans un "
                             "état différent de terminé ou arrêté"));
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("3"));
    EXPECT_TRUE(f.MaskEdBox5->hasFocus());
    // OK is not blocked: the server refuses, the screen stays.
    f.SSCheck1[6]->setChecked(true);
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), 2U);
    EXPECT_EQ(hooks.shown[1].title, QStringLiteral("ERROR  (65510)"));
    EXPECT_EQ(hooks.shown[1].text,
              QStringLiteral(" Cette campagne comporte des numéros ne pouvant être repris "));
    EXPECT_TRUE(f.isVisible());

    // No criterion on a stopped reference.
    tape(f, f.MaskEdBox5, QStringLiteral("2"));
    f.SSCheck1[6]->setChecked(false);
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), 3U);
    EXPECT_EQ(hooks.shown[2].title, QStringLiteral("ERROR  (65512)"));
    EXPECT_EQ(hooks.shown[2].text, QStringLiteral(" Pas de reprise d'appels spécifiées "));
    EXPECT_TRUE(f.isVisible());

    // An unknown reference: a beep, the text back, the focus kept, no
    // message.
    const int bips = hooks.beeps;
    tape(f, f.MaskEdBox5, QStringLiteral("77"));
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("2"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_TRUE(f.MaskEdBox5->hasFocus());
    EXPECT_EQ(hooks.shown.size(), 3U);

    // An empty reference and OK: a beep, nothing sent.
    const size_t envois = journal(Req_Lance_Campagne).size();
    f.MaskEdBox5->clear();
    f.SSCval_Click(0);
    EXPECT_EQ(hooks.beeps, bips + 2);
    EXPECT_EQ(journal(Req_Lance_Campagne).size(), envois);
    EXPECT_TRUE(f.isVisible());
}

// A campaign whose point stands after the ninth character names its index.
TEST_F(VERELancE2E, APickedReferenceWithALongNameGivesItsIndex)
{
    QJsonObject seed{
        {"access", QJsonArray{QJsonObject{{"code", "7777"}, {"profil", 7}, {"type_ligne", 1}}}},
        {"descripteurs",
         QJsonArray{QJsonObject{{"nom", "ABONNEMENTS"}, {"libelle", "Abonnements"}}}},
        {"campagnes",
         QJsonArray{QJsonObject{{"descripteur", "ABONNEMENTS"}, {"indice", 2}, {"etat", 4}}}}};
    dir.write("seed.json", QJsonDocument(seed).toJson());
    ASSERT_NO_FATAL_FAILURE(startEmulator(dir.file("seed.json")));
    connecte(QStringLiteral("7777"));
    VERELanc& f = montre();
    f.MaskEdBox1->setText(QStringLiteral("ABONNEMENTS"));
    ASSERT_EQ(f.Lit_Descripteur_Relance(QStringLiteral("ABONNEMENTS")), 0);
    const bool vu = dansDialogue<FaaLstDs>(
        [&f] { f.SSCommand4_Click(); },
        [](FaaLstDs& p) {
            EXPECT_TRUE(waitFor([&] { return p.List_Ds[0]->count() == 1 && !plat::hourglass(); }));
            p.List_Ds[0]->setCurrentRow(0);
            p.Bouton_Click(0);
        });
    ASSERT_TRUE(vu);
    const auto res = journal(Req_Res_Glob);
    ASSERT_EQ(res.size(), 1U);
    EXPECT_EQ(nom(res[0], 16), QByteArray("ABONNEMENTS     "));
    EXPECT_EQ(res[0].Index_Debut, 2);
    EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("2"));
    EXPECT_EQ(f.Label[22]->text(), QStringLiteral("TERMINEE    "));
    EXPECT_TRUE(hooks.shown.empty());
}

// The reads under the link's faults: a doubled answer is not taken for the
// next request's; a cut or refused one shows nothing read (a next index not
// read leaves the preset 1), and nothing is relaunched from it.
TEST_F(VERELancE2E, TheReadsUnderFaults)
{
    const struct
    {
        const char* faute;
        // The start of the message shown; empty: none.
        const char* message;
        // The descriptor, then the reference, read.
        bool descripteur;
        bool reference;
        // The new campaign's index shown.
        const char* indice;
    } cas[] = {
        {"double:221", "", true, true, "4"},
        {"cut:221", "La réponse du serveur est incomplète", false, false, "1"},
        {"refuse:221,0xFFFF,1", "", false, false, "1"},
        {"double:245", "", true, true, "4"},
        // The answer is a header alone: there is nothing to cut.
        {"cut:245", "", true, true, "4"},
        // The server error box gives the code of a refusal it has no text for.
        {"refuse:245,65508,1", "FFE4", true, true, "1"},
        {"double:211", "", true, true, "4"},
        {"cut:211", "La réponse du serveur est incomplète", true, false, "4"},
        {"refuse:211,65508,1", "", true, false, "4"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.faute);
        hooks.shown.clear();
        VERELanc& f = ouvre({QString::fromLatin1(c.faute)});
        const auto avant = campagnes();
        ASSERT_FALSE(avant.empty());
        const int bips = hooks.beeps;
        tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
        EXPECT_EQ(f.Label[5]->text() == QStringLiteral("Promotion de printemps"), c.descripteur);
        EXPECT_EQ(f.SSPanel3->isEnabled(), c.descripteur);
        EXPECT_EQ(f.MaskEdBox2->text(), QString::fromLatin1(c.indice));
        if (c.descripteur) {
            tape(f, f.MaskEdBox5, QStringLiteral("2"));
        }
        if (c.reference) {
            // The next reads take their own answers.
            tape(f, f.MaskEdBox5, QStringLiteral("3"));
            EXPECT_EQ(f.Label[22]->text(), QStringLiteral("EN COURS    "));
            tape(f, f.MaskEdBox5, QStringLiteral("2"));
        }
        if (c.reference) {
            EXPECT_EQ(f.MaskEdBox5->text(), QStringLiteral("2"));
            EXPECT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
        } else {
            EXPECT_TRUE(f.MaskEdBox5->text().isEmpty());
            EXPECT_TRUE(f.Label[22]->text().isEmpty());
            EXPECT_GT(hooks.beeps, bips);
        }
        // What the operator was told, the running reference's own message
        // aside.
        QStringList dits;
        for (const auto& m : hooks.shown) {
            if (m.title != QStringLiteral("ATTENTION"))
                dits << m.text;
        }
        const QString message = QString::fromUtf8(c.message);
        if (message.isEmpty()) {
            EXPECT_TRUE(dits.isEmpty()) << dits.join(u'\n').toStdString();
        } else {
            ASSERT_EQ(dits.size(), 1) << dits.join(u'\n').toStdString();
            EXPECT_TRUE(dits[0].startsWith(message)) << dits[0].toStdString();
        }
        // OK sends nothing without a reference read; the server keeps its
        // campaigns as they were.
        if (!c.reference)
            f.SSCval_Click(0);
        EXPECT_TRUE(journal(Req_Lance_Campagne).empty());
        EXPECT_EQ(campagnes(), avant);
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush();
    }
}

} // namespace
