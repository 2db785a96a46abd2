// The T2 channel screen and its range dialog against a scripted server: the
// dialog's answers and corrections, the record on both grids and back, the
// label look-ups, the keys that start an edit and the rows an answer reaches.

#include "support/ScriptedSession.h"
#include "support/ToucheNative.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QStyle>
#include <QTest>

#include "lines/FGet_T2.h"
#include "lines/FParvt2.h"
#include "lines/Plage.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Erreurs.h"
#include "support/Appui.h"
#include "support/Pdf.h"

namespace {

// Applications 5 and 12 have references 505 and 512; application 7 has a
// reference that needs all 16 bits; reference 777 has no label.
constexpr int16_t Ref_Haute = static_cast<int16_t>(40000);
// Declared 32 bits wide so that it compares directly with Ident_Objet; being a constant that fits
// 16 bits, it can also initialise an Appli field in the table below without a cast.
constexpr int32_t Ref_Sans_Libelle = 777;

// Fills a fixed-width text field of the record, padding with blanks: "100" becomes those three
// characters followed by blanks up to Largeur_Numero_Voie. It serves both the called numbers and
// the trunk group labels.
void Texte(char* champ, const char* texte)
{
    conv_string_t7300(QString::fromUtf8(texte).leftJustified(Largeur_Numero_Voie),
                      Largeur_Numero_Voie, champ);
}

// The record the server holds: four labelled trunk groups, entries 5 to 16
// of any bytes, called numbers with and without applications.
Par_voie_T2 Enregistrement_Serveur()
{
    Par_voie_T2 t2{};
    // The filler makes untouched entries recognisable: a 16-bit field left alone reads 0x5A5A, so
    // the whole-record comparisons notice any write that strays into an entry the screen does not
    // show.
    std::memset(&t2, 0x5A, sizeof t2);
    const struct
    {
        // The values cover the different ways a cell can show: limits of -1 and 255 both appear as
        // "...", 0 as "0", and an access flag of either -1 or 1 as "x".
        const char* libelle;
        int16_t limite, trace, acces1, acces2;
    } groupes[4] = {{"Sortie A", 30, -1, -1, 0},
                    {"Sortie B", -1, 1, 0, -1},
                    {"", 255, 2, 1, 0},
                    {"Secours", 0, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        Acces_T2& a = t2.Acces[i];
        Texte(a.Libelle, groupes[i].libelle);
        a.Nb_Max_Voies = groupes[i].limite;
        a.Trace = groupes[i].trace;
        a.Acces[0] = groupes[i].acces1;
        a.Acces[1] = groupes[i].acces2;
    }
    // This is the state of an unused line: number bytes at 0xFF, no application, no limit. Erasing
    // cells on the screen brings the number, the application and the limit back to these same
    // values.
    for (Ligne_Arrivee& l : t2.Lignes) {
        std::memset(l.Num_Appele, 0xFF, sizeof l.Num_Appele);
        l.Appli = -1;
        l.Nb_Max_Voies = -1;
        l.Trace = 0;
        l.Cle_1 = 0;
        l.Cle_2 = 0;
    }
    const struct
    {
        const char* numero;
        int16_t appli, limite, trace, cle1, cle2;
    } lignes[5] = {{"100", 505, -1, -1, -1, -1},
                   {"2#", -1, 255, 1, 3, 4},
                   {"A1*", Ref_Haute, 300, 2, 0, 0},
                   {nullptr, Ref_Sans_Libelle, 254, 0, 0, 0},
                   {nullptr, -1, 0, 0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        Ligne_Arrivee& l = t2.Lignes[i];
        // A null number keeps the 0xFF bytes set above, which gives lines with an erased number
        // but a real application or limit.
        if (lignes[i].numero)
            Texte(l.Num_Appele, lignes[i].numero);
        l.Appli = lignes[i].appli;
        l.Nb_Max_Voies = lignes[i].limite;
        l.Trace = lignes[i].trace;
        l.Cle_1 = lignes[i].cle1;
        l.Cle_2 = lignes[i].cle2;
    }
    // An erased number whose first byte only says so.
    std::memcpy(t2.Lignes[3].Num_Appele + 1, "99", 2);
    return t2;
}

// The screen's tests. `serveur` is the record the scripted server holds: a read sends it as it
// stands and an accepted write replaces it, so a test can edit it before opening the screen,
// compare it after an Apply, or reopen the screen to see what was stored.
class T2Ecran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        // Line type 1 limits the dialog's range fields to 16 rows, the number of lines in the
        // arrival grid.
        Session().Type_Ligne = 1;
        serveur = Enregistrement_Serveur();
        // The record is encoded when the request arrives, not when the handler is set, so a change
        // made to `serveur` between SetUp and ecran() is what the screen reads.
        server.on(Req_Lect_Par_Voie, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_voie_T2(serveur, a);
        });
        // Keeps the raw block as well as the decoded record: the header and the bytes after the
        // record can be checked in `ecrit`, and the fields in `serveur`.
        server.on(Req_Ecr_Par_Voie, [this](const Bloc_Echange& req, Bloc_Echange&) {
            ecrit = req;
            Rd_Par_voie_T2(req, serveur);
        });
        server.on(Req_Libelle, [](const Bloc_Echange& req, Bloc_Echange& a) {
            // The reference arrives widened from 16 bits with its sign, so 40000 is seen here as
            // -25536. Ref_Haute holds that same value, which is why the comparison below works.
            const int32_t ref = req.Entete.Ident_Objet;
            if (ref == Ref_Sans_Libelle) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            // References 505 and 512 give applications 5 and 12 by subtraction. The high reference
            // has no such relation and is mapped to 7 by hand, which also selects the name "Nuit".
            const int n = ref == Ref_Haute ? 7 : ref - 500;
            const QString nom = n == 7 ? QStringLiteral("Nuit") : QStringLiteral("Accueil");
            // The reply is six digits then thirty characters of label, 36 bytes in all: reference
            // 505 gives "000005" followed by "Accueil" and its blanks.
            conv_string_t7300(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')), 6, a.Data);
            conv_string_t7300(nom.leftJustified(30), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // The applications: 5 "Accueil" and 12 "Menu, soir".
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            // The third column is the reference that ends up in Appli when the entry is chosen:
            // picking application 5 stores 505. The comma in the second name is deliberate,
            // because the dialog's answer separates its fields with commas.
            Page_Liste(a, {{"000005", "Accueil", "000505", "01/01/2004"},
                           {"000012", "Menu, soir", "000512", "02/02/2004"}});
        });
    }

    // The screen, loaded and shown.
    FParvt2& ecran()
    {
        // Obtaining the form loads it, and loading already sends the read and the label requests;
        // showing comes after. The window must then be active for the keys and focus changes of
        // the tests to reach it.
        FParvt2& f = plat::formInstance<FParvt2>()();
        f.show();
        QApplication::setActiveWindow(&f);
        // EXPECT rather than ASSERT, because a fatal assertion needs a function returning void and
        // this one returns the screen.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    // Runs `ouvre`, then `dans` on the dialog it brings up, and tells whether a dialog came up
    // within `delai` milliseconds. Cases that expect none pass a short delay so as not to wait the
    // full three seconds.
    static bool edite(const std::function<void()>& ouvre, const std::function<void(FGet_T2&)>& dans,
                      int delai = 3000)
    {
        return dansDialogue<FGet_T2>(ouvre, dans, delai);
    }

    // Rows count the headings as row 0, so the first data row is 1. The table widget's own rows
    // start at 0 with the data: its row 0 is row 1 here, while columns are the same in both.
    static QString cellule(const QTableWidget* g, int row, int col)
    {
        return FParvt2::Cellule(g, row, col);
    }

    // The record as read, with the -1 traces and keys read as 0.
    Par_voie_T2 lu() const
    {
        // Built from the initial record, not from `serveur`: a test that changes `serveur` first
        // must repeat the change on what this returns. Limits, applications and access flags of -1
        // are left as they are.
        Par_voie_T2 t2 = Enregistrement_Serveur();
        t2.Lignes[0].Trace = t2.Lignes[0].Cle_1 = t2.Lignes[0].Cle_2 = 0;
        t2.Acces[0].Trace = 0;
        return t2;
    }

    // Compares raw bytes, filler included, so a single byte changed in an entry the screen does
    // not show is enough to fail.
    static bool identiques(const Par_voie_T2& a, const Par_voie_T2& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    Par_voie_T2 serveur{};
    Bloc_Echange ecrit{};
};

// ---- The dialog on its own -------------------------------------------------

class DialogueT2 : public SessionFixture
{
protected:
    // An answer hides the dialog but leaves it loaded, so it has to be unloaded here, before the
    // session it belongs to is taken down.
    void TearDown() override
    {
        unloadAndFlush();
        SessionFixture::TearDown();
    }
    // The dialog for `parametre`, its control shown, shown and active.
    static FGet_T2& ouvre(int parametre, QWidget* controle_de(FGet_T2&))
    {
        FGet_T2& d = plat::formInstance<FGet_T2>()();
        // The parameter and the control to use must be set before the dialog shows, since showing
        // is what puts the focus on the value. A null `controle_de` leaves every control as
        // Prepare set it, for a parameter that has none.
        d.Prepare(QStringLiteral("Arrivée"), QStringLiteral("Valeur"), parametre);
        if (controle_de)
            controle_de(d)->show();
        // Shown without blocking, so the test can go on to type into the dialog from the outside.
        d.Show(false);
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        return d;
    }
    // Types as an operator would, where setText would skip the signals and key handling that
    // typing sets off. Taking the focus also leaves the previous box, which makes that box correct
    // itself. An empty text simply leaves the box empty.
    static void saisit(QLineEdit* champ, const QString& texte)
    {
        champ->setFocus();
        champ->selectAll();
        QTest::keyClick(champ, Qt::Key_Backspace);
        QTest::keyClicks(champ, texte);
    }
};

// These three are plain functions so that a case table can hold them as pointers; ouvre() shows
// the control they return.
QWidget* Valeur_De(FGet_T2& d)
{
    return d.Valeur;
}
QWidget* Valid_De(FGet_T2& d)
{
    return d.Valid;
}
QWidget* Liste_De(FGet_T2& d)
{
    return d.List[0];
}

// The answer in Tag is the outcome (0 accepted, 1 cancelled), then the value if there is one, then
// the rows: 0 for all, 1 for the current one, 2 for a range followed by its bounds. So " 0,
// 7,2,4,9" accepts 7 for rows 4 to 9. The outcome has a leading blank when it comes from a button
// or the close box, and none when it comes from a key.
TEST_F(DialogueT2, AnswersAsTheScreensReadThem)
{
    struct Cas
    {
        const char* nom;
        int parametre;
        QWidget* (*controle)(FGet_T2&);
        std::function<void(FGet_T2&)> saisie;
        const char* reponse;
        // The value as the dialog gives it apart from Tag; it is absent when the dialog was
        // cancelled or the parameter has no control.
        std::optional<QString> valeur;
    };
    const std::vector<Cas> cas = {
        {"number, every row, OK", 3, Valeur_De,
         [](FGet_T2& d) {
             saisit(d.Valeur, QStringLiteral("12"));
             d.Option1[0]->click();
             d.Bouton[0]->click();
         },
         " 0, 12,0", QStringLiteral(" 12")},
        {"check, Enter in the box", 15, Valid_De,
         [](FGet_T2& d) {
             d.Valid->setChecked(true);
             d.Valid->setFocus();
             QTest::keyClick(d.Valid, Qt::Key_Return);
         },
         "0, 1,1", QStringLiteral(" 1")},
        {"empty number, Enter", 5, Valeur_De,
         [](FGet_T2& d) {
             // An emptied number answers -1, the minus sign taking the place of the leading blank
             // of " 12". The screen decides what that means: "..." for a limit, "0" for a key.
             saisit(d.Valeur, QString());
             QTest::keyClick(d.Valeur, Qt::Key_Enter);
         },
         "0,-1,1", QStringLiteral("-1")},
        {"range typed backwards", 3, Valeur_De,
         [](FGet_T2& d) {
             saisit(d.Valeur, QStringLiteral("7"));
             saisit(d.Num[0], QStringLiteral("9"));
             saisit(d.Num[1], QStringLiteral("4"));
             // click() does not move the focus, so it is moved by hand to make the last range
             // field check itself. The bounds are put in order in the answer: 9 and 4 typed come
             // out as 4,9.
             d.Bouton[0]->setFocus();
             d.Bouton[0]->click();
         },
         " 0, 7,2,4,9", QStringLiteral(" 7")},
        {"Annuler", 3, Valeur_De, [](FGet_T2& d) { d.Bouton[1]->click(); }, " 1", std::nullopt},
        {"Esc", 3, Valeur_De, [](FGet_T2& d) { QTest::keyClick(d.Valeur, Qt::Key_Escape); }, "1",
         std::nullopt},
        {"close box", 3, Valeur_De, [](FGet_T2& d) { d.close(); }, " 1", std::nullopt},
        {"no such parameter", 30, nullptr,
         [](FGet_T2& d) {
             // With no control there is no value field at all, so the answer holds just the
             // outcome and the choice of rows.
             d.Option1[0]->click();
             d.Bouton[0]->click();
         },
         " 0,0", std::nullopt},
        {"number above 254", 12, Valeur_De,
         [](FGet_T2& d) {
             // The correction happens when the box loses the focus, so the text is checked between
             // moving the focus and clicking: 300 has become 255 by then.
             saisit(d.Valeur, QStringLiteral("300"));
             d.Bouton[0]->setFocus();
             EXPECT_EQ(d.Valeur->text(), QStringLiteral("255"));
             d.Bouton[0]->click();
         },
         " 0, 255,1", QStringLiteral(" 255")},
        {"trace index, Enter in the list", 4, Liste_De,
         [](FGet_T2& d) {
             d.List[0]->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
             // For a trace the answer carries the position in the list, counted from 0, so "c"
             // gives 2. The application list of the next case answers with the entry's text
             // instead.
             d.List[0]->setCurrentIndex(2);
             QTest::keyClick(d.List[0], Qt::Key_Return);
         },
         "0, 2,1", QStringLiteral(" 2")},
        {"list entry holding a comma", 2, Liste_De,
         [](FGet_T2& d) {
             d.List[0]->addItems({QStringLiteral("x"), QStringLiteral("00012   Menu, soir")});
             d.List[1]->addItems({QStringLiteral("a"), QStringLiteral("b")});
             // The second list runs parallel to the first, entry for entry, so selecting in one
             // must move the other; the reference belonging to an application is found that way.
             d.List[0]->setCurrentIndex(1);
             EXPECT_EQ(d.List[1]->currentIndex(), 1) << "the technical list follows";
             d.Bouton[0]->click();
         },
         " 0,00012   Menu, soir,1", QStringLiteral("00012   Menu, soir")},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session().Type_Ligne = 1;
        // The same loaded dialog serves all the cases, so each turn also checks that nothing from
        // the previous answer remains.
        FGet_T2& d = ouvre(c.parametre, c.controle);
        c.saisie(d);
        EXPECT_EQ(d.Tag, QString::fromUtf8(c.reponse));
        EXPECT_EQ(d.Valeur_Ecrite(), c.valeur);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(plat::formInstance<FGet_T2>().loaded()) << "hidden, not unloaded";
        // The parser reads the value whole.
        if (c.valeur) {
            // Tag alone is ambiguous when the value holds a comma: "00012   Menu, soir" would
            // split in two. The parser is therefore handed the value separately to know where it
            // ends.
            EXPECT_TRUE(Lit_Choix_Plage(d.Tag, d.Valeur_Ecrite()).has_value());
        }
    }
}

TEST_F(DialogueT2, RangeFieldsAreCorrectedWhenLeft)
{
    struct Cas
    {
        const char* nom;
        int32_t type_ligne;
        const char* premiere;
        const char* derniere;
        const char* attendue_premiere;
        const char* attendue_derniere;
    };
    // The cap depends on the line type: 16 for type 1, 1000 for types 0 and 2. A bound is capped
    // by itself, so 17 and 2 become 16 and 2 and stay in that order; they are put in order when
    // the dialog answers.
    const Cas cas[] = {
        {"T2 caps at 16", 1, "3", "40", "3", "16"},
        {"others cap at 1000", 2, "3", "1200", "3", "1000"},
        {"row 1000 of the number table", 0, "998", "1000", "998", "1000"},
        {"first row capped too", 1, "17", "2", "16", "2"},
        {"both emptied", 1, "", "", "1", "1"},
        {"last emptied takes the first", 1, "5", "", "5", "5"},
        {"first 0 becomes 1", 1, "0", "4", "1", "4"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session().Type_Ligne = c.type_ligne;
        FGet_T2& d = ouvre(3, Valeur_De);
        // The previous case left other bounds and the range option in the same dialog, so these
        // two checks show that a new showing resets them.
        EXPECT_EQ(d.Num[0]->text(), QStringLiteral("1"));
        EXPECT_TRUE(d.Option1[1]->isChecked()) << "each showing starts on the current row";
        saisit(d.Num[0], QString::fromUtf8(c.premiere));
        EXPECT_TRUE(d.Option1[2]->isChecked()) << "typing in a range field chooses the range";
        // Typing here takes the focus from the first field, which is corrected at that moment; the
        // next line does the same for the last field. With both emptied, the first becomes 1 and
        // the last then copies it.
        saisit(d.Num[1], QString::fromUtf8(c.derniere));
        d.Valeur->setFocus();
        EXPECT_EQ(d.Num[0]->text(), QString::fromUtf8(c.attendue_premiere));
        EXPECT_EQ(d.Num[1]->text(), QString::fromUtf8(c.attendue_derniere));
        d.Bouton[1]->click();
    }
}

// A value or a range bound corrected as its box is left stops the click
// that left it: the operator sees what the dialog keeps, and the next click
// answers it. Annuler answers at once.
TEST_F(DialogueT2, ACorrectionStopsTheClickThatLeftItsBox)
{
    struct Cas
    {
        const char* nom;
        int bouton;
        std::function<void(FGet_T2&)> saisie;
        const char* reponse;
    };
    // The boxes are left holding a wrong figure, and the answers show the corrected one: 300
    // becomes 255, and a last row of 40 becomes 16, giving the range 1 to 16 with the value 12
    // typed beforehand. Cancelling ignores the figure.
    const Cas cas[] = {
        {"a value above 254", 0,
         [](FGet_T2& d) { ASSERT_TRUE(Tape_Dans(d.Valeur, QStringLiteral("300"))); }, " 0, 255,1"},
        {"a last row past the T2 lines", 0,
         [](FGet_T2& d) { ASSERT_TRUE(Tape_Dans(d.Num[1], QStringLiteral("40"))); },
         " 0, 12,2,1,16"},
        {"Annuler", 1, [](FGet_T2& d) { ASSERT_TRUE(Tape_Dans(d.Valeur, QStringLiteral("300"))); },
         " 1"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session().Type_Ligne = 1;
        FGet_T2& d = ouvre(3, Valeur_De);
        // The showing places the focus once more, once the loop turns.
        waitPastTimers(10);
        // Gives the range case a value to answer; the two other cases type over it.
        saisit(d.Valeur, QStringLiteral("12"));
        c.saisie(d);
        // A mouse click, unlike click(), takes the focus first. That is what triggers the
        // correction while the button is being pressed.
        Clic_Souris(d.Bouton[c.bouton]);
        if (c.bouton == 0) {
            EXPECT_TRUE(d.isVisible());
            // Until the dialog is answered, Tag still holds the parameter given to Prepare, here 3
            // with a leading blank.
            EXPECT_EQ(d.Tag.trimmed(), QStringLiteral("3")) << "no answer yet";
            // The second click finds the box already corrected, so it goes through and answers.
            Clic_Souris(d.Bouton[0]);
        }
        EXPECT_EQ(d.Tag, QString::fromLatin1(c.reponse));
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(DialogueT2, ChoosingAnotherOptionResetsTheRange)
{
    FGet_T2& d = ouvre(3, Valeur_De);
    saisit(d.Num[0], QStringLiteral("4"));
    saisit(d.Num[1], QStringLiteral("9"));
    // Choosing all rows must discard the typed bounds, so 4 and 9 both go back to 1.
    d.Option1[0]->click();
    EXPECT_EQ(d.Num[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(d.Num[1]->text(), QStringLiteral("1"));
    // Tab leaves a range field without choosing the range; Enter and Esc
    // only choose it.
    QTest::keyClick(d.Num[1], Qt::Key_Tab);
    EXPECT_TRUE(d.Option1[0]->isChecked());
    QTest::keyClick(d.Num[1], Qt::Key_Escape);
    // In a range field Esc does not cancel, whereas in the value box it answers "1" and hides the
    // dialog.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Option1[2]->isChecked());
}

TEST_F(DialogueT2, NumberTextFiltersItsKeysOnlyForCalledNumbers)
{
    struct Cas
    {
        int parametre;
        const char* frappe;
        const char* texte;
        int bips;
    };
    // A called number takes digits, "*", "#", "x" and the capitals A to D. "1E2x#" loses its E and
    // "a*D" its small a, with one beep for the key refused in each. Parameter 11 is a label, so
    // "Sortie E" passes whole.
    const Cas cas[] = {
        {1, "1E2x#", "12x#", 1}, {1, "a*D", "*D", 1}, {11, "Sortie E", "Sortie E", 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.frappe);
        hooks.beeps = 0;
        // The return type is spelled out because T_Num is a QLineEdit pointer, and the lambda must
        // convert to a function returning a QWidget pointer.
        FGet_T2& d = ouvre(c.parametre, [](FGet_T2& f) -> QWidget* { return f.T_Num; });
        // The dialog is reused from one case to the next, so the text left by the previous one has
        // to go first.
        d.T_Num->clear();
        QTest::keyClicks(d.T_Num, QString::fromUtf8(c.frappe));
        EXPECT_EQ(d.T_Num->text(), QString::fromUtf8(c.texte));
        EXPECT_EQ(hooks.beeps, c.bips);
        QTest::keyClick(d.T_Num, Qt::Key_Return);
        // A text goes into the answer as it is, without the leading blank a number gets.
        EXPECT_EQ(d.Tag, QStringLiteral("0,") + QString::fromUtf8(c.texte) + QStringLiteral(",1"));
    }
}

TEST_F(DialogueT2, ShowingPutsTheFocusOnTheValue)
{
    struct Cas
    {
        bool numero; // T_Num, else Valeur
        const char* texte;
        bool selection;
        int curseur;
    };
    // A single character stays unselected with the cursor after it, so that when a key in the grid
    // opened the dialog the next key adds to it. A longer called number is selected, ready to be
    // replaced; the number box places the cursor at the end instead.
    const Cas cas[] = {{true, "7", false, 1}, {true, "100", true, 3}, {false, "300", false, 3}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        FGet_T2& d = plat::formInstance<FGet_T2>()();
        d.Prepare(QStringLiteral("Arrivée"), QStringLiteral("Valeur"), c.numero ? 1 : 3);
        QLineEdit* champ = c.numero ? d.T_Num : d.Valeur;
        // The text goes in before the dialog shows, because the selection and the cursor are
        // decided from it when the focus arrives.
        champ->setText(QString::fromUtf8(c.texte));
        champ->show();
        d.Show(false);
        QApplication::setActiveWindow(&d);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_TRUE(waitFor([champ] { return champ->hasFocus(); }));
        // What the focus's arrival posted (a selection) runs.
        QTest::qWait(0);
        EXPECT_EQ(champ->hasSelectedText(), c.selection);
        EXPECT_EQ(champ->cursorPosition(), c.curseur);
        d.Bouton[1]->click();
    }
    // Coming back to the number box selects a text of two digits or more.
    FGet_T2& d = ouvre(3, Valeur_De);
    d.Valeur->setText(QStringLiteral("42"));
    // The box already has the focus from the showing, so it must lose it first; otherwise the next
    // line would cause no focus event.
    d.Bouton[0]->setFocus();
    d.Valeur->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.Valeur->selectedText(), QStringLiteral("42"));
}

// ---- The screen ------------------------------------------------------------

TEST_F(T2Ecran, OpensWithOneLabelRequestPerApplication)
{
    FParvt2& f = ecran();
    EXPECT_EQ(f.Tag, QStringLiteral("6"));
    const auto& recus = server.received();
    ASSERT_EQ(recus.size(), 4u);
    EXPECT_EQ(recus[0].Entete.Code_Requete, Req_Lect_Par_Voie);
    EXPECT_EQ(recus[0].Entete.Index_Debut, 0);
    EXPECT_EQ(recus[0].Entete.Classe_Taille, 512);
    // Stored on 16 bits, 40000 becomes -25536, and that is the 32-bit value the request must
    // carry.
    const int32_t references[3] = {505, Ref_Haute, Ref_Sans_Libelle};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the read of the record, so the label requests start at 1, in the order of the
        // lines.
        const Bloc_Entete& e = recus[static_cast<size_t>(i) + 1].Entete;
        EXPECT_EQ(e.Code_Requete, Req_Libelle);
        EXPECT_EQ(e.Type_Objet, 2);
        EXPECT_EQ(e.Ident_Objet, references[i]) << "sign-extended";
    }
    EXPECT_TRUE(hooks.shown.empty()) << "a refused label shows nothing";

    const QTableWidget* v = f.Grid_Voie;
    const struct
    {
        int row, col;
        const char* texte;
    } voie[] = {{1, 0, " 1"},
                {1, 1, "100   "},
                {1, 2, "005   Accueil         "},
                {1, 3, "..."},
                {1, 4, "......."},
                {1, 5, "0"},
                {1, 6, "0"},
                {2, 1, "2#   "},
                {2, 2, ""},
                {2, 3, "..."},
                {2, 4, "Mémoire"},
                {2, 5, "3"},
                {2, 6, "4"},
                {3, 2, "007   Nuit            "},
                {3, 3, "..."},
                {3, 4, "Imprimante"},
                {4, 1, "   "},
                {4, 2, ""},
                {4, 3, "254"},
                {5, 3, "0"},
                {16, 0, " 16"},
                {16, 1, "   "}};
    for (const auto& c : voie)
        EXPECT_EQ(cellule(v, c.row, c.col), QString::fromUtf8(c.texte)) << c.row << "," << c.col;
    EXPECT_EQ(cellule(v, 0, 2), QStringLiteral("Application : n° + Libellé"));

    const QTableWidget* d = f.Grid_Dep;
    // Both non-zero flag values, -1 in the first two rows and 1 in the third, show as "x".
    const char* dep[4][6] = {{" 1", "Sortie A", "30", ".......", "x", ""},
                             {" 2", "Sortie B", "...", "Mémoire", "", "x"},
                             {" 3", "", "...", "Imprimante", "x", ""},
                             {" 4", "Secours", "0", ".......", "", ""}};
    for (int r = 1; r <= 4; ++r)
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(cellule(d, r, c), QString::fromUtf8(dep[r - 1][c])) << r << "," << c;
    EXPECT_EQ(cellule(d, 0, 5), QStringLiteral("Accès Primaire n° 2"));
    EXPECT_EQ(f.Bouton[3]->toolTip(), QStringLiteral("Arrivée & Départ"));
    EXPECT_TRUE(f.Bouton[3]->isEnabled());
    EXPECT_EQ(f.Onglet->currentIndex(), 0);
}

TEST_F(T2Ecran, ApplyWithNothingEditedWritesTheRecordAsRead)
{
    FParvt2& f = ecran();
    // Button 2 writes the record and leaves the screen open; button 0 writes it and closes the
    // screen if the server accepted.
    f.Bouton_Click(2);
    ASSERT_EQ(server.count(Req_Ecr_Par_Voie), 1);
    EXPECT_EQ(ecrit.Entete.Index_Debut, 0);
    // 512 + 992 bytes: nothing after the record is carried.
    EXPECT_EQ(ecrit.Entete.Classe_Taille, Taille_Bloc);
    // Everything after the record in the data area must be zero, so that leftovers from an earlier
    // exchange do not reach the server.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ecrit.Data) + sizeof(Par_voie_T2),
                         Taille_Data - static_cast<int>(sizeof(Par_voie_T2))),
              QByteArray(Taille_Data - static_cast<int>(sizeof(Par_voie_T2)), '\0'));
    // `serveur` has just been rebuilt from the write, so this compares a full round trip through
    // reading, both grids and writing.
    EXPECT_TRUE(identiques(serveur, lu()))
        << "-1 traces and keys go as 0, every other byte as read";
    EXPECT_TRUE(f.isVisible());
}

TEST_F(T2Ecran, OkAfterARefusedWriteKeepsTheScreen)
{
    FParvt2& f = ecran();
    server.refuse(Req_Ecr_Par_Voie, Err_Introuvable);
    f.Bouton_Click(0);
    EXPECT_EQ(hooks.shown.size(), 1u);
    // Fatal on purpose: if the screen had been unloaded, `f` would refer to a form that is gone.
    ASSERT_TRUE(plat::formInstance<FParvt2>().loaded());
    EXPECT_TRUE(f.isVisible());
    server.stopRefusing();
    f.Bouton_Click(0);
    EXPECT_FALSE(plat::formInstance<FParvt2>().loaded());
}

TEST_F(T2Ecran, RefusedReadLeavesTagSevenAndTheScreenIsNotOpened)
{
    server.refuse(Req_Lect_Par_Voie, Err_Introuvable);
    // Loading alone sends the read, so the refusal already shows here, without the screen being
    // displayed: Tag is 7 instead of 6 and one box has appeared.
    FParvt2& f = plat::formInstance<FParvt2>()();
    EXPECT_EQ(f.Tag, QStringLiteral("7"));
    EXPECT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(server.count(Req_Libelle), 0);
    // The failed screen is still loaded; it must go so that Ouvre_Ecran loads a new one and meets
    // the refusal itself.
    unloadAndFlush();
    EXPECT_FALSE(Ouvre_Ecran(nullptr, QStringLiteral("FParvt2")));
    EXPECT_FALSE(plat::formInstance<FParvt2>().loaded());
}

TEST_F(T2Ecran, RangeOnTheDeparturePageStopsAtTheLastTrunkGroup)
{
    FParvt2& f = ecran();
    f.Onglet->setCurrentIndex(1);
    FParvt2::Met_Courante(f.Grid_Dep, 1, 2);
    ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Dep, Qt::Key_Return); },
                      [](FGet_T2& d) {
                          EXPECT_EQ(d.windowTitle(), QStringLiteral("Départ"));
                          // The parameter is ten times the page plus the column: page 1, column 2
                          // gives 12, while column 2 of the arrival page gives 2.
                          EXPECT_EQ(d.Tag, QStringLiteral(" 12"));
                          EXPECT_EQ(d.Valeur->text(), QStringLiteral("30"));
                          d.Valeur->setText(QStringLiteral("7"));
                          d.Num[0]->setText(QStringLiteral("3"));
                          d.Num[1]->setText(QStringLiteral("9"));
                          // Clicking the range option keeps the bounds already in the fields,
                          // unlike the option for all rows, which resets them. It is needed here
                          // because setText does not select the range as typing does.
                          d.Option1[2]->click();
                          d.Bouton[0]->click();
                      }));
    f.Bouton_Click(2);
    // Of rows 3 to 9, only 3 and 4 exist among the trunk groups. Entries 5 to 9 of the record must
    // keep their filler, which the whole-record comparison checks.
    Par_voie_T2 attendu = lu();
    attendu.Acces[2].Nb_Max_Voies = 7;
    attendu.Acces[3].Nb_Max_Voies = 7;
    EXPECT_TRUE(identiques(serveur, attendu));
    // The row the dialog was opened from is outside the range, so it keeps its own value.
    EXPECT_EQ(cellule(f.Grid_Dep, 1, 2), QStringLiteral("30"));
    EXPECT_EQ(cellule(f.Grid_Dep, 3, 2), QStringLiteral("7"));
    EXPECT_EQ(cellule(f.Grid_Dep, 4, 2), QStringLiteral("7"));
}

// A key past the dialog's three digits shows whole there, and keys past
// them are refused; the focus passed through the dialog's boxes, OK
// untouched answers it as read, above 254 as well.
TEST_F(T2Ecran, AKeyPastItsDigitsIsAnsweredAsRead)
{
    // Changed before ecran() so that the screen reads these keys from the server. Line index 1 is
    // row 2 of the grid, and Cle_1 is column 5.
    serveur.Lignes[1].Cle_1 = 1000;
    serveur.Lignes[2].Cle_2 = 200;
    FParvt2& f = ecran();
    const struct
    {
        int ligne, col;
        QString montre;
    } cas[] = {{2, 5, QStringLiteral("1000")}, {3, 6, QStringLiteral("200")}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        FParvt2::Met_Courante(f.Grid_Voie, c.ligne, c.col);
        ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Voie, Qt::Key_Return); },
                          [&c](FGet_T2& d) {
                              EXPECT_EQ(d.Valeur->text(), c.montre);
                              QApplication::setActiveWindow(&d);
                              ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                              // Passing through the boxes runs the check each one makes on being
                              // left; the 254 limit applied to a number of channels must not touch
                              // a key of 1000.
                              ASSERT_TRUE(Passe_Par({d.Valeur, d.Num[0], d.Num[1]}));
                              d.Valeur->setFocus();
                              // Puts the cursor at the end and drops the selection made when the
                              // focus came back; otherwise the 5 would replace the text instead of
                              // being refused after it.
                              d.Valeur->end(false);
                              QTest::keyClicks(d.Valeur, QStringLiteral("5"));
                              EXPECT_EQ(d.Valeur->text(), c.montre);
                              d.Bouton[0]->click();
                          }));
    }
    f.Bouton_Click(2);
    Par_voie_T2 attendu = lu();
    attendu.Lignes[1].Cle_1 = 1000;
    attendu.Lignes[2].Cle_2 = 200;
    EXPECT_TRUE(identiques(serveur, attendu));
}

