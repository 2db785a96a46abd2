// The descriptor editor's field rules: what each field accepts on leaving,
// the bytes it stores, the look-ups it makes and how a record is shown.

#include "support/ScriptedSession.h"

#include <cstring>
#include <functional>

#include <QLineEdit>

#include "campaigns/Champs_Desc.h"
#include "campaigns/Module1.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "support/DescrPromo.h"

namespace {

using Focus = Issue_Champ_Desc::Focus;

// A descriptor as the demo's PROMO holds it, application 539 called, its
// reserved bytes marked: they must stay as they are.
Descr Promo()
{
    Descr d = Descr_Promo({}, 0x5A);
    // The table of shown values expects these three, as "15", "539" and "Promotion". A change here
    // must be made there too.
    d.Delai_Entre_Tentatives = 15;
    d.Appli_Appelee = 539;
    conv_string_byte(QStringLiteral("Promotion"), Largeur_Libelle_Descr, d.Libelle_Desc);
    return d;
}

QByteArray Octets(const Descr& d)
{
    // The length makes this copy all the bytes, zeros included, so the array stays valid when the
    // argument is a temporary such as Promo(). Comparing raw bytes also catches a change in the
    // reserved ones.
    return {reinterpret_cast<const char*>(&d), static_cast<qsizetype>(sizeof d)};
}

QString blancs(const QString& texte, int largeur)
{
    return texte.leftJustified(largeur, u' ');
}

// Feeds the field rules with plain texts and a descriptor, without opening the editor. A call such
// as Quitte_Champ_Desc takes the field's number, its text on leaving and its text on entry; it
// changes the descriptor in place and returns what to show, which label to set and where the focus
// goes. The tests compare that result, the descriptor byte for byte, the beeps and the requests
// sent. The one window used is the creation form, offered for an unknown application.
class ChampsDesc : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Module1();
        Session().Langue = 2;
        // Applications 539 and 540 exist (references 39 and 40); others do
        // not.
        server.on(Req_Existe, [](const Bloc_Echange& r, Bloc_Echange& a) {
            // The reference is the number less 500: 540 gives 40. Any other number, such as 592,
            // is refused, and that is what brings up the creation form.
            if (r.Entete.Ident_Objet == 539 || r.Entete.Ident_Objet == 540) {
                a.Entete.Val_Retour = r.Entete.Ident_Objet - 500;
            } else {
                a.Entete.Statut = 1;
                a.Entete.code_err = 0xFFFF;
            }
        });
        server.on(Req_Libelle, [](const Bloc_Echange& r, Bloc_Echange& a) {
            // Turns the reference back into the number: 40 becomes 540, sent as "000540" with
            // "Accueil".
            const int32_t numero = r.Entete.Ident_Objet + 500;
            conv_string_t7300(QStringLiteral("000%1").arg(numero), 6, a.Data);
            conv_string_t7300(numero == 540 ? QStringLiteral("Accueil") : QStringLiteral("Soldes"),
                              30, a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        server.on(Req_Info_Diffusion, [](const Bloc_Echange& r, Bloc_Echange& a) {
            // The label repeats the identifier and nature received, so the text returned shows
            // what was really asked, for example "Info 7 nature 2".
            conv_string_t7300(QStringLiteral("Info %1 nature %2")
                                  .arg(r.Entete.Ident_Objet)
                                  .arg(r.Entete.Val_Retour),
                              30, a.Data);
            a.Entete.Lg_Data = 30;
        });
    }

    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const Bloc_Echange& b : server.received())
            c.push_back(b.Entete.Code_Requete);
        return c;
    }
};

