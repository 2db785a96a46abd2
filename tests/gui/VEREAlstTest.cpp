// The advanced parameters dialog: the request line it reads, the answer
// line it writes, the look-ups of its application field and its picker.

#include "support/ScriptedSession.h"

#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "campaigns/FaaLstDs.h"
#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"

namespace {

// Applications 5, 540 and 570 exist, with the reference number + 1000.
QString Nom_Appli(int numero)
{
    // Serves both the scripted answers and the expected texts, so a name checked in a test is the
    // one the server gave: 540 is "Accueil", 570 is "Appli 570".
    return numero == 540 ? QStringLiteral("Accueil") : QStringLiteral("Appli %1").arg(numero);
}

// A line of `n` NULs with texts written at 0-based columns.
QString Nuls(int n, std::initializer_list<std::pair<int, QString>> textes)
{
    // Each text replaces as many NULs as it has characters, so the line keeps its length as long
    // as every text ends before column n. Nuls(6, {{0, "-1"}}) gives "-1" and four NULs; a text
    // running past the end would lengthen the line and spoil whole-line comparisons.
    QString l(n, QChar(u'\0'));
    for (const auto& [colonne, texte] : textes)
        l.replace(colonne, texte.size(), texte);
    return l;
}

// Scripts the three requests these tests expect: existence, name and list. The numbers must agree
// across the handlers, because the reference returned by one is the key sent to the next.
class Avances : public ScriptedSession
{
protected:
    void SetUp() override
    {
        // The base set-up comes first; the handlers below are then added to its server for the
        // test about to run.
        ScriptedSession::SetUp();
        Reinitialise_Module1();
        // A known number returns its reference in Val_Retour, so 540 gives 1540. Any other, such
        // as the 592 and 9 used below, gets status 1 with an error code, which is what leads to
        // the stars or to the offer of creation.
        server.on(Req_Existe, [](const Bloc_Echange& r, Bloc_Echange& a) {
            const int32_t n = r.Entete.Ident_Objet;
            if (n == 5 || n == 540 || n == 570) {
                a.Entete.Val_Retour = n + 1000;
            } else {
                a.Entete.Statut = 1;
                a.Entete.code_err = 0xFFFF;
            }
        });
        server.on(Req_Libelle, [](const Bloc_Echange& r, Bloc_Echange& a) {
            // The name is asked by reference, not by application number: 1540 comes in and 540 is
            // recovered from it. A look-up therefore needs the existence answer first.
            const int32_t numero = r.Entete.Ident_Objet - 1000;
            // The answer is 36 bytes: the number on six digits, "000540", then the name on 30 from
            // offset 6.
            conv_string_t7300(QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')), 6, a.Data);
            conv_string_t7300(Nom_Appli(numero), 30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // The picker's applications: 540 and 570.
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            // The entries are laid directly over the data area, one after the other, so the length
            // announced below must cover both of them.
            auto* e = reinterpret_cast<Entree_Liste*>(a.Data);
            const int numeros[] = {540, 570};
            for (int i = 0; i < 2; ++i) {
                // Numbers and references are zero-filled to six digits: application 540 is listed
                // as "000540" with reference "001540".
                conv_string_t7300(QStringLiteral("%1").arg(numeros[i], 6, 10, QLatin1Char('0')), 6,
                                  e[i].Numero);
                conv_string_t7300(Nom_Appli(numeros[i]).leftJustified(30), 30, e[i].Nom);
                conv_string_t7300(
                    QStringLiteral("%1").arg(numeros[i] + 1000, 6, 10, QLatin1Char('0')), 6,
                    e[i].Reference);
            }
            a.Entete.Val_Retour = 0;
            // Two matches the number of entries filled above, and the picker test waits for
            // exactly that many rows.
            a.Entete.Val_Retour2 = 2;
            a.Entete.Nb_Max = 157;
            a.Entete.Lg_Data = 2 * 52;
        });
    }

    // Shows the dialog on `requete`, modeless, once it has filled its fields.
    VEREAlst& ouvre(const QString& requete)
    {
        // Cleared before the dialog opens, so that codes() afterwards lists only what this opening
        // asked.
        server.clearLog();
        VEREAlst& d = plat::formInstance<VEREAlst>()();
        // Tag carries the request in and, after OK or Annuler, the answer out. It has to be set
        // before Show, since the fields are filled from it.
        d.Tag = requete;
        d.Show();
        // The title tells that the fill has happened and the hourglass that no exchange is still
        // running. Without both, a test could read half-filled fields or type while an answer is
        // pending.
        EXPECT_TRUE(waitFor([&] { return !d.windowTitle().isEmpty() && !plat::hourglass(); }));
        return d;
    }

    // The operator enters the field, types `texte` over it and leaves.
    static void saisit(VEREAlst& d, QLineEdit* champ, const QString& texte)
    {
        // setText raises no focus event, so both handlers are called by hand. The order matters:
        // the first marks the value before editing, the second checks the new one against it and
        // may put the old one back.
        d.Champ_GotFocus(champ);
        champ->setText(texte);
        d.Champ_LostFocus(champ);
    }

    // Request codes in order of arrival, so a comparison checks their sequence as well as their
    // number.
    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const Bloc_Echange& b : server.received())
            c.push_back(b.Entete.Code_Requete);
        return c;
    }
};

TEST(ParamAvancesLignes, RequestColumnsAndAnswerFieldsEndingAtTheirFirstNul)
{
    // The mode takes column 0 and the object text the next 12, so "M 3 ABCDEFGHIJ" loses its last
    // two letters. Numbers stand at 49 and 59 with a leading place for the sign: 540 is written "
    // 540  " and -1 is "-1    ". References take 20 columns from 69 and 99, and the gaps are
    // spaces.
    const Parametres_Avances p{540, 0, QStringLiteral("REF 1"), QString(20, u'x')};
    const QString r = Requete_Param_Avances(u'L', QStringLiteral("M 3 ABCDEFGHIJ"), p);
    ASSERT_EQ(r.size(), 200);
    EXPECT_EQ(r.left(13), QStringLiteral("LM 3 ABCDEFGH"));
    EXPECT_EQ(r.mid(49, 6), QStringLiteral(" 540  "));
    EXPECT_EQ(r.mid(59, 6), QStringLiteral(" 0    "));
    EXPECT_EQ(r.mid(69, 20), QStringLiteral("REF 1").leftJustified(20));
    EXPECT_EQ(r.mid(99, 20), QString(20, u'x'));
    EXPECT_EQ(r.mid(13, 36), QString(36, u' '));
    EXPECT_EQ(Requete_Param_Avances(u'D', QString(), {}).mid(49, 16),
              QStringLiteral("-1        -1    "));

    // The answer uses the same columns but is filled with NULs, which end each value: "570" at 49
    // stops at column 52. A reference of 20 characters fills its field and must be read whole.
    const auto lu = Lit_Reponse_Avances(
        Nuls(128, {{0, "O"}, {49, "570"}, {59, "-1"}, {69, "A B"}, {99, QString(20, u'y')}}));
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Application, 570);
    EXPECT_EQ(lu->Information, -1);
    EXPECT_EQ(lu->Reference1, QStringLiteral("A B"));
    EXPECT_EQ(lu->Reference2, QString(20, u'y'));
    // Only "O" yields values. "A" gives none even with a number in the line, and an empty line is
    // handled like a cancel.
    EXPECT_FALSE(Lit_Reponse_Avances(Nuls(128, {{0, "A"}, {49, "570"}})));
    EXPECT_FALSE(Lit_Reponse_Avances(QString()));
}

