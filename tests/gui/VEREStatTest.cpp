// The supervision screen against hand-made answers: its load order and first
// campaign, the trunk-group states and their buttons, the synthesis of a
// campaign, stop and resume, the destinations grid folded and unfolded, and
// its export.

#include "support/ScriptedSession.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTest>

#include "campaigns/VEREStat.h"
#include "platform/Interaction.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/Session.h"
#include "support/Pdf.h"
#include "support/TempDir.h"

namespace {

// One row of the scripted Req_Etat_Faisceaux answer. An empty campagne stands for an idle trunk
// group, and etat is the raw state byte that the screen turns into a text and into button states.
struct Faisceau_Essai
{
    const char* campagne;
    uint8_t etat;
};

// The scripted handlers capture the fixture and read faisceaux and res when a request arrives, not
// when they are registered. A test can therefore change either member and refresh the tab, without
// registering the handler again.
class VEREStatTest : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        hooks.throwOnEnd = false;
        // Each campaign takes 48 bytes: its name over 13 bytes, then its label over 30 from offset
        // 13. The records start at 0, 48 and 96. Val_Retour2 carries the count of 3, and Lg_Data
        // the 144 bytes in use.
        server.on(Req_Liste_Camp, [](const Bloc_Echange&, Bloc_Echange& a) {
            const char* noms[] = {"PROMO.2", "PROMO.3", "RAPPEL.1"};
            for (int i = 0; i < 3; ++i) {
                conv_string_byte(QString::fromLatin1(noms[i]), 13, a.Data + 48 * i);
                conv_string_byte(QStringLiteral("Libellé"), 30, a.Data + 48 * i + 13);
            }
            a.Entete.Val_Retour = 0;
            a.Entete.Val_Retour2 = 3;
            a.Entete.Lg_Data = 3 * 48;
        });
        // Four records of 64 bytes, with the campaign name at offset 0 and the state at offset 36.
        // The state of row 2, for example, is at byte 2 * 64 + 36 = 164.
        server.on(Req_Etat_Faisceaux, [this](const Bloc_Echange&, Bloc_Echange& a) {
            for (int i = 0; i < 4; ++i) {
                conv_string_byte(QString::fromLatin1(faisceaux[i].campagne), 16, a.Data + 64 * i);
                a.Data[64 * i + 36] = faisceaux[i].etat;
            }
            a.Entete.Lg_Data = 256;
        });
        server.on(Req_Res_Glob, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Res_Glob(res, a);
        });
        // The command is accepted but changes neither faisceaux nor res, so the reading that
        // follows a stop or a resume still gives the states the test set up.
        server.on(Req_Cde_Campagne, [](const Bloc_Echange&, Bloc_Echange&) {});
        // The default synthesis is PROMO.3 running (state 2) on trunk group 1. A Jour of -1 means
        // that there is no stop date.
        res.Faisceau = 1;
        conv_string_byte(QStringLiteral("PROMO.3"), 32, res.Libelle);
        res.Etat = 2;
        res.Jour = -1;
    }

    // Show makes the screen send its opening requests, so a test that needs other trunk groups or
    // other handlers at opening must set them before its first call. Further calls give the same
    // instance until it is unloaded, which the printing tests count on when they unfold a row
    // through one call and read it through the next.
    VEREStat& ecran()
    {
        VEREStat& f = plat::formInstance<VEREStat>()();
        f.Show();
        return f;
    }

    // The request codes in order of arrival since the log was last cleared. Comparing the whole
    // list also catches a request too many or one out of order, which a count for one code would
    // miss.
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const Bloc_Echange& b : server.received())
            c.push_back(b.Entete.Code_Requete);
        return c;
    }

    // Rows 0 and 2 are busy, rows 1 and 3 idle. The highest busy one is row 2, hence RAPPEL.1 as
    // the campaign chosen at opening.
    Faisceau_Essai faisceaux[4] = {{"PROMO.3", 2}, {"", 0}, {"RAPPEL.1", 2}, {"", 0}};
    Res_Glob res{};
};

// Builds one record of a results file. The calls are ranked from 1 and placed a minute apart, so
// three calls give ranks 1, 2, 3 at 10:00, 10:01, 10:02. The count is not checked here: it must
// fit the record's Appels array, and stay at ten or fewer for the 10:0x times that the PDF tests
// search for.
Desti Destinataire(const char* numero, int appels, const char* reference = "")
{
    Desti d{};
    conv_string_byte(QString::fromLatin1(numero), Largeur_Numero_Liste2, d.Destinataire.Numero);
    conv_string_byte(QStringLiteral("Client"), Largeur_Libelle_Liste2, d.Destinataire.Libelle);
    d.Destinataire.Type = 1;
    d.Destinataire.Application = -1;
    d.Destinataire.Information = -1;
    conv_string_byte(QString::fromLatin1(reference), Largeur_Reference_Liste2,
                     d.Destinataire.Reference_1);
    // State 3 is exported as "Terminé" and state 1 as "Non Testé". States count from 1 while
    // Noms_Etats_Destinataire counts from 0, so state 1 is name 0.
    d.Etat = appels > 0 ? 3 : 1;
    d.Nb_Appels = static_cast<uint8_t>(appels);
    for (int j = 0; j < appels; ++j) {
        d.Appels[j].Rang = j + 1;
        d.Appels[j].Heure = 10;
        d.Appels[j].Minute = static_cast<uint8_t>(j);
        d.Appels[j].Resultat = 2;
    }
    return d;
}

} // namespace

