// The object window in its application mode, with the application editor
// as its page, against a scripted server: the record on the page and back,
// the cell look-ups and creations, refusals at the read and at the write.

#include "support/ScriptedSession.h"

#include <cstring>
#include <vector>

#include <QApplication>
#include <QDate>
#include <QTest>

#include "applications/Cellules.h"
#include "applications/FAppli.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParApplication.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "session/FCreate.h"
#include "session/FrmListe.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

// Applications and cells exist under numbers below 100; a reference is the
// number plus 500, except cell 77, whose reference needs all 16 bits.
constexpr int32_t Decalage = 500;
// 40000 does not fit in a signed 16-bit integer: cast to int16_t it becomes 40000 - 65536 =
// -25536. This cell shows whether a reference keeps its value on the way through the record.
constexpr int32_t Ref_Cellule_77 = 40000;
// What the server answers to a creation.
constexpr int32_t Ref_Cree = 900;

// The fixture keeps one application record, appli, which each read answers with, and a copy of the
// last write request, ecrit. A test edits appli before opening the window and looks at ecrit after
// pressing Apply or OK.
class AppliEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Messagerie();
        Session().Profil_Acces = 7;
        Session().Type_Objet_Courant = Mode_Application;
        // 0xFF is how an erased field looks to the page, so whatever is not set below reads as
        // empty. Setting only half of the first two data pairs gives the tests both an erased and
        // a filled side.
        std::memset(&appli, 0xFF, sizeof appli);
        appli.Numero_Appli = 12;
        appli.Jour = 3;
        appli.Mois = 4;
        appli.Annee = 2001;
        conv_string_t7300(QStringLiteral("Standard        "), 16, appli.Libelle_Appli);
        appli.Cellule_Debut = Decalage + 13;
        appli.Temps_Cnx = 30;
        // No end cell: this value makes the page leave the second cell box empty and ask for no
        // label.
        appli.Cellule_Fin = 65535;
        appli.Delai_Chiffre = 5;
        appli.Classe_Appli = 4;
        // Out of range on purpose, the trace list having no entry for it. The page shows its first
        // entry.
        appli.Trace_Appli = 7;
        // Exactly 16 characters with no terminator, since the field has a fixed width filled with
        // blanks.
        std::memcpy(appli.Donnees[0].Libelle, "LANGUE          ", 16);
        std::memcpy(appli.Donnees[1].Valeur, "X               ", 16);

        repond_existe();
        // Every read gets the same record, whatever reference is asked. That is why the tests look
        // at the request to learn which application was wanted, and why the number shown can
        // differ from the one chosen.
        server.on(Req_Lect_Objet, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_Application(appli, a);
        });
        // The whole request is copied, header included, so that both the target reference and the
        // record can be checked later.
        server.on(Req_Ecrit, [this](const Bloc_Echange& req, Bloc_Echange&) { ecrit = req; });
        server.on(Req_Cree,
                  [](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Val_Retour = Ref_Cree; });
        // Turns a reference back into a number: 513 gives 13 and 900 gives 150. Cell 77 is
        // recognised both as 40000 and as -25536, since the page sends the first for a typed cell
        // and the second for one taken from a record.
        server.on(Req_Libelle, [](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t ref = req.Entete.Ident_Objet;
            const int n = ref == Ref_Cellule_77 || ref == static_cast<int16_t>(Ref_Cellule_77) ? 77
                          : ref == Ref_Cree                                                    ? 150
                                            : ref - Decalage;
            // The answer is six digits of number followed by 30 characters of label, 36 bytes in
            // all.
            conv_string_t7300(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')), 6, a.Data);
            conv_string_t7300(QStringLiteral("Cellule %1").arg(n).leftJustified(30), 30,
                              a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // A list of cells 11 and 12 for the picker.
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            // Each row gives a number, a label, a reference and a date. The references follow the
            // same rule as elsewhere, number plus 500.
            Page_Liste(a, {{"000011", "Menu", "000511", "01/01/2004"},
                           {"000012", "Accueil", "000512", "12/03/2004"}});
        });
    }

    // Request 1: every object below 100 exists, except those of kind
    // `absent`.
    void repond_existe(int absent = -1)
    {
        // Installing the handler again changes what exists in the middle of a test. The default of
        // -1 matches no object type, so then only the limit of 100 counts.
        server.on(Req_Existe, [absent](const Bloc_Echange& req, Bloc_Echange& a) {
            const int32_t n = req.Entete.Ident_Objet;
            if (n >= 100 || req.Entete.Type_Objet == absent) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            // An existence answer also carries the reference used in later requests: 12 gives 512.
            // Only the cell numbered 77 gets 40000; an application 77 would get 577.
            a.Entete.Val_Retour =
                req.Entete.Type_Objet == Type_Cellule && n == 77 ? Ref_Cellule_77 : n + Decalage;
        });
    }

    // Ends a case of a table: no form, a fresh log.
    void suivant()
    {
        // The forms go first, so anything sent while they close is wiped with the log. Messages in
        // hooks.shown are kept, hence the counts some tests take before acting.
        unloadAndFlush();
        server.clearLog();
        server.stopRefusing();
        repond_existe();
    }

    // The object window, shown and active, with its page.
    FMVParent_BV& fenetre()
    {
        // The window alone, with no application chosen. Tests that check the state before any
        // number start here and not from ouvre().
        FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
    static FAppli& page(FMVParent_BV& f)
    {
        // The window hands its page out as a more general type, so the cast also confirms that the
        // application editor is the page in this mode.
        auto* p = dynamic_cast<FAppli*>(f.page_application());
        EXPECT_NE(p, nullptr);
        return *p;
    }

    // The window with application `numero` typed into its number box, the
    // focus then on the list button.
    FAppli& ouvre(int numero = 12)
    {
        // What an earlier screen left to compare with is not the box's text.
        Session().Texte_Avant_Saisie = QString::number(numero);
        // From here the number is entered by real focus and key events. The existence check and
        // the read come from leaving the box, so the page is filled only once the focus has moved
        // on.
        FMVParent_BV& f = fenetre();
        f.Choix_NBV->setFocus();
        QTest::keyClicks(f.Choix_NBV, QString::number(numero));
        // Leaving the box reads the application.
        f.Bouton[0]->setFocus();
        return page(f);
    }

    // Types a new text into a field and leaves it, as the operator does.
    static void saisit(FAppli& p, QLineEdit* champ, const QString& texte)
    {
        // The handlers run in the order a real visit to the field would cause, entry before the
        // text changes and exit after, but without moving the focus.
        p.Champ_GotFocus(champ);
        champ->setText(texte);
        p.Champ_LostFocus(champ);
    }

    // The record of the last write.
    Par_Application ecrite() const
    {
        // Decodes the saved request. suivant() does not reset ecrit, so a case must have sent its
        // own write before this is read.
        Par_Application a{};
        Rd_Par_Application(ecrit, a);
        return a;
    }

    Par_Application appli{};
    Bloc_Echange ecrit{};
};

// Goes in through the menu instead of opening the window directly, to check that the entry sets
// the object mode, swaps the two windows and gets the menu back on closing.
TEST_F(AppliEcran, TheMenuOpensTheWindowAndClosingItShowsTheMenu)
{
    // The fixture has already set the application mode; clearing it shows that the menu entry is
    // what sets it.
    Session().Type_Objet_Courant = 0;
    FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
    m.Show();
    ASSERT_TRUE(m.MNU_saut[0]->isEnabled());
    m.MNU_saut_Click(0);
    EXPECT_EQ(Session().Type_Objet_Courant, Mode_Application);
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Applications"));
    EXPECT_TRUE(page(f).isVisibleTo(&f));
    EXPECT_TRUE(server.received().empty()) << "nothing is read before a number is chosen";

    f.close();
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    EXPECT_TRUE(m.isVisible());
}

TEST_F(AppliEcran, ShowsTheApplicationTypedInTheNumberBox)
{
    FAppli& p = ouvre();
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    ASSERT_EQ(server.count(Req_Lect_Objet), 1);
    // Request 0 is the existence check that turned number 12 into a reference; request 1 is the
    // read that uses it.
    const Bloc_Entete& lu = server.received()[1].Entete;
    EXPECT_EQ(lu.Code_Requete, Req_Lect_Objet);
    EXPECT_EQ(lu.Type_Objet, 2);
    EXPECT_EQ(lu.Ident_Objet, Decalage + 12);
    // This number comes from the record, not from what was typed.
    EXPECT_EQ(p.nu->text(), QStringLiteral("12"));
    EXPECT_EQ(p.lib->text(), QStringLiteral("Standard"));
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Standard"));
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("12"));
    EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("30"));
    EXPECT_EQ(p.Tempo_Chiffre->text(), QStringLiteral("5"));
    EXPECT_EQ(p.Classe->text(), QStringLiteral("4"));
    EXPECT_EQ(p.List_Trace->currentIndex(), 0) << "a trace mode above 2 shows as none";
    EXPECT_EQ(p.List_Trace->currentText(), QStringLiteral("........"));
    EXPECT_EQ(p.Libelle_data[0]->text(), QStringLiteral("LANGUE"));
    EXPECT_TRUE(p.Valeur_data[0]->text().isEmpty()) << "an erased field shows empty";
    EXPECT_EQ(p.Valeur_data[1]->text(), QStringLiteral("X"));
    // The record holds the reference 513; the number 13 comes back with the label answer.
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("13"));
    EXPECT_EQ(p.libelle_Cel[0]->text(), QStringLiteral("Cellule 13"));
    EXPECT_TRUE(p.Nu_Cel[1]->text().isEmpty());
    EXPECT_EQ(server.count(Req_Libelle), 1) << "65535 names no end cell";
    EXPECT_EQ(server.received().back().Entete.Type_Objet, Type_Cellule);
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Appli], 1);
    EXPECT_TRUE(p.Boutons[0]->isEnabled());
    EXPECT_TRUE(p.isVisibleTo(&f)) << "the page lives in the window";

    // Leaving the box unchanged asks nothing.
    const size_t envoyes = server.received().size();
    f.Choix_NBV_GotFocus();
    f.Choix_NBV_LostFocus();
    // An emptied box counts as no choice: leaving it restores 12 and sends nothing, just like
    // leaving it untouched.
    f.Choix_NBV->clear();
    f.Choix_NBV_LostFocus();
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("12"));
    EXPECT_EQ(server.received().size(), envoyes);
}

