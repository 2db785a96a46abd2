// The call-list entry dialog of the descriptor editor: the request line it
// reads, the answer line it writes, the advanced parameters it opens, and
// what the editor makes of the answer in the record and the grid.

#include "support/ScriptedSession.h"

#include <cstring>
#include <functional>

#include <QFocusEvent>
#include <QTest>

#include "campaigns/FaaLstDs.h"
#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VEREPlst.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Fenetres.h"

namespace {

// A line of `n` NULs with texts written at 0-based columns.
QString Nuls(int n, std::initializer_list<std::pair<int, QString>> textes)
{
    // Texts overwrite NULs in place, so the line keeps its length of n as long as column plus text
    // size stays within n. Nuls(128, {{0, "O"}, {1, "VIP"}}) gives O, V, I, P and then 124 NULs.
    QString l(n, QChar(u'\0'));
    for (const auto& [colonne, texte] : textes)
        l.replace(colonne, texte.size(), texte);
    return l;
}

// A line as a failure shows it: each NUL as a middle dot.
std::string Lisible(const QString& ligne)
{
    QString l = ligne;
    l.replace(QChar(u'\0'), QChar(0xB7));
    return l.toStdString();
}

// Builds one list entry; -1 for appli or info means none. It starts from a zeroed record because
// the editor tests compare entries with memcmp, so a field not set here has to be zero on both
// sides.
Entree_Descr Liste(const QString& nom, int16_t type = 1, int32_t appli = -1, int32_t info = -1)
{
    Entree_Descr e{};
    conv_string_byte(nom, Largeur_Nom_Campagne, e.Nom_Liste);
    e.Type_Liste = type;
    e.Appli_Liste = appli;
    e.Info_Liste = info;
    return e;
}

// A descriptor the editor accepts, with `listes` attached.
Descr Descripteur(const std::vector<Entree_Descr>& listes)
{
    // Slots past listes.size() stay zero, which the editor tests rely on when they compare unused
    // slots. The record does not receive the number of lists here: the fixture keeps it in nb_ and
    // sends it beside the data.
    Descr d{};
    d.Ident_Information = 3;
    d.Nb_Max_Diffusions = 2;
    d.Duree_Silence = 5;
    d.Nb_Max_Tentatives = 3;
    d.Duree_Max_Sonnerie = 30;
    d.Delai_Entre_Tentatives = 10;
    d.Faisceau = 1;
    d.Appli_Appelee = Appli_Non_Renseignee;
    d.Appli_Entrante = Appli_Non_Renseignee;
    d.Heure_Limite = Heure_Non_Renseignee;
    d.Minute_Limite = Heure_Non_Renseignee;
    conv_string_byte(QStringLiteral("Promotion"), Largeur_Libelle_Descr, d.Libelle_Desc);
    for (size_t k = 0; k < listes.size(); ++k)
        d.Listes[k] = listes[k];
    return d;
}

// The lists the server has: CLIENTS, VIP, PROSPECTS, NORD and the numbered
// L0000 to L0400, each labelled "Liste NAME".
bool Connue(const QString& nom)
{
    // The last test checks just the length and the first letter, so L0007 is known, while the
    // 13-character L0001EXTRA012 is not.
    return nom == QLatin1String("CLIENTS") || nom == QLatin1String("VIP") ||
           nom == QLatin1String("PROSPECTS") || nom == QLatin1String("NORD") ||
           (nom.size() == 5 && nom.startsWith(u'L'));
}

// Fixture with a scripted server behind two ways in: ouvre shows the entry dialog directly on a
// request line, and editeur loads a descriptor into the editor, which then opens the dialog
// itself. The forms come from shared instances, so a test that loops over cases has to unload the
// form before the next one.
class EntreesListe : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        hooks.throwOnEnd = false;
        Reinitialise_Module1();
        // Statut and code_err are set here alone; the handlers below fill in just the return
        // values and the data.
        server.onAny([](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Statut = 1;
            a.Entete.code_err = 0xFFFF;
        });
        // A lookup reports known or unknown through Val_Retour, 0 or 1. The label is sent in both
        // cases, so a dialog that shows asterisks for PERDUE must have gone by Val_Retour and not
        // by the data.
        server.on(Req_Lect_Liste, [](const Bloc_Echange& r, Bloc_Echange& a) {
            const QString nom = conv_byte_string(r.Entete.Nom_Requete, Largeur_Nom_Campagne);
            std::memcpy(a.Entete.Nom_Requete, r.Entete.Nom_Requete, 13);
            a.Entete.Val_Retour = Connue(nom) ? 0 : 1;
            // The label is padded with spaces to 30 characters, which is why the tests trim Label6
            // before comparing it.
            conv_string_t7300((QStringLiteral("Liste ") + nom).leftJustified(30), 30, a.Data);
            a.Entete.Lg_Data = 160;
        });
        // The picker's lists: none (the tests answer it by hand).
        server.on(Req_Liste_Listes, [](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Val_Retour = 0;
            a.Entete.Val_Retour2 = 0;
            a.Entete.Lg_Data = 0;
        });
        // Reads descr_ and nb_ when the request arrives, not when the handler is registered, so
        // both must be set before the editor asks for its descriptor. The number of lists travels
        // in Val_Retour.
        server.on(Req_Lect_Desc, [this](const Bloc_Echange&, Bloc_Echange& a) {
            const QByteArray d = Ecrit_Descr(descr_, static_cast<int>(nb_));
            std::memcpy(a.Data, d.constData(), static_cast<size_t>(d.size()));
            a.Entete.Lg_Data = static_cast<int32_t>(d.size());
            a.Entete.Val_Retour = nb_;
        });
    }

    // Shows the dialog on `requete`, modeless.
    VEREPlst& ouvre(const QString& requete)
    {
        // Cleared before the form opens, so that a later count of Req_Lect_Liste covers the lookup
        // made by this opening.
        server.clearLog();
        VEREPlst& d = plat::formInstance<VEREPlst>()();
        // The request has to be in Tag before Show, since the dialog fills its fields from it.
        d.Tag = requete;
        d.Show();
        // A named list's label is asked once the dialog runs.
        if (!requete.startsWith(u'A')) {
            // Waiting for a non-empty label also works for an unknown list, whose label becomes
            // asterisks. A request starting with A has no name to look up, so its label stays
            // empty and this wait would run out.
            EXPECT_TRUE(waitFor([&] { return !d.Label6->text().isEmpty(); }));
        }
        return d;
    }

    // The editor showing a descriptor of `listes`, the log cleared.
    VEREDesc& editeur(const std::vector<Entree_Descr>& listes)
    {
        // The record and its count come first, because Lire_Descripteur below makes the server
        // handler read them. The log is cleared last, so the requests of the loading do not count
        // in the test.
        descr_ = Descripteur(listes);
        nb_ = static_cast<int32_t>(listes.size());
        VEREDesc& f = plat::formInstance<VEREDesc>()();
        f.Show();
        f.Text1->setText(QStringLiteral("PROMO"));
        EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("PROMO")), 0);
        server.clearLog();
        return f;
    }

    // A cell without an item reads as an empty string, so a comparison with QString() accepts both
    // a missing item and an empty one.
    static QString Cellule(const VEREDesc& f, int ligne, int colonne)
    {
        const QTableWidgetItem* i = f.FGdsc_lst->item(ligne, colonne);
        return i ? i->text() : QString();
    }

    // The operator enters the name field, types `texte` over it and leaves.
    static void saisit(VEREPlst& d, const QString& texte)
    {
        // The focus handlers are called directly, with no real focus change. The entry call must
        // precede the new text: a refused name is replaced by what the field held on entry, and
        // leaving the field is what starts the check of the name.
        d.Champ_GotFocus(d.MaskEdBox1);
        d.MaskEdBox1->setText(texte);
        d.Champ_LostFocus(d.MaskEdBox1);
    }

    // What the server returns for Req_Lect_Desc: the record, and the number of its lists.
    Descr descr_{};
    int32_t nb_ = 0;
};

