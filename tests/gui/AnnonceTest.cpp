// The announcement editor against a scripted server: the default language,
// the record on the screen and back, the five modes with the exact requests
// they send, their refusals, and the voice-file path of a read answer for
// the editor and the announcement picker.

#include "support/ScriptedSession.h"

#include <cstring>
#include <map>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "applications/FmAnnonce.h"
#include "protocol/Annonce.h"
#include "protocol/ParGeneraux.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FrmListe.h"

namespace {

// Panels of the status bar.
constexpr int Creation = 2;
// StatusBar1_PanelClick takes these panel numbers as they stand, while the Panneau array is
// indexed one lower: panel 3 is Panneau[2], which is why the checked-panel test below subtracts
// one.
constexpr int Modification = 3;
constexpr int Effacement = 4;
constexpr int Destruction = 5;
constexpr int Duplication = 6;

// Builds a record as the server would hold it. The label is padded with blanks to 30 characters
// before conversion, so "Fermeture", 9 characters, gets 21 blanks after it. leftJustified pads but
// does not cut, so keep test labels within 30. The default date is the one the modification test
// expects on the screen.
Annonce Enregistrement(const char* libelle, int32_t duree, int16_t codage, int16_t gain,
                       QDate date = QDate(2025, 3, 5))
{
    // Zeroing first gives every field not set below a known value, so that a record written back
    // compares the same from run to run.
    Annonce a{};
    a.Jour = static_cast<int16_t>(date.day());
    a.Mois = static_cast<int16_t>(date.month());
    a.Annee = static_cast<int16_t>(date.year());
    conv_string_t7300(QString::fromUtf8(libelle).leftJustified(30), 30, a.Libelle_Annonce);
    a.Duree = duree;
    a.Codage = codage;
    a.Gain = gain;
    return a;
}

// The fixture plays the server's announcement store. Its handlers look at annonces,
// langue_generale and longueur_lecture when a request arrives, not when they are installed, so a
// test changes the next answer simply by assigning to these members, even with the editor already
// open.
class AnnonceEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the lines after it change the session and add
        // handlers to the scripted server.
        ScriptedSession::SetUp();
        Session().Langue = 0;
        // Line type 0 leaves the coding list usable in creation and the gain list usable in
        // modification. Tests that pick a coding or a gain rely on it; ListsFollowTheLineInterface
        // covers the other types.
        Session().Type_Ligne = 0;
        // The key is the number, then the language. Number 12 exists in languages 2 and 0 with
        // different labels, so a read in the wrong language shows the wrong text. The durations
        // are not seconds: 7500 shows as two minutes and 125 as two seconds, both 62.5 units a
        // second.
        annonces[{12, 2}] = Enregistrement("Accueil du matin", 7500, 0x3600, 0x4200);
        annonces[{13, 2}] = Enregistrement("Fermeture", 125, 0x3800, 0x4F00);
        annonces[{12, 0}] = Enregistrement("Bienvenue", 1, 0x3400, 0x4000);

        // The editor asks for the general parameters as it opens and takes its starting language
        // from this one field; the rest of the block stays zero.
        server.on(Req_Lect_Par_Generaux, [this](const Bloc_Echange&, Bloc_Echange& a) {
            Par_generaux p{};
            p.Langue_Annonces = langue_generale;
            a.Entete.Lg_Data = Wr_Par_generaux(p, a);
        });
        // Answers a read for object type 1 only, and only for a number and language pair in the
        // map. Anything else gets a status of 1 with Err_Introuvable and returns before any data
        // is written, which is how an absent number looks to the editor.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            const auto trouve = annonces.find({req.Entete.Ident_Objet, req.Entete.Langue_Objet});
            if (req.Entete.Type_Objet != 1 || trouve == annonces.end()) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            // The record goes in first and the path after it, at its own offset, so neither
            // overwrites the other.
            Wr_Annonce(trouve->second, a);
            // Number 12 in language 2 gives "prx/12_2.prx", blank-padded to the 64 characters of
            // the field. The tests expect Path_Msg without that padding.
            conv_string_t7300(QStringLiteral("prx/%1_%2.prx")
                                  .arg(req.Entete.Ident_Objet)
                                  .arg(req.Entete.Langue_Objet)
                                  .leftJustified(64),
                              64, a.Data + Offset_Chemin_Annonce);
            // The path bytes are in the block whatever length is announced here. A test that
            // shortens longueur_lecture therefore checks that the editor goes by the announced
            // length and not by what happens to lie in the buffer.
            a.Entete.Lg_Data = longueur_lecture;
        });
    }

    // Shows the editor and makes it the active window, which the tests working with focus and
    // typed keys need. The form is a single instance: a test that wants a fresh opening must
    // unload it before calling this again.
    FmAnnonce& ouvre()
    {
        FmAnnonce& f = plat::formInstance<FmAnnonce>()();
        f.show();
        QApplication::setActiveWindow(&f);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return a reference.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Types a number and presses Enter, as the operator does.
    static void numero(FmAnnonce& f, QLineEdit* champ, const QString& texte)
    {
        // The handler is called directly, so no focus change or key event takes part. The tests
        // about typing, Enter and Tab use QTest key events instead.
        champ->setText(texte);
        f.Champ_Entree(champ);
    }

    // The requests received since `depuis`, by code.
    std::vector<int32_t> codes(size_t depuis) const
    {
        // Callers note the size of the log before an action and pass it here, so the result holds
        // only what that action sent, in the order sent. An empty vector means nothing was sent.
        std::vector<int32_t> c;
        for (size_t i = depuis; i < server.received().size(); ++i)
            c.push_back(server.received()[i].Entete.Code_Requete);
        return c;
    }
    const Bloc_Echange& requete(int32_t code) const
    {
        // Searches from the newest request back, so after several writes the caller gets the
        // latest one.
        for (auto i = server.received().rbegin(); i != server.received().rend(); ++i) {
            if (i->Entete.Code_Requete == code)
                return *i;
        }
        // A missing request is recorded as a failure, but the function must still return a
        // reference, so it gives the first request of the log and the test goes on to fail on its
        // contents as well.
        ADD_FAILURE() << "no request " << code;
        return server.received().front();
    }

    // Stands for the server's contents. Scripted creations, writes and deletions do not alter it;
    // a test adds or erases entries itself when a later read must see a change.
    std::map<std::pair<int32_t, int32_t>, Annonce> annonces;
    int16_t langue_generale = 2;
    // The full length, record and path together. The path tests lower it to get an answer that is
    // too short.
    int32_t longueur_lecture = Offset_Chemin_Annonce + Largeur_Chemin_Annonce;
};

