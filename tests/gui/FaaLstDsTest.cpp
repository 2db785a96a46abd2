// The campaign object picker against hand-made answers.

#include "support/ScriptedSession.h"

#include <cstring>

#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include "campaigns/FaaLstDs.h"
#include "protocol/Bloc.h"
#include "protocol/ParApplication.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"

namespace {

// Descriptor i: "DESC" and its number, its label.
QString Nom_Descripteur(int i)
{
    // The number is padded with zeros to five digits: 1 gives "D00001". Callers pad the six
    // characters with blanks to the 13 of the name field.
    return QStringLiteral("D%1").arg(i, 5, 10, QLatin1Char('0'));
}

// Fixture for the picker, whose Tag carries the mode word in and the answer out: the chosen line,
// or an empty string when nothing was chosen. A test that opens it twice unloads it in between, so
// that no mode or selection is carried over.
class Picker : public ScriptedSession
{
protected:
    // A server of `n` campaign objects on every list request, 170 a page,
    // echoing the page size as the server does, but not the name filter.
    void objets(int n)
    {
        // n is captured by value because the handler outlives this call.
        const auto page = [n](const Bloc_Echange& r, Bloc_Echange& a) {
            const int debut = r.Entete.Index_Debut;
            // The end is exclusive. With n = 171 the first page covers 0 to 169 and the second
            // holds entry 170 alone; with n = 170 the second page is empty.
            const int fin = std::min(n, debut + Nb_Entrees_Campagne);
            for (int i = debut; i < fin; ++i) {
                // Entries are placed relative to the page, so entry 170 is the first one of the
                // second answer.
                auto* e = reinterpret_cast<Entree_Campagne*>(a.Data) + (i - debut);
                conv_string_t7300(Nom_Descripteur(i).leftJustified(13), 13, e->Nom);
                conv_string_t7300(QStringLiteral("Libellé %1").arg(i).leftJustified(30), 30,
                                  e->Libelle);
            }
            a.Entete.Val_Retour = debut;
            // Keeps the end from falling below the start, which would make the length negative if
            // a page beyond n were asked for.
            a.Entete.Val_Retour2 = std::max(debut, fin);
            // Each entry takes 48 bytes, so a full page is 170 * 48 = 8160 bytes.
            a.Entete.Lg_Data = (a.Entete.Val_Retour2 - debut) * 48;
            // A server that does not echo the filter: each page asks it again.
            std::memset(a.Entete.Nom_Requete, 0, sizeof a.Entete.Nom_Requete);
        };
        // A later call of objets replaces these handlers, which lets one test go through several
        // list sizes.
        for (int code : {Req_Liste_Desc, Req_Liste_Listes, Req_Liste_Camp, Req_Liste_Camp_R})
            server.on(code, page);
    }

    // Opens the picker with the mode word, modeless, and waits until it has
    // read what it shows (`requetes` requests, the log cleared first).
    FaaLstDs& ouvre(const QString& mot, int requetes = 1)
    {
        // Requests of an earlier opening would satisfy the wait below too soon.
        server.clearLog();
        FaaLstDs& p = plat::formInstance<FaaLstDs>()();
        // The word has to be in place before Show, since the loading that follows chooses its
        // request from it.
        p.Tag = mot;
        p.Show();
        // Both conditions are needed: the last request can be logged while its answer is still
        // being handled, and the hourglass can be off before the first request leaves.
        EXPECT_TRUE(waitFor([&] {
            return static_cast<int>(server.received().size()) >= requetes && !plat::hourglass();
        }));
        return p;
    }

