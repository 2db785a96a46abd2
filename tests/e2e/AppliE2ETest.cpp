// The application editor in its object window against vsemu's demo server:
// opened from the main menu, an application read with its cells, written
// back and read again from the server's store, the cells created and picked
// on the page, a new application created from the number box.

#include "support/ConsoleFixture.h"

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include <QDate>
#include <QTest>

#include "applications/Cellules.h"
#include "applications/FAppli.h"
#include "emulator/Objects.h"
#include "emulator/Store.h"
#include "menu/FMenuGeneral.h"
#include "platform/VbConv.h"
#include "protocol/ParApplication.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FCreate.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "support/Appui.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// Drives the application editor through its own forms against a demo server, then checks the texts
// on the page, the requests in the server's journal and the bytes in its store. The usual path is
// ouvre, which logs in, opens the window, enters a number and returns the page once the record is
// read; saisit then edits a field and Boutons_Click applies (2), confirms (0) or cancels (1). A
// test that needs a server fault or an altered record must call startDemo, and plant the record,
// before the window opens. Messages to the operator gather in hooks.shown, so an empty list means
// that none was raised.
class AppliE2E : public ConsoleFixture
{
protected:
    // The record the server keeps for application `numero`.
    std::optional<Par_Application> stocke(int numero) const
    {
        // The result is a copy, so a record taken before an action still holds the old bytes when
        // the test compares it with the one read afterwards.
        return stored<Par_Application>(Type_Application, numero);
    }

    // The number an operator types and the reference the server uses are two different values;
    // this turns the first into the second. It gives -1 when no such object exists, which the
    // creation tests rely on.
    static int32_t reference(int32_t numero, int16_t type) { return Existe_Objet(numero, type); }