// The server's default language is used as an index into a list of seven. Values 0 to 6 select
// their entry, so 6 gives the last one; 7, 255 and -1 lie outside and fall back to the first
// entry, "Français".
TEST_F(AnnonceEcran, DefaultLanguageOfTheGeneralParameters)
{
    const struct
    {
        // Signed 16 bits, so the table can hold both a negative value and one well past the end of
        // the list.
        int16_t langue_msg;
        const char* montre;
    } cases[] = {
        {255, "Français"}, {2, "English"}, {6, "Reservation 2"}, {7, "Français"}, {-1, "Français"}};
    for (const auto& c : cases) {
        langue_generale = c.langue_msg;
        FmAnnonce& f = ouvre();
        EXPECT_EQ(f.List_Msg->currentText(), QString::fromUtf8(c.montre)) << c.langue_msg;
        // Seven entries make 6 the highest valid index, which is why the table tries 6 and 7.
        EXPECT_EQ(f.List_Msg->count(), 7);
        EXPECT_EQ(f.Mode_Annonce, FmAnnonce::Mode_Aucun);
        // The parameters are read at opening, so the form has to go before the next case;
        // otherwise the new langue_generale would never be asked for.
        plat::formInstance<FmAnnonce>().Unload();
        QCoreApplication::processEvents();
    }
    // Opening ends with the parameter request: no announcement is read until a number is entered.
    EXPECT_EQ(server.last().Code_Requete, Req_Lect_Par_Generaux);
}

// Without the general parameters the editor cannot be used. It reports the error once, fills none
// of the three lists and shows none of its frames.
TEST_F(AnnonceEcran, RefusedGeneralParametersLeaveTheListsEmpty)
{
    // The refusal must be in place before ouvre(), because the request goes out while the form
    // opens.
    server.refuse(Req_Lect_Par_Generaux, Err_Acces_Disque);
    FmAnnonce& f = ouvre();
    // ASSERT, since the next line indexes the first message and would read past an empty vector.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    EXPECT_EQ(f.List_Msg->count(), 0);
    EXPECT_EQ(f.List_Codage->count(), 0);
    EXPECT_EQ(f.List_Gain->count(), 0);
    // The casts give the braces one common type; the frames need not share the same widget class,
    // and a list with mixed pointer types would not compile.
    for (QWidget* w : {static_cast<QWidget*>(f.Cadre_ent), static_cast<QWidget*>(f.cadre),
                       static_cast<QWidget*>(f.cadre_bt), static_cast<QWidget*>(f.cadre_copy)})
        EXPECT_FALSE(w->isVisible());
}

