// The mailbox's main page against vsemu's demo server: what a read asks
// for by mailbox type, a CSTA session's application mailbox, the write and
// its refusals, and the OK and Apply buttons in a recording object window.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <QDate>
#include <QPointer>
#include <QTest>

#include "emulator/Mailboxes.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Procedur.h"
#include "support/Appui.h"
#include "support/EmulatorFixture.h"
#include "support/FenetreObjetFactice.h"
#include "voicemail/FMV_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// Drives the mailbox page as an operator would and checks the outcome in three places: the
// requests the server logged, the record it stores and the messages shown. A test calls demarre()
// first, because lit() writes into the window installed there. lit() loads a mailbox into the
// record held by Messagerie(); the tests change that record, directly or through the page's boxes,
// then send it with Ecrit_BV() or a click on a window button. That record is state shared with the
// screens' code, so the fixture clears it before and after a test.
constexpr int Type_BV = 5;

class BoiteVocaleEcranE2E : public EmulatorFixture
{
protected:
    // The voicemail state outlives a fixture object, so a record or loaded tab from the test
    // before would show up here unless it is cleared.
    void SetUp() override
    {
        EmulatorFixture::SetUp();
        Reinitialise_Messagerie();
    }
    void TearDown() override
    {
        // The order counts: the forms go while the state they work on still exists, then the state
        // is cleared, and the base fixture is taken down last.
        unloadAndFlush();
        Reinitialise_Messagerie();
        EmulatorFixture::TearDown();
    }

    // The demo server with `faults`, a session opened with `code`, the
    // recording window in place and the main page shown first.
    void demarre(const QString& code = QStringLiteral("7777"), const QStringList& faults = {})
    {
        // A fatal failure leaves just this helper and not the test, which is why the tests wrap
        // their call to demarre() in the same macro.
        ASSERT_NO_FATAL_FAILURE(startDemo(faults));
        ASSERT_NO_FATAL_FAILURE(connecte(code));
        fenetre = new FenetreObjetFactice;
        fenetre->Installe();
        fenetre->show();
        // Both are set before the first lit(), so that the read finds the mailbox as the current
        // object and its main page marked as loaded.
        Session().Type_Objet_Courant = Mode_Boite_Vocale;
        Messagerie().Onglet_Charge[Onglet_BV] = 1;
    }

    // Looks the mailbox up and reads it, as the object window does.
    int32_t lit(int32_t numero)
    {
        int16_t type = Type_BV;
        const int32_t ref = Existe_Objet(numero, type);
        // EXPECT, because the ASSERT macros do not compile in a function that returns a value;
        // after a failed look-up the read below is still tried.
        EXPECT_GT(ref, 0) << numero;
        // Six digits with leading zeros: 12345 is entered as 012345, while 412002 stays as it is.
        fenetre->Choix_NBV->setText(QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
        EXPECT_TRUE(Lit_BV(ref));
        return ref;
    }

    static FMV_BV& page() { return plat::formInstance<FMV_BV>()(); }

    std::optional<Par_BV> stocke(int numero) const
    {
        // The stored mailbox also holds its statistics; they are dropped here, so comparisons bear
        // on the record alone. A mailbox the store does not have gives an empty optional.
        const auto m = stored<emu::StoredMailbox>(Type_BV, numero);
        if (!m)
            return std::nullopt;
        return m->record;
    }

    // The server keeps mailbox `numero` as it was.
    bool inchangee(int numero, const std::optional<Par_BV>& avant) const
    {
        const auto maintenant = stocke(numero);
        // Compares the whole record byte for byte. A mailbox absent before or after counts as a
        // failure, so a vanished record cannot pass for an unchanged one.
        return avant && maintenant && std::memcmp(&*maintenant, &*avant, sizeof(Par_BV)) == 0;
    }

    // The count includes what the login and earlier reads sent, so the tests take it before a step
    // and compare the difference after it.
    size_t nombre(int code) const { return journal(code).size(); }

    // Turns null by itself when the window is deleted, so a test that closes the window accepts
    // either a null pointer or isUnloaded().
    QPointer<FenetreObjetFactice> fenetre;
};

TEST_F(BoiteVocaleEcranE2E, AnAnsweringMailboxIsReadAlone)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    const size_t lus = nombre(Req_Lect_Objet);
    const size_t libelles = nombre(Req_Libelle);
    lit(412002);
    EXPECT_EQ(nombre(Req_Lect_Objet), lus + 1);
    // No label request at all: a mailbox of type 0 gives the page neither a list nor an
    // application to name.
    EXPECT_EQ(nombre(Req_Libelle), libelles);
    EXPECT_EQ(page().N_BV->text(), QStringLiteral("412002"));
    EXPECT_EQ(page().List_BVType->currentIndex(), 0);
    EXPECT_EQ(page().List_Langue->currentIndex(), 2);
    // The window's recorded calls are compared as a whole, so an extra call or a change of order
    // fails too.
    EXPECT_EQ(fenetre->journal, (std::vector<std::string>{"strip 0", "8", "7"}));
}

