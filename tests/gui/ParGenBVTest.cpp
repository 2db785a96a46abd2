// The general voicemail parameters against a scripted server: the record
// shown, the durations, thresholds and formats as the operator leaves them,
// the PABX type list, the writes and their refusals, the button panel that
// follows the page, and the way in from the main menu and back.

#include "support/ScriptedSession.h"

#include <array>
#include <cstring>
#include <vector>

#include <QApplication>
#include <QTest>

#include "menu/FMenuGeneral.h"
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "support/Appui.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/FMVParGen.h"

namespace {

// Plays both ends of the exchange: the read request is answered from par, the list request with
// two PABX types, and a write is decoded into ecrit. A test changes par before opening the screen,
// works the boxes, then compares ecrit with an expected copy of par. The handlers look at par when
// the request arrives, so a change made after opening is not seen by the form.
class ParGenBV : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Session().Profil_Acces = 7;
        // The texts are fixed-width and padded with blanks, without a terminator. par starts
        // zeroed, so every row is blanked before the few used ones are filled, which makes the
        // others read as no format.
        for (int i = 0; i < Nb_Formats_BV; ++i) {
            std::memset(par.Formats[i].Format, ' ', 6);
            std::memset(par.Formats[i].Libelle, ' ', 16);
        }
        std::memcpy(par.Formats[0].Format, "412xxx", 6);
        std::memcpy(par.Formats[0].Libelle, "Siege           ", 16);
        std::memcpy(par.Formats[11].Format, "0x    ", 6);
        // Sixteen different values, 0xA0 to 0xAF, so that a reserved byte lost or moved on the way
        // through the form shows in the byte comparison of the written record.
        for (int i = 0; i < 16; ++i)
            par.Reserve[i] = static_cast<uint8_t>(0xA0 + i);
        par.Duree_Min_Message = 3;
        par.Duree_Min_Silence = 2;
        // Out of range on purpose: the coding list has five entries, 0 to 4.
        par.Codage = 7;
        // The array takes the whole field, so its length must stay Nb_Seuils_BV. An entry of -1
        // stands for no threshold.
        const int16_t seuils[Nb_Seuils_BV] = {7, 15, 30, 60, 90, -1, -1};
        std::memcpy(par.Seuils, seuils, sizeof seuils);
        std::memcpy(par.Nom_Autocom, "DTMF standard   ", 16);
        par.Type_Autocom = 2;

        server.on(Req_Lect_Par_Gen_BV, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_Gen_BV(par, a);
        });
        server.on(Req_Liste_Autocom, [](const Bloc_Echange&, Bloc_Echange& a) {
            // The third text of an item carries the type, not the first: "Numerotation" has 000001
            // and 000003, and choosing it stores 3 in the record.
            Page_Liste(a, {{"000001", "Numerotation", "000003", ""},
                           {"000002", "DTMF standard", "000002", ""}});
        });
        server.on(Req_Ecr_Par_Gen_BV,
                  [this](const Bloc_Echange& req, Bloc_Echange&) { Rd_Par_Gen_BV(req, ecrit); });
    }

    FMVParGen& ouvre()
    {
        // The form is a shared instance, so a test that opens it several times must unload it
        // between cases to have the record read again.
        FMVParGen& f = plat::formInstance<FMVParGen>()();
        f.show();
        return f;
    }

    // Types a new text into a box and leaves it, as the operator does.
    static void saisit(FMVParGen& f, QLineEdit* champ, const QString& texte)
    {
        // The two handlers are called by hand around the change, in the order a real entry gives
        // them, so the window need not be active. setText sends no keys, so the filtering of typed
        // characters is tested with keyClicks instead.
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    Par_Gen_BV par{};
    Par_Gen_BV ecrit{};
};