TEST(LigneListeDesc, RequestColumnsOfAnEntryAndOfANewOne)
{
    // The name has exactly 13 letters, so it fills columns 1 to 13 with no padding and shows that
    // nothing spills into column 14.
    const Entree_Descr e = Liste(QStringLiteral("CLIENTSDUNORD"), 3, 65535, 12);
    const QString m = Ligne_Liste_Desc(&e);
    ASSERT_EQ(m.size(), 200);
    EXPECT_EQ(m.left(14), QStringLiteral("MCLIENTSDUNORD"));
    // Numbers are left-justified in 6 columns, with a leading space where a minus sign would
    // stand: type at 39, application at 49, information at 59.
    EXPECT_EQ(m.mid(39, 6), QStringLiteral(" 3    "));
    // 65535 is none, sent as -1.
    EXPECT_EQ(m.mid(49, 6), QStringLiteral("-1    "));
    EXPECT_EQ(m.mid(59, 6), QStringLiteral(" 12   "));
    // The columns between the fields must be spaces: 14 to 38 is 25, 45 to 48 and 55 to 58 are 4
    // each, and 65 to 199 is 135. With the 14 columns of letter and name and three fields of 6,
    // that makes 200.
    EXPECT_EQ(m.mid(14, 25) + m.mid(45, 4) + m.mid(55, 4) + m.mid(65), QString(25 + 8 + 135, u' '));
    const Entree_Descr v = Liste(QStringLiteral("VIP"), 1, 540, -1);
    EXPECT_EQ(Ligne_Liste_Desc(&v).mid(1, 13), QStringLiteral("VIP          "));
    EXPECT_EQ(Ligne_Liste_Desc(&v).mid(49, 16), QStringLiteral(" 540      -1    "));

    // No entry gives the request for a new one: letter A, blank name, type 1, and -1 for both
    // numbers. The 1 has no leading space here, unlike the " 3" of an existing entry, so whatever
    // reads the type must accept both forms.
    const QString a = Ligne_Liste_Desc(nullptr);
    ASSERT_EQ(a.size(), 200);
    EXPECT_EQ(a.left(17), QStringLiteral("A                "));
    EXPECT_EQ(a.mid(39, 26), QStringLiteral("1         -1        -1    "));
}

