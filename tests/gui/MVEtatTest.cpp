// The mailbox statistics and their purge dialog against a scripted server:
// the rules that turn a mailbox's statistics into cells, the whole
// reference of a mailbox beyond 9999, a refused read, a server with no
// mailbox, the options of the purge dialog and a mailbox deleted before its
// purge; and the voicemail menu.

#include "support/ScriptedSession.h"

#include <cstring>
#include <functional>
#include <vector>

#include <QApplication>
#include <QTest>

#include "menu/FMenuGeneral.h"
#include "platform/Twips.h"
#include "protocol/EtatBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "voicemail/FGetParBV.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/FMVMenu.h"
#include "voicemail/Messagerie.h"

namespace {

// One mailbox as the scripted server holds it. The list request sends numero, nom and reference, a
// statistics read finds the mailbox by reference, and an existence check finds it by number. A nom
// that begins with × makes only the existence check fail: the mailbox is still listed and can
// still be read.
struct Boite
{
    QString numero;
    QString nom;
    int32_t reference;
    Etat_BV etat;
};

// Statistics that every rule reads as ordinary, which a case then changes.
Etat_BV Etat_Ordinaire()
{
    // The braces zero every field not set below, so the hours and minutes of the average duration
    // start at 0 and an ordinary row shows 00:00:40. The case "average 0:12:5" relies on this,
    // since it sets only minutes and seconds.
    Etat_BV e{};
    e.Jour_Maj = 4;
    e.Mois_Maj = 5;
    e.Annee_Maj = 2020;
    e.Type_Boite = 1;
    e.Classe_Boite = 2;
    e.Duree_Max_Boite = 30;
    e.Duree_Max_Msg = 120;
    e.Nb_Max_Msg = 50;
    e.Nb_Max_Archives = 20;
    e.Nb_Msg_Lus = 7;
    e.Nb_Msg_Non_Lus = 3;
    e.Duree_Moy_S = 40;
    e.Jour_Depot = 9;
    e.Mois_Depot = 1;
    e.Annee_Depot = 2025;
    e.Heure_Depot = 18;
    e.Minute_Depot = 5;
    e.Taux_Occupation = 22;
    e.Nb_Rappels = 1;
    e.Nb_Renvois = 2;
    e.Nb_Annonces = 3;
    return e;
}

class MVEtat : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        // The handlers capture the fixture and go through boites when a request arrives, not when
        // they are registered. A test can therefore fill the list after SetUp, or change it
        // between the loading of a screen and a purge.
        server.on(Req_Liste_Objets, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            EXPECT_EQ(req.Entete.Type_Objet, 5);
            // A mailbox created on the server since the last reading.
            if (grandit)
                ajoute(420000 + static_cast<int>(boites.size()), QStringLiteral("Nouvelle"),
                       500 + static_cast<int32_t>(boites.size()), Etat_Ordinaire());
            auto* e = reinterpret_cast<Entree_Liste*>(a.Data);
            for (const Boite& b : boites) {
                conv_string_t7300(b.numero, 6, e->Numero);
                // The fields have fixed widths, so the name is filled with spaces to 30 characters
                // and the reference with zeros to 6 digits: 2345 travels as 002345.
                conv_string_t7300(b.nom.leftJustified(30), 30, e->Nom);
                conv_string_t7300(QStringLiteral("%1").arg(b.reference, 6, 10, QLatin1Char('0')), 6,
                                  e->Reference);
                conv_string_t7300(QStringLiteral("01/02/2024"), 10, e->Date);
                ++e;
            }
            a.Entete.Val_Retour = 0;
            // The number of entries goes in Val_Retour2 and their size in bytes in Lg_Data. Both
            // are computed after a possible addition by grandit, so they count the new mailbox
            // too.
            a.Entete.Val_Retour2 = static_cast<int32_t>(boites.size());
            a.Entete.Lg_Data = static_cast<int32_t>(boites.size() * sizeof(Entree_Liste));
        });
        // The lookup is by reference, the value the list gave, and not by mailbox number. An
        // unknown reference gets Statut 1 with Err_Introuvable, so a wrong identifier shows up as
        // a refused read and not as empty statistics.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            for (const Boite& b : boites) {
                if (b.reference == req.Entete.Ident_Objet) {
                    Wr_Etat_BV(b.etat, a);
                    a.Entete.Lg_Data = Taille_Reponse_BV;
                    return;
                }
            }
            a.Entete.Statut = 1;
            a.Entete.code_err = Err_Introuvable;
        });
        // Every mailbox of the list exists, under its own reference.
        server.on(Req_Existe, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            for (const Boite& b : boites) {
                // Here Ident_Objet is the mailbox number, such as 410002, and the answer returns
                // the reference, such as 102. The × test comes into play once a mailbox has been
                // renamed to stand for a deleted one.
                if (b.numero.toInt() == req.Entete.Ident_Objet && !b.nom.startsWith(u'×')) {
                    a.Entete.Val_Retour = b.reference;
                    return;
                }
            }
            a.Entete.Statut = 1;
            a.Entete.code_err = Err_Introuvable;
        });
    }

    // Adds at the end, so the order of the calls is the order of the server's list, and with it
    // the order of the dialog's indexes and of the grid rows. The number is filled with zeros to
    // the six digits the list entry holds.
    void ajoute(int numero, const QString& nom, int32_t reference, const Etat_BV& etat)
    {
        boites.push_back(
            {QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')), nom, reference, etat});
    }

    // The first call loads the screen, and the load sends the list request and the statistics
    // reads. Mailboxes must be added, and refusals scripted, before it; later changes to boites do
    // not reach the rows already filled.
    static FMVEtat& ecran() { return plat::formInstance<FMVEtat>()(); }
    static FGetParBV& dialogue() { return plat::formInstance<FGetParBV>()(); }

    // The requests of `code` the server received, in order.
    std::vector<Bloc_Entete> recus(int code) const
    {
        std::vector<Bloc_Entete> r;
        for (const Bloc_Echange& b : server.received())
            if (b.Entete.Code_Requete == code)
                r.push_back(b.Entete);
        return r;
    }

    std::vector<Boite> boites;
    // When set, each list request adds a mailbox before it answers, so two readings can never
    // return the same list.
    bool grandit = false;
};

// Each case changes one ordinary mailbox and names the single cell where the result must show. All
// the mailboxes are loaded in one go, so case i is checked in row i + 1, below the header.
TEST_F(MVEtat, EachRuleOfTheCells)
{
    struct Cas
    {
        const char* nom;
        std::function<void(Etat_BV&)> change;
        bool statistiques; // else the limits grid
        int colonne;
        const char* attendu;
    };
    // The dates follow uneven rules that the cases pin down. A zero year, a month outside 1 to 12
    // or day 32 gives dots, yet day 0 is printed as 00. The year keeps its last two characters
    // without padding: 2007 gives 07 but 7 gives 7. A deposit on day 0 and an average of 0:0:0
    // leave the cell blank.
    const std::vector<Cas> cas = {
        {"year 0", [](Etat_BV& e) { e.Annee_Maj = 0; }, false, 2, "../../.."},
        {"month 0", [](Etat_BV& e) { e.Mois_Maj = 0; }, false, 2, "../../.."},
        {"month 13", [](Etat_BV& e) { e.Mois_Maj = 13; }, false, 2, "../../.."},
        {"day 32", [](Etat_BV& e) { e.Jour_Maj = 32; }, false, 2, "../../.."},
        {"day 0", [](Etat_BV& e) { e.Jour_Maj = 0; }, false, 2, "00/05/20"},
        {"year 98", [](Etat_BV& e) { e.Annee_Maj = 98; }, false, 2, "04/05/98"},
        {"year 7", [](Etat_BV& e) { e.Annee_Maj = 7; }, false, 2, "04/05/7"},
        {"average 0:0:0", [](Etat_BV& e) { e.Duree_Moy_H = e.Duree_Moy_M = e.Duree_Moy_S = 0; },
         true, 4, ""},
        {"average 1:2:3",
         [](Etat_BV& e) {
             e.Duree_Moy_H = 1;
             e.Duree_Moy_M = 2;
             e.Duree_Moy_S = 3;
         },
         true, 4, "01:02:03"},
        {"average 0:12:5",
         [](Etat_BV& e) {
             e.Duree_Moy_M = 12;
             e.Duree_Moy_S = 5;
         },
         true, 4, "00:12:05"},
        {"deposit day 0", [](Etat_BV& e) { e.Jour_Depot = 0; }, true, 6, ""},
        {"deposit 2007",
         [](Etat_BV& e) {
             e.Jour_Depot = 5;
             e.Mois_Depot = 3;
             e.Annee_Depot = 2007;
             e.Heure_Depot = 14;
             e.Minute_Depot = 9;
         },
         true, 6, "05/03/07   14:09"},
        {"deposit year 98", [](Etat_BV& e) { e.Annee_Depot = 98; }, true, 6, "09/01/98   18:05"},
        {"deposit year 7", [](Etat_BV& e) { e.Annee_Depot = 7; }, true, 6, "09/01/7   18:05"},
        {"occupancy", [](Etat_BV& e) { e.Taux_Occupation = 35; }, true, 5, "35 %"},
        {"mailbox duration", [](Etat_BV& e) { e.Duree_Max_Boite = 30; }, false, 5, "30  m"},
        {"message duration", [](Etat_BV& e) { e.Duree_Max_Msg = 120; }, false, 6, "120  s"},
        {"negative count", [](Etat_BV& e) { e.Nb_Msg_Lus = -2; }, true, 2, "-2"},
    };
    for (size_t i = 0; i < cas.size(); ++i) {
        Etat_BV e = Etat_Ordinaire();
        cas[i].change(e);
        // The number starts at 400000 and the reference at 1, so the two never coincide. A read
        // sent with the number in place of the reference would find no mailbox.
        ajoute(400000 + static_cast<int>(i), QStringLiteral("Boîte %1").arg(i),
               static_cast<int32_t>(i) + 1, e);
    }
    FMVEtat& f = ecran();
    // The row count is the header plus one row per mailbox: the empty row of a new grid must be
    // gone once the loading has succeeded. These are ASSERTs because the loop below reads the
    // cells by row.
    ASSERT_EQ(f.Grid_MVEtat->Rows(), static_cast<int>(cas.size()) + 1);
    ASSERT_EQ(f.Grid_MVListe->Rows(), static_cast<int>(cas.size()) + 1);
    for (size_t i = 0; i < cas.size(); ++i) {
        const Grille_Etat* g = cas[i].statistiques ? f.Grid_MVEtat : f.Grid_MVListe;
        const int r = static_cast<int>(i) + 1;
        EXPECT_EQ(g->text(r, cas[i].colonne), QString::fromUtf8(cas[i].attendu)) << cas[i].nom;
        EXPECT_EQ(g->text(r, 0), QStringLiteral("%1").arg(400000 + i)) << cas[i].nom;
        // The list carries names filled to 30 characters, but the cell holds them at 16, so the
        // trailing spaces are part of the expected text.
        EXPECT_EQ(g->text(r, 1), QStringLiteral("Boîte %1").arg(i).leftJustified(16)) << cas[i].nom;
    }
    // One read per mailbox, in the list's order, of its reference.
    const auto lectures = recus(Req_Lect_Objet);
    ASSERT_EQ(lectures.size(), cas.size());
    for (size_t i = 0; i < cas.size(); ++i) {
        EXPECT_EQ(lectures[i].Type_Objet, 5);
        EXPECT_EQ(lectures[i].Ident_Objet, static_cast<int32_t>(i) + 1);
    }
    // The rest of an ordinary row.
    EXPECT_EQ(f.Grid_MVEtat->text(1, 2), QStringLiteral("7"));
    // Row 1 belongs to the case "year 0", which touches only the update date. Its other cells must
    // therefore show the values of Etat_Ordinaire unchanged.
    EXPECT_EQ(f.Grid_MVEtat->text(1, 3), QStringLiteral("3"));
    EXPECT_EQ(f.Grid_MVEtat->text(1, 7), QStringLiteral("1"));
    EXPECT_EQ(f.Grid_MVEtat->text(1, 8), QStringLiteral("2"));
    EXPECT_EQ(f.Grid_MVEtat->text(1, 9), QStringLiteral("3"));
    EXPECT_EQ(f.Grid_MVListe->text(1, 3), QStringLiteral("1"));
    EXPECT_EQ(f.Grid_MVListe->text(1, 4), QStringLiteral("2"));
    EXPECT_EQ(f.Grid_MVListe->text(1, 7), QStringLiteral("50"));
    EXPECT_EQ(f.Grid_MVListe->text(1, 8), QStringLiteral("20"));
    // The headers: the two lines of a column, and columns 7 and 8 sharing
    // one key with their own defaults.
    EXPECT_EQ(f.Grid_MVEtat->text(0, 2), QStringLiteral("Nb Msg.\nLus"));
    EXPECT_EQ(f.Grid_MVEtat->text(0, 7), QStringLiteral("Nb N°\nRappels"));
    EXPECT_EQ(f.Grid_MVEtat->text(0, 8), QStringLiteral("Nb\nRenvois"));
    EXPECT_EQ(f.Grid_MVListe->text(0, 8), QStringLiteral("Nb max.\nMsg archivés"));
    EXPECT_TRUE(f.Boutons[3]->isEnabled());
}

// References 2345 and 12345 end in the same four digits. If the read took its reference from the
// text of the list item, the second mailbox would show the 1 message of the first instead of its
// own 99.
TEST_F(MVEtat, AReferenceBeyond9999ReadsItsOwnMailboxAndANamelessOneShowsBlanks)
{
    Etat_BV autre = Etat_Ordinaire();
    autre.Nb_Msg_Lus = 1;
    Etat_BV sienne = Etat_Ordinaire();
    sienne.Nb_Msg_Lus = 99;
    ajoute(412001, QStringLiteral("Quatre chiffres"), 2345, autre);
    ajoute(412002, QStringLiteral("Cinq chiffres"), 12345, sienne);
    ajoute(412003, QString(), 17, autre);
    FMVEtat& f = ecran();
    // The item shows the last four digits; the read names the whole
    // reference.
    EXPECT_TRUE(dialogue().List->text(1).endsWith(QStringLiteral("2345")));
    EXPECT_EQ(recus(Req_Lect_Objet).at(1).Ident_Objet, 12345);
    EXPECT_EQ(f.Grid_MVEtat->text(2, 2), QStringLiteral("99"));
    EXPECT_EQ(f.Grid_MVEtat->text(1, 2), QStringLiteral("1"));
    // A mailbox without a name gives 16 spaces, the full width of the name cell, and not an empty
    // string.
    EXPECT_EQ(f.Grid_MVEtat->text(3, 1), QString(16, u' '));
}

TEST_F(MVEtat, ARefusedReadStopsTheLoadingAndKeepsTheEmptyRow)
{
    for (int i = 0; i < 5; ++i)
        ajoute(410000 + i, QStringLiteral("B%1").arg(i), 100 + i, Etat_Ordinaire());
    // The third read is the one refused: the two before it are answered, and the count of 3 below
    // shows that the remaining two mailboxes are not asked for.
    server.refuse(Req_Lect_Objet, Err_Acces_Disque, 3);
    FMVEtat& f = ecran();
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(recus(Req_Lect_Objet).size(), 3U);
    // The empty row, then the two mailboxes read.
    ASSERT_EQ(f.Grid_MVEtat->Rows(), 4);
    ASSERT_EQ(f.Grid_MVListe->Rows(), 4);
    // The mailboxes are added below the empty row, which goes away only when the loading reaches
    // its end. After a refusal it stays as row 1, so the first mailbox is in row 2 instead of row
    // 1.
    EXPECT_EQ(f.Grid_MVEtat->text(1, 0), QString());
    EXPECT_EQ(f.Grid_MVEtat->text(2, 0), QStringLiteral("410000"));
    EXPECT_EQ(f.Grid_MVEtat->text(3, 0), QStringLiteral("410001"));
    EXPECT_EQ(f.Grid_MVListe->text(3, 0), QStringLiteral("410001"));
    // The wait cursor must be put back on the refused path too, not only after a complete loading.
    EXPECT_FALSE(plat::hourglass());
}

TEST_F(MVEtat, NoMailboxKeepsTheEmptyRowAndDisablesPurge)
{
    FMVEtat& f = ecran();
    // Two rows are the header and the empty row, which stays when there is nothing to put in the
    // grid.
    EXPECT_EQ(f.Grid_MVEtat->Rows(), 2);
    EXPECT_EQ(f.Grid_MVListe->Rows(), 2);
    EXPECT_EQ(f.Grid_MVEtat->text(1, 0), QString());
    EXPECT_FALSE(f.Boutons[3]->isEnabled());
    EXPECT_EQ(recus(Req_Lect_Objet).size(), 0U);
    // The purge dialog's three lists are one reading of the server's list.
    EXPECT_EQ(recus(Req_Liste_Objets).size(), 1U);
}

TEST_F(MVEtat, TheTabsBringTheirGridToTheFront)
{
    ajoute(410000, QStringLiteral("B"), 1, Etat_Ordinaire());
    FMVEtat& f = ecran();
    // isVisible is true only when the parent window is shown as well, so the screen has to be
    // shown before the grids are compared.
    f.show();
    EXPECT_TRUE(f.Grid_MVEtat->isVisible());
    // TabStrip1_Click counts the tabs from 1, while currentIndex counts from 0: a click on 1
    // selects index 0. The direct change of index further down checks that the strip also switches
    // the grids without that method.
    f.TabStrip1_Click(2);
    EXPECT_TRUE(f.Grid_MVListe->isVisible());
    EXPECT_FALSE(f.Grid_MVEtat->isVisible());
    f.TabStrip1_Click(1);
    EXPECT_TRUE(f.Grid_MVEtat->isVisible());
    EXPECT_EQ(f.TabStrip1->currentIndex(), 0);
    // The tab chosen on the strip itself.
    f.TabStrip1->setCurrentIndex(1);
    EXPECT_TRUE(f.Grid_MVListe->isVisible());
    EXPECT_EQ(f.TabStrip1->tabText(1), QStringLiteral("Formats"));
}

TEST_F(MVEtat, TheOptionsOfThePurgeDialog)
{
    for (int i = 0; i < 4; ++i)
        ajoute(410000 + i, QStringLiteral("B%1").arg(i), 100 + i, Etat_Ordinaire());
    ecran();
    FGetParBV& d = dialogue();
    // Row 2 is the mailbox the range lists must follow. Options 1 and 2 set both lists to index 2,
    // and option 0 spreads them over the whole list, 0 to 3. Only option 2 leaves them open to
    // change.
    d.List->setCurrentRow(2);
    d.Option1_Click(2);
    EXPECT_TRUE(d.List2[0]->isEnabled());
    EXPECT_EQ(d.List2[0]->currentIndex(), 2);
    EXPECT_EQ(d.List2[1]->currentIndex(), 2);
    d.Option1_Click(0);
    EXPECT_FALSE(d.List2[0]->isEnabled());
    EXPECT_EQ(d.List2[0]->currentIndex(), 0);
    EXPECT_EQ(d.List2[1]->currentIndex(), 3);
    EXPECT_TRUE(d.List->isEnabled());
    d.Option1_Click(1);
    EXPECT_FALSE(d.List2[1]->isEnabled());
    EXPECT_EQ(d.List2[0]->currentIndex(), 2);
    EXPECT_EQ(d.List2[1]->currentIndex(), 2);

    // A range of one mailbox: mode 2 and the same index twice.
    server.clearLog();
    // Going back to option 2 enables the range lists, and they hold 2 and 2 again from the
    // selected row, so this purge covers index 2 alone, whose reference is 102.
    d.Option1_Click(2);
    d.Bouton_Click(0);
    // Tag starts with 0 for a purge carried out, then gives the mode and the indexes. The
    // comparison is exact, so the spaces before some of the numbers count: a change in how they
    // are written breaks it.
    EXPECT_EQ(d.Tag, QStringLiteral(" 0,2, 2, 2"));
    ASSERT_EQ(recus(Req_Purge_BV).size(), 1U);
    EXPECT_EQ(recus(Req_Purge_BV)[0].Ident_Objet, 102);
    EXPECT_EQ(recus(Req_Purge_BV)[0].Type_Objet, 0);
    // Every mailbox, in the list's order.
    server.clearLog();
    d.Option1_Click(0);
    d.Bouton_Click(0);
    EXPECT_EQ(d.Tag, QStringLiteral(" 0,0,0, 3"));
    const auto purges = recus(Req_Purge_BV);
    ASSERT_EQ(purges.size(), 4U);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(purges[static_cast<size_t>(i)].Ident_Objet, 100 + i);
    // Each mailbox is checked for existence before its own purge, so four purges come with four
    // checks.
    EXPECT_EQ(recus(Req_Existe).size(), 4U);
    // Cancel sends nothing.
    server.clearLog();
    d.Bouton_Click(1);
    EXPECT_EQ(d.Tag, QStringLiteral(" 1"));
    EXPECT_TRUE(server.received().empty());
}

TEST_F(MVEtat, ThePurgeDialogsListsAreOneReadingOfTheServersList)
{
    // Each reading finds a mailbox more: three readings would give three
    // lists where one index names different mailboxes.
    for (int i = 0; i < 3; ++i)
        ajoute(410000 + i, QStringLiteral("B%1").arg(i), 100 + i, Etat_Ordinaire());
    // The one reading allowed adds mailbox 420003 to the three above, with reference 500 + 3 =
    // 503. A second reading would have returned five entries, and the counts below would differ.
    grandit = true;
    ecran();
    FGetParBV& d = dialogue();
    EXPECT_EQ(recus(Req_Liste_Objets).size(), 1U);
    ASSERT_EQ(d.List->count(), 4);
    for (QComboBox* l : d.List2) {
        ASSERT_EQ(l->count(), d.List->count());
        for (int i = 0; i < l->count(); ++i)
            EXPECT_EQ(l->itemText(i), d.List->text(i));
    }
    EXPECT_EQ(d.Reference(3), 503);
}

TEST_F(MVEtat, AMailboxDeletedSinceTheListsWereReadStopsThePurge)
{
    for (int i = 0; i < 4; ++i)
        ajoute(410000 + i, QStringLiteral("B%1").arg(i), 100 + i, Etat_Ordinaire());
    FMVEtat& f = ecran();
    // Mailbox 410002 is gone from the server.
    boites[2].nom = QStringLiteral("×");
    server.clearLog();
    // The first function opens the dialog from the purge button, and the second acts on it while
    // it is open. The returned value tells whether the dialog appeared; without that check, the
    // expectations below could fail for an unrelated reason.
    const bool vu = dansDialogue<FGetParBV>([&f] { f.Boutons_Click(3); },
                                            [](FGetParBV& d) {
                                                d.Option1_Click(0);
                                                d.Bouton_Click(0);
                                            });
    ASSERT_TRUE(vu);
    // A purge stopped on the way leaves 7 alone in Tag, with no mode and no indexes. The screen
    // must still clear the rows of the mailboxes purged before the stop, as the loop below checks.
    EXPECT_EQ(dialogue().Tag, QStringLiteral("7"));
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("410002")));
    // The first two purged, no request 9 for the deleted one.
    const auto purges = recus(Req_Purge_BV);
    ASSERT_EQ(purges.size(), 2U);
    EXPECT_EQ(purges[1].Ident_Objet, 101);
    // The rows of the two mailboxes purged are cleared, the others kept.
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(f.Grid_MVEtat->text(r, 2), r <= 2 ? QStringLiteral("0") : QStringLiteral("7"))
            << r;
        EXPECT_EQ(f.Grid_MVEtat->text(r, 5),
                  r <= 2 ? QStringLiteral("0 %") : QStringLiteral("22 %"))
            << r;
    }
}

