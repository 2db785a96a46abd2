// The cell editor against a scripted server: the record on the screen and
// back, the label lookups, the focus and the keys of its fields.

#include "support/ScriptedSession.h"

#include <cstring>

#include <QApplication>
#include <QTest>

#include "applications/Cellules.h"
#include "applications/FCellule.h"
#include "protocol/Cellule.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/FrmListe.h"
#include "session/Session.h"
#include "support/Appui.h"

namespace {

// Objects of every kind exist under numbers below 100; a reference is the
// number plus 500. The label answer gives the number on six digits.
constexpr int32_t Decalage = 500;

// Runs the real form against one record, cell 12, kept in memory. A read request sends that record
// as it stands at that moment, so a test that needs another value changes cellule before calling
// ouvre(). A write request is copied into ecrit for later comparison, and existence and label
// requests are answered by arithmetic on numbers and references. The tests then act on the form
// through its handlers or through real keys, and check the screen, the record, the requests and
// the beeps.
class CelluleEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        // This profile is not the system one: the system cell test needs the refusal it causes
        // before it switches to Profil_Systeme.
        Session().Profil_Acces = 7;
        // This must come before the assignments, which it would otherwise wipe out. Whatever is
        // not set below stays erased, and the tests expect such fields to show empty and to go
        // back unchanged.
        std::memset(&cellule, 0xFF, sizeof cellule);
        cellule.Numero_Cellule = 12;
        conv_string_t7300(QStringLiteral("Contrôle du code").leftJustified(30), 30,
                          cellule.Libelle_Cellule);
        // Marks in the reserved areas, so that an editor which cleared or rebuilt them would fail
        // the comparison after writing.
        cellule.Reserve_1[0] = 7;
        cellule.Reserve_2[1] = 9;
        cellule.Classe_Exploitation = 1;
        cellule.Classe_Observation = 0;
        cellule.Nb_Diffusions = 2;
        cellule.Duree_Silence = 3;
        cellule.Saisie_Diffusion = 1;
        cellule.Temps_Attente = 15;
        cellule.Appli_Changement = -1;
        // Announcements are held by their number, here 10 and 11, while the cells and treatments
        // below are held by reference, number plus 500.
        for (int i = 0; i < Nb_Annonces_Cellule; ++i)
            cellule.Annonces[i] = i < 2 ? 10 + i : -1;
        // Three kinds of link: slot 2 holds 513, which is cell 13; slot 3 holds 65535 and the
        // others -1, two ways of having no link.
        for (int i = 0; i < Nb_Cellules_Cellule; ++i)
            cellule.Cellules[i] = i == 2 ? Decalage + 13 : (i == 3 ? 65535 : -1);
        for (int i = 0; i < Nb_Traitements_Cellule; ++i)
            cellule.Traitements[i] = i == 0 ? Decalage + 4 : -1;
        // A code is six characters padded with blanks, without a closing zero.
        for (int i = 0; i < Nb_Codes_Cellule; ++i)
            std::memcpy(cellule.Codes_Numerotation[i], i == 0 ? "1     " : "      ", 6);
        std::memcpy(cellule.Donnees[0].Libelle, "CODE            ", 16);