    // The object window opened from the services menu, logged in with 7777.
    FMVParent_BV& fenetre()
    {
        connecte(QStringLiteral("7777"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.MNU_saut_Click(0);
        // The check must come before the next line, because calling the form instance loads the
        // form when it is not there and would hide a menu entry that opened nothing.
        EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
        return plat::formInstance<FMVParent_BV>()();
    }

    static FAppli& page(FMVParent_BV& f)
    {
        // The window hands out its page under a more general type, so the cast also verifies that
        // the page shown is the application's.
        auto* p = dynamic_cast<FAppli*>(f.page_application());
        EXPECT_NE(p, nullptr);
        return *p;
    }

    // Types a number into the window's box and leaves it.
    static void choisit(FMVParent_BV& f, int numero)
    {
        // The handlers are called directly, so no real focus is needed. The leave is the step that
        // starts the lookup and the read: until it runs, the journal holds no object read.
        f.Choix_NBV_GotFocus();
        f.Choix_NBV->setText(QString::number(numero));
        f.Choix_NBV_LostFocus();
    }

    // The window with application `numero` read into its page.
    FAppli& ouvre(int numero = 10)
    {
        FMVParent_BV& f = fenetre();
        choisit(f, numero);
        FAppli& p = page(f);
        // An ASSERT cannot be used in a function that returns a value, so a failed read is
        // recorded with its number and the test goes on.
        EXPECT_TRUE(p.application_lue()) << numero;
        return p;
    }

    // Types a text into a field of the page and leaves it.
    static void saisit(FAppli& p, QLineEdit* champ, const QString& texte)
    {
        // The enter handler has to run before the text changes and the leave handler after it, as
        // when an operator types. Conversions, limits and lookups show their effect once the leave
        // has run.
        p.Champ_GotFocus(champ);
        champ->setText(texte);
        p.Champ_LostFocus(champ);
    }

    // Picks object `numero` in the picker `Choix` once it shows.
    template <class Choix> static void choisitDans(int numero)
    {
        // This registers the answer and returns, so a test calls it before the click that opens
        // the picker. The number is captured by value because the lambda runs later.
        whenVisible(forme<Choix>(), [numero] {
            Choix& l = plat::formInstance<Choix>()();
            for (int i = 0; i < l.Liste[0]->count(); ++i) {
                // A row starts with its number in the first six characters, so the rest of the
                // label is cut off before the comparison and digits in a name cannot match. If no
                // row matches, the button is pressed with the current row as it was.
                if (plat::val(l.Liste[0]->text(i).left(6)) == numero) {
                    l.Liste[0]->setCurrentRow(i);
                    break;
                }
            }
            l.Bouton_Click(0);
        });
    }

    // Answers the creation dialog with a name and OK, or cancels it.
    static void creeAvec(const QString& nom, bool ok = true)
    {
        // Like the picker's answer, this must be registered before the box is left, since leaving
        // a box with an unknown number opens the dialog. The name and the choice are copied for
        // the later call.
        whenVisible(forme<FCreate>(), [nom, ok] {
            FCreate& c = plat::formInstance<FCreate>()();
            c.lib->setText(nom);
            c.Bouton_Click(ok ? 0 : 1);
        });
    }
};

// A text field of the record: the converted text, then 0xFF to its end.
QByteArray Rempli(const char* texte)
{
    // Starting from sixteen 0xFF bytes leaves the filler behind whatever the text covers: "AB"
    // gives two converted bytes and fourteen 0xFF, and a text of sixteen characters leaves none. A
    // longer text would run past the buffer.
    QByteArray octets(16, '\xFF');
    const QString t = QString::fromUtf8(texte);
    // An empty text skips the conversion and stays all 0xFF, which is also how an emptied value is
    // expected in the record.
    if (!t.isEmpty())
        conv_string_t7300(t, static_cast<int>(t.size()), octets.data());
    return octets;
}

// The field has no terminating zero, so its length is given explicitly. All sixteen bytes are then
// compared, filler included.
QByteArray Octets(const char (&champ)[16])
{
    return {champ, 16};
}

TEST_F(AppliE2E, TheMenuOpensTheWindowAndAnApplicationIsReadWithItsCells)
{
    const struct
    {
        int numero;
        const char* libelle;
        std::vector<int> cellules; // start, end; -1 none
        // A null here means the exact label is not checked, just that there is one. The end label
        // is always compared, and is empty when the application has no end cell.
        const char* debut;
        const char* fin;
    } cas[] = {
        {10, "Service client", {11, 10}, "Saisie du numéro client", "Fin d'appel – au revoir"},
        {20, "Recrutement", {30, -1}, nullptr, ""},
        {99, "Tests des voies", {10004, -1}, nullptr, ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.numero);
        // Each case gets its own demo server, so the journal starts empty and the exact request
        // counts below hold for this case alone.
        startDemo();
        FMVParent_BV& f = fenetre();
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(plat::formInstance<FMenuGeneral>()().isVisible());
        EXPECT_TRUE(journal(Req_Lect_Objet).empty()) << "nothing is read before a number";
        choisit(f, c.numero);
        FAppli& p = page(f);
        ASSERT_TRUE(p.application_lue());

        // The last existence request is the one made for the typed number; earlier ones do not
        // matter. It carries the number itself, while the read that follows carries the reference.
        const Bloc_Entete existe = journal(Req_Existe).back();
        EXPECT_EQ(existe.Type_Objet, 2);
        EXPECT_EQ(existe.Ident_Objet, c.numero);
        const auto lectures = journal(Req_Lect_Objet);
        ASSERT_EQ(lectures.size(), 1u);
        EXPECT_EQ(lectures[0].Type_Objet, 2);
        EXPECT_EQ(lectures[0].Ident_Objet, reference(c.numero, Type_Application));

        // One label request per cell the application names, none for "none".
        std::vector<int32_t> attendues;
        // The expected order is start cell, then end cell. Application 10 with cells 11 and 10
        // expects two requests, application 20 with cell 30 and no end expects one.
        for (int n : c.cellules) {
            if (n != -1)
                attendues.push_back(reference(n, Type_Cellule));
        }
        const auto libelles = journal(Req_Libelle);
        ASSERT_EQ(libelles.size(), attendues.size());
        for (size_t i = 0; i < attendues.size(); ++i) {
            EXPECT_EQ(libelles[i].Type_Objet, 0) << i;
            EXPECT_EQ(libelles[i].Ident_Objet, attendues[i]) << i;
        }

        EXPECT_EQ(p.nu->text(), QString::number(c.numero));
        EXPECT_EQ(p.lib->text(), QString::fromUtf8(c.libelle));
        EXPECT_EQ(f.Choix_Libelle->text(), QString::fromUtf8(c.libelle));
        EXPECT_EQ(f.Choix_NBV->text(), QString::number(c.numero));
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(p.Nu_Cel[i]->text(),
                      c.cellules[i] == -1 ? QString() : QString::number(c.cellules[i]))
                << i;
        }
        if (c.debut) {
            EXPECT_EQ(p.libelle_Cel[0]->text(), QString::fromUtf8(c.debut));
        }
        EXPECT_FALSE(p.libelle_Cel[0]->text().isEmpty());
        EXPECT_EQ(p.libelle_Cel[1]->text(), QString::fromUtf8(c.fin));

        // The pairs as seeded, the unused ones empty.
        const auto seme = stocke(c.numero);
        // The numeric boxes are compared with the stored record instead of fixed values, so this
        // part holds for whatever the demo data contains.
        ASSERT_TRUE(seme.has_value());
        EXPECT_EQ(p.Temp_Cnx->text(), QString::number(seme->Temps_Cnx));
        EXPECT_EQ(p.Tempo_Chiffre->text(), QString::number(seme->Delai_Chiffre));
        EXPECT_EQ(p.Classe->text(), QString::number(seme->Classe_Appli));
        EXPECT_EQ(p.List_Trace->currentIndex(), seme->Trace_Appli);
        if (c.numero == 10) {
            EXPECT_EQ(p.Libelle_data[1]->text(), QStringLiteral("ESSAIS MAX"));
            EXPECT_EQ(p.Valeur_data[2]->text(), QStringLiteral("4"));
            EXPECT_TRUE(p.Libelle_data[3]->text().isEmpty());
            EXPECT_TRUE(p.Valeur_data[15]->text().isEmpty());
        }
        EXPECT_TRUE(hooks.shown.empty());

        // Closing the window must unload the page too, otherwise the next case would find a page
        // still holding this application.
        f.close();
        EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
        EXPECT_FALSE(plat::formInstance<FAppli>().loaded()) << "the page goes with its window";
        EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible()) << "closing shows the menu";
        // The forms go first and the connection after them, so the next case logs in again on the
        // server it has just started.
        unloadAndFlush();
        Ferme_Connexion();
    }
}