TEST_F(AppliEcran, RefusedCellLabelShowsStars)
{
    appli.Cellule_Fin = Decalage + 14;
    // The last argument picks the second label request. The start cell gets its label as usual and
    // only the end cell is refused.
    server.refuse(Req_Libelle, Err_Introuvable, 2);
    FAppli& p = ouvre();
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("13"));
    EXPECT_TRUE(p.Nu_Cel[1]->text().isEmpty());
    EXPECT_EQ(p.libelle_Cel[1]->text(), QStringLiteral("**********"));
    EXPECT_TRUE(hooks.shown.empty()) << "a refused label says nothing";
}

TEST_F(AppliEcran, ACellReferenceAbove32767IsAskedSignExtended)
{
    // The record stores references unsigned, so 40000 fits here as it is.
    appli.Cellule_Debut = static_cast<uint16_t>(Ref_Cellule_77);
    FAppli& p = ouvre();
    // A reference from the record is asked for as a signed 16-bit value, -25536, and the server
    // still has to recognise the cell.
    EXPECT_EQ(server.received().back().Entete.Ident_Objet, static_cast<int16_t>(Ref_Cellule_77));
    EXPECT_EQ(p.Nu_Cel[0]->text(), QStringLiteral("77"));
}

// Edits fields of every kind, applies once, then compares the whole record with a copy of the one
// read plus the expected changes. A field altered by accident fails the comparison as surely as a
// missing edit.
TEST_F(AppliEcran, WritesTheEditedFieldsOverTheRecordAsRead)
{
    FAppli& p = ouvre();
    saisit(p, p.Libelle_data[0], QStringLiteral("AB"));
    saisit(p, p.Valeur_data[1], QString());
    saisit(p, p.Libelle_data[2], QStringLiteral("  code"));
    saisit(p, p.Valeur_data[2], QStringLiteral("0123456789ABCDEF"));
    saisit(p, p.Temp_Cnx, QStringLiteral("541"));
    // 540 is the upper limit for this time; a larger entry is brought down to it when the box is
    // left.
    EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("540"));
    saisit(p, p.Tempo_Chiffre, QString());
    EXPECT_EQ(p.Tempo_Chiffre->text(), QStringLiteral("5")) << "an empty box gets its text back";
    // Enter on a typed cell number looks it up and leaves the focus in the box.
    p.Nu_Cel[1]->setFocus();
    QTest::keyClicks(p.Nu_Cel[1], QStringLiteral("77"));
    // A real key press, because the point is also where the focus is after the look-up.
    QTest::keyClick(p.Nu_Cel[1], Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(p.Nu_Cel[1]->hasFocus());
    EXPECT_EQ(p.libelle_Cel[1]->text(), QStringLiteral("Cellule 77"));
    // For a typed cell the reference comes from the existence answer and is used unchanged, 40000,
    // unlike the signed form used for a cell taken from the record.
    EXPECT_EQ(server.received().back().Entete.Ident_Objet, Ref_Cellule_77);
    p.Champ_GotFocus(p.List_Trace);
    p.List_Trace->setCurrentIndex(2);
    p.Champ_LostFocus(p.List_Trace);

    p.Boutons_Click(2);
    ASSERT_EQ(server.count(Req_Ecrit), 1);
    EXPECT_EQ(ecrit.Entete.Type_Objet, 2);
    EXPECT_EQ(ecrit.Entete.Ident_Objet, Decalage + 12);
    // Starting from the record as served makes every field not listed below an expected
    // "unchanged".
    Par_Application attendu = appli;
    const QDate aujourdhui = QDate::currentDate();
    attendu.Jour = static_cast<int16_t>(aujourdhui.day());
    attendu.Mois = static_cast<int16_t>(aujourdhui.month());
    attendu.Annee = static_cast<int16_t>(aujourdhui.year());
    attendu.Temps_Cnx = 540;
    attendu.Cellule_Fin = static_cast<uint16_t>(Ref_Cellule_77);
    attendu.Trace_Appli = 2;
    std::memcpy(attendu.Donnees[0].Libelle, "AB", 2);
    // Short texts are filled up with 0xFF and not with blanks: "AB" leaves 14 bytes of filler. An
    // emptied field is 0xFF throughout, and a text of 16 characters has no filler at all.
    std::memset(attendu.Donnees[0].Libelle + 2, 0xFF, 14);
    std::memset(attendu.Donnees[1].Valeur, 0xFF, 16);
    // Typed as "  code": the leading blanks are dropped before the text is stored.
    std::memcpy(attendu.Donnees[2].Libelle, "code", 4);
    std::memset(attendu.Donnees[2].Libelle + 4, 0xFF, 12);
    std::memcpy(attendu.Donnees[2].Valeur, "0123456789ABCDEF", 16);
    const Par_Application recu = ecrite();
    EXPECT_EQ(std::memcmp(&recu, &attendu, sizeof recu), 0);
    EXPECT_EQ(recu.Cellule_Fin, 40000);
    EXPECT_EQ(p.Modifie, 0) << "cleared by Apply";
    EXPECT_TRUE(p.isVisible()) << "Apply stays";
}

