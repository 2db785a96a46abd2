// The server administration screens against a scripted server.

#include "support/ScriptedSession.h"

#include <cstring>
#include <functional>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

#include "menu/FMenuGeneral.h"
#include "menu/FMiseHeure.h"
#include "menu/FParGeneral.h"
#include "menu/Fcompteur.h"
#include "menu/Print_grille.h"
#include "protocol/Bloc.h"
#include "protocol/Compteur.h"
#include "protocol/Horloge.h"
#include "protocol/ParGeneraux.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Enregistrement.h"
#include "session/Passerelle.h"
#include "support/Appui.h"
#include "support/Pdf.h"

namespace {

// The server's side of requests 200, 201, 243, 208, 209 and 313.
struct ServeurAdmin
{
    Par_generaux par{};
    // One byte per language, in the order of the screen's lists: 1 when the server holds it, 0
    // when it does not.
    uint8_t langues[7] = {1, 1, 1, 1, 1, 0, 0};
    Compteur compteurs{};
    // The fields run year, month, day, hour, minute, second, as in the other clock values given in
    // these tests.
    Horloge_Serveur horloge{2026, 12, 12, 9, 15, 7};

    // Scripts `server` to answer from these records.
    void sert(TestServer& server)
    {
        // The handlers keep a pointer to this object and read its records when a request arrives.
        // A test may therefore change a record after SetUp and before opening a screen, and this
        // object must live as long as requests can come.
        server.on(Req_Lect_Par_Generaux, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_generaux(par, a);
        });
        server.on(Req_Ecr_Par_Generaux,
                  [this](const Bloc_Echange& req, Bloc_Echange&) { Rd_Par_generaux(req, par); });
        // The language flags travel in the Nom_Requete field of the header, not in the data area,
        // so no data length is set.
        server.on(Req_Langues_Dispo, [this](const Bloc_Echange&, Bloc_Echange& a) {
            std::memcpy(a.Entete.Nom_Requete, langues, 7);
        });
        server.on(Req_Lect_Compteur, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Compteur(compteurs, a);
        });
        server.on(Req_Ecr_Compteur,
                  [this](const Bloc_Echange& req, Bloc_Echange&) { Rd_Compteur(req, compteurs); });
        // One request code serves both directions: Val_Retour 1 stores the clock sent, any other
        // value only reads. The current clock is returned in both cases.
        server.on(Req_Heure, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            if (req.Entete.Val_Retour == 1)
                horloge = Lit_Horloge(req.Entete);
            Ecrit_Horloge(horloge, a.Entete);
        });
    }
};

// Fixture with a complete server record for each screen. Values are chosen so that a field shown
// or written in the wrong place gives a different result.
class Admin : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        hooks.throwOnEnd = false;
        serveur.sert(server);

        Par_generaux& p = serveur.par;
        // The name is a fixed field of 30 characters, so it is padded with spaces before
        // conversion; the screen shows it without them.
        conv_string_t7300(QStringLiteral("Mairie de Lyon").leftJustified(30), 30,
                          p.Nom_Installation);
        p.Mode_Trace = 1;
        p.Tps_Max_Com = 45;
        // Ticks are stored as -1 for yes and 0 for no, here and in the days below.
        p.Acces_Editeur = -1;
        p.Sortie_Imprimante = 0;
        p.Langue_Annonces = 2;
        p.Langue_Com = 0;
        p.Heure_Retour = 7;
        p.Minute_Retour = 5;
        // The first five days are ticked and the last two are not; index 6 is Sunday.
        for (int i = 0; i < 7; ++i)
            p.Jours_Retour[i] = i < 5 ? -1 : 0;

        for (int g = 0; g < 2; ++g) {
            Groupe_Compteurs& gr = serveur.compteurs.Groupe[g];
            for (int i = 0; i < 32; ++i) {
                conv_string_t7300(
                    QStringLiteral("Compteur %1").arg(32 * g + i + 1).leftJustified(16), 16,
                    gr.Libelle[i]);
                // The total tells both group and place: grid row 33 is group 1, entry 1, and shows
                // 1001; row 39 is entry 7 of the same group and shows 1007.
                gr.Total[i] = 1000 * g + i;
            }
            gr.Jour_Init = 3;
            gr.Mois_Init = 11;
            gr.Annee_Init = 5;
            gr.Heure_Init = 8;
            gr.Minute_Init = 30;
            // Differs between the groups, 0x1234 and 0x1235, so that a reserve lost or taken from
            // the other group is noticed when the record is written back.
            gr.Reserve = static_cast<int16_t>(0x1234 + g);
        }
    }

    ServeurAdmin serveur;
};

TEST_F(Admin, GeneralParametersAreShownAsRead)
{
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    // Tag is "6" after an accepted read at load and "7" after a refused one; the other screens
    // follow the same rule.
    EXPECT_EQ(f.Tag, QStringLiteral("6"));
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Mairie de Lyon"));
    EXPECT_TRUE(f.Trace[1]->isChecked());
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("45"));
    // Valid[1] shows Acces_Editeur and Valid[0] shows Sortie_Imprimante, the reverse of the order
    // in which the record is filled above.
    EXPECT_TRUE(f.Valid[1]->isChecked());
    EXPECT_FALSE(f.Valid[0]->isChecked());
    EXPECT_EQ(f.List_Msg->currentIndex(), 2);
    EXPECT_EQ(f.List_Com->currentIndex(), 0);
    EXPECT_EQ(f.Heure->text(), QStringLiteral("07:05"));
    EXPECT_TRUE(f.Jour_Dos[0]->isChecked());
    EXPECT_FALSE(f.Jour_Dos[6]->isChecked());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Admin, NoReturnToSystemAndABlankName)
{
    // Hour 255 stands for no return to the system. The box then shows a bare colon, and the write
    // puts 255 in the minute too, although 5 was read.
    serveur.par.Heure_Retour = 255;
    conv_string_t7300(QString(30, u' '), 30, serveur.par.Nom_Installation);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    EXPECT_TRUE(f.libelle->text().isEmpty());
    EXPECT_EQ(f.Heure->text(), QStringLiteral(":"));
    f.Bouton_Click(2);
    EXPECT_EQ(serveur.par.Heure_Retour, 255);
    EXPECT_EQ(serveur.par.Minute_Retour, 255);
    // An empty box goes back as 30 spaces, the full width of the field, and not as zero bytes.
    EXPECT_EQ(conv_t7300_string(serveur.par.Nom_Installation, 30), QString(30, u' '));
}