TEST_F(ParGenBV, ShowsTheRecordAndTheTypeItRuns)
{
    FMVParGen& f = ouvre();
    // Stops the test before the two indexed reads below if a request is missing. The order matters
    // too: the record comes first, then the list of types.
    ASSERT_GE(server.received().size(), 2u);
    EXPECT_EQ(server.received()[0].Entete.Code_Requete, Req_Lect_Par_Gen_BV);
    EXPECT_EQ(server.received()[1].Entete.Code_Requete, Req_Liste_Autocom);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Messagerie vocale  - paramètres généraux"));
    EXPECT_EQ(f.STTab->currentIndex(), 0);
    EXPECT_EQ(f.STTab->tabText(1), QStringLiteral("Formats"));
    EXPECT_EQ(f.Duree[0]->text(), QStringLiteral("03"));
    EXPECT_EQ(f.Duree[1]->text(), QStringLiteral("02"));
    EXPECT_EQ(f.List_Codage->count(), 5);
    EXPECT_EQ(f.List_Codage->currentIndex(), 0) << "a coding of 7 shows as the first";
    EXPECT_EQ(f.record().Codage, 0) << "and is written so";
    EXPECT_EQ(f.Seuil[4]->text(), QStringLiteral("90"));
    EXPECT_TRUE(f.Seuil[5]->text().isEmpty()) << "-1 shows empty";
    EXPECT_EQ(f.N_BV1[0]->text(), QStringLiteral("412xxx"));
    EXPECT_EQ(f.Libelle_BV1[0]->text(), QStringLiteral("Siege"));
    EXPECT_EQ(f.N_BV1[11]->text(), QStringLiteral("0x"));
    EXPECT_TRUE(f.N_BV1[1]->text().isEmpty()) << "a row of blanks is no format";

    // The sorted types, the one the server runs first and selected: it keeps
    // the type.
    ASSERT_EQ(f.List_Autocom->count(), 3);
    // The entry ends with its type in six characters: "-00001" is the -1 found in the record
    // below. With this entry selected, the 2 that the server sent is replaced by -1.
    const QString courant = QStringLiteral("*** DTMF standard   ") + QString(17, u' ') + "-00001";
    EXPECT_EQ(f.List_Autocom->itemText(0), courant);
    EXPECT_EQ(f.List_Autocom->itemText(1),
              QStringLiteral("DTMF standard   ") + QString(30, u' ') + "000002");
    EXPECT_EQ(f.List_Autocom->currentIndex(), 0);
    EXPECT_EQ(f.record().Type_Autocom, -1);
    // Sorting puts "***" before "DTMF" and "DTMF" before "Numerotation", so index 2 is the item
    // the server listed first.
    f.List_Autocom->setCurrentIndex(2);
    EXPECT_EQ(f.record().Type_Autocom, 3);
    EXPECT_EQ(f.Tag, plat::tagYes);
}

// Each duration box stores its own field; a minimum silence of 0 typed or
// emptied is made 01 and refused (the press that left the box waits for the
// operator to see it); an emptied box that reads 00 is no correction.
TEST_F(ParGenBV, DurationsAndThresholdsAsTheyAreLeft)
{
    // Box 0 is the minimum message and box 1 the minimum silence; duree0 and duree1 are the texts
    // expected in both boxes afterwards. Typing 0 in box 1 gives 01 with a refusal, while emptying
    // box 0 gives 00 without one, as only the silence has a minimum of 1.
    const struct
    {
        int boite;
        const char* texte;
        const char* duree0;
        const char* duree1;
        bool refuse;
    } cases[] = {
        {1, "", "03", "01", true},  {1, "0", "03", "01", true},  {1, "5", "03", "05", false},
        {0, "", "00", "02", false}, {0, "7", "07", "02", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.boite) + " '" + c.texte + "'");
        FMVParGen& f = ouvre();
        EXPECT_EQ(Refus_De([&] {
                      saisit(f, f.Duree[static_cast<size_t>(c.boite)],
                             QString::fromLatin1(c.texte));
                  }),
                  c.refuse);
        EXPECT_EQ(f.Duree[0]->text(), QString::fromLatin1(c.duree0));
        EXPECT_EQ(f.Duree[1]->text(), QString::fromLatin1(c.duree1));
        // The record must agree with what is shown, also after a correction: "01" in the silence
        // box means 1 is stored, not the 0 that was typed.
        EXPECT_EQ(f.record().Duree_Min_Message, QString::fromLatin1(c.duree0).toInt());
        EXPECT_EQ(f.record().Duree_Min_Silence, QString::fromLatin1(c.duree1).toInt());
        // Each case must start again from 03 and 02 as read, not from the values the previous case
        // left.
        unloadAndFlush();
    }

    FMVParGen& f = ouvre();
    // An emptied threshold turns from 60 into -1, and a box that was empty takes a value, here
    // from -1 to 120.
    saisit(f, f.Seuil[3], QString());
    saisit(f, f.Seuil[5], QStringLiteral("120"));
    EXPECT_EQ(f.record().Seuils[3], -1);
    EXPECT_EQ(f.record().Seuils[5], 120);
}