TEST_F(AppliEcran, TheDateIsStampedOnlyAfterAChange)
{
    const struct
    {
        const char* champ;
        const char* texte;
        bool date;
    } cases[] = {
        // The label alone is no change, nor a time box left as it was; a
        // time typed is.
        {"lib", "Nouveau", false},
        {"Tempo_Chiffre", "5", false},
        {"Tempo_Chiffre", "7", true},
        {"nu", "12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.champ);
        FAppli& p = ouvre();
        // Wrapping the literal in std::string makes these comparisons look at the characters; two
        // char pointers would compare addresses.
        QLineEdit* champ = c.champ == std::string("lib")             ? p.lib
                           : c.champ == std::string("Tempo_Chiffre") ? p.Tempo_Chiffre
                                                                     : p.nu;
        saisit(p, champ, QString::fromLatin1(c.texte));
        p.Boutons_Click(2);
        const Par_Application recu = ecrite();
        // The served record is dated 3 April 2001, so finding that date again in the write means
        // it was not stamped.
        EXPECT_EQ(recu.Annee == 2001 && recu.Mois == 4 && recu.Jour == 3, !c.date);
        if (champ == p.lib) {
            // The new label is written even though it does not count as a change for the date.
            EXPECT_EQ(conv_t7300_string(recu.Libelle_Appli, 16),
                      QStringLiteral("Nouveau").leftJustified(16));
        }
        suivant();
    }
}

TEST_F(AppliEcran, OkClosesOnlyAfterAnAcceptedWrite)
{
    FAppli& p = ouvre();
    saisit(p, p.Temp_Cnx, QStringLiteral("45"));
    // The read is already done, so only the write is refused.
    server.refuse(Req_Ecrit, Err_Acces_Disque);
    p.Boutons_Click(0);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded()) << "a refused write keeps the window";
    EXPECT_EQ(p.Temp_Cnx->text(), QStringLiteral("45"));
    // The change flag stays set, so the edit still counts as pending when OK is pressed again.
    EXPECT_EQ(p.Modifie, 1);

    server.stopRefusing();
    p.Boutons_Click(0);
    EXPECT_EQ(ecrite().Temps_Cnx, 45);
    EXPECT_FALSE(plat::formInstance<FMVParent_BV>().loaded());
    // Closing the window also unloads its application picker.
    EXPECT_FALSE(plat::formInstance<FrmListApp>().loaded());
    // The page is gone only after pending events have run, and its loaded mark is cleared with it.
    QCoreApplication::processEvents();
    EXPECT_EQ(Messagerie().Onglet_Charge[Onglet_Appli], 0) << "the page went with the window";
}