    std::vector<int> codes() const
    {
        std::vector<int> c;
        for (const Bloc_Echange& b : server.received())
            c.push_back(b.Entete.Code_Requete);
        return c;
    }
};

TEST_F(Picker, ModeWordChoosesTheRequestItsFilterAndTheTitle)
{
    // The first four letters choose the mode and anything after them is the name filter, as PROMO
    // in CAMRPROMO. DESC and DESR differ only in their title.
    const struct
    {
        QString mot;
        int code;
        QByteArray filtre;
        FaaLstDs::Mode mode;
        QString titre;
    } cases[] = {
        {"DESC", Req_Liste_Desc, "", FaaLstDs::Descripteurs, "Liste des descripteurs de campagnes"},
        {"DESR", Req_Liste_Desc, "", FaaLstDs::Descripteurs,
         "Choix du descripteur de campagne modèle"},
        {"LIST", Req_Liste_Listes, "", FaaLstDs::Listes, "Liste des listes de numéros d'appel"},
        {"CAMP", Req_Liste_Camp, "", FaaLstDs::Campagnes, "Liste des campagnes"},
        {"CAMRPROMO", Req_Liste_Camp_R, "PROMO", FaaLstDs::Campagnes_Descripteur,
         "Liste des campagnes"},
    };
    objets(2);
    for (const auto& c : cases) {
        server.clearLog();
        FaaLstDs& p = ouvre(c.mot);
        ASSERT_EQ(server.received().size(), 1u) << c.mot.toStdString();
        const Bloc_Entete& r = server.last();
        EXPECT_EQ(r.Code_Requete, c.code);
        EXPECT_EQ(r.Index_Debut, 0);
        EXPECT_EQ(r.Nb_Max, 170);
        // The filter is compared as 13 raw bytes, so even a mode without one must send blanks and
        // not zeros.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.Nom_Requete), 13),
                  c.filtre.leftJustified(13, ' '));
        EXPECT_EQ(p.mode(), c.mode);
        EXPECT_EQ(p.Label1->text(), c.titre);
        ASSERT_EQ(p.List_Ds[0]->count(), 2);
        // A line of the main list is the 13-character name followed by the 30-character label; the
        // companion list holds the name alone.
        EXPECT_EQ(p.List_Ds[0]->text(1),
                  QStringLiteral("D00001       ") + QStringLiteral("Libellé 1").leftJustified(30));
        EXPECT_EQ(p.List_Ds[1]->text(1), QStringLiteral("D00001       "));
        unloadAndFlush<FaaLstDs>();
    }
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Picker, PagesOfHundredSeventyAskForTheNextOneWithTheSameFilter)
{
    const struct
    {
        int n;
        int requetes;
    } cases[] = {{0, 1}, {169, 1}, {170, 2}, {171, 2}, {341, 3}};
    // A full page is followed by another request, as nothing yet tells that it was the last: 170
    // objects take two requests, the second answered empty, and 341 = 170 + 170 + 1 take three.
    for (const auto& c : cases) {
        objets(c.n);
        server.clearLog();
        FaaLstDs& p = ouvre(QStringLiteral("CAMRPROMO"), c.requetes);
        EXPECT_EQ(static_cast<int>(server.received().size()), c.requetes) << c.n;
        EXPECT_EQ(p.List_Ds[0]->count(), c.n) << c.n;
        for (size_t i = 0; i < server.received().size(); ++i) {
            const Bloc_Entete& r = server.received()[i].Entete;
            EXPECT_EQ(r.Index_Debut, static_cast<int>(i) * 170) << c.n;
            // The answers come back with the name zeroed, so a picker that built its next request
            // from the last answer would lose the filter from page 1 on.
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.Nom_Requete), 13),
                      QByteArray("PROMO        "))
                << c.n << " page " << i;
        }
        // An empty list has no last line to compare.
        if (c.n > 0) {
            EXPECT_EQ(p.List_Ds[1]->text(c.n - 1), Nom_Descripteur(c.n - 1).leftJustified(13));
        }
        unloadAndFlush<FaaLstDs>();
    }
}