TEST_F(MVEtat, ThePurgeClearsTheStatisticsOfTheRowsPurged)
{
    for (int i = 0; i < 4; ++i)
        ajoute(410000 + i, QStringLiteral("B%1").arg(i), 100 + i, Etat_Ordinaire());
    FMVEtat& f = ecran();
    const bool vu = dansDialogue<FGetParBV>([&f] { f.Boutons_Click(3); },
                                            [](FGetParBV& d) {
                                                // The selected mailbox is entry 0.
                                                EXPECT_TRUE(d.Option1[1]->isChecked());
                                                // The lists count from 0 and the grid has a header,
                                                // so index 1 of the dialog is row 2 of the grid, the
                                                // only one that may be cleared.
                                                d.List->setCurrentRow(1);
                                                d.Bouton_Click(0);
                                            });
    ASSERT_TRUE(vu);
    EXPECT_EQ(dialogue().Tag, QStringLiteral(" 0,1, 1"));
    for (int r = 1; r <= 4; ++r) {
        const bool purgee = r == 2;
        EXPECT_EQ(f.Grid_MVEtat->text(r, 2), purgee ? QStringLiteral("0") : QStringLiteral("7"));
        EXPECT_EQ(f.Grid_MVEtat->text(r, 3), purgee ? QStringLiteral("0") : QStringLiteral("3"));
        // The cleared average is blank and not 00:00:00, the same rule as for a mailbox read with
        // an average of 0:0:0.
        EXPECT_EQ(f.Grid_MVEtat->text(r, 4), purgee ? QString() : QStringLiteral("00:00:40"));
        EXPECT_EQ(f.Grid_MVEtat->text(r, 5),
                  purgee ? QStringLiteral("0 %") : QStringLiteral("22 %"));
        // The deposit, the counters and the limits stay.
        EXPECT_EQ(f.Grid_MVEtat->text(r, 6), QStringLiteral("09/01/25   18:05"));
        EXPECT_EQ(f.Grid_MVEtat->text(r, 9), QStringLiteral("3"));
    }
    EXPECT_EQ(f.Grid_MVListe->text(2, 5), QStringLiteral("30  m"));
}

