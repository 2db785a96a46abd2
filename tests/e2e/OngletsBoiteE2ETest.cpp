// The mailbox's announcements and operation pages and the general voicemail
// parameters against vsemu's demo server: what the pages show of a mailbox,
// the operator's edits written by the mailbox write, and the bytes
// the server then keeps; the general parameters' round trip, their checks
// and the server's refusals in both languages.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include <QApplication>
#include <QTest>

#include "emulator/Mailboxes.h"
#include "emulator/Records.h"
#include "protocol/ParBV.h"
#include "protocol/ParGenBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Demarrage.h"
#include "session/Enregistrement.h"
#include "session/FModifSup.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "support/Appui.h"
#include "support/Choix.h"
#include "support/ConsoleFixture.h"
#include "voicemail/FMVParGen.h"
#include "voicemail/FMV_Annonce.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/Messagerie.h"

namespace {

// The same kind goes into the reference lookup, the request header and the store lookup, so all
// three point at the same mailbox.
constexpr int Type_BV = 5;
// The demo's mailbox with announcement slots, options, storages, an
// application and an address.
constexpr int32_t Boite_Demo = 412001;
// No prompt holds this reference.
constexpr int16_t Annonce_Absente = 999;

class OngletsBoiteE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        // The mailbox record is shared by the whole process, and the tests edit it in place.
        // Without this reset, one test's edits would still be there for the next.
        Reinitialise_Messagerie();
    }

    // Reads mailbox `numero` into the shared record, as a mailbox read
    // does; returns its reference.
    static int32_t lit(int32_t numero)
    {
        int16_t type = Type_BV;
        // Requests name a mailbox by the server's reference and not by its number, so the number
        // is looked up first. A result that is not positive means there is no such mailbox.
        const int32_t ref = Existe_Objet(numero, type);
        EXPECT_GT(ref, 0);
        EXPECT_EQ(Lit_Enregistrement(Req_Lect_Objet, Messagerie().Par_BV, Rd_Par_BV, Refus::Affiche,
                                     parametres(ref)),
                  Issue::Acceptee);
        return ref;
    }

    static Parametres_Entete parametres(int32_t ref)
    {
        // Captures the reference by value, as the function returned here fills the header after
        // this call has ended.
        return [ref](Bloc_Entete& e) {
            e.Type_Objet = Type_BV;
            e.Ident_Objet = ref;
        };
    }

    // The bytes the server keeps for the mailbox, from `offset`.
    QByteArray octets(int32_t numero, int offset, int n) const
    {
        // Reads the emulator's store and not the console's record, so a write that never arrived
        // shows up. A missing mailbox gives an empty array, which fails the caller's comparison,
        // since ASSERT cannot be used in a function that returns a value.
        const auto kept = stored<emu::StoredMailbox>(Type_BV, numero);
        EXPECT_TRUE(kept);
        if (!kept)
            return {};
        // This constructor copies the bytes, which is needed because `kept` ends with the
        // function. The caller must keep offset + n inside the record.
        return QByteArray(reinterpret_cast<const char*>(&kept->record) + offset, n);
    }
    template <typename T> static QByteArray octets_de(const T& valeur)
    {
        return QByteArray(reinterpret_cast<const char*>(&valeur), sizeof valeur);
    }

    // Answers the next link question with button `bouton` (0 delete, 1
    // change, 2 quit).
    static void repond_lien(int bouton)
    {
        // Must be called before the click that raises the question, because the answer has to come
        // while that click is still running.
        whenVisible(forme<FModifSup>(),
                    [bouton] { plat::formInstance<FModifSup>()().Boutons_Click(bouton); });
    }
    // Types a text into a box of the general parameters and leaves it.
    static void saisit(FMVParGen& f, QLineEdit* champ, const QString& texte)
    {
        // setText moves no focus, so both focus handlers are called by hand. A correction made on
        // leaving the box, such as "0" becoming "01", is visible only after the second one.
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    std::optional<Par_Gen_BV> parametres_stockes() const
    {
        // Opens the emulator's database file directly, so the result is what was really stored,
        // whatever the console's form shows.
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.recordAs<Par_Gen_BV>(QStringLiteral("par_gen_bv"), emu::Record_Key);
    }
};