        // The request carries a number and the answer a reference: 20 gives 520, while 150 is
        // refused as not found.
        server.on(Req_Existe, [](const Bloc_Echange& req, Bloc_Echange& a) {
            if (req.Entete.Ident_Objet >= 100) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            a.Entete.Val_Retour = req.Entete.Ident_Objet + Decalage;
        });
        server.on(Req_Lect_Objet, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Cellule(cellule, a);
        });
        server.on(Req_Ecrit, [this](const Bloc_Echange& req, Bloc_Echange&) { ecrit = req; });
        // The reverse of the existence answer: reference 513 gives "000013" and "Objet 13".
        // Announcement 11 is not shifted and gives "000011". A text in numero_libelle replaces the
        // number but not the label.
        server.on(Req_Libelle, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            // Announcements go by their number.
            const int n = req.Entete.Type_Objet == Type_Annonce ? req.Entete.Ident_Objet
                                                                : req.Entete.Ident_Objet - Decalage;
            conv_string_t7300(numero_libelle.isEmpty()
                                  ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))
                                  : numero_libelle,
                              6, a.Data);
            conv_string_t7300(QStringLiteral("Objet %1").arg(n).leftJustified(30), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
    }

    // The editor with cell 12 read, shown and active.
    FCellule& ouvre()
    {
        FCellule& f = plat::formInstance<FCellule>()();
        f.show();
        QApplication::setActiveWindow(&f);
        // A widget has the keyboard focus only in the active window, so without this wait the
        // focus tests could fail for no fault of the form.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        // Lire_Cellule takes the cell to read from this field, so it is set first.
        f.Ref_Cellule = Decalage + 12;
        EXPECT_EQ(f.Lire_Cellule(), Cellule_Lue);
        return f;
    }

    // Types a new text into a field and leaves it, as the operator does.
    static void saisit(FCellule& f, QLineEdit* champ, const QString& texte)
    {
        // The order matters: the entry handler runs while the old text is still there, and the
        // exit handler can put that text back when it refuses the new one, as it does for
        // announcement 150.
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    Cellule cellule{};
    Bloc_Echange ecrit{};
    // Left empty, the label answer builds the number from the reference. A test fills it to send
    // number fields of any shape.
    QString numero_libelle;
};

TEST_F(CelluleEcran, ShowsTheRecordAndLooksUpOnlyRealLinks)
{
    FCellule& f = ouvre();
    EXPECT_EQ(f.MBCellule->text(), QStringLiteral("12"));
    EXPECT_EQ(f.Lcellule->text(), QStringLiteral("Contrôle du code"));
    EXPECT_EQ(f.C1exploit->currentText(), QStringLiteral("SUITE ANALYSE DE NUMEROTATION"));
    EXPECT_EQ(f.MB1att->text(), QStringLiteral("15"));
    EXPECT_TRUE(f.CK1saisi->isChecked());
    EXPECT_EQ(f.MBann[1]->text(), QStringLiteral("11"));
    EXPECT_EQ(f.Lann[1]->text(), QStringLiteral("Objet 11").leftJustified(30));
    // The record holds 513 here. The 13 shown comes from the label answer "000013", without its
    // leading zeros.
    EXPECT_EQ(f.MBcel[2]->text(), QStringLiteral("13"));
    EXPECT_EQ(f.MBtrt[0]->text(), QStringLiteral("4"));
    EXPECT_TRUE(f.MBcel[3]->text().isEmpty()) << "65535 names no cell";
    EXPECT_TRUE(f.MBappli->text().isEmpty());
    EXPECT_EQ(f.MB2num[0]->text(), QStringLiteral("1"));
    // Data fields erased with 0xFF show empty.
    EXPECT_EQ(f.MBlib[0]->text(), QStringLiteral("CODE"));
    EXPECT_TRUE(f.MBdon[0]->text().isEmpty());
    EXPECT_EQ(server.count(Req_Libelle), 4) << "two announcements, one cell, one treatment";
    EXPECT_TRUE(f.SSCval[0]->isEnabled());
}

TEST_F(CelluleEcran, LabelNumbersAsTheServerWritesThem)
{
    // Leading zeros and blanks are dropped and reading stops at the first character that is not a
    // digit: "12ab34" gives 12. For an application the cut to three characters comes first, so
    // "999042" becomes "042", then 42.
    const struct
    {
        const char* champ_numero;
        int16_t type;
        const char* montre;
    } cases[] = {
        {"000123", Type_Cellule, "123"},
        {"  0042", Type_Traitement, "42"},
        {"12ab34", Type_Cellule, "12"},
        // An application's number is the last three characters.
        {"999042", Type_Application, "42"},
    };
    FCellule& f = ouvre();
    for (const auto& c : cases) {
        // Set after the form has opened, so the look-ups made while reading the cell keep their
        // ordinary numbers.
        numero_libelle = QString::fromLatin1(c.champ_numero);
        f.read_irlib(c.type, Decalage + 1, f.MBcel[5], f.Lcel[5]);
        EXPECT_EQ(f.MBcel[5]->text(), QLatin1String(c.montre)) << c.champ_numero;
    }
}