// Follows one record to the screen and back: it reads number 12, changes only the label and the
// gain, applies, then decodes the request sent. The coding and the duration must come back as
// read, and the date must become today's.
TEST_F(AnnonceEcran, ModificationShowsTheRecordAndWritesTheScreenOverIt)
{
    FmAnnonce& f = ouvre();
    EXPECT_FALSE(f.Cadre_ent->isVisible());
    f.StatusBar1_PanelClick(Modification);
    EXPECT_TRUE(f.Cadre_ent->isVisible());
    // Choosing a mode shows only the number box. The record's fields wait until an announcement
    // has been read.
    EXPECT_FALSE(f.cadre->isVisible());
    EXPECT_TRUE(f.Panneau[Modification - 1]->isChecked());
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Modifier les paramètres d'une annonce sonore"));
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    const Bloc_Entete& lecture = server.last();
    EXPECT_EQ(lecture.Code_Requete, Req_Lect_Objet);
    EXPECT_EQ(lecture.Type_Objet, 1);
    EXPECT_EQ(lecture.Ident_Objet, 12);
    // The language comes from the default selected at opening, 2, and was not chosen in this test.
    EXPECT_EQ(lecture.Langue_Objet, 2);
    ASSERT_TRUE(f.cadre->isVisible());
    EXPECT_TRUE(f.cadre_bt->isVisible());
    EXPECT_EQ(f.lib->text(), QStringLiteral("Accueil du matin"));
    // 7500 units at 62.5 a second are 120 seconds.
    EXPECT_EQ(f.Tp_msg->text(), QStringLiteral("00:02:00"));
    EXPECT_EQ(f.List_Codage->currentText(), QStringLiteral("Special: 4KHz / 4Bits"));
    EXPECT_EQ(f.List_Gain->currentText(), QStringLiteral("+12 dB"));
    // A date that was read shows the full month name; after a write the same box uses the short
    // one, as checked further down.
    EXPECT_EQ(f.date_msg->text(), QStringLiteral("05 mars 2025"));
    EXPECT_FALSE(f.List_Codage->isEnabled()) << "the coding is chosen at creation only";
    EXPECT_TRUE(f.List_Gain->isEnabled());
    EXPECT_EQ(f.Path_Msg, QStringLiteral("prx/12_2.prx"));

    f.lib->setText(QStringLiteral("Accueil du soir"));
    // Entry 3 of the gain list stands for the word 0x4F00, which the write must carry in place of
    // the 0x4200 that was read.
    f.List_Gain->setCurrentIndex(3);
    // Button 1 is Apply, button 0 is OK and button 2 is Annuler. Apply and OK both carry out the
    // current mode's action; they differ in what stays on the screen afterwards.
    f.Bouton_Click(1);
    const Bloc_Echange& ecrit = requete(Req_Ecrit);
    EXPECT_EQ(ecrit.Entete.Type_Objet, 1);
    EXPECT_EQ(ecrit.Entete.Ident_Objet, 12);
    EXPECT_EQ(ecrit.Entete.Langue_Objet, 2);
    EXPECT_EQ(ecrit.Entete.Ref_Cible, 0) << "the header starts cleared";
    Annonce recu{};
    // The block is decoded with the protocol's own reader, so the checks compare field values and
    // not byte positions.
    Rd_Annonce(ecrit, recu);
    EXPECT_EQ(Texte_Affiche(recu.Libelle_Annonce, 30),
              QStringLiteral("Accueil du soir").leftJustified(30));
    EXPECT_EQ(recu.Gain, static_cast<int16_t>(0x4F00));
    // The coding list is disabled in this mode and the duration is display only, so both must
    // survive the round trip unchanged.
    EXPECT_EQ(recu.Codage, static_cast<int16_t>(0x3600));
    EXPECT_EQ(recu.Duree, 7500);
    const QDate aujourd_hui = QDate::currentDate();
    // The record was dated 5 March 2025. Writing stamps the current day, whatever date was read.
    EXPECT_EQ(QDate(recu.Annee, recu.Mois, recu.Jour), aujourd_hui);
    // Today with the short French month name.
    const char* mois[] = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                          "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    EXPECT_EQ(f.date_msg->text(), QStringLiteral("%1 %2 %3")
                                      .arg(aujourd_hui.day(), 2, 10, QLatin1Char('0'))
                                      .arg(QString::fromUtf8(mois[aujourd_hui.month() - 1]))
                                      .arg(aujourd_hui.year()));
    EXPECT_TRUE(f.cadre_bt->isVisible()) << "Apply keeps the fields";

    f.Bouton_Click(0);
    EXPECT_FALSE(f.cadre->isVisible());
    EXPECT_FALSE(f.cadre_bt->isVisible());
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_EQ(f.Mode_Annonce, FmAnnonce::Mode_Modification) << "the mode stays";
}

// One record number is reused with changing contents, so each read must replace the whole display.
// The coding and gain words match no list entry on purpose, to fix what is shown and written in
// that case.
TEST_F(AnnonceEcran, DurationsDatesAndUnknownWords)
{
    const struct
    {
        // 1 unit is far less than a second at 62.5 units each, yet it shows as one second, so a
        // very short recording can be told from an empty one; only 0 shows as 00:00:00.
        int32_t duree;
        QDate date;
        const char* tp_msg;
        const char* date_msg;
    } cases[] = {
        {0, QDate(2024, 12, 17), "00:00:00", "17 décembre 2024"},
        {1, QDate(2025, 2, 1), "00:00:01", "01 février 2025"},
        {125, QDate(2025, 8, 31), "00:00:02", "31 août 2025"},
        {7500, QDate(2026, 1, 9), "00:02:00", "09 janvier 2026"},
    };
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    for (const auto& c : cases) {
        // The entry is replaced before the read, and the handler looks it up afresh, so number 20
        // answers with this case's values.
        annonces[{20, 2}] = Enregistrement("Durée", c.duree, 0x1234, 0x7777, c.date);
        numero(f, f.Nu_Msg, QStringLiteral("20"));
        EXPECT_EQ(f.Tp_msg->text(), QLatin1String(c.tp_msg)) << c.duree;
        EXPECT_EQ(f.date_msg->text(), QString::fromUtf8(c.date_msg)) << c.duree;
    }
    EXPECT_EQ(f.List_Codage->currentIndex(), 0) << "an unknown coding word";
    EXPECT_EQ(f.List_Gain->currentIndex(), 0) << "an unknown gain word";
    f.Bouton_Click(1);
    Annonce recu{};
    Rd_Annonce(requete(Req_Ecrit), recu);
    // An unknown word is not preserved. The list falls on its first entry, and writing sends that
    // entry's word: 0x1234 becomes 0x3400 and 0x7777 becomes 0x4000.
    EXPECT_EQ(recu.Codage, static_cast<int16_t>(0x3400));
    EXPECT_EQ(recu.Gain, static_cast<int16_t>(0x4000));
}