TEST_F(OngletsBoiteE2E, AnnouncementPicksReachTheServer)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const int32_t ref = lit(Boite_Demo);
    Par_BV& b = Messagerie().Par_BV;
    // These changes are made in the console's record only, before the form is built from it. The
    // server learns of them with Ecrit_BV below.
    b.Annonces[3] = {Annonce_BV_Message, 12};
    b.Annonces[4] = {Annonce_BV_Message, Annonce_Absente};
    // Not shown: it goes back as it is.
    b.Annonces[12] = {Annonce_BV_Message, 5};

    FMV_Annonce& f = plat::formInstance<FMV_Annonce>()();
    // The demo's slot 0 names a mailbox prompt (kind 6): a label, no number.
    EXPECT_TRUE(f.number[0]->text().isEmpty());
    EXPECT_EQ(f.libel[0]->text().trimmed(), QStringLiteral("Accueil messagerie standard"));
    EXPECT_EQ(f.number[1]->text(), QStringLiteral("17"));
    EXPECT_EQ(f.libel[1]->text().trimmed(), QStringLiteral("Laissez votre message"));
    EXPECT_EQ(f.number[3]->text(), QStringLiteral("12"));
    EXPECT_EQ(f.libel[3]->text().trimmed(), QStringLiteral("Tapez le n° de commande"));
    EXPECT_EQ(f.number[4]->text(), QStringLiteral("999"));
    EXPECT_EQ(f.libel[4]->text(), QStringLiteral("*****************")) << "refused: 17 stars";
    EXPECT_TRUE(hooks.shown.empty()) << "a refused label says nothing";

    // Row 3 picks the prompt it already has: the record stays the same, but the text goes from
    // "12" to the five-digit "00012". Row 1 answers delete, so no list follows and the slot
    // becomes {Annonce_BV_Vide, -1}. Row 9 starts with nothing linked, so no question is asked.
    const struct
    {
        int ligne;
        int lien; // answer to the link question, -1 none asked
        int32_t prompt;
        const char* numero;
        Annonce_BV slot;
    } edits[] = {
        {3, 1, 12, "00012", {Annonce_BV_Message, 12}},
        {1, 0, 0, "", {Annonce_BV_Vide, -1}},
        {4, 1, 21, "00021", {Annonce_BV_Message, 21}},
        {9, -1, 7, "00007", {Annonce_BV_Message, 7}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.ligne);
        // Both answers are set up before the button is pressed, as the question and the prompt
        // list come up inside bouton_Click.
        if (e.lien >= 0)
            repond_lien(e.lien);
        if (e.prompt > 0)
            choisitReference<FrmListSon>(e.prompt);
        f.bouton_Click(e.ligne);
        EXPECT_EQ(f.number[e.ligne]->text(), QString::fromLatin1(e.numero));
    }
    ASSERT_TRUE(Ecrit_BV(ref));

    // Slots that were not edited are expected as the shared record holds them. Slots 0 and 12 are
    // then set to fixed values, so a change to them in the record itself would also be noticed.
    Annonce_BV attendu[Nb_Annonces_BV];
    std::memcpy(attendu, b.Annonces, sizeof attendu);
    attendu[0] = {Annonce_BV_Objet, 1};
    attendu[12] = {Annonce_BV_Message, 5};
    for (const auto& e : edits)
        attendu[e.ligne] = e.slot;
    for (int s = 0; s < Nb_Annonces_BV; ++s) {
        SCOPED_TRACE(s);
        // The slots start at byte 726 and take four bytes each: slot 3 is at 738 and slot 12 at
        // 774.
        EXPECT_EQ(octets(Boite_Demo, 726 + 4 * s, 4), octets_de(attendu[s]));
    }
}