TEST_F(T2Ecran, BlockDeleteErasesEverySelectedCell)
{
    FParvt2& f = ecran();
    f.Grid_Voie->clearSelection();
    // The widget's own numbering: rows 0 and 1 are grid rows 1 and 2, and columns 1 to 3 are the
    // number, the application and the limit.
    f.Grid_Voie->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 3), true);
    QTest::keyClick(f.Grid_Voie, Qt::Key_Delete);
    for (int r = 1; r <= 2; ++r) {
        EXPECT_EQ(cellule(f.Grid_Voie, r, 1), QString());
        EXPECT_EQ(cellule(f.Grid_Voie, r, 2), QString());
        EXPECT_EQ(cellule(f.Grid_Voie, r, 3), QStringLiteral("..."));
    }
    EXPECT_EQ(cellule(f.Grid_Voie, 2, 4), QStringLiteral("Mémoire")) << "outside the block";
    // After the deletion the current cell is the top left one of the block.
    EXPECT_EQ(FParvt2::Ligne_Courante(f.Grid_Voie), 1);
    EXPECT_EQ(f.Grid_Voie->currentColumn(), 1);
    f.Bouton_Click(2);
    Par_voie_T2 attendu = lu();
    // Erased cells go to the record as 0xFF bytes and -1. The trace and the keys of the two lines
    // lie outside the block and must stay as read.
    for (int i = 0; i < 2; ++i) {
        std::memset(attendu.Lignes[i].Num_Appele, 0xFF, Largeur_Numero_Voie);
        attendu.Lignes[i].Appli = -1;
        attendu.Lignes[i].Nb_Max_Voies = -1;
    }
    EXPECT_TRUE(identiques(serveur, attendu));

    // On the departure page only the current cell goes.
    f.Onglet->setCurrentIndex(1);
    f.Grid_Dep->setRangeSelected(QTableWidgetSelectionRange(0, 1, 1, 2), true);
    // The current cell is moved after the selection is made, to a cell in its second row, so that
    // the current cell can be told apart from the rest of the block.
    FParvt2::Met_Courante(f.Grid_Dep, 2, 2);
    QTest::keyClick(f.Grid_Dep, Qt::Key_Delete);
    EXPECT_EQ(cellule(f.Grid_Dep, 2, 2), QStringLiteral("..."));
    EXPECT_EQ(cellule(f.Grid_Dep, 1, 2), QStringLiteral("30"));
    EXPECT_EQ(cellule(f.Grid_Dep, 2, 1), QStringLiteral("Sortie B"));
}

