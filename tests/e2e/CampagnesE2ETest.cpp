// The campaign module's lists and look-ups and the campaign picker against
// vsemu: the demo server, and test seeds written here.

#include "support/SeededEmulator.h"

#include <QJsonArray>
#include <QJsonObject>

#include "campaigns/FaaLstDs.h"
#include "campaigns/Module1.h"
#include "protocol/Requetes.h"
#include "session/Erreurs.h"
#include "support/Events.h"

namespace {

// Checks the campaign look-ups and the picker by what they ask the server and what they hand back.
// The look-up functions leave their texts in the shared Module1() state, which is reset before a
// test. The picker works through its Tag: ouvre() puts the mode word there before showing the
// form, and the chosen line replaces it when the operator confirms. The server has to be started
// and a session opened before either is used, and the tests that open several pickers unload one
// before the next.
class Campagnes : public SeededEmulator
{
protected:
    void SetUp() override
    {
        SeededEmulator::SetUp();
        Reinitialise_Module1();
    }
    void TearDown() override
    {
        // Unloads the forms while the base fixture is still in place.
        unloadAndFlush();
        SeededEmulator::TearDown();
    }

    // Opens the picker with the mode word and waits until it has read what
    // it shows.
    FaaLstDs& ouvre(const QString& mot)
    {
        FaaLstDs& p = plat::formInstance<FaaLstDs>()();
        // Set before Show(), because the form takes from the Tag what it has to list. The first
        // four letters give the mode; what follows, as in "CAMRPROMO" or "DAPP 592", narrows it.
        p.Tag = mot;
        p.Show();
        // Ready means that a mode has been chosen and the hourglass is gone, within ten seconds. A
        // timeout is reported but the form is still returned, as a function with a result cannot
        // use ASSERT.
        EXPECT_TRUE(
            waitFor([&] { return p.mode() != FaaLstDs::Aucun && !plat::hourglass(); }, 10000))
            << mot.toStdString();
        return p;
    }

    // Takes the raw bytes of the name with their padding, so the tests also check how a name is
    // filled up. The width must stay within the field; 32 is the largest used here.
    static QByteArray nom(const Bloc_Entete& e, int largeur)
    {
        return QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), largeur);
    }
};