// What Apply stores, read back from the server's store.
TEST_F(AppliE2E, ApplyStoresWhatWasTyped)
{
    const QDate aujourdhui = QDate::currentDate();
    const struct
    {
        const char* nom;
        // saisie acts on the page, and attendu makes the same change on a copy of the record read
        // beforehand. Bytes that attendu does not touch must therefore come back unchanged.
        std::function<void(FAppli&)> saisie;
        std::function<void(Par_Application&)> attendu;
        // Tells whether the write should stamp today's date. Data fields, the connection time and
        // the trace mode do; the label alone, or a box left with the text it already showed, does
        // not.
        bool date_du_jour;
    } cas[] = {
        {"a two-character data label",
         [](FAppli& p) { saisit(p, p.Libelle_data[3], QStringLiteral("AB")); },
         [](Par_Application& a) { std::memcpy(a.Donnees[3].Libelle, Rempli("AB").data(), 16); },
         true},
        {"a label typed after blanks",
         [](FAppli& p) { saisit(p, p.Valeur_data[4], QStringLiteral("  XY")); },
         [](Par_Application& a) { std::memcpy(a.Donnees[4].Valeur, Rempli("XY").data(), 16); },
         true},
        {"a value of sixteen characters",
         [](FAppli& p) { saisit(p, p.Valeur_data[6], QStringLiteral("0612345678 POSTE")); },
         [](Par_Application& a) {
             std::memcpy(a.Donnees[6].Valeur, Rempli("0612345678 POSTE").data(), 16);
         },
         true},
        {"an emptied value", [](FAppli& p) { saisit(p, p.Valeur_data[0], QString()); },
         [](Par_Application& a) { std::memset(a.Donnees[0].Valeur, 0xFF, 16); }, true},
        {"a connection time beyond 540",
         [](FAppli& p) {
             // The limit is applied when the box is left, so 541 already shows as 540 before
             // anything is written.
             saisit(p, p.Temp_Cnx, QStringLiteral("541"));
             EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("540"));
         },
         [](Par_Application& a) { a.Temps_Cnx = 540; }, true},
        {"a digit delay typed over with what it showed",
         [](FAppli& p) { saisit(p, p.Tempo_Chiffre, p.Tempo_Chiffre->text()); },
         [](Par_Application&) {}, false},
        {"the trace mode",
         [](FAppli& p) {
             // The trace mode is a list and not a text box, so saisit does not fit and the same
             // enter, change and leave steps are written out.
             p.Champ_GotFocus(p.List_Trace);
             p.List_Trace->setCurrentIndex(2);
             p.Champ_LostFocus(p.List_Trace);
         },
         [](Par_Application& a) { a.Trace_Appli = 2; }, true},
        {"the label alone", [](FAppli& p) { saisit(p, p.lib, QStringLiteral("Clients VIP")); },
         [](Par_Application& a) {
             // The label is filled with blanks, unlike the data fields with their 0xFF: "Clients
             // VIP" has eleven characters, so five blanks are added before the conversion.
             conv_string_t7300(QStringLiteral("Clients VIP").leftJustified(16), 16,
                               a.Libelle_Appli);
         },
         false},
        {"nothing", [](FAppli&) {}, [](Par_Application&) {}, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        startDemo();
        hooks.shown.clear();
        const auto avant = stocke(10);
        ASSERT_TRUE(avant.has_value());
        // The seeded date is pinned because the date checks need it to differ from today;
        // otherwise a stamped record could not be told from one left alone.
        ASSERT_EQ(avant->Jour, 20);
        ASSERT_EQ(avant->Mois, 1);
        ASSERT_EQ(avant->Annee, 2025);
        FAppli& p = ouvre(10);
        c.saisie(p);
        p.Boutons_Click(2);
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_TRUE(plat::formInstance<FMVParent_BV>()().isVisible()) << "Apply keeps it open";
        // A write that succeeds clears the change mark, so a second Apply without new input would
        // not stamp the date again.
        EXPECT_EQ(p.Modifie, 0);

        const auto ecrits = journal(Req_Ecrit);
        // Apply sends the record even when nothing was typed, so the "nothing" case expects one
        // write as well.
        ASSERT_EQ(ecrits.size(), 1u);
        EXPECT_EQ(ecrits[0].Type_Objet, 2);
        EXPECT_EQ(ecrits[0].Ident_Objet, reference(10, Type_Application));
        Par_Application attendu = *avant;
        c.attendu(attendu);
        if (c.date_du_jour) {
            attendu.Jour = static_cast<int16_t>(aujourdhui.day());
            attendu.Mois = static_cast<int16_t>(aujourdhui.month());
            attendu.Annee = static_cast<int16_t>(aujourdhui.year());
        }
        const auto apres = stocke(10);
        ASSERT_TRUE(apres.has_value());
        // Comparing field by field first names the pair that differs. The comparison of the whole
        // record below then covers the bytes that no field check looks at.
        for (int i = 0; i < Nb_Donnees_Application; ++i) {
            EXPECT_EQ(Octets(apres->Donnees[i].Libelle), Octets(attendu.Donnees[i].Libelle)) << i;
            EXPECT_EQ(Octets(apres->Donnees[i].Valeur), Octets(attendu.Donnees[i].Valeur)) << i;
        }
        EXPECT_EQ(apres->Jour, attendu.Jour);
        EXPECT_EQ(apres->Mois, attendu.Mois);
        EXPECT_EQ(apres->Annee, attendu.Annee);
        EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0) << "nothing else moved";
        unloadAndFlush();
        Ferme_Connexion();
    }
}

