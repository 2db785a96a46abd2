// The destination dialog: the request line it reads from its editor's Tag,
// the answer line it writes there, and the advanced parameters it opens.

#include "support/ScriptedSession.h"

#include <functional>
#include <limits>

#include <QPointer>
#include <QTest>

#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREMlst.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace {

// A line of `n` NULs with texts written at 0-based columns.
QString Nuls(int n, std::initializer_list<std::pair<int, QString>> textes)
{
    // Each text overwrites as many characters as it has, so the line keeps its length n as long as
    // a text ends before column n. With {69, " 4"}, columns 69 and 70 change and column 71 stays
    // NUL, which ends that field.
    QString l(n, QChar(u'\0'));
    for (const auto& [colonne, texte] : textes)
        l.replace(colonne, texte.size(), texte);
    return l;
}

// A request line of 200 blanks with texts written at 0-based columns.
QString Blancs(std::initializer_list<std::pair<int, QString>> textes)
{
    // Same replacement as in Nuls, but the filler is a blank: a request is padded with blanks,
    // while an answer is padded with NULs, and the two must not be mixed in an expected line.
    QString l(200, u' ');
    for (const auto& [colonne, texte] : textes)
        l.replace(colonne, texte.size(), texte);
    return l;
}

// Exactly 20 characters, placed at column 9 of a line, so it ends at column 28. The label below
// has exactly 24 and ends at column 62. Changing either length would break the cases that type one
// or two characters too many.
const QString Numero20 = QStringLiteral("+33 1 23 45 67 89 01");
const QString Libelle24 = QStringLiteral("Entrepot Nord - Lille 59");