TEST_F(BoiteVocaleEcranE2E, AListMailboxAsksForItsListAndGreetings)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    const size_t avant = nombre(Req_Libelle);
    const int32_t ref = lit(413001);
    const Par_BV& b = Messagerie().Par_BV;
    auto libelles = journal(Req_Libelle);
    // Fatal, because the three entries after the earlier ones are indexed below: one for the list,
    // then one for each of the first two greeting slots.
    ASSERT_EQ(libelles.size(), avant + 3);
    // Points into libelles, so it must not be used once that vector is assigned again further
    // down.
    const Bloc_Entete* l = &libelles[avant];
    EXPECT_EQ(l[0].Type_Objet, 7);
    // The record keeps the reference as a signed number while the request carries it unsigned: a
    // stored -25536 would be asked for as 40000.
    EXPECT_EQ(l[0].Ident_Objet, static_cast<uint16_t>(b.Liste_Diffusion));
    EXPECT_EQ(l[1].Type_Objet, 1) << "slot 0 holds a prompt";
    EXPECT_EQ(l[1].Ident_Objet, b.Annonces[0].Reference);
    EXPECT_EQ(l[2].Type_Objet, 6) << "slot 1 holds an object of kind 6";
    EXPECT_EQ(l[2].Ident_Objet, b.Annonces[1].Reference);
    FMV_BV& f = page();
    EXPECT_TRUE(f.Lib_dif->text().startsWith(QStringLiteral("000003   ")))
        << f.Lib_dif->text().toStdString();
    for (QLabel* slot : f.libel) {
        // Characters 6 to 8 are the three blanks between a six-character number and its label, as
        // in the list's "000003   ".
        EXPECT_EQ(slot->text().mid(6, 3), QStringLiteral("   "));
        EXPECT_FALSE(slot->text().contains(u'*'));
    }
    // isVisibleTo() tells whether the frame would show once the page does, so the page itself need
    // not be on screen.
    EXPECT_TRUE(f.CadreType2->isVisibleTo(&f));

    // Without a list it asks nothing for it: the label empties.
    Messagerie().Par_BV.Liste_Diffusion = -1;
    // The -1 exists in memory alone until this write; the read after it brings it back from the
    // server and refreshes the label from it.
    ASSERT_TRUE(Ecrit_BV(ref));
    ASSERT_TRUE(Lit_BV(ref));
    libelles = journal(Req_Libelle);
    // The search starts after the three label requests checked above, so it covers just those
    // caused by the write and the second read.
    EXPECT_TRUE(std::none_of(libelles.begin() + static_cast<std::ptrdiff_t>(avant + 3),
                             libelles.end(),
                             [](const Bloc_Entete& e) { return e.Type_Objet == 7; }));
    EXPECT_TRUE(f.Lib_dif->text().isEmpty());
}