TEST_F(EntreesListe, RequestLineFillsTheFieldsAndEnablesTheControls)
{
    // The temporary arrays exist to give Ligne_Liste_Desc an address to read from. They live until
    // the call has returned its own QString, so the table keeps no pointer to them.
    const struct
    {
        const char* nom;
        QString requete;
        QString champ;
        QString libelle;
        // Index of the button expected to be checked, which is the type minus 1: type 3 checks
        // button 2. Types outside 1 to 4, here 0, 5 and -1, fall back to button 0.
        int option;
        // True for a request starting with A. The name can then be typed or picked, and
        // SSCvalpar[2] is disabled; for an existing entry it is the other way round.
        bool nouvelle;
        int32_t application;
        int32_t information;
        // Lookups expected at opening: one for a named entry, even an unknown one, and none for a
        // new entry.
        int lectures;
    } cases[] = {
        {"type 3", Ligne_Liste_Desc(std::array{Liste("VIP", 3, 540, 7)}.data()), "VIP", "Liste VIP",
         2, false, 540, 7, 1},
        {"new entry", Ligne_Liste_Desc(nullptr), "", "", 0, true, -1, -1, 0},
        {"unknown list", Ligne_Liste_Desc(std::array{Liste("PERDUE", 4)}.data()), "PERDUE",
         QString(29, u'*'), 3, false, -1, -1, 1},
        {"type 0", Ligne_Liste_Desc(std::array{Liste("VIP", 0)}.data()), "VIP", "Liste VIP", 0,
         false, -1, -1, 1},
        {"type 5", Ligne_Liste_Desc(std::array{Liste("VIP", 5)}.data()), "VIP", "Liste VIP", 0,
         false, -1, -1, 1},
        {"type -1", Ligne_Liste_Desc(std::array{Liste("VIP", -1)}.data()), "VIP", "Liste VIP", 0,
         false, -1, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        VEREPlst& d = ouvre(c.requete);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Paramètres de la liste"));
        EXPECT_EQ(d.MaskEdBox1->text(), c.champ);
        EXPECT_EQ(d.Label6->text().trimmed(), c.libelle);
        // Goes through the whole button array, so a second checked button fails the test as surely
        // as a missing one.
        for (size_t i = 0; i < d.SSOtyp.size(); ++i)
            EXPECT_EQ(d.SSOtyp[i]->isChecked(), static_cast<int>(i) == c.option) << i;
        EXPECT_EQ(d.SSOtyp[2]->text(), QStringLiteral("Remplacement"));
        EXPECT_EQ(d.MaskEdBox1->isEnabled(), c.nouvelle);
        EXPECT_EQ(d.SSCommand2->isEnabled(), c.nouvelle);
        EXPECT_EQ(d.SSCvalpar[2]->isEnabled(), !c.nouvelle);
        EXPECT_EQ(d.Appli_Liste, c.application);
        EXPECT_EQ(d.Info_Liste, c.information);
        EXPECT_EQ(server.count(Req_Lect_Liste), c.lectures);
        // Without this the next case would get the same form back, with the fields and enabled
        // states of this one.
        unloadAndFlush<VEREPlst>();
    }
}

TEST_F(EntreesListe, EachActionAnswersItsBytes)
{
    const Entree_Descr vip = Liste("VIP", 2, 540, 7);
    // The answer is 128 characters with NULs between the fields, unlike the space-filled request
    // of 200. Its first letter is O, A or S for OK, Annuler and Supprimer; with A or S the rest
    // stays NUL. Supprimer on a new entry with no name answers A, as there is nothing to delete.
    const struct
    {
        const char* nom;
        QString requete;
        std::function<void(EntreesListe&, VEREPlst&)> action;
        QString reponse;
        int beeps;
    } cases[] = {
        {"OK on an entry of type 0: answered as type 1",
         Ligne_Liste_Desc(std::array{Liste("VIP", 0)}.data()),
         [](EntreesListe&, VEREPlst& d) { d.Valide_Liste_Desc(0); },
         Nuls(128, {{0, "O"}, {1, "VIP"}, {39, " 1"}, {49, "-1"}, {59, "-1"}}), 0},
        {"type changed", Ligne_Liste_Desc(&vip),
         [](EntreesListe&, VEREPlst& d) {
             // Button 3 stands for type 4, hence the " 4" expected at column 39; the application
             // and information of the entry pass through unchanged.
             d.SSOtyp[3]->click();
             d.Valide_Liste_Desc(0);
         },
         Nuls(128, {{0, "O"}, {1, "VIP"}, {39, " 4"}, {49, " 540"}, {59, " 7"}}), 0},
        {"a known name typed", Ligne_Liste_Desc(nullptr),
         [](EntreesListe&, VEREPlst& d) {
             saisit(d, QStringLiteral("NORD"));
             EXPECT_EQ(d.Label6->text().trimmed(), QStringLiteral("Liste NORD"));
             d.Valide_Liste_Desc(0);
         },
         Nuls(128, {{0, "O"}, {1, "NORD"}, {39, " 1"}, {49, "-1"}, {59, "-1"}}), 0},
        {"an unknown name typed: put back", Ligne_Liste_Desc(nullptr),
         [](EntreesListe&, VEREPlst& d) {
             // NORD is accepted first, so it becomes the text that the two refusals below restore.
             // SUD beeps once and the emptied field once more, which gives the 2 beeps expected.
             saisit(d, QStringLiteral("NORD"));
             saisit(d, QStringLiteral("SUD"));
             EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("NORD"));
             EXPECT_EQ(d.Label6->text().trimmed(), QStringLiteral("Liste NORD"));
             // Emptied: refused the same way.
             saisit(d, QString());
             EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("NORD"));
             d.Valide_Liste_Desc(0);
         },
         Nuls(128, {{0, "O"}, {1, "NORD"}, {39, " 1"}, {49, "-1"}, {59, "-1"}}), 2},
        {"a longer name is not taken past 13", Ligne_Liste_Desc(nullptr),
         [](EntreesListe&, VEREPlst& d) {
             // Real key clicks are used because the 13-character limit applies to typing. The
             // fourteenth character, the final 3, is dropped. Champ_LostFocus is not called before
             // OK, and the name is answered as it stands although the server does not know it.
             d.MaskEdBox1->setFocus();
             QTest::keyClicks(d.MaskEdBox1, QStringLiteral("L0001EXTRA0123"));
             EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("L0001EXTRA012"));
             d.Valide_Liste_Desc(0);
         },
         Nuls(128, {{0, "O"}, {1, "L0001EXTRA012"}, {39, " 1"}, {49, "-1"}, {59, "-1"}}), 0},
        {"Annuler", Ligne_Liste_Desc(&vip),
         [](EntreesListe&, VEREPlst& d) { d.Valide_Liste_Desc(1); }, Nuls(128, {{0, "A"}}), 0},
        {"Supprimer", Ligne_Liste_Desc(&vip),
         [](EntreesListe&, VEREPlst& d) { d.Valide_Liste_Desc(2); }, Nuls(128, {{0, "S"}}), 0},
        {"Supprimer with no name", Ligne_Liste_Desc(nullptr),
         [](EntreesListe&, VEREPlst& d) { d.Valide_Liste_Desc(2); }, Nuls(128, {{0, "A"}}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // The counter lives in the shared hooks and would otherwise carry over the beeps of the
        // previous case.
        hooks.beeps = 0;
        VEREPlst& d = ouvre(c.requete);
        c.action(*this, d);
        // Tag can still be read here because the action hides the dialog without unloading it.
        // Both sides go through Lisible so that a failure message shows where the NULs are.
        EXPECT_EQ(Lisible(d.Tag), Lisible(c.reponse));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(hooks.beeps, c.beeps);
        unloadAndFlush<VEREPlst>();
    }
}