TEST_F(Campagnes, DescriptorListsOfEachLengthTakeTheirPages)
{
    // A page holds 170 descriptors. 169 leave it short, which ends the list; 170 fill it, so a
    // second page must be asked for to learn that nothing follows; 171 put one line on that page.
    // An empty list still costs one request.
    const struct
    {
        int descripteurs;
        size_t pages;
    } cases[] = {{0, 1}, {169, 1}, {170, 2}, {171, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descripteurs);
        QJsonArray descripteurs;
        for (int i = 0; i < c.descripteurs; ++i) {
            descripteurs.append(
                QJsonObject{{"nom", QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'))},
                            {"libelle", QStringLiteral("Descripteur %1").arg(i)}});
        }
        // The server is started again with its own seed for each length, so the journal read below
        // holds the pages of this case alone.
        ASSERT_NO_FATAL_FAILURE(start(seed({{"descripteurs", descripteurs}})));
        FaaLstDs& p = ouvre(QStringLiteral("DESC"));
        const auto pages = journal(Req_Liste_Desc);
        ASSERT_EQ(pages.size(), c.pages);
        for (size_t i = 0; i < pages.size(); ++i) {
            // A page starts where the one before ended: index 0, then 170.
            EXPECT_EQ(pages[i].Index_Debut, static_cast<int>(i) * 170);
            EXPECT_EQ(pages[i].Nb_Max, 170);
        }
        ASSERT_EQ(p.List_Ds[0]->count(), c.descripteurs);
        if (c.descripteurs > 0) {
            const int dernier = c.descripteurs - 1;
            // A line is the name on 13 characters and the label on 30. With 171 descriptors the
            // last one is D00170, "Descripteur 170".
            EXPECT_EQ(
                p.List_Ds[0]->text(dernier),
                QStringLiteral("D%1").arg(dernier, 5, 10, QLatin1Char('0')).leftJustified(13) +
                    QStringLiteral("Descripteur %1").arg(dernier).leftJustified(30));
        }
        EXPECT_TRUE(hooks.shown.empty());
        unloadAndFlush<FaaLstDs>();
    }
}

TEST_F(Campagnes, LookUpsOnTheDemoServer)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("demo")));
    Etat_Module1& m = Module1();

    int32_t reference = -1;
    // Type 2 is an application. The reference goes in as -1 and comes back filled, while the
    // number and name are left in Module1().
    EXPECT_EQ(Rech_Objet_Campagne(2, reference, 540), 0);
    EXPECT_EQ(m.Num_Objet.texte(), QStringLiteral("540   "));
    EXPECT_EQ(m.Nom_Objet.texte().trimmed(), QStringLiteral("Campagne promo"));
    EXPECT_NE(reference, -1) << "the reference found is written back";

    // The last column is the number of requests expected. Identifier 20 is answered with 15
    // asterisks without asking the server; identifier 12 is asked for and comes back blank.
    const struct
    {
        int32_t identifiant;
        int32_t nature;
        QString libelle;
        size_t requetes;
    } informations[] = {
        {3, 2, "ASTREINTE", 1},
        {12, 1, "", 1}, // the erased pair of application 592
        {20, 2, QString(15, u'*'), 0},
    };
    for (const auto& c : informations) {
        SCOPED_TRACE(c.identifiant);
        const size_t avant = journal(Req_Info_Diffusion).size();
        int32_t nature = c.nature;
        EXPECT_EQ(Lit_Libelle_Information(c.identifiant, nature, 592), 0);
        EXPECT_EQ(m.Nom_Objet.texte().trimmed(), c.libelle);
        const auto vus = journal(Req_Info_Diffusion);
        ASSERT_EQ(vus.size(), avant + c.requetes);
        // Without a request the last journal entry would belong to the row before, so it is looked
        // at only when one was sent.
        if (c.requetes) {
            EXPECT_EQ(vus.back().Val_Retour, 2) << "nature 1 goes as 2";
        }
    }

    // Both rows answer 1 and differ in the label: an empty name gives an empty label with no
    // request, a name the server does not know gives 29 asterisks after one.
    const struct
    {
        QString liste;
        int32_t resultat;
        QString libelle;
        size_t requetes;
    } listes[] = {
        {"", 1, "", 0},
        {"ABSENTE.lst", 1, QString(29, u'*'), 1},
    };
    for (const auto& c : listes) {
        SCOPED_TRACE(c.liste.toStdString());
        const size_t avant = journal(Req_Lect_Liste).size();
        EXPECT_EQ(Lit_Libelle_Liste(c.liste), c.resultat);
        EXPECT_EQ(m.Lib_Liste.texte().trimmed(), c.libelle);
        EXPECT_EQ(journal(Req_Lect_Liste).size(), avant + c.requetes);
    }
    EXPECT_EQ(Lit_Libelle_Liste(QStringLiteral("CLIENTS.lst")), 0);
    EXPECT_FALSE(m.Lib_Liste.texte().trimmed().isEmpty());
    EXPECT_FALSE(m.Lib_Liste.texte().contains(u'*'));
    // The list name goes out on 13 characters: the 11 of "CLIENTS.lst" and two blanks.
    EXPECT_EQ(nom(journal(Req_Lect_Liste).back(), 13), QByteArray("CLIENTS.lst  "));

    // The demo has PROMO.1 to PROMO.3, so the next index is 4; it comes with a leading blank,
    // unlike the "1" given for an empty name.
    EXPECT_EQ(Lit_Indice_Campagne(QStringLiteral("PROMO")), QStringLiteral(" 4"));
    EXPECT_EQ(nom(journal(Req_Indice_Campagne).back(), 32), QByteArray("PROMO").leftJustified(32));
    EXPECT_EQ(Lit_Indice_Campagne(QString()), QStringLiteral("1"));
    // Still one request in the journal: the empty name was answered without asking the server.
    EXPECT_EQ(journal(Req_Indice_Campagne).size(), 1u);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Campagnes, ARefusedNextIndexIsShownAndAnswersOne)
{
    ASSERT_NO_FATAL_FAILURE(startEmulator(QStringLiteral("demo"), {"refuse:245,65534"}));
    login("7777");
    // The fallback is the same "1" as for an empty name, so the result alone does not reveal the
    // refusal; the message shown does.
    EXPECT_EQ(Lit_Indice_Campagne(QStringLiteral("PROMO")), QStringLiteral("1"));
    EXPECT_EQ(hooks.shown.size(), 1u);
}

