// The forwarding and call-back pages of a mailbox against a scripted
// server: what they show of Par_BV, what each field stores back into it,
// the target mailbox's label and picker, and the three call-back
// instances, each on its own entries.

#include "support/ScriptedSession.h"

#include <cstring>

#include <QApplication>
#include <QTest>

#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Erreurs.h"
#include "session/FModifSup.h"
#include "session/FrmListe.h"
#include "support/Appui.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

namespace {

// Drives the forwarding page FMV_Renvoi and the call-back page FMV_Transfert through their
// handlers and compares the boxes on screen, the record Messagerie().Par_BV and the requests the
// scripted server received. The record is the shared state: tests fill it before the page is made,
// since a page reads it on loading, and later changes to it need Affiche_BV(). An edit runs as
// GotFocus, new text, LostFocus, because leaving a field stores only a text that differs from the
// one at entry. Forwarding entries map straight to the record, while a call-back column maps to
// entry 3 * instance + column.
constexpr int16_t Type_BV = 5;
// A mailbox whose reference is r has the number 412000 + r; the server
// has no label for reference 7.
constexpr int32_t Numero_De_Reference = 412000;
constexpr int16_t Sans_Libelle = 7;

// A record as a new mailbox holds it: no targets, every time empty.
Par_BV Boite_Vide()
{
    // Value initialisation zeroes the whole record, but zero is not "empty" everywhere: 0 is not
    // the mark for a missing target, and a time of 0, 0 is midnight. Those fields get their own
    // empty values below.
    Par_BV b{};
    for (Renvoi_BV& r : b.Renvois) {
        r.BV_Cible = -1;
        std::fill(std::begin(r.Heures), std::end(r.Heures), Heure_Vide_BV);
    }
    for (Rappel_BV& r : b.Rappels) {
        // The number is a fixed-width field padded with blanks and has no terminating null, so its
        // whole size is filled.
        std::memset(r.Numero, ' ', sizeof r.Numero);
        std::fill(std::begin(r.Heures), std::end(r.Heures), Heure_Vide_BV);
    }
    return b;
}

QString Numero(const Rappel_BV& r)
{
    // Reads the full width and keeps the trailing blanks, so a comparison also checks the padding.
    return conv_t7300_string(r.Numero, Largeur_Numero_Rappel);
}

class RenvoiEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        // Put in place after the reset and before any page exists, so every test starts from the
        // empty record and overrides only the entries it needs.
        Messagerie().Par_BV = Boite_Vide();
        server.on(Req_Libelle, [](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t ref = req.Entete.Ident_Objet;
            if (req.Entete.Type_Objet != Type_BV || ref == Sans_Libelle) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            // The mask undoes the sign extension of a 16-bit reference: -25536 & 0xFFFF is 40000,
            // which gives the number 452000.
            const auto numero = QString::number(Numero_De_Reference + (ref & 0xFFFF));
            // The answer holds the number in 6 characters and then the label in 30, hence the 36
            // bytes of data announced below.
            conv_string_t7300(numero.right(6), 6, a.Data);
            conv_string_t7300(QStringLiteral("Boîte %1").arg(ref).leftJustified(30), 30,
                              a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // The picker's two rows. Row 0 has reference 12, which fits a 16-bit target; row 1 has
        // reference 40000, which does not.
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            Page_Liste(a, {{"412012", "Accueil", "000012", "01/01/2004"},
                           {"499999", "Archives", "040000", "12/03/2004"}});
        });
    }

    // The first call makes and loads the page, so the record must be filled before it. Later calls
    // return the same page until it is unloaded.
    static FMV_Renvoi& renvoi() { return plat::formInstance<FMV_Renvoi>()(); }
    static Renvoi_BV& entree(int e) { return Messagerie().Par_BV.Renvois[e]; }
    static Rappel_BV& rappel(int e) { return Messagerie().Par_BV.Rappels[e]; }