TEST_F(Admin, ApplyWritesTheRecordAndStaysOpen)
{
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    f.libelle->setText(QStringLiteral("Hôtel de ville"));
    f.Valid[0]->setChecked(true);
    f.Jour_Dos[6]->setChecked(true);
    f.Bouton_Click(2);
    // The second Apply has nothing new to send and still writes, hence the count of two.
    f.Bouton_Click(2);
    EXPECT_EQ(server.count(Req_Ecr_Par_Generaux), 2);
    const Bloc_Echange& ecrit = server.received().back();
    // Writes are sent with the full block as their size class, while the reads checked further
    // down use 512.
    EXPECT_EQ(ecrit.Entete.Classe_Taille, Taille_Bloc);
    EXPECT_EQ(conv_t7300_string(serveur.par.Nom_Installation, 30),
              QStringLiteral("Hôtel de ville").leftJustified(30));
    EXPECT_EQ(serveur.par.Sortie_Imprimante, -1);
    EXPECT_EQ(serveur.par.Jours_Retour[6], -1);
    EXPECT_EQ(serveur.par.Mode_Trace, 1) << "the stored trace mode goes back as it came";
    EXPECT_EQ(serveur.par.Langue_Annonces, 2);
    EXPECT_FALSE(f.isUnloaded());
}

TEST_F(Admin, RefusedWriteKeepsTheScreenOpenWithItsValues)
{
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    f.Show();
    // The refusal holds for every write until stopRefusing; it is set after loading, so the screen
    // starts from an accepted read.
    server.refuse(Req_Ecr_Par_Generaux, 0xFFFE);
    f.libelle->setText(QStringLiteral("Nouveau nom"));
    f.Bouton_Click(0);
    EXPECT_FALSE(f.isUnloaded());
    EXPECT_EQ(f.libelle->text(), QStringLiteral("Nouveau nom"));
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("erreur de paramètrage"));
    server.stopRefusing();
    // The same OK, without retyping anything, now succeeds: the refused attempt left the screen
    // usable.
    f.Bouton_Click(0);
    EXPECT_TRUE(f.isUnloaded());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>().loaded()) << "closing shows the menu";
}

TEST_F(Admin, RefusedReadIsNotShown)
{
    server.refuse(Req_Lect_Par_Generaux, 0xFFFE);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    EXPECT_EQ(f.Tag, QStringLiteral("7"));
    // The wait pointer must be released on the failure path as well.
    EXPECT_FALSE(plat::hourglass());
    EXPECT_EQ(server.count(Req_Ecr_Par_Generaux), 0);
}

TEST_F(Admin, LanguagesTheServerDoesNotHoldAreRefused)
{
    const uint8_t langues[7] = {1, 0, 1, 0, 0, 0, 0};
    std::copy(std::begin(langues), std::end(langues), serveur.langues);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    // Loading is silent because the record uses languages 2 and 0, both held in this table.
    EXPECT_TRUE(hooks.shown.empty());
    f.List_Com->setCurrentIndex(1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("\"Deutsch\"  n'est pas disponible sur votre système"));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Fichier non trouvé"));
    // The list returns to the previous choice. Putting it back raises no second message, since the
    // count is still one after English is chosen.
    EXPECT_EQ(f.List_Com->currentIndex(), 0);
    f.List_Com->setCurrentIndex(2);
    EXPECT_EQ(hooks.shown.size(), 1u) << "English is held";
}

TEST_F(Admin, RefusedLanguagesLeaveOnlyThoseOfTheRecord)
{
    server.refuse(Req_Langues_Dispo, 0xFFFE);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    // The refusal of the language request is shown once; the screen then counts as available the
    // languages the record already uses, 2 and 0, so its stored choices stay selectable.
    EXPECT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(f.Langue_Dispo[0]);
    EXPECT_TRUE(f.Langue_Dispo[2]);
    EXPECT_FALSE(f.Langue_Dispo[1]);
    EXPECT_EQ(f.List_Msg->currentIndex(), 2);
}

TEST_F(Admin, StoredValuesOutOfRangeAreShownWholeAndKept)
{
    serveur.par.Langue_Annonces = 9;
    serveur.par.Tps_Max_Com = 2000;
    serveur.par.Heure_Retour = 30;
    const Par_generaux lu = serveur.par;
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    // Language 9 has no entry in the list, so nothing is selected. The write must then take the
    // stored value and not the list's -1.
    EXPECT_EQ(f.List_Msg->currentIndex(), -1);
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("2000"));
    EXPECT_EQ(f.Heure->text(), QStringLiteral("30:05"));
    f.Bouton_Click(2);
    EXPECT_EQ(serveur.par.Langue_Annonces, 9) << "kept when the list has no place for it";
    // The comparison covers the whole record, so the call time of 2000 and the hour 30 must also
    // survive Apply.
    EXPECT_EQ(std::memcmp(&lu, &serveur.par, sizeof lu), 0);

    // 540 is the box's check of what the operator types: leaving it
    // untouched keeps the value read.
    f.Tp_Com_LostFocus();
    EXPECT_EQ(f.Tp_Com->text(), QStringLiteral("2000"));
}