TEST_F(ParGenBV, FormatBoxesTakeTheNumberingCharactersOnly)
{
    FMVParGen& f = ouvre();
    f.STTab->setCurrentIndex(1);
    // The box sits on the second page, so that page is shown and the window made active before
    // setFocus, which needs both to give the box real focus.
    QApplication::setActiveWindow(&f);
    QLineEdit* b = f.N_BV1[2];
    b->setFocus();
    QTest::keyClicks(b, QStringLiteral("4Z"));
    EXPECT_EQ(hooks.beeps, 1) << "Z is refused";
    QTest::keyClicks(b, QStringLiteral("x#"));
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(b->text(), QStringLiteral("4x#"));
    f.Champ_LostFocus(b);
    // Leaving the box pads the text with blanks to the six bytes of the field: three characters
    // typed, three blanks added.
    EXPECT_EQ(QByteArray(f.record().Formats[2].Format, 6), QByteArray("4x#   "));

    // An emptied format becomes six blanks, the same as a row never used, and not zero bytes.
    saisit(f, f.N_BV1[0], QString());
    EXPECT_EQ(QByteArray(f.record().Formats[0].Format, 6), QByteArray(6, ' '));
    saisit(f, f.Libelle_BV1[0], QStringLiteral("Direction"));
    EXPECT_EQ(QByteArray(f.record().Formats[0].Libelle, 16), QByteArray("Direction       "));
}

TEST_F(ParGenBV, ApplyWritesTheRecordWithItsReservedBytes)
{
    FMVParGen& f = ouvre();
    saisit(f, f.Seuil[0], QStringLiteral("10"));
    f.Boutons_Click(2);
    ASSERT_EQ(server.count(Req_Ecr_Par_Gen_BV), 1);
    EXPECT_EQ(server.last().Code_Requete, Req_Ecr_Par_Gen_BV);
    EXPECT_EQ(server.last().Type_Objet, 0);
    // The expected record is the one read, with three differences: the coding 7 the list does not
    // offer becomes 0, the threshold 7 becomes 10, and the type is -1 because the running PABX
    // type stays selected.
    Par_Gen_BV attendu = par;
    attendu.Codage = 0;
    attendu.Seuils[0] = 10;
    attendu.Type_Autocom = -1;
    // Compares the whole structure, so the reserved bytes, which no box shows, have to come back
    // as they were read.
    EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof ecrit), 0);
    EXPECT_TRUE(f.isVisible()) << "Apply stays";
}