// Line type 1 locks both lists. Under types 0 and 2 the coding can be chosen in creation and the
// gain in modification, each list staying locked in the other mode.
TEST_F(AnnonceEcran, ListsFollowTheLineInterface)
{
    const struct
    {
        int32_t type_ligne;
        bool codage_creation;
        bool gain_modification;
    } cases[] = {{0, true, true}, {1, false, false}, {2, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type_ligne);
        // Set before the form is opened, so that the editor sees this line type from the start.
        Session().Type_Ligne = c.type_ligne;
        FmAnnonce& f = ouvre();
        f.StatusBar1_PanelClick(Creation);
        // Number 40 is absent from the map, as creation needs: it accepts only numbers the server
        // does not find.
        numero(f, f.Nu_Msg, QStringLiteral("40"));
        ASSERT_TRUE(f.cadre->isVisible());
        EXPECT_EQ(f.List_Codage->isEnabled(), c.codage_creation);
        EXPECT_FALSE(f.List_Gain->isEnabled());
        EXPECT_TRUE(f.lib->isEnabled());
        f.StatusBar1_PanelClick(Modification);
        numero(f, f.Nu_Msg, QStringLiteral("12"));
        EXPECT_FALSE(f.List_Codage->isEnabled());
        EXPECT_EQ(f.List_Gain->isEnabled(), c.gain_modification);
        f.StatusBar1_PanelClick(Effacement);
        // Clearing acts on the announcement as a whole, so even the label is locked, under every
        // line type.
        EXPECT_FALSE(f.lib->isEnabled());
        EXPECT_FALSE(f.List_Gain->isEnabled());
        plat::formInstance<FmAnnonce>().Unload();
        QCoreApplication::processEvents();
    }
}

// Reads a recorded announcement first, then creates another, to prove that nothing of the first
// leaks into the new record, above all its duration.
TEST_F(AnnonceEcran, CreationSendsCreateThenWriteWithNoRecording)
{
    FmAnnonce& f = ouvre();
    // The last announcement read had a recording.
    f.StatusBar1_PanelClick(Modification);
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    // Makes sure the editor really holds a non-zero duration; without it, the zero expected in the
    // write would prove nothing.
    ASSERT_EQ(f.record().Duree, 7500);

    f.StatusBar1_PanelClick(Creation);
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_FALSE(f.Bouton_list->isVisible());
    numero(f, f.Nu_Msg, QStringLiteral("40"));
    ASSERT_TRUE(f.cadre->isVisible());
    EXPECT_TRUE(f.lib->text().isEmpty());
    EXPECT_EQ(f.Tp_msg->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(f.List_Codage->currentIndex(), 0);
    f.lib->setText(QStringLiteral("Nouvelle"));
    // Entry 4 of the coding list stands for the word 0x3A00 checked in the write.
    f.List_Codage->setCurrentIndex(4);
    const size_t avant = server.received().size();
    f.Bouton_Click(0);
    // Creating takes two requests, and the order matters: the first makes the object and the
    // second fills in its label, coding and gain.
    ASSERT_EQ(codes(avant), (std::vector<int32_t>{Req_Cree, Req_Ecrit}));
    const Bloc_Entete& cree = server.received()[avant].Entete;
    EXPECT_EQ(cree.Type_Objet, 1);
    EXPECT_EQ(cree.Ident_Objet, 40);
    EXPECT_EQ(cree.Langue_Objet, 2);
    // A creation has no source announcement, hence -1. Duplication puts the source number in this
    // same field.
    EXPECT_EQ(cree.Ref_Cible, -1);
    EXPECT_EQ(cree.Langue_Cible, 2);
    const Bloc_Echange& ecrit = server.received()[avant + 1];
    EXPECT_EQ(ecrit.Entete.Ident_Objet, 40);
    EXPECT_EQ(ecrit.Entete.Langue_Objet, 2);
    Annonce recu{};
    Rd_Annonce(ecrit, recu);
    // Zero although 7500 was in the editor's record a moment ago: a new announcement has no
    // recording yet.
    EXPECT_EQ(recu.Duree, 0);
    EXPECT_EQ(recu.Codage, static_cast<int16_t>(0x3A00));
    // The gain list cannot be used in creation, so the word of its first entry is sent.
    EXPECT_EQ(recu.Gain, static_cast<int16_t>(0x4000));
    EXPECT_EQ(Texte_Affiche(recu.Libelle_Annonce, 30),
              QStringLiteral("Nouvelle").leftJustified(30));
    EXPECT_FALSE(f.cadre_bt->isVisible()) << "OK hides the fields";
    EXPECT_EQ(f.Mode_Annonce, FmAnnonce::Mode_Creation);

    // A number that exists is not created.
    numero(f, f.Nu_Msg, QStringLiteral("13"));
    ASSERT_FALSE(hooks.shown.empty());
    // In creation a successful read is the failure case: 13 exists in language 2, so the number is
    // emptied and the fields stay hidden.
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Cette annonce est déja répertoriée"));
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("INFO"));
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_FALSE(f.cadre->isVisible());
}