TEST_F(BoiteVocaleEcranE2E, ACstaSessionShowsAndWritesAnApplicationMailboxAsType1)
{
    ASSERT_NO_FATAL_FAILURE(demarre(QStringLiteral("2222")));
    // Fatal, because the type shown below depends on the kind of session; the code 2222 has to
    // open one whose line type is 2.
    ASSERT_EQ(Session().Type_Ligne, 2);
    const size_t lus = nombre(Req_Lect_Objet);
    const int32_t ref = lit(12345);
    // The count rises by one here, against two for the application mailbox read in a 7777 session
    // in the next test.
    EXPECT_EQ(nombre(Req_Lect_Objet), lus + 1) << "no application is read";
    EXPECT_EQ(Messagerie().Par_BV.Type_BV, 1);
    EXPECT_EQ(page().List_BVType->count(), 3);
    EXPECT_EQ(page().List_BVType->currentIndex(), 1);
    ASSERT_TRUE(Ecrit_BV(ref));
    // Nothing was edited, yet the store holds type 1: the write sends the record from
    // Messagerie(), where the read had left that type.
    EXPECT_EQ(stocke(12345)->Type_BV, 1);
}

TEST_F(BoiteVocaleEcranE2E, AnApplicationMailboxShowsItsApplication)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    const size_t lus = nombre(Req_Lect_Objet);
    lit(413006);
    const auto lectures = journal(Req_Lect_Objet);
    // Two reads: the mailbox, then the application it refers to, which is therefore the last entry
    // in the journal.
    ASSERT_EQ(lectures.size(), lus + 2);
    EXPECT_EQ(lectures.back().Type_Objet, 2);
    EXPECT_EQ(lectures.back().Ident_Objet, static_cast<uint16_t>(Messagerie().Par_BV.Application));
    EXPECT_TRUE(page().Lib_app->text().startsWith(QStringLiteral("10   ")))
        << page().Lib_app->text().toStdString();
    EXPECT_TRUE(page().CadreType3->isVisibleTo(&page()));
}

TEST_F(BoiteVocaleEcranE2E, TheWriteStoresTheWholeRecordDatedToday)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    const int32_t ref = lit(412002);
    FMV_BV& f = page();
    // The focus handlers are called by hand, since setText() moves no focus; between them they
    // stand for an operator entering the box, typing and leaving it.
    f.Champ_GotFocus(f.libelle);
    f.libelle->setText(QStringLiteral("Accueil Lyon"));
    f.Champ_LostFocus(f.libelle);
    const size_t lus = nombre(Req_Lect_Objet);
    const size_t ecrits = nombre(Req_Ecrit);
    ASSERT_TRUE(Ecrit_BV(ref));
    EXPECT_EQ(nombre(Req_Lect_Objet), lus + 1) << "the write reads the mailbox again";
    EXPECT_EQ(nombre(Req_Ecrit), ecrits + 1);
    const auto kept = stocke(412002);
    ASSERT_TRUE(kept);
    const Par_BV& b = Messagerie().Par_BV;
    // The comparison is with the record in memory after the write, so the date of the day has to
    // be in both.
    EXPECT_EQ(std::memcmp(&*kept, &b, sizeof b), 0) << "the server holds the 938 bytes";
    const QDate aujourdhui = QDate::currentDate();
    EXPECT_EQ(kept->Jour_Maj, aujourdhui.day());
    EXPECT_EQ(kept->Mois_Maj, aujourdhui.month());
    EXPECT_EQ(kept->Annee_Maj, aujourdhui.year());
    // The label is padded with blanks to its 16 characters: "Accueil Lyon" takes 12 and four
    // blanks follow.
    EXPECT_EQ(conv_t7300_string(kept->Libelle, 16), QStringLiteral("Accueil Lyon    "));
    EXPECT_EQ(Messagerie().Mode_Saisie_BV, Saisie_Existante);
}