TEST_F(T2Ecran, AFlagSetAndSavedReadsBackSet)
{
    {
        // The inner scope ends the use of this reference before the screen is closed and a second
        // one is opened further down.
        FParvt2& f = ecran();
        f.Onglet->setCurrentIndex(1);
        FParvt2::Met_Courante(f.Grid_Dep, 4, 4);
        ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Dep, Qt::Key_Return); },
                          [](FGet_T2& d) {
                              EXPECT_EQ(d.Tag, QStringLiteral(" 14"));
                              EXPECT_TRUE(d.Valid->isChecked()) << "the opposite of the cell";
                              d.Bouton[0]->click();
                          }));
        EXPECT_EQ(cellule(f.Grid_Dep, 4, 4), QStringLiteral("x"));
        EXPECT_EQ(f.record().Acces[3].Acces[0], 1);
        // Confirming at once on a set flag clears it.
        FParvt2::Met_Courante(f.Grid_Dep, 1, 4);
        // Group 1 holds -1 in this flag. The dialog proposes the opposite of the cell, so OK alone
        // clears it, just as it set the empty flag of group 4.
        ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Dep, Qt::Key_Return); },
                          [](FGet_T2& d) {
                              EXPECT_FALSE(d.Valid->isChecked());
                              d.Bouton[0]->click();
                          }));
        EXPECT_EQ(cellule(f.Grid_Dep, 1, 4), QString());
        f.Bouton_Click(0);
    }
    // The closed screen is deleted later, by the event loop. Flushing makes sure the next ecran()
    // builds a new one that reads the record back from the server.
    flushDeletions();
    ASSERT_FALSE(plat::formInstance<FParvt2>().loaded());
    EXPECT_EQ(serveur.Acces[3].Acces[0], 1) << "stored as 1";
    FParvt2& f = ecran();
    EXPECT_EQ(cellule(f.Grid_Dep, 4, 4), QStringLiteral("x"));
    EXPECT_EQ(cellule(f.Grid_Dep, 1, 4), QString());
}