// Duplication has its own frame with two numbers. Nu_copy[0] is the source, described by Label4[0]
// to [2], and Nu_copy[1] the destination, described by [3] to [5]. Both must name existing
// announcements before the buttons appear.
TEST_F(AnnonceEcran, DuplicationButtonsOnlyOnceBothNumbersWereRead)
{
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Duplication);
    EXPECT_TRUE(f.cadre_copy->isVisible());
    EXPECT_FALSE(f.Cadre_ent->isVisible());
    EXPECT_EQ(f.Label6->text(), QStringLiteral("English"));
    numero(f, f.Nu_copy[0], QStringLiteral("12"));
    EXPECT_EQ(f.Label4[0]->text(), QStringLiteral("Accueil du matin"));
    EXPECT_EQ(f.Label4[1]->text(), QStringLiteral("00:02:00"));
    EXPECT_EQ(f.Label4[2]->text(), QStringLiteral("Special: 4KHz / 4Bits"));
    EXPECT_FALSE(f.cadre_bt->isVisible()) << "one number read";
    numero(f, f.Nu_copy[1], QStringLiteral("40"));
    // The destination is read like the source, so one the server does not know is refused and its
    // box emptied.
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Cette annonce est introuvable"));
    EXPECT_TRUE(f.Nu_copy[1]->text().isEmpty());
    EXPECT_FALSE(f.cadre_bt->isVisible());
    // From here number 40 exists, so the same entry is now accepted.
    annonces[{40, 2}] = Enregistrement("Ancienne", 1, 0x3000, 0x4000);
    numero(f, f.Nu_copy[1], QStringLiteral("40"));
    EXPECT_EQ(f.Label4[5]->text(), QStringLiteral("Special: 8KHz / 8Bits"));
    ASSERT_TRUE(f.cadre_bt->isVisible());

    const size_t avant = server.received().size();
    f.Bouton_Click(0);
    // One request is enough, with no write after it: the server copies from one number to the
    // other.
    ASSERT_EQ(codes(avant), std::vector<int32_t>{Req_Duplique});
    const Bloc_Entete& copie = server.last();
    EXPECT_EQ(copie.Type_Objet, 1);
    // The object of the request is the destination and the target reference is the source, so 12
    // is copied onto 40. Swapping them would overwrite the original.
    EXPECT_EQ(copie.Ident_Objet, 40);
    EXPECT_EQ(copie.Ref_Cible, 12);
    EXPECT_EQ(copie.Langue_Objet, 2);
    EXPECT_EQ(copie.Langue_Cible, 2);
    EXPECT_FALSE(f.cadre_copy->isVisible());
}

// Both destructive modes ask first and send nothing on No. Clearing then reads the announcement
// again so the screen shows its new state; deletion has nothing left to read and empties the
// number.
TEST_F(AnnonceEcran, ClearReadsAgainAndDeleteForgets)
{
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Effacement);
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    ASSERT_TRUE(f.cadre_bt->isVisible());
    EXPECT_FALSE(f.lib->isEnabled());

    size_t avant = server.received().size();
    // The answer must be set before the click, because the question is asked while the click is
    // handled.
    hooks.setNextAnswer(plat::Answer::No);
    f.Bouton_Click(1);
    EXPECT_EQ(codes(avant), std::vector<int32_t>{}) << "No sends nothing";
    EXPECT_EQ(hooks.shown.back().text,
              QStringLiteral("Voulez-vous effacer le contenu de l'annonce  : -> 12"));
    EXPECT_EQ(hooks.shown.back().buttons, plat::Buttons::YesNo);
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("Gestion des annonces sonores"));

    hooks.setNextAnswer(plat::Answer::Yes);
    f.Bouton_Click(1);
    // The log position was taken before the refused attempt, so these two codes also confirm that
    // No added nothing.
    ASSERT_EQ(codes(avant), (std::vector<int32_t>{Req_Efface_Annonce, Req_Lect_Objet}));
    EXPECT_EQ(server.received()[avant].Entete.Ident_Objet, 12);
    EXPECT_EQ(server.received()[avant].Entete.Langue_Objet, 2);
    EXPECT_EQ(server.received()[avant].Entete.Type_Objet, 1);

    // Deletion keeps the number shown by the other mode.
    f.StatusBar1_PanelClick(Destruction);
    EXPECT_EQ(f.Nu_Msg->text(), QStringLiteral("12"));
    EXPECT_TRUE(f.cadre->isVisible());
    // Taken again, since the clearing above has already added two requests to the log.
    avant = server.received().size();
    hooks.setNextAnswer(plat::Answer::Yes);
    f.Bouton_Click(1);
    ASSERT_EQ(codes(avant), std::vector<int32_t>{Req_Supprime_Objet});
    EXPECT_EQ(server.last().Ident_Objet, 12);
    EXPECT_EQ(server.last().Langue_Objet, 2);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Voulez-vous détruire l'annonce : -> 12"));
    // The number now names nothing, so it goes together with the fields. After a clearing it
    // stayed, as the object still existed.
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_FALSE(f.cadre->isVisible());
}