TEST_F(AppliEcran, AfterARefusedReadNothingIsWritten)
{
    FAppli& p = ouvre();
    server.refuse(Req_Lect_Objet, Err_Acces_Disque);
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    // Number 20 exists, so the existence check passes and it is the read that is refused. The page
    // then keeps its old fields but no longer stands for a known application.
    f.Choix_NBV_GotFocus();
    f.Choix_NBV->setText(QStringLiteral("20"));
    f.Choix_NBV_LostFocus();
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    EXPECT_EQ(p.lib->text(), QStringLiteral("****************"));
    EXPECT_EQ(p.nu->text(), QStringLiteral("12")) << "nothing else changes";
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("****************"));
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("20")) << "the number stays as typed";
    EXPECT_FALSE(p.Boutons[0]->isEnabled());
    // Apply and OK are called directly, past their disabled state, to show that the handlers
    // themselves send nothing. Writing here would put the fields of 12 under another number.
    p.Boutons_Click(2);
    p.Boutons_Click(0);
    EXPECT_EQ(server.count(Req_Ecrit), 0);
    EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());

    // Once an application is read again, it is written.
    server.stopRefusing();
    f.Choix_NBV_GotFocus();
    f.Choix_NBV->setText(QStringLiteral("12"));
    f.Choix_NBV_LostFocus();
    EXPECT_EQ(p.lib->text(), QStringLiteral("Standard"));
    p.Boutons_Click(2);
    EXPECT_EQ(server.count(Req_Ecrit), 1);
}