TEST_F(T2Ecran, KeysStartAnEditByGridAndColumn)
{
    // One key pressed on row 1 of a grid, the parameter the dialog should open with, and what its
    // control should hold at that moment.
    struct Cas
    {
        int page, col;
        Qt::Key touche;
        Qt::KeyboardModifiers modifs;
        const char* parametre; // nullptr: no edit
        const char* preset;    // the text of the control shown
        // The key's native scan code and what it types; 0: none.
        quint32 scan = 0;
        const char* texte = "";
    };
    const Qt::KeyboardModifiers pave = Qt::KeypadModifier;
    const Qt::KeyboardModifiers aucun = Qt::NoModifier;
    // Enter opens any column with the value already there, or its opposite for a flag. Digits
    // start an edit from the keypad alone, and only in number columns; the 3 of the main row
    // stands for "#" in the called number. Lists and flags take no other key than Enter.
    const Cas cas[] = {
        {0, 1, Qt::Key_7, pave, " 1", "7"},
        {0, 1, Qt::Key_7, aucun, nullptr, nullptr},
        {0, 1, Qt::Key_A, aucun, " 1", "A"},
        {0, 1, Qt::Key_D, Qt::ShiftModifier, " 1", "D"},
        {0, 1, Qt::Key_E, aucun, nullptr, nullptr},
        {0, 1, Qt::Key_Asterisk, pave, " 1", "*"},
        {0, 1, Qt::Key_Asterisk, aucun, " 1", "*"},
        {0, 1, Qt::Key_3, aucun, " 1", "#"},
        {0, 1, Qt::Key_NumberSign, Qt::ShiftModifier, " 1", "#"},
        {0, 1, Qt::Key_X, aucun, " 1", "x"},
        {0, 1, Qt::Key_X, Qt::ShiftModifier, " 1", "x"},
        {0, 1, Qt::Key_Return, aucun, " 1", "100"},
        // A French layout: the 3 key types '"', the 2 key "é", the key
        // beside Enter "*".
        {0, 1, Qt::Key_QuoteDbl, aucun, " 1", "#", 12, "\""},
        {0, 1, Qt::Key_Eacute, aucun, nullptr, nullptr, 11, "é"},
        {0, 1, Qt::Key_Asterisk, aucun, " 1", "*", 51, "*"},
        {0, 2, Qt::Key_5, pave, nullptr, nullptr},
        {0, 2, Qt::Key_A, aucun, nullptr, nullptr},
        {0, 2, Qt::Key_Return, aucun, " 2", ""},
        {0, 3, Qt::Key_5, pave, " 3", "5"},
        {0, 3, Qt::Key_Enter, pave, " 3", ""},
        {0, 3, Qt::Key_X, aucun, nullptr, nullptr},
        {0, 4, Qt::Key_5, pave, nullptr, nullptr},
        {0, 4, Qt::Key_Return, aucun, " 4", "......."},
        {0, 5, Qt::Key_9, pave, " 5", "9"},
        {0, 6, Qt::Key_0, pave, " 6", "0"},
        {1, 1, Qt::Key_Return, aucun, " 11", "Sortie A"},
        {1, 1, Qt::Key_5, pave, nullptr, nullptr},
        {1, 1, Qt::Key_A, aucun, nullptr, nullptr},
        {1, 2, Qt::Key_4, pave, " 12", "4"},
        {1, 2, Qt::Key_4, aucun, nullptr, nullptr},
        {1, 3, Qt::Key_Return, aucun, " 13", "......."},
        {1, 3, Qt::Key_1, pave, nullptr, nullptr},
        {1, 4, Qt::Key_Return, aucun, " 14", "0"},
        {1, 5, Qt::Key_Return, aucun, " 15", "1"},
    };
    FParvt2& f = ecran();
    for (size_t i = 0; i < std::size(cas); ++i) {
        const Cas& c = cas[i];
        SCOPED_TRACE(testing::Message() << "case " << i);
        f.Onglet->setCurrentIndex(c.page);
        QTableWidget* g = c.page == 0 ? f.Grid_Voie : f.Grid_Dep;
        FParvt2::Met_Courante(g, 1, c.col);
        QString parametre, preset;
        // True if the key opened the dialog. For keys that should do nothing, the wait is cut to
        // 300 ms.
        const bool ouvert = edite(
            [&] {
                if (c.scan != 0)
                    Touche_Native(g, c.touche, QString::fromUtf8(c.texte), c.scan);
                else
                    QTest::keyClick(g, c.touche, c.modifs);
            },
            [&](FGet_T2& d) {
                parametre = d.Tag;
                // Which control is shown depends on the column, so the first one not hidden is the
                // one to read; with none of the three showing, it is the list.
                if (!d.T_Num->isHidden())
                    preset = d.T_Num->text();
                else if (!d.Valeur->isHidden())
                    preset = d.Valeur->text();
                else if (!d.Valid->isHidden())
                    preset = d.Valid->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
                else
                    preset = d.List[0]->currentText().trimmed();
                // Cancelling each time keeps row 1 the same for the following cases and lets the
                // record be compared at the end.
                d.Bouton[1]->click();
            },
            c.parametre ? 3000 : 300);
        if (!c.parametre) {
            EXPECT_FALSE(ouvert);
            continue;
        }
        ASSERT_TRUE(ouvert);
        EXPECT_EQ(parametre, QString::fromUtf8(c.parametre));
        EXPECT_EQ(preset, QString::fromUtf8(c.preset));
        // A cancel leaves the grid on the edited cell and the record as it was.
        EXPECT_EQ(FParvt2::Ligne_Courante(g), 1);
        EXPECT_EQ(g->currentColumn(), c.col);
    }
    EXPECT_TRUE(identiques(f.record(), lu()));
}