TEST_F(OngletsBoiteE2E, OperationSettingsReachTheServer)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // The address ends in zero bytes, which a text written back would make
    // blanks.
    auto semee = stored<emu::StoredMailbox>(Type_BV, Boite_Demo);
    ASSERT_TRUE(semee);
    // The field is cleared first, as the 19 characters copied next bring no final zero with them.
    // The record must be stored before `lit` fetches the mailbox.
    std::memset(semee->record.Email, 0, Largeur_Email_BV);
    std::memcpy(semee->record.Email, "p.durand@exemple.fr", 19);
    ASSERT_NO_FATAL_FAILURE(storeRecord(Type_BV, Boite_Demo, *semee));
    const int32_t ref = lit(Boite_Demo);
    // A copy and not a reference: the edits below change the shared record, and the expected
    // options are built from its values as read.
    const Par_BV lue = Messagerie().Par_BV;

    FMV_Exploit& f = plat::formInstance<FMV_Exploit>()();
    // One read of the thresholds, then one label request.
    EXPECT_EQ(journal(Req_Lect_Par_Gen_BV).size(), 1u);
    ASSERT_EQ(journal(Req_Libelle).size(), 1u);
    EXPECT_EQ(journal(Req_Libelle)[0].Type_Objet, Type_Application);
    EXPECT_TRUE(f.Lib_app->text().contains(QStringLiteral("Messagerie")));
    EXPECT_EQ(f.List_Jour[0]->currentIndex(), 2);
    EXPECT_EQ(f.List_Jour[0]->currentText(), QStringLiteral("30  jours"));
    EXPECT_EQ(f.List_Jour[1]->currentIndex(), 3);
    EXPECT_EQ(f.List_Jour[1]->itemText(5), QStringLiteral("?  jours"));
    EXPECT_EQ(f.Email->text(), QStringLiteral("p.durand@exemple.fr"));
    EXPECT_TRUE(f.Parametre[0]->isChecked());
    EXPECT_FALSE(f.Parametre[1]->isChecked());
    EXPECT_TRUE(f.Parametre[5]->isChecked());

    // The focus passed through the address, the mailbox written: the server
    // keeps the address's bytes.
    f.show();
    // Qt moves the keyboard focus only within an active window, so the test waits for activation
    // before it tabs through the address.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(Passe_Par_Tab({f.Email}), 1);
    ASSERT_TRUE(Ecrit_BV(ref));
    EXPECT_EQ(octets(Boite_Demo, 810, Largeur_Email_BV),
              QByteArray(semee->record.Email, Largeur_Email_BV));

    // A click toggles an option, so the results depend on the starting state checked above: option
    // 1 goes on and option 5 goes off. For the lists and the address the handler is called by hand
    // after the value is set.
    const struct
    {
        const char* quoi;
        std::function<void()> fait;
    } edits[] = {{"option 1 on", [&f] { f.Parametre[1]->click(); }},
                 {"option 5 off", [&f] { f.Parametre[5]->click(); }},
                 {"option 12 on", [&f] { f.Parametre[12]->click(); }},
                 {"new messages: ....",
                  [&f] {
                      f.List_Jour[0]->setCurrentIndex(7);
                      f.List_Jour_Click(0);
                  }},
                 {"archives: threshold 6",
                  [&f] {
                      f.List_Jour[1]->setCurrentIndex(5);
                      f.List_Jour_Click(1);
                  }},
                 {"address",
                  [&f] {
                      f.Email->setText(QStringLiteral("accueil@exemple.fr"));
                      f.Email_LostFocus();
                  }},
                 {"application 10", [&f] {
                      // Two dialogs follow the button: the link question, answered "change", then
                      // the application list. The list picks by reference, so application number
                      // 10 is looked up first.
                      repond_lien(1);
                      int32_t numero = 10;
                      int16_t type = Type_Application;
                      choisitReference<FrmListApp>(Existe_Objet(numero, type));
                      f.bouton_app_Click();
                  }}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.quoi);
        e.fait();
    }
    EXPECT_TRUE(f.Lib_app->text().contains(QStringLiteral("Service client")));
    ASSERT_TRUE(Ecrit_BV(ref));

    int16_t options[Nb_Options_BV];
    std::memcpy(options, lue.Options, sizeof options);
    // An option is a 16-bit value, -1 for on and 0 for off. The options start at byte 32, so
    // option 12 lies at 32 + 2 * 12 = 56.
    options[1] = -1;
    options[5] = 0;
    options[12] = -1;
    EXPECT_EQ(octets(Boite_Demo, 32, 32), QByteArray(reinterpret_cast<const char*>(options), 32));
    // The stored threshold is the list index, except for the "...." entry: index 7 is kept as 255,
    // while index 5 of the archives list is kept as 5.
    EXPECT_EQ(octets(Boite_Demo, 790, 2), octets_de(int16_t{255}));
    EXPECT_EQ(octets(Boite_Demo, 792, 2), octets_de(int16_t{5}));
    int32_t numero = 10;
    int16_t type = Type_Application;
    EXPECT_EQ(octets(Boite_Demo, 28, 4), octets_de(Existe_Objet(numero, type)));
    // An edited address is filled up with blanks, here 18 characters and 110 blanks, unlike the
    // untouched one above, which keeps its zero bytes.
    EXPECT_EQ(octets(Boite_Demo, 810, 128),
              QByteArray("accueil@exemple.fr").leftJustified(Largeur_Email_BV, ' '));

    // A reference above 32767 is held minus 65536 and asked for whole.
    Messagerie().Par_BV.Appli_Non_Standard = -25536;
    f.Affiche_BV();
    EXPECT_EQ(journal(Req_Libelle).back().Ident_Objet, 40000);
    EXPECT_EQ(journal(Req_Lect_Par_Gen_BV).size(), 1u) << "not read again at a refresh";
}