TEST_F(ChampsDesc, EachFieldStoresWhatItAcceptsAndPutsBackWhatItRefuses)
{
    // For the refused and unchanged rows: the descriptor must keep each of its bytes.
    const std::function<void(Descr&)> rien = [](Descr&) {};
    // An underscore is a place left untyped. The rows sit on the edges of the ranges: 24 passes
    // and 25 does not in field 7, 10 passes and 9 does not in field 8, 199 passes and 200 does not
    // in field 5. A number left blank is stored as 0 by fields 6 and 9, and refused by fields 5, 7
    // and 10. A refusal shows the entry text again and stores nothing.
    const struct
    {
        int champ;
        QString texte;
        QString avant;
        bool accepte;
        QString montre; // what the field shows afterwards
        std::function<void(Descr&)> change;
    } cases[] = {
        {7, "0_", "3_", false, "3_", rien},
        {7, "1_", "3_", true, "1", [](Descr& d) { d.Nb_Max_Tentatives = 1; }},
        {7, "24", "3_", true, "24", [](Descr& d) { d.Nb_Max_Tentatives = 24; }},
        {7, "25", "3_", false, "3_", rien},
        {7, "__", "3_", false, "3_", rien},
        {8, "9___", "30__", false, "30__", rien},
        {8, "10__", "30__", true, "10", [](Descr& d) { d.Duree_Max_Sonnerie = 10; }},
        {5, "___", "2__", false, "2__", rien},
        {5, "199", "2__", true, "199", [](Descr& d) { d.Nb_Max_Diffusions = 199; }},
        {5, "200", "2__", false, "2__", rien},
        {6, "___", "5__", true, "0", [](Descr& d) { d.Duree_Silence = 0; }},
        {6, "241", "5__", false, "5__", rien},
        {9, "____", "15__", true, "0", [](Descr& d) { d.Delai_Entre_Tentatives = 0; }},
        {9, "9999", "15__", true, "9999", [](Descr& d) { d.Delai_Entre_Tentatives = 9999; }},
        {10, "_", "1", false, "1", rien},
        {10, "5", "1", false, "1", rien},
        {10, "4", "1", true, "4", [](Descr& d) { d.Faisceau = 4; }},
        // A digit typed after an untyped place counts where it stands.
        {9, "_5__", "15__", true, "5", [](Descr& d) { d.Delai_Entre_Tentatives = 5; }},
        // The information emptied is refused.
        {11, "_____", "3____", false, "3____", rien},
        {1, "24:00", "12:00", false, "12:00", rien},
        {1, "12:60", "12:00", false, "12:00", rien},
        {1, "1_:__", "12:00", true, "01:00",
         [](Descr& d) {
             // Once one digit is typed the blanks count as nothing: "1_" is hour 1, "__" is minute
             // 0, and the field is shown again as 01:00.
             d.Heure_Debut_Suspension = 1;
             d.Minute_Debut_Suspension = 0;
         }},
        {1, "__:__", "12:00", true, "__:__",
         [](Descr& d) {
             // A time left wholly blank is accepted and means not set, so both parts take the
             // marker and not 0, which would be midnight.
             d.Heure_Debut_Suspension = Heure_Non_Renseignee;
             d.Minute_Debut_Suspension = Heure_Non_Renseignee;
         }},
        {2, "18:3_", "14:00", true, "18:03",
         [](Descr& d) {
             // The untyped place is skipped, not read as a zero: "3_" is minute 3, shown as 03,
             // and not minute 30.
             d.Heure_Fin_Suspension = 18;
             d.Minute_Fin_Suspension = 3;
         }},
        {4, "23:59", "__:__", true, "23:59",
         [](Descr& d) {
             d.Heure_Limite = 23;
             d.Minute_Limite = 59;
         }},
        {4, "__:__", "23:59", true, "__:__",
         [](Descr& d) {
             d.Heure_Limite = Heure_Non_Renseignee;
             d.Minute_Limite = Heure_Non_Renseignee;
         }},
        // The day is not checked against the month: the server judges it.
        {3, "31/02/25", "05/03/04", true, "31/02/25",
         [](Descr& d) {
             d.Jour_Limite = 31;
             d.Mois_Limite = 2;
             d.Annee_Limite = 25;
         }},
        {3, "5_/06/99", "05/03/04", true, "05/06/99",
         [](Descr& d) {
             d.Jour_Limite = 5;
             d.Mois_Limite = 6;
             d.Annee_Limite = 99;
         }},
        {3, "__/__/__", "05/03/04", true, "__/__/__",
         [](Descr& d) {
             // A date is either whole or wholly blank: "12/__/__" is refused further down. The
             // year has its own marker for not set.
             d.Jour_Limite = Heure_Non_Renseignee;
             d.Mois_Limite = Heure_Non_Renseignee;
             d.Annee_Limite = Annee_Non_Renseignee;
         }},
        {3, "32/01/25", "05/03/04", false, "05/03/04", rien},
        {3, "12/__/__", "05/03/04", false, "05/03/04", rien},
        // An unchanged text does nothing, whatever it holds.
        {7, "25", "25", true, "25", rien},
        {1, "24:00", "24:00", true, "24:00", rien},
        {14, "   Promo été", "Promotion", true, "Promo été",
         [](Descr& d) {
             // The blanks typed in front of the label are dropped before it is stored and shown.
             conv_string_byte(QStringLiteral("Promo été"), Largeur_Libelle_Descr, d.Libelle_Desc);
         }},
    };
    for (const auto& c : cases) {
        const std::string nom =
            "MaskEdBox" + std::to_string(c.champ) + " \"" + c.texte.toStdString() + "\"";
        Descr d = Promo();
        // The expected descriptor is built apart and gets the row's change alone, so a rule that
        // also touched a neighbouring field would fail.
        Descr attendu = Promo();
        c.change(attendu);
        const int bips = hooks.beeps;
        const Issue_Champ_Desc issue = Quitte_Champ_Desc(c.champ, c.texte, c.avant, d);
        EXPECT_EQ(issue.accepte, c.accepte) << nom;
        EXPECT_EQ(issue.texte, c.montre) << nom;
        EXPECT_EQ(issue.focus, Focus::Suivant) << nom;
        // The optional label is empty here, which tells the screen to leave its label texts alone.
        EXPECT_FALSE(issue.libelle) << nom;
        EXPECT_EQ(hooks.beeps, bips + (c.accepte ? 0 : 1)) << nom;
        EXPECT_EQ(Octets(d), Octets(attendu)) << nom;
    }
    EXPECT_TRUE(server.received().empty()) << "these fields ask the server nothing";
    // The information left empty beeps even unchanged, and keeps what it
    // shows: a field passed through refuses nothing.
    {
        // Kept out of the table, where a beep goes with a refusal: here the field beeps and is
        // accepted all the same.
        Descr d = Promo();
        const int bips = hooks.beeps;
        const Issue_Champ_Desc issue =
            Quitte_Champ_Desc(11, QStringLiteral("_____"), QStringLiteral("_____"), d);
        EXPECT_TRUE(issue.accepte);
        EXPECT_EQ(issue.texte, QStringLiteral("_____"));
        EXPECT_EQ(hooks.beeps, bips + 1);
        EXPECT_EQ(Octets(d), Octets(Promo()));
    }
    // The label is kept as 26 single-byte characters, blank-padded.
    Descr d = Promo();
    Quitte_Champ_Desc(14, QStringLiteral(" Soldes d'été"), QStringLiteral("Promotion"), d);
    // "Soldes d'été" is 12 characters, so 14 blanks complete the 26. In the literal each \xE9 is
    // one byte, and the first one ends before the t, which is not a hexadecimal digit.
    EXPECT_EQ(QByteArray(d.Libelle_Desc, Largeur_Libelle_Descr),
              QByteArray("Soldes d'\xE9t\xE9").leftJustified(Largeur_Libelle_Descr, ' '));
}