TEST_F(Campagnes, UnknownObjectsGetTheirFillers)
{
    // The seed has just application 540 and cell 1, so the two numbers looked up below are unknown
    // to the server.
    const QJsonObject objets{
        {"applications", QJsonArray{QJsonObject{{"numero", 540}, {"nom", "Promo"}}}},
        {"cellules", QJsonArray{QJsonObject{{"numero", 1}, {"nom", "Accueil"}}}}};
    ASSERT_NO_FATAL_FAILURE(start(seed({{"objets", objets}})));
    // The number is laid out by type even when nothing is found: an application is filled with
    // blanks on the right, a cell with zeros on the left. The name becomes 16 or 29 asterisks.
    const struct
    {
        int32_t type;
        int32_t numero;
        QString num;
        QString libelle;
    } cases[] = {{2, 592, "592   ", QString(16, u'*')}, {0, 12, "000012", QString(29, u'*')}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.numero);
        int32_t reference = -1;
        EXPECT_EQ(Rech_Objet_Campagne(c.type, reference, c.numero), 3);
        EXPECT_EQ(Module1().Num_Objet.texte(), c.num);
        // The name field is 32 characters wide, so the 16 asterisks of an application are followed
        // by 16 blanks.
        EXPECT_EQ(Module1().Nom_Objet.texte(), c.libelle.leftJustified(32));
        EXPECT_EQ(reference, -1);
    }
    // One existence request for each look-up and no label request: an object that is not found
    // stops the look-up before its name is asked for.
    EXPECT_EQ(journal(Req_Existe).size(), 2u);
    EXPECT_TRUE(journal(Req_Libelle).empty());
}