TEST_F(VEREStatTest, OpensOnTheHighestBusyTrunkGroupAfterTheListThenTheTrunkGroups)
{
    VEREStat& f = ecran();
    // The opening reads the list and the trunk groups only. The synthesis and the destinations are
    // not asked for until their tab or selector is used.
    EXPECT_EQ(codes(), (std::vector<int>{Req_Liste_Camp, Req_Etat_Faisceaux}));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Statistiques de l'Automate d'Appel"));
    EXPECT_EQ(f.TabaapSTAT->currentIndex(), 0);
    ASSERT_EQ(f.Combo1->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(f.Combo1->itemText(i), f.Combo2->itemText(i));
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    EXPECT_EQ(f.Combo2->currentText().trimmed(), QStringLiteral("RAPPEL.1"));
    // The state texts keep their padding blanks: state 0 is sixteen blanks rather than an empty
    // string, and "EN COURS" is filled up to twelve characters. Comparisons elsewhere in these
    // tests have to include the blanks.
    EXPECT_EQ(f.Etats_Campagne[0], QString(16, u' '));
    EXPECT_EQ(f.Etats_Campagne[2], QStringLiteral("EN COURS    "));
    EXPECT_EQ(f.Noms_Resultats_Appel[6], QStringLiteral("Evt. Spécifiq. 1"));
    EXPECT_EQ(f.Noms_Etats_Destinataire[0], QStringLiteral("Non Testé       "));
    EXPECT_EQ(f.Faisceau_Campagne, VEREStat::Aucun_Faisceau);
    EXPECT_TRUE(f.SSFrame1->isHidden());

    // An idle row names no campaign: a click on it asks nothing.
    server.clearLog();
    f.Nomc_Click(1);
    f.Nomc_Click(3);
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
    f.Nomc_Click(0);
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("PROMO.3"));
    // The two idle clicks left the log empty, so this single request comes from the click on row
    // 0: with the trunk-group tab in front, choosing a campaign reads that tab again.
    EXPECT_EQ(codes(), (std::vector<int>{Req_Etat_Faisceaux}));
}

TEST_F(VEREStatTest, NoBusyTrunkGroupOpensOnTheFirstCampaign)
{
    // The rows must be emptied before ecran(), because the campaign shown first is picked from the
    // answer read at opening. With no busy row the choice falls back to the first item of the
    // list.
    for (Faisceau_Essai& e : faisceaux)
        e = {"", 0};
    VEREStat& f = ecran();
    EXPECT_EQ(f.Campagne_Choisie(), QStringLiteral("PROMO.2"));
}

TEST_F(VEREStatTest, TrunkGroupStatesEnableTheirButtons)
{
    VEREStat& f = ecran();
    // The expected text and buttons for each state byte. Stop is offered for 1, 2 and 5, resume
    // for 3 alone, and neither for an idle or finished row. State 6 lies past the known names and
    // must give an empty text with both buttons off.
    const struct
    {
        uint8_t etat;
        const char* nom;
        bool arret;
        bool reprise;
    } cas[] = {{0, "                ", false, false},
               {1, "DIFFEREE    ", true, false},
               {2, "EN COURS    ", true, false},
               {3, "ARRETEE     ", false, true},
               {4, "TERMINEE    ", false, false},
               {5, "SUSPENDUE   ", true, false},
               {6, "", false, false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.etat);
        // Row 1 was idle at opening, so its name, text and buttons can only come from the refresh
        // below.
        faisceaux[1] = {"PROMO.3", c.etat};
        f.Rafraichit_Onglet(0);
        EXPECT_EQ(f.Nomc[1]->text(), QStringLiteral("PROMO.3"));
        EXPECT_EQ(f.Etatc[1]->text(), QString::fromUtf8(c.nom));
        EXPECT_EQ(f.Carret[1]->isEnabled(), c.arret);
        EXPECT_EQ(f.Creprise[1]->isEnabled(), c.reprise);
    }
    // A refusal is told and leaves the rows as they were.
    server.refuse(Req_Etat_Faisceaux, 65508);
    f.Rafraichit_Onglet(0);
    // The screen is the one the loop left, with no message shown so far. The one message counted
    // here therefore belongs to the refused refresh, and row 2 still has the name it was given
    // earlier.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR  (65508)"));
    EXPECT_EQ(f.Nomc[2]->text(), QStringLiteral("RAPPEL.1"));
}