    // Types `texte` into a field as the operator does: entering it, the new
    // text, leaving it.
    template <class Page> static void saisit(Page& p, QLineEdit* champ, const QString& texte)
    {
        // This call cannot be skipped: it keeps the text at entry, against which Champ_LostFocus
        // decides whether there is anything to store.
        p.Champ_GotFocus(champ);
        champ->setText(texte);
        p.Champ_LostFocus(champ);
    }
    static void saisit_heure(FMV_Renvoi& p, int i, const QString& texte)
    {
        // The time handlers take the box's index instead of the widget: 4 * entry + field, where
        // fields 0 and 1 are the first range and 2 and 3 the second.
        p.Heure_GotFocus(i);
        p.Heure[static_cast<size_t>(i)]->setText(texte);
        p.Heure_LostFocus(i);
    }
};

// ---- Forwarding ------------------------------------------------------------

TEST_F(RenvoiEcran, FourEntriesWithoutTargetLoadWithoutAnExchange)
{
    FMV_Renvoi& p = renvoi();
    EXPECT_EQ(server.received().size(), 0u);
    for (QLabel* n : p.NBV)
        EXPECT_TRUE(n->text().isEmpty());
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Renvoi], 1);
    // The cast gives both sides the type plat::Form*, so the same base pointer is compared.
    EXPECT_EQ(Messagerie().Pages[Onglet_Renvoi].data(), static_cast<plat::Form*>(&p));
    EXPECT_EQ(p.Titre[1]->text(), QStringLiteral("Renvoi si saturé"));

    p.Unload();
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Renvoi], 0);
    EXPECT_TRUE(Messagerie().Pages[Onglet_Renvoi].isNull());
}

TEST_F(RenvoiEcran, EachTargetIsAskedForItsNumberSignExtended)
{
    entree(0).BV_Cible = 2;
    // 40000 does not fit in 16 signed bits and wraps to 40000 - 65536 = -25536. The request must
    // carry that negative value extended to 32 bits.
    entree(2).BV_Cible = static_cast<int16_t>(40000); // stored as -25536
    entree(3).BV_Cible = Sans_Libelle;
    FMV_Renvoi& p = renvoi();

    // Fatal on a mismatch, because the loop below indexes the received requests. They come in
    // entry order with entry 1 left out, as its target is -1.
    ASSERT_EQ(server.count(Req_Libelle), 3) << "none for the entry without a target";
    const std::vector<int32_t> demandes{2, -25536, Sans_Libelle};
    for (size_t i = 0; i < demandes.size(); ++i) {
        EXPECT_EQ(server.received()[i].Entete.Type_Objet, Type_BV);
        EXPECT_EQ(server.received()[i].Entete.Ident_Objet, demandes[i]);
    }
    EXPECT_EQ(p.NBV[0]->text(), QStringLiteral("412002"));
    EXPECT_TRUE(p.NBV[1]->text().isEmpty());
    EXPECT_EQ(p.NBV[2]->text(), QStringLiteral("452000"));
    // A refused label shows stars and says nothing; the target stays.
    EXPECT_EQ(p.NBV[3]->text(), QStringLiteral("******"));
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(entree(3).BV_Cible, Sans_Libelle);
}

TEST_F(RenvoiEcran, TimesShowAsStored)
{
    // Four hour and minute pairs, which land in boxes 4 to 7 of the page since entry 1 starts at 4
    // * 1. An hour of 255 alone makes a time empty, while 0, 0 is a real midnight.
    const int16_t heures[8] = {8, 5, 23, 59, 255, 30, 0, 0};
    std::copy(std::begin(heures), std::end(heures), entree(1).Heures);
    FMV_Renvoi& p = renvoi();
    EXPECT_EQ(p.Heure[4]->text(), QStringLiteral("08:05"));
    EXPECT_EQ(p.Heure[5]->text(), QStringLiteral("23:59"));
    // displayText() is used for an empty time because text() leaves out the places of the input
    // mask that have not been typed.
    EXPECT_EQ(p.Heure[6]->displayText(), QStringLiteral("__:__"))
        << "hour 255, whatever the minute";
    EXPECT_EQ(p.Heure[7]->text(), QStringLiteral("00:00"));
    EXPECT_EQ(p.Heure[0]->displayText(), QStringLiteral("__:__"));
}