// A mailbox whose durations and counts hold the extremes of their 16-bit
// fields, or values longer than their boxes, shows them whole; the focus
// passed through every box of the page and the mailbox written, it keeps
// them as read (the write dates the record today). A box typed over
// changes its own bytes only, and keys past its digits are refused.
TEST_F(BoiteVocaleEcranE2E, NumbersPassedThroughAreWrittenAsRead)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    // The untouched demo mailbox is the starting point of each round, so the values of one round
    // do not leak into the next.
    const auto demo = stored<emu::StoredMailbox>(Type_BV, 412002);
    ASSERT_TRUE(demo);
    // Puts the mailbox straight into the server's database file, under the key of its type and
    // number, with no write request. The next lit() then gets the extreme values from the server
    // as it would get those of an ordinary mailbox.
    const auto seme = [this](const emu::StoredMailbox& m) {
        emu::Store store;
        QString error;
        ASSERT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        ASSERT_TRUE(
            store.setRecord(QStringLiteral("enreg/%1").arg(Type_BV), QStringLiteral("412002"), m));
    };
    // The write stamps the current date, so the expected record needs the same three fields before
    // a byte comparison can hold.
    const auto date_du_jour = [](Par_BV& b) {
        const QDate aujourdhui = QDate::currentDate();
        b.Jour_Maj = static_cast<int16_t>(aujourdhui.day());
        b.Mois_Maj = static_cast<int16_t>(aujourdhui.month());
        b.Annee_Maj = static_cast<int16_t>(aujourdhui.year());
    };
    // Covers both ends of the signed 16-bit range, -1, zero, and values of one digit more than the
    // last row's 99. The 255 and 1275 of that last row are the durations a newly created mailbox
    // reads with.
    const struct
    {
        int16_t duree_bv, duree_msg, nb_msg, nb_archives;
    } extremes[] = {
        {1000, 1000, 100, 100},
        {0, 0, 0, 0},
        {-1, -1, -1, -1},
        {32767, 32767, 32767, 32767},
        {-32768, -32768, -32768, -32768},
        {255, 1275, 99, 99},
    };
    FMV_BV& f = page();
    f.show();
    f.activateWindow();
    // Real focus changes need an active window: without this wait the Tab keys below might not
    // reach the boxes.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    for (const auto& e : extremes) {
        SCOPED_TRACE(std::to_string(e.duree_bv) + " " + std::to_string(e.nb_msg));
        emu::StoredMailbox m = *demo;
        m.record.Duree_Max_BV = e.duree_bv;
        m.record.Duree_Max_Msg = e.duree_msg;
        m.record.Nb_Max_Msg = e.nb_msg;
        m.record.Nb_Max_Archives = e.nb_archives;
        ASSERT_NO_FATAL_FAILURE(seme(m));
        const int32_t ref = lit(412002);
        // The page need not show this particular value as a number, so the text is not compared;
        // the bytes written back still are.
        if (e.duree_bv != Duree_Max_BV_Vide) {
            EXPECT_EQ(f.DureeMaxBV->text(), QString::number(e.duree_bv));
        }
        EXPECT_EQ(f.NbMaxMsgTotal->text(), QString::number(e.nb_msg));
        // The result has to match the eight boxes listed. Going through a box without typing must
        // not rewrite its field from the text shown.
        EXPECT_EQ(Passe_Par_Tab({f.N_BV, f.libelle, f.Libelle_Abrege, f.CodeSecret, f.DureeMaxMsg,
                                 f.DureeMaxBV, f.NbMaxMsgTotal, f.NbMaxMsgArchive}),
                  8);
        ASSERT_TRUE(Ecrit_BV(ref));
        // Expected is the seeded record with nothing but the date changed, so a value cut or
        // clamped by its box would show up here.
        Par_BV attendu = m.record;
        date_du_jour(attendu);
        const auto apres = stocke(412002);
        ASSERT_TRUE(apres);
        EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
    }

    emu::StoredMailbox m = *demo;
    m.record.Nb_Max_Msg = 100;
    ASSERT_NO_FATAL_FAILURE(seme(m));
    const int32_t ref = lit(412002);
    f.Champ_GotFocus(f.NbMaxMsgTotal);
    // The caret goes to the end with nothing selected, so the "5" would be a fourth character. The
    // box refuses it and goes on showing the 100 it was given.
    f.NbMaxMsgTotal->end(false);
    QTest::keyClicks(f.NbMaxMsgTotal, QStringLiteral("5"));
    EXPECT_EQ(f.NbMaxMsgTotal->text(), QStringLiteral("100"));
    // With the text selected, typing replaces it: 7 and 8 are taken, 9 is one digit too many, and
    // 78 is what gets stored. The box shows a longer value but takes two typed digits.
    f.NbMaxMsgTotal->selectAll();
    QTest::keyClicks(f.NbMaxMsgTotal, QStringLiteral("789"));
    f.Champ_LostFocus(f.NbMaxMsgTotal);
    ASSERT_TRUE(Ecrit_BV(ref));
    Par_BV attendu = m.record;
    attendu.Nb_Max_Msg = 78;
    date_du_jour(attendu);
    const auto apres = stocke(412002);
    ASSERT_TRUE(apres);
    EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
}