// The page's fields, its buttons and the window's "Supprimer" can be used
// only while the page shows an application that was read.
TEST_F(AppliEcran, TheFieldsAndDeleteServeOnlyAnApplicationRead)
{
    FMVParent_BV& f = fenetre();
    FAppli& p = page(f);
    // Returns one flag for each control in a fixed order, so that a single comparison covers the
    // whole page and no control can be left out of one of the checks.
    const auto utilisables = [&p, &f] {
        std::vector<QWidget*> champs = {p.nu,         p.lib,        p.Nu_Cel[0], p.Nu_Cel[1],
                                        p.bouton1[0], p.bouton1[1], p.Temp_Cnx,  p.Tempo_Chiffre,
                                        p.List_Trace, p.Boutons[0], p.Boutons[2]};
        for (size_t i = 0; i < p.Libelle_data.size(); ++i)
            champs.insert(champs.end(), {p.Libelle_data[i], p.Valeur_data[i]});
        std::vector<bool> etats;
        etats.reserve(champs.size() + 1);
        for (QWidget* w : champs)
            etats.push_back(w->isEnabled());
        // The delete button may be hidden or disabled; it counts as usable only when it is both
        // visible in the window and enabled.
        etats.push_back(f.Bouton[2]->isVisibleTo(&f) && f.Bouton[2]->isEnabled());
        return etats;
    };
    // Eleven controls, the sixteen pairs, the window's delete button.
    const std::vector<bool> aucun(11 + 2 * Nb_Donnees_Application + 1, false);
    const std::vector<bool> tous(aucun.size(), true);
    EXPECT_EQ(utilisables(), aucun) << "before any number";

    f.Choix_NBV->setFocus();
    QTest::keyClicks(f.Choix_NBV, QStringLiteral("12"));
    f.Bouton[0]->setFocus();
    ASSERT_EQ(p.lib->text(), QStringLiteral("Standard"));
    EXPECT_EQ(utilisables(), tous);

    server.refuse(Req_Lect_Objet, Err_Acces_Disque);
    f.Choix_NBV_GotFocus();
    f.Choix_NBV->setText(QStringLiteral("20"));
    f.Choix_NBV_LostFocus();
    EXPECT_EQ(p.lib->text(), QStringLiteral("****************"));
    // The controls had all been enabled by the first read, so a refused read has to disable them
    // again, not just leave them alone.
    EXPECT_EQ(utilisables(), aucun) << "after a refused read";

    server.stopRefusing();
    f.Choix_NBV_GotFocus();
    f.Choix_NBV->setText(QStringLiteral("12"));
    f.Choix_NBV_LostFocus();
    EXPECT_EQ(utilisables(), tous);
}

