// The object list loaders against a scripted server: paging, item layouts,
// refusals.

#include "support/ScriptedSession.h"

#include <cstring>
#include <optional>

#include <QComboBox>
#include <QListWidget>

#include "platform/ListeControle.h"
#include "platform/ModeleListe.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"

namespace {

// One object as plain text. When it is laid into an Entree_Liste, nom is limited to 30 characters
// and date to 10.
struct Objet
{
    QString numero; // 6 characters
    QString nom;
    QString reference; // 6 characters
    QString date;
};

// The server's side of the object lists: `objets`, page by page as the
// console expects (echoing the request, Nb_Max included).
struct ServeurListes
{
    // Read again at each request, so a test can replace the list between two loads.
    std::vector<Objet> objets;
    std::optional<int> echoNbMax; // the Nb_Max echoed instead of the request's

    // Writes one page and the header that describes it. With 200 objects and Index_Debut 157,
    // objects 157 to 199 go to the start of Data, Val_Retour is 157, Val_Retour2 is 200 and
    // Lg_Data is 43 entries of 52 bytes, 2236.
    void reponse(const Bloc_Echange& req, Bloc_Echange& a) const
    {
        const int debut = req.Entete.Index_Debut;
        // A page ends at the end of the list, after Nb_Max entries or after 157, whichever comes
        // first. A start beyond the list puts fin below debut, and the loop writes nothing.
        const int fin = std::min<int>(objets.size(), debut + std::min(req.Entete.Nb_Max, 157));
        for (int i = debut; i < fin; ++i) {
            auto* e = reinterpret_cast<Entree_Liste*>(a.Data + (i - debut) * sizeof(Entree_Liste));
            conv_string_t7300(objets[i].numero, 6, e->Numero);
            conv_string_t7300(objets[i].nom, 30, e->Nom);
            conv_string_t7300(objets[i].reference, 6, e->Reference);
            conv_string_t7300(objets[i].date, 10, e->Date);
        }
        a.Entete.Statut = 0;
        a.Entete.Val_Retour = debut;
        // One past the last index sent. The max gives a start beyond the list a count of zero
        // instead of a negative one, which would also make Lg_Data negative.
        a.Entete.Val_Retour2 = std::max(debut, fin);
        // A non-zero value, so that the announcements test can tell the answer's language from the
        // 0 returned after a refusal.
        a.Entete.Langue_Objet = 2;
        if (echoNbMax)
            a.Entete.Nb_Max = *echoNbMax;
        a.Entete.Lg_Data = (a.Entete.Val_Retour2 - debut) * static_cast<int>(sizeof(Entree_Liste));
    }
};

// Makes n objects whose number and reference differ from row to row: index 157 gets number 000158
// and reference 000257, so a wrong row or page offset shows in the text.
std::vector<Objet> cellules(int n)
{
    std::vector<Objet> v;
    v.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v.push_back({QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Cellule %1").arg(i + 1),
                     QStringLiteral("%1").arg(100 + i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("12/03/2004")});
    return v;
}

// Answers list requests from serveur through the scripted server, until a test installs its own
// handler or a refusal. The two list boxes receive what the loaders produce.
class Chargeurs : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        // The handler keeps a pointer to the fixture, not a copy of the list, so what a test later
        // puts in objets or echoNbMax takes effect.
        server.on(Req_Liste_Objets,
                  [this](const Bloc_Echange& req, Bloc_Echange& a) { serveur.reponse(req, a); });
    }
    ServeurListes serveur;
    QListWidget visible;
    QListWidget technique;
};