TEST_F(CelluleEcran, WritesTheEditedFieldsOverTheRecordAsRead)
{
    cellule.Classe_Observation = 2; // outside its list: shown and written as 0
    FCellule& f = ouvre();
    EXPECT_EQ(f.C1observ->currentText(), QStringLiteral("CLASSE STANDARD"));
    f.MB2num[1]->setText(QStringLiteral("12"));
    // Nine digits for a field of six: the first six are kept, "123456", as the expected record
    // says below.
    f.MB2num[2]->setText(QStringLiteral("123456789"));
    f.MBdon[1]->setText(QStringLiteral("V"));
    f.MB1dif->clear();
    saisit(f, f.MBann[1], QString()); // emptied: no link, no request
    EXPECT_TRUE(f.Lann[1]->text().isEmpty());
    // Counted after the edits and before Apply, so that any look-up made by the save itself would
    // show. Saving must send none.
    const int libelles = server.count(Req_Libelle);
    const int existences = server.count(Req_Existe);

    f.SSCval_Click(2);
    EXPECT_EQ(server.count(Req_Libelle), libelles);
    EXPECT_EQ(server.count(Req_Existe), existences);
    ASSERT_EQ(ecrit.Entete.Code_Requete, Req_Ecrit);
    EXPECT_EQ(ecrit.Entete.Type_Objet, 0);
    EXPECT_EQ(ecrit.Entete.Ident_Objet, Decalage + 12);
    Cellule recu{};
    Rd_Cellule(ecrit, recu);
    // The expected record starts as the one served and takes on just the edited values. The byte
    // comparison therefore also covers each field the test did not touch.
    Cellule attendu = cellule;
    attendu.Classe_Observation = 0;
    attendu.Nb_Diffusions = 0;
    attendu.Annonces[1] = -1;
    std::memcpy(attendu.Codes_Numerotation[1], "12    ", 6);
    std::memcpy(attendu.Codes_Numerotation[2], "123456", 6);
    std::memcpy(attendu.Donnees[1].Valeur, "V               ", 16);
    EXPECT_EQ(std::memcmp(&recu, &attendu, sizeof recu), 0)
        << "reserves, erased fields and untouched texts go back as read";
    EXPECT_TRUE(f.isVisible()) << "Apply stays";
}

TEST_F(CelluleEcran, SystemCellOutsideTheSystemProfileIsNotWritten)
{
    // Under the ordinary profile, number 10000 is shown in red and may not be written.
    cellule.Numero_Cellule = 10000;
    FCellule& f = ouvre();
    EXPECT_EQ(f.MBCellule->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f.Ecrire_Cellule(), Cellule_Systeme);
    EXPECT_EQ(server.count(Req_Ecrit), 0);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Cellule"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    f.SSCval_Click(0);
    EXPECT_TRUE(f.isVisible()) << "OK stays after a refusal";
    // Nothing but the profile changes between the two attempts, so it alone decides whether this
    // cell can be written.
    Session().Profil_Acces = Profil_Systeme;
    EXPECT_EQ(f.Ecrire_Cellule(), Cellule_Ecrite);
}