TEST_F(VEREStatTest, SynthesisShowsTheGlobalResults)
{
    VEREStat& f = ecran();
    res.Etat = 3;
    res.Jour = 5;
    res.Mois = 3;
    res.Annee = 2004;
    res.Heure = 9;
    res.Minute = 7;
    // The fields are listed in the order of the Valeur labels. Field k receives k * 10, so that
    // two labels exchanged would show: Valeur[3] must read " 30", the value given to Nb_Termines.
    int32_t* champs[] = {&res.Nb_Destinataires,     &res.Nb_Appels,         &res.Nb_Non_Appeles,
                         &res.Nb_Termines,          &res.Nb_Max_Tentatives, &res.Nb_Ecoute_Complete,
                         &res.Nb_Ecoute_Incomplete, &res.Nb_Code_DTMF,      &res.Nb_Evenement_1,
                         &res.Nb_Evenement_2,       &res.Nb_Occupe,         &res.Nb_Non_Reponse,
                         &res.Nb_Modem_Fax,         &res.Nb_Anomalie};
    for (int k = 0; k < 14; ++k)
        *champs[k] = k * 10;
    // The last field is made negative to cover the sign position. A positive or zero number is
    // written with a leading blank, as in " 30", while a negative one has its minus sign there, as
    // in "-2".
    res.Nb_Anomalie = -2;
    f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    server.clearLog();
    f.Combo1_Click();
    // Combo1_Click also brings the synthesis tab to the front. The single request shows that the
    // change of tab does not read the same campaign a second time.
    ASSERT_EQ(codes(), (std::vector<int>{Req_Res_Glob}));
    const Bloc_Entete& e = server.last();
    // The name goes out filled with blanks to 16 bytes and closed by a zero: 7 characters, 9
    // blanks and the zero make the 17 bytes compared.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), 17),
              QByteArray("PROMO.3         \0", 17));
    EXPECT_EQ(e.Index_Debut, 1000);
    EXPECT_EQ(f.TabaapSTAT->currentIndex(), 1);
    EXPECT_EQ(f.Combo2->currentText().trimmed(), f.Combo1->currentText().trimmed());
    EXPECT_EQ(f.Label[31]->text(), QStringLiteral("PROMO.3"));
    EXPECT_EQ(f.Label[32]->text(), QStringLiteral("ARRETEE     "));
    // State 3 with a day set fills both masks. Every part is padded to two digits and the year
    // keeps its last two, so 5, 3, 2004 gives "05/03/04" and 9, 7 gives "09:07".
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("05/03/04"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("09:07"));
    EXPECT_FALSE(f.Carret[4]->isEnabled());
    EXPECT_TRUE(f.Creprise[4]->isEnabled());
    // The trunk group comes from the Faisceau field of the answer, and it is kept because a later
    // stop or resume from this tab sends it.
    EXPECT_EQ(f.Faisceau_Campagne, 1);
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(f.Valeur[static_cast<size_t>(k)]->text(), u' ' + QString::number(k * 10)) << k;
    EXPECT_EQ(f.Valeur[13]->text(), QStringLiteral("-2"));

    // A stopped campaign with no stop date, then a running one.
    res.Jour = -1;
    f.Rafraichit_Onglet(1);
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("__/__/__"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("__:__"));
    res.Etat = 2;
    // The day is put back on purpose: with a valid date in the answer, only the running state can
    // explain that the masks stay empty.
    res.Jour = 5;
    f.Rafraichit_Onglet(1);
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("__/__/__"));
    EXPECT_TRUE(f.Carret[4]->isEnabled());
    EXPECT_FALSE(f.Creprise[4]->isEnabled());

    // A refusal is told, and nothing of the campaign shown before stays.
    server.refuse(Req_Res_Glob, 65508);
    f.Rafraichit_Onglet(1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral(" Campagne spécifiée inexistante "));
    EXPECT_TRUE(f.Label[31]->text().isEmpty());
    EXPECT_TRUE(f.Label[32]->text().isEmpty());
    EXPECT_TRUE(f.Valeur[0]->text().isEmpty());
    EXPECT_FALSE(f.Carret[4]->isEnabled());
    EXPECT_FALSE(f.Creprise[4]->isEnabled());
    // The trunk group is forgotten with the rest. Were it kept, a stop from this tab would go out
    // with the trunk group of the campaign shown before.
    EXPECT_EQ(f.Faisceau_Campagne, VEREStat::Aucun_Faisceau);

    // An empty selector asks nothing.
    server.clearLog();
    f.Combo1->setCurrentText(QString());
    f.Rafraichit_Onglet(1);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(VEREStatTest, StopAndResumeSendTheRowsCampaignThenReadTheTabAgain)
{
    VEREStat& f = ecran();
    // Combo1 is set to a campaign other than the one on row 2, so the name sent below shows that a
    // row's button acts on its own row and not on the selector.
    f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    server.clearLog();
    f.Carret_Click(2);
    ASSERT_EQ(codes(), (std::vector<int>{Req_Cde_Campagne, Req_Etat_Faisceaux}));
    const Bloc_Entete& e = server.received()[0].Entete;
    // Trunk groups count from 1 in the request, so row 2 is sent as 3. Index_Debut tells the
    // order: 1 to stop, 2 to resume.
    EXPECT_EQ(e.Ident_Objet, 3);
    EXPECT_EQ(e.Index_Debut, 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), 17),
              QByteArray("RAPPEL.1        \0", 17));

    // From the synthesis tab: the trunk group that 211 gave, or 999 when it
    // was refused.
    f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    f.Rafraichit_Onglet(1);
    server.clearLog();
    // Button 4 is the synthesis tab's own, after 0 to 3 for the rows. It sends the trunk group
    // kept from the last synthesis, here the 1 of res.Faisceau, and it is the synthesis that is
    // read again afterwards.
    f.Creprise_Click(4);
    ASSERT_EQ(codes(), (std::vector<int>{Req_Cde_Campagne, Req_Res_Glob}));
    EXPECT_EQ(server.received()[0].Entete.Ident_Objet, 1);
    EXPECT_EQ(server.received()[0].Entete.Index_Debut, 2);
    server.refuse(Req_Res_Glob, 65508);
    f.Rafraichit_Onglet(1);
    // The refusal has done its work once the trunk group is forgotten. It is lifted so that the
    // stop below runs against a server that answers normally.
    server.stopRefusing();
    server.clearLog();
    hooks.shown.clear();
    // The handler is called directly, so it runs even though the refused synthesis has disabled
    // the button. With no trunk group known, 999 goes out in its place.
    f.Carret_Click(4);
    ASSERT_FALSE(server.received().empty());
    EXPECT_EQ(server.received()[0].Entete.Ident_Objet, 999);

    // A refused command is told; the tab is read all the same.
    server.refuse(Req_Cde_Campagne, 65508);
    server.clearLog();
    hooks.shown.clear();
    f.Carret_Click(4);
    EXPECT_EQ(codes(), (std::vector<int>{Req_Cde_Campagne, Req_Res_Glob}));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR  (65508)"));
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral(" Campagne spécifiée inexistante "));
}