TEST_F(Avances, RequestLineFillsTheFieldsAndTheModeEnablesTheReferences)
{
    const QString liste = QStringLiteral("Paramètres avancés de la liste");
    const QString destinataire = QStringLiteral("Paramètres avancés du destinataire");
    const struct
    {
        // Mode 'D' is the list's own form, with its title and the references disabled; the three
        // other modes tried, blank and an arbitrary 'x' included, give the recipient's form.
        QChar mode;
        Parametres_Avances valeurs;
        QString titre;
        bool references;
        QString application;
        QString nom;
        QString information;
        // What opening must ask, in order. -1 leaves the box empty and asks nothing; 540 is
        // checked then named; 592 fails the check, so its name is never requested.
        std::vector<int> requetes;
    } cases[] = {
        {u'D', {540, 12, {}, {}}, liste, false, "540", "Accueil", "12", {Req_Existe, Req_Libelle}},
        {u'L', {-1, -1, "Client fidèle", "Nord"}, destinataire, true, "", "", "", {}},
        {u' ',
         {5, 65535, {}, {}},
         destinataire,
         true,
         "5",
         "Appli 5",
         "65535",
         {Req_Existe, Req_Libelle}},
        // Unknown to the server: its number stays, stars beside it.
        {u'x', {592, 0, {}, {}}, destinataire, true, "592", QString(16, u'*'), "0", {Req_Existe}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString(c.mode).toStdString());
        VEREAlst& d = ouvre(Requete_Param_Avances(c.mode, QString(), c.valeurs));
        EXPECT_EQ(d.windowTitle(), c.titre);
        EXPECT_EQ(d.Label1->text().contains(QStringLiteral("pour cette liste")), !c.references);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(d.MEBref[static_cast<size_t>(i)]->isEnabled(), c.references);
            EXPECT_EQ(d.MEBref[static_cast<size_t>(i)]->text(),
                      i == 0 ? c.valeurs.Reference1 : c.valeurs.Reference2);
        }
        EXPECT_EQ(Chiffres_De(d.MaskEdBox1->displayText()), c.application);
        EXPECT_EQ(d.Label5->text().trimmed(), c.nom);
        // 0 is shown as "0" while -1 shows nothing, which keeps a real zero apart from no value.
        EXPECT_EQ(Chiffres_De(d.MaskEdBox2->displayText()), c.information);
        EXPECT_EQ(codes(), c.requetes);
        // The check carries the application number itself, not the reference.
        if (!c.requetes.empty()) {
            EXPECT_EQ(server.received()[0].Entete.Ident_Objet, c.valeurs.Application);
        }
        // The form is a single instance: unloading it gives the next case a fresh dialog, and ends
        // the life of the reference d.
        unloadAndFlush<VEREAlst>();
    }
    // Even the unknown application is reported by its stars alone, without a message box.
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Avances, EachActionAnswersItsBytes)
{
    const struct
    {
        const char* nom;
        QChar mode;
        Parametres_Avances valeurs;
        std::function<void(VEREAlst&)> action;
        // The whole answer of 128 characters, compared exactly, so a stray space or a leftover of
        // the request would fail the case.
        QString reponse;
        int beeps;
    } cases[] = {
        {"OK on no override",
         u'L',
         {},
         [](VEREAlst& d) { d.Valide_Param_Avances(0); },
         Nuls(128, {{0, "O"}, {49, "-1"}, {59, "-1"}}),
         0},
        {"Annuler",
         u'L',
         {540, 3, "R1", "R2"},
         [](VEREAlst& d) { d.Valide_Param_Avances(1); },
         Nuls(128, {{0, "A"}}),
         0},
        {"list mode",
         u'D',
         {540, 3, {}, {}},
         [](VEREAlst& d) { d.Valide_Param_Avances(0); },
         Nuls(128, {{0, "O"}, {49, "540"}, {59, "3"}}),
         0},
        {"references typed",
         u'L',
         {-1, -1, "R1", {}},
         [](VEREAlst& d) {
             // Leading blanks belong to the reference and must come back, so the answer has them
             // from column 69.
             d.MEBref[0]->setText(QStringLiteral("  blancs en tête"));
             // A longer reference is not taken past its 20 characters.
             d.MEBref[1]->setFocus();
             // Real keys are needed here to meet the field's own limit: of 30 letters 20 stay, and
             // the case expects no beep for the rest.
             QTest::keyClicks(d.MEBref[1], QString(30, u'r'));
             d.Valide_Param_Avances(0);
         },
         Nuls(
             128,
             {{0, "O"}, {49, "-1"}, {59, "-1"}, {69, "  blancs en tête"}, {99, QString(20, u'r')}}),
         0},
        {"application cleared",
         u'L',
         {540, 7, {}, {}},
         [](VEREAlst& d) {
             // An emptied box means no application: the name goes at once and the answer holds -1,
             // while the information keeps its 7.
             saisit(d, d.MaskEdBox1, QString());
             EXPECT_EQ(d.Label5->text(), QString());
             d.Valide_Param_Avances(0);
         },
         Nuls(128, {{0, "O"}, {49, "-1"}, {59, "7"}}),
         0},
        {"65536 refused",
         u'L',
         {-1, 12, {}, {}},
         [](VEREAlst& d) {
             // One above the highest value taken, 65535. Leaving the field beeps once and brings
             // back 12, which OK then answers.
             saisit(d, d.MaskEdBox2, QStringLiteral("65536"));
             d.Valide_Param_Avances(0);
         },
         Nuls(128, {{0, "O"}, {49, "-1"}, {59, "12"}}),
         1},
        {"65535 taken",
         u'L',
         {-1, 12, {}, {}},
         [](VEREAlst& d) {
             saisit(d, d.MaskEdBox2, QStringLiteral("65535"));
             d.Valide_Param_Avances(0);
         },
         Nuls(128, {{0, "O"}, {49, "-1"}, {59, "65535"}}),
         0},
        {"information cleared",
         u'L',
         {-1, 12, {}, {}},
         [](VEREAlst& d) {
             // Emptying the information also answers -1, not 0 and not the former 12.
             saisit(d, d.MaskEdBox2, QString());
             d.Valide_Param_Avances(0);
         },
         Nuls(128, {{0, "O"}, {49, "-1"}, {59, "-1"}}),
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // The beep count runs on from one case to the next unless it is reset.
        hooks.beeps = 0;
        VEREAlst& d = ouvre(Requete_Param_Avances(c.mode, QStringLiteral("M 1"), c.valeurs));
        c.action(d);
        // OK and Annuler both only hide the dialog, so the answer can still be read from Tag; it
        // must be read before the unload below.
        EXPECT_EQ(d.Tag, c.reponse);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(hooks.beeps, c.beeps);
        unloadAndFlush<VEREAlst>();
    }
}

TEST_F(Avances, ATypedApplicationIsCheckedNamedOrPutBack)
{
    VEREAlst& d = ouvre(Requete_Param_Avances(u'L', QString(), {540, -1, {}, {}}));
    // Another existing one: checked, then named.
    server.clearLog();
    saisit(d, d.MaskEdBox1, QStringLiteral("570"));
    // The pair is asked twice for one edit. Within each pair the check comes first, since it
    // supplies the reference 1570 that the name request needs.
    EXPECT_EQ(codes(), (std::vector<int>{Req_Existe, Req_Libelle, Req_Existe, Req_Libelle}));
    EXPECT_EQ(d.MaskEdBox1->displayText(), QStringLiteral("570"));
    EXPECT_EQ(d.Label5->text().trimmed(), QStringLiteral("Appli 570"));
    // Left unchanged: nothing asked.
    server.clearLog();
    // The text on leaving equals the text on entering, so the field is not checked again.
    saisit(d, d.MaskEdBox1, QStringLiteral("570"));
    EXPECT_TRUE(server.received().empty());
    // A missing one whose creation is declined: the number before editing.
    QString offert;
    // The first function blocks inside the creation dialog that leaving the field opens; the
    // second runs on that dialog meanwhile. The result tells whether the dialog appeared at all.
    const bool vu = dansDialogue<FCreate>([&] { saisit(d, d.MaskEdBox1, QStringLiteral("592")); },
                                          [&offert](FCreate& c) {
                                              // The number offered for creation is copied here,
                                              // while the dialog is still open.
                                              offert = c.Tag;
                                              c.Bouton_Click(1);
                                          });
    EXPECT_TRUE(vu);
    EXPECT_EQ(offert, QStringLiteral("592"));
    EXPECT_EQ(d.MaskEdBox1->displayText(), QStringLiteral("570"));
    EXPECT_EQ(d.Label5->text().trimmed(), QStringLiteral("Appli 570"));
    // Typed into an empty field and declined: empty again, no name.
    saisit(d, d.MaskEdBox1, QString());
    dansDialogue<FCreate>([&] { saisit(d, d.MaskEdBox1, QStringLiteral("9")); },
                          [](FCreate& c) { c.Bouton_Click(1); });
    EXPECT_EQ(Chiffres_De(d.MaskEdBox1->displayText()), QString());
    EXPECT_EQ(d.Label5->text(), QString());
    d.Valide_Param_Avances(0);
    // The declined 9 leaves no trace: the answer holds -1 ended by NULs, as for a box never
    // filled.
    EXPECT_EQ(d.Tag.mid(49, 6), Nuls(6, {{0, "-1"}}));
}

TEST_F(Avances, APickedApplicationKeepsWhatWasTypedElsewhere)
{
    VEREAlst& d = ouvre(Requete_Param_Avances(u'L', QString(), {540, 3, "ancienne", {}}));
    // Both edits differ from the request, "ancienne" and 3, so a picker that refilled the dialog
    // from its Tag would be caught.
    d.MEBref[0]->setText(QStringLiteral("nouvelle"));
    saisit(d, d.MaskEdBox2, QStringLiteral("44"));
    server.clearLog();
    const bool vu = dansDialogue<FaaLstDs>(
        [&] { d.Choisit_Application_Avancee(); },
        [](FaaLstDs& p) {
            // The rows arrive by an exchange of their own. Choosing before both are there would
            // select nothing.
            EXPECT_TRUE(waitFor([&] { return p.List_Ds[0]->count() == 2 && !plat::hourglass(); }));
            // Row 1 is the second entry, application 570.
            p.List_Ds[0]->setCurrentRow(1);
            p.Bouton_Click(0);
        });
    ASSERT_TRUE(vu);
    // The picker gone, the dialog is the active window again.
    d.activateWindow();
    // Getting the focus back may run the field handlers. The wait and the event pass let any
    // request they would send reach the log before the look-ups are counted.
    EXPECT_TRUE(waitFor([&] { return d.isActiveWindow(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received().front().Entete.Code_Requete, Req_Liste_Objets);
    EXPECT_EQ(server.received().front().Entete.Type_Objet, 2);
    // The picker's line named it: no look-up.
    EXPECT_EQ(server.count(Req_Existe), 0);
    EXPECT_EQ(d.MaskEdBox1->displayText(), QStringLiteral("570"));
    EXPECT_EQ(d.Label5->text().trimmed(), QStringLiteral("Appli 570"));
    EXPECT_FALSE(plat::formInstance<FaaLstDs>().loaded());
    d.Valide_Param_Avances(0);
    // The picked number, the typed information and the typed reference go out together, and the
    // second reference stays empty.
    EXPECT_EQ(d.Tag, Nuls(128, {{0, "O"}, {49, "570"}, {59, "44"}, {69, "nouvelle"}}));

    // A cancelled picker changes nothing.
    unloadAndFlush<VEREAlst>();
    // The unload above ended the first dialog, so d must not be used from here on; e is the new
    // instance.
    VEREAlst& e = ouvre(Requete_Param_Avances(u'L', QString(), {540, -1, {}, {}}));
    dansDialogue<FaaLstDs>([&] { e.Choisit_Application_Avancee(); },
                           [](FaaLstDs& p) { p.Bouton_Click(1); });
    EXPECT_EQ(e.MaskEdBox1->displayText(), QStringLiteral("540"));
    EXPECT_EQ(e.Label5->text().trimmed(), QStringLiteral("Accueil"));
}

// Acts on the dialog once its fields are filled, from the dialog's own
// loop: a wait inside this callback could run beneath nothing but the
// fill's own exchange, still waiting for its answer, and never see it end.
void quandRempli(VEREAlst& d, const std::function<void(VEREAlst&)>& action, QDeadlineTimer fin)
{
    // The title is set by the fill, so a non-empty one means that the fields can be used.
    if (!d.windowTitle().isEmpty()) {
        action(d);
        return;
    }
    // The caller is blocked until the dialog ends. Closing it turns a fill that never comes into a
    // failed test instead of a hang.
    if (fin.hasExpired()) {
        ADD_FAILURE() << "the dialog was never filled";
        d.close();
        return;
    }
    // With the dialog as context, the timer is dropped if the dialog is destroyed, so d is not
    // used after its end. The action is copied because the caller's may be gone by then; the
    // deadline is a fixed instant, so copying it at each retry does not extend it.
    QTimer::singleShot(10, &d, [&d, action, fin] { quandRempli(d, action, fin); });
}

TEST_F(Avances, CallersGetTheValuesOnOkOnly)
{
    const Parametres_Avances actuels{540, 3, "R1", {}};
    const struct
    {
        const char* nom;
        std::function<void(VEREAlst&)> action;
        // Empty when the caller must get nothing: closing the window counts as a cancel.
        std::optional<int32_t> information;
    } cases[] = {
        {"OK", [](VEREAlst& d) { d.Valide_Param_Avances(0); }, 3},
        {"Annuler", [](VEREAlst& d) { d.Valide_Param_Avances(1); }, std::nullopt},
        {"closed", [](VEREAlst& d) { d.close(); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        QString requete;
        std::optional<Parametres_Avances> lu;
        const bool vu = dansDialogue<VEREAlst>(
            [&] { lu = Param_Avances(u'L', QStringLiteral("M 2"), actuels); },
            [&](VEREAlst& d) {
                // Param_Avances unloads the form before returning, so the request line has to be
                // copied while the dialog is up.
                requete = d.Tag;
                quandRempli(d, c.action, QDeadlineTimer(5000));
            });
        ASSERT_TRUE(vu);
        EXPECT_EQ(requete, Requete_Param_Avances(u'L', QStringLiteral("M 2"), actuels));
        EXPECT_FALSE(plat::formInstance<VEREAlst>().loaded());
        // Fatal on a mismatch, because the checks below read the expected value whenever a result
        // came back.
        ASSERT_EQ(lu.has_value(), c.information.has_value());
        if (lu) {
            EXPECT_EQ(lu->Application, 540);
            EXPECT_EQ(lu->Information, *c.information);
            EXPECT_EQ(lu->Reference1, QStringLiteral("R1"));
            EXPECT_EQ(lu->Reference2, QString());
        }
        // Deletions left pending by the closed dialog are carried out before the next case opens
        // its own.
        flushDeletions();
    }
}

// Both callers (the call-list entry in mode "D", the destination in mode
// "L") get back, on an untouched OK, the values they gave, whole, whatever
// the boxes' digits; an edit changes its own value only, and keys past a
// box's digits are refused.
TEST_F(Avances, UntouchedValuesComeBackAsTheyCameAndAnEditChangesItsOwn)
{
    const struct
    {
        const char* nom;
        int32_t application, information;
        // The operator's keys: into the application box, the information
        // box, each after End or over the whole text (null: left alone).
        const char* appli_fin;
        const char* info_tout;
        // Expected results. Untouched, even 99999 and -32768 come back whole, so the answer cannot
        // be a plain re-reading of the boxes. For "65536" typed over 65535, the keys 6, 5, 5 and 3
        // are taken and the last 6 is refused with one beep, leaving 6553.
        int32_t application_lue, information_lue;
        int beeps;
    } cases[] = {
        {"none", -1, -1, nullptr, nullptr, -1, -1, 0},
        {"zeros", 0, 0, nullptr, nullptr, 0, 0, 0},
        {"65535 in both", 65535, 65535, nullptr, nullptr, 65535, 65535, 0},
        {"negatives other than -1", -5, -32768, nullptr, nullptr, -5, -32768, 0},
        {"longer than the boxes", 99999, 99999, nullptr, nullptr, 99999, 99999, 0},
        {"End, 5 in a box showing 65535", 65535, 3, "5", nullptr, 65535, 3, 1},
        {"information retyped", 65535, 65535, nullptr, "42", 65535, 42, 0},
        {"information past the field", 65535, 65535, nullptr, "65536", 65535, 6553, 1},
    };
    // Every case runs in both modes, as the values must survive whether or not the references are
    // enabled.
    for (const QChar mode : {u'D', u'L'}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(1, static_cast<char>(mode.unicode())) + " " + c.nom);
            hooks.beeps = 0;
            const Parametres_Avances actuels{c.application, c.information, {}, {}};
            std::optional<Parametres_Avances> lu;
            const bool vu = dansDialogue<VEREAlst>(
                [&] { lu = Param_Avances(mode, QStringLiteral("M 2"), actuels); },
                [&](VEREAlst& d) {
                    quandRempli(
                        d,
                        [&](VEREAlst& dd) {
                            // A null leaves the box without even a focus call, so its value counts
                            // as untouched.
                            if (c.appli_fin) {
                                dd.Champ_GotFocus(dd.MaskEdBox1);
                                // The cursor goes to the end with nothing selected, so the 5 would
                                // be appended to 65535. It is refused with one beep, and the
                                // original value is answered.
                                dd.MaskEdBox1->end(false);
                                QTest::keyClicks(dd.MaskEdBox1, QString::fromLatin1(c.appli_fin));
                                dd.Champ_LostFocus(dd.MaskEdBox1);
                            }
                            if (c.info_tout) {
                                dd.Champ_GotFocus(dd.MaskEdBox2);
                                // With the whole text selected, the first key replaces it: "42"
                                // gives 42, not 6553542.
                                dd.MaskEdBox2->selectAll();
                                QTest::keyClicks(dd.MaskEdBox2, QString::fromLatin1(c.info_tout));
                                dd.Champ_LostFocus(dd.MaskEdBox2);
                            }
                            dd.Valide_Param_Avances(0);
                        },
                        QDeadlineTimer(5000));
                });
            ASSERT_TRUE(vu);
            ASSERT_TRUE(lu.has_value());
            EXPECT_EQ(lu->Application, c.application_lue);
            EXPECT_EQ(lu->Information, c.information_lue);
            EXPECT_EQ(hooks.beeps, c.beeps);
            flushDeletions();
        }
    }
}

// The references are kept in the server's code page: a character outside it
// is refused by name when the field is left, and the text before editing
// comes back; OK by its key, with no field left, keeps the dialog.
TEST_F(Avances, ReferencesTheServerCannotStoreAreRefusedByName)
{
    const QString requete = Requete_Param_Avances(u'L', QString(), {-1, -1, "Client", "Nord"});
    VEREAlst& d = ouvre(requete);
    // Each reference is tried in turn, and its own former text, "Client" or "Nord", must return.
    for (QLineEdit* champ : d.MEBref) {
        const QString avant = champ->text();
        SCOPED_TRACE(avant.toStdString());
        hooks.shown.clear();
        typeInField(champ, QStringLiteral("Łódź"));
        ASSERT_EQ(hooks.shown.size(), 1u);
        // The message names only the characters that cannot be stored: of "Łódź", the ó and the d
        // are accepted.
        EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("Łź")));
        EXPECT_EQ(champ->text(), avant);
    }
    // Set without leaving the field, so only the check made by OK can stop it.
    d.MEBref[1]->setText(QStringLiteral("Łódź"));
    d.Valide_Param_Avances(0);
    EXPECT_TRUE(d.isVisible());
    // Tag still holds the request: a refused OK writes no part of an answer.
    EXPECT_EQ(d.Tag, requete);
    // Accents and the euro sign are in the code page, so the same dialog now accepts OK and
    // closes.
    d.MEBref[1]->setText(QStringLiteral("Été €"));
    d.Valide_Param_Avances(0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.Tag.contains(QStringLiteral("Été €")));
}

} // namespace