TEST_F(CelluleEcran, RefusedReadLeavesNothingToWrite)
{
    FCellule& f = ouvre();
    // The first read succeeded, so the form still holds cell 12. The failed second read has to
    // empty it, or a later Apply would write a record that no longer matches the screen.
    server.refuse(Req_Lect_Objet, Err_Acces_Disque);
    EXPECT_EQ(f.Lire_Cellule(), Cellule_Refusee);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    EXPECT_TRUE(f.MBCellule->text().isEmpty());
    EXPECT_FALSE(f.SSCval[0]->isEnabled());
    // Apply and OK write nothing, say so, and the screen stays.
    for (int bouton : {2, 0}) {
        hooks.shown.clear();
        // Calling the handler gets past the greyed button, so this checks the guard in the write
        // itself.
        f.SSCval_Click(bouton);
        ASSERT_EQ(hooks.shown.size(), 1u) << bouton;
        EXPECT_EQ(hooks.shown[0].text,
                  QStringLiteral("L'enregistrement n'a pas été lu en entier sur le serveur : rien "
                                 "n'est écrit."));
        EXPECT_TRUE(plat::formInstance<FCellule>().loaded()) << bouton;
    }
    EXPECT_EQ(server.count(Req_Ecrit), 0);
}

TEST_F(CelluleEcran, FocusFollowsTheRows)
{
    FCellule& f = ouvre();
    f.Afficher_Onglet(1);
    f.MB2num[3]->setFocus();
    QTest::keyClick(f.MB2num[3], Qt::Key_Return);
    // Each rule row pairs a code with the cell two places further on: code 3 with cell 5, code 10
    // with cell 12, code 4 with cell 6.
    EXPECT_TRUE(f.MBcel[5]->hasFocus()) << "Enter in code 3";

    f.MB2num[10]->setFocus();
    QTest::keyClicks(f.MB2num[10], QStringLiteral("4"));
    // The focus is sent to code 4, yet it must end on cell 12: a changed code takes it to its own
    // row's cell, whatever field was chosen.
    f.MB2num[4]->setFocus();
    // The form moves the focus after the leaving event, so the pending events have to run before
    // the check.
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.MBcel[12]->hasFocus()) << "a changed rule row";

    // Leaving an unchanged field sends nothing and moves no focus.
    f.MB2num[4]->setFocus();
    f.MBcel[7]->setFocus();
    // Counted with the focus already on cell 7, so that leaving this untouched field is the one
    // thing measured.
    const int existences = server.count(Req_Existe);
    f.MB2num[6]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.MB2num[6]->hasFocus());
    EXPECT_EQ(server.count(Req_Existe), existences);

    // A known cell typed in row 4's cell moves to the next row's code.
    f.MBcel[6]->setFocus();
    QTest::keyClicks(f.MBcel[6], QStringLiteral("20"));
    QTest::keyClick(f.MBcel[6], Qt::Key_Return);
    QCoreApplication::processEvents();
    // Cell 6 closes the row of code 4, so the next field is code 5. The number 20 typed is stored
    // as its reference, 520.
    EXPECT_TRUE(f.MB2num[5]->hasFocus());
    EXPECT_EQ(f.record().Cellules[6], Decalage + 20);
    EXPECT_EQ(f.Lcel[6]->text(), QStringLiteral("Objet 20").leftJustified(30));
}

TEST_F(CelluleEcran, CodeKeysPassThroughTheNumberFilter)
{
    FCellule& f = ouvre();
    f.Afficher_Onglet(1);
    // The filter depends on the row: T is dropped in row 0 and kept in row 10. Each dropped key
    // beeps once and the others still go in, so "1a*x#" leaves "1*x#" with one beep.
    const struct
    {
        int rangee;
        const char* tape;
        const char* garde;
        int bips;
    } cases[] = {
        {0, "1a*x#", "1*x#", 1}, {0, "T9", "9", 1},    {10, "T", "T", 0},
        {10, "*#", "*#", 0},     {10, "12z", "12", 1},
    };
    for (const auto& c : cases) {
        QLineEdit* code = f.MB2num[c.rangee];
        code->setFocus();
        code->clear();
        const int bips = hooks.beeps;
        QTest::keyClicks(code, QString::fromLatin1(c.tape));
        EXPECT_EQ(code->text(), QLatin1String(c.garde)) << c.tape;
        EXPECT_EQ(hooks.beeps - bips, c.bips) << c.tape;
    }
}