TEST_F(T2Ecran, NumberColumnsHoldTwentyCharactersAndTheirBlanks)
{
    FParvt2& f = ecran();
    const QFontMetrics fm = f.Grid_Voie->fontMetrics();
    // The margin the style leaves on both sides of a cell's text, plus one pixel each, so that the
    // text fits without being cut.
    const int marges =
        2 *
        (f.Grid_Voie->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.Grid_Voie) + 1);
    for (const int col : {1}) {
        // Which character is widest depends on the font, so several of those a number accepts are
        // tried. Twenty of them plus the three blanks make 23 characters to hold.
        for (const char c : {'0', '8', '#', '*', 'D', 'x'}) {
            SCOPED_TRACE(testing::Message() << "column " << col << ", " << c);
            // As a number shows after loading: three blanks after it.
            const QString texte = QString(20, QLatin1Char(c)) + QStringLiteral("   ");
            EXPECT_GE(f.Grid_Voie->columnWidth(col), fm.horizontalAdvance(texte) + marges);
        }
    }
}

TEST_F(T2Ecran, TheApplicationListAndTheRowCurrentAtTheOpening)
{
    FParvt2& f = ecran();
    FParvt2::Met_Courante(f.Grid_Voie, 2, 2);
    ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Voie, Qt::Key_Return); },
                      [&](FGet_T2& d) {
                          // The blank entry plus the two applications of the server's list. The
                          // blank has -1 beside it in the technical list, the value Appli takes
                          // for no application.
                          EXPECT_EQ(d.List[0]->count(), 3);
                          EXPECT_EQ(d.List[0]->itemText(0), QString(21, u' '));
                          EXPECT_EQ(d.List[1]->itemText(0), QStringLiteral("          -1"));
                          EXPECT_EQ(d.List[0]->currentIndex(), 0);
                          d.List[0]->setCurrentIndex(1);
                          // Mode 1 keeps the row of the opening.
                          FParvt2::Met_Courante(f.Grid_Voie, 5, 2);
                          // The current cell was moved to row 5 while the dialog was open, yet the
                          // answer must go to row 2, where the edit began.
                          d.Bouton[0]->click();
                      }));
    EXPECT_EQ(cellule(f.Grid_Voie, 2, 2), QStringLiteral("00005   Accueil         "));
    // The reference comes from the list's third column, "000505", not from the application number
    // 5.
    EXPECT_EQ(f.record().Lignes[1].Appli, 505);
    EXPECT_EQ(f.record().Lignes[4].Appli, -1);

    // An application named with a comma, on a range reaching past the grid.
    FParvt2::Met_Courante(f.Grid_Voie, 1, 2);
    ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Voie, Qt::Key_Return); },
                      [](FGet_T2& d) {
                          // The blank entry is 0, so index 2 is application 12, whose name holds
                          // the comma.
                          d.List[0]->setCurrentIndex(2);
                          d.Option1[2]->click();
                          d.Num[0]->setText(QStringLiteral("15"));
                          d.Num[1]->setText(QStringLiteral("16"));
                          d.Bouton[0]->click();
                      }));
    for (int r = 15; r <= 16; ++r) {
        EXPECT_EQ(cellule(f.Grid_Voie, r, 2), QStringLiteral("00012   Menu, soir      "));
        EXPECT_EQ(f.record().Lignes[r - 1].Appli, 512);
    }
    // Row 14, just above the range, must not be reached.
    EXPECT_EQ(f.record().Lignes[13].Appli, -1);

    // The blank first entry names no application.
    ASSERT_TRUE(edite([&] { QTest::keyClick(f.Grid_Voie, Qt::Key_Return); },
                      [](FGet_T2& d) { d.Bouton[0]->click(); }));
    // The range left row 16 current, so this last Enter edited that row. The list opened on its
    // blank entry, so OK alone replaced application 12 with none.
    EXPECT_EQ(cellule(f.Grid_Voie, 16, 2), QString());
    EXPECT_EQ(f.record().Lignes[15].Appli, -1);
}