// A blank name is no name: OK beeps, answers nothing and stays.
TEST_F(EntreesListe, OkWithABlankNameBeepsAndStaysOpen)
{
    for (const QString& nom : {QString(), QStringLiteral("   ")}) {
        hooks.beeps = 0;
        const QString requete = Ligne_Liste_Desc(nullptr);
        VEREPlst& d = ouvre(requete);
        // Set directly, not through saisit: leaving the field with a refused name beeps as well,
        // and the single beep expected below has to come from OK.
        d.MaskEdBox1->setText(nom);
        d.Valide_Liste_Desc(0);
        EXPECT_EQ(hooks.beeps, 1);
        EXPECT_TRUE(d.isVisible());
        // Tag still holds the request, so no half-made answer is left behind while the dialog
        // stays open.
        EXPECT_EQ(d.Tag, requete);
        unloadAndFlush<VEREPlst>();
    }
}

TEST_F(EntreesListe, ThePickerNamesTheListWithNoLookUp)
{
    VEREPlst& d = ouvre(Ligne_Liste_Desc(nullptr));
    // Opening is over at this point; from here the log shows only what picking a name causes.
    server.clearLog();
    const bool vu = dansDialogue<FaaLstDs>([&] { d.Choisit_Liste_Desc(); },
                                           [](FaaLstDs& p) {
                                               EXPECT_EQ(p.Tag, QStringLiteral("LIST"));
                                               // The picker's answer has the name in the first 13
                                               // columns and the label after it. "Clients VIP"
                                               // differs from the server's "Liste VIP" on purpose
                                               // for the check: finding it in Label6 shows that the
                                               // label came from the picker.
                                               p.Tag = QStringLiteral("VIP          Clients VIP");
                                               p.Hide();
                                           });
    ASSERT_TRUE(vu);
    EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("VIP"));
    EXPECT_EQ(d.Label6->text(), QStringLiteral("Clients VIP"));
    EXPECT_EQ(server.count(Req_Lect_Liste), 0);
    // The picker merely hid itself, so Choisit_Liste_Desc is what unloaded it after reading its
    // answer.
    EXPECT_FALSE(plat::formInstance<FaaLstDs>().loaded());
}

