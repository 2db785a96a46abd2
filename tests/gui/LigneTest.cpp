// The channels of an analogue server and their range dialog, against a
// scripted server: the dialog's answers and field rules, the grid's texts,
// edits by column and by range, the Delete resets, the block written back,
// refusals at the read and at the write, the grid's keys and the menu's
// channel button.

#include "support/ScriptedSession.h"
#include "support/ToucheNative.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QTest>

#include "lines/FGetParLine.h"
#include "lines/FParLine.h"
#include "lines/Plage.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Erreurs.h"
#include "support/Appui.h"

namespace {

// ---- The dialog alone ------------------------------------------------------

class Dialogue : public SessionFixture
{
protected:
    void TearDown() override
    {
        // Answering hides the dialog without unloading it, so it would otherwise carry its state
        // into the next test.
        unloadAndFlush();
        SessionFixture::TearDown();
    }

    // The dialog shown (not modally) for a parameter, its controls emptied
    // as a caller does, or its value box showing `valeur`, and its option
    // reset as at every showing.
    static FGetParLine& montre(int parametre, const QString& valeur = {})
    {
        FGetParLine& d = plat::formInstance<FGetParLine>()();
        // The dialog is one instance reused from showing to showing. Lists filled by an earlier
        // case would stay in it, and a case that adds its own items would then select the wrong
        // one.
        for (QComboBox* l : d.List)
            l->clear();
        d.Valid->setChecked(false);
        d.Valeur->setText(valeur);
        // The Tag carries the parameter's number in and the answer out, so it has to be set again
        // at every showing.
        d.Tag = QString::number(parametre);
        d.show();
        return d;
    }
    // Types into a range field as the operator does.
    static void tape(QLineEdit* champ, const QString& texte)
    {
        // Key presses count as the operator's edits and select the range option, which setText
        // does not do. An empty text sends no key, so a case that wants the range rules on an
        // emptied field has to select the option another way.
        champ->clear();
        QTest::keyClicks(champ, texte);
    }
};

TEST_F(Dialogue, Answers)
{
    // An answer is a list separated by commas: 0 for OK, the value, then the scope, which is 0 for
    // every row, 1 for the current row and 2 for a range followed by its two bounds. Thus " 0,
    // 12,0" puts 12 on every row and " 0, 0,2,4,9" puts 0 on rows 4 to 9.
    const struct
    {
        const char* cas;
        int parametre;
        std::function<void(FGetParLine&)> saisie;
        QString reponse;
        // The value apart from the rest of the answer; it has none when the parameter has no value
        // to give, as with 99, whose answer " 0,0" goes straight from the OK to the scope.
        std::optional<QString> valeur;
    } cas[] = {
        {"a number on every row", 3,
         [](FGetParLine& d) {
             d.Valeur->setText(QStringLiteral("12"));
             d.Option1[0]->click();
         },
         QStringLiteral(" 0, 12,0"), QStringLiteral(" 12")},
        {"a tick on the current row", 12, [](FGetParLine& d) { d.Valid->setChecked(true); },
         QStringLiteral(" 0, 1,1"), QStringLiteral(" 1")},
        {"no tick", 5, [](FGetParLine&) {}, QStringLiteral(" 0, 0,1"), QStringLiteral(" 0")},
        {"a list index", 9,
         [](FGetParLine& d) {
             d.List[0]->addItems({"a", "b", "c"});
             d.List[0]->setCurrentIndex(2);
         },
         QStringLiteral(" 0, 2,1"), QStringLiteral(" 2")},
        {"a range typed backwards is swapped", 4,
         [](FGetParLine& d) {
             // The bounds are typed and not set, which is also what selects the range option. 9
             // then 4 comes out as 4,9, so a reader of the answer gets the lower bound first.
             tape(d.Num[0], QStringLiteral("9"));
             tape(d.Num[1], QStringLiteral("4"));
         },
         QStringLiteral(" 0, 0,2,4,9"), QStringLiteral(" 0")},
        {"a parameter outside the tables", 99, [](FGetParLine& d) { d.Option1[0]->click(); },
         QStringLiteral(" 0,0"), std::nullopt},
        {"an empty value is written 0", 14, [](FGetParLine& d) { d.Valeur->clear(); },
         QStringLiteral(" 0, 0,1"), QStringLiteral(" 0")},
        {"an application name holding a comma", 2,
         [](FGetParLine& d) {
             // The name holds a comma, so cutting the answer at its commas would break the value
             // in two. That is why Lit_Choix_Plage is also given the value on its own.
             d.List[0]->addItems({QString(21, u' '), QStringLiteral("00034   Appli, deux     ")});
             d.List[1]->addItems(
                 {QStringLiteral("          -1"), QStringLiteral("00034 01/01/2004 00534")});
             // The index is set on the first list alone, and the check after the loop expects the
             // second to have moved with it. That check needs this case to stay last, since montre
             // clears both lists.
             d.List[0]->setCurrentIndex(1);
         },
         QStringLiteral(" 0,00034   Appli, deux     ,1"),
         QStringLiteral("00034   Appli, deux     ")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FGetParLine& d = montre(c.parametre);
        c.saisie(d);
        d.Bouton[0]->click();
        EXPECT_EQ(d.Tag, c.reponse);
        EXPECT_EQ(d.Valeur_Ecrite(), c.valeur);
        EXPECT_FALSE(d.isVisible()) << "the dialog hides";
        // The screens read it back whole.
        const auto choix = Lit_Choix_Plage(d.Tag, d.Valeur_Ecrite());
        // The reading must succeed before the value inside it is looked at; an answer that cannot
        // be read has no value to compare.
        ASSERT_TRUE(choix.has_value());
        EXPECT_EQ(choix->Valeur, c.valeur);
    }
    // The technical list followed the visible one.
    EXPECT_EQ(plat::formInstance<FGetParLine>()().List[1]->currentIndex(), 1);
}

// However the dialog is dismissed, its answer is " 1" with nothing after it, although a value had
// been entered. Lit_Choix_Plage turns that into no choice at all, which is how the screens know
// they have nothing to apply.
TEST_F(Dialogue, CancelsAnswerOneAlone)
{
    const struct
    {
        const char* cas;
        std::function<void(FGetParLine&)> ferme;
    } cas[] = {
        {"Annuler", [](FGetParLine& d) { d.Bouton[1]->click(); }},
        {"the close box", [](FGetParLine& d) { d.close(); }},
        {"Esc", [](FGetParLine& d) { QTest::keyClick(d.Valeur, Qt::Key_Escape); }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FGetParLine& d = montre(3);
        d.Valeur->setText(QStringLiteral("12"));
        c.ferme(d);
        EXPECT_EQ(d.Tag, QStringLiteral(" 1"));
        EXPECT_FALSE(d.Valeur_Ecrite().has_value());
        EXPECT_FALSE(d.isVisible());
        // The instance has to outlive the cancel, as the caller still reads the Tag from it.
        EXPECT_TRUE(plat::formInstance<FGetParLine>().loaded()) << "hidden, not unloaded";
        EXPECT_FALSE(Lit_Choix_Plage(d.Tag, d.Valeur_Ecrite()).has_value());
    }
}

TEST_F(Dialogue, EnterAnswersAsOkWithTheFieldChecked)
{
    FGetParLine& d = montre(13);
    d.Masque_Valeur(3);
    d.Valeur->setFocus();
    // Set above the limit and not corrected yet, because the focus is still in the box. Enter does
    // not move the focus, so the dialog has to run the check itself; otherwise 300 would go into
    // the answer.
    d.Valeur->setText(QStringLiteral("300"));
    QTest::keyClick(d.Valeur, Qt::Key_Return);
    EXPECT_EQ(d.Valeur->text(), QStringLiteral("254"));
    EXPECT_EQ(d.Tag, QStringLiteral(" 0, 254,1"));
}

TEST_F(Dialogue, FieldRulesOnLeaving)
{
    const struct
    {
        const char* cas;
        int parametre;
        std::function<void(FGetParLine&)> saisie;
        QString num0, num1, valeur;
        // Whether the leave put right what was left: the press that left
        // the box then waits. An emptied value shown as the 0 it answers
        // is no correction.
        bool refuse;
        // What the value box showed.
        QString montree{};
    } cas[] = {
        {"a value above 254", 13,
         [](FGetParLine& d) {
             // The leave handler is called directly, so these cases do not depend on the window
             // being active. For this parameter 300 comes down to 254.
             d.Valeur->setText(QStringLiteral("300"));
             d.Valeur_LostFocus();
         },
         "1", "1", "254", true},
        {"an emptied value", 3,
         [](FGetParLine& d) {
             // The box was opened on 5 and emptied: it shows 0, the value an empty box answers,
             // and the leave does not count as a correction.
             d.Valeur->clear();
             d.Valeur_LostFocus();
         },
         "1", "1", "0", false, "5"},
        {"a value shown above 254 and left untouched stays", 13,
         [](FGetParLine& d) { d.Valeur_LostFocus(); }, "1", "1", "300", false, "300"},
        {"a last channel above 32", 4,
         [](FGetParLine& d) {
             // Typed after a clear, so the field holds 45 and the range option is selected;
             // leaving brings the last channel down to 32, the number of channels.
             tape(d.Num[1], QStringLiteral("45"));
             d.Num_LostFocus(1);
         },
         "1", "32", "", true},
        {"a first channel above 32 stays", 4,
         [](FGetParLine& d) {
             // The upper limit applies to the last channel and not to the first, so 45 stays
             // although it now lies above the last one.
             tape(d.Num[0], QStringLiteral("45"));
             d.Num_LostFocus(0);
         },
         "45", "1", "", false},
        {"an emptied first channel", 4,
         [](FGetParLine& d) {
             tape(d.Num[0], QString());
             d.Num[0]->clear();
             // Nothing was typed, so the option is selected by hand: the rules for the bounds do
             // not run without it. The emptied first channel then becomes 1.
             d.Option1[2]->setChecked(true);
             d.Num_LostFocus(0);
         },
         "1", "1", "", true},
        {"a first channel 0", 4,
         [](FGetParLine& d) {
             tape(d.Num[0], QStringLiteral("00"));
             d.Num_LostFocus(0);
         },
         "1", "1", "", true},
        {"an emptied last channel takes the first", 4,
         [](FGetParLine& d) {
             // Typing the 7 selects the range option, which the emptied second field could not do.
             // The last channel then takes the first one's number, giving the range 7 to 7.
             tape(d.Num[0], QStringLiteral("7"));
             tape(d.Num[1], QString());
             d.Num[1]->clear();
             d.Num_LostFocus(1);
         },
         "7", "7", "", true},
        {"a last channel 0 stays", 4,
         [](FGetParLine& d) {
             tape(d.Num[1], QStringLiteral("0"));
             d.Num_LostFocus(1);
         },
         "1", "0", "", false},
        {"the range rules wait for the range option", 4,
         [](FGetParLine& d) {
             // setText leaves the option on the current row, so 45 is not brought down to 32 as it
             // is in the typed case above.
             d.Num[1]->setText(QStringLiteral("45"));
             d.Num_LostFocus(1);
         },
         "1", "45", "", false},
        {"another option resets the range", 4,
         [](FGetParLine& d) {
             // Both bounds typed, then a scope that does not use them is chosen: they go back to
             // 1, so a range that was given up does not come back with the next one.
             tape(d.Num[0], QStringLiteral("5"));
             tape(d.Num[1], QStringLiteral("9"));
             d.Option1[0]->click();
         },
         "1", "1", "", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FGetParLine& d = montre(c.parametre, c.montree);
        // Runs the case inside Refus_De, which reports whether leaving the box put something
        // right. The texts are read afterwards, once the handler has done its work.
        EXPECT_EQ(Refus_De([&] { c.saisie(d); }), c.refuse);
        EXPECT_EQ(d.Num[0]->text(), c.num0);
        EXPECT_EQ(d.Num[1]->text(), c.num1);
        EXPECT_EQ(d.Valeur->text(), c.valeur);
        // Hides the dialog so that the next case gives a true new showing, which is what puts the
        // option and the bounds back.
        d.hide();
    }
}

// A value corrected as its box is left stops the click that left it: the
// operator sees the value the dialog keeps, and the next click answers it.
// Annuler answers at once.
TEST_F(Dialogue, ACorrectedValueStopsTheClickThatLeftItsBox)
{
    // Button 0 is OK and button 1 is Annuler; the same value above the limit is left by a click on
    // each.
    for (const int bouton : {0, 1}) {
        SCOPED_TRACE(bouton);
        FGetParLine& d = montre(13, QStringLiteral("12"));
        QApplication::setActiveWindow(&d);
        // Focus moves between the boxes of an active window, and this test depends on a real leave
        // and not on a direct call to the handler.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        ASSERT_TRUE(Tape_Dans(d.Valeur, QStringLiteral("300")));
        // The press takes the focus from the box, which turns 300 into 254 before the button can
        // act. OK is then held back, while Annuler, which throws the value away, still answers.
        Clic_Souris(d.Bouton[bouton]);
        if (bouton == 1) {
            EXPECT_EQ(d.Tag, QStringLiteral(" 1"));
            continue;
        }
        EXPECT_EQ(d.Valeur->text(), QStringLiteral("254"));
        EXPECT_TRUE(d.isVisible());
        // The Tag still holds the parameter's number, which shows that no answer was written by
        // the first click.
        EXPECT_EQ(d.Tag, QStringLiteral("13"));
        // With the value already put right, leaving has nothing more to correct and the second
        // click answers 254.
        Clic_Souris(d.Bouton[0]);
        EXPECT_EQ(d.Tag, QStringLiteral(" 0, 254,1"));
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(Dialogue, TypingARangeSelectsItAndEachShowingStartsAgain)
{
    FGetParLine& d = montre(4);
    EXPECT_TRUE(d.Option1[1]->isChecked());
    // The field already shows 1, so typing 3 gives 13 and selects the range option without a click
    // on it. With the last channel still at 1 the bounds are backwards, hence 1,13 in the answer
    // below.
    QTest::keyClicks(d.Num[0], QStringLiteral("3"));
    EXPECT_TRUE(d.Option1[2]->isChecked());
    EXPECT_EQ(d.Num[0]->text(), QStringLiteral("13")) << "typed after the 1";
    d.Bouton[0]->click();
    EXPECT_EQ(d.Tag, QStringLiteral(" 0, 0,2,1,13"));

    // The dialog was hidden and not unloaded, so this shows the same instance and the reference
    // taken above is still good.
    montre(4);
    EXPECT_TRUE(d.Option1[1]->isChecked());
    EXPECT_EQ(d.Num[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(d.Num[1]->text(), QStringLiteral("1"));
}

// ---- The screen --------------------------------------------------------------

class Voies : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Session().Profil_Acces = 7;
        Session().Type_Ligne = 0;
        hooks.throwOnEnd = false;
        // The fields get values that differ from one channel to the next, so that a value put on
        // the wrong row or in the wrong column shows. Channel 5, index 4, has a delay of 5, a
        // sending gain of 4, a receiving gain of 0, a trace of 1 and keys of 4 and 204.
        for (int i = 0; i < Nb_Voies; ++i) {
            Par_voie& v = table[static_cast<std::size_t>(i)];
            v.Ref_Appli = -1;
            v.Num_Appli = -1;
            v.Tempo_Reponse = static_cast<int16_t>(i + 1);
            // These two fields have no column in the grid. Their odd values, negative ones
            // included, show whether the written block carries them through untouched.
            v.Reserve_1 = static_cast<int16_t>(0x1100 + i);
            v.Reserve_2 = static_cast<int16_t>(-2 - i);
            // The first 24 channels are present: the card column shows 0 for channels 1 to 8, 1
            // for 9 to 16 and 2 for 17 to 24, and stays empty from 25 on.
            v.Voie_Presente = i < 24 ? 1 : 0;
            v.Gain_Emission = static_cast<int16_t>(i % 5);
            v.Gain_Reception = static_cast<int16_t>((i + 1) % 5);
            v.Sortie_Trace = static_cast<int16_t>(i % 3);
            v.Numerotation = static_cast<int16_t>(i % 2);
            v.Cle[0] = static_cast<int16_t>(i);
            v.Cle[1] = static_cast<int16_t>(200 + i);
            std::memset(v.Nom_Appli, ' ', sizeof v.Nom_Appli);
        }
        // Channel 1: application 5; channel 2: a deleted one; channel 3:
        // number 1234, a gain 5 and a trace 7.
        appli(0, 512, 5, "Standard");
        // A reference together with a number of -1 makes the deleted application, whose cell reads
        // "***" and no name.
        appli(1, 600, -1, "");
        appli(2, 534, 1234, "Accueil");
        table[0].Faisceau[0] = 1;
        table[1].Isole = 1;
        // Codes past the end of their lists: the gains run from 0 to 4, the traces from 0 to 2 and
        // the dialling modes from 0 to 1. Their cells must stay empty, and the codes must still be
        // written back as read.
        table[2].Gain_Emission = 5;
        table[2].Sortie_Trace = 7;
        table[2].Numerotation = 9;

        // Serves the table as it stands when the request comes, so a test may change a channel
        // first, as long as the screen is not open yet.
        server.on(Req_Lect_Par_Voie, [this](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_voie(table, a);
        });
        // Keeps the last block written and counts the writes, but does not put it into the table.
        // The table thus stays what the screen read, and the tests compare the written block with
        // it.
        server.on(Req_Ecr_Par_Voie, [this](const Bloc_Echange& req, Bloc_Echange&) {
            ecrit = req;
            ++ecritures;
        });
        // Two applications, the second with a comma in its name.
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            Page_Liste(a, {{"000012", "Standard", "000512", "01/01/2004"},
                           {"000034", "Appli, deux", "000534", "12/03/2004"}});
        });
    }

    // Takes an index from 0, not a channel number. The name is padded to the 16 bytes of the
    // field, so it must not be longer than that.
    void appli(int i, int16_t ref, int16_t num, const char* nom)
    {
        Par_voie& v = table[static_cast<std::size_t>(i)];
        v.Ref_Appli = ref;
        v.Num_Appli = num;
        conv_string_t7300(QString::fromLatin1(nom).leftJustified(16), 16, v.Nom_Appli);
    }

    FParLine& ecran()
    {
        FParLine& f = plat::formInstance<FParLine>()();
        f.show();
        return f;
    }

    // Opens the dialog on a cell (through `ouvre`, double-click by default)
    // and answers it with `saisie` then OK.
    void edite(FParLine& f, int row, int col, const std::function<void(FGetParLine&)>& saisie,
               const std::function<void()>& ouvre = {})
    {
        // Rows are given as channel numbers from 1, and the widget counts from 0.
        f.Grid_Voie->setCurrentCell(row - 1, col);
        // The look-out has to be in place before the cell is opened, because the opening call
        // returns once the dialog has been answered. That is also why `saisie` can be captured by
        // reference, and why callers can check the cells straight after edite.
        whenVisible(forme<FGetParLine>(), [&saisie] {
            FGetParLine& d = plat::formInstance<FGetParLine>()();
            saisie(d);
            d.Bouton[0]->click();
        });
        if (ouvre)
            ouvre();
        else
            f.Grid_Voie_DblClick();
    }

    // Every channel other than those in `changees` holds what was read.
    void autres_telles_que_lues(const Table_Par_voie& voies, std::initializer_list<int> changees)
    {
        // Compares whole records, so the fields without a column count too. The numbers in
        // `changees` are channel numbers from 1, hence the i + 1.
        for (int i = 0; i < Nb_Voies; ++i) {
            if (std::find(changees.begin(), changees.end(), i + 1) != changees.end())
                continue;
            EXPECT_EQ(std::memcmp(&voies[static_cast<std::size_t>(i)],
                                  &table[static_cast<std::size_t>(i)], sizeof(Par_voie)),
                      0)
                << "channel " << i + 1;
        }
    }

    Table_Par_voie table{};
    Bloc_Echange ecrit{};
    int ecritures = 0;
};

TEST_F(Voies, CellTexts)
{
    FParLine& f = ecran();
    EXPECT_EQ(server.count(Req_Lect_Par_Voie), 1);
    // The screen asks for the channels from index 0 in a request of header size, as it sends no
    // data.
    EXPECT_EQ(server.received().front().Entete.Index_Debut, 0);
    EXPECT_EQ(server.received().front().Entete.Classe_Taille, Taille_Entete);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Paramètres des voies"));
    // The texts follow from the values of SetUp. The gain codes 0, 1, 3 and 4 read 0, +6, -12 and
    // -6 dB, which is not the order of the gains. Channel 6 has index 5, whose trace is 5 % 3 = 2,
    // Imprimante; channel 32 has 31 % 3 = 1, Mémoire.
    const struct
    {
        int row, col;
        const char* texte;
    } cas[] = {
        {1, 0, " 1"},       {32, 0, " 32"},
        {1, 1, "0"},        {8, 1, "0"},
        {9, 1, "1"},        {16, 1, "1"},
        {24, 1, "2"},       {25, 1, ""},
        {32, 1, ""},        {1, 2, "005   Standard"},
        {2, 2, "***   "},   {3, 2, "1234   Accueil"},
        {4, 2, ""},         {1, 3, "1 s."},
        {12, 3, "12 s."},   {1, 4, "x"},
        {1, 5, ""},         {2, 12, "x"},
        {1, 8, "Décimale"}, {2, 8, "DTMF"},
        {3, 8, ""},         {1, 9, "  0 dB"},
        {2, 9, " +6 dB"},   {4, 9, "-12 dB"},
        {5, 9, " -6 dB"},   {3, 9, ""},
        {1, 10, " +6 dB"},  {1, 11, "......."},
        {2, 11, "Mémoire"}, {6, 11, "Imprimante"},
        {3, 11, ""},        {32, 11, "Mémoire"},
        {5, 13, "4"},       {5, 14, "204"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(f.Cellule(c.row, c.col), QString::fromUtf8(c.texte))
            << "row " << c.row << " col " << c.col;
    // Row 0 stands for the header, so the titles are read with the same method as the cells.
    EXPECT_EQ(f.Cellule(0, 9), QStringLiteral("Gain\nEmission"));
    EXPECT_EQ(f.Cellule(0, 13), QStringLiteral("Clé 1"));
    EXPECT_FALSE(f.Grid_Voie->horizontalHeaderItem(0)->icon().isNull());
    EXPECT_FALSE(f.Grid_Voie->horizontalHeaderItem(1)->icon().isNull());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Voies, AColumnOnEveryRowThenApplyWritesTheWholeBlock)
{
    FParLine& f = ecran();
    edite(f, 7, 9, [](FGetParLine& d) {
        // The five gains are offered, and the list opens on the first of them, not on the cell's
        // own: channel 7 holds code 1 here. An OK without choosing would therefore write 0.
        EXPECT_EQ(d.List[0]->count(), 5);
        EXPECT_EQ(d.List[0]->currentIndex(), 0) << "the list opens on its first item";
        d.List[0]->setCurrentIndex(2);
        d.Option1[0]->click();
    });
    for (int row = 1; row <= Nb_Voies; ++row)
        EXPECT_EQ(f.Cellule(row, 9), QStringLiteral("+12 dB")) << row;
    EXPECT_EQ(f.Grid_Voie->currentRow(), Nb_Voies - 1) << "left on the last row written";
    EXPECT_EQ(ecritures, 0) << "nothing written before Apply";

    f.Bouton[2]->click();
    ASSERT_EQ(ecritures, 1);
    EXPECT_EQ(ecrit.Entete.Index_Debut, 0);
    EXPECT_EQ(ecrit.Entete.Classe_Taille, Taille_Bloc);
    Table_Par_voie voies{};
    std::memcpy(&voies, ecrit.Data, sizeof voies);
    // The expected block is the table as read with the one column changed, so the comparison
    // covers the 32 channels and each of their fields in one go.
    Table_Par_voie attendu = table;
    for (Par_voie& v : attendu)
        v.Gain_Emission = 2;
    EXPECT_EQ(std::memcmp(&voies, &attendu, sizeof voies), 0)
        << "every other byte as read, reserves included";
    EXPECT_TRUE(f.isVisible()) << "Apply keeps the screen";
}

TEST_F(Voies, AnApplicationChangeKeepsTheNameAndNumberAsRead)
{
    FParLine& f = ecran();
    edite(f, 3, 2, [](FGetParLine& d) {
        // The two applications and, before them, a blank line that stands for none. The second
        // list holds the reference belonging to each line, -1 for the blank one.
        ASSERT_EQ(d.List[0]->count(), 3);
        EXPECT_EQ(d.List[0]->itemText(0), QString(21, u' '));
        EXPECT_EQ(d.List[1]->itemText(0), QStringLiteral("          -1"));
        d.List[0]->setCurrentIndex(2);
    });
    EXPECT_EQ(f.Cellule(3, 2), QStringLiteral("00034   Appli, deux     "));
    edite(f, 4, 2, [](FGetParLine& d) { d.List[0]->setCurrentIndex(1); });
    // OK without a choice answers the first line, the blank one, so channel 1 loses its
    // application: its reference goes from 512 to -1.
    edite(f, 1, 2, [](FGetParLine&) {});
    EXPECT_EQ(f.Cellule(1, 2), QString(21, u' '));
    f.Bouton[2]->click();
    ASSERT_EQ(ecritures, 1);
    Table_Par_voie voies{};
    std::memcpy(&voies, ecrit.Data, sizeof voies);
    EXPECT_EQ(voies[2].Ref_Appli, 534);
    EXPECT_EQ(voies[3].Ref_Appli, 512);
    EXPECT_EQ(voies[0].Ref_Appli, -1);
    // Choosing an application changes the reference and leaves the number and name of the record
    // as the server sent them, although the cell now shows 00034 and its name.
    EXPECT_EQ(voies[2].Num_Appli, 1234);
    EXPECT_EQ(std::memcmp(voies[2].Nom_Appli, table[2].Nom_Appli, 16), 0);
    EXPECT_EQ(voies[3].Num_Appli, -1);
    autres_telles_que_lues(voies, {1, 3, 4});
}

TEST_F(Voies, RangesAndTheCurrentRow)
{
    const struct
    {
        const char* cas;
        int courante;
        std::function<void(FGetParLine&)> plage;
        // The rows expected to change, both included. 1 and 0 make an empty span, for the case
        // where none may change.
        int premiere, derniere;
    } cas[] = {
        {"range 5 to 5", 9,
         [](FGetParLine& d) {
             // The option is clicked first because setText does not select it, and because
             // choosing an option can put the bounds back to 1.
             d.Option1[2]->click();
             d.Num[0]->setText(QStringLiteral("5"));
             d.Num[1]->setText(QStringLiteral("5"));
         },
         5, 5},
        {"the current row", 9, [](FGetParLine&) {}, 9, 9},
        {"a range typed backwards", 1,
         [](FGetParLine& d) {
             d.Option1[2]->click();
             d.Num[0]->setText(QStringLiteral("12"));
             d.Num[1]->setText(QStringLiteral("10"));
         },
         10, 12},
        {"a range from row 0 applies rows 1 up", 6,
         [](FGetParLine& d) {
             // Rows are numbered from 1, so the 0 is passed over and rows 1 and 2 are written.
             d.Option1[2]->click();
             d.Num[0]->setText(QStringLiteral("0"));
             d.Num[1]->setText(QStringLiteral("2"));
         },
         1, 2},
        {"a range beyond the grid applies nothing", 6,
         [](FGetParLine& d) {
             // Set by program and not left afterwards, so the bounds are not brought down to 32.
             // The answer reaches the screen as 40 to 45, and the screen itself has to drop the
             // rows it does not have.
             d.Option1[2]->click();
             d.Num[0]->setText(QStringLiteral("40"));
             d.Num[1]->setText(QStringLiteral("45"));
         },
         1, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FParLine& f = ecran();
        edite(f, c.courante, 13, [&c](FGetParLine& d) {
            // The label names the row the dialog was opened on, which tells the operator what the
            // current-row option will change.
            EXPECT_EQ(d.Option1[1]->text(),
                      QStringLiteral("A l'accès physique n°  %1.").arg(c.courante));
            d.Valeur->setText(QStringLiteral("77"));
            c.plage(d);
        });
        for (int row = 1; row <= Nb_Voies; ++row) {
            const bool touchee = row >= c.premiere && row <= c.derniere;
            // The first keys read run from 0 to 31, so a 77 can come from this dialog alone. Each
            // row is checked in the record and in its cell, which must agree.
            EXPECT_EQ(f.voies()[static_cast<std::size_t>(row - 1)].Cle[0],
                      touchee ? 77 : table[static_cast<std::size_t>(row - 1)].Cle[0])
                << row;
            EXPECT_EQ(f.Cellule(row, 13) == QStringLiteral(" 77"), touchee) << row;
        }
        // Closes the screen with its edits unapplied, so that the next case reads the channels
        // again and starts from the table.
        unloadAndFlush();
    }
}

TEST_F(Voies, EachColumnsDialogAndAnswer)
{
    const struct
    {
        int col;
        std::function<void(FGetParLine&)> saisie;
        QString texte;
        std::function<int16_t(const Par_voie&)> champ;
        int16_t valeur;
    } cas[] = {
        {3,
         [](FGetParLine& d) {
             EXPECT_EQ(d.Valeur->text(), QStringLiteral("5"));
             EXPECT_TRUE(d.Label1[3]->isVisibleTo(&d));
             // Two digits typed at most.
             d.Valeur->selectAll();
             // The keys replace the selected 5; the third is refused because this box takes two
             // digits, and 45 remains.
             QTest::keyClicks(d.Valeur, QStringLiteral("456"));
             EXPECT_EQ(d.Valeur->text(), QStringLiteral("45"));
         },
         "45 s. ", [](const Par_voie& v) { return v.Tempo_Reponse; }, 45},
        {4,
         [](FGetParLine& d) {
             EXPECT_FALSE(d.Valid->isChecked());
             d.Valid->setChecked(true);
         },
         "x", [](const Par_voie& v) { return v.Faisceau[0]; }, 1},
        {12,
         [](FGetParLine& d) {
             EXPECT_FALSE(d.Valid->isChecked());
             d.Valid->setChecked(true);
         },
         "x", [](const Par_voie& v) { return v.Isole; }, 1},
        {8,
         [](FGetParLine& d) {
             EXPECT_EQ(d.List[0]->count(), 2);
             d.List[0]->setCurrentIndex(1);
         },
         "DTMF", [](const Par_voie& v) { return v.Numerotation; }, 1},
        {10,
         [](FGetParLine& d) {
             EXPECT_EQ(d.List[0]->count(), 5);
             d.List[0]->setCurrentIndex(3);
         },
         "-12 dB", [](const Par_voie& v) { return v.Gain_Reception; }, 3},
        {11,
         [](FGetParLine& d) {
             EXPECT_EQ(d.List[0]->count(), 3);
             d.List[0]->setCurrentIndex(2);
         },
         "Imprimante", [](const Par_voie& v) { return v.Sortie_Trace; }, 2},
        {14,
         [](FGetParLine& d) {
             EXPECT_EQ(d.Valeur->text(), QStringLiteral("204"));
             d.Valeur->selectAll();
             // Three digits are taken here, where the delay takes two. The 345 shows the length
             // limit alone and is replaced by 3 before OK, so the upper limit of the value plays
             // no part.
             QTest::keyClicks(d.Valeur, QStringLiteral("3456"));
             EXPECT_EQ(d.Valeur->text(), QStringLiteral("345"));
             EXPECT_EQ(d.Label1[2]->text(), QStringLiteral("Clé 2\nparamètre spécifique"));
             d.Valeur->setText(QStringLiteral("3"));
         },
         " 3", [](const Par_voie& v) { return v.Cle[1]; }, 3},
    };
    FParLine& f = ecran();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.col);
        // The cases share one screen and one channel, without reloading. They do not disturb each
        // other because each works on a column of its own.
        edite(f, 5, c.col, [&c, &f](FGetParLine& d) {
            EXPECT_EQ(d.Tag, QString::number(c.col));
            EXPECT_EQ(d.windowTitle(), f.windowTitle());
            c.saisie(d);
        });
        EXPECT_EQ(f.Cellule(5, c.col), c.texte);
        EXPECT_EQ(c.champ(f.voies()[4]), c.valeur);
        // The cases answer for the current row, so the neighbour must still hold the value read.
        EXPECT_EQ(c.champ(f.voies()[5]), c.champ(table[5])) << "the next channel kept";
    }
}

// A channel's numbers past their dialog's digits, or at their type's
// extremes, show whole in the dialog; the focus passed through its boxes,
// OK untouched answers them as read, a specific parameter above 254
// included. Keys past the box's digits are refused.
TEST_F(Voies, ADialogOkUntouchedKeepsTheValueAsRead)
{
    // Changed before the screen is opened, since the channels are read at the opening. 120 has one
    // digit more than can be typed for a delay, 1000 one more than for a key, and -1 could not be
    // typed as digits.
    table[4].Tempo_Reponse = 120;
    table[4].Cle[0] = -1;
    table[4].Cle[1] = 1000;
    table[5].Cle[0] = 32767;
    FParLine& f = ecran();
    const struct
    {
        int ligne, col;
        QString montre;
    } cas[] = {
        {5, 3, QStringLiteral("120")},
        {5, 13, QStringLiteral("-1")},
        {5, 14, QStringLiteral("1000")},
        {6, 13, QStringLiteral("32767")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.ligne) + "," + std::to_string(c.col));
        edite(f, c.ligne, c.col, [&c](FGetParLine& d) {
            EXPECT_EQ(d.Valeur->text(), c.montre);
            QApplication::setActiveWindow(&d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            // Takes the focus through the three boxes so that their leave rules run. The limit of
            // 254 must not touch 1000 or 32767, which the operator did not edit.
            ASSERT_TRUE(Passe_Par({d.Valeur, d.Num[0], d.Num[1]}));
            d.Valeur->setFocus();
            // Puts the cursor at the end without selecting, so that the 5 would be added to the
            // value and not replace it.
            d.Valeur->end(false);
            QTest::keyClicks(d.Valeur, QStringLiteral("5"));
            EXPECT_EQ(d.Valeur->text(), c.montre);
        });
    }
    f.Bouton[2]->click();
    ASSERT_EQ(ecritures, 1);
    Table_Par_voie voies{};
    std::memcpy(&voies, ecrit.Data, sizeof voies);
    // Opening four dialogs and answering OK must leave the block identical to the one read, down
    // to the fields with no column.
    EXPECT_EQ(std::memcmp(&voies, &table, sizeof voies), 0);
}

TEST_F(Voies, ACancelledDialogChangesNothing)
{
    FParLine& f = ecran();
    f.Grid_Voie->setCurrentCell(0, 9);
    // edite is not used here because it ends on OK; this look-out makes a choice for every row and
    // then presses Annuler.
    whenVisible(forme<FGetParLine>(), [] {
        FGetParLine& d = plat::formInstance<FGetParLine>()();
        d.List[0]->setCurrentIndex(2);
        d.Option1[0]->click();
        d.Bouton[1]->click();
    });
    f.Grid_Voie_DblClick();
    EXPECT_EQ(std::memcmp(&f.voies(), &table, sizeof table), 0);
    EXPECT_EQ(f.Cellule(1, 9), QStringLiteral("  0 dB"));
}

TEST_F(Voies, DeleteResets)
{
    // Delete does not write zero everywhere: the application goes to -1, which stands for none,
    // and the delay to 1 second.
    const struct
    {
        int col;
        const char* texte;
        std::function<int16_t(const Par_voie&)> champ;
        int16_t valeur;
    } cas[] = {
        {2, "", [](const Par_voie& v) { return v.Ref_Appli; }, -1},
        {3, "1 s.", [](const Par_voie& v) { return v.Tempo_Reponse; }, 1},
        {4, "", [](const Par_voie& v) { return v.Faisceau[0]; }, 0},
        {8, "Décimale", [](const Par_voie& v) { return v.Numerotation; }, 0},
        {9, "  0 dB", [](const Par_voie& v) { return v.Gain_Emission; }, 0},
        {10, "  0 dB", [](const Par_voie& v) { return v.Gain_Reception; }, 0},
        {11, ".......", [](const Par_voie& v) { return v.Sortie_Trace; }, 0},
        {12, "", [](const Par_voie& v) { return v.Isole; }, 0},
        {13, "0", [](const Par_voie& v) { return v.Cle[0]; }, 0},
        {14, "0", [](const Par_voie& v) { return v.Cle[1]; }, 0},
    };
    FParLine& f = ecran();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.col);
        // Widget row 2 is channel 3, whose gain 5, trace 7 and dialling mode 9 lie outside their
        // lists. The reset has to turn these empty cells back into a valid code with its text.
        f.Grid_Voie->setCurrentCell(2, c.col);
        QTest::keyClick(f.Grid_Voie, Qt::Key_Delete);
        EXPECT_EQ(f.Cellule(3, c.col), QString::fromUtf8(c.texte));
        EXPECT_EQ(c.champ(f.voies()[2]), c.valeur);
    }
    // Columns 0 and 1 have no reset.
    for (int col : {0, 1}) {
        f.Grid_Voie->setCurrentCell(2, col);
        QTest::keyClick(f.Grid_Voie, Qt::Key_Delete);
    }
    EXPECT_EQ(f.Cellule(3, 0), QStringLiteral(" 3"));
    EXPECT_EQ(f.Cellule(3, 1), QStringLiteral("0"));
    EXPECT_EQ(f.voies()[2].Voie_Presente, 1);
    // The resets must stay on the current row; the 31 other channels are compared whole.
    autres_telles_que_lues(f.voies(), {3});
}

TEST_F(Voies, KeysOfTheGrid)
{
    // Columns 0 and 1 cannot be edited, so neither a digit nor Enter may open anything there. On a
    // French layout the digit keys give other characters without Shift, so the key's scan code is
    // what tells that it is a digit key.
    const struct
    {
        const char* cas;
        int col;
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        bool dialogue;
        // The key's native scan code and what it types; 0: none.
        quint32 scan = 0;
        const char* texte = "";
    } cas[] = {
        {"a digit", 9, Qt::Key_5, Qt::NoModifier, true},
        {"a keypad digit", 13, Qt::Key_7, Qt::KeypadModifier, true},
        {"Enter", 3, Qt::Key_Return, Qt::NoModifier, true},
        {"the keypad's Enter", 11, Qt::Key_Enter, Qt::KeypadModifier, true},
        {"a letter", 9, Qt::Key_A, Qt::NoModifier, false},
        {"a digit on the card column", 1, Qt::Key_5, Qt::NoModifier, false},
        {"Enter on the channel column", 0, Qt::Key_Return, Qt::NoModifier, false},
        {"a French layout's 5 key, typing (", 9, Qt::Key_ParenLeft, Qt::NoModifier, true, 14, "("},
        {"a French layout's 0 key, typing à", 3, Qt::Key_Agrave, Qt::NoModifier, true, 19, "à"},
        {"the key after 0, typing =", 9, Qt::Key_Equal, Qt::NoModifier, false, 21, "="},
    };
    FParLine& f = ecran();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Channel 5 for each case, so the value expected in the dialog is 4 for its first key and
        // 5 for its delay.
        f.Grid_Voie->setCurrentCell(4, c.col);
        bool vu = false;
        QString parametre;
        QString valeur;
        // Set for each case, also for those where no dialog should come. The QPointer becomes null
        // if the timer has already gone, and deleting null does nothing. If it is still there it
        // must go before the next round, as it refers to this round's variables.
        const QPointer<QTimer> guet = whenVisible(forme<FGetParLine>(), [&] {
            FGetParLine& d = plat::formInstance<FGetParLine>()();
            vu = true;
            parametre = d.Tag;
            // Reads the value box where the parameter uses it; elsewhere it is hidden and an empty
            // text is kept.
            valeur = d.Valeur->isVisibleTo(&d) ? d.Valeur->text() : QString();
            // Cancels each dialog, so the final comparison can require that no key changed a
            // channel.
            d.Bouton[1]->click();
        });
        if (c.scan != 0)
            Touche_Native(f.Grid_Voie, c.touche, QString::fromUtf8(c.texte), c.scan);
        else
            QTest::keyClick(f.Grid_Voie, c.touche, c.modificateurs);
        EXPECT_EQ(vu, c.dialogue);
        if (c.dialogue) {
            EXPECT_EQ(parametre, QString::number(c.col));
            // The digit typed only opens the dialog: the preset is the cell's.
            if (c.col == 13) {
                EXPECT_EQ(valeur, QStringLiteral("4"));
            }
            if (c.col == 3) {
                EXPECT_EQ(valeur, QStringLiteral("5"));
            }
        }
        // A look-out that found no dialog ends with its case.
        delete guet;
    }
    EXPECT_EQ(std::memcmp(&f.voies(), &table, sizeof table), 0);
}

TEST_F(Voies, ARefusedWriteKeepsTheScreenAndTheEdits)
{
    server.refuse(Req_Ecr_Par_Voie, Err_Acces_Disque);
    FParLine& f = ecran();
    // Channel 2 was isolated in SetUp, so clearing the tick is a real change, which can be
    // followed through the refusal and the later write.
    edite(f, 2, 12, [](FGetParLine& d) { d.Valid->setChecked(false); });
    // OK normally writes and closes. With the write refused it must show the error and stay open,
    // or the operator's edits would be lost.
    f.Bouton[0]->click();
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    EXPECT_TRUE(plat::formInstance<FParLine>().loaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.voies()[1].Isole, 0);
    EXPECT_EQ(f.Cellule(2, 12), QString());

    // Accepted, OK writes the edits and closes.
    server.stopRefusing();
    f.Bouton[0]->click();
    // One write in all: the refused one did not reach the handler that counts.
    ASSERT_EQ(ecritures, 1);
    Table_Par_voie voies{};
    std::memcpy(&voies, ecrit.Data, sizeof voies);
    EXPECT_EQ(voies[1].Isole, 0);
    // The unload is waited for and not expected as soon as the click returns.
    EXPECT_TRUE(waitFor([] { return !plat::formInstance<FParLine>().loaded(); }));
}

TEST_F(Voies, ARefusedReadShowsEmptyRowsAndWritesNothing)
{
    // Refused before the screen is created, since it reads the channels as it opens.
    server.refuse(Req_Lect_Par_Voie, Err_Acces_Disque);
    FParLine& f = ecran();
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    EXPECT_NE(f.Tag, plat::tagNo) << "the screen stays open";
    EXPECT_FALSE(f.voies_lues());
    // The channel numbers and titles do not come from the server, so they are there without a
    // read; the columns that do come from it stay empty.
    EXPECT_EQ(f.Cellule(1, 0), QStringLiteral(" 1"));
    EXPECT_EQ(f.Cellule(0, 2), QStringLiteral("Application\nn° + Libellé"));
    EXPECT_EQ(f.Cellule(1, 2), QString());
    EXPECT_EQ(f.Cellule(1, 9), QString());
    EXPECT_FALSE(f.Bouton[0]->isEnabled());
    EXPECT_FALSE(f.Bouton[2]->isEnabled());
    EXPECT_TRUE(f.Bouton[1]->isEnabled());
    // Called directly, which gets past the disabled buttons: the handler itself must refuse to
    // write. A block written here would replace the server's channels with ones that were not
    // read.
    f.Bouton_Click(0);
    f.Bouton_Click(2);
    EXPECT_EQ(server.count(Req_Ecr_Par_Voie), 0);
    f.Bouton[1]->click();
    EXPECT_TRUE(waitFor([] { return !plat::formInstance<FParLine>().loaded(); }));
}

TEST_F(Voies, ModeOneTakesTheRowCurrentAtTheOpening)
{
    FParLine& f = ecran();
    f.Grid_Voie->setCurrentCell(6, 10);
    whenVisible(forme<FGetParLine>(), [&f] {
        FGetParLine& d = plat::formInstance<FGetParLine>()();
        // The grid's current row moves while the dialog is open.
        f.Grid_Voie->setCurrentCell(20, 10);
        // Code 4 goes to channel 7, on which the dialog was opened and which held (6 + 1) % 5 = 2.
        // The row made current meanwhile, channel 21, must keep its 1. The screen therefore has to
        // remember the row from before the dialog.
        d.List[0]->setCurrentIndex(4);
        d.Bouton[0]->click();
    });
    f.Grid_Voie_DblClick();
    EXPECT_EQ(f.voies()[6].Gain_Reception, 4);
    EXPECT_EQ(f.Cellule(7, 10), QStringLiteral(" -6 dB"));
    EXPECT_EQ(f.voies()[20].Gain_Reception, table[20].Gain_Reception);
}

TEST_F(Voies, TheMenuOpensTheScreenAndClosingShowsItAgain)
{
    FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
    m.show();
    ASSERT_TRUE(m.Boutons[3]->isEnabled());
    m.Boutons_Click(3);
    ASSERT_TRUE(plat::formInstance<FParLine>().loaded());
    FParLine& f = plat::formInstance<FParLine>()();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(m.isVisible());

    // The dialog loaded by an edit goes with the screen.
    edite(f, 1, 9, [](FGetParLine&) {});
    EXPECT_TRUE(plat::formInstance<FGetParLine>().loaded());
    f.close();
    // The dialog must already be gone when close returns, while the return of the menu is given
    // time.
    EXPECT_FALSE(plat::formInstance<FGetParLine>().loaded());
    EXPECT_TRUE(waitFor([&m] { return m.isVisible(); }));
}

TEST_F(Voies, TheChannelButtonFollowsTheLineType)
{
    // Analogue, T2 and CSTA servers each have their screen.
    for (int type : {0, 1, 2, 3}) {
        SCOPED_TRACE(type);
        // Set before the menu is created, and the menu is unloaded at the end of each round, so
        // that the button's state is worked out anew for each line type.
        Session().Type_Ligne = type;
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        EXPECT_TRUE(m.Boutons[3]->isEnabled());
        unloadAndFlush();
    }
}

} // namespace
