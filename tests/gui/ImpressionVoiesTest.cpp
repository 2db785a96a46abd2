// The T2 and CSTA grids printed to PDF: the routes that hold something, 60
// a page, the channels below them or on a page of their own, the title's
// place, the copies, a cancelled dialog and a printer that cannot start;
// and the CSTA screen in the ACD-statistics mode.

#include "support/ScriptedSession.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QRegularExpression>

#include "lines/FParvt2.h"
#include "lines/FPv_csta.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "support/Pdf.h"

namespace {

// Pads the text with spaces on the right to the full width of a number before converting it, so
// that bytes a caller has just set to 0xFF do not stay behind the text. The field must have room
// for Largeur_Numero_Voie characters. A text longer than that is not shortened by leftJustified,
// so callers pass short ones such as "P774" or "Sortie A".
void Numero(char* champ, const QString& texte)
{
    conv_string_t7300(texte.leftJustified(Largeur_Numero_Voie), Largeur_Numero_Voie, champ);
}

// The routes of a page: the calling numbers "P<entry>" that it shows.
QStringList Routes(const QString& page)
{
    // The digit required after the P and the word boundaries keep title words such as PARAMÈTRES
    // out of the matches. The capture leaves the P behind, so "P12" gives "12".
    static const QRegularExpression numero(QStringLiteral(R"(\bP(\d+)\b)"));
    QStringList routes;
    for (auto it = numero.globalMatch(page); it.hasNext();)
        routes << it.next().captured(1);
    return routes;
}

// A CSTA server whose table holds `routes` routes, spread over the 1000
// entries (entry 6 k), every other one without application nor limit but
// with a calling number; keys of -1.
class ImpressionCsta : public ScriptedSession
{
protected:
    // The handlers hold `this` and look at the table when a request arrives, not when they are
    // registered. A test can therefore call Remplit after the set-up, provided it does so before
    // the screen opens and reads.
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Session().Type_Ligne = 2;
        table = std::make_unique<Table_Csta>();
        // make_unique leaves the table zeroed, while an empty entry is written here as 0xFF bytes
        // and -1. Without this call the 1000 zeroed entries would be served in place of empty
        // ones.
        Remplit(0);
        server.on(Req_Lect_Par_Voie, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            // The same request serves two records, told apart by the start index: 1 asks for the
            // Par_voie_T2c block, another value for the channels. The copy begins at the table's
            // own address, so it needs that block to be the leading part of Table_Csta.
            if (req.Entete.Index_Debut == 1) {
                std::memcpy(a.Data, table.get(), sizeof(Par_voie_T2c));
                a.Entete.Lg_Data = sizeof(Par_voie_T2c);
            } else {
                a.Entete.Lg_Data = Wr_Par_voie(voies, a);
            }
        });
        // The range asked for is put into the reply's header before the writer runs, because the
        // writer receives the table and the reply but not the request.
        server.on(Req_Lect_Table_CSTA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            a.Entete.Index_Debut = req.Entete.Index_Debut;
            a.Entete.Nb_Max = req.Entete.Nb_Max;
            a.Entete.Lg_Data = Wr_Par_voie_T2cs(*table, a);
        });
        // A write at index 1 goes back into the leading part of the same table, so that a test can
        // check what was saved. A write at another index, which concerns the channels, is accepted
        // and dropped.
        server.on(Req_Ecr_Par_Voie, [this](const Bloc_Echange& req, Bloc_Echange&) {
            if (req.Entete.Index_Debut == 1)
                std::memcpy(table.get(), req.Data, sizeof(Par_voie_T2c));
        });
        // The request is const, so a copy carries the full data length that is set before the
        // decoding. The entries decoded land in the table that the reads are served from.
        server.on(Req_Ecr_Table_CSTA, [this](const Bloc_Echange& req, Bloc_Echange&) {
            Bloc_Echange b = req;
            b.Entete.Lg_Data = Taille_Data;
            Rd_Par_voie_T2cs(b, *table);
        });
        // The other fields of the channels stay zero. The reference needs -1, the value that
        // stands for no application, since zero would be read as a reference.
        for (Par_voie& v : voies)
            v.Ref_Appli = -1;
        pdf = dir.file("csta.pdf");
        hooks.printToPdf = pdf;
    }

    void Remplit(int routes)
    {
        // Emptying the whole table first makes each call independent of the one before: after 150
        // routes, a call for 80 leaves none of the other 70 behind.
        for (Ligne_SDA& l : table->Table_SDA) {
            std::memset(l.Prefixe_Appelant, 0xFF, sizeof l.Prefixe_Appelant);
            std::memset(l.Suffixe_Appele, 0xFF, sizeof l.Suffixe_Appele);
            l.Appli_SDA = -1;
            l.Voies_Max_SDA = -1;
            l.Cle_SDA[0] = -1;
            l.Cle_SDA[1] = -1;
        }
        // Route k sits at entry 6 k, so the five entries between two routes are empty and must be
        // skipped by the print. 130 routes end at entry 774. With 1000 entries the highest count
        // that fits is 167, ending at entry 996.
        for (int k = 0; k < routes; ++k)
            Numero(table->Table_SDA[6 * k].Prefixe_Appelant, QStringLiteral("P%1").arg(6 * k));
    }

    // Waits until Timer1 has stopped before handing the form over, since a print asked during the
    // fill does nothing, as NothingIsPrintedDuringTheFill checks. The window is made active as it
    // would be for an operator.
    FPv_csta& ecran()
    {
        FPv_csta& f = plat::formInstance<FPv_csta>()();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(waitFor([&f] { return !f.Timer1->isActive(); }));
        return f;
    }

    // The pages of the channels' title.
    std::vector<int> Pages_Voies() const
    {
        std::vector<int> pages;
        const QStringList texte = Pages(pdf);
        for (int i = 0; i < texte.size(); ++i) {
            // Pages are counted from 1 here, as in the cases' page_voies, whereas the list of
            // texts is indexed from 0.
            if (texte[i].contains(QStringLiteral("ACCÈS PHYSIQUES")))
                pages.push_back(i + 1);
        }
        return pages;
    }

    std::unique_ptr<Table_Csta> table;
    Table_Par_voie voies{};
    QString pdf;
};