// An application whose numbers hold the extremes the server takes, or a
// connection time longer than its box, shows them whole; the operator
// passing through every box and applying stores the record as read, its
// date included (past the server's range, the server refuses it and keeps
// its own). A box typed over changes its own bytes only, and the date.
TEST_F(AppliE2E, NumbersPassedThroughAreStoredAsRead)
{
    const QDate aujourdhui = QDate::currentDate();
    const struct
    {
        // 540 is the highest time the server accepts: 1000 and 32767 lie beyond it, 0 and 540 are
        // the two ends of the range.
        int16_t temps, delai, classe;
    } extremes[] = {
        {1000, 99, 9},
        {32767, 0, 0},
        {0, 0, 0},
        {540, 99, 9},
    };
    // This puts the record into the store without going through a write from the page, which is
    // how a time of 1000 can be there although the server refuses it when the page sends it.
    const auto seme = [this](const Par_Application& a) { storeRecord(Type_Application, 10, a); };
    // A box changed counts as a change: the record takes today's date.
    const auto date_du_jour = [&aujourdhui](Par_Application& a) {
        a.Jour = static_cast<int16_t>(aujourdhui.day());
        a.Mois = static_cast<int16_t>(aujourdhui.month());
        a.Annee = static_cast<int16_t>(aujourdhui.year());
    };
    for (const auto& e : extremes) {
        SCOPED_TRACE(std::to_string(e.temps) + " " + std::to_string(e.delai));
        startDemo();
        auto a = stocke(10);
        ASSERT_TRUE(a.has_value());
        a->Temps_Cnx = e.temps;
        a->Delai_Chiffre = e.delai;
        a->Classe_Appli = e.classe;
        // The record must be in place before the window reads it, or the page would show the
        // seeded values.
        ASSERT_NO_FATAL_FAILURE(seme(*a));
        FAppli& p = ouvre(10);
        EXPECT_EQ(p.Temp_Cnx->text(), QString::number(e.temps));
        EXPECT_EQ(p.Tempo_Chiffre->text(), QString::number(e.delai));
        EXPECT_EQ(p.Classe->text(), QString::number(e.classe));
        // Real focus changes and mouse clicks follow, and these need a shown and active window,
        // unlike the direct handler calls in other tests.
        ASSERT_TRUE(Montre_Active(plat::formInstance<FMVParent_BV>()()));
        // These are the boxes the operator passes through, with the sixteen data pairs added
        // below. The class is checked on the screen but is not among them.
        std::vector<QWidget*> boites = {p.nu,       p.lib,           p.Nu_Cel[0], p.Nu_Cel[1],
                                        p.Temp_Cnx, p.Tempo_Chiffre, p.List_Trace};
        for (size_t i = 0; i < p.Libelle_data.size(); ++i)
            boites.insert(boites.end(), {p.Libelle_data[i], p.Valeur_data[i]});
        ASSERT_TRUE(Passe_Par(boites));
        // A time that was read and not typed keeps its value: 1000 still shows 1000 here, while a
        // typed 541 is brought down to 540.
        EXPECT_EQ(p.Temp_Cnx->text(), QString::number(e.temps));
        // Clearing the list here means that the messages counted below come from the click on
        // Apply and not from the walk through the boxes.
        hooks.shown.clear();
        Clic_Souris(p.Boutons[2]);
        // A time past the server's 540, passed through, goes back as read:
        // the server refuses the record, the operator is told, and the
        // store keeps its own.
        if (e.temps > 540) {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("erreur de paramètrage")))
                << hooks.shown[0].text.toStdString();
        } else {
            EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();
        }
        const auto apres = stocke(10);
        ASSERT_TRUE(apres.has_value());
        // The stored record is the same on both paths: within the range the page wrote back equal
        // bytes, and beyond it the server refused them and kept its own.
        EXPECT_EQ(apres->Temps_Cnx, a->Temps_Cnx);
        EXPECT_EQ(apres->Delai_Chiffre, a->Delai_Chiffre);
        EXPECT_EQ(std::memcmp(&*apres, &*a, sizeof *a), 0);
        unloadAndFlush();
        Ferme_Connexion();
    }

    // Keys past a box's digits are refused; typed over, a box stores its own.
    startDemo();
    auto a = stocke(10);
    ASSERT_TRUE(a.has_value());
    a->Delai_Chiffre = 99;
    ASSERT_NO_FATAL_FAILURE(seme(*a));
    FAppli& p = ouvre(10);
    p.Champ_GotFocus(p.Tempo_Chiffre);
    // The cursor goes to the end with nothing selected, so the next key would add a third digit to
    // 99. The box must refuse it.
    p.Tempo_Chiffre->end(false);
    QTest::keyClicks(p.Tempo_Chiffre, QStringLiteral("5"));
    EXPECT_EQ(p.Tempo_Chiffre->text(), QStringLiteral("99"));
    // With everything selected, the first key replaces the old text: 4 and 5 are taken, and 6 is
    // refused because the box already holds two digits.
    p.Tempo_Chiffre->selectAll();
    QTest::keyClicks(p.Tempo_Chiffre, QStringLiteral("456"));
    EXPECT_EQ(p.Tempo_Chiffre->text(), QStringLiteral("45"));
    p.Champ_LostFocus(p.Tempo_Chiffre);
    p.Boutons_Click(2);
    Par_Application attendu = *a;
    // Just the delay and the date are changed in the expected record, so the comparison also
    // proves that passing from 99 to 45 touched nothing next to it.
    attendu.Delai_Chiffre = 45;
    date_du_jour(attendu);
    const auto apres = stocke(10);
    ASSERT_TRUE(apres.has_value());
    EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
}