TEST_F(ChampsDesc, InformationIsNamedForTheNatureShownInTheRadioPagingApplication)
{
    // Voice, nature 0, is sent as it is, while 1, 2 and 3 are all sent as 2. The descriptor keeps
    // its own nature in each case. Sequence 20 gets stars without a request, but its identifier is
    // stored just the same.
    const struct
    {
        const char* nom;
        int32_t nature;
        QString texte;
        int32_t identifiant;
        QString libelle;
        int32_t nature_envoyee; // -1: nothing asked
    } cases[] = {
        {"a prompt", 0, "12___", 12, "Info 12 nature 0", 0},
        {"a sequence", 2, "7____", 7, "Info 7 nature 2", 2},
        {"a sequence beyond 16", 2, "20___", 20, QString(15, u'*'), -1},
        {"a nature 1 asks as radio paging", 1, "7____", 7, "Info 7 nature 2", 2},
        {"any nature but voice asks as radio paging", 3, "7____", 7, "Info 7 nature 2", 2},
    };
    for (const auto& c : cases) {
        server.clearLog();
        Descr d = Promo();
        d.Nature = c.nature;
        // Copied once the nature is set, so the identifier is the single difference allowed.
        Descr attendu = d;
        attendu.Ident_Information = c.identifiant;
        const Issue_Champ_Desc issue = Quitte_Champ_Desc(11, c.texte, QStringLiteral("3____"), d);
        EXPECT_TRUE(issue.accepte) << c.nom;
        EXPECT_EQ(issue.texte, QString::number(c.identifiant)) << c.nom;
        // An assertion, because the next line reads the optional label, which must not be done
        // when it is empty.
        ASSERT_TRUE(issue.libelle) << c.nom;
        EXPECT_EQ(*issue.libelle, blancs(c.libelle, 32)) << c.nom;
        EXPECT_EQ(Octets(d), Octets(attendu)) << c.nom << ": the nature stays";
        if (c.nature_envoyee < 0) {
            EXPECT_TRUE(server.received().empty()) << c.nom;
            continue;
        }
        ASSERT_EQ(codes(), std::vector<int>{Req_Info_Diffusion}) << c.nom;
        EXPECT_EQ(server.last().Ident_Objet, c.identifiant) << c.nom;
        EXPECT_EQ(server.last().Val_Retour, c.nature_envoyee) << c.nom;
        // The application sent with the request is this constant, not the one the descriptor
        // calls, 539.
        EXPECT_EQ(server.last().Val_Retour2, Appli_Radio_Messagerie) << c.nom;
    }
    // Unchanged: nothing asked, nothing stored.
    server.clearLog();
    Descr d = Promo();
    const Issue_Champ_Desc issue =
        Quitte_Champ_Desc(11, QStringLiteral("3____"), QStringLiteral("3____"), d);
    EXPECT_TRUE(issue.accepte);
    EXPECT_FALSE(issue.libelle);
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(Octets(d), Octets(Promo()));
}