TEST_F(CelluleEcran, UnknownAnnouncementBeepsAndPutsTheNumberBack)
{
    FCellule& f = ouvre();
    // Numbers from 100 up do not exist on this server. The old number 10 must return both to the
    // screen and to the record.
    saisit(f, f.MBann[0], QStringLiteral("150"));
    EXPECT_EQ(f.MBann[0]->text(), QStringLiteral("10"));
    EXPECT_EQ(f.record().Annonces[0], 10);
    EXPECT_EQ(hooks.beeps, 1);
}

// A number the server does not know, its creation declined: with a cell
// shown, the number goes back to that cell's, which is the one written and
// deleted, refused so that the press that left the box does not act; with
// none shown, the number typed stays and nothing can be written.
TEST_F(CelluleEcran, ADeclinedCreationLeavesTheNumberOfTheCellShown)
{
    for (const bool lue : {true, false}) {
        SCOPED_TRACE(lue ? "cell 12 shown" : "no cell shown");
        FCellule& f = lue ? ouvre() : plat::formInstance<FCellule>()();
        f.show();
        // Armed before the number is typed, because the creation form opens inside the call below,
        // which does not return until that form is closed.
        whenVisible(forme<FCreate>(), [] { plat::formInstance<FCreate>()().Bouton_Click(1); });
        EXPECT_EQ(Refus_De([&] { saisit(f, f.MBCellule, QStringLiteral("777")); }), lue);
        EXPECT_EQ(server.count(Req_Cree), 0);
        EXPECT_EQ(f.cellule_lue(), lue);
        EXPECT_EQ(f.MBCellule->text(), lue ? QStringLiteral("12") : QStringLiteral("777"));
        EXPECT_EQ(f.SSCval[2]->isEnabled(), lue);
        if (lue) {
            // Supprimer names the cell shown.
            whenVisible(forme<FClear>(), [] { plat::formInstance<FClear>()().Bouton_Click(1); });
            f.Bouton_Click(1);
            EXPECT_TRUE(Session().Texte_Suppression.startsWith(QStringLiteral("012   Contrôle")))
                << Session().Texte_Suppression.toStdString();
        }
        // The form has to go before the second pass, which needs an instance that has read no
        // cell.
        unloadAndFlush();
    }
}

TEST_F(CelluleEcran, EnterInTheEmptyNumberReadsTheCellPicked)
{
    server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
        Page_Liste(a, {{"000012", "Contrôle du code", "000512", "01/01/2025"}});
    });
    FCellule& f = plat::formInstance<FCellule>()();
    f.show();
    // Cancel comes first, because it must leave the number empty, which is the state the second
    // turn needs to open the list again.
    for (const int bouton : {1, 0}) {
        SCOPED_TRACE(bouton == 0 ? "OK" : "Annuler");
        f.Champ_GotFocus(f.MBCellule);
        whenVisible(forme<FrmListCell>(), [bouton] {
            FrmListCell& p = plat::formInstance<FrmListCell>()();
            p.Liste[0]->setCurrentRow(0);
            p.Bouton_Click(bouton);
        });
        f.Champ_Entree(f.MBCellule);
        // The count is not reset between the turns: 0 after Cancel, then 1 after OK.
        EXPECT_EQ(server.count(Req_Lect_Objet), bouton == 0 ? 1 : 0);
        EXPECT_EQ(f.cellule_lue(), bouton == 0);
    }
    EXPECT_EQ(f.MBCellule->text(), QStringLiteral("12"));
    EXPECT_EQ(f.Lcellule->text(), QStringLiteral("Contrôle du code"));
    // Leaving the field now reads nothing again.
    f.Champ_LostFocus(f.MBCellule);
    EXPECT_EQ(server.count(Req_Lect_Objet), 1);
}

} // namespace