TEST_F(T2Ecran, AnswersWriteTheirColumn)
{
    FParvt2& f = ecran();
    struct Cas
    {
        int page, row, col;
        std::function<void(FGet_T2&)> saisie;
        const char* texte;
    };
    // Answers are entered with setText, so 300 is not corrected by leaving the box beforehand. An
    // emptied limit shows "..." and an entered 300 shows "255", yet both are stored as 255; an
    // emptied key becomes 0.
    const std::vector<Cas> cas = {
        {0, 1, 1, [](FGet_T2& d) { d.T_Num->setText(QStringLiteral("12#")); }, "12#  "},
        {0, 1, 3, [](FGet_T2& d) { d.Valeur->setText(QString()); }, "..."},
        {0, 2, 3, [](FGet_T2& d) { d.Valeur->setText(QStringLiteral("300")); }, "255"},
        {0, 1, 4, [](FGet_T2& d) { d.List[0]->setCurrentIndex(2); }, "Imprimante"},
        {0, 1, 5, [](FGet_T2& d) { d.Valeur->setText(QString()); }, "0"},
        {0, 1, 6, [](FGet_T2& d) { d.Valeur->setText(QStringLiteral("42")); }, "42"},
        {1, 2, 1, [](FGet_T2& d) { d.T_Num->setText(QStringLiteral("Vers Lyon")); }, "Vers Lyon"},
        {1, 2, 3, [](FGet_T2& d) { d.List[0]->setCurrentIndex(1); }, "Mémoire"},
    };
    for (const Cas& c : cas) {
        f.Onglet->setCurrentIndex(c.page);
        QTableWidget* g = c.page == 0 ? f.Grid_Voie : f.Grid_Dep;
        FParvt2::Met_Courante(g, c.row, c.col);
        ASSERT_TRUE(edite([&] { QTest::keyClick(g, Qt::Key_Return); },
                          [&](FGet_T2& d) {
                              c.saisie(d);
                              d.Bouton[0]->click();
                          }));
        EXPECT_EQ(cellule(g, c.row, c.col), QString::fromUtf8(c.texte)) << c.row << "," << c.col;
    }
    // The record held by the screen itself: each accepted answer is already in it, without any
    // write to the server.
    const Par_voie_T2& r = f.record();
    // The new number is padded with blanks over the whole field, so nothing of the "100" that was
    // there remains.
    EXPECT_EQ(QByteArray(r.Lignes[0].Num_Appele, 20), QByteArray("12#                 "));
    EXPECT_EQ(r.Lignes[0].Nb_Max_Voies, 255);
    EXPECT_EQ(r.Lignes[1].Nb_Max_Voies, 255);
    EXPECT_EQ(r.Lignes[0].Trace, 2);
    EXPECT_EQ(r.Lignes[0].Cle_1, 0);
    EXPECT_EQ(r.Lignes[0].Cle_2, 42);
    EXPECT_EQ(QByteArray(r.Acces[1].Libelle, 20), QByteArray("Vers Lyon           "));
    EXPECT_EQ(r.Acces[1].Trace, 1);
}