// A read refreshes a hidden page's boxes when the page is shown, a shown
// page's at once; the targets' numbers are asked at the read either way.
TEST_F(RenvoiEcran, AHiddenPageShowsTheLastReadWhenItIsShown)
{
    FMV_Renvoi& p = renvoi();
    ASSERT_FALSE(p.isVisible());
    entree(0).Heures[0] = 9;
    entree(0).Heures[1] = 15;
    // While the page is hidden this call leaves the boxes as they were. The new time appears only
    // with show(), which is why the two checks around it differ.
    p.Affiche_BV();
    EXPECT_NE(p.Heure[0]->text(), QStringLiteral("09:15"));
    p.show();
    EXPECT_EQ(p.Heure[0]->text(), QStringLiteral("09:15"));
    entree(0).Heures[0] = 10;
    p.Affiche_BV();
    EXPECT_EQ(p.Heure[0]->text(), QStringLiteral("10:15"));
}

TEST_F(RenvoiEcran, ATimeIsStoredOrRefusedWithABeep)
{
    const struct
    {
        const char* tape;
        bool refuse;
        // The values expected in the record afterwards. A refused text must leave the 12:30 set
        // before each case, and an emptied box stores 255 in both.
        int16_t heure, minute;
    } cas[] = {
        {"23:59", false, 23, 59}, {"00:00", false, 0, 0}, {"24:00", true, 12, 30},
        {"12:60", true, 12, 30},  {"", false, 255, 255},  {"1_:3_", true, 12, 30},
        {"07:3", true, 12, 30},   {"08:05", false, 8, 5},
    };
    FMV_Renvoi& p = renvoi();
    // Field 2 of entry 3: range 2's start.
    const int i = 4 * 3 + 2;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        // Box and record are put back to 12:30 for each case, as the case before may have changed
        // them. Index 14 is entry 3, field 2, and a field takes two values, so its hour is
        // Heures[4] and its minute Heures[5].
        entree(3).Heures[4] = 12;
        entree(3).Heures[5] = 30;
        p.Heure[i]->setText(QStringLiteral("12:30"));
        const int bips = hooks.beeps;
        p.Heure_GotFocus(i);
        // The mask draws "_" in each place left open: "07:3" shows as "07:3_" and an empty text as
        // "__:__". The expected string is built the same way, by padding to five and putting the
        // colon back.
        p.Heure[i]->setText(QString::fromLatin1(c.tape));
        // What the operator sees: a place not typed shows "_".
        EXPECT_EQ(p.Heure[i]->displayText(),
                  QString::fromLatin1(c.tape).leftJustified(5, u'_').replace(2, 1, u':'));
        EXPECT_EQ(Refus_De([&] { p.Heure_LostFocus(i); }), c.refuse);
        EXPECT_EQ(hooks.beeps - bips, c.refuse ? 1 : 0);
        if (c.refuse) {
            EXPECT_EQ(p.Heure[i]->text(), QStringLiteral("12:30")) << "the text at entry is back";
        }
        EXPECT_EQ(entree(3).Heures[4], c.heure);
        EXPECT_EQ(entree(3).Heures[5], c.minute);
    }
    // Leaving an unchanged field stores nothing.
    entree(3).Heures[5] = 31;
    // The box says 12:30 while the record says 31 minutes. The difference is deliberate: a store
    // on leaving would turn the 31 into 30 and be noticed.
    p.Heure[i]->setText(QStringLiteral("12:30"));
    saisit_heure(p, i, QStringLiteral("12:30"));
    EXPECT_EQ(entree(3).Heures[5], 31);
    EXPECT_EQ(server.received().size(), 0u);
}