TEST_F(Chargeurs, PagesFollowEachOtherUntilAPageIsNotFull)
{
    // A full page calls for one more request, even if nothing is left: 157 objects take 2
    // requests, the second answered by an empty page, and 314 take 3. A page that is not full ends
    // the list, so 0, 1 or 156 objects take 1.
    const struct
    {
        int objets;
        int requetes;
    } cases[] = {{0, 1}, {1, 1}, {156, 1}, {157, 2}, {158, 2}, {314, 3}, {400, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objets);
        serveur.objets = cellules(c.objets);
        // Leaves this case's requests alone in the log. The list boxes are not emptied here, so
        // the counts below also show that a load replaces the items of the one before.
        server.clearLog();
        Charge_Liste_Cellules(&visible, &technique);
        EXPECT_EQ(visible.count(), c.objets);
        EXPECT_EQ(technique.count(), c.objets);
        // Must be fatal, since the loop below indexes the log up to this count.
        ASSERT_EQ(static_cast<int>(server.received().size()), c.requetes);
        for (int r = 0; r < c.requetes; ++r) {
            EXPECT_EQ(server.received()[r].Entete.Code_Requete, Req_Liste_Objets);
            EXPECT_EQ(server.received()[r].Entete.Type_Objet, 0);
            EXPECT_EQ(server.received()[r].Entete.Index_Debut, 157 * r);
            EXPECT_EQ(server.received()[r].Entete.Nb_Max, 157);
        }
        if (c.objets > 157) {
            // Item 157 is the first of the second page. Its number 000158 is displayed without the
            // first digit.
            EXPECT_EQ(visible.item(157)->text().left(5), QStringLiteral("00158"));
        }
        EXPECT_FALSE(plat::hourglass());
    }
}

TEST_F(Chargeurs, AListOfSeveralPagesReadsTheSameInAModelAsInListBoxes)
{
    // 400 objects make three pages: 157, 157 and 86.
    serveur.objets = cellules(400);
    Charge_Liste_Cellules(&visible, &technique);
    plat::ModeleListe modele;
    Charge_Liste_Cellules(plat::ListeControle(&modele, 0), plat::ListeControle(&modele, 1));
    // The two loader targets are columns 0 and 1 of one model and must share rows: 400 of them,
    // not 800.
    ASSERT_EQ(modele.lignes(), 400);
    for (int i = 0; i < 400; ++i) {
        ASSERT_EQ(modele.texte(i, 0), visible.item(i)->text()) << i;
        ASSERT_EQ(modele.texte(i, 1), technique.item(i)->text()) << i;
    }
    // Compared with fixed values too, since two lists that are wrong in the same way would pass
    // the loop above.
    EXPECT_EQ(modele.texte(157, 0).left(5), QStringLiteral("00158"));
    EXPECT_EQ(modele.texte(399, 0).left(5), QStringLiteral("00400"));
}

// A copy of the first page that reaches the console once it has asked for
// the second carries the same request code: its first index tells it apart,
// and the second page is the one read.
TEST_F(Chargeurs, AStaleCopyOfAPageIsNotTakenForTheNextOne)
{
    serveur.objets = cellules(200);
    // The first page as raw bytes. The handler stores it when Index_Debut is 0 and sends it again
    // just before the answer to the next request.
    QByteArray premiere;
    server.on(Req_Liste_Objets, [&](const Bloc_Echange& req, Bloc_Echange& a) {
        serveur.reponse(req, a);
        // Takes the header and the Lg_Data bytes in use, not the whole block, so reponse() must
        // have filled Lg_Data beforehand.
        const QByteArray page(reinterpret_cast<const char*>(&a), Taille_Entete + a.Entete.Lg_Data);
        if (req.Entete.Index_Debut == 0)
            premiere = page;
        else
            server.write(premiere); // before this request's own answer
    });
    Charge_Liste_Cellules(&visible, &technique);
    ASSERT_EQ(visible.count(), 200);
    // Were the repeated page taken for the second one, this item would start with 00001.
    EXPECT_EQ(visible.item(157)->text().left(5), QStringLiteral("00158"));
    EXPECT_EQ(visible.item(199)->text().left(5), QStringLiteral("00200"));
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Chargeurs, ItemLayoutsOfEachLoader)
{
    // One object shows every layout. The number loses its first digit except for mailboxes, which
    // keep all six; the name takes 30 columns, or 16 for applications and mailboxes; the reference
    // 000042 appears as 00042.
    serveur.objets = {{QStringLiteral("012345"), QStringLiteral("Boîte de M. Durand, direction"),
                       QStringLiteral("000042"), QStringLiteral("12/03/2004")}};
    // The name has 29 characters, so one blank is added; the 16-column form is "Boîte de M. Dura".
    const QString nom30 = QStringLiteral("Boîte de M. Durand, direction").leftJustified(30);
    const QString nom16 = nom30.left(16);
    const struct
    {
        const char* nom;
        // The loaders share this signature, so a row can name the function to call. The list box
        // pointers convert to ListeControle at the call.
        void (*charge)(plat::ListeControle, plat::ListeControle);
        QString visible;
        QString technique;
        int type;
    } cases[] = {
        {"cells", Charge_Liste_Cellules, "12345   " + nom30, "12345 12/03/2004 00042", 0},
        {"treatments", Charge_Liste_Trt, "12345   " + nom30, "12345 12/03/2004 00042", 4},
        {"applications", Charge_Liste_Appli, "12345   " + nom16, "12345 12/03/2004 00042", 2},
        {"mailboxes", Charge_Liste_BV, "012345   " + nom16, "012345 12/03/2004 00042", 5},
        {"lists", Charge_Liste_Diffusion, "12345   " + nom30, "12345 12/03/2004 00042", 7},
    };
    for (const auto& c : cases) {
        server.clearLog();
        c.charge(&visible, &technique);
        ASSERT_EQ(visible.count(), 1) << c.nom;
        EXPECT_EQ(visible.item(0)->text(), c.visible) << c.nom;
        EXPECT_EQ(technique.item(0)->text(), c.technique) << c.nom;
        EXPECT_EQ(server.received().at(0).Entete.Type_Objet, c.type) << c.nom;
    }
    QComboBox combo;
    Charge_Combo_BV(&combo);
    // The combo has a single text for both parts: 6 digits, 3 blanks, 16 characters of name, 40
    // blanks and the last 4 of the reference, 69 in all.
    EXPECT_EQ(combo.itemText(0), "012345   " + nom16 + QString(40, u' ') + "0042");
    EXPECT_EQ(combo.itemText(0).size(), 69);
    EXPECT_TRUE(plat::hourglass()) << "the mailbox combo leaves the pointer to its caller";
}