TEST_F(ImpressionCsta, RoutesSixtyAPageThenTheChannelsBelowOrOnTheirOwnPage)
{
    const struct
    {
        int routes;
        std::vector<int> par_page;
        // Where the channels' title must appear. After 130 routes the third page holds 10 and has
        // room for the channels below them. After 150 it holds 30, which is too many, so the
        // channels take a fourth page with no route on it. With no route at all they stand on page
        // 1.
        int page_voies;
    } cases[] = {{130, {60, 60, 10}, 3}, {150, {60, 60, 30, 0}, 4}, {0, {0}, 1}, {80, {60, 20}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routes);
        Remplit(c.routes);
        ecran().Bouton_Click(3);
        const QStringList pages = Pages(pdf);
        // The page count must match before the loop, which uses each page's index to look into
        // par_page.
        ASSERT_EQ(pages.size(), static_cast<qsizetype>(c.par_page.size()));
        QStringList toutes;
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList routes = Routes(pages[i]);
            EXPECT_EQ(routes.size(), c.par_page[static_cast<size_t>(i)]) << "page " << i + 1;
            // The column header is asked for on pages that show routes; the page holding the
            // channels alone has none to show.
            if (c.par_page[static_cast<size_t>(i)] > 0) {
                EXPECT_TRUE(pages[i].contains(QStringLiteral("appelant")))
                    << "header, page " << i + 1;
            }
            toutes << routes;
        }
        QStringList attendues;
        // The expected list is 0, 6, 12 and so on, in entry order. Comparing the whole list
        // catches a route that is repeated, skipped or moved at a page break, which the counts per
        // page would let through.
        for (int k = 0; k < c.routes; ++k)
            attendues << QString::number(6 * k);
        EXPECT_EQ(toutes, attendues) << "every route that holds something, in order";
        EXPECT_EQ(Pages_Voies(), std::vector<int>{c.page_voies});
        EXPECT_TRUE(pages.back().contains(QStringLiteral("Numérotation")));
        EXPECT_EQ(pages[0].count(QStringLiteral("PARAMÈTRES DES VOIES - NUMÉROS REÇUS")), 1);
        // The form goes first, so that the next case opens a new one and reads the refilled table.
        // The PDF goes too, so that a case that prints nothing cannot pass on the pages of the
        // previous one.
        unloadAndFlush();
        QFile::remove(pdf);
    }
}