// A record holding at each field the extremes of its type is shown whole
// and, the focus passed through every box, written back untouched byte for
// byte, but for a minute beside no return to system (hour 255), which is
// 255 too; an edit of one control changes its own field only.
TEST_F(Admin, UntouchedGeneralParametersAreWrittenAsReadAndEachEditChangesItsOwnField)
{
    // One row gives the stored value of each field and the two texts the boxes must show for it;
    // jour is used for all seven days.
    struct Extremes
    {
        int16_t trace, temps, editeur, imprimante, annonces, com, heure, minute, jour;
        const char* temps_montre;
        const char* heure_montree;
    };
    const Extremes cases[] = {
        {-32768, -32768, -32768, 32767, -32768, 32767, -32768, 32767, -32768, "-32768",
         "-32768:32767"},
        {32767, 32767, 1, -1, 7, -1, 100, 100, 32767, "32767", "100:100"},
        {2, -1, 5, 0, 255, 6, -1, -1, 5, "-1", "-1:-1"},
        {0, 2000, 0, 2, 0, 0, 255, 7, -1, "2000", ":"},
        {1, 541, -1, -1, 4, 3, 23, 255, 0, "541", "23:255"},
    };
    // Fills every field of the server's record from one row. The name takes all 30 characters, so
    // nothing can be hidden by padding.
    const auto seme = [this](const Extremes& c) {
        Par_generaux& p = serveur.par;
        conv_string_t7300(QString(30, u'X'), 30, p.Nom_Installation);
        p.Mode_Trace = c.trace;
        p.Tps_Max_Com = c.temps;
        p.Acces_Editeur = c.editeur;
        p.Sortie_Imprimante = c.imprimante;
        p.Langue_Annonces = c.annonces;
        p.Langue_Com = c.com;
        p.Heure_Retour = c.heure;
        p.Minute_Retour = c.minute;
        for (int16_t& j : p.Jours_Retour)
            j = c.jour;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.temps_montre) + " " + c.heure_montree);
        seme(c);
        const Par_generaux lu = serveur.par;
        FParGeneral& f = plat::formInstance<FParGeneral>()();
        EXPECT_EQ(f.Tp_Com->text(), QString::fromLatin1(c.temps_montre));
        EXPECT_EQ(f.Heure->text(), QString::fromLatin1(c.heure_montree));
        // Qt gives keyboard focus only within an active window, so the screen is shown and
        // activated before the focus goes round the boxes.
        ASSERT_TRUE(Montre_Active(f));
        ASSERT_TRUE(Passe_Par({f.libelle, f.List_Msg, f.List_Com, f.Tp_Com, f.Heure}));
        // Leaving a box must not correct a value the operator did not touch: 2000 stays, although
        // 600 typed in the same box becomes 540.
        EXPECT_EQ(f.Tp_Com->text(), QString::fromLatin1(c.temps_montre));
        EXPECT_EQ(f.Heure->text(), QString::fromLatin1(c.heure_montree));
        // The record is written once by a real press on Apply and once by OK, so both ways are
        // covered and the count must be two.
        Clic_Souris(f.Bouton[2]);
        f.Bouton_Click(0);
        EXPECT_EQ(server.count(Req_Ecr_Par_Generaux), 2);
        Par_generaux attendu = lu;
        // Only the fourth row comes here: hour 255 with minute 7 shows a bare colon and is written
        // as 255 and 255.
        if (attendu.Heure_Retour == 255)
            attendu.Minute_Retour = 255;
        EXPECT_EQ(std::memcmp(&attendu, &serveur.par, sizeof attendu), 0);
        // The next row needs a new form, because the record is read at load; the log is emptied so
        // that its count starts again from zero.
        unloadAndFlush<FParGeneral>();
        server.clearLog();
    }

    // The operator enters a control, changes it and leaves it; Apply.
    seme(cases[1]);
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    f.Show();
    // Types over the whole text of a box. The entry and exit handlers are called directly, so the
    // checks run without waiting for the focus to move elsewhere.
    const auto tape = [&f](QLineEdit* champ, const char* touches) {
        champ->setFocus();
        if (champ == f.Heure)
            f.Heure_GotFocus();
        champ->selectAll();
        QTest::keyClicks(champ, QString::fromLatin1(touches));
        if (champ == f.Heure)
            f.Heure_LostFocus();
        else if (champ == f.Tp_Com)
            f.Tp_Com_LostFocus();
    };
    // Each entry pairs an action on one control with the change it must make in the record. For
    // example the editor tick is on because 1 is not 0, and one click stores 0.
    const struct
    {
        const char* nom;
        std::function<void()> edite;
        std::function<void(Par_generaux&)> attendu;
    } edits[] = {
        {"name", [&] { tape(f.libelle, "Accueil"); },
         [](Par_generaux& p) {
             conv_string_t7300(QStringLiteral("Accueil").leftJustified(30), 30, p.Nom_Installation);
         }},
        {"trace", [&] { f.Trace[0]->click(); }, [](Par_generaux& p) { p.Mode_Trace = 0; }},
        {"call time", [&] { tape(f.Tp_Com, "45"); }, [](Par_generaux& p) { p.Tps_Max_Com = 45; }},
        {"call time over 540", [&] { tape(f.Tp_Com, "600"); },
         [](Par_generaux& p) { p.Tps_Max_Com = 540; }},
        {"editor", [&] { f.Valid[1]->click(); }, [](Par_generaux& p) { p.Acces_Editeur = 0; }},
        {"printer", [&] { f.Valid[0]->click(); }, [](Par_generaux& p) { p.Sortie_Imprimante = 0; }},
        {"call language", [&] { f.List_Com->setCurrentIndex(2); },
         [](Par_generaux& p) { p.Langue_Com = 2; }},
        {"announcement language", [&] { f.List_Msg->setCurrentIndex(3); },
         [](Par_generaux& p) { p.Langue_Annonces = 3; }},
        {"time", [&] { tape(f.Heure, "0815"); },
         [](Par_generaux& p) { p.Heure_Retour = 8, p.Minute_Retour = 15; }},
        {"time refused", [&] { tape(f.Heure, "2500"); }, [](Par_generaux&) {}},
        {"Sunday", [&] { f.Jour_Dos[6]->click(); }, [](Par_generaux& p) { p.Jours_Retour[6] = 0; }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.nom);
        // The edits add up on one open form, so the expected record is copied from the server
        // before each of them. Order matters: the refused time 25:00 must leave the 08:15 stored
        // by the entry before it.
        Par_generaux attendu = serveur.par;
        e.edite();
        f.Bouton_Click(2);
        e.attendu(attendu);
        EXPECT_EQ(std::memcmp(&attendu, &serveur.par, sizeof attendu), 0);
    }
    EXPECT_EQ(f.Heure->text(), QStringLiteral("08:15"));
}