// A start cell typed, then a click on Apply at a human pace: the box's
// leave looks the cell up and brings the focus back to it once the button
// is up, and the click writes the record with the cell. A connection time
// brought within 540 as its box is left stops the click that left it.
TEST_F(AppliE2E, AStartCellTypedThenAClickOnApply)
{
    FAppli& p = ouvre(1);
    const auto avant = stocke(1);
    ASSERT_TRUE(avant.has_value());
    ASSERT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("1"));
    ASSERT_TRUE(Montre_Active(plat::formInstance<FMVParent_BV>()()));

    ASSERT_TRUE(Tape_Dans(p.Nu_Cel[0], QStringLiteral("3")));
    Clic_Souris(p.Boutons[2]);
    marque();
    ASSERT_EQ(journal(Req_Ecrit).size(), 1u);
    auto apres = stocke(1);
    ASSERT_TRUE(apres.has_value());
    // The record keeps a reference in sixteen unsigned bits, so the looked-up value is cast to the
    // same type before the comparison.
    EXPECT_EQ(apres->Cellule_Debut, static_cast<uint16_t>(reference(3, Type_Cellule)));
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("3"));
    // The focus returns to the cell box after the click has been handled, so the test waits for it
    // instead of checking at once.
    EXPECT_TRUE(waitFor([&p] { return p.Nu_Cel[0]->hasFocus(); }));

    ASSERT_TRUE(Tape_Dans(p.Temp_Cnx, QStringLiteral("600")));
    Clic_Souris(p.Boutons[2]);
    marque();
    EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("540"));
    // Leaving the box changed 600 to 540 and that stopped the click, so the count is still the one
    // write made for the cell. The operator sees the corrected time first, and the next click
    // writes it.
    EXPECT_EQ(journal(Req_Ecrit).size(), 1u);
    Clic_Souris(p.Boutons[2]);
    marque();
    ASSERT_EQ(journal(Req_Ecrit).size(), 2u);
    apres = stocke(1);
    ASSERT_TRUE(apres.has_value());
    EXPECT_EQ(apres->Temps_Cnx, 540);
    EXPECT_TRUE(hooks.shown.empty());
}

// Normally OK writes the record and closes the window. When the write fails, closing would lose
// the input, so the window must stay, the menu must stay hidden and the change mark must survive
// for the next attempt.
TEST_F(AppliE2E, OkAfterARefusedWriteKeepsTheWindowWithWhatWasTyped)
{
    // The option makes the server refuse the write; the read of application 10 still works, so the
    // page opens as usual.
    startDemo({QStringLiteral("refuse:3,0xFFFD")});
    FAppli& p = ouvre(10);
    const auto avant = stocke(10);
    saisit(p, p.Temp_Cnx, QStringLiteral("45"));
    saisit(p, p.Libelle_data[5], QStringLiteral("AGENCE"));
    p.Boutons_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    EXPECT_TRUE(plat::formInstance<FMVParent_BV>()().isVisible());
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>()().isVisible());
    EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("45"));
    EXPECT_EQ(p.Libelle_data[5]->text(), QStringLiteral("AGENCE"));
    EXPECT_EQ(p.Modifie, 1) << "the next write still stamps the date";
    EXPECT_EQ(journal(Req_Ecrit).size(), 1u);
    const auto apres = stocke(10);
    ASSERT_TRUE(avant && apres);
    EXPECT_EQ(std::memcmp(&*apres, &*avant, sizeof *avant), 0);
}