TEST_F(AppliEcran, AnObjectGoneAtTheWriteSendsNothing)
{
    const struct
    {
        const char* quoi;
        int type;
    } cases[] = {{"the application", Type_Application}, {"the start cell", Type_Cellule}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoi);
        FAppli& p = ouvre();
        // Called once the application is on the page. OK looks up the application and its start
        // cell again, and one of them has vanished meanwhile: a kind given here no longer exists
        // under any number.
        repond_existe(c.type);
        const size_t messages = hooks.shown.size();
        p.Boutons_Click(0);
        EXPECT_EQ(server.count(Req_Ecrit), 0);
        // Exactly one message is expected: the first failed look-up stops the write and is
        // reported once.
        ASSERT_EQ(hooks.shown.size(), messages + 1);
        EXPECT_EQ(hooks.shown.back().text, Texte_Erreur(Err_Introuvable));
        EXPECT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
        suivant();
    }
}

// Cell 150 lies above the numbers that exist, so leaving the box opens the creation dialog.
// Accepting keeps the new number and shows its label; cancelling puts back 13 with its label.
TEST_F(AppliEcran, AnUnknownCellOpensTheCreationDialog)
{
    const struct
    {
        bool cree;
        const char* numero;
        const char* libelle;
    } cases[] = {{true, "150", "Cellule 150"}, {false, "13", "Cellule 13"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cree);
        FAppli& p = ouvre();
        // A marker value. The dialog works with a current object of its own, and the application's
        // must be back in place once it has closed.
        Session().Ref_Objet = 4242;
        QString tag;
        int16_t type = -1;
        const bool cree = c.cree;
        // Armed before the field is left, since the dialog opens during that step. The tag and the
        // object type are copied out here because they describe the state only while the dialog is
        // open.
        whenVisible(forme<FCreate>(), [&tag, &type, cree] {
            FCreate& d = plat::formInstance<FCreate>()();
            tag = d.Tag;
            type = Session().Type_Objet_Courant;
            d.Bouton_Click(cree ? 0 : 1);
        });
        saisit(p, p.Nu_Cel[0], QStringLiteral("150"));
        QCoreApplication::processEvents();
        EXPECT_EQ(tag, QStringLiteral("150"));
        EXPECT_EQ(type, Type_Cellule) << "the dialog creates a cell";
        EXPECT_EQ(p.Nu_Cel[0]->text(), QLatin1String(c.numero));
        EXPECT_EQ(p.libelle_Cel[0]->text(), QLatin1String(c.libelle));
        EXPECT_EQ(Session().Type_Objet_Courant, Mode_Application);
        EXPECT_EQ(Session().Ref_Objet, 4242);
        EXPECT_EQ(server.count(Req_Cree), c.cree ? 1 : 0);
        if (c.cree) {
            EXPECT_EQ(server.received().back().Entete.Code_Requete, Req_Libelle);
            // The label is asked for with the reference returned by the creation, 900, which the
            // server shows as number 150.
            EXPECT_EQ(server.received().back().Entete.Ident_Objet, Ref_Cree);
        }
        suivant();
    }
}