TEST_F(VEREStatTest, DestinationsFoldAndUnfoldTheirCalls)
{
    VEREStat& f = ecran();
    TempDir dir;
    const QString chemin = dir.path() + QStringLiteral("/PROMO.3");
    {
        // No call, one call and three calls, to cover the three layouts. A destination takes one
        // row for its last call and one more for each earlier call: with the header, 1 + 1 + 1 + 3
        // = 6 rows.
        const Desti d[] = {Destinataire("0102030405", 0), Destinataire("0102030406", 1),
                           Destinataire("0102030407", 3)};
        // The block ends the life of the QFile, which closes it and writes out its buffer before
        // Remplit_Destinataires reads the same path.
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(Ecrit_Fichier_Resultats(d));
    }
    // The answer announces more destinations than the file holds.
    f.Remplit_Destinataires(chemin, Version_Resultats, Nb_Appels_Desti, 10);
    ASSERT_EQ(f.FGdesti->Rows(), 6);
    // "=" marks a destination with nothing to unfold, which is the case with no call and with one.
    // "+" marks a folded one and "-" an unfolded one. Call rows have a blank.
    const char* marques[] = {"=", "=", "+", " ", " "};
    for (int r = 1; r < 6; ++r)
        EXPECT_EQ(f.FGdesti->TextMatrix(r, 0), QString::fromLatin1(marques[r - 1])) << r;
    // The destination's own row holds its last call, rank 3, so the rows below go back in time
    // with ranks 2 and 1.
    EXPECT_EQ(f.FGdesti->TextMatrix(4, 5), QStringLiteral("2"));
    EXPECT_EQ(f.FGdesti->TextMatrix(5, 5), QStringLiteral("1"));
    // A folded call row stays in the grid with a height of 0. Rows() does not change with folding,
    // and row numbers stay valid whatever is unfolded.
    EXPECT_EQ(f.FGdesti->RowHeight(4), 0);
    EXPECT_EQ(f.FGdesti->RowHeight(5), 0);
    EXPECT_GT(f.FGdesti->RowHeight(3), 0);

    // Row 0 and a destination with nothing to fold: nothing changes.
    f.FGdesti_Click(0);
    f.FGdesti_Click(1);
    EXPECT_EQ(f.FGdesti->TextMatrix(1, 0), QStringLiteral("="));
    EXPECT_EQ(f.FGdesti->RowHeight(4), 0);
    f.FGdesti_Click(3);
    EXPECT_EQ(f.FGdesti->TextMatrix(3, 0), QStringLiteral("-"));
    EXPECT_GT(f.FGdesti->RowHeight(4), 0);
    EXPECT_GT(f.FGdesti->RowHeight(5), 0);
    EXPECT_FALSE(f.FGdesti->isRowHidden(3));
    // A call row acts on its destination.
    f.FGdesti_Click(5);
    EXPECT_EQ(f.FGdesti->TextMatrix(3, 0), QStringLiteral("+"));
    EXPECT_EQ(f.FGdesti->RowHeight(4), 0);
    EXPECT_TRUE(f.FGdesti->isRowHidden(4));

    // A file that is not a results file: the header row alone, and why.
    {
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write("pas un fichier de résultats");
    }
    f.Remplit_Destinataires(chemin, Version_Resultats, Nb_Appels_Desti, 3);
    EXPECT_EQ(f.FGdesti->Rows(), 1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    // The message must name the file that could not be read.
    EXPECT_TRUE(hooks.shown[0].text.contains(chemin)) << hooks.shown[0].text.toStdString();
}

TEST_F(VEREStatTest, RefusedOrEmptyOrUnsafeResultsLeaveTheHeaderRow)
{
    VEREStat& f = ecran();
    uint16_t nombre = 3;
    // The count is captured by reference, so each case below changes the answer by assigning
    // nombre, without another handler.
    server.on(Req_Res_Desti, [&nombre](const Bloc_Echange&, Bloc_Echange& a) {
        Reponse_Res_Desti r{};
        conv_string_byte(QStringLiteral("/RESULTATS/PROMO.3"), 32, r.Chemin);
        r.Version = Version_Resultats;
        r.Appels_Par_Desti = Nb_Appels_Desti;
        r.Nb_Destinataires = nombre;
        a.Entete.Lg_Data = Wr_Reponse_Res_Desti(r, a);
    });
    Session().Path_Temp = QStringLiteral("/nonexistent-folder-of-test");
    // A refusal and a name with a path in it must each give one message. A count of 0 is a normal
    // answer, and gives an empty grid without a word.
    const struct
    {
        const char* nom;
        const char* campagne;
        uint16_t nombre;
        int refus;
        bool message;
    } cas[] = {{"refused", "PROMO.3", 3, 65508, true},
               {"count 0", "PROMO.3", 0, 0, false},
               {"no plain name", "../PROMO.3", 3, 0, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // A row left from an earlier campaign. Without it the grid would already hold its header
        // alone, and the row count below would prove nothing.
        f.FGdesti->AddItem(QStringLiteral("+\tancienne"));
        // Lifts the refusal of the case before, which would otherwise hold for all the cases that
        // follow.
        server.stopRefusing();
        if (c.refus != 0)
            server.refuse(Req_Res_Desti, c.refus);
        nombre = c.nombre;
        hooks.shown.clear();
        server.clearLog();
        f.Combo2->setCurrentText(QString::fromLatin1(c.campagne));
        f.Combo2_Click();
        const bool sur = std::strcmp(c.nom, "no plain name") != 0;
        // A name the local file cannot take is not asked for.
        EXPECT_EQ(codes(), sur ? std::vector<int>{Req_Res_Desti} : std::vector<int>{});
        if (sur) {
            EXPECT_EQ(server.last().Index_Debut, 1000);
        }
        // The choice stands even when its results cannot be shown, so the selector and the chosen
        // campaign agree with what the operator picked.
        EXPECT_EQ(f.Campagne_Choisie(), QString::fromLatin1(c.campagne));
        EXPECT_EQ(f.FGdesti->Rows(), 1);
        EXPECT_EQ(hooks.shown.size(), c.message ? 1u : 0u);
        if (!sur) {
            EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("../PROMO.3")));
        }
    }
}