TEST_F(Admin, FieldChecks)
{
    FParGeneral& f = plat::formInstance<FParGeneral>()();
    // Entering the box keeps its text, and leaving it with an impossible time puts that text back:
    // 24:00 returns to 07:05 with a beep, while 23:59, the last minute of the day, is accepted.
    f.Heure_GotFocus();
    f.Heure->setText(QStringLiteral("24:00"));
    f.Heure_LostFocus();
    EXPECT_EQ(f.Heure->text(), QStringLiteral("07:05"));
    EXPECT_EQ(hooks.beeps, 1);
    f.Heure_GotFocus();
    f.Heure->setText(QStringLiteral("23:59"));
    f.Heure_LostFocus();
    EXPECT_EQ(f.Heure->text(), QStringLiteral("23:59"));
    // A time put within 540 stops the press that left the box; an emptied
    // box shown as the 0 it stands for does not.
    const struct
    {
        const char *tape, *garde;
        bool refuse;
    } durees[] = {
        {"600", "540", true}, {"540", "540", false}, {"", "0", false}, {"12", "12", false}};
    // The text is checked as well as the refusal: 600 becomes 540 and is refused, 540 itself
    // passes, and an empty box becomes 0 without refusal.
    for (const auto& c : durees) {
        f.Tp_Com->setText(QString::fromLatin1(c.tape));
        EXPECT_EQ(Refus_De([&f] { f.Tp_Com_LostFocus(); }), c.refuse) << c.tape;
        EXPECT_EQ(f.Tp_Com->text(), QString::fromLatin1(c.garde)) << c.tape;
    }
}

TEST_F(Admin, CountersOkWithoutChangeWritesBackWhatWasRead)
{
    const Compteur avant = serveur.compteurs;
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    EXPECT_EQ(f.Tag, QStringLiteral("6"));
    EXPECT_EQ(f.Grid1->item(0, 1)->text(), QStringLiteral("Compteur 1"));
    // Columns are number, label and total, and rows count from 0 across both groups; row 33 is
    // therefore counter 34.
    EXPECT_EQ(f.Grid1->item(33, 2)->text(), QStringLiteral("1001"));
    EXPECT_EQ(f.Grid1->item(63, 0)->text(), QStringLiteral("64"));
    // The stored year 5 is shown with two digits, and the record must still go back with 5, as the
    // comparison below requires.
    EXPECT_EQ(f.Label1[1]->text(), QStringLiteral("03/11/05   08:30"));
    f.SSCommand1_Click(0);
    EXPECT_EQ(server.count(Req_Ecr_Compteur), 1);
    EXPECT_EQ(server.received().back().Entete.Index_Debut, 1);
    // Covers labels, totals, dates and reserves of both groups, so showing the record must not
    // reformat what is sent back.
    EXPECT_EQ(std::memcmp(&avant, &serveur.compteurs, sizeof avant), 0);
    EXPECT_TRUE(f.isUnloaded());
}