// Runs every action against a server that refuses it. In each case the error is shown, no further
// request follows, and what the operator entered stays so that OK can be pressed again.
TEST_F(AnnonceEcran, RefusalIsShownAndKeepsTheFields)
{
    const struct
    {
        const char* cas;
        int panneau;
        // The request to refuse. Creation appears twice because it sends two: refused at Req_Cree,
        // the write must not follow; refused at Req_Ecrit, the create has already been accepted.
        int32_t refusee;
        const char* numero;
    } cases[] = {
        {"creation", Creation, Req_Cree, "40"},
        {"creation's write", Creation, Req_Ecrit, "40"},
        {"modification", Modification, Req_Ecrit, "12"},
        {"clearing", Effacement, Req_Efface_Annonce, "12"},
        {"deletion", Destruction, Req_Supprime_Objet, "12"},
        {"duplication", Duplication, Req_Duplique, "40"},
    };
    // Number 40 exists here because duplication needs a destination to read. The creation cases
    // erase it and the end of the loop puts it back.
    annonces[{40, 2}] = Enregistrement("Destination", 0, 0x3400, 0x4000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cas);
        FmAnnonce& f = ouvre();
        f.StatusBar1_PanelClick(c.panneau);
        if (c.panneau == Duplication) {
            numero(f, f.Nu_copy[0], QStringLiteral("12"));
            numero(f, f.Nu_copy[1], QStringLiteral("40"));
        } else {
            if (c.panneau == Creation)
                annonces.erase({40, 2});
            numero(f, f.Nu_Msg, QString::fromLatin1(c.numero));
            if (c.panneau == Creation || c.panneau == Modification)
                f.lib->setText(QStringLiteral("Tapé"));
        }
        ASSERT_TRUE(f.cadre_bt->isVisible());
        // Refused only now, once the reads have filled the screen, so that the button is reached
        // and the refusal hits its request.
        server.refuse(c.refusee, Err_Acces_Disque);
        const size_t messages = hooks.shown.size();
        const size_t avant = server.received().size();
        // Only clearing and deletion ask a question; for the other actions the answer makes no
        // difference to the checks below.
        hooks.setNextAnswer(plat::Answer::Yes);
        f.Bouton_Click(0);
        EXPECT_EQ(server.received().back().Entete.Code_Requete, c.refusee)
            << "nothing is sent after the refusal";
        EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
        // At least one more message, not exactly one: clearing and deletion show their question
        // before the error, so they add two.
        EXPECT_GE(hooks.shown.size(), messages + 1);
        EXPECT_TRUE(f.cadre_bt->isVisible());
        if (c.panneau == Duplication) {
            EXPECT_EQ(f.Nu_copy[0]->text(), QStringLiteral("12"));
            EXPECT_EQ(f.Nu_copy[1]->text(), QStringLiteral("40"));
            EXPECT_EQ(codes(avant), std::vector<int32_t>{Req_Duplique});
        } else {
            EXPECT_EQ(f.Nu_Msg->text(), QString::fromLatin1(c.numero));
            EXPECT_TRUE(f.cadre->isVisible());
            if (c.panneau == Creation || c.panneau == Modification) {
                EXPECT_EQ(f.lib->text(), QStringLiteral("Tapé"));
            }
        }
        // The refusal, the form and the store are all put back, so that no case inherits anything
        // from the one before.
        server.stopRefusing();
        plat::formInstance<FmAnnonce>().Unload();
        QCoreApplication::processEvents();
        annonces[{40, 2}] = Enregistrement("Destination", 0, 0x3400, 0x4000);
    }
}