// The server takes only the application's own number: a changed number is
// refused with its message and the window stays.
TEST_F(AppliE2E, ARecordUnderAnotherNumberIsRefused)
{
    FAppli& p = ouvre(10);
    const auto avant = stocke(10);
    saisit(p, p.nu, QStringLiteral("11"));
    p.Boutons_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    // Neither side is rolled back: the box keeps the refused 11 for the operator to correct, and
    // the record of application 10 stays as it was.
    EXPECT_EQ(p.nu->text(), QStringLiteral("11"));
    const auto apres = stocke(10);
    ASSERT_TRUE(avant && apres);
    EXPECT_EQ(std::memcmp(&*apres, &*avant, sizeof *avant), 0);
}

// The same unknown number is typed twice, first with the dialog cancelled and then accepted. The
// first round must leave no trace, or the second would not find the cell missing.
TEST_F(AppliE2E, AnUnknownStartCellIsCreatedOrThePreviousNumberKept)
{
    FAppli& p = ouvre(10);
    ASSERT_EQ(reference(37, Type_Cellule), -1) << "the demo server has no cell 37";

    creeAvec(QStringLiteral("Abandon"), false);
    saisit(p, p.Nu_Cel[0], QStringLiteral("37"));
    // Cancelling restores the number the box held before, here the start cell 11 of application
    // 10, and sends no creation request.
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("11"));
    EXPECT_TRUE(journal(Req_Cree).empty());
    // Creating a cell from this page must leave the session in application mode, whether the
    // dialog was cancelled here or accepted further down.
    EXPECT_EQ(Session().Type_Objet_Courant, Mode_Application);

    plat::formInstance<FrmListCell>()(); // a picker loaded before the creation
    creeAvec(QStringLiteral("Cellule créée"));
    saisit(p, p.Nu_Cel[0], QStringLiteral("37"));
    const auto creations = journal(Req_Cree);
    ASSERT_EQ(creations.size(), 1u);
    EXPECT_EQ(creations[0].Type_Objet, 0);
    // The reference is asked for again because the server assigns it at the creation; before that
    // the lookup gave -1.
    const int32_t nouvelle = reference(37, Type_Cellule);
    ASSERT_NE(nouvelle, -1);
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("37"));
    EXPECT_EQ(p.libelle_Cel[0]->text(), QStringLiteral("Cellule créée"));
    EXPECT_EQ(Session().Type_Objet_Courant, Mode_Application);
    // A picker left loaded would keep showing a list without cell 37, so the creation unloads it
    // and the next opening builds a new one.
    EXPECT_FALSE(plat::formInstance<FrmListCell>().loaded()) << "its list is stale";

    p.Boutons_Click(0);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
    EXPECT_EQ(stocke(10)->Cellule_Debut, static_cast<uint16_t>(nouvelle));
}

TEST_F(AppliE2E, ThePickerFillsTheCellWithoutARequest)
{
    FAppli& p = ouvre(20);
    ASSERT_TRUE(p.Nu_Cel[1]->text().isEmpty()) << "application 20 has no end cell";
    // Reading the application has already put label and existence requests in the journal, so the
    // counts are noted here and compared after the pick.
    const size_t libelles = journal(Req_Libelle).size();
    const size_t existences = journal(Req_Existe).size();
    choisitDans<FrmListCell>(12);
    p.bouton1_Click(1);
    EXPECT_EQ(p.Nu_Cel[1]->text(), QStringLiteral("12"));
    // The label comes from the picked row, which is why no label request is needed, whereas a
    // typed number has to be looked up.
    EXPECT_EQ(p.libelle_Cel[1]->text(), QStringLiteral("Contrôle du code client"));
    EXPECT_EQ(journal(Req_Libelle).size(), libelles);
    EXPECT_EQ(journal(Req_Existe).size(), existences);
    EXPECT_EQ(p.Modifie, 0);

    // The reference is looked up at the write.
    p.Boutons_Click(2);
    EXPECT_EQ(stocke(20)->Cellule_Fin, static_cast<uint16_t>(reference(12, Type_Cellule)));
    EXPECT_EQ(stocke(20)->Jour, 24) << "a pick does not stamp the date";
}