// Fixture for the dialog's tests. A plain form plays the editor: its Tag holds the request before
// the dialog opens and the answer once it has been validated. ouvre() shows the dialog modeless
// for direct checks, whereas the modal tests go through Edite_Ligne_Destinataire inside
// dansDialogue.
class Destinataires : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Module1();
        // The call-list screen's place: a form whose Tag carries the lines
        // (unloaded with every form at the end).
        editeur_ = new plat::Form;
        // The form is loaded but not shown, since what the tests need from it is its Tag.
        editeur_->Load();
        // Application 540 exists ("Accueil"); no other.
        server.on(Req_Existe, [](const Bloc_Echange& r, Bloc_Echange& a) {
            if (r.Entete.Ident_Objet == 540) {
                a.Entete.Val_Retour = 1540;
            } else {
                // A refusal takes both fields: a nonzero Statut and its code in code_err.
                a.Entete.Statut = 1;
                a.Entete.code_err = 0xFFFF;
            }
        });
        // The answer does not depend on the application asked for. It is 6 characters of number
        // followed by 30 of label, hence the length 36 set below; a change of either width must be
        // carried into that length.
        server.on(Req_Libelle, [](const Bloc_Echange&, Bloc_Echange& a) {
            conv_string_t7300(QStringLiteral("000540"), 6, a.Data);
            conv_string_t7300(QStringLiteral("Accueil"), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
    }

    // Shows the dialog modeless on `requete`, held in the editor's Tag.
    VEREMlst& ouvre(const QString& requete)
    {
        // The request must be in place before Show, because the dialog fills its fields from the
        // Tag of the form that Editeur points to.
        editeur().Tag = requete;
        VEREMlst& d = plat::formInstance<VEREMlst>()();
        d.Editeur = &editeur();
        d.Show();
        EXPECT_TRUE(waitFor([&] { return d.isVisible(); }));
        return d;
    }

    // Returns the 0-based position of the first checked option, or -1 if none is checked. The
    // lines count types from 1, so type 2 in a request is position 1 here.
    static int coche(const VEREMlst& d)
    {
        for (size_t i = 0; i < d.SSOtyp.size(); ++i) {
            if (d.SSOtyp[i]->isChecked())
                return static_cast<int>(i);
        }
        return -1;
    }

    // A QPointer becomes null when its form is destroyed, so it does not own the form or dangle
    // after an unload. editeur() dereferences it unchecked and may be called only while the form
    // exists.
    QPointer<plat::Form> editeur_;
    plat::Form& editeur() { return *editeur_; }
};

TEST(LigneDestinataire, RequestColumnsAndAnswerFieldsEndingAtTheirFirstNul)
{
    // The members go in the order number, label, type, then application, information and the two
    // references. In the request they start at columns 9, 39, 69, 79, 89, 99 and 129, after the
    // action letter at column 0.
    const Destinataire d{Numero20, Libelle24, 3, {540, 0, "REF 1", QString(20, u'x')}};
    EXPECT_EQ(Requete_Destinataire(u'M', d), Blancs({{0, "M"},
                                                     {9, Numero20},
                                                     {39, Libelle24},
                                                     {69, "3"},
                                                     {79, "540"},
                                                     {89, "0"},
                                                     {99, "REF 1"},
                                                     {129, QString(20, u'x')}}));
    // A new destination: type 1, no override.
    EXPECT_EQ(Requete_Destinataire(u'A', {}),
              Blancs({{0, "A"}, {69, "1"}, {79, "-1"}, {89, "-1"}}));

    // Numbers in an answer carry a leading blank when they are not negative, as in " 4" and "
    // 65535", while "-1" has none; the reader must take both forms. Column 99 is left NUL, so
    // reference 1 reads as empty although reference 2 follows it.
    const Reponse_Destinataire lu = Lit_Reponse_Destinataire(Nuls(200, {{0, "O"},
                                                                        {9, Numero20},
                                                                        {39, "Client"},
                                                                        {69, " 4"},
                                                                        {79, "-1"},
                                                                        {89, " 65535"},
                                                                        {129, "R2"}}));
    EXPECT_EQ(lu.Action, u'O');
    EXPECT_EQ(lu.Valeurs.Numero, Numero20);
    EXPECT_EQ(lu.Valeurs.Libelle, QStringLiteral("Client"));
    EXPECT_EQ(lu.Valeurs.Type, 4);
    EXPECT_EQ(lu.Valeurs.Avances.Application, -1);
    EXPECT_EQ(lu.Valeurs.Avances.Information, 65535);
    EXPECT_EQ(lu.Valeurs.Avances.Reference1, QString());
    EXPECT_EQ(lu.Valeurs.Avances.Reference2, QStringLiteral("R2"));
    EXPECT_EQ(Lit_Reponse_Destinataire(Nuls(200, {{0, "S"}})).Action, u'S');
    // The request still in the Tag (closed from the frame) changes nothing.
    EXPECT_EQ(Lit_Reponse_Destinataire(Requete_Destinataire(u'M', d)).Action, u'A');
    // An empty Tag counts as a cancel too. The letter A has two meanings: a new destination in a
    // request, a cancelled dialog in an answer.
    EXPECT_EQ(Lit_Reponse_Destinataire(QString()).Action, u'A');
}

// Checks how a request is spread over the controls. Types 1 to 4 select options 0 to 3, and the
// types tried outside that range (-1, 0 and 7) fall back to option 0. Delete is disabled for the
// new destination, action A, and enabled for M and even for the unknown X.
TEST_F(Destinataires, RequestLineFillsTheFieldsAndTheControls)
{
    // In the three lines built by Blancs, the application and information columns are left blank
    // and read as 0. That differs from a new destination, whose request spells out -1 for no
    // override.
    const struct
    {
        const char* nom;
        QString requete;
        QString numero;
        QString libelle;
        int type;
        bool supprimer;
        Parametres_Avances avances;
    } cases[] = {
        {"existing, type 2",
         Requete_Destinataire(u'M', {"0612345678", "Dupont", 2, {540, 12, "R1", "R2"}}),
         "0612345678",
         "Dupont",
         1,
         true,
         {540, 12, "R1", "R2"}},
        {"new", Requete_Destinataire(u'A', {}), "", "", 0, false, {-1, -1, {}, {}}},
        // The whole number and label: nothing cut.
        {"20 and 24 characters",
         Requete_Destinataire(u'M', {Numero20, Libelle24, 4, {}}),
         Numero20,
         Libelle24,
         3,
         true,
         {-1, -1, {}, {}}},
        {"type -1", Blancs({{0, "M"}, {9, "1"}, {69, "-1"}}), "1", "", 0, true, {0, 0, {}, {}}},
        {"type 0", Blancs({{0, "M"}, {9, "1"}, {69, "0"}}), "1", "", 0, true, {0, 0, {}, {}}},
        {"type 7", Blancs({{0, "X"}, {9, "1"}, {69, "7"}}), "1", "", 0, true, {0, 0, {}, {}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        VEREMlst& d = ouvre(c.requete);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Paramètres du destinataire"));
        EXPECT_EQ(d.SSOtyp[1]->text(), QStringLiteral("Tête de liste"));
        EXPECT_EQ(d.MaskEdBox1->text(), c.numero);
        EXPECT_EQ(d.MaskEdBox2->text(), c.libelle);
        EXPECT_EQ(coche(d), c.type);
        EXPECT_EQ(d.Type_Index(), c.type);
        EXPECT_EQ(d.SSCvalpar[2]->isEnabled(), c.supprimer);
        EXPECT_TRUE(d.SSCvalpar[0]->isEnabled());
        EXPECT_EQ(d.Avances().Application, c.avances.Application);
        EXPECT_EQ(d.Avances().Information, c.avances.Information);
        EXPECT_EQ(d.Avances().Reference1, c.avances.Reference1);
        EXPECT_EQ(d.Avances().Reference2, c.avances.Reference2);
        // Unloads this dialog alone: the editor has to survive, as the next case writes its
        // request into the same Tag.
        unloadAndFlush<VEREMlst>();
    }
    // Opening the dialog on a request must not cause an exchange with the server, even when an
    // application number such as 540 is given.
    EXPECT_TRUE(server.received().empty());
}

// Compares the whole 200-character Tag, so a stray blank or a leftover of the request in an unused
// column fails the case. Valide_Destinataire takes 0 for OK, 1 for cancel and 2 for delete; cancel
// and delete answer with their letter and nothing else.
TEST_F(Destinataires, EachActionAnswersItsBytesInTheEditorsTag)
{
    const QString existant =
        Requete_Destinataire(u'M', {"0612345678", "Dupont", 3, {540, 0, "R1", QString(20, u'r')}});
    const struct
    {
        const char* nom;
        QString requete;
        std::function<void(VEREMlst&)> action;
        QString reponse;
        int beeps;
    } cases[] = {
        {"OK on an existing one", existant, [](VEREMlst& d) { d.Valide_Destinataire(0); },
         Nuls(200, {{0, "O"},
                    {9, "0612345678"},
                    {39, "Dupont"},
                    {69, " 3"},
                    {79, " 540"},
                    {89, " 0"},
                    {99, "R1"},
                    {129, QString(20, u'r')}}),
         0},
        {"type 7 answers 1", Blancs({{0, "M"}, {9, "1"}, {69, "7"}, {79, "-1"}, {89, "-1"}}),
         [](VEREMlst& d) { d.Valide_Destinataire(0); },
         Nuls(200, {{0, "O"}, {9, "1"}, {69, " 1"}, {79, "-1"}, {89, "-1"}}), 0},
        {"new one typed, type clicked", Requete_Destinataire(u'A', {}),
         [](VEREMlst& d) {
             // 22 characters are typed into the number and 25 into the label below, and the
             // expected answer holds the first 20 and 24. The option clicked at position 3 is
             // answered as type 4.
             d.MaskEdBox1->setFocus();
             // Letters are taken; past 20 characters nothing more is.
             QTest::keyClicks(d.MaskEdBox1, Numero20 + QStringLiteral("99"));
             QTest::keyClicks(d.MaskEdBox2, Libelle24 + QStringLiteral("e"));
             d.SSOtyp[3]->click();
             d.Valide_Destinataire(0);
         },
         Nuls(200, {{0, "O"}, {9, Numero20}, {39, Libelle24}, {69, " 4"}, {79, "-1"}, {89, "-1"}}),
         0},
        {"blank number, OK", Requete_Destinataire(u'A', {}),
         [](VEREMlst& d) {
             // A number made of blanks counts as missing. OK then beeps once and answers A, as a
             // cancel would, and the label typed beside it is lost.
             d.MaskEdBox1->setText(QString(5, u' '));
             d.MaskEdBox2->setText(QStringLiteral("Libellé seul"));
             d.Valide_Destinataire(0);
         },
         Nuls(200, {{0, "A"}}), 1},
        {"Annuler", existant, [](VEREMlst& d) { d.Valide_Destinataire(1); }, Nuls(200, {{0, "A"}}),
         0},
        {"Supprimer", existant, [](VEREMlst& d) { d.Valide_Destinataire(2); },
         Nuls(200, {{0, "S"}}), 0},
        // Closed from its frame: no answer, the request stays.
        {"closed", existant, [](VEREMlst& d) { d.close(); }, existant, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // The expected beeps are counted from zero for each case, so the counter restarts here.
        hooks.beeps = 0;
        VEREMlst& d = ouvre(c.requete);
        // The action unloads the dialog, so d must not be used after this call; what follows looks
        // at the editor's Tag and at the form instance instead.
        c.action(d);
        EXPECT_EQ(editeur().Tag, c.reponse);
        EXPECT_EQ(hooks.beeps, c.beeps);
        EXPECT_FALSE(plat::formInstance<VEREMlst>().loaded());
        flushDeletions();
    }
}

TEST_F(Destinataires, AdvancedOptionsGoThroughTheAdvancedParametersDialog)
{
    // Starts with all four advanced values set, so that a value lost or wrongly kept shows up. The
    // OK answer leaves out reference 2, and "R2" must then become empty: an OK replaces the four
    // values together, while a cancel or a close keeps them all.
    const Destinataire actuel{"0612345678", "Dupont", 2, {540, 7, "ancienne", "R2"}};
    // The advanced parameters answered by hand, through their Tag.
    const auto repond = [](const QString& reponse) {
        // The answer is captured by value because the returned function runs later, inside the
        // modal dialog. The Tag is written before Hide, since hiding hands control back to the
        // opener, which then reads it.
        return [reponse](VEREAlst& a) {
            a.Tag = reponse;
            a.Hide();
        };
    };
    const struct
    {
        const char* nom;
        std::function<void(VEREAlst&)> reponse;
        Parametres_Avances attendu;
    } cases[] = {
        {"OK",
         repond(Nuls(128, {{0, "O"}, {49, "-1"}, {59, "44"}, {69, QString(20, u'n')}})),
         {-1, 44, QString(20, u'n'), {}}},
        {"Annuler", repond(Nuls(128, {{0, "A"}})), actuel.Avances},
        {"closed", [](VEREAlst& a) { a.close(); }, actuel.Avances},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        QString requete_avancee;
        // Starts as true so that the check after the dialogs fails if the inner function never got
        // as far as looking at the dialog.
        bool cache = true;
        Reponse_Destinataire lu;
        // Two modal dialogs are nested. Edite_Ligne_Destinataire returns, and lu is filled, once
        // the destination dialog has been answered by the OK at the end of the inner function.
        const bool vu = dansDialogue<VEREMlst>(
            [&] { lu = Edite_Ligne_Destinataire(editeur(), u'M', actuel); },
            [&](VEREMlst& d) {
                const bool avance = dansDialogue<VEREAlst>([&] { d.Ouvre_Options_Destinataire(); },
                                                           [&](VEREAlst& a) {
                                                               // The Tag is copied before the answer overwrites it.
                                                               // The part carried along from the request is eight
                                                               // blanks and then "0612", the first four digits of
                                                               // the number, since that field starts at column 9.
                                                               requete_avancee = a.Tag;
                                                               c.reponse(a);
                                                           });
                EXPECT_TRUE(avance);
                cache = !d.isVisible();
                EXPECT_FALSE(plat::formInstance<VEREAlst>().loaded());
                d.Valide_Destinataire(0);
            });
        ASSERT_TRUE(vu);
        EXPECT_FALSE(cache);
        // Mode "L", the request's columns 2-13 carried along.
        EXPECT_EQ(requete_avancee,
                  Requete_Param_Avances(u'L', Requete_Destinataire(u'M', actuel).mid(1, 12),
                                        actuel.Avances));
        ASSERT_EQ(lu.Action, u'O');
        EXPECT_EQ(lu.Valeurs.Numero, actuel.Numero);
        EXPECT_EQ(lu.Valeurs.Libelle, actuel.Libelle);
        EXPECT_EQ(lu.Valeurs.Type, 2);
        EXPECT_EQ(lu.Valeurs.Avances.Application, c.attendu.Application);
        EXPECT_EQ(lu.Valeurs.Avances.Information, c.attendu.Information);
        EXPECT_EQ(lu.Valeurs.Avances.Reference1, c.attendu.Reference1);
        EXPECT_EQ(lu.Valeurs.Avances.Reference2, c.attendu.Reference2);
        EXPECT_FALSE(plat::formInstance<VEREMlst>().loaded());
        flushDeletions();
    }
}

// A call list's application and information are 32-bit; the lines carry 6
// characters of a number. Whatever they hold comes back as given through the
// destination's OK, directly or after the advanced parameters were answered
// with Annuler or with an untouched OK, and the advanced parameters show it
// whole (-1 as an empty box). An edit of one box changes its own value only.
TEST_F(Destinataires, ThirtyTwoBitValuesComeBackAsGivenUnlessTheirBoxIsEdited)
{
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    // The pairs lie on both sides of six characters: 999999 and -99999 fill them exactly, 1000000
    // and -100000 need seven, and the 32-bit minimum needs eleven. -1 is included because it also
    // stands for an empty box, and 0 because it must not be confused with it.
    const std::pair<int32_t, int32_t> valeurs[] = {
        {Max, Min}, {100000, Max}, {-100000, 1000000}, {Min, 100000},   {65535, 65535},
        {-1, -1},   {0, 0},        {999999, -99999},   {-32768, 32767},
    };
    // With Non the advanced parameters are not opened at all, so the function passed as dans does
    // not run.
    enum class Avancees
    {
        Non,
        Annuler,
        OK
    };
    // The destination opened on `v`, the advanced parameters answered as
    // `avancees` after `dans` ran in them, then the destination's OK.
    const auto edite = [this](const Parametres_Avances& v, Avancees avancees,
                              const std::function<void(VEREAlst&)>& dans) {
        const Destinataire actuel{"0612345678", "Dupont", 2, v};
        Reponse_Destinataire lu;
        const bool vu = dansDialogue<VEREMlst>(
            [&] { lu = Edite_Ligne_Destinataire(editeur(), u'M', actuel); },
            [&](VEREMlst& d) {
                if (avancees != Avancees::Non) {
                    const bool avance = dansDialogue<VEREAlst>(
                        [&] { d.Ouvre_Options_Destinataire(); },
                        [&](VEREAlst& a) {
                            // Waits for the dialog to have its title before dans reads or types in
                            // its boxes, so that it does not act on boxes still to be filled.
                            EXPECT_TRUE(waitFor([&] { return !a.windowTitle().isEmpty(); }));
                            dans(a);
                            a.Valide_Param_Avances(avancees == Avancees::OK ? 0 : 1);
                        });
                    EXPECT_TRUE(avance);
                }
                d.Valide_Destinataire(0);
            });
        EXPECT_TRUE(vu);
        EXPECT_EQ(lu.Action, u'O');
        flushDeletions();
        return lu.Valeurs.Avances;
    };
    for (const auto& paire : valeurs) {
        const int32_t application = paire.first;
        const int32_t information = paire.second;
        SCOPED_TRACE(std::to_string(application) + " " + std::to_string(information));
        const Parametres_Avances v{application, information, "R1", "R2"};
        // What the box should show for a value: nothing for -1, otherwise all its digits, for
        // example "-2147483648".
        const auto montre = [](int32_t n) { return n == -1 ? QString() : QString::number(n); };
        for (const Avancees a : {Avancees::Non, Avancees::Annuler, Avancees::OK}) {
            SCOPED_TRACE(static_cast<int>(a));
            const Parametres_Avances lu = edite(v, a, [&](VEREAlst& dlg) {
                EXPECT_EQ(dlg.MaskEdBox1->text(), montre(application));
                EXPECT_EQ(dlg.MaskEdBox2->text(), montre(information));
            });
            EXPECT_EQ(lu.Application, application);
            EXPECT_EQ(lu.Information, information);
            EXPECT_EQ(lu.Reference1, QStringLiteral("R1"));
            EXPECT_EQ(lu.Reference2, QStringLiteral("R2"));
        }
    }

    // One box typed over (entered, typed, left) in the advanced parameters.
    const Parametres_Avances v{Max, Min, "R1", "R2"};
    // Selecting the old text makes the typed keys replace it; otherwise "540" would be added to
    // the digits already in the box.
    const auto tape = [](VEREAlst& a, QLineEdit* champ, const char* touches) {
        champ->setFocus();
        a.Champ_GotFocus(champ);
        champ->selectAll();
        QTest::keyClicks(champ, QString::fromLatin1(touches));
        a.Champ_LostFocus(champ);
    };
    const struct
    {
        const char* nom;
        std::function<void(VEREAlst&)> dans;
        Parametres_Avances attendu;
    } edits[] = {
        {"application", [&](VEREAlst& a) { tape(a, a.MaskEdBox1, "540"); }, {540, Min, "R1", "R2"}},
        {"information", [&](VEREAlst& a) { tape(a, a.MaskEdBox2, "12"); }, {Max, 12, "R1", "R2"}},
        {"information emptied",
         [&](VEREAlst& a) {
             // The box is emptied without the entering and leaving calls that tape() makes, so the
             // OK itself has to notice the edit. An emptied box gives -1, not 0.
             a.MaskEdBox2->selectAll();
             QTest::keyClick(a.MaskEdBox2, Qt::Key_Delete);
         },
         {Max, -1, "R1", "R2"}},
        {"reference 1",
         [&](VEREAlst& a) { tape(a, a.MEBref[0], "Nord"); },
         {Max, Min, "Nord", "R2"}},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.nom);
        const Parametres_Avances lu = edite(v, Avancees::OK, e.dans);
        EXPECT_EQ(lu.Application, e.attendu.Application);
        EXPECT_EQ(lu.Information, e.attendu.Information);
        EXPECT_EQ(lu.Reference1, e.attendu.Reference1);
        EXPECT_EQ(lu.Reference2, e.attendu.Reference2);
    }
}

// The number and the label are kept in the server's code page: a character
// outside it is refused by name when the field is left, and the text before
// editing comes back; OK by its key, with no field left, keeps the dialog.
TEST_F(Destinataires, TextsTheServerCannotStoreAreRefusedByName)
{
    // Covers two separate checks: one when a field is left, which restores its text, and one at
    // OK, which keeps the dialog open and leaves the request in the Tag.
    const QString requete =
        Requete_Destinataire(u'M', {"0612345678", "Dupont", 2, {540, 12, "R1", "R2"}});
    VEREMlst& d = ouvre(requete);
    for (QLineEdit* champ : {d.MaskEdBox1, d.MaskEdBox2}) {
        SCOPED_TRACE(champ == d.MaskEdBox1 ? "number" : "label");
        const QString avant = champ->text();
        // Cleared for each field, so that the count of one message below belongs to this field
        // alone.
        hooks.shown.clear();
        typeInField(champ, QStringLiteral("Łódź 1"), Qt::ActiveWindowFocusReason);
        ASSERT_EQ(hooks.shown.size(), 1u);
        // The message lists just the characters that cannot be stored, side by side: of "Łódź 1"
        // it names Ł and ź, while ó passes.
        EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("Łź")));
        EXPECT_EQ(champ->text(), avant);
    }
    // setText changes the field without leaving it, so the check on leaving does not run and OK
    // must refuse the text by itself.
    d.MaskEdBox2->setText(QStringLiteral("Łódź"));
    d.Valide_Destinataire(0);
    EXPECT_TRUE(plat::formInstance<VEREMlst>().loaded());
    EXPECT_EQ(editeur().Tag, requete);
    // Accents and the euro sign do belong to the code page, so this label goes through. It is six
    // characters long and is read back whole from column 39 of the answer.
    d.MaskEdBox2->setText(QStringLiteral("Café €"));
    d.Valide_Destinataire(0);
    EXPECT_EQ(editeur().Tag.mid(39, 6), QStringLiteral("Café €"));
}

} // namespace