// The advanced parameters: the dialog hides, "D" goes to VEREAlst with the
// entry's values, what it answers on OK comes back in the entry's answer.
TEST_F(EntreesListe, AdvancedParametersRoundTrip)
{
    // The application is none and the information is 7, so a mix-up of the two values on the way
    // there or back would show in the answer.
    const Entree_Descr vip = Liste("VIP", 2, -1, 7);
    const struct
    {
        const char* nom;
        std::function<void(VEREAlst&)> action;
        QString application;
        QString information;
    } cases[] = {
        {"OK with new values",
         [](VEREAlst& a) {
             Met_Texte(a.MaskEdBox2, QStringLiteral("44"));
             a.Valide_Param_Avances(0);
         },
         "-1", " 44"},
        {"Annuler", [](VEREAlst& a) { a.Valide_Param_Avances(1); }, "-1", " 7"},
        {"closed", [](VEREAlst& a) { a.close(); }, "-1", " 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // Filled in by the nested callbacks below and declared inside the loop, so that a callback
        // which does not run leaves false or an empty string and fails its check.
        QString requete_avancee;
        bool cache = false;
        bool revu = false;
        QString reponse;
        const bool vu = dansDialogue<VEREPlst>(
            [&] { reponse = Edite_Ligne_Liste(Ligne_Liste_Desc(&vip)); },
            [&](VEREPlst& d) {
                // Each wait is armed before the step that triggers it. This one precedes the click
                // on SSCommand1 that opens the advanced form, and the inner one precedes the
                // action that ends that form and brings the dialog back. Armed afterwards, they
                // could come too late to answer the form.
                whenVisible(
                    forme<VEREAlst>(),
                    [&] {
                        VEREAlst& a = plat::formInstance<VEREAlst>()();
                        // Read while the advanced form is up, as the dialog is visible again once
                        // that form ends.
                        cache = !d.isVisible();
                        // Copied before the action runs, while Tag still holds the request and not
                        // an answer.
                        requete_avancee = a.Tag;
                        EXPECT_TRUE(waitFor([&] { return !a.windowTitle().isEmpty(); }));
                        whenVisible(
                            forme<VEREPlst>(),
                            [&] {
                                revu = true;
                                d.Valide_Liste_Desc(0);
                            },
                            3000);
                        c.action(a);
                    },
                    3000);
                d.SSCommand1->click();
            });
        ASSERT_TRUE(vu);
        EXPECT_TRUE(cache);
        EXPECT_TRUE(revu);
        // The request carries the name and the two numbers of the entry, here -1 and 7, with the
        // last two values left empty.
        EXPECT_EQ(requete_avancee,
                  Requete_Param_Avances(u'D', QStringLiteral("VIP"), {-1, 7, {}, {}}));
        EXPECT_EQ(
            reponse,
            Nuls(128,
                 {{0, "O"}, {1, "VIP"}, {39, " 2"}, {49, c.application}, {59, c.information}}));
        // Both forms are already unloaded by the code under test, so the loop has only to flush
        // the pending deletions before the next case.
        EXPECT_FALSE(plat::formInstance<VEREPlst>().loaded());
        EXPECT_FALSE(plat::formInstance<VEREAlst>().loaded());
        flushDeletions();
    }
}

// Closed from its frame: the request comes back, which changes nothing.
TEST_F(EntreesListe, ClosedFromItsFrameAnswersTheRequest)
{
    const QString requete = Ligne_Liste_Desc(std::array{Liste("VIP")}.data());
    QString reponse;
    ASSERT_TRUE(dansDialogue<VEREPlst>([&] { reponse = Edite_Ligne_Liste(requete); },
                                       [](VEREPlst& d) { d.close(); }));
    // The line comes back still starting with M, which is none of the answer letters O, A and S.
    EXPECT_EQ(reponse, requete);
    EXPECT_FALSE(plat::formInstance<VEREPlst>().loaded());
}

// ---- The descriptor editor -----------------------------------------------------------

TEST_F(EntreesListe, TheEditorAppliesTheAnswerToTheRecordAndTheGrid)
{
    // Three entries with different types, one of them with both numbers set, so that a swapped or
    // shifted slot shows up in the comparison.
    const std::vector<Entree_Descr> trois = {Liste("CLIENTS"), Liste("VIP", 2, 540, 7),
                                             Liste("PROSPECTS", 3)};
    const struct
    {
        const char* nom;
        // Makes a row current and asks for the dialog.
        std::function<void(VEREDesc&)> demande;
        std::function<void(VEREPlst&)> reponse;
        // The lists expected in the record afterwards, in slot order.
        std::vector<Entree_Descr> listes;
        int beeps;
    } cases[] = {
        {"Modifier on row 2: stays row 2",
         [](VEREDesc& f) {
             // Rows count from 0, so 1 is the second row, the one holding VIP.
             f.Selectionne_Ligne(1);
             f.SSCgest_Click(0);
         },
         [](VEREPlst& d) {
             d.SSOtyp[3]->click();
             d.Valide_Liste_Desc(0);
         },
         {Liste("CLIENTS"), Liste("VIP", 4, 540, 7), Liste("PROSPECTS", 3)},
         0},
        {"double-click on row 3",
         [](VEREDesc& f) {
             f.Selectionne_Ligne(2);
             f.FGdsc_lst_DblClick();
         },
         [](VEREPlst& d) { d.Valide_Liste_Desc(0); }, trois, 0},
        {"Ajouter: the new row above the empty one",
         [](VEREDesc& f) {
             // The first row is current, yet the new list is expected after PROSPECTS: adding does
             // not insert at the current row.
             f.Selectionne_Ligne(0);
             f.SSCgest_Click(1);
         },
         [](VEREPlst& d) {
             saisit(d, QStringLiteral("NORD"));
             d.SSOtyp[1]->click();
             d.Valide_Liste_Desc(0);
         },
         {Liste("CLIENTS"), Liste("VIP", 2, 540, 7), Liste("PROSPECTS", 3), Liste("NORD", 2)},
         0},
        {"Enter on the empty row",
         [](VEREDesc& f) {
             // With three lists in rows 0 to 2, row 3 is the empty one, and Enter there asks for a
             // new entry.
             f.Selectionne_Ligne(3);
             QTest::keyClick(f.FGdsc_lst, Qt::Key_Return);
         },
         [](VEREPlst& d) {
             saisit(d, QStringLiteral("NORD"));
             d.Valide_Liste_Desc(0);
         },
         {Liste("CLIENTS"), Liste("VIP", 2, 540, 7), Liste("PROSPECTS", 3), Liste("NORD")},
         0},
        {"\"+\" adds",
         [](VEREDesc& f) { QTest::keyClicks(f.FGdsc_lst, QStringLiteral("+")); },
         [](VEREPlst& d) {
             saisit(d, QStringLiteral("NORD"));
             d.Valide_Liste_Desc(0);
         },
         {Liste("CLIENTS"), Liste("VIP", 2, 540, 7), Liste("PROSPECTS", 3), Liste("NORD")},
         0},
        {"Supprimer in the dialog: the next lists move down",
         [](VEREDesc& f) {
             f.Selectionne_Ligne(0);
             f.SSCgest_Click(0);
         },
         [](VEREPlst& d) { d.Valide_Liste_Desc(2); },
         {Liste("VIP", 2, 540, 7), Liste("PROSPECTS", 3)},
         0},
        {"Annuler",
         [](VEREDesc& f) {
             f.Selectionne_Ligne(1);
             f.SSCgest_Click(0);
         },
         [](VEREPlst& d) {
             // Changes the type before cancelling, to show that a choice made in the dialog is
             // dropped and the record stays as it was.
             d.SSOtyp[0]->click();
             d.Valide_Liste_Desc(1);
         },
         trois, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        hooks.beeps = 0;
        VEREDesc& f = editeur(trois);
        QString requete;
        ASSERT_TRUE(dansDialogue<VEREPlst>([&] { c.demande(f); },
                                           [&](VEREPlst& d) {
                                               requete = d.Tag;
                                               c.reponse(d);
                                           }));
        EXPECT_EQ(hooks.beeps, c.beeps);
        ASSERT_EQ(f.Nb_Listes_Desc, static_cast<int16_t>(c.listes.size()));
        // The grid has one row more than there are lists: the empty row at the bottom.
        ASSERT_EQ(f.FGdsc_lst->rowCount(), f.Nb_Listes_Desc + 1);
        // Runs over the whole array, not just the lists in use. After a deletion from three lists,
        // slot 2 must be zero again; a leftover copy of PROSPECTS there would fail.
        for (size_t k = 0; k < Nb_Listes_Descr; ++k) {
            const Entree_Descr attendue = k < c.listes.size() ? c.listes[k] : Entree_Descr{};
            EXPECT_EQ(std::memcmp(&f.descr().Listes[k], &attendue, sizeof attendue), 0)
                << "slot " << k;
            if (k < c.listes.size()) {
                const int ligne = static_cast<int>(k);
                EXPECT_EQ(Cellule(f, ligne, 0),
                          conv_byte_string(attendue.Nom_Liste, Largeur_Nom_Campagne));
                EXPECT_EQ(Cellule(f, ligne, 1), QStringLiteral("Liste ") + Cellule(f, ligne, 0));
                // Types count from 1 and the labels from 0, so type 4 reads Types_Liste[3].
                EXPECT_EQ(
                    Cellule(f, ligne, 2),
                    Module1().Types_Liste[static_cast<size_t>(attendue.Type_Liste - 1)].trimmed());
            }
        }
        // Rows count from 0, so the number of lists is also the index of the empty row.
        EXPECT_EQ(Cellule(f, f.Nb_Listes_Desc, 0), QString());
        unloadAndFlush<VEREDesc>();
    }
}

// At the record's end: no 400th list is added (nothing opens), and a
// deletion among 401 lists moves the last one down and empties its place.
TEST_F(EntreesListe, TheRecordsLastSlots)
{
    std::vector<Entree_Descr> listes;
    listes.reserve(401);
    // The number is padded to four digits, so k = 7 gives L0007. These names are five characters
    // long, and the server therefore knows them.
    for (int k = 0; k < 401; ++k)
        listes.push_back(Liste(QStringLiteral("L%1").arg(k, 4, 10, QLatin1Char('0'))));
    const std::vector<Entree_Descr> pleines(listes.begin(), listes.begin() + 399);

    VEREDesc& f = editeur(pleines);
    ASSERT_EQ(f.Nb_Listes_Desc, 399);
    for (const auto& demande : std::vector<std::function<void()>>{
             [&] { f.SSCgest_Click(1); },
             [&] { QTest::keyClicks(f.FGdsc_lst, QStringLiteral("+")); }}) {
        hooks.beeps = 0;
        // The dialog must not appear within the short wait, so false is the good result. The
        // callback closes it if it does appear, which keeps a failure from leaving the test stuck
        // in an open dialog.
        EXPECT_FALSE(dansDialogue<VEREPlst>(
            demande, [](VEREPlst& d) { d.close(); }, 300));
        EXPECT_EQ(hooks.beeps, 1);
        EXPECT_EQ(f.Nb_Listes_Desc, 399);
        EXPECT_EQ(f.FGdsc_lst->rowCount(), 400);
        EXPECT_FALSE(plat::formInstance<VEREPlst>().loaded());
    }
    unloadAndFlush<VEREDesc>();

    // Adding stops at 399 lists, but a descriptor read from the server may hold more, and deletion
    // has to work on those too.
    VEREDesc& g = editeur(listes);
    ASSERT_EQ(g.Nb_Listes_Desc, 401);
    g.Selectionne_Ligne(0);
    ASSERT_TRUE(dansDialogue<VEREPlst>([&] { g.SSCgest_Click(0); },
                                       [](VEREPlst& d) { d.Valide_Liste_Desc(2); }));
    EXPECT_EQ(g.Nb_Listes_Desc, 400);
    EXPECT_EQ(std::memcmp(&g.descr().Listes[0], &listes[1], sizeof(Entree_Descr)), 0);
    // A list moves down one slot when the first is deleted, so the last one, L0400, goes from slot
    // 400 to slot 399. Slot 400 must then be zero, not a second copy.
    EXPECT_EQ(std::memcmp(&g.descr().Listes[399], &listes[400], sizeof(Entree_Descr)), 0);
    const Entree_Descr vide{};
    EXPECT_EQ(std::memcmp(&g.descr().Listes[400], &vide, sizeof vide), 0);
    EXPECT_EQ(Cellule(g, 0, 0), QStringLiteral("L0001"));
    EXPECT_EQ(g.FGdsc_lst->rowCount(), 401);
}

} // namespace

namespace {

// Delivers the focus event straight to the field, synchronously, so the test chooses the reason
// and does not depend on the window really being active.
void Focus(QWidget* champ, QEvent::Type type, Qt::FocusReason raison)
{
    QFocusEvent e(type, raison);
    QCoreApplication::sendEvent(champ, &e);
}

} // namespace

// The dialog opens with the focus in the name field, as a window manager
// gives it: an unknown name typed there gives back the entry's own name,
// not the one another screen left remembered; a name picked there is not
// looked up again on leaving.
TEST_F(EntreesListe, TheNameFieldsOwnTextComesBackAfterARefusal)
{
    for (const char* autre : {"CLIENTS.lst", "22___", ""}) {
        SCOPED_TRACE(autre);
        VEREPlst& d = ouvre(Ligne_Liste_Desc(std::array{Liste("VIP", 1)}.data()));
        // Set after the dialog has opened and before the field gets the focus, as if another
        // screen had left its own text there. Were it restored after the refusal, the field would
        // show CLIENTS.lst and not VIP.
        Session().Texte_Avant_Saisie = QString::fromLatin1(autre);
        Focus(d.MaskEdBox1, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        d.MaskEdBox1->selectAll();
        // Replaces the selection the way typing does. The setText used further down also clears
        // the field's undo history and modified mark, as for a name put there by the program.
        d.MaskEdBox1->insert(QStringLiteral("NOPE.lst"));
        const int bips = hooks.beeps;
        Focus(d.MaskEdBox1, QEvent::FocusOut, Qt::TabFocusReason);
        EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("VIP"));
        EXPECT_EQ(hooks.beeps, bips + 1);

        // A name put there by the picker while the field is being edited.
        Focus(d.MaskEdBox1, QEvent::FocusIn, Qt::MouseFocusReason);
        d.MaskEdBox1->setText(QStringLiteral("PROSPECTS"));
        // PROSPECTS is a known name, so a lookup would leave the text unchanged. The request count
        // is what shows that none was made, and the log must be empty before the field is left.
        server.clearLog();
        Focus(d.MaskEdBox1, QEvent::FocusOut, Qt::MouseFocusReason);
        EXPECT_EQ(server.count(Req_Lect_Liste), 0);
        EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("PROSPECTS"));
        plat::formInstance<VEREPlst>().Unload();
        // Carries out the pending deletion now, without waiting for an event loop, so the next
        // pass starts with a new form.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