// The grid shows its three columns whole, Total included, with no
// horizontal scroll bar.
TEST_F(Admin, CountersGridHoldsAllItsColumns)
{
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    f.Show(false);
    // Pending events are run first, so that the widths and scroll range are those of the laid out
    // window.
    QApplication::processEvents();
    int colonnes = 0;
    for (int c = 0; c < f.Grid1->columnCount(); ++c)
        colonnes += f.Grid1->columnWidth(c);
    EXPECT_GE(f.Grid1->viewport()->width(), colonnes);
    EXPECT_EQ(f.Grid1->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(f.Grid1->horizontalScrollBar()->isVisible());
}

TEST_F(Admin, ZeroingThenOkSendsZerosAndTheEditionDate)
{
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    f.SSCommand1_Click(2);
    EXPECT_EQ(server.count(Req_Ecr_Compteur), 0) << "nothing sent before OK";
    // The date is taken from the screen and not from the clock, so a minute passing during the
    // test cannot make the checks fail.
    const QDateTime edition =
        QDateTime::fromString(f.Label1[3]->text(), QStringLiteral("dd/MM/yyyy   HH:mm"));
    f.SSCommand1_Click(0);
    const Groupe_Compteurs& g = serveur.compteurs.Groupe[0];
    EXPECT_EQ(g.Total[5], 0);
    EXPECT_EQ(serveur.compteurs.Groupe[1].Total[31], 0);
    // Zeroing replaces the initialisation date of the counters, and the year is now stored with
    // four digits, where 5 had been read.
    EXPECT_EQ(g.Annee_Init, edition.date().year());
    EXPECT_EQ(g.Jour_Init, edition.date().day());
    EXPECT_EQ(g.Minute_Init, edition.time().minute());
    EXPECT_EQ(serveur.compteurs.Groupe[1].Reserve, 0x1235) << "sent back as read";
}

TEST_F(Admin, PanelEditsOneCounterOfTheSecondGroup)
{
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    // Row 39 is 32 + 7: the panel must show number 40 and work on entry 7 of the second group.
    f.Grid1->setCurrentCell(39, 1);
    f.Grid1_Click();
    EXPECT_FALSE(f.cadre->isHidden());
    EXPECT_EQ(f.Label3[0]->text(), QStringLiteral("40"));
    EXPECT_EQ(f.Valeur->text(), QStringLiteral("1007"));
    f.Text1->setText(QStringLiteral("Appel"));
    // Not a number as a whole, so Apply beeps and the total stays 1007; the leading 12 is not
    // taken.
    f.Valeur->setText(QStringLiteral("12x"));
    f.Bouton_Click(2);
    EXPECT_EQ(hooks.beeps, 1) << "not a whole number";
    EXPECT_EQ(f.record().Groupe[1].Total[7], 1007);
    f.Valeur->setText(QStringLiteral("-42"));
    f.Bouton_Click(2);
    EXPECT_FALSE(f.cadre->isHidden()) << "Apply leaves the panel open";
    EXPECT_EQ(f.Grid1->item(39, 2)->text(), QStringLiteral("-42"));
    // Negative totals are accepted, and the change reaches the form's own record as well as the
    // grid.
    EXPECT_EQ(f.record().Groupe[1].Total[7], -42);
    EXPECT_EQ(conv_t7300_string(f.record().Groupe[1].Libelle[7], 16),
              QStringLiteral("Appel").leftJustified(16));
    // The panel edits only the form's copy; the server receives it when the screen itself is
    // confirmed.
    EXPECT_EQ(server.count(Req_Ecr_Compteur), 0);
    f.Bouton_Click(0);
    EXPECT_TRUE(f.cadre->isHidden());
}

TEST_F(Admin, CountersExportHas66Lines)
{
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    hooks.nextSaveFile = dir.file("c.csv");
    f.SSCommand1_Click(4);
    // The file holds the edition line, the column titles and 64 counters. Splitting at line feeds
    // leaves the carriage return at the end of each line and adds an empty last item.
    const QList<QByteArray> lignes = dir.read("c.csv").split('\n');
    ASSERT_EQ(lignes.size(), 67); // 66 lines and what follows the last line break
    EXPECT_TRUE(lignes[0].startsWith("Edition: "));
    // The accented characters are single bytes, so the file is written in an 8-bit character set
    // and not in UTF-8.
    EXPECT_EQ(lignes[1], QByteArray("N\xB0;Libell\xE9;Total\r"));
    EXPECT_EQ(lignes[2], QByteArray("01;Compteur 1      ;0\r"));
    // The label keeps its 16 characters with trailing spaces, and the total 1031 is 1000 + 31, the
    // last entry of the second group.
    EXPECT_EQ(lignes[65], QByteArray("64;Compteur 64     ;1031\r"));
    EXPECT_EQ(hooks.fileDialogs.back().proposedName, QStringLiteral("COMPTEUR.CSV"));
}

TEST_F(Admin, RefusedCountersAreNeitherShownNorWritten)
{
    server.refuse(Req_Lect_Compteur, 0xFFFE);
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    EXPECT_EQ(f.Tag, QStringLiteral("7"));
    // The read refusal still stands, so the second form opened below also loads without its
    // record, and its write would be refused as well.
    server.refuse(Req_Ecr_Compteur, 0xFFFE);
    unloadAndFlush<Fcompteur>();
    Fcompteur& g = plat::formInstance<Fcompteur>()();
    g.Show();
    g.SSCommand1_Click(0);
    EXPECT_FALSE(g.isUnloaded()) << "a refused write keeps the changes on screen";
}

TEST_F(Admin, CountersPrintPageByPage)
{
    Fcompteur& f = plat::formInstance<Fcompteur>()();
    hooks.printToPdf = dir.file("compteurs.pdf");
    f.SSCommand1_Click(3);
    const QStringList pages = Pages(dir.file("compteurs.pdf"));
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Libellé"))) << "header on page " << i + 1;
        // The match is case sensitive, so the counters' own labels do not count as the title. Two
        // forms are tried because the title may be followed by a line break or just open the page
        // text.
        EXPECT_EQ(pages[i].contains(QStringLiteral("COMPTEUR\n")) ||
                      pages[i].trimmed().startsWith(QStringLiteral("COMPTEUR")),
                  i == 0)
            << "title only on the first page";
        EXPECT_TRUE(pages[i].trimmed().endsWith(QString::number(i + 1))) << "page number";
    }
    const QString tout = pages.join(QString());
    EXPECT_TRUE(tout.contains(QStringLiteral("Compteur 64")));
    // The space or line break after the 1 keeps Compteur 10 to 19 out of the count. A total of one
    // shows that a row is not printed again across a page break.
    EXPECT_EQ(
        tout.count(QStringLiteral("Compteur 1 ")) + tout.count(QStringLiteral("Compteur 1\n")), 1);
}

TEST_F(Admin, ClockAsRead)
{
    // Midnight is a value of its own: it must show as 00 and not be taken for an absent hour.
    serveur.horloge = {2026, 3, 7, 0, 15, 7};
    FMiseHeure& f = plat::formInstance<FMiseHeure>()();
    EXPECT_EQ(f.Tag, QStringLiteral("6"));
    EXPECT_EQ(f.Heur->text(), QStringLiteral("00"));
    EXPECT_EQ(f.Update->text(), QStringLiteral("00:15:07"));
    EXPECT_EQ(f.Anne->text(), QStringLiteral("2026"));
    EXPECT_EQ(f.Jour_Choisi, QStringLiteral("7"));
    // The month list counts from 0, so March, 3 in the clock, is entry 2.
    EXPECT_EQ(f.List_Mois->currentIndex(), 2);
    f.Spin1(true);
    EXPECT_EQ(f.Heur->text(), QStringLiteral("1"));
    f.Spin1(false);
    f.Spin1(false);
    // From 1 the hour goes down to 0 and then round to 23.
    EXPECT_EQ(f.Heur->text(), QStringLiteral("23"));
    f.Spin2(0, false);
    EXPECT_EQ(f.MinSec[0]->text(), QStringLiteral("14"));
}

TEST_F(Admin, RunningClock)
{
    FMiseHeure& f = plat::formInstance<FMiseHeure>()();
    // The form's own timer is stopped so that a real tick cannot come between the scripted ones.
    f.Timer1.stop();
    const struct
    {
        const char* avant;
        int de, a;
        const char* apres;
    } cases[] = {{"09:15:07", 10, 11, "09:15:08"},
                 {"23:59:59", 0, 1, "00:00:00"},
                 {"12:00:00", 58, 1, "12:00:03"},
                 {"12:00:00", 30, 30, "12:00:00"}};
    for (const auto& c : cases) {
        // This first call only sets the second from which the next one counts; the text it leaves
        // is replaced at once. The clock then advances by the difference, modulo 60: from 58 to 1
        // is three seconds, so 12:00:00 becomes 12:00:03, and an unchanged second adds nothing.
        f.Timer1_Timer(c.de);
        f.Update->setText(QString::fromLatin1(c.avant));
        f.Timer1_Timer(c.a);
        EXPECT_EQ(f.Update->text(), QString::fromLatin1(c.apres)) << c.avant;
    }
}