// Choosing another campaign whose answer is refused or short: by the time
// the operator reads why, the screen shows the chosen campaign and nothing
// of the one shown before.
TEST_F(VEREStatTest, AnAnswerThatCannotBeShownEmptiesTheScreenBeforeItsMessage)
{
    server.on(Req_Res_Desti, [](const Bloc_Echange&, Bloc_Echange& a) {
        Reponse_Res_Desti r{};
        conv_string_byte(QStringLiteral("/RESULTATS/PROMO.3"), 32, r.Chemin);
        r.Nb_Destinataires = 3;
        a.Entete.Lg_Data = Wr_Reponse_Res_Desti(r, a);
    });
    const struct
    {
        const char* nom;
        int requete;
        bool refusee; // else answered short
        // Chosen elsewhere (a trunk group's row, the synthesis tab), then
        // the tab clicked; else chosen in the tab's own selector.
        bool par_onglet;
        const char* message;
    } cas[] = {
        {"211 refused", Req_Res_Glob, true, false, " Campagne spécifiée inexistante "},
        {"211 short", Req_Res_Glob, false, false, "La réponse du serveur est incomplète"},
        {"211 refused, tab clicked", Req_Res_Glob, true, true, " Campagne spécifiée inexistante "},
        {"214 refused", Req_Res_Desti, true, false, " Campagne spécifiée inexistante "},
        {"214 short", Req_Res_Desti, false, false, "La réponse du serveur est incomplète"},
        {"214 refused, tab clicked", Req_Res_Desti, true, true, " Campagne spécifiée inexistante "},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        VEREStat& f = ecran();
        // State 3 with a day set fills the date and enables resume. The screen then has something
        // to lose, and the ASSERTs below check that it really shows it before the failing answer
        // comes.
        res.Etat = 3;
        res.Jour = 5;
        res.Nb_Destinataires = 258;
        // PROMO.3 shown whole first.
        server.stopRefusing();
        f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
        f.Combo1_Click();
        ASSERT_EQ(f.Valeur[0]->text(), QStringLiteral(" 258"));
        ASSERT_EQ(f.MaskEdBox1->text().front(), u'0');
        ASSERT_TRUE(f.Creprise[4]->isEnabled());
        // Stands for the destinations of PROMO.3, so that the grid too has a row to lose.
        f.FGdesti->AddItem(QStringLiteral("+\tPROMO.3"));
        const int onglet = c.requete == Req_Res_Glob ? 1 : 2;
        if (c.par_onglet) {
            // RAPPEL.1 is chosen from a tab other than the one under test: on row 2 of the trunk
            // groups for the synthesis, or in the synthesis selector for the destinations. The tab
            // under test still holds PROMO.3 when it is clicked.
            if (onglet == 1) {
                f.TabaapSTAT_Click(0);
                f.Nomc_Click(2);
            } else {
                f.Combo1->setCurrentIndex(2);
                f.Combo1_Click();
            }
            ASSERT_EQ(f.Campagne_Choisie(), QStringLiteral("RAPPEL.1"));
            ASSERT_NE(f.TabaapSTAT->currentIndex(), onglet);
        }

        // The failure is set only now, because the steps above need full answers to show PROMO.3
        // and to choose RAPPEL.1.
        if (c.refusee) {
            server.refuse(c.requete, 65508);
        } else {
            server.on(c.requete,
                      [](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Lg_Data = 8; });
        }
        // What the screen shows while the message is up.
        struct
        {
            QString combo;
            QString libelle, etat, date, heure;
            QStringList valeurs;
            bool arret = true, reprise = true;
            int lignes = -1;
            int onglet = -1;
        } vu;
        hooks.shown.clear();
        // The screen is sampled from inside the message. Looking after the click would be too
        // late, since a screen emptied only once the message is closed would look the same by
        // then.
        hooks.onShown = [&](const plat::TestHooks::Shown&) {
            vu.combo =
                c.requete == Req_Res_Glob ? f.Combo1->currentText() : f.Combo2->currentText();
            vu.libelle = f.Label[31]->text();
            vu.etat = f.Label[32]->text();
            vu.date = f.MaskEdBox1->text();
            vu.heure = f.MaskEdBox2->text();
            for (const QLabel* v : f.Valeur)
                vu.valeurs << v->text();
            vu.arret = f.Carret[4]->isEnabled();
            vu.reprise = f.Creprise[4]->isEnabled();
            vu.lignes = f.FGdesti->Rows();
            vu.onglet = f.TabaapSTAT->currentIndex();
        };
        if (c.par_onglet) {
            f.TabaapSTAT_Click(onglet);
        } else if (c.requete == Req_Res_Glob) {
            f.Combo1->setCurrentText(QStringLiteral("RAPPEL.1"));
            f.Combo1_Click();
        } else {
            f.Combo2->setCurrentText(QStringLiteral("RAPPEL.1"));
            f.Combo2_Click();
        }
        // The hook refers to vu, which lives for one turn of the loop, so it must be removed
        // before the turn ends.
        hooks.onShown = nullptr;
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_TRUE(hooks.shown[0].text.startsWith(QString::fromUtf8(c.message)))
            << hooks.shown[0].text.toStdString();
        EXPECT_EQ(vu.combo.trimmed(), QStringLiteral("RAPPEL.1"));
        EXPECT_EQ(vu.onglet, onglet) << "the message stands over the tab it is about";
        if (c.requete == Req_Res_Glob) {
            EXPECT_TRUE(vu.libelle.isEmpty()) << vu.libelle.toStdString();
            EXPECT_TRUE(vu.etat.isEmpty()) << vu.etat.toStdString();
            EXPECT_EQ(vu.date, QStringLiteral("__/__/__"));
            EXPECT_EQ(vu.heure, QStringLiteral("__:__"));
            // The joined text is empty only if every label is. On failure the values are printed
            // with "|" between them, which shows which label kept its number.
            EXPECT_EQ(vu.valeurs.join(QString()), QString()) << vu.valeurs.join(u'|').toStdString();
            EXPECT_FALSE(vu.arret);
            EXPECT_FALSE(vu.reprise);
        } else {
            EXPECT_EQ(vu.lignes, 1) << "the header row alone";
        }
        // Puts the full synthesis back after a short answer, because the next case starts by
        // showing PROMO.3 whole. Req_Res_Desti is not put back: the only case that follows "214
        // short" refuses it. A case added after it that needs a full 214 answer must register one.
        server.on(Req_Res_Glob, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Res_Glob(res, a);
        });
        // Each case starts on a newly opened screen, so nothing shown or chosen in one case
        // reaches the next.
        unloadAndFlush<VEREStat>();
    }
}