TEST_F(Campagnes, PickerModesOnTheDemoServer)
{
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("demo")));
    const struct
    {
        QString mot;
        int code;
        QByteArray filtre;
        QStringList noms;
    } cases[] = {
        {"DESC", Req_Liste_Desc, "", {"FAXPUB", "MODELE.fdc", "PROMO", "RAPPEL"}},
        {"LIST", Req_Liste_Listes, "", {"ASTREINT.lst", "CLIENTS.lst", "VIP.lst"}},
        {"CAMRPROMO", Req_Liste_Camp_R, "PROMO", {"PROMO.1", "PROMO.2", "PROMO.3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mot.toStdString());
        FaaLstDs& p = ouvre(c.mot);
        const auto vus = journal(c.code);
        ASSERT_FALSE(vus.empty());
        // The filter travels on 13 characters, all blanks in the modes without one.
        EXPECT_EQ(nom(vus.back(), 13), c.filtre.leftJustified(13));
        QStringList noms;
        for (int i = 0; i < p.List_Ds[1]->count(); ++i)
            noms << p.List_Ds[1]->text(i).trimmed();
        // Sorted first, so the test checks which names are listed and not their order.
        noms.sort();
        EXPECT_EQ(noms, c.noms);
        p.List_Ds[0]->setCurrentRow(0);
        p.Bouton_Click(0);
        // The answer is the whole line: 13 characters of name and 30 of label. Row 0 of the two
        // lists stands for the same object, which the next check relies on.
        EXPECT_EQ(p.Tag.size(), 43);
        EXPECT_EQ(p.Tag.left(13).trimmed(), p.List_Ds[1]->text(0).trimmed());
        unloadAndFlush<FaaLstDs>();
    }

    // The radio-paging sequences of application 592: row 3, and the pair
    // left erased, which answers blanks.
    for (const auto& [ligne, reponse] :
         {std::pair{2, QStringLiteral("03") + QStringLiteral("BIP 3050").leftJustified(16)},
          std::pair{11, QStringLiteral("12") + QString(16, u' ')}}) {
        FaaLstDs& p = ouvre(QStringLiteral("DAPP 592"));
        // Rows count from 0 and sequences from 1: row 2 answers "03" and row 11 answers "12", each
        // followed by 16 characters of label.
        p.FGradio->setCurrentCell(ligne, 1);
        p.FGradio_DblClick();
        EXPECT_EQ(p.Tag, reponse);
        unloadAndFlush<FaaLstDs>();
    }
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Campagnes, ApplicationsOf540To570AreFoundPastTheFirstPage)
{
    // 157 applications before 539, 540, 570 and 571: those come on page 2.
    QJsonArray applications;
    // Numbers 100 to 256 make 157 applications, all below the range the picker shows, so the first
    // page adds no line to the list.
    for (int n = 100; n < 257; ++n)
        applications.append(QJsonObject{{"numero", n}, {"nom", QStringLiteral("Appli %1").arg(n)}});
    // 540 and 570 are the bounds of the range and belong to it; 539 and 571 lie just outside and
    // must be left out.
    for (int n : {539, 540, 570, 571})
        applications.append(QJsonObject{{"numero", n}, {"nom", QStringLiteral("Appli %1").arg(n)}});
    ASSERT_NO_FATAL_FAILURE(start(seed({{"objets", QJsonObject{{"applications", applications}}}})));
    FaaLstDs& p = ouvre(QStringLiteral("APPA"));
    const auto pages = journal(Req_Liste_Objets);
    ASSERT_EQ(pages.size(), 2u);
    // The second request starts at the number of applications already received, counting those
    // that were not listed.
    EXPECT_EQ(pages[1].Index_Debut, 157);
    ASSERT_EQ(p.List_Ds[0]->count(), 2);
    // The number takes 6 characters and the name 16, and the same 22 characters come back as the
    // answer below.
    EXPECT_EQ(p.List_Ds[0]->text(0), QStringLiteral("540   Appli 540       "));
    EXPECT_EQ(p.List_Ds[0]->text(1), QStringLiteral("570   Appli 570       "));
    EXPECT_TRUE(p.List_Ds[1]->text(1).startsWith(QStringLiteral("570 - ")));
    p.List_Ds[0]->setCurrentRow(1);
    p.Bouton_Click(0);
    EXPECT_EQ(p.Tag, QStringLiteral("570   Appli 570       "));
}

TEST_F(Campagnes, ListsAndLookUpsWhoseAnswersGoWrong)
{
    // The picker's modes and what each reads: the descriptors (220); the
    // applications of 540 to 570 (0); the radio-paging sequences of
    // application 592, found (1), then read (4). A line read is answered
    // as it was read; after a failed read only the sequence's number is
    // left to answer.
    const QString incomplete = QStringLiteral("La réponse du serveur est incomplète");
    // Taken from the program's own error texts, so the expected message follows any change in
    // their wording.
    const QString refus = Texte_Erreur(65511);
    const QString faxpub = QStringLiteral("FAXPUB       Publicité par télécopie       ");
    const QString promo = QStringLiteral("540   Campagne promo  ");
    const QString bip = QStringLiteral("03BIP 3050        ");
    // Each fault names the request it hits. A doubled answer changes nothing. A cut one shows the
    // incomplete message when the answer carries data. A refusal shows its text with 65511, while
    // 65535 passes without a message and just leaves nothing read.
    const struct
    {
        const char* faute;
        const char* mot;
        // The lines shown: descriptors, applications, or sequences with a
        // value.
        int lignes;
        // The start of the message shown; empty: none.
        QString message;
        // The answer of OK on the first line (the third sequence).
        QString reponse;
        // Stays "ASTREINTE" except when request 233 is cut or refused: that fault misses the
        // picker and strikes the look-up made after it.
        QString libelle; // of information 3 of application 592
    } cases[] = {
        {"double:220", "DESC", 4, "", faxpub, "ASTREINTE"},
        {"cut:220", "DESC", 0, incomplete, "", "ASTREINTE"},
        {"refuse:220,65535,1", "DESC", 0, "", "", "ASTREINTE"},
        {"double:233", "DESC", 4, "", faxpub, "ASTREINTE"},
        {"cut:233", "DESC", 4, incomplete, faxpub, ""},
        {"refuse:233,65535,1", "DESC", 4, "", faxpub, ""},
        {"double:0", "APPA", 3, "", promo, "ASTREINTE"},
        {"cut:0", "APPA", 0, incomplete, "", "ASTREINTE"},
        {"refuse:0,65511,1", "APPA", 0, refus, "", "ASTREINTE"},
        {"double:1", "DAPP 592", 15, "", bip, "ASTREINTE"},
        // 1's answer carries no data: half of it is the whole answer.
        {"cut:1", "DAPP 592", 15, "", bip, "ASTREINTE"},
        {"refuse:1,65511,1", "DAPP 592", 0, refus, "03", "ASTREINTE"},
        {"double:4", "DAPP 592", 15, "", bip, "ASTREINTE"},
        {"cut:4", "DAPP 592", 0, incomplete, "03", "ASTREINTE"},
        {"refuse:4,65511,1", "DAPP 592", 0, refus, "03", "ASTREINTE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mot) + " " + c.faute);
        ASSERT_NO_FATAL_FAILURE(startEmulator(QStringLiteral("demo"), {c.faute}));
        login("7777");
        // Cleared after the login, so the message count at the end covers the picker and the two
        // look-ups of this case.
        hooks.shown.clear();
        FaaLstDs& p = ouvre(QString::fromLatin1(c.mot));
        int lignes = p.List_Ds[0]->count();
        if (p.mode() == FaaLstDs::Sequences_Radio) {
            // Sequences are shown in a grid and not in the lists, so the lines are counted again
            // as the rows with text in column 2.
            lignes = 0;
            for (int i = 0; i < p.FGradio->rowCount(); ++i)
                lignes += !p.FGradio->item(i, 2)->text().trimmed().isEmpty();
            // Row 2 is the third sequence. Moving to the cell in code is not a click, so the click
            // handler is called as well.
            p.FGradio->setCurrentCell(2, 1);
            p.FGradio_Click();
        } else if (lignes > 0) {
            // With an empty list no row is chosen, and OK then answers an empty text in place of
            // the mode word.
            p.List_Ds[0]->setCurrentRow(0);
        }
        EXPECT_EQ(lignes, c.lignes);
        p.Bouton_Click(0);
        EXPECT_EQ(p.Tag, c.reponse);
        unloadAndFlush<FaaLstDs>();
        int32_t nature = 2;
        // Runs after the picker is gone, so it also shows that a doubled or cut answer has not put
        // the following exchanges out of step.
        Lit_Libelle_Information(3, nature, 592);
        EXPECT_EQ(Module1().Nom_Objet.texte().trimmed(), c.libelle);
        // The exchange after it gets its own answer.
        EXPECT_EQ(Lit_Indice_Campagne(QStringLiteral("PROMO")), QStringLiteral(" 4"));
        if (c.message.isEmpty()) {
            EXPECT_TRUE(hooks.shown.empty());
        } else {
            // A failure is told once, even though three operations follow one another in the case.
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(c.message))
                << hooks.shown[0].text.toStdString();
        }
    }
}

} // namespace