TEST_F(ImpressionCsta, TheDialogsCopiesGoToThePrinterAndTheDocumentIsBuiltOnce)
{
    Remplit(10);
    hooks.printCopies = 3;
    FPv_csta& f = ecran();
    f.Bouton_Click(3);
    EXPECT_EQ(hooks.printDialogs, 1);
    EXPECT_EQ(hooks.printedCopies, 3);
    // Ten routes on one page show that the three copies were left to the printer: building the
    // document once per copy would have given three pages.
    EXPECT_EQ(Pages(pdf).size(), 1);
    EXPECT_EQ(Routes(Pages(pdf).front()).size(), 10);
}

TEST_F(ImpressionCsta, TheTitleStartsAtTheTablesLeftEdge)
{
    Remplit(3);
    ecran().Bouton_Click(3);
    const std::vector<Mot_Pdf> mots = Mots(pdf);
    // The first such word in the list is taken for the start of the title; its left side is then
    // compared with the table's edge, with 3 points of tolerance.
    const auto titre = std::find_if(mots.begin(), mots.end(), [](const Mot_Pdf& m) {
        return m.texte == QStringLiteral("PARAMÈTRES");
    });
    ASSERT_NE(titre, mots.end());
    // The table's left edge is 1000 twips, 50 points, from the paper's.
    EXPECT_NEAR(titre->gauche, 50, 3);
}

TEST_F(ImpressionCsta, ACancelledDialogPrintsNothing)
{
    Remplit(10);
    hooks.printAccepted = false;
    ecran().Bouton_Click(3);
    EXPECT_EQ(hooks.printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    // Cancelling is the operator's choice and not a failure, so no message may follow it.
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ImpressionCsta, APrinterThatCannotStartSaysSo)
{
    Remplit(10);
    // Nothing here creates the "absent" directory, so the file cannot be opened and the print
    // fails at its start, after the dialog has been accepted.
    hooks.printToPdf = dir.file("absent/csta.pdf");
    FPv_csta& f = ecran();
    f.Bouton_Click(3);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("L'impression n'a pas pu démarrer."));
    // The failure path must also undo the wait pointer and leave the form loaded, so that the
    // operator can try again.
    EXPECT_FALSE(plat::hourglass());
    EXPECT_FALSE(f.isUnloaded());
}

TEST_F(ImpressionCsta, NothingIsPrintedDuringTheFill)
{
    Remplit(10);
    FPv_csta& f = plat::formInstance<FPv_csta>()();
    // The flag is raised by hand on a form that was not passed through ecran(), which fixes the
    // state without depending on the timing of a real fill. The absence of a dialog shows that the
    // click stops before asking anything.
    f.Remplissage_En_Cours = 1;
    f.Bouton_Click(3);
    EXPECT_EQ(hooks.printDialogs, 0);
    f.Remplissage_En_Cours = 0;
}

// The ACD menu as the ACD issue will register it: a form with an icon of
// its own.
class Menu_DAA final : public plat::Form
{
protected:
    void Form_Load() override
    {
        // A pixmap built here has a cache key of its own, which lets the closing test recognise
        // this icon on another window by comparing keys.
        QPixmap p(16, 16);
        p.fill(Qt::darkGreen);
        setWindowIcon(QIcon(p));
    }
};

using ImpressionDaa = ImpressionCsta;

TEST_F(ImpressionDaa, TheTableAloneWithoutItsKeysAndTheChannelsPageGreyed)
{
    // The mode is set before the form is created, so that the columns and tabs are already those
    // of this mode when the form opens.
    Session().Mode_DAA = 1;
    Remplit(10);
    FPv_csta& f = ecran();
    EXPECT_EQ(f.Grid_Voie->columnCount(), 6);
    EXPECT_EQ(f.Onglet->tabText(0), QStringLiteral("Table des paramètres"));
    EXPECT_FALSE(f.Onglet->isTabEnabled(1));
    EXPECT_TRUE(f.Onglet->isTabEnabled(0));

    f.Bouton_Click(3);
    const QStringList pages = Pages(pdf);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("PARAMÈTRES DES VOIES - TABLE DES PARAMÈTRES")));
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Clé"))) << "no key columns";
    EXPECT_TRUE(Pages_Voies().empty()) << "no channels";
    EXPECT_EQ(Routes(pages[0]).size(), 10);

    // Keys of -1 are written back as 0, though not shown.
    f.Bouton_Click(2);
    // The whole table is checked, the entries without a route included, because Remplit gave keys
    // of -1 to them too.
    for (const Ligne_SDA& l : table->Table_SDA) {
        EXPECT_EQ(l.Cle_SDA[0], 0);
        EXPECT_EQ(l.Cle_SDA[1], 0);
    }
}