TEST_F(Admin, DaysFollowTheMonthAndTheYear)
{
    serveur.horloge = {2028, 1, 31, 10, 0, 0};
    FMiseHeure& f = plat::formInstance<FMiseHeure>()();
    // April has no 31st, so the chosen day falls back to 30.
    f.List_Mois->setCurrentIndex(3); // April
    EXPECT_EQ(f.Jour_Choisi, QStringLiteral("30"));
    // The calendar has eight cells to a row: row 3, column 6 is cell 30 counting from 0, the place
    // of day 31, and must be empty.
    EXPECT_TRUE(f.jour->item(3, 6)->text().isEmpty());
    f.jour_Click(3, 5);
    f.List_Mois->setCurrentIndex(1); // February 2028
    // Day 30, chosen just before, becomes 29 because 2028 is a leap year; going to 2027 below
    // brings it to 28 and empties the cell of day 29.
    EXPECT_EQ(f.Jour_Choisi, QStringLiteral("29"));
    EXPECT_EQ(f.jour->item(3, 4)->text(), QStringLiteral("29"));
    f.Spin3(false); // 2027
    EXPECT_EQ(f.Jour_Choisi, QStringLiteral("28"));
    EXPECT_TRUE(f.jour->item(3, 4)->text().isEmpty());
    const QString avant = f.Jour_Choisi;
    f.jour_Click(3, 7); // the empty eighth cell
    EXPECT_EQ(f.Jour_Choisi, avant);
    f.jour_Click(0, 6);
    // A day picked in the calendar is kept with two digits, whereas the day read from the server
    // was "7".
    EXPECT_EQ(f.Jour_Choisi, QStringLiteral("07"));
}

TEST_F(Admin, YearStaysWithinItsRange)
{
    const struct
    {
        int annee;
        bool haut;
        const char* apres;
    } cases[] = {
        {2040, true, "2040"}, {2000, false, "2000"}, {2050, true, "2040"}, {2050, false, "2049"}};
    for (const auto& c : cases) {
        // The years run from 2000 to 2040. A stored 2050 comes back to 2040 going up, but going
        // down gives 2049, so the upper bound is not applied on that side.
        serveur.horloge.annee = c.annee;
        FMiseHeure& f = plat::formInstance<FMiseHeure>()();
        f.Spin3(c.haut);
        EXPECT_EQ(f.Anne->text(), QString::fromLatin1(c.apres)) << c.annee;
        unloadAndFlush<FMiseHeure>();
    }
}

TEST_F(Admin, ApplySendsTheClockAsShown)
{
    serveur.horloge = {2031, 6, 20, 9, 15, 7};
    FMiseHeure& f = plat::formInstance<FMiseHeure>()();
    f.Timer1.stop();
    // The hour and minute boxes still hold 09:15 here, so the 17 and 42 received show that the
    // running clock is what is sent.
    f.Update->setText(QStringLiteral("09:17:42")); // the running clock has moved on
    // On this screen button 0 is Apply and button 2 is OK, the opposite of the general parameters
    // screen.
    f.Bouton_Click(0);
    const Bloc_Entete& e = server.received().back().Entete;
    EXPECT_EQ(e.Val_Retour, 1);
    const uint8_t* o = reinterpret_cast<const uint8_t*>(&e);
    // The year is sent low byte first: 0x07EF is 2031.
    EXPECT_EQ(o[0x028], 0xEF);
    EXPECT_EQ(o[0x029], 0x07);
    EXPECT_EQ(serveur.horloge.minute, 17);
    EXPECT_EQ(serveur.horloge.seconde, 42);
    EXPECT_EQ(serveur.horloge.jour, 20);
    EXPECT_FALSE(f.isUnloaded());

    // Once the operator has moved a box, the boxes win over the running clock: the server receives
    // 10:15, not a time built on 09:17.
    f.Spin1(true); // the operator sets the time himself: 10:15:07
    f.Bouton_Click(2);
    EXPECT_EQ(serveur.horloge.heure, 10);
    EXPECT_EQ(serveur.horloge.minute, 15);
    EXPECT_TRUE(f.isUnloaded());
}

TEST_F(Admin, ClockBytesOfTheSetRequest)
{
    // Each row gives a date and the two bytes of its year; 2027 is 0x07EB, so 0xEB comes first and
    // 0x07 second.
    const struct
    {
        int annee, mois, jour;
        uint8_t bas, haut;
    } cases[] = {{2027, 1, 15, 0xEB, 0x07}, {2028, 2, 29, 0xEC, 0x07}, {2031, 12, 31, 0xEF, 0x07}};
    for (const auto& c : cases) {
        serveur.horloge = {c.annee, c.mois, c.jour, 23, 59, 30};
        FMiseHeure& f = plat::formInstance<FMiseHeure>()();
        f.Timer1.stop();
        f.Bouton_Click(0);
        const Bloc_Echange& envoye = server.received().back();
        // Offsets are counted from the start of the block, header included: month at 0x02C, day at
        // 0x030, hour at 0x038, minute at 0x03C.
        const uint8_t* o = envoye.octets();
        EXPECT_EQ(envoye.Entete.Code_Requete, Req_Heure);
        EXPECT_EQ(envoye.Entete.Classe_Taille, 512);
        EXPECT_EQ(envoye.Entete.Val_Retour, 1);
        EXPECT_EQ(o[0x028], c.bas) << c.annee;
        EXPECT_EQ(o[0x029], c.haut) << c.annee;
        EXPECT_EQ(o[0x02C], c.mois) << c.annee;
        EXPECT_EQ(o[0x030], c.jour) << c.annee;
        EXPECT_EQ(o[0x038], 23);
        EXPECT_EQ(o[0x03C], 59);
        // Every other byte of the slots is zero.
        for (int at : {0x02A, 0x02B, 0x02D, 0x031, 0x034, 0x035, 0x036, 0x037, 0x039, 0x03D, 0x041})
            EXPECT_EQ(o[at], 0) << std::hex << at;
        unloadAndFlush<FMiseHeure>();
    }
}