// The picked row already holds the number and the label, so the page fills both boxes without a
// look-up. The reference, which the record needs, is found out only when writing.
TEST_F(AppliEcran, TheCellPickerFillsNumberAndLabelWithoutARequest)
{
    FAppli& p = ouvre();
    whenVisible(forme<FrmListCell>(), [] {
        FrmListCell& l = plat::formInstance<FrmListCell>()();
        // Row 1 is the second one, cell 000012 "Accueil"; the box drops the leading zeros.
        l.Liste[0]->setCurrentRow(1);
        l.Bouton_Click(0);
    });
    const int modifie = p.Modifie;
    p.bouton1_Click(1);
    EXPECT_EQ(p.Nu_Cel[1]->text(), QStringLiteral("12"));
    EXPECT_EQ(p.libelle_Cel[1]->text(), QStringLiteral("Accueil"));
    EXPECT_EQ(server.received().back().Entete.Code_Requete, Req_Liste_Objets)
        << "only the picker's list was asked";
    EXPECT_EQ(p.Modifie, modifie);

    // The reference is looked up at the write.
    p.Boutons_Click(2);
    // The existence answer for 12 gives 512, replacing the 65535 that meant no end cell.
    EXPECT_EQ(ecrite().Cellule_Fin, Decalage + 12);
}