// An unknown number in the window's box leads to three steps in order: the creation dialog, the
// creation request and a normal read of the new record. A single read is expected, so nothing is
// read under the number before it exists.
TEST_F(AppliE2E, ANewNumberCreatesTheApplicationAndReadsIt)
{
    FMVParent_BV& f = fenetre();
    ASSERT_EQ(reference(50, Type_Application), -1) << "the demo server has no application 50";
    plat::formInstance<FrmListApp>()(); // a picker loaded before the creation
    creeAvec(QStringLiteral("Standard nuit"));
    choisit(f, 50);
    const auto creations = journal(Req_Cree);
    ASSERT_EQ(creations.size(), 1u);
    EXPECT_EQ(creations[0].Type_Objet, 2);
    const int32_t nouvelle = reference(50, Type_Application);
    ASSERT_NE(nouvelle, -1);
    const auto lectures = journal(Req_Lect_Objet);
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].Type_Objet, 2);
    EXPECT_EQ(lectures[0].Ident_Objet, nouvelle);
    FAppli& p = page(f);
    ASSERT_TRUE(p.application_lue());
    EXPECT_EQ(p.nu->text(), QStringLiteral("50"));
    EXPECT_EQ(p.lib->text(), QStringLiteral("Standard nuit"));
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("50"));
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Standard nuit"));
    EXPECT_TRUE(p.Nu_Cel[0]->text().isEmpty());
    EXPECT_EQ(Session().Type_Objet_Courant, Mode_Application);
    EXPECT_FALSE(plat::formInstance<FrmListApp>().loaded()) << "its list is stale";

    // The new application takes a start cell and is written.
    saisit(p, p.Nu_Cel[0], QStringLiteral("11"));
    p.Boutons_Click(0);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    const auto ecrite = stocke(50);
    ASSERT_TRUE(ecrite.has_value());
    EXPECT_EQ(ecrite->Numero_Appli, 50);
    EXPECT_EQ(ecrite->Cellule_Debut, static_cast<uint16_t>(reference(11, Type_Cellule)));
    // 65535 is -1 in sixteen unsigned bits, the value the record holds when there is no cell. The
    // end cell was never filled in, so it must be written this way.
    EXPECT_EQ(ecrite->Cellule_Fin, 65535);
}

} // namespace

namespace {

// Application 99 starts at a system cell: written back untouched, the
// server takes its cell as it gave it.
TEST_F(AppliE2E, ASystemStartCellIsWrittenBackAsRead)
{
    FAppli& p = ouvre(99);
    const auto avant = stocke(99);
    ASSERT_TRUE(avant.has_value());
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("10004"));
    EXPECT_EQ(avant->Cellule_Debut, static_cast<uint16_t>(reference(10004, Type_Cellule)));
    // The count is taken before Apply so that the check below proves the record was really sent;
    // an unchanged store alone would also fit a write that never left.
    const size_t ecrits = journal(Req_Ecrit).size();
    p.Boutons_Click(2);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(journal(Req_Ecrit).size(), ecrits + 1);
    const auto apres = stocke(99);
    ASSERT_TRUE(apres.has_value());
    EXPECT_EQ(std::memcmp(&*apres, &*avant, sizeof *avant), 0);
}

TEST_F(AppliE2E, ARefusedReadShowsStarsAndWritesNothing)
{
    startDemo({QStringLiteral("refuse:4,0xFFFF")});
    FMVParent_BV& f = fenetre();
    choisit(f, 10);
    FAppli& p = page(f);
    ASSERT_EQ(hooks.shown.size(), 1u);
    // Sixteen stars fill the width of the label field, so a failed read cannot be mistaken for an
    // application with an empty label.
    EXPECT_EQ(p.lib->text(), QString(16, u'*'));
    EXPECT_EQ(f.Choix_Libelle->text(), QString(16, u'*'));
    EXPECT_FALSE(p.application_lue());
    EXPECT_FALSE(p.Boutons[0]->isEnabled());
    EXPECT_FALSE(p.Boutons[2]->isEnabled());
    // The handlers are called directly although the buttons are disabled. This shows that they
    // refuse to write on their own account, without relying on the disabled state.
    p.Boutons_Click(2);
    p.Boutons_Click(0);
    EXPECT_TRUE(journal(Req_Ecrit).empty());
    EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());

    // Cancel closes all the same.
    p.Boutons_Click(1);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
}