TEST_F(OngletsBoiteE2E, GeneralParametersRoundTrip)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // Bytes the console does not interpret, set on the server first.
    Par_Gen_BV avant{};
    ASSERT_EQ(Lit_Enregistrement(Req_Lect_Par_Gen_BV, avant, Rd_Par_Gen_BV), Issue::Acceptee);
    // Sixteen different values, 0xC0 to 0xCF, so that a lost, moved or cleared byte shows in the
    // comparison after each write.
    for (int i = 0; i < 16; ++i)
        avant.Reserve[i] = static_cast<uint8_t>(0xC0 + i);
    ASSERT_EQ(Ecrit_Enregistrement(Req_Ecr_Par_Gen_BV, avant, Wr_Par_Gen_BV), Issue::Acceptee);

    // Every row starts from 3, 2 and 60 and changes one box. An empty box means something
    // different in each: silence falls back to 1, the message duration becomes 0 and the threshold
    // -1.
    const struct
    {
        const char* quoi;
        int boite; // 0, 1 the durations, 2 threshold 4
        const char* texte;
        int16_t message, silence, seuil3;
    } cases[] = {
        {"silence emptied", 1, "", 3, 1, 60},
        {"silence 0", 1, "0", 3, 1, 60},
        {"message emptied", 0, "", 0, 2, 60},
        {"threshold 4 emptied", 2, "", 3, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoi);
        FMVParGen& f = plat::formInstance<FMVParGen>()();
        ASSERT_TRUE(f.parametres_lus());
        // Each case starts from the demo's values.
        saisit(f, f.Duree[0], QStringLiteral("3"));
        saisit(f, f.Duree[1], QStringLiteral("2"));
        saisit(f, f.Seuil[3], QStringLiteral("60"));
        QLineEdit* champ = c.boite == 2 ? f.Seuil[3] : f.Duree[static_cast<size_t>(c.boite)];
        saisit(f, champ, QString::fromLatin1(c.texte));
        if (c.boite == 1) {
            EXPECT_EQ(f.Duree[1]->text(), QStringLiteral("01"));
        }
        // Button 2 writes the parameters, as the store shows next. Button 0, used further down,
        // writes them and also closes the form.
        f.Boutons_Click(2);
        const auto kept = parametres_stockes();
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->Duree_Min_Message, c.message);
        EXPECT_EQ(kept->Duree_Min_Silence, c.silence);
        EXPECT_EQ(kept->Seuils[3], c.seuil3);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(kept->Reserve), 16),
                  QByteArray(reinterpret_cast<const char*>(avant.Reserve), 16));
        EXPECT_EQ(conv_t7300_string(kept->Nom_Autocom, 16).trimmed(),
                  QStringLiteral("DTMF standard"));
        EXPECT_EQ(kept->Type_Autocom, avant.Type_Autocom) << "-1 keeps the type";
        unloadAndFlush();
    }
    EXPECT_EQ(journal(Req_Ecr_Par_Gen_BV).back().Type_Objet, 0);

    // A format takes the numbering characters only; another PABX type is
    // set with its name.
    FMVParGen& f = plat::formInstance<FMVParGen>()();
    f.show();
    QApplication::setActiveWindow(&f);
    // The format boxes are on the second page. A widget on a page that is not shown cannot take
    // the focus, so the page is changed before setFocus.
    f.STTab->setCurrentIndex(1);
    QLineEdit* b = f.N_BV1[4];
    b->setFocus();
    // Four keys are typed and one is turned away: "Z" causes the single beep, while "5", "x" and
    // "#" go in.
    QTest::keyClicks(b, QStringLiteral("5Zx#"));
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(b->text(), QStringLiteral("5x#"));
    f.Champ_LostFocus(b);
    f.List_Autocom->setCurrentIndex(
        f.List_Autocom->findText(QStringLiteral("Lampe message"), Qt::MatchStartsWith));
    f.Boutons_Click(0);
    EXPECT_FALSE(plat::formInstance<FMVParGen>().loaded()) << "OK closes after the write";
    const auto kept = parametres_stockes();
    ASSERT_TRUE(kept);
    // The three characters are filled up with blanks to the six bytes of the stored format.
    EXPECT_EQ(QByteArray(kept->Formats[4].Format, 6), QByteArray("5x#   "));
    EXPECT_EQ(kept->Type_Autocom, 4);
    EXPECT_EQ(conv_t7300_string(kept->Nom_Autocom, 16).trimmed(), QStringLiteral("Lampe message"));
}