// Durations and thresholds at the extremes of their 16-bit fields, or longer
// than their boxes, show whole, and formats and labels held in bytes that a
// text written back would change (zero bytes, an erased field) show as
// texts: the focus passed through every box and applied, the record is
// written as read, a minimum silence of 0 too. A threshold typed over
// changes its own value only, and keys past its digits go.
TEST_F(ParGenBV, NumbersPassedThroughAreWrittenAsRead)
{
    // None of these three fields is padded with blanks. Rebuilding them from the boxes would put
    // blanks in place of the zero or 0xFF bytes, and the comparison would fail.
    std::memcpy(par.Formats[2].Format, "41\0\0\0\0", 6);
    std::memset(par.Formats[3].Format, 0xFF, 6);
    std::memcpy(par.Formats[3].Libelle, "Annexe\0\0\0\0\0\0\0\0\0\0", 16);
    const struct
    {
        int16_t message, silence;
        std::array<int16_t, Nb_Seuils_BV> seuils;
    } extremes[] = {
        {1000, 100, {1000, 0, -1, 32767, -32768, 999, 100}},
        {0, 0, {0, 0, 0, 0, 0, 0, 0}},
        {-1, -1, {-1, -1, -1, -1, -1, -1, -1}},
        {32767, -32768, {-32768, 32767, 1, 2, 3, 4, 5}},
    };
    for (const auto& e : extremes) {
        SCOPED_TRACE(std::to_string(e.message) + " " + std::to_string(e.silence));
        // Set before opening, because the form reads the record as it loads.
        par.Duree_Min_Message = e.message;
        par.Duree_Min_Silence = e.silence;
        std::memcpy(par.Seuils, e.seuils.data(), sizeof par.Seuils);
        FMVParGen& f = ouvre();
        f.activateWindow();
        // Real focus moves are used here, and Tab moves the focus only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // Two digits are a minimum, not a limit: 0 shows as 00 and 1000 stays 1000.
        EXPECT_EQ(f.Duree[0]->text(), QStringLiteral("%1").arg(e.message, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(f.Seuil[0]->text(), e.seuils[0] == -1 ? QString() : QString::number(e.seuils[0]));
        std::vector<QLineEdit*> boites(f.Duree.begin(), f.Duree.end());
        boites.insert(boites.end(), f.Seuil.begin(), f.Seuil.end());
        // The count proves that every box was visited: two durations and seven thresholds make 9.
        // A box skipped by Tab would leave its pass-through untested.
        EXPECT_EQ(Passe_Par_Tab(boites), 2 + Nb_Seuils_BV);
        f.STTab->setCurrentIndex(1);
        boites.clear();
        for (int i = 0; i < Nb_Formats_BV; ++i)
            boites.insert(boites.end(), {f.N_BV1[i], f.Libelle_BV1[i]});
        EXPECT_EQ(Passe_Par_Tab(boites), 2 * Nb_Formats_BV);
        f.Boutons_Click(2);
        ASSERT_EQ(server.count(Req_Ecr_Par_Gen_BV), 1);
        Par_Gen_BV attendu = par;
        // A coding and a PABX type the lists do not offer are none.
        attendu.Codage = 0;
        attendu.Type_Autocom = -1;
        EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof ecrit), 0);
        unloadAndFlush<FMVParGen>();
        // The count of writes is expected to be 1 in each case, so the log must be emptied before
        // the next.
        server.clearLog();
    }

    // par still holds the last case of the loop, with its extreme durations and odd format bytes,
    // so the final comparison also covers those.
    par.Seuils[2] = 1000;
    FMVParGen& f = ouvre();
    f.Champ_GotFocus(f.Seuil[2]);
    // Puts the cursor after the last digit with nothing selected, so the 5 would be added to 1000
    // if the box had room. It already holds more than its three digits, so the key is dropped.
    f.Seuil[2]->end(false);
    QTest::keyClicks(f.Seuil[2], QStringLiteral("5"));
    EXPECT_EQ(f.Seuil[2]->text(), QStringLiteral("1000"));
    f.Seuil[2]->selectAll();
    // Typing replaces the selected text, and the box stops at three digits: 4567 leaves 456.
    QTest::keyClicks(f.Seuil[2], QStringLiteral("4567"));
    f.Champ_LostFocus(f.Seuil[2]);
    f.Boutons_Click(2);
    Par_Gen_BV attendu = par;
    attendu.Codage = 0;
    attendu.Type_Autocom = -1;
    attendu.Seuils[2] = 456;
    EXPECT_EQ(std::memcmp(&ecrit, &attendu, sizeof ecrit), 0);
}