TEST_F(AnnonceEcran, NumberCheckAndModeChanges)
{
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    const size_t avant = server.received().size();
    // 65535 is the highest number accepted. 65536 is dropped by the editor itself, with no message
    // and no request.
    numero(f, f.Nu_Msg, QStringLiteral("65536"));
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty()) << "emptied without a word";
    EXPECT_TRUE(hooks.shown.empty());
    numero(f, f.Nu_Msg, QString());
    EXPECT_EQ(codes(avant), std::vector<int32_t>{});
    numero(f, f.Nu_Msg, QStringLiteral("65535"));
    // The upper limit does reach the server, which then reports it as unknown; the message comes
    // from the answer and not from the range check.
    EXPECT_EQ(server.last().Ident_Objet, 65535);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Cette annonce est introuvable"));
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());

    // Only digits are typed.
    f.Nu_Msg->setFocus();
    QTest::keyClicks(f.Nu_Msg, QStringLiteral("-3"));
    // The minus sign is refused as it is typed and the digit after it is kept, so no negative
    // number can be entered from the keyboard.
    EXPECT_EQ(f.Nu_Msg->text(), QStringLiteral("3"));
    f.Nu_Msg->clear();
    QTest::keyClicks(f.Nu_Msg, QStringLiteral("12abc"));
    EXPECT_EQ(f.Nu_Msg->text(), QStringLiteral("12"));

    // Enter reads, changed or not; leaving the field then reads nothing more.
    const int lectures = server.count(Req_Lect_Objet);
    QTest::keyClick(f.Nu_Msg, Qt::Key_Return);
    // Enter reads again even though the number is unchanged, which lets the operator refresh the
    // screen. Leaving the box afterwards must not add another read.
    EXPECT_EQ(server.count(Req_Lect_Objet), lectures + 1);
    EXPECT_TRUE(f.Nu_Msg->hasFocus());
    QTest::keyClick(f.Nu_Msg, Qt::Key_Return);
    EXPECT_EQ(server.count(Req_Lect_Objet), lectures + 2);
    f.lib->setFocus();
    EXPECT_EQ(server.count(Req_Lect_Objet), lectures + 2);
    EXPECT_TRUE(f.cadre->isVisible());

    // Another language: the fields follow the announcement OK would write.
    f.List_Msg->setCurrentIndex(0);
    f.List_Msg_Click();
    // setCurrentIndex only moves the list; the handler called after it reads the number already
    // entered in the newly chosen language.
    EXPECT_EQ(server.last().Ident_Objet, 12);
    EXPECT_EQ(server.last().Langue_Objet, 0);
    EXPECT_EQ(f.lib->text(), QStringLiteral("Bienvenue"));
    f.List_Msg->setCurrentIndex(2);
    f.List_Msg_Click();
    EXPECT_EQ(f.lib->text(), QStringLiteral("Accueil du matin"));

    // Between modification, clearing and deletion the number and fields stay.
    f.StatusBar1_PanelClick(Effacement);
    EXPECT_EQ(f.Nu_Msg->text(), QStringLiteral("12"));
    EXPECT_TRUE(f.cadre->isVisible());
    // The frame stays visible but is disabled as a whole, because clearing shows the announcement
    // without letting it be edited.
    EXPECT_FALSE(f.cadre->isEnabled());
    // Leaving creation empties the number.
    f.StatusBar1_PanelClick(Creation);
    numero(f, f.Nu_Msg, QStringLiteral("41"));
    f.StatusBar1_PanelClick(Modification);
    // 41 was entered as a number that does not exist, so it would mean nothing in modification.
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_FALSE(f.cadre->isVisible());

    // Annuler sends nothing and keeps the mode.
    numero(f, f.Nu_Msg, QStringLiteral("12"));
    const size_t apres = server.received().size();
    f.Bouton_Click(2);
    EXPECT_EQ(codes(apres), std::vector<int32_t>{});
    EXPECT_EQ(f.Mode_Annonce, FmAnnonce::Mode_Modification);
    EXPECT_FALSE(f.cadre->isVisible());

    // OK with no number.
    f.StatusBar1_PanelClick(Modification);
    f.Bouton_Click(0);
    // Annuler left the box empty, and OK checks the number before it acts.
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Ce numéro est invalide"));
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("ERREUR"));
}

// The picker's two lists are filled by hand, so no list request is needed. The pick is then tried
// in modification, cancelled, in creation and in duplication.
TEST_F(AnnonceEcran, PickedNumberIsTakenOutsideCreation)
{
    FrmListSon& picker = plat::formInstance<FrmListSon>()();
    picker.Objets->ajouteTextes(0, {QStringLiteral("00013   Fermeture")});
    picker.Objets->ajouteTextes(1, {QStringLiteral("00013 05/03/2025 00013")});
    // Arms the picker's reply in advance: once the picker is visible, row 0 is selected and the
    // given button pressed, 0 to accept and 1 to cancel. It has to be called before the click that
    // opens the picker. The button number is captured by value because the inner function runs
    // after this one has returned.
    const auto choisit = [&picker](int bouton) {
        whenVisible(forme<FrmListSon>(), [&picker, bouton] {
            picker.Liste[0]->setCurrentRow(0);
            picker.Bouton_Click(bouton);
        });
    };
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    choisit(0);
    f.Bouton_list_Click();
    // The row starts with "00013"; the box shows the number without its leading zeros. The pick
    // also reads the announcement, as Enter would.
    EXPECT_EQ(f.Nu_Msg->text(), QStringLiteral("13"));
    EXPECT_EQ(server.last().Ident_Objet, 13);
    EXPECT_EQ(f.lib->text(), QStringLiteral("Fermeture"));

    // Cancelled: nothing changes.
    const size_t avant = server.received().size();
    choisit(1);
    f.Bouton_list_Click();
    EXPECT_EQ(f.Nu_Msg->text(), QStringLiteral("13"));
    EXPECT_EQ(codes(avant), std::vector<int32_t>{});

    // In creation a pick is not taken.
    f.StatusBar1_PanelClick(Creation);
    choisit(0);
    f.Bouton_list_Click();
    // Creation wants a number that is free, while everything in the picker already exists.
    EXPECT_TRUE(f.Nu_Msg->text().isEmpty());
    EXPECT_EQ(codes(avant), std::vector<int32_t>{});

    // A duplication number, in any mode.
    f.StatusBar1_PanelClick(Duplication);
    choisit(0);
    // The argument selects which of the two duplication numbers receives the pick; 1 is the
    // destination, so Label4[3] onwards is filled.
    f.Bt_liste_Click(1);
    EXPECT_EQ(f.Nu_copy[1]->text(), QStringLiteral("13"));
    EXPECT_EQ(f.Label4[3]->text(), QStringLiteral("Fermeture"));
    EXPECT_EQ(f.Label4[4]->text(), QStringLiteral("00:00:02"));
}