TEST_F(Picker, ALongListShowsItsLinesWholeBesideItsBar)
{
    objets(341);
    FaaLstDs& p = ouvre(QStringLiteral("DESC"), 3);
    ASSERT_TRUE(waitFor([&] { return p.List_Ds[0]->count() == 341; }));
    const plat::VueListe* liste = p.List_Ds[0];
    // Both bars are laid out in one pass.
    EXPECT_TRUE(waitFor([liste] { return liste->verticalScrollBar()->isVisible(); }));
    // A maximum of 0 means there is nothing to scroll sideways: the lines fit in the width that
    // the vertical bar leaves.
    EXPECT_EQ(liste->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(liste->horizontalScrollBar()->isVisible());
}

TEST_F(Picker, ARefusedListLeavesItEmptyAndSaysNothing)
{
    objets(5);
    // Set after objets so that the refusal replaces the list handler for this request; otherwise
    // five lines would appear.
    server.refuse(Req_Liste_Desc, 0xFFFF);
    FaaLstDs& p = ouvre(QStringLiteral("DESC"));
    EXPECT_EQ(p.List_Ds[0]->count(), 0);
    EXPECT_TRUE(hooks.shown.empty());
    // OK is called directly, although no line is selected, to show that the mode word is cleared
    // and cannot be taken for an answer.
    p.Bouton_Click(0);
    EXPECT_TRUE(p.Tag.isEmpty()) << "OK with nothing selected answers nothing";
    EXPECT_TRUE(p.isHidden());
}

TEST_F(Picker, SelectionAndAnswerRulesOfEachMode)
{
    objets(3);
    const QString ligne1 =
        QStringLiteral("D00001       ") + QStringLiteral("Libellé 1").leftJustified(30);
    // A listed descriptor: a click on the companion list selects the same
    // line and enables OK; a double-click answers.
    {
        FaaLstDs& p = ouvre(QStringLiteral("DESC"));
        EXPECT_FALSE(p.Bouton[0]->isEnabled());
        // Selecting in the companion list must carry over to the main one, whose line is the one
        // answered.
        p.List_Ds[1]->setCurrentRow(1);
        EXPECT_EQ(p.List_Ds[0]->currentRow(), 1);
        EXPECT_TRUE(p.Bouton[0]->isEnabled());
        p.List_Ds_DblClick(1);
        EXPECT_EQ(p.Tag, QStringLiteral("DESC")) << "the companion list answers nothing";
        p.List_Ds_DblClick(0);
        EXPECT_EQ(p.Tag, ligne1);
        EXPECT_TRUE(p.isHidden());
        unloadAndFlush<FaaLstDs>();
    }
    // All the campaigns: read only, but Enter still answers the line.
    {
        FaaLstDs& p = ouvre(QStringLiteral("CAMP"));
        p.List_Ds[0]->setCurrentRow(1);
        EXPECT_FALSE(p.Bouton[0]->isEnabled());
        // Here the double-click is ignored: the mode word stays in Tag and the picker stays open,
        // unlike with DESC above.
        p.List_Ds_DblClick(0);
        EXPECT_EQ(p.Tag, QStringLiteral("CAMP"));
        EXPECT_TRUE(p.isVisible());
        // Enter is handled by the list itself, so it answers even though the OK button is disabled
        // in this mode.
        QTest::keyClick(p.List_Ds[0], Qt::Key_Return);
        EXPECT_EQ(p.Tag, ligne1);
        unloadAndFlush<FaaLstDs>();
    }
    // Annuler, and the close box, answer nothing.
    {
        FaaLstDs& p = ouvre(QStringLiteral("LIST"));
        p.List_Ds[0]->setCurrentRow(0);
        p.Bouton_Click(1);
        EXPECT_TRUE(p.Tag.isEmpty());
        // Cancel has already emptied Tag and hidden the form. Both are put back, or the checks
        // after close() would pass without close() doing anything.
        p.Tag = QStringLiteral("LIST");
        p.show();
        p.close();
        EXPECT_TRUE(p.Tag.isEmpty());
        EXPECT_TRUE(p.isHidden());
    }
}

TEST_F(Picker, ALineMadeCurrentByTheFocusIsNoChoiceUntilSelected)
{
    objets(3);
    FaaLstDs& p = ouvre(QStringLiteral("LIST"));
    // What a list does when it gets the focus: its first line current,
    // nothing selected.
    QItemSelectionModel* selection = p.List_Ds[0]->selectionModel();
    // NoUpdate moves the current line without selecting it, so the two states can be told apart.
    selection->setCurrentIndex(p.Objets->index(0, 0), QItemSelectionModel::NoUpdate);
    EXPECT_FALSE(p.Bouton[0]->isEnabled());
    QTest::keyClick(p.List_Ds[0], Qt::Key_Return);
    EXPECT_EQ(p.Tag, QStringLiteral("LIST")) << "Enter without a selected line answers nothing";
    // A click on that line selects it without moving the current line.
    selection->select(p.Objets->index(0, 0), QItemSelectionModel::ClearAndSelect);
    // select() leaves the current line where it was, so the picker must follow changes of the
    // selection; following the current line alone would miss this click.
    EXPECT_TRUE(p.Bouton[0]->isEnabled());
    EXPECT_EQ(p.List_Ds[1]->currentRow(), 0);
    p.Bouton_Click(0);
    EXPECT_EQ(p.Tag.left(13), QStringLiteral("D00000       "));
}

TEST_F(Picker, RadioPagingRowAnswersItsNumberAndValueBlankingErasedBytes)
{
    // The load takes two steps: the application number is sent first, and the value answered here,
    // 31, is the object the second request must read.
    server.on(Req_Existe, [](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Val_Retour = 31; });
    server.on(Req_Lect_Objet, [](const Bloc_Echange& r, Bloc_Echange& a) {
        Par_Application app{};
        for (int i = 0; i < Nb_Donnees_Application; ++i) {
            conv_string_t7300(QStringLiteral("Séquence %1").arg(i + 1).leftJustified(16), 16,
                              app.Donnees[i].Libelle);
            conv_string_t7300(QStringLiteral("BIP%1").arg(i + 1).leftJustified(16), 16,
                              app.Donnees[i].Valeur);
        }
        // Done after the loop so that it overwrites both label and value of the fifth pair.
        std::memset(&app.Donnees[4], 0xFF, sizeof app.Donnees[4]);
        std::memcpy(a.Data, &app, sizeof app);
        a.Entete.Lg_Data = sizeof app;
        a.Entete.Ident_Objet = r.Entete.Ident_Objet;
    });
    // The number after the blank in the mode word, 592, is the application whose sequences are
    // shown.
    FaaLstDs& p = ouvre(QStringLiteral("DAPP 592"), 2);
    EXPECT_EQ(codes(), (std::vector<int>{Req_Existe, Req_Lect_Objet}));
    EXPECT_EQ(server.received()[0].Entete.Ident_Objet, 592);
    EXPECT_EQ(server.received()[0].Entete.Type_Objet, 2);
    EXPECT_EQ(server.received()[1].Entete.Ident_Objet, 31);
    EXPECT_EQ(p.mode(), FaaLstDs::Sequences_Radio);
    EXPECT_TRUE(p.FGradio->isVisible());
    EXPECT_FALSE(p.List_Ds[0]->isVisible());
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Liste des séquences radio messagerie"));
    // Rows count from 0 but the numbers shown count from 1, always on two digits, so row 15 shows
    // 16 and row 2 shows 03.
    EXPECT_EQ(p.FGradio->item(15, 0)->text(), QStringLiteral("16"));
    EXPECT_EQ(p.FGradio->item(0, 1)->text(), QStringLiteral("Séquence 1").leftJustified(16));
    EXPECT_EQ(p.FGradio->item(4, 1)->text(), QString(16, u' ')) << "an erased pair shows blank";
    EXPECT_EQ(p.FGradio->item(4, 2)->text(), QString(16, u' '));

    EXPECT_FALSE(p.Bouton[0]->isEnabled());
    p.FGradio->setCurrentCell(2, 1);
    p.FGradio_Click();
    EXPECT_TRUE(p.Bouton[0]->isEnabled());
    p.Bouton_Click(0);
    // The answer is the two-digit number followed by the 16-character value, without the label,
    // whichever column was clicked.
    EXPECT_EQ(p.Tag, QStringLiteral("03") + QStringLiteral("BIP3").leftJustified(16));
    unloadAndFlush<FaaLstDs>();

    // The erased pair answers its number and blanks.
    FaaLstDs& q = ouvre(QStringLiteral("DAPP 592"), 2);
    // Row 4 is the pair filled with 0xFF: its bytes must come back as blanks, so that the answer
    // keeps its 18 characters.
    q.FGradio->setCurrentCell(4, 2);
    q.FGradio_DblClick();
    EXPECT_EQ(q.Tag, QStringLiteral("05") + QString(16, u' '));
}

TEST_F(Picker, RadioPagingOfAnUnknownApplicationShowsTheNumbersOnly)
{
    server.refuse(Req_Existe, 0xFFFF);
    FaaLstDs& p = ouvre(QStringLiteral("DAPP 592"));
    // With the first step refused there is no object to read, so the second request is not sent.
    EXPECT_EQ(codes(), std::vector<int>{Req_Existe});
    EXPECT_EQ(p.FGradio->item(2, 0)->text(), QStringLiteral("03"));
    // The cell is empty here, not filled with 16 blanks as for an erased pair.
    EXPECT_EQ(p.FGradio->item(2, 2)->text(), QString());
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Picker, ApplicationsKeepOnlyThoseOf540To570OverEveryPage)
{
    // 157 applications on page 1 (539 and 540 among them), then 570 and 571.
    server.on(Req_Liste_Objets, [](const Bloc_Echange& r, Bloc_Echange& a) {
        const int debut = r.Entete.Index_Debut;
        const int n = debut == 0 ? 157 : 2;
        auto* e = reinterpret_cast<Entree_Liste*>(a.Data);
        for (int i = 0; i < n; ++i) {
            // Page 1 holds 100 to 254, then 539 and 540; page 2 holds 570 and 571. Both limits are
            // thus tested from either side, and 540 and 570 are the two kept.
            const int numero = debut == 0 ? (i < 155 ? 100 + i : 539 + (i - 155)) : 570 + i;
            conv_string_t7300(QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')), 6,
                              e[i].Numero);
            conv_string_t7300(QStringLiteral("Appli %1").arg(numero).leftJustified(30), 30,
                              e[i].Nom);
            conv_string_t7300(QStringLiteral("%1").arg(numero - 500, 6, 10, QLatin1Char('0')), 6,
                              e[i].Reference);
        }
        a.Entete.Val_Retour = debut;
        a.Entete.Val_Retour2 = debut + n;
        // The page size goes back with the answer: 157 entries fill the first page and call for
        // another from index 157, while the 2 entries of the second end the list.
        a.Entete.Nb_Max = 157;
        a.Entete.Lg_Data = n * 52;
    });
    FaaLstDs& p = ouvre(QStringLiteral("APPA"), 2);
    // Page 1 leaves a single line after the filter, so paging has to go by the entries received
    // and not by the lines kept.
    ASSERT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.received()[0].Entete.Type_Objet, 2);
    EXPECT_EQ(server.received()[1].Entete.Index_Debut, 157);
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Liste des applications"));
    ASSERT_EQ(p.List_Ds[0]->count(), 2);
    // The number loses its leading zeros and is padded to 6 characters, and the 30-character name
    // is cut to 16.
    EXPECT_EQ(p.List_Ds[0]->text(0), QStringLiteral("540   Appli 540       "));
    EXPECT_EQ(p.List_Ds[0]->text(1), QStringLiteral("570   Appli 570       "));
    // The companion line joins the number to the last five digits of the reference: 570 - 500 =
    // 70, sent as 000070, shows as 00070.
    EXPECT_EQ(p.List_Ds[1]->text(1), QStringLiteral("570 - 00070"));
    p.List_Ds[0]->setCurrentRow(1);
    // This is the Enter key of the numeric keypad; the campaign tests use Key_Return, and both
    // must answer.
    QTest::keyClick(p.List_Ds[0], Qt::Key_Enter);
    EXPECT_EQ(p.Tag, QStringLiteral("570   Appli 570       "));
}

TEST_F(Picker, ARefusedApplicationListIsShown)
{
    server.refuse(Req_Liste_Objets, 0xFFFF);
    FaaLstDs& p = ouvre(QStringLiteral("APPA"));
    EXPECT_EQ(p.List_Ds[0]->count(), 0);
    // Unlike a refused campaign list, this refusal is shown in a message box, which may come after
    // ouvre has returned.
    EXPECT_TRUE(waitFor([&] { return hooks.shown.size() == 1u; }));
    // Back from the box, the picker reads nothing again.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.count(Req_Liste_Objets), 1);
}

TEST_F(Picker, AnotherWordLoadsNothing)
{
    objets(3);
    // Opened without ouvre, which would wait for a request that is not expected here.
    FaaLstDs& p = plat::formInstance<FaaLstDs>()();
    p.Tag = QStringLiteral("XXXX");
    p.Show();
    // The condition is never met, so events are handled for the whole delay and a late request
    // would still be caught.
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(server.received().empty());
    EXPECT_EQ(p.mode(), FaaLstDs::Aucun);
    // The unknown word must not stay in Tag, where the caller would read it as a chosen line.
    p.Bouton_Click(0);
    EXPECT_TRUE(p.Tag.isEmpty());
}

} // namespace