TEST_F(T2Ecran, PrintsBothGridsOneCopyWithoutADialogUnderCentredTitles)
{
    const QString pdf = dir.file("t2.pdf");
    hooks.printToPdf = pdf;
    FParvt2& f = ecran();
    ASSERT_TRUE(f.Bouton[3]->isEnabled());
    EXPECT_EQ(f.Bouton[3]->toolTip(), QStringLiteral("Arrivée & Départ"));
    // Asks for three copies to show that this print ignores the setting and makes a single one
    // without opening a dialog.
    hooks.printCopies = 3;
    f.Bouton_Click(3);
    EXPECT_EQ(hooks.printDialogs, 0);
    EXPECT_EQ(hooks.printedCopies, 1);
    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PARAMÈTRES DES VOIES - ARRIVÉE")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PARAMÈTRES DES VOIES - DÉPART")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Sortie B")));
    EXPECT_LT(pages[0].indexOf(QStringLiteral("ARRIVÉE")),
              pages[0].indexOf(QStringLiteral("DÉPART")));

    // Each title's middle is the page's.
    const std::vector<Mot_Pdf> mots = Mots(pdf);
    for (const QString& fin : {QStringLiteral("ARRIVÉE"), QStringLiteral("DÉPART")}) {
        SCOPED_TRACE(fin.toStdString());
        // The last word of a title tells the two apart, so the search starts from it.
        const auto dernier = std::find_if(mots.begin(), mots.end(),
                                          [&fin](const Mot_Pdf& m) { return m.texte == fin; });
        ASSERT_NE(dernier, mots.end());
        // "PARAMÈTRES" begins both titles; the right one is the one at the same height on the
        // page, within one unit, as the last word.
        const auto debut = std::find_if(mots.begin(), mots.end(), [&dernier](const Mot_Pdf& m) {
            return m.texte == QStringLiteral("PARAMÈTRES") && std::abs(m.haut - dernier->haut) < 1;
        });
        ASSERT_NE(debut, mots.end());
        // The middle of the title lies halfway between the left of its first word and the right of
        // its last, and may differ from the middle of the page by up to 3.
        EXPECT_NEAR((debut->gauche + dernier->droite) / 2, dernier->largeur_page / 2, 3);
    }
}

} // namespace