TEST_F(Admin, GeneralParametersOkWithoutChangeSendsTheSameRecord)
{
    const Par_generaux avant = serveur.par;
    plat::formInstance<FParGeneral>()().Bouton_Click(0);
    EXPECT_EQ(std::memcmp(&avant, &serveur.par, sizeof avant), 0);
    // Without this check the comparison above would also pass if OK had written nothing.
    EXPECT_EQ(server.received().back().Entete.Code_Requete, Req_Ecr_Par_Generaux);
}

TEST_F(Admin, RefusedClockReadOrWrite)
{
    server.refuse(Req_Heure, 0xFFFE);
    FMiseHeure& f = plat::formInstance<FMiseHeure>()();
    EXPECT_EQ(f.Tag, QStringLiteral("7"));
    // With no time read there is nothing to run, so the clock must not start.
    EXPECT_FALSE(f.Timer1.isActive());
    unloadAndFlush<FMiseHeure>();
    server.stopRefusing();
    FMiseHeure& g = plat::formInstance<FMiseHeure>()();
    // Read and write share one request code, so the refusal is set only after the second form has
    // loaded; it then strikes the write alone.
    server.refuse(Req_Heure, 0xFFFE);
    g.Bouton_Click(2);
    EXPECT_FALSE(g.isUnloaded());
}

TEST_F(Admin, MonthByteOutOfRangeShowsNoMonth)
{
    // The two values just outside 1 to 12. The list shows no selection and the date in words stays
    // empty, instead of naming a neighbouring month.
    for (int mois : {0, 13}) {
        serveur.horloge.mois = mois;
        FMiseHeure& f = plat::formInstance<FMiseHeure>()();
        EXPECT_EQ(f.List_Mois->currentIndex(), -1) << mois;
        EXPECT_TRUE(f.cal->text().isEmpty()) << mois;
        unloadAndFlush<FMiseHeure>();
    }
}

// The date in words follows the language of the texts, whatever the
// machine's locale.
TEST_F(Admin, DateInWordsFollowsTheLanguageOfTheTexts)
{
    const QLocale machine;
    // A locale that matches none of the tested languages, so a date formatted with the default one
    // would fail in all three cases.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    serveur.horloge = {2026, 12, 12, 10, 0, 0};
    const struct
    {
        int langue;
        const char* date;
    } cases[] = {{0, "12 décembre 2026"}, {1, "12 Dezember 2026"}, {2, "12 December 2026"}};
    for (const auto& c : cases) {
        Session().Langue = c.langue;
        FMiseHeure& f = plat::formInstance<FMiseHeure>()();
        EXPECT_EQ(f.cal->text(), QString::fromUtf8(c.date));
        plat::formInstance<FMiseHeure>().Unload();
        // The form is really deleted before the next turn, so the next one is built with the new
        // language.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow; the checks above do not leave the function when they fail.
    QLocale::setDefault(machine);
}

TEST_F(Admin, RecordHelpersSendTheCodeAndParametersAndReadOnlyWhatWasAccepted)
{
    // Each row gives the way refusals are reported, whether the server refuses, and the pointer's
    // state beforehand, which the helpers must restore whatever the outcome.
    const struct
    {
        Refus refus;
        bool refuse;
        bool sablier;
    } cases[] = {{Refus::Affiche, false, false},
                 {Refus::Affiche, true, true},
                 {Refus::Silencieux, true, false},
                 {Refus::Silencieux, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.refus) << c.refuse << c.sablier);
        server.stopRefusing();
        if (c.refuse) {
            server.refuse(Req_Lect_Par_Generaux, 0xFFFE);
            server.refuse(Req_Ecr_Compteur, 0xFFFE);
        }
        const size_t montres = hooks.shown.size();
        plat::setHourglass(c.sablier);
        const Issue attendue = c.refuse ? Issue::Refusee : Issue::Acceptee;

        // A read fills the record only when accepted.
        Par_generaux lu{};
        // A value the server does not hold: it must still be there after a refusal and give way to
        // 45 after an accepted read.
        lu.Tps_Max_Com = -9;
        // The last argument fills in header fields, here Ident_Objet, in addition to the request
        // code set by the helper.
        EXPECT_EQ(Lit_Enregistrement(Req_Lect_Par_Generaux, lu, Rd_Par_generaux, c.refus,
                                     [](Bloc_Entete& e) { e.Ident_Objet = 42; }),
                  attendue);
        const Bloc_Echange& lecture = server.received().back();
        EXPECT_EQ(lecture.Entete.Code_Requete, Req_Lect_Par_Generaux);
        EXPECT_EQ(lecture.Entete.Ident_Objet, 42);
        EXPECT_EQ(lecture.Entete.Classe_Taille, 512);
        EXPECT_EQ(lu.Tps_Max_Com, c.refuse ? -9 : 45);

        // A write carries the header, the parameters and the record.
        Compteur ecrit = serveur.compteurs;
        ecrit.Groupe[1].Total[31] = 777;
        EXPECT_EQ(Ecrit_Enregistrement(Req_Ecr_Compteur, ecrit, Wr_Compteur, c.refus,
                                       [](Bloc_Entete& e) { e.Index_Debut = 1; }),
                  attendue);
        const Bloc_Echange& ecriture = server.received().back();
        EXPECT_EQ(ecriture.Entete.Code_Requete, Req_Ecr_Compteur);
        EXPECT_EQ(ecriture.Entete.Index_Debut, 1);
        EXPECT_EQ(ecriture.Entete.Classe_Taille, Taille_Bloc);
        // The read just before sent 42 in this field, so 0 shows that nothing is carried from one
        // request to the next.
        EXPECT_EQ(ecriture.Entete.Ident_Objet, 0) << "the header was cleared";
        // A refused request does not reach the handler, so the server keeps 1031, its seeded total
        // of 1000 + 31.
        EXPECT_EQ(serveur.compteurs.Groupe[1].Total[31], c.refuse ? 1031 : 777);

        // A refusal is shown once per request, or not at all when silent.
        const size_t attendus = c.refuse && c.refus == Refus::Affiche ? 2 : 0;
        EXPECT_EQ(hooks.shown.size() - montres, attendus);
        EXPECT_EQ(plat::hourglass(), c.sablier) << "the pointer is back as it was";
        // An accepted turn left 777 on the server; the seeded value is put back so that the next
        // turn can be judged in the same way.
        serveur.compteurs.Groupe[1].Total[31] = 1031;
    }
    plat::setHourglass(false);
}