TEST_F(AnnonceEcran, TabFollowsTheFields)
{
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    ASSERT_TRUE(f.Nu_Msg->hasFocus());
    QTest::keyClicks(f.Nu_Msg, QStringLiteral("12"));
    // List_Codage is absent because modification disables it, and Tab skips disabled widgets.
    const QWidget* ordre[] = {f.List_Msg,  f.Bouton_list, f.lib,      f.List_Gain,
                              f.Bouton[0], f.Bouton[1],   f.Bouton[2]};
    for (const QWidget* attendu : ordre) {
        // The key goes to whichever widget has the focus at that moment, so each pass starts where
        // the last one ended. The first Tab leaves the number box, which reads 12 and brings up
        // the fields that the later steps reach.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), attendu)
            << QApplication::focusWidget()->metaObject()->className();
    }
    EXPECT_EQ(f.lib->text(), QStringLiteral("Accueil du matin")) << "read on leaving the number";

    f.StatusBar1_PanelClick(Duplication);
    ASSERT_TRUE(f.Nu_copy[0]->hasFocus());
    QTest::keyClicks(f.Nu_copy[0], QStringLiteral("12"));
    for (const QWidget* attendu :
         {static_cast<QWidget*>(f.Bt_liste[0]), static_cast<QWidget*>(f.Nu_copy[1])}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), attendu);
    }
    EXPECT_EQ(f.Label4[0]->text(), QStringLiteral("Accueil du matin"));
}

// The voice-file path: present only in an accepted answer long enough to
// carry it, for the editor and for the picker alike.
TEST_F(AnnonceEcran, VoiceFilePathOfAReadAnswer)
{
    const struct
    {
        // 576 is just long enough to hold the path and 575 is one short, so the limit is tested on
        // both sides. The third case refuses the read altogether.
        int32_t lg_data;
        bool refusee;
        bool chemin;
    } cases[] = {{576, false, true}, {575, false, false}, {0, true, false}};
    FmAnnonce& f = ouvre();
    f.StatusBar1_PanelClick(Modification);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lg_data);
        longueur_lecture = c.lg_data;
        numero(f, f.Nu_Msg, QStringLiteral("12"));
        // Start from a known path, then read with the case's answer.
        longueur_lecture = 576;
        numero(f, f.Nu_Msg, QStringLiteral("13"));
        // The path must be non-empty before the case's own read; otherwise an empty result could
        // not show that the old path was dropped.
        ASSERT_EQ(f.Path_Msg, QStringLiteral("prx/13_2.prx"));
        longueur_lecture = c.lg_data;
        if (c.refusee)
            server.refuse(Req_Lect_Objet, Err_Introuvable);
        numero(f, f.Nu_Msg, QStringLiteral("12"));
        // A refused or short answer clears the path. Keeping the old one would tie the file of 13
        // to announcement 12.
        EXPECT_EQ(f.Path_Msg, c.chemin ? QStringLiteral("prx/12_2.prx") : QString());
        server.stopRefusing();
    }
}

TEST_F(AnnonceEcran, PickerFetchesTheFileTheAnswerNames)
{
    const struct
    {
        int32_t lg_data;
        bool refusee;
        bool fichier;
    } cases[] = {{576, false, true}, {575, false, false}, {0, true, false}};
    // The expected local name is built from this folder, so it is set before the picker is asked
    // for a file.
    Session().Path_Temp = dir.file("temp");
    FrmListSon& picker = plat::formInstance<FrmListSon>()();
    picker.Objets->ajouteTextes(0, {QStringLiteral("00012   Accueil du matin")});
    picker.Objets->ajouteTextes(1, {QStringLiteral("00012 05/03/2025 00012")});
    // Rech_Path_Msg takes no number: it works on the row selected in the first list.
    picker.Liste[0]->setCurrentRow(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lg_data);
        longueur_lecture = c.lg_data;
        if (c.refusee)
            server.refuse(Req_Lect_Objet, Err_Introuvable);
        const QString local = picker.Rech_Path_Msg();
        // An empty result is how the picker says there is no file to fetch.
        EXPECT_EQ(local.isEmpty(), !c.fichier) << local.toStdString();
        if (c.fichier) {
            EXPECT_EQ(local, QStringLiteral("00012") + Session().Path_Temp +
                                 QStringLiteral("/fichier.tmp"));
        }
        EXPECT_EQ(server.last().Code_Requete, Req_Lect_Objet);
        EXPECT_EQ(server.last().Ident_Objet, 12);
        server.stopRefusing();
    }
}

} // namespace