TEST_F(ChampsDesc, ApplicationsAreCheckedNamedAndSendTheFocusToTheIncomingOne)
{
    // An accepted number is looked up twice, hence two pairs of existence and label requests. For
    // 592 one existence request fails and the creation is declined; then 539 is looked up once to
    // restore its label, or nothing more is sent if the field was blank before. Field 12 sends the
    // focus to field 13, which keeps it for itself, and emptying field 12 lets it go on as usual.
    const struct
    {
        const char* nom;
        int champ;
        QString texte;
        QString avant;
        bool decline; // the creation is offered and declined
        bool accepte;
        QString montre;
        QString libelle;
        Focus focus;
        int32_t application;
        std::vector<int> requetes;
    } cases[] = {
        {"played application",
         12,
         "540",
         "539",
         false,
         true,
         "540",
         "Accueil",
         Focus::Vers_MaskEdBox13,
         540,
         {Req_Existe, Req_Libelle, Req_Existe, Req_Libelle}},
        {"incoming application",
         13,
         "540",
         "___",
         false,
         true,
         "540",
         "Accueil",
         Focus::Reste_MaskEdBox13,
         540,
         {Req_Existe, Req_Libelle, Req_Existe, Req_Libelle}},
        {"emptied",
         12,
         "___",
         "539",
         false,
         true,
         "",
         "",
         Focus::Suivant,
         Appli_Non_Renseignee,
         {}},
        {"unknown, creation declined",
         12,
         "592",
         "539",
         true,
         false,
         "539",
         "Soldes",
         Focus::Vers_MaskEdBox13,
         539,
         {Req_Existe, Req_Existe, Req_Libelle}},
        {"unknown, creation declined, nothing before",
         13,
         "592",
         "___",
         true,
         false,
         "",
         "",
         Focus::Reste_MaskEdBox13,
         Appli_Non_Renseignee,
         {Req_Existe}},
    };
    for (const auto& c : cases) {
        server.clearLog();
        Descr d = Promo();
        // With 539 in the record and a blank entry text, the last row shows which one wins after a
        // declined creation: the entry text, so the application becomes not set.
        d.Appli_Entrante = 539;
        // The copy is taken before the call. The conditional that follows selects the member to
        // change, the called or the incoming application, according to the field.
        Descr attendu = d;
        (c.champ == 12 ? attendu.Appli_Appelee : attendu.Appli_Entrante) = c.application;
        Issue_Champ_Desc issue;
        // Wrapped so that the same call can run on its own or inside dansDialogue, which needs it
        // as a function because the form opens in the middle of it. The result is captured by
        // reference and read afterwards.
        const auto quitte = [&] { issue = Quitte_Champ_Desc(c.champ, c.texte, c.avant, d); };
        if (c.decline) {
            int propose = 0;
            EXPECT_TRUE(dansDialogue<FCreate>(quitte, [&](FCreate& f) {
                // Read while the form is open: the number it proposes must be the one typed.
                propose = f.numero();
                f.Bouton_Click(1);
            })) << c.nom;
            EXPECT_EQ(propose, 592) << c.nom;
        } else {
            quitte();
        }
        EXPECT_EQ(issue.accepte, c.accepte) << c.nom;
        EXPECT_EQ(issue.texte, c.montre) << c.nom;
        ASSERT_TRUE(issue.libelle) << c.nom;
        // Trimmed because the label comes padded with blanks, and an emptied field gives nothing
        // but blanks.
        EXPECT_EQ(issue.libelle->trimmed(), c.libelle) << c.nom;
        EXPECT_EQ(issue.focus, c.focus) << c.nom;
        EXPECT_EQ(codes(), c.requetes) << c.nom;
        EXPECT_EQ(Octets(d), Octets(attendu)) << c.nom;
    }
    EXPECT_EQ(hooks.beeps, 0) << "a declined creation is the operator's answer, not a fault";
}