// The record screens' buttons: a refused write keeps the screen and what the
// operator typed; the OK after it writes again and closes to the menu.
TEST_F(Admin, OkAfterARefusedWriteWritesAgainAndCloses)
{
    // Describes one screen to the common scenario below: how to open it with a change made, where
    // its buttons are, and how to read the change back.
    struct Fiche
    {
        const char* nom;
        int32_t ecriture;
        std::function<plat::Form&()> ouvre; // loads and shows, and types a change
        std::function<QAbstractButton*(plat::Form&, Bouton_Fiche)> bouton; // nullptr: none
        std::function<QString(plat::Form&)> saisie;
    };
    const Fiche fiches[] = {
        {"FParGeneral", Req_Ecr_Par_Generaux,
         []() -> plat::Form& {
             FParGeneral& f = plat::formInstance<FParGeneral>()();
             f.Show();
             f.libelle->setText(QStringLiteral("Nouveau nom"));
             return f;
         },
         [](plat::Form& f, Bouton_Fiche b) -> QAbstractButton* {
             auto& p = static_cast<FParGeneral&>(f);
             // The button order differs from screen to screen, so it is translated here: OK 0,
             // Cancel 1 and Apply 2 on this one.
             return p.Bouton[b == Bouton_Fiche::OK ? 0 : b == Bouton_Fiche::Annuler ? 1 : 2];
         },
         [](plat::Form& f) { return static_cast<FParGeneral&>(f).libelle->text(); }},
        {"Fcompteur", Req_Ecr_Compteur,
         []() -> plat::Form& {
             Fcompteur& f = plat::formInstance<Fcompteur>()();
             f.Show();
             // The change goes through the panel, whose button 0 puts it in the grid and closes
             // the panel; the grid cell is then what must survive the refusal.
             f.Grid1->setCurrentCell(2, 1);
             f.Grid1_Click();
             f.Text1->setText(QStringLiteral("Renommé"));
             f.Bouton[0]->click();
             return f;
         },
         [](plat::Form& f, Bouton_Fiche b) -> QAbstractButton* {
             auto& c = static_cast<Fcompteur&>(f);
             // This screen has no Apply, which the null pointer tells the scenario to skip.
             return b == Bouton_Fiche::Appliquer ? nullptr
                                                 : c.SSCommand1[b == Bouton_Fiche::OK ? 0 : 1];
         },
         [](plat::Form& f) { return static_cast<Fcompteur&>(f).Grid1->item(2, 1)->text(); }},
        {"FMiseHeure", Req_Heure,
         []() -> plat::Form& {
             FMiseHeure& f = plat::formInstance<FMiseHeure>()();
             f.Show();
             f.Spin1(true);
             return f;
         },
         [](plat::Form& f, Bouton_Fiche b) -> QAbstractButton* {
             auto& h = static_cast<FMiseHeure&>(f);
             return h.Bouton[b == Bouton_Fiche::Appliquer ? 0 : b == Bouton_Fiche::Annuler ? 1 : 2];
         },
         [](plat::Form& f) { return static_cast<FMiseHeure&>(f).Heur->text(); }},
    };
    // Counts the writes in the log. The clock uses one code for reading and setting, so for it
    // only requests with Val_Retour 1 count.
    const auto ecritures = [this](int32_t code) {
        return std::count_if(server.received().begin(), server.received().end(),
                             [code](const auto& b) {
                                 return b.Entete.Code_Requete == code &&
                                        (code != Req_Heure || b.Entete.Val_Retour == 1);
                             });
    };
    for (const Fiche& fiche : fiches) {
        SCOPED_TRACE(fiche.nom);
        server.stopRefusing();
        plat::Form& f = fiche.ouvre();
        // Taken after the change and before any press, as the reference for what must stay on
        // screen.
        const QString tape = fiche.saisie(f);
        server.refuse(fiche.ecriture, 0xFFFE);
        const size_t montres = hooks.shown.size();
        int attendues = 0;
        // Both buttons must try the write, be refused with one message each and leave the form
        // open. The counters screen has OK alone, so it expects one write where the others expect
        // two.
        for (Bouton_Fiche b : {Bouton_Fiche::Appliquer, Bouton_Fiche::OK}) {
            QAbstractButton* bouton = fiche.bouton(f, b);
            if (!bouton)
                continue;
            bouton->click();
            ++attendues;
            EXPECT_FALSE(f.isUnloaded());
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(fiche.saisie(f), tape);
        }
        EXPECT_EQ(ecritures(fiche.ecriture), attendues);
        EXPECT_EQ(hooks.shown.size() - montres, static_cast<size_t>(attendues));

        server.stopRefusing();
        fiche.bouton(f, Bouton_Fiche::OK)->click();
        // Exactly one more write: the earlier refusals neither block this one nor leave one
        // waiting to be sent again.
        EXPECT_EQ(ecritures(fiche.ecriture), attendues + 1);
        EXPECT_TRUE(f.isUnloaded());
        ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
        EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible()) << "back to the menu";
        // The menu opened by the closing form is removed, so that the next screen does not find it
        // already loaded.
        plat::formInstance<FMenuGeneral>().Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Cancel closes without writing.
        plat::Form& g = fiche.ouvre();
        fiche.bouton(g, Bouton_Fiche::Annuler)->click();
        EXPECT_TRUE(g.isUnloaded());
        // The count has not moved since the accepted OK, although the reopened form holds a new
        // change.
        EXPECT_EQ(ecritures(fiche.ecriture), attendues + 1);
        plat::unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The writes are counted from the log, so it is emptied before the next screen.
        server.clearLog();
    }
}

} // namespace