// The fields' focus events reach their handlers: typed, then left with Tab.
TEST_F(RenvoiEcran, TypingAndLeavingAFieldStoresIt)
{
    FMV_Renvoi& r = renvoi();
    r.show();
    // Qt delivers focus events only within an active window, so without this and the wait below
    // the handlers would not run.
    QApplication::setActiveWindow(&r);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&r));
    r.Heure[0]->setFocus(Qt::TabFocusReason);
    // Only digits are typed; the colon belongs to the input mask.
    QTest::keyClicks(r.Heure[0], QStringLiteral("0930"));
    // Moving the focus to the next box is what makes the first one store its time, as no handler
    // is called by hand here.
    r.Heure[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(entree(0).Heures[0], 9);
    EXPECT_EQ(entree(0).Heures[1], 30);
    QTest::keyClicks(r.Heure[1], QStringLiteral("25"));
    r.Heure[2]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(hooks.beeps, 1) << "a time typed in part";
    EXPECT_EQ(entree(0).Heures[2], Heure_Vide_BV);

    // A cast to a reference throws std::bad_cast if the page is of another type, so the test fails
    // here and not on a null pointer later.
    auto& t = dynamic_cast<FMV_Transfert&>(*Cree_Page_Rappel(0));
    t.show();
    QApplication::setActiveWindow(&t);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t));
    // Focus received by Tab makes a QLineEdit select its text, so the digits typed next replace
    // the old count instead of being added to it.
    t.Periode[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(t.Periode[1], QStringLiteral("999"));
    t.Duree_son[1]->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(t.Periode[1]->text(), QStringLiteral("240"));
    EXPECT_EQ(rappel(1).Periode, 240);
}

TEST_F(RenvoiEcran, DayAndActiveBoxesStoreMinusOneOrZero)
{
    // A marker in the eighth day, which has no box on the page. It must survive every click, so
    // the page may write single days but not the whole array.
    entree(2).Jours[7] = 9;
    FMV_Renvoi& p = renvoi();
    // The day boxes run on across entries, seven for each: 7 * 2 + 6 = 20 is the last day of entry
    // 2. An index computed with the record's eight days would reach another box.
    p.jour[7 * 2 + 6]->click();
    p.Actif[2]->click();
    EXPECT_EQ(entree(2).Jours[6], -1);
    EXPECT_EQ(entree(2).Actif, -1);
    p.jour[7 * 2 + 6]->click();
    p.Actif[2]->click();
    EXPECT_EQ(entree(2).Jours[6], 0);
    EXPECT_EQ(entree(2).Actif, 0);
    EXPECT_EQ(entree(2).Jours[7], 9) << "the eighth day value is not the console's";
    EXPECT_EQ(entree(1).Jours[6], 0);

    // Any non-zero value shows ticked.
    entree(0).Jours[0] = 1;
    // A value other than the -1 a click stores; the box must test for non-zero, not for -1.
    entree(0).Actif = 5;
    p.show();
    p.Affiche_BV();
    EXPECT_TRUE(p.jour[0]->isChecked());
    EXPECT_TRUE(p.Actif[0]->isChecked());
}