// A selector that shows a campaign chosen elsewhere (on the other tab's
// selector, or on a trunk group's row) shows it as its chosen item: leaving
// it, as a message box that opens does, asks the server nothing.
TEST_F(VEREStatTest, LeavingASelectorThatShowsAChoiceMadeElsewhereAsksNothing)
{
    // An answer with no destination gives no message and needs no file, so the choices below run
    // without either.
    server.on(Req_Res_Desti, [](const Bloc_Echange&, Bloc_Echange& a) {
        Reponse_Res_Desti r{};
        a.Entete.Lg_Data = Wr_Reponse_Res_Desti(r, a);
    });
    VEREStat& f = ecran();
    const struct
    {
        const char* nom;
        std::function<void()> choix;
        // The selector that was not used for the choice, given as a member pointer and resolved on
        // the screen inside the loop.
        QComboBox* VEREStat::*quitte;
        const char* campagne;
    } cas[] = {
        {"synthesis selector",
         [&] {
             f.Combo1->setCurrentIndex(1);
             f.Combo1_Click();
         },
         &VEREStat::Combo2, "PROMO.3"},
        {"destinations selector",
         [&] {
             f.Combo2->setCurrentIndex(0);
             f.Combo2_Click();
         },
         &VEREStat::Combo1, "PROMO.2"},
        {"trunk group row",
         [&] {
             f.TabaapSTAT_Click(0);
             f.Nomc_Click(2);
         },
         &VEREStat::Combo1, "RAPPEL.1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        c.choix();
        QComboBox* selecteur = f.*c.quitte;
        EXPECT_EQ(selecteur->currentText().trimmed(), QString::fromLatin1(c.campagne));
        // On an editable combo box, setCurrentText changes the edit text and leaves the current
        // index alone. Comparing the item at the index with the text shows that the item itself
        // was selected and that the text was not merely written over another one.
        EXPECT_EQ(selecteur->itemText(selecteur->currentIndex()), selecteur->currentText());
        server.clearLog();
        // The event goes straight to the edit field, with the reason Qt gives when another window
        // becomes active. The test needs no second window and does not depend on which one has the
        // focus.
        QFocusEvent sortie(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(selecteur->lineEdit(), &sortie);
        EXPECT_TRUE(server.received().empty());
        EXPECT_EQ(f.Campagne_Choisie(), QString::fromLatin1(c.campagne));
    }
}

TEST_F(VEREStatTest, ExportWritesEveryRowBelowTheHeader)
{
    // The dot of the campaign name becomes an underscore before the extension is added. A name
    // without a dot gives no file name at all.
    EXPECT_EQ(VEREStat::Nom_Export(QStringLiteral("PROMO.3")), QStringLiteral("PROMO_3.CSV"));
    EXPECT_EQ(VEREStat::Nom_Export(QStringLiteral("RELANCE.12")), QStringLiteral("RELANCE_12.CSV"));
    EXPECT_EQ(VEREStat::Nom_Export(QStringLiteral("PROMO")), QString());

    VEREStat& f = ecran();
    TempDir dir;
    const QString chemin = dir.path() + QStringLiteral("/PROMO.3");
    {
        // The reference holds the separator itself, so the export must put that field between
        // quotes to keep its columns in line.
        const Desti d[] = {Destinataire("0102030405", 0, "a;b"), Destinataire("0102030407", 2)};
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(Ecrit_Fichier_Resultats(d));
    }
    f.Remplit_Destinataires(chemin, Version_Resultats, Nb_Appels_Desti, 2);
    f.Combo2->setCurrentText(QStringLiteral("PROMO.3"));
    const QString sortie = dir.path() + QStringLiteral("/sortie.csv");
    hooks.nextSaveFile = sortie;
    f.Bouton_Click(1);
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.fileDialogs[0].title, QStringLiteral("Exporter la liste au format CSV"));
    EXPECT_EQ(hooks.fileDialogs[0].proposedName, QStringLiteral("PROMO_3.CSV"));
    QFile fichier(sortie);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    // The file is compared as bytes: é is the single byte E9, lines end in CR LF, and the padding
    // of the state texts is gone. The header row is not written, but the folded call row is,
    // although its height on the screen is 0. The second destination therefore gives two lines,
    // rank 2 first.
    EXPECT_EQ(fichier.readAll(),
              QByteArray("=;0102030405;Client;Standard;Non Test\xe9;;;;\"a;b\";;\r\n"
                         "+;0102030407;Client;Standard;Termin\xe9;2;10:01:00;Non r\xe9ponse;;;\r\n"
                         " ;;;;;1;10:00:00;Non r\xe9ponse;;;\r\n"));
}

// The results printed to PDF, on a campaign of 40 destinations of 3 calls
// each: 120 grid rows, 56 examined a page.
class ImpressionResultats : public VEREStatTest
{
protected:
    void SetUp() override
    {
        // The base SetUp comes first: it registers the answers that ecran() needs below.
        VEREStatTest::SetUp();
        pdf = dir.file(QStringLiteral("resultats.pdf"));
        hooks.printToPdf = pdf;
        std::vector<Desti> d;
        d.reserve(40);
        // The numbers run from 0102030400 to 0102030439. The common first eight digits are what
        // Lit_Pages searches for in the printed text.
        for (int i = 0; i < 40; ++i)
            d.push_back(Destinataire(
                QStringLiteral("01020304%1").arg(i, 2, 10, QLatin1Char('0')).toLatin1().constData(),
                3));
        const QString chemin = dir.file(QStringLiteral("PROMO.3"));
        QFile fichier(chemin);
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
        fichier.write(Ecrit_Fichier_Resultats(d));
        // Closed by hand because the QFile is still in scope when the grid is filled from the same
        // path.
        fichier.close();
        VEREStat& f = ecran();
        f.Remplit_Destinataires(chemin, Version_Resultats, Nb_Appels_Desti, 40);
        ASSERT_EQ(f.FGdesti->Rows(), 121);
        // The opening chose RAPPEL.1, while the printed title is expected to name PROMO.3.
        f.Combo1->setCurrentText(QStringLiteral("PROMO.3"));
    }

    // Prints the kind through the print frame's OK.
    void Imprime(int type)
    {
        // The kinds are 0 for the last calls only, 1 for the rows as they stand on the screen, and
        // 2 for every call. Button 0 opens the frame, the option must be set before the OK, and
        // the OK does the printing.
        VEREStat& f = ecran();
        f.Bouton_Click(0);
        f.SSOption1[static_cast<size_t>(type)]->setChecked(true);
        f.SSCommand1_Click(0);
    }

    // The column widths, taken before and after a print to check that the grid gets back the ones
    // it had.
    std::vector<int> Largeurs()
    {
        std::vector<int> l;
        l.reserve(static_cast<size_t>(ecran().FGdesti->Cols()));
        for (int c = 0; c < ecran().FGdesti->Cols(); ++c)
            l.push_back(ecran().FGdesti->ColWidth(c));
        return l;
    }

    struct Page
    {
        // The destinations printed with each marker, and the times.
        std::map<QChar, int> destinataires;
        int heures = 0;
        bool titre = false;
        bool entete = false;
    };

    std::vector<Page> Lit_Pages() const
    {
        // With MultilineOption, ^ matches at each line of the page. The marker must be the first
        // visible character of its line, directly before the number, so a dash in the title is not
        // counted.
        static const QRegularExpression destinataire(QStringLiteral(R"(^\s*(\S)\s+01020304\d\d\b)"),
                                                     QRegularExpression::MultilineOption);
        // The look-around on both sides refuses a time that touches another digit or colon, so a
        // time run together with its neighbour is not counted as a good one.
        static const QRegularExpression heure(QStringLiteral(R"((?<![\d:])10:0\d:00(?![\d:]))"));
        std::vector<Page> pages;
        for (const QString& texte : Pages(pdf)) {
            Page p;
            for (auto it = destinataire.globalMatch(texte); it.hasNext();)
                ++p.destinataires[it.next().captured(1).front()];
            for (auto it = heure.globalMatch(texte); it.hasNext(); it.next())
                ++p.heures;
            p.titre =
                texte.contains(QStringLiteral("STATISTIQUES DE L'AUTOMATE D'APPEL - PROMO.3"));
            p.entete = texte.contains(QStringLiteral("Numéro")) &&
                       texte.contains(QStringLiteral("Compte-Rendu"));
            pages.push_back(p);
        }
        return pages;
    }

    TempDir dir;
    QString pdf;
};

TEST_F(ImpressionResultats, EachKindPrintsItsRowsFiftySixGridRowsAPage)
{
    // Destination 2 (row 4) unfolded on the screen.
    ecran().FGdesti_Click(4);
    ASSERT_EQ(ecran().FGdesti->TextMatrix(4, 0), QStringLiteral("-"));
    // Rows 1 to 56 hold the destinations starting at 1, 4, ... 55, which is 19, and rows 57 to 112
    // those from 58 to 112, again 19. The last 2 start at 115 and 118. Kind 2 prints a time on
    // every row: 56, 56, 8. Kind 1 adds the two unfolded calls on page 1: 19 + 2 = 21 times, with
    // 18 "+" and one "-".
    const struct
    {
        int type;
        // Per page: the destinations with "+", with "-", and the times.
        std::vector<std::array<int, 3>> pages;
    } cas[] = {
        // Every call, markers "-": rows 1-56, 57-112, 113-120.
        {2, {{0, 19, 56}, {0, 19, 56}, {0, 2, 8}}},
        // The last calls only, markers "+", the call rows counted.
        {0, {{19, 0, 19}, {19, 0, 19}, {2, 0, 2}}},
        // As on the screen: the unfolded destination's two calls under it.
        {1, {{18, 1, 21}, {19, 0, 19}, {2, 0, 2}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.type);
        // Removes the previous kind's output, so that a print that wrote nothing cannot pass on an
        // older file.
        QFile::remove(pdf);
        Imprime(c.type);
        const std::vector<Page> pages = Lit_Pages();
        ASSERT_EQ(pages.size(), c.pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(i);
            // A copy, because operator[] on the map is not const. It also gives 0 for a marker
            // that the page does not have.
            Page p = pages[i];
            EXPECT_TRUE(p.titre);
            EXPECT_TRUE(p.entete);
            EXPECT_EQ(p.destinataires[u'+'], c.pages[i][0]);
            EXPECT_EQ(p.destinataires[u'-'], c.pages[i][1]);
            EXPECT_EQ(p.heures, c.pages[i][2]);
        }
        // No printed time falls on another's line.
        std::map<int, std::vector<double>> hauts;
        // Each printed row has one time, so two times at nearly the same height mean rows printed
        // over each other. The heights are sorted per page and neighbours must be more than 3
        // points apart.
        for (const Mot_Pdf& m : Mots(pdf)) {
            if (m.texte.startsWith(QStringLiteral("10:0")))
                hauts[m.page].push_back(m.haut);
        }
        for (auto& [page, h] : hauts) {
            std::sort(h.begin(), h.end());
            for (size_t k = 1; k < h.size(); ++k)
                EXPECT_GT(h[k] - h[k - 1], 3.0) << "page " << page;
        }
    }
    EXPECT_EQ(hooks.printDialogs, 3);
}

TEST_F(ImpressionResultats, TitleAndFirstMarkerStandAtTheirPlaces)
{
    // Printing must leave no trace on the grid: the widths are compared with these afterwards,
    // redraw must be on again and the hourglass gone.
    const std::vector<int> avant = Largeurs();
    hooks.printCopies = 3;
    Imprime(2);
    EXPECT_EQ(hooks.printedCopies, 3);
    EXPECT_EQ(Largeurs(), avant);
    EXPECT_TRUE(ecran().FGdesti->Redraw());
    EXPECT_FALSE(plat::hourglass());
    const QPrinter imprimante(QPrinter::HighResolution);
    // Twips in one printer pixel, at 1440 twips to the inch and rounded to a whole number. At 600
    // dots per inch, 2.4 gives 2. The marker is then expected at (325 + 4) / 20 = 16.45 points,
    // since 20 twips make a point.
    const int tppx = static_cast<int>(std::lround(1440.0 / imprimante.resolution()));
    const std::vector<Mot_Pdf> mots = Mots(pdf);
    // The first word of the text below `haut` points.
    const auto mot = [&mots](const QString& texte, double haut = 0) {
        const auto it = std::find_if(mots.begin(), mots.end(), [&](const Mot_Pdf& m) {
            return m.texte == texte && m.haut > haut;
        });
        return it == mots.end() ? Mot_Pdf{} : *it;
    };
    const Mot_Pdf titre = mot(QStringLiteral("STATISTIQUES"));
    ASSERT_EQ(titre.page, 1);
    EXPECT_NEAR(titre.haut, 500 / 20.0, 1.0);
    // Centred: as much room on its left as right of its last word.
    const Mot_Pdf fin = mot(QStringLiteral("PROMO.3"));
    EXPECT_NEAR(titre.gauche, titre.largeur_page - fin.droite, 1.0);
    // Row 1's fold marker, below the title's " - ".
    const Mot_Pdf marque = mot(QStringLiteral("-"), 1000 / 20.0);
    ASSERT_EQ(marque.page, 1);
    EXPECT_NEAR(marque.gauche, (325 + 2 * tppx) / 20.0, 1.0);
}

// A heading wider than its column goes over three lines, first word,
// second, rest, and the rows start below its last line.
TEST_F(ImpressionResultats, AWideHeadingWrapsAtItsBlanksAboveTheRows)
{
    // Column 5 holds the call ranks and is too narrow for these three words, so each one should
    // land on its own line.
    ecran().FGdesti->setTextMatrix(0, 5, QStringLiteral("Rang du dernier"));
    Imprime(0);
    std::vector<Mot_Pdf> lignes;
    double premiere_ligne = 0;
    for (const Mot_Pdf& m : Mots(pdf)) {
        // The headings are printed again on every page, and the later pages would add their own
        // copies of the three words.
        if (m.page != 1)
            continue;
        if (m.texte == u"Rang" || m.texte == u"du" || m.texte == u"dernier")
            lignes.push_back(m);
        if (m.texte == u"0102030400")
            premiere_ligne = m.haut;
    }
    ASSERT_EQ(lignes.size(), 3U);
    EXPECT_LT(lignes[0].haut, lignes[1].haut);
    EXPECT_LT(lignes[1].haut, lignes[2].haut);
    // If the first destination's number were not found, premiere_ligne would still be 0 and this
    // check would fail.
    EXPECT_LT(lignes[2].haut, premiere_ligne - 3);
}

TEST_F(ImpressionResultats, ACancelledDialogPrintsNothing)
{
    hooks.printAccepted = false;
    Imprime(2);
    EXPECT_EQ(hooks.printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(hooks.shown.empty());
    // The print frame is put away after a cancelled dialog too.
    EXPECT_TRUE(ecran().SSFrame1->isHidden());
}

TEST_F(ImpressionResultats, APrinterThatCannotStartSaysSoAndGivesTheGridBack)
{
    const std::vector<int> avant = Largeurs();
    // The folder "absent" is not created, so the PDF cannot be opened for writing and the print
    // fails at its start.
    hooks.printToPdf = dir.file(QStringLiteral("absent/resultats.pdf"));
    Imprime(0);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("L'impression n'a pas pu démarrer."));
    EXPECT_EQ(Largeurs(), avant);
    // In the language of the texts.
    QFile langue(Session().Fich_Langue);
    // The language file is written while the screen is already open. The second message must take
    // its text from it, and so cannot rely on a text fixed at opening.
    ASSERT_TRUE(langue.open(QIODevice::WriteOnly));
    langue.write("[Impression]\nimpossible=The print could not start.\n");
    langue.close();
    hooks.shown.clear();
    Imprime(0);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("The print could not start."));
    EXPECT_TRUE(ecran().FGdesti->Redraw());
    EXPECT_FALSE(plat::hourglass());
    EXPECT_FALSE(ecran().isUnloaded());
}

TEST_F(VEREStatTest, EnterClosesTheScreenAndStopsNothing)
{
    VEREStat& f = ecran();
    // Row 0 is running, so its stop button is enabled and can take the focus. Otherwise the key
    // press would prove nothing about the button.
    ASSERT_TRUE(f.Carret[0]->isEnabled());
    f.activateWindow();
    f.Carret[0]->setFocus();
    server.clearLog();
    // The key goes to the focused stop button itself, yet it must close the form without pressing
    // the button, so no campaign command may reach the server.
    QTest::keyClick(f.Carret[0], Qt::Key_Return);
    EXPECT_EQ(server.count(Req_Cde_Campagne), 0);
    EXPECT_FALSE(f.isVisible());
}