TEST_F(Chargeurs, AnnouncementsReturnTheLanguageOfTheAnswer)
{
    serveur.objets = cellules(3);
    EXPECT_EQ(Charge_Liste_Son(&visible, &technique), 2);
    // The 2 selects the second request of this code, counting the one the first load already made,
    // so the load below is refused at its only request.
    server.refuse(Req_Liste_Objets, 0xFFFF, 2);
    EXPECT_EQ(Charge_Liste_Son(&visible, &technique), 0);
}

TEST_F(Chargeurs, RefusalOnTheSecondPageKeepsTheFirst)
{
    serveur.objets = cellules(200);
    // The first request is answered and the second refused: the 157 items already read stay, and
    // the operator gets one message.
    server.refuse(Req_Liste_Objets, 0xFFFF, 2);
    Charge_Liste_Cellules(&visible, &technique);
    EXPECT_EQ(visible.count(), 157);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("ressource introuvable"));
    EXPECT_TRUE(plat::hourglass()) << "left for the caller after a refusal";
}

TEST_F(Chargeurs, AServerThatEchoesNoPageSizeEndsTheList)
{
    serveur.objets = cellules(400);
    // The page received holds 157 entries and would normally call for another request. An echoed
    // page size of zero or less must end the loop instead, or it might never finish.
    for (int echo : {0, -3}) {
        serveur.echoNbMax = echo;
        server.clearLog();
        Charge_Liste_BV(&visible, &technique);
        EXPECT_EQ(server.received().size(), 1u) << echo;
        EXPECT_EQ(visible.count(), 157) << echo;
    }
}

TEST_F(Chargeurs, DistributionListsReadOneAnswer)
{
    // Unlike the paged loaders, this one does not ask again after a full page: 157 of the 200
    // objects are listed.
    serveur.objets = cellules(200);
    Charge_Liste_Diffusion(&visible, &technique);
    EXPECT_EQ(server.received().size(), 1u);
    EXPECT_EQ(visible.count(), 157);
}