TEST_F(RenvoiEcran, TheTargetIsRemovedKeptOrPicked)
{
    // Answers of the choice dialog (nothing: no target yet) and of the
    // picker (its row, -1 cancelled).
    const struct
    {
        const char* nom;
        int16_t avant;
        // The button pressed in the choice dialog: "0" deletes, "1" goes on to the picker, "2"
        // leaves the target alone. A null pointer means the dialog must not appear at all.
        const char* choix;
        // -2 means the picker must not open in this case, which differs from -1, where it opens
        // and is cancelled.
        int rangee;
        int16_t apres;
        const char* montre;
        bool message;
    } cas[] = {
        {"delete", 2, "0", -2, -1, "", false},
        {"a target the server no longer knows is asked about, then deleted", Sans_Libelle, "0", -2,
         -1, "", false},
        {"quit", 2, "2", -2, 2, "412002", false},
        {"change, then cancel", 2, "1", -1, 2, "412002", false},
        {"change to mailbox 412012", 2, "1", 0, 12, "412012", false},
        {"pick with no target", -1, nullptr, 0, 12, "412012", false},
        {"a reference above 32767 is refused", 2, "1", 1, 2, "412002", true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Set before the page is made, which happens anew in each turn because the loop ends by
        // unloading every form.
        entree(1).BV_Cible = c.avant;
        FMV_Renvoi& p = renvoi();
        bool choix_vu = false;
        if (c.choix) {
            const QString tag = QString::fromLatin1(c.choix);
            // Registered before the click: the dialogs are modal, so bouton_Click does not return
            // until these callbacks have answered them.
            whenVisible(forme<FModifSup>(), [tag, &choix_vu] {
                choix_vu = true;
                plat::formInstance<FModifSup>()().Boutons_Click(tag.toInt());
            });
        }
        bool liste_vue = false;
        if (c.rangee != -2) {
            const int rangee = c.rangee;
            whenVisible(forme<FrmListBV>(), [rangee, &liste_vue] {
                liste_vue = true;
                FrmListBV& l = plat::formInstance<FrmListBV>()();
                if (rangee < 0) {
                    l.Bouton_Click(1);
                    return;
                }
                l.Liste[0]->setCurrentRow(rangee);
                l.Bouton_Click(0);
            });
        }
        const size_t vus = hooks.shown.size();
        p.bouton_Click(1);
        // Checked in both directions: a dialog that opens unasked is as much an error as one that
        // fails to open.
        EXPECT_EQ(choix_vu, c.choix != nullptr);
        EXPECT_EQ(liste_vue, c.rangee != -2);
        // In the last case the picked reference 40000 exceeds a 16-bit target, so the old target 2
        // stays, its number stays on screen and one message explains it.
        EXPECT_EQ(entree(1).BV_Cible, c.apres);
        EXPECT_EQ(p.NBV[1]->text(), QString::fromLatin1(c.montre));
        EXPECT_EQ(hooks.shown.size() - vus, c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(hooks.shown.back().icon, plat::Icon::Exclamation);
        }
        // Without this the next turn would find the same page still loaded, showing the previous
        // target instead of reading the new one.
        unloadAndFlush();
    }
}

// ---- Call-back -------------------------------------------------------------

TEST_F(RenvoiEcran, EachInstanceShowsItsOwnThreeEntries)
{
    // Each of the nine entries gets values of its own, so a page that reads a neighbour's entry
    // shows a wrong number somewhere.
    for (int e = 0; e < Nb_Rappels_BV; ++e) {
        conv_string_t7300(QStringLiteral("0%1").arg(e).leftJustified(16), 16, rappel(e).Numero);
        rappel(e).Nb_Appels = static_cast<int16_t>(e + 1);
        // Entry 0 gets a period of 0, below the least that can be typed. Loading must show it as
        // stored; limits apply only when a field is left.
        rappel(e).Periode = static_cast<int16_t>(10 * e);
        rappel(e).Duree_Sonnerie = static_cast<int16_t>(20 + e);
        rappel(e).Heures[0] = static_cast<int16_t>(e);
        rappel(e).Heures[1] = 5;
    }
    for (int i = 0; i < Nb_Rappels_Onglets; ++i) {
        SCOPED_TRACE(i);
        auto* p = dynamic_cast<FMV_Transfert*>(Cree_Page_Rappel(i));
        ASSERT_NE(p, nullptr);
        // The same page is registered twice, by instance in Forms_Transfert and by tab in Pages.
        // Both must point to it, and both must be cleared when it unloads.
        EXPECT_EQ(Messagerie().Forms_Transfert[static_cast<size_t>(i)].data(),
                  static_cast<plat::Form*>(p));
        EXPECT_EQ(Messagerie().Pages[Onglet_Rappel + i].data(), static_cast<plat::Form*>(p));
        EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Rappel + i], 1);
        EXPECT_EQ(Cree_Page_Rappel(i), static_cast<plat::Form*>(p))
            << "a loaded instance is not made twice";
        for (int k = 0; k < 3; ++k) {
            // The mapping all call-back code depends on: instance 2, column 1 is entry 3 * 2 + 1 =
            // 7.
            const int e = 3 * i + k;
            const auto uk = static_cast<size_t>(k);
            EXPECT_EQ(p->T_Num[uk]->text(), QStringLiteral("0%1").arg(e)) << "blanks trimmed";
            EXPECT_EQ(p->Nb_Appel[uk]->text(), QString::number(e + 1));
            EXPECT_EQ(p->Periode[uk]->text(), QString::number(10 * e));
            EXPECT_EQ(p->Duree_son[uk]->text(), QString::number(20 + e));
            EXPECT_EQ(p->Heure_BV[4 * uk]->text(), QStringLiteral("0%1:05").arg(e));
        }
        EXPECT_EQ(p->Titre[1]->text(),
                  (std::array{QStringLiteral("Rappel Auto 2"), QStringLiteral("Pager"),
                              QStringLiteral("Renvoi PABX")})[static_cast<size_t>(i)]);
        // The appointment call-back keeps only its first time, and the PABX
        // forwarding has no counts.
        const bool instance2 = i == 2;
        // Boxes 1 to 3 are the remaining times of column 0. Box 4 starts column 1 and stays
        // enabled on every instance.
        for (int j = 1; j < 4; ++j)
            EXPECT_EQ(p->Heure_BV[static_cast<size_t>(j)]->isEnabled(), !instance2) << j;
        EXPECT_TRUE(p->Heure_BV[0]->isEnabled());
        EXPECT_TRUE(p->Heure_BV[4]->isEnabled());
        // These are the counts of column 1, which on instance 2 is the PABX forwarding. Columns 0
        // and 2 keep theirs on every instance.
        for (QLineEdit* champ : {p->Nb_Appel[1], p->Periode[1], p->Duree_son[1]})
            EXPECT_EQ(champ->isEnabled(), !instance2);
        EXPECT_TRUE(p->Nb_Appel[0]->isEnabled());
        EXPECT_TRUE(p->Nb_Appel[2]->isEnabled());
    }
    EXPECT_EQ(server.received().size(), 0u) << "the call-back pages ask nothing";

    // Unloading one instance must clear only its own flag and pointers, so the next checks also
    // look at instance 2, which is still loaded.
    Messagerie().Forms_Transfert[1]->Unload();
    flushDeletions();
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Rappel + 1], 0);
    EXPECT_TRUE(Messagerie().Pages[Onglet_Rappel + 1].isNull());
    EXPECT_TRUE(Messagerie().Forms_Transfert[1].isNull());
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Rappel + 2], 1);
}