class MVMenu : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        hooks.throwOnEnd = false;
    }
    void TearDown() override
    {
        // The forms are unloaded, and their deferred deletions run, before the base class tears
        // down, so no form of one test outlives it into the next.
        unloadAndFlush();
        SessionFixture::TearDown();
    }
};

TEST_F(MVMenu, ClosingShowsTheMainMenuAndTheSizeIsClamped)
{
    Session().Profil_Acces = 0;
    FMenuGeneral& general = plat::formInstance<FMenuGeneral>()();
    // The voicemail entries of the main menu.
    EXPECT_TRUE(general.Boutons[0]->isEnabled());
    EXPECT_TRUE(general.MNU_MV[0]->isEnabled());
    EXPECT_TRUE(general.MNU_MV[4]->isEnabled());
    general.Show();
    // Button 0 loads the voicemail menu and hides the main one. The main menu stays loaded and is
    // shown again when the voicemail menu closes.
    general.Boutons_Click(0);
    ASSERT_TRUE(plat::formInstance<FMVMenu>().loaded());
    FMVMenu& m = plat::formInstance<FMVMenu>()();
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(general.isVisible());
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Messagerie vocale"));
    EXPECT_EQ(m.Label[3]->text(), QStringLiteral("Statistiques"));
    EXPECT_FALSE(m.fond_image());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(m.Boutons[i]->isEnabled()) << i;

    // The limit is given in twips and converted to pixels in the same way for both sides. Width
    // and height are held separately: a window too wide but 200 high keeps its height, and a
    // smaller one is left alone.
    const QSize max(plat::twips(9030), plat::twips(5925));
    m.resize(max + QSize(400, 300));
    EXPECT_EQ(m.size(), max);
    m.resize(max.width() + 100, 200);
    EXPECT_EQ(m.size(), QSize(max.width(), 200));
    m.resize(300, 200);
    EXPECT_EQ(m.size(), QSize(300, 200));

    m.Boutons_Click(4);
    // Closing leaves the form's deletion pending. It has to run before the registry is asked, or
    // loaded() could still see the old form.
    flushDeletions();
    EXPECT_FALSE(plat::formInstance<FMVMenu>().loaded());
    EXPECT_TRUE(general.isVisible());
}