TEST_F(ChampsDesc, NatureGreysTheBroadcastFieldsAndNamesTheInformationAgain)
{
    // Index -1 is a text that is not in the list: it is refused, and the old text and nature stay.
    // The broadcast fields are active for nature 0 and greyed for 2. A real change asks for the
    // information's label again, since the same identifier names something else under another
    // nature; an unchanged text asks nothing but still reports whether those fields are active.
    const struct
    {
        const char* nom;
        int32_t avant_nature;
        int index;
        QString texte;
        QString avant;
        bool accepte;
        int32_t nature;
        bool diffusions;
        bool demande;
    } cases[] = {
        {"radio paging", 0, 1, "RADIO MESSAGERIE", "VOIX", true, 2, false, true},
        {"voice again", 2, 0, "VOIX", "RADIO MESSAGERIE", true, 0, true, true},
        {"typed text", 0, -1, "RADIO", "VOIX", false, 0, true, false},
        {"unchanged", 2, 1, "RADIO MESSAGERIE", "RADIO MESSAGERIE", true, 2, false, false},
    };
    for (const auto& c : cases) {
        server.clearLog();
        Descr d = Promo();
        d.Nature = c.avant_nature;
        Descr attendu = d;
        attendu.Nature = c.nature;
        // The beeps add up over the rows, so each row compares with the count at its own start.
        const int bips = hooks.beeps;
        const Issue_Nature issue = Quitte_Nature(c.index, c.texte, c.avant, d);
        EXPECT_EQ(issue.accepte, c.accepte) << c.nom;
        EXPECT_EQ(issue.texte, c.accepte ? c.texte : c.avant) << c.nom;
        EXPECT_EQ(issue.nature, c.nature) << c.nom;
        EXPECT_EQ(issue.diffusions_actives, c.diffusions) << c.nom;
        EXPECT_EQ(hooks.beeps, bips + (c.accepte ? 0 : 1)) << c.nom;
        EXPECT_EQ(Octets(d), Octets(attendu)) << c.nom;
        // A label is returned exactly when one was asked for, so an empty optional must leave the
        // one on the screen in place.
        EXPECT_EQ(issue.libelle.has_value(), c.demande) << c.nom;
        if (!c.demande) {
            EXPECT_TRUE(server.received().empty()) << c.nom;
            continue;
        }
        // 3 is the information held by Promo(), and the nature in the answer is the new one: the
        // descriptor was changed before the request was built.
        EXPECT_EQ(*issue.libelle, blancs(QStringLiteral("Info 3 nature %1").arg(c.nature), 32))
            << c.nom;
        ASSERT_EQ(codes(), std::vector<int>{Req_Info_Diffusion}) << c.nom;
        EXPECT_EQ(server.last().Val_Retour, c.nature) << c.nom;
        EXPECT_EQ(server.last().Val_Retour2, Appli_Radio_Messagerie) << c.nom;
    }
}