TEST_F(AppliEcran, TheWindowCreatesAnUnknownApplicationOrForgetsTheNumber)
{
    const struct
    {
        bool cree;
        const char* numero;
    } cases[] = {{true, "150"}, {false, ""}};
    // The window shows the number found in the record, so the record has to carry 150 for the
    // created application.
    appli.Numero_Appli = 150;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cree);
        const bool cree = c.cree;
        QString tag;
        whenVisible(forme<FCreate>(), [&tag, cree] {
            FCreate& d = plat::formInstance<FCreate>()();
            tag = d.Tag;
            d.Bouton_Click(cree ? 0 : 1);
        });
        FMVParent_BV& f = fenetre();
        f.Choix_NBV_GotFocus();
        f.Choix_NBV->setText(QStringLiteral("150"));
        f.Choix_NBV_LostFocus();
        EXPECT_EQ(tag, QStringLiteral("150"));
        EXPECT_EQ(f.Choix_NBV->text(), QLatin1String(c.numero));
        EXPECT_EQ(server.count(Req_Lect_Objet), c.cree ? 1 : 0);
        if (c.cree) {
            // The read is the request before last because the page asks for the start cell's label
            // right after it.
            EXPECT_EQ(server.received()[server.received().size() - 2].Entete.Ident_Objet, Ref_Cree)
                << "the new application is read";
            EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Standard"));
        } else {
            // A cancelled creation leaves the window as if no number had been entered, with no
            // read.
            EXPECT_TRUE(f.Choix_Libelle->text().isEmpty());
        }
        suivant();
    }
}

TEST_F(AppliEcran, TabGoesDownThePageAndBackToTheNumberBox)
{
    FAppli& p = ouvre();
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    // The window's own controls come first, then the page's fields, and the number box again at
    // the end, so one pass of the loop proves that the chain closes on itself.
    std::vector<QWidget*> attendu = {f.Choix_NBV, f.Bouton[0], f.Bouton[2],
                                     f.TabStrip2, p.nu,        p.lib};
    for (size_t i = 0; i < 2; ++i) {
        attendu.push_back(p.Nu_Cel[i]);
        attendu.push_back(p.bouton1[i]);
    }
    attendu.insert(attendu.end(), {p.Temp_Cnx, p.Tempo_Chiffre, p.List_Trace});
    for (size_t i = 0; i < p.Libelle_data.size(); ++i) {
        attendu.push_back(p.Libelle_data[i]);
        attendu.push_back(p.Valeur_data[i]);
    }
    attendu.insert(attendu.end(), {p.Boutons[0], p.Boutons[1], p.Boutons[2], f.Choix_NBV});
    f.Choix_NBV->setFocus();
    // Starts at 1, as entry 0 already has the focus. ASSERT stops at the first wrong widget, since
    // every later step would be off as well.
    for (size_t i = 1; i < attendu.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), attendu[i]) << i;
    }
}

TEST_F(AppliEcran, TheListButtonReadsThePickedApplication)
{
    FMVParent_BV& f = fenetre();
    whenVisible(forme<FrmListApp>(), [] {
        FrmListApp& l = plat::formInstance<FrmListApp>()();
        l.Liste[0]->setCurrentRow(0);
        l.Bouton_Click(0);
    });
    f.Bouton_Click(0);
    ASSERT_EQ(server.count(Req_Lect_Objet), 1);
    // Request 0 is the picker's list. The reference 511 comes straight from the picked row, so no
    // existence check is made between the two.
    EXPECT_EQ(server.received()[1].Entete.Ident_Objet, Decalage + 11);
    // Row 0 is number 11, but the server answers with the fixture's record, whose number is 12;
    // the box follows the record.
    EXPECT_EQ(f.Choix_NBV->text(), QStringLiteral("12")) << "the number of the record read";
    EXPECT_EQ(f.Choix_Libelle->text(), QStringLiteral("Standard"));
    f.close();
    EXPECT_FALSE(plat::formInstance<FrmListApp>().loaded());
}

} // namespace