// A voicemail screen that this test puts in the registry: it records the
// object mode at its load and reads as refused when asked to.
template <int N> class Ecran_Essai final : public plat::Form
{
public:
    // The values are static because the test needs them outside the life of the form: tag is set
    // before the load, and mode can be read without touching the instance. A mode of -1 means that
    // the screen was never loaded.
    static inline QString tag;
    static inline int16_t mode = -1;

protected:
    void Form_Load() override
    {
        // Recorded during the load, so a menu that set the object mode only after opening the
        // screen would be caught here.
        mode = Session().Type_Objet_Courant;
        Tag = tag;
    }
};

TEST_F(MVMenu, EachButtonOpensItsScreenThroughTheRegistry)
{
    // These names are the ones under which the menu looks up its screens, so its buttons open the
    // test screens in place of the real ones.
    Enregistre_Ecran<Ecran_Essai<0>>(QStringLiteral("FMVParent_BV"));
    Enregistre_Ecran<Ecran_Essai<1>>(QStringLiteral("FMVParGen"));
    Enregistre_Ecran<Ecran_Essai<2>>(QStringLiteral("FMVListDiffusion"));
    Session().Type_Objet_Courant = 2;
    FMVMenu& m = plat::formInstance<FMVMenu>()();
    m.Show();
    for (QToolButton* b : m.Boutons)
        EXPECT_TRUE(b->isEnabled());

    // The mailbox window opens in its mailbox mode.
    m.Boutons_Click(0);
    EXPECT_EQ(Ecran_Essai<0>::mode, Mode_Boite_Vocale);
    EXPECT_TRUE(plat::formInstance<Ecran_Essai<0>>()().isVisible());
    EXPECT_FALSE(m.isVisible());
    // Opening a screen hides the menu, so it is shown again before the next button; otherwise the
    // checks of its visibility would prove nothing.
    m.Show();

    // The general parameters show even after a refused read.
    Ecran_Essai<1>::tag = plat::tagNo;
    m.Boutons_Click(1);
    EXPECT_TRUE(plat::formInstance<Ecran_Essai<1>>()().isVisible());
    EXPECT_FALSE(m.isVisible());
    m.Show();

    // Another screen refused at its load leaves the menu as it was.
    Ecran_Essai<2>::tag = plat::tagNo;
    // Unlike button 1, this one heeds the refusal: the screen is unloaded, the menu stays visible
    // and the wait cursor is put back.
    m.Boutons_Click(2);
    EXPECT_FALSE(plat::formInstance<Ecran_Essai<2>>().loaded());
    EXPECT_TRUE(m.isVisible());
    EXPECT_FALSE(plat::hourglass());
}

} // namespace