TEST_F(ImpressionDaa, InsertAndDeleteKeepToTheSixColumns)
{
    Session().Mode_DAA = 1;
    Remplit(3);
    FPv_csta& f = ecran();
    f.Grid_Voie->setCurrentCell(0, 1);
    f.Grid_Voie->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 5), true);
    // 45 and 46 are the key codes of Insert and Delete. Cellule counts rows from 1, with 0 for the
    // header, while the widget counts from 0: P0 starts at widget row 0, row 1 for Cellule, and is
    // found at row 2 once a row is inserted above it.
    f.Grid_Voie_KeyDown(45, 0);
    EXPECT_EQ(f.Grid_Voie->columnCount(), 6);
    EXPECT_EQ(FParvt2::Cellule(f.Grid_Voie, 2, 1).trimmed(), QStringLiteral("P0"));
    f.Grid_Voie_KeyDown(46, 0);
    EXPECT_EQ(FParvt2::Cellule(f.Grid_Voie, 1, 4), QStringLiteral("..."));
}

TEST_F(ImpressionDaa, ClosingShowsTheAcdMenuWithWhoseIconTheScreenOpened)
{
    Session().Mode_DAA = 1;
    // Without the ACD menu, the main menu opened the screen and comes back.
    FPv_csta& sans = ecran();
    sans.Bouton_Click(1);
    QApplication::processEvents();
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>().loaded() &&
                plat::formInstance<FMenuGeneral>()().isVisible());
    // Unloads the main menu that the first half brought back. Otherwise the last check, that it is
    // not loaded, would fail whatever the second half did.
    unloadAndFlush();

    Enregistre_Ecran<Menu_DAA>(QStringLiteral("FMenuDAA"));
    // The menu is loaded but not shown, so that its visibility after the screen closes can be put
    // down to the closing alone.
    Menu_DAA& menu = plat::formInstance<Menu_DAA>()();
    FPv_csta& f = ecran();
    EXPECT_EQ(f.windowIcon().cacheKey(), menu.windowIcon().cacheKey());
    EXPECT_FALSE(menu.isVisible());
    f.Bouton_Click(1);
    QApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
}

// A T2 server with two labelled trunk groups and no route.
class ImpressionT2 : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Session().Type_Ligne = 1;
        Par_voie_T2 t2{};
        // Fills the whole record with 0xFF, the pattern of an empty text in these records, before
        // the two labels are written. The order matters, as the fill would erase them.
        std::memset(&t2, 0xFF, sizeof t2);
        Numero(t2.Acces[0].Libelle, QStringLiteral("Sortie A"));
        Numero(t2.Acces[1].Libelle, QStringLiteral("Sortie B"));
        // The record is captured by value: it is a local of SetUp, and the handler is called after
        // SetUp has returned.
        server.on(Req_Lect_Par_Voie, [t2](const Bloc_Echange&, Bloc_Echange& a) {
            a.Entete.Lg_Data = Wr_Par_voie_T2(t2, a);
        });
        pdf = dir.file("t2.pdf");
        hooks.printToPdf = pdf;
    }
    QString pdf;
};

TEST_F(ImpressionT2, BothGridsOneCopyWithoutADialogUnderCentredTitles)
{
    FParvt2& f = plat::formInstance<FParvt2>()();
    f.show();
    ASSERT_TRUE(f.Bouton[3]->isEnabled());
    EXPECT_EQ(f.Bouton[3]->toolTip(), QStringLiteral("Arrivée & Départ"));
    // A count of 3 is offered although no dialog is expected; the single copy printed shows that
    // this path does not take the dialog's count.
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
        // Both titles begin with the same word, so the search starts from the last one, which
        // differs, then goes back to the PARAMÈTRES whose top lies within a point of it, that is,
        // on the same line.
        const auto dernier = std::find_if(mots.begin(), mots.end(),
                                          [&fin](const Mot_Pdf& m) { return m.texte == fin; });
        ASSERT_NE(dernier, mots.end());
        const auto debut = std::find_if(mots.begin(), mots.end(), [&dernier](const Mot_Pdf& m) {
            return m.texte == QStringLiteral("PARAMÈTRES") && std::abs(m.haut - dernier->haut) < 1;
        });
        ASSERT_NE(debut, mots.end());
        // The middle of the title is halfway between the left of its first word and the right of
        // its last. On a page 595 points wide it would have to fall within 3 points of 297.5.
        EXPECT_NEAR((debut->gauche + dernier->droite) / 2, dernier->largeur_page / 2, 3);
    }
}

} // namespace