TEST_F(RenvoiEcran, TheRegistryGivesTheInstanceThatInstanceTransfertNames)
{
    // The registry receives only a screen name, so the instance to load has to be set here
    // beforehand.
    Messagerie().Instance_Transfert = 1;
    auto* p = dynamic_cast<FMV_Transfert*>(Charge_Ecran(QStringLiteral("FMV_Transfert")));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->instance(), 1);
    EXPECT_EQ(Cree_Page_Rappel(1), static_cast<plat::Form*>(p));
    // The valid instances are 0 to 2; a number past the last gives a null pointer and no page.
    EXPECT_EQ(Cree_Page_Rappel(3), nullptr);
}

TEST_F(RenvoiEcran, ColumnOneOfInstanceOneEditsEntryFour)
{
    auto& p = dynamic_cast<FMV_Transfert&>(*Cree_Page_Rappel(1));
    ASSERT_EQ(p.entree(1), 4);
    saisit(p, p.T_Num[1], QStringLiteral("0612P3"));
    // Box 5 is column 1, field 1, the end of the first range, so the time goes to Heures[2] and
    // Heures[3].
    saisit(p, p.Heure_BV[4 + 1], QStringLiteral("17:45"));
    saisit(p, p.Periode[1], QStringLiteral("15"));
    p.jour[7 + 4]->click();
    p.Actif[1]->click();

    const Rappel_BV& r = rappel(4);
    EXPECT_EQ(Numero(r), QStringLiteral("0612P3          "));
    EXPECT_EQ(r.Heures[2], 17);
    EXPECT_EQ(r.Heures[3], 45);
    EXPECT_EQ(r.Periode, 15);
    EXPECT_EQ(r.Jours[4], -1);
    EXPECT_EQ(r.Actif, -1);
    // Entries 3 and 5 are the other columns of this page, and 1 and 7 the same column on the other
    // two instances. A slip in either part of the mapping would show up in one of them.
    for (int e : {3, 5, 1, 7}) {
        EXPECT_EQ(rappel(e).Actif, 0) << e;
        EXPECT_EQ(rappel(e).Periode, 0) << e;
    }
}