TEST_F(BoiteVocaleEcranE2E, ARefusedReReadWritesNothing)
{
    // The first read is the page's, the second the write's.
    ASSERT_NO_FATAL_FAILURE(demarre(QStringLiteral("7777"), {QStringLiteral("refuse:4,0xFFFD,2")}));
    const int32_t ref = lit(412002);
    // Changed in memory alone, so the last check can tell whether the refused read has overwritten
    // the record.
    Messagerie().Par_BV.Classe_BV = 3;
    const auto avant = stocke(412002);
    const size_t ecrits = nombre(Req_Ecrit);
    EXPECT_FALSE(Ecrit_BV(ref));
    EXPECT_EQ(hooks.shown.size(), 1U);
    // The write begins by reading the mailbox again; when that read is refused it stops there,
    // before a write request goes out.
    EXPECT_EQ(nombre(Req_Ecrit), ecrits);
    EXPECT_TRUE(inchangee(412002, avant)) << "the store is unchanged";
    EXPECT_EQ(Messagerie().Par_BV.Classe_BV, 3) << "the operator's values stay";
}

TEST_F(BoiteVocaleEcranE2E, OkKeepsTheWindowUntilTheServerTakesTheMailbox)
{
    ASSERT_NO_FATAL_FAILURE(demarre(QStringLiteral("7777"), {QStringLiteral("refuse:3,0xFFFD,1")}));
    lit(412002);
    FMV_BV& f = page();
    f.Champ_GotFocus(f.libelle);
    f.libelle->setText(QStringLiteral("Standard"));
    f.Champ_LostFocus(f.libelle);
    const auto avant = stocke(412002);

    // Button 0 is OK, 1 is Cancel and 2 is Apply. The fault refuses just the first write, so the
    // same click gives both outcomes in this test.
    Clic_Bouton_Boite(0);
    EXPECT_EQ(hooks.shown.size(), 1U) << "the refusal is shown";
    ASSERT_TRUE(fenetre);
    EXPECT_FALSE(fenetre->isUnloaded()) << "a refused write keeps the window";
    EXPECT_EQ(fenetre->Choix_Libelle->text(), QStringLiteral("Standard"));
    EXPECT_TRUE(inchangee(412002, avant)) << "the store is unchanged";
    // The edit stays in the record after the refusal, so the second click sends it without the
    // label being typed again.
    EXPECT_EQ(conv_t7300_string(Messagerie().Par_BV.Libelle, 16),
              QStringLiteral("Standard        "));

    Clic_Bouton_Boite(0);
    EXPECT_TRUE(!fenetre || fenetre->isUnloaded()) << "the accepted write closes it";
    EXPECT_EQ(conv_t7300_string(stocke(412002)->Libelle, 16), QStringLiteral("Standard        "));
}