TEST_F(OngletsBoiteE2E, FormatRefusalsInBothLanguages)
{
    const struct
    {
        const char* ligne;
        const char* debut;
    } cases[] = {
        {"", " Le numéro de la boîte vocale n'est pas conforme au format"},
        {"/LANG:02", " Mail box number formats out of range\n\n - PQ values can't be \"x\""},
    };
    // This file holds no message, only the language's name, so the English refusal expected above
    // does not come from it.
    dir.write("ihm_lg02.txt", "[LANG]\nlang=English\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ligne);
        // The order matters: the refusing server and the configuration come first, then the start
        // line that sets the language, and only then the login and the form.
        ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("refuse:202,0xFFF7")}));
        normalConfig();
        Lit_Demarrage(QString::fromLatin1(c.ligne));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
        FMVParGen& f = plat::formInstance<FMVParGen>()();
        // hooks.shown keeps growing from one case to the next, so the refusal is counted from its
        // size just before the click.
        const size_t avant = hooks.shown.size();
        f.Boutons_Click(0);
        ASSERT_EQ(hooks.shown.size(), avant + 1);
        EXPECT_TRUE(hooks.shown.back().text.startsWith(QString::fromUtf8(c.debut)))
            << hooks.shown.back().text.toStdString();
        EXPECT_TRUE(plat::formInstance<FMVParGen>().loaded()) << "a refused write keeps it";
        unloadAndFlush();
    }
}

TEST_F(OngletsBoiteE2E, ARefusedReadLeavesNothingWritable)
{
    ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("refuse:203,0xFFFD")}));
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    FMVParGen& f = plat::formInstance<FMVParGen>()();
    // The message comes from building the form, which reads the parameters at once; no button has
    // been pressed yet.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    EXPECT_FALSE(f.Boutons[0]->isEnabled());
    EXPECT_FALSE(f.Boutons[2]->isEnabled());
    // Disabled buttons send no clicks, so the handlers are called directly. They must hold back by
    // themselves, or values that were never read would replace the server's. Button 0 does not
    // close the form here either.
    f.Boutons_Click(2);
    f.Boutons_Click(0);
    EXPECT_TRUE(journal(Req_Ecr_Par_Gen_BV).empty());
    EXPECT_TRUE(plat::formInstance<FMVParGen>().loaded());
}

} // namespace