TEST_F(RenvoiEcran, TheNumberTakesDialCharactersAndIsStoredPaddedWhenChanged)
{
    auto& p = dynamic_cast<FMV_Transfert&>(*Cree_Page_Rappel(0));
    QLineEdit* champ = p.T_Num[2];
    // The screen is shown for its keys to be typed.
    p.show();
    QApplication::setActiveWindow(&p);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&p));
    champ->setFocus();
    // Twelve keys, two of them refused, leave ten characters; six blanks then fill the number up
    // to its 16 bytes.
    QTest::keyClicks(champ, QStringLiteral("12a#P*Tt-IF9"));
    EXPECT_EQ(champ->text(), QStringLiteral("12#P*TtIF9"));
    EXPECT_EQ(hooks.beeps, 2) << "'a' and '-' refused";
    p.Champ_LostFocus(champ);
    EXPECT_EQ(Numero(rappel(2)), QStringLiteral("12#P*TtIF9      "));

    // Enter goes on to the column's first time.
    champ->setFocus();
    // Box 8 is 4 * 2 + 0, the first time of column 2, where the number was typed.
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_TRUE(p.Heure_BV[8]->hasFocus());

    // Left unchanged, the number keeps its bytes; typed over, it is padded.
    std::memset(rappel(1).Numero, 0, 16);
    // A number padded with nulls instead of blanks. It shows the same text, so only the stored
    // bytes reveal whether leaving the box rewrote it.
    std::memcpy(rappel(1).Numero, "0478", 4);
    p.Affiche_BV();
    EXPECT_EQ(p.T_Num[1]->text(), QStringLiteral("0478"));
    p.Champ_GotFocus(p.T_Num[1]);
    p.Champ_LostFocus(p.T_Num[1]);
    // Both strings are built with an explicit length of 16; without it they would end at the first
    // null and the padding would go unchecked.
    EXPECT_EQ(std::string(rappel(1).Numero, 16), std::string("0478\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    saisit(p, p.T_Num[1], QStringLiteral("0479"));
    EXPECT_EQ(std::string(rappel(1).Numero, 16), "0479            ");
}

TEST_F(RenvoiEcran, CountsAreCorrectedSilently)
{
    // A count put right is refused: the press that left the box waits for
    // the operator to see it. An emptied box takes the least, refused so.
    const struct
    {
        const char* champ;
        const char* tape;
        const char* montre;
        // The limits are at least 1 for Nb_Appel, 1 to 240 for Periode and at least 5 for
        // Duree_son. The corrected value goes into the record as well as the box.
        int16_t stocke;
        bool refuse;
    } cas[] = {
        {"Nb_Appel", "0", "1", 1, true},       {"Nb_Appel", "", "1", 1, true},
        {"Nb_Appel", "9", "9", 9, false},      {"Periode", "", "1", 1, true},
        {"Periode", "0", "1", 1, true},        {"Periode", "241", "240", 240, true},
        {"Periode", "240", "240", 240, false}, {"Periode", "2", "2", 2, false},
        {"Duree_son", "4", "5", 5, true},      {"Duree_son", "", "5", 5, true},
        {"Duree_son", "99", "99", 99, false},  {"Duree_son", "5", "5", 5, false},
    };
    // Column 2 of instance 2, entry 8, is used because the counts of column 1 are disabled on this
    // instance.
    auto& p = dynamic_cast<FMV_Transfert&>(*Cree_Page_Rappel(2));
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + " '" + c.tape + "'");
        const std::string nom = c.champ;
        QLineEdit* champ = nom == "Nb_Appel"  ? p.Nb_Appel[2]
                           : nom == "Periode" ? p.Periode[2]
                                              : p.Duree_son[2];
        int16_t& valeur = nom == "Nb_Appel"  ? rappel(8).Nb_Appels
                          : nom == "Periode" ? rappel(8).Periode
                                             : rappel(8).Duree_Sonnerie;
        // 77 appears in no case, so each typed text counts as a change and each expected value
        // must really have been written.
        champ->setText(QStringLiteral("77"));
        valeur = 77;
        EXPECT_EQ(Refus_De([&] { saisit(p, champ, QString::fromLatin1(c.tape)); }), c.refuse);
        EXPECT_EQ(champ->text(), QString::fromLatin1(c.montre));
        EXPECT_EQ(valeur, c.stocke);
    }
    // Unlike a wrong time, a corrected count gives no beep, even though leaving the box is
    // refused.
    EXPECT_EQ(hooks.beeps, 0);
    // An unchanged count stores nothing.
    rappel(8).Periode = 300;
    // The record holds 300, above the limit of 240, while the box shows 12. Leaving without a
    // change must neither correct nor overwrite it.
    p.Periode[2]->setText(QStringLiteral("12"));
    saisit(p, p.Periode[2], QStringLiteral("12"));
    EXPECT_EQ(rappel(8).Periode, 300);
}