TEST_F(BoiteVocaleEcranE2E, ApplyNeedsAKnownNumberAndShowsTheNumberWritten)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    lit(412002);
    FMV_BV& f = page();
    const size_t lookups = nombre(Req_Existe);
    const size_t ecrits = nombre(Req_Ecrit);
    // No number, or not a number: nothing is asked, the operator is told.
    for (const char* numero : {"", "41a"}) {
        SCOPED_TRACE(numero);
        fenetre->Choix_NBV->setText(QString::fromLatin1(numero));
        hooks.shown.clear();
        Clic_Bouton_Boite(2);
        EXPECT_EQ(hooks.shown.size(), 1U);
        // Neither text leads to a look-up: the number is checked before the server is asked.
        EXPECT_EQ(nombre(Req_Existe), lookups);
    }
    // A number no mailbox has: told, nothing written.
    fenetre->Choix_NBV->setText(QStringLiteral("999999"));
    hooks.shown.clear();
    Clic_Bouton_Boite(2);
    EXPECT_EQ(hooks.shown.size(), 1U);
    // Here the writes are counted and not the look-ups, since the server has to be asked to find
    // out that the number is unknown.
    EXPECT_EQ(nombre(Req_Ecrit), ecrits);

    // The number of another mailbox, refused: the window keeps its number.
    fenetre->Choix_NBV->setText(QStringLiteral("412002"));
    // Two numbers are in play: Choix_NBV says which mailbox is written, N_BV holds the number the
    // record is to carry. 412001 already belongs to another mailbox, so the server refuses it.
    f.Champ_GotFocus(f.N_BV);
    f.N_BV->setText(QStringLiteral("412001"));
    f.Champ_LostFocus(f.N_BV);
    hooks.shown.clear();
    Clic_Bouton_Boite(2);
    EXPECT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(fenetre->Choix_NBV->text(), QStringLiteral("412002"));
    EXPECT_EQ(stocke(412002)->Numero_BV, 412002);

    // A free number is taken, and the window shows it once written.
    f.Champ_GotFocus(f.N_BV);
    f.N_BV->setText(QStringLiteral("412077"));
    f.Champ_LostFocus(f.N_BV);
    hooks.shown.clear();
    Clic_Bouton_Boite(2);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(fenetre->Choix_NBV->text(), QStringLiteral("412077"));
    // The mailbox is found under its new number, so the write has renumbered it in the store and
    // not just in the window.
    ASSERT_TRUE(stocke(412077));
    EXPECT_FALSE(fenetre->isUnloaded()) << "Apply keeps the window";

    // Cancel closes the window and writes nothing.
    const size_t ecrits_apres = nombre(Req_Ecrit);
    Clic_Bouton_Boite(1);
    EXPECT_TRUE(!fenetre || fenetre->isUnloaded());
    EXPECT_EQ(nombre(Req_Ecrit), ecrits_apres);
}

// A label typed longer than the mailbox record keeps stops at the field's
// width in the box: after Apply, the server stores what the box shows.
TEST_F(BoiteVocaleEcranE2E, ALabelTypedTooLongStopsWhereTheRecordDoes)
{
    ASSERT_NO_FATAL_FAILURE(demarre());
    lit(412001);
    FMV_BV& f = page();
    // One row for each label box: what is typed, what must remain, and where and how wide the
    // field is in the record. "DURANDS" has seven characters and keeps six; "Accueil Lyon
    // Nord-Est" has 21 and keeps 16.
    const struct
    {
        QLineEdit* boite;
        const char* tape;
        const char* garde;
        // Lambdas without captures convert to this pointer type. The pointer returned leads into
        // the record passed in, so that record has to outlive its use.
        const char* (*stocke)(const Par_BV&);
        int largeur;
    } cases[] = {
        {f.Libelle_Abrege, "DURANDS", "DURAND",
         [](const Par_BV& b) { return static_cast<const char*>(b.Libelle_Abrege); },
         static_cast<int>(sizeof(Par_BV::Libelle_Abrege))},
        {f.libelle, "Accueil Lyon Nord-Est", "Accueil Lyon Nor",
         [](const Par_BV& b) { return static_cast<const char*>(b.Libelle); },
         static_cast<int>(sizeof(Par_BV::Libelle))},
    };
    fenetre->Choix_NBV->setText(QStringLiteral("412001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tape);
        c.boite->setFocus();
        f.Champ_GotFocus(c.boite);
        c.boite->selectAll();
        // The keys go in one at a time over the selected text, so it is the box that has to turn
        // away the extra ones.
        QTest::keyClicks(c.boite, QString::fromLatin1(c.tape));
        EXPECT_EQ(c.boite->text().toStdString(), c.garde);
        f.Champ_LostFocus(c.boite);
        hooks.shown.clear();
        Clic_Bouton_Boite(2);
        EXPECT_TRUE(hooks.shown.empty());
        const auto kept = stocke(412001);
        ASSERT_TRUE(kept);
        // Both kept texts fill their field exactly, so the stored label has no trailing blanks and
        // can be compared untrimmed.
        EXPECT_EQ(conv_t7300_string(c.stocke(*kept), c.largeur).toStdString(),
                  c.boite->text().toStdString());
        EXPECT_EQ(c.boite->text().toStdString(), c.garde) << "the box shows what is stored";
    }
}

} // namespace