// A read whose answer comes twice, cut or refused: the page shows the
// application of its number, and OK stores the bytes that were read, or the
// page shows none, nothing on it or the window's delete button can be used,
// and nothing is written.
TEST_F(AppliE2E, AReadUnderServerFaultsShowsItsOwnApplicationOrNone)
{
    const struct
    {
        // The double answer is the hard case: the second copy of application 10's record is still
        // on its way when 8 is asked for, and must not be taken as the answer for 8.
        const char* faute;
        const char* message; // empty: none, and 8 read after 10
    } cases[] = {
        {"double:4", ""},
        {"cut:4", "La réponse du serveur est incomplète"},
        {"refuse:4,0xFFFF", "ressource introuvable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faute);
        startDemo({QString::fromLatin1(c.faute)});
        hooks.shown.clear();
        const auto dix = stocke(10);
        const auto huit = stocke(8);
        ASSERT_TRUE(dix && huit);
        FMVParent_BV& f = fenetre();
        choisit(f, 10);
        FAppli& p = page(f);
        if (*c.message == 0) {
            choisit(f, 8);
            EXPECT_TRUE(hooks.shown.empty());
            ASSERT_TRUE(p.application_lue());
            EXPECT_EQ(p.nu->text(), QStringLiteral("8"));
            // These values belong to application 8, so a page filled from the repeated answer for
            // 10 would fail here even if its number looked right.
            EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("540"));
            EXPECT_EQ(p.Classe->text(), QStringLiteral("9"));
            EXPECT_EQ(p.Libelle_data[1]->text(), QStringLiteral("GARDE"));
            EXPECT_TRUE(p.lib->isEnabled());
            EXPECT_TRUE(f.Bouton[2]->isEnabled());
            p.Boutons_Click(0);
            EXPECT_TRUE(hooks.shown.empty());
            ASSERT_EQ(journal(Req_Ecrit).size(), 1u);
            const auto ecrite = stocke(8);
            ASSERT_TRUE(ecrite);
            // Comparing the records as byte arrays instead of with memcmp lets a failure print
            // both contents.
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&*ecrite), sizeof *ecrite),
                      QByteArray(reinterpret_cast<const char*>(&*huit), sizeof *huit));
        } else {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(QString::fromUtf8(c.message)))
                << hooks.shown[0].text.toStdString();
            EXPECT_FALSE(p.application_lue());
            EXPECT_FALSE(p.lib->isEnabled());
            EXPECT_FALSE(p.Temp_Cnx->isEnabled());
            // Without a record there is nothing to delete, so the window's own button is disabled
            // along with the fields of the page.
            EXPECT_FALSE(f.Bouton[2]->isEnabled());
            p.Boutons_Click(2);
            p.Boutons_Click(0);
            EXPECT_TRUE(journal(Req_Ecrit).empty());
        }
        // Application 10 must be intact on every path: in the first case OK writes 8, in the
        // others nothing is written at all.
        const auto dix_apres = stocke(10);
        ASSERT_TRUE(dix_apres);
        EXPECT_EQ(std::memcmp(&*dix_apres, &*dix, sizeof *dix), 0);
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush();
    }
}

// After a refused read the number typed is asked again when typed again.
TEST_F(AppliE2E, TheNumberOfARefusedReadIsAskedAgain)
{
    // The first read alone is refused here, so the second attempt can succeed and show that
    // nothing from the failure lingers.
    startDemo({QStringLiteral("refuse:4,0xFFFF,1")});
    FMVParent_BV& f = fenetre();
    choisit(f, 10);
    FAppli& p = page(f);
    ASSERT_FALSE(p.application_lue());
    // The box already shows 10, so its text does not change. The window must not treat the failed
    // number as the current one, or it would skip this request.
    choisit(f, 10);
    EXPECT_EQ(journal(Req_Lect_Objet).size(), 2u);
    EXPECT_TRUE(p.application_lue());
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Service client"));
}

TEST_F(AppliE2E, TheListButtonReadsThePickedApplication)
{
    FMVParent_BV& f = fenetre();
    // The answer is registered first because the click on the list button is what opens the
    // picker.
    choisitDans<FrmListApp>(20);
    f.Bouton_Click(0);
    const auto lectures = journal(Req_Lect_Objet);
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].Ident_Objet, reference(20, Type_Application));
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("20"));
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Recrutement"));
    FAppli& p = page(f);
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("30"));

    // Cancel writes nothing.
    saisit(p, p.Temp_Cnx, QStringLiteral("12"));
    p.Boutons_Click(1);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    EXPECT_TRUE(journal(Req_Ecrit).empty());
    // The demo data holds 30, so the 12 typed before Cancel would show up here if it had been
    // written.
    EXPECT_EQ(stocke(20)->Temps_Cnx, 30);
}

} // namespace

namespace {

// A cell deleted on the server after the read: the write is not sent, and
// the operator is told the object is not found.
TEST_F(AppliE2E, AStartCellDeletedMeanwhileStopsTheWrite)
{
    FAppli& p = ouvre(20);
    ASSERT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("30"));
    const auto avant = stocke(20);
    {
        // The test opens the server's own store file and removes the cell behind the page's back.
        // The inner block closes this second access before the page goes on.
        emu::Store store;
        QString error;
        ASSERT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        emu::Objects objets(store);
        const auto cellule = objets.byNumber(emu::Kind_Cell, 30);
        ASSERT_TRUE(cellule.has_value());
        // Removal works by reference, so the cell is first found by its number, 30, and its
        // reference is passed on.
        ASSERT_TRUE(objets.remove(emu::Kind_Cell, cellule->reference, -1));
    }
    saisit(p, p.Temp_Cnx, QStringLiteral("25"));
    p.Boutons_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("ressource introuvable"));
    // The start cell's reference is looked up again when the record is about to be written. Since
    // that lookup fails, the write request never leaves and the stored record keeps the bytes it
    // had.
    EXPECT_TRUE(journal(Req_Ecrit).empty());
    EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    const auto apres = stocke(20);
    ASSERT_TRUE(avant && apres);
    EXPECT_EQ(std::memcmp(&*apres, &*avant, sizeof *avant), 0);
}

} // namespace