TEST_F(RenvoiEcran, AfterAnotherMailboxIsReadEachInstanceEditsItsOwnEntries)
{
    for (int i = 0; i < Nb_Rappels_Onglets; ++i)
        ASSERT_NE(Cree_Page_Rappel(i), nullptr);
    auto& visible = dynamic_cast<FMV_Transfert&>(*Messagerie().Forms_Transfert[1]);
    Messagerie().Instance_Transfert = 1;

    // Another mailbox read refreshes the loaded pages as the read does,
    // naming each call-back instance in turn: the last one named is 2.
    Par_BV autre = Boite_Vide();
    for (int e = 0; e < Nb_Rappels_BV; ++e)
        autre.Rappels[e].Nb_Appels = static_cast<int16_t>(e + 1);
    Messagerie().Par_BV = autre;
    for (int i = 0; i < Nb_Rappels_Onglets; ++i) {
        // After this loop Instance_Transfert stays at 2. A page that looked it up when edited,
        // instead of keeping its own instance, would write to the wrong entries in the steps that
        // follow.
        Messagerie().Instance_Transfert = static_cast<int16_t>(i);
        dynamic_cast<Page_Boite&>(*Messagerie().Pages[Onglet_Rappel + i]).Affiche_BV();
    }
    for (int i = 0; i < Nb_Rappels_Onglets; ++i) {
        auto& p =
            dynamic_cast<FMV_Transfert&>(*Messagerie().Forms_Transfert[static_cast<size_t>(i)]);
        // A hidden page shows the read once it is shown.
        p.show();
        // The first columns are entries 0, 3 and 6, whose counts were filled with 1, 4 and 7.
        EXPECT_EQ(p.Nb_Appel[0]->text(), QString::number(3 * i + 1)) << i;
    }

    // The operator edits the page that is shown, instance 1.
    saisit(visible, visible.Nb_Appel[0], QStringLiteral("6"));
    saisit(visible, visible.T_Num[2], QStringLiteral("0800"));
    visible.Actif[1]->click();
    // The edits on instance 1 belong in entries 3, 5 and 4. Taken for instance 2 they would land
    // in 6, 8 and 7, the three entries the last checks look at.
    EXPECT_EQ(rappel(3).Nb_Appels, 6);
    EXPECT_TRUE(Numero(rappel(5)).startsWith(QStringLiteral("0800")));
    EXPECT_EQ(rappel(4).Actif, -1);
    // 7 is the count entry 6 received from the newly read mailbox, not the 6 typed on the other
    // page.
    EXPECT_EQ(rappel(6).Nb_Appels, 7) << "instance 2's entries untouched";
    EXPECT_EQ(rappel(7).Actif, 0);
    EXPECT_EQ(rappel(8).Numero[0], ' ');
}

} // namespace