TEST_F(ParGenBV, OkClosesOnlyAfterAnAcceptedWriteAndShowsTheMainMenu)
{
    FMVParGen& f = ouvre();
    saisit(f, f.Seuil[1], QStringLiteral("20"));
    server.refuse(Req_Ecr_Par_Gen_BV, Err_Format_BV_1);
    f.Boutons_Click(0);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_TRUE(hooks.shown.back().text.startsWith(
        QStringLiteral(" Le numéro de la boîte vocale n'est pas conforme")));
    // f refers to the shared instance, so the test has to stop here if the form was unloaded,
    // before the next line uses it.
    ASSERT_TRUE(plat::formInstance<FMVParGen>().loaded()) << "a refused write keeps the screen";
    EXPECT_EQ(f.Seuil[1]->text(), QStringLiteral("20"));

    server.stopRefusing();
    // The same form is pressed again without retyping, so the 20 that arrives shows the refused
    // write lost nothing. From here on f must not be used, as the form is unloaded.
    f.Boutons_Click(0);
    EXPECT_EQ(ecrit.Seuils[1], 20);
    EXPECT_FALSE(plat::formInstance<FMVParGen>().loaded());
    // Closing shows the voicemail menu.
    ASSERT_TRUE(plat::formInstance<FMVMenu>().loaded());
    EXPECT_TRUE(plat::formInstance<FMVMenu>()().isVisible());
}

TEST_F(ParGenBV, ARefusedReadOpensWithNothingToWrite)
{
    server.refuse(Req_Lect_Par_Gen_BV, Err_Acces_Disque);
    FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
    m.Show();
    ASSERT_TRUE(m.MNU_MV[2]->isEnabled()) << "the general parameters are built";
    m.MNU_MV_Click(2);
    ASSERT_TRUE(plat::formInstance<FMVParGen>().loaded()) << "the screen opens all the same";
    FMVParGen& f = plat::formInstance<FMVParGen>()();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(m.isVisible());
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    // No record was read, so there is nothing valid to send back: OK and Apply are disabled and
    // the list of types is not even requested.
    EXPECT_FALSE(f.parametres_lus());
    EXPECT_FALSE(f.Boutons[0]->isEnabled());
    EXPECT_FALSE(f.Boutons[2]->isEnabled());
    EXPECT_EQ(server.count(Req_Liste_Autocom), 0);
    // The handlers are called directly, past the disabled buttons, to check that they refuse by
    // themselves: no write goes out and OK does not close.
    f.Boutons_Click(2);
    f.Boutons_Click(0);
    EXPECT_EQ(server.count(Req_Ecr_Par_Gen_BV), 0);
    EXPECT_TRUE(plat::formInstance<FMVParGen>().loaded());
    // Cancel needs no record, so it remains the way out to the voicemail menu.
    f.Boutons_Click(1);
    EXPECT_FALSE(plat::formInstance<FMVParGen>().loaded());
    // loaded() is tested first, because asking for the instance would itself create the menu.
    EXPECT_TRUE(plat::formInstance<FMVMenu>().loaded() &&
                plat::formInstance<FMVMenu>()().isVisible());
}

TEST_F(ParGenBV, TheButtonsFollowThePageShown)
{
    FMVParGen& f = ouvre();
    // There is one panel of buttons for both pages, and it is moved into the container of the page
    // shown.
    EXPECT_EQ(f.Picture3->parentWidget(), f.Picture2[0]);
    f.STTab->setCurrentIndex(1);
    EXPECT_EQ(f.Picture3->parentWidget(), f.Picture2[1]);
    // Qt hides a widget when its parent changes, so the panel has to be shown again after each
    // move. Without that the buttons would vanish on the first change of page.
    EXPECT_TRUE(f.Boutons[0]->isVisibleTo(&f));
    f.STTab->setCurrentIndex(0);
    EXPECT_EQ(f.Picture3->parentWidget(), f.Picture2[0]);
    EXPECT_TRUE(f.Boutons[2]->isVisibleTo(&f));
}

} // namespace