// What a box built with the field's mask shows of a record, and that leaving
// it retyped stores what the record held.
TEST_F(ChampsDesc, ShownValuesReadBackAsTheRecordHoldsThem)
{
    const struct
    {
        int champ;
        QString montre;
    } cases[] = {
        {1, "12:00"}, {2, "14:00"}, {3, "05/03/04"}, {4, "__:__"},      {5, "2"},
        {6, "5"},     {7, "3"},     {8, "30"},       {9, "15"},         {10, "1"},
        {11, "3"},    {12, "539"},  {13, ""},        {14, "Promotion"},
    };
    for (const auto& c : cases) {
        const std::string nom = "MaskEdBox" + std::to_string(c.champ);
        QLineEdit boite;
        // The mask goes in before the text, so that the box lays the text out in the mask's
        // places.
        Prepare_Champ_Desc(&boite, c.champ);
        const Descr d = Promo();
        Met_Texte(&boite, Texte_Champ_Desc(c.champ, d));
        // displayText() keeps the blanks of the mask, the form in which Quitte_Champ_Desc expects
        // times and dates. text() would leave them out.
        EXPECT_EQ(boite.displayText(), c.montre) << nom;
        if (c.champ <= 4) {
            // The times and the date fill their whole mask, even when not set. The number fields
            // are shown without padding, so their length says nothing.
            EXPECT_EQ(boite.displayText().size(), Longueur_Champ_Desc(c.champ)) << nom;
        }
        if (c.champ >= 11 && c.champ <= 13)
            continue; // these ask the server
        Descr relu = d;
        // An entry text that no field can show forces the rule to run. With the same text on both
        // sides the call would do nothing and the comparison would prove nothing.
        Quitte_Champ_Desc(c.champ, boite.displayText(), QStringLiteral("autre"), relu);
        Descr attendu = d;
        // The screen gives "04", which is stored as 4, so for this one field the expected record
        // differs from the original.
        if (c.champ == 3)
            attendu.Annee_Limite = 4; // the year as its two digits
        EXPECT_EQ(Octets(relu), Octets(attendu)) << nom;
    }
    // Unset times, date and applications.
    Descr d = Promo();
    // Only the hour and the day are set to the marker; their minute, month and year keep their
    // values. One marker is enough for the whole field to show blank.
    d.Heure_Debut_Suspension = Heure_Non_Renseignee;
    d.Jour_Limite = Heure_Non_Renseignee;
    d.Appli_Appelee = Appli_Non_Renseignee;
    EXPECT_EQ(Texte_Champ_Desc(1, d), QStringLiteral("__:__"));
    EXPECT_EQ(Texte_Champ_Desc(3, d), QStringLiteral("__/__/__"));
    EXPECT_EQ(Texte_Champ_Desc(12, d), QString());
    // Turning a record into texts, the applications included, must not send a request.
    EXPECT_TRUE(server.received().empty());
}

} // namespace