// Calls Lit_Liste_Paginee directly with a callback that just counts entries, which avoids filling
// a list box with a million items.
TEST_F(Chargeurs, AListStopsAtTheMostAKindHoldsWhateverTheServerOffers)
{
    Bloc_Echange modele{};
    serveur.objets = cellules(157);
    serveur.reponse(modele, modele);
    const struct
    {
        const char* nom;
        int64_t offerts; // -1: full pages for ever
        bool message;
    } cases[] = {{"for ever", -1, true},
                 {"a last page beyond the bound", Nb_Max_Objets_Liste + 33, true},
                 {"exactly as many as a kind holds", Nb_Max_Objets_Liste, false}};
    for (const auto& c : cases) {
        hooks.shown.clear();
        int requetes = 0;
        server.on(Req_Liste_Objets, [&](const Bloc_Echange& req, Bloc_Echange& a) {
            // Counted apart from the log, which is emptied at each request so that thousands of
            // blocks do not pile up in it.
            ++requetes;
            server.clearLog();
            const int64_t debut = req.Entete.Index_Debut;
            // What is left of the offer, kept between an empty and a full page. With 1000033
            // offered, the page that starts at 999933 has 100 entries, of which 67 still fit under
            // the bound.
            const int n = c.offerts < 0
                              ? 157
                              : static_cast<int>(std::clamp<int64_t>(c.offerts - debut, 0, 157));
            std::memcpy(a.Data, modele.Data, sizeof a.Data);
            a.Entete.Val_Retour = req.Entete.Index_Debut;
            a.Entete.Val_Retour2 = req.Entete.Index_Debut + n;
            a.Entete.Lg_Data = n * static_cast<int>(sizeof(Entree_Liste));
        });
        int64_t lus = 0;
        const Issue issue = Lit_Liste_Paginee<Entree_Liste>(
            Req_Liste_Objets, 0, 157,
            [&](const Entree_Liste*, int n, const Bloc_Entete&) { lus += n; });
        EXPECT_EQ(issue, Issue::Acceptee) << c.nom;
        EXPECT_EQ(lus, Nb_Max_Objets_Liste) << c.nom;
        // The division rounds up: 1000000 objects in pages of 157 take 6370 requests, since 6369
        // full pages hold 999933.
        EXPECT_EQ(requetes, (Nb_Max_Objets_Liste + 156) / 157) << c.nom;
        // The message depends on whether the server had more to give, not on reaching the bound:
        // an offer of exactly 1000000 is read whole and shows nothing.
        ASSERT_EQ(hooks.shown.size(), c.message ? 1u : 0u) << c.nom;
        if (c.message) {
            EXPECT_EQ(hooks.shown[0].text,
                      QStringLiteral("Le serveur propose plus de 1000000 objets : la liste "
                                     "s'arrête aux 1000000 premiers."));
        }
    }
}

TEST_F(Chargeurs, APageWhoseDataFallsShortOfItsCountIsNotRead)
{
    const struct
    {
        const char* nom;
        void (*charge)(plat::ListeControle, plat::ListeControle);
        int gardes; // items left from the pages before
    } cases[] = {{"cells, first page", Charge_Liste_Cellules, 0},
                 {"distribution lists", Charge_Liste_Diffusion, 0}};
    serveur.objets = cellules(100);
    for (const auto& c : cases) {
        hooks.shown.clear();
        // The header still counts 100 entries, which need 5200 bytes at 52 each, but announces one
        // entry less, 5148. The page is then rejected whole, not read as 99 entries.
        server.on(Req_Liste_Objets, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            serveur.reponse(req, a);
            a.Entete.Lg_Data -= static_cast<int>(sizeof(Entree_Liste));
        });
        c.charge(&visible, &technique);
        EXPECT_EQ(visible.count(), c.gardes) << c.nom;
        ASSERT_EQ(hooks.shown.size(), 1u) << c.nom;
        EXPECT_TRUE(hooks.shown[0].text.startsWith(
            QStringLiteral("La réponse du serveur est incomplète (5148 octets reçus sur 5200)")))
            << hooks.shown[0].text.toStdString();
    }
    // On a later page, the pages before stay.
    serveur.objets = cellules(200);
    hooks.shown.clear();
    // The first page arrives intact; the second counts 43 entries but carries no data.
    server.on(Req_Liste_Objets, [this](const Bloc_Echange& req, Bloc_Echange& a) {
        serveur.reponse(req, a);
        if (req.Entete.Index_Debut > 0)
            a.Entete.Lg_Data = 0;
    });
    Charge_Liste_Cellules(&visible, &technique);
    EXPECT_EQ(visible.count(), 157);
    EXPECT_EQ(hooks.shown.size(), 1u);
}

} // namespace
