// The CSTA channel screen against a scripted server: the order and the bytes
// of its reads and writes, the label requests of each filling pass, the busy
// time of the fill, and the editing of both grids (keys, dialogs, Delete
// over a block, Insert).

#include "support/ScriptedSession.h"
#include "support/ToucheNative.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>

#include "acd/FMenuDAA.h"
#include "lines/FGetParLine.h"
#include "lines/FGet_T2.h"
#include "lines/FParvt2.h"
#include "lines/FPv_csta.h"
#include "lines/Grille_2_Print.h"
#include "menu/FMenuGeneral.h"
#include "platform/Impression.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "session/Erreurs.h"
#include "support/Pdf.h"

namespace {

// Application n has reference 500 + n; application 7's reference needs all
// 16 bits; reference 777 has no label.
constexpr int16_t Ref_Haute = static_cast<int16_t>(40000);
constexpr int16_t Ref_Sans_Libelle = 777;

// Writes a number as a route record holds it: padded with blanks to Largeur_Numero_Voie and with
// no terminator counted on, so readers must take the whole width. "P1" becomes those two
// characters followed by blanks. The text passes through conv_string_t7300, as the screen's own
// numbers are in the server's character set.
void Texte(char* champ, const QString& texte)
{
    conv_string_t7300(texte.leftJustified(Largeur_Numero_Voie), Largeur_Numero_Voie, champ);
}

// Every route is told apart by its calling number ("P" and its index) and
// its first key (its index); a few have applications.
std::unique_ptr<Table_Csta> Table_Serveur()
{
    auto t = std::make_unique<Table_Csta>();
    // A varied pattern in place of zeros, so that a block copied at the wrong offset or cut short
    // changes the comparison. The values wrap at 8 bits: index 36 gives 255, index 37 gives 262,
    // stored as 6.
    for (size_t i = 0; i < sizeof t->Partie_Fixe_T2c; ++i)
        t->Partie_Fixe_T2c[i] = static_cast<uint8_t>(i * 7 + 3);
    // The values are chosen to be told apart by route. Limits run from 0 to 299 and start again,
    // so route 999 has 99; traces cycle through 0, 1 and 2. The tests work out their expected
    // cells from these formulas, so a change here moves many of them.
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        Ligne_SDA& l = t->Table_SDA[i];
        Texte(l.Prefixe_Appelant, QStringLiteral("P%1").arg(i));
        // 0xFF bytes mark a number that was not given, which is not the same record as a number
        // made of blanks.
        std::memset(l.Suffixe_Appele, 0xFF, sizeof l.Suffixe_Appele);
        l.Appli_SDA = -1;
        l.Voies_Max_SDA = static_cast<int16_t>(i % 300);
        l.Trace_SDA = static_cast<int16_t>(i % 3);
        l.Cle_SDA[0] = static_cast<int16_t>(i);
        l.Cle_SDA[1] = 0;
    }
    // The first three routes cover the cases of a label: a plain reference, one that is negative
    // once stored in 16 bits, and one the server refuses. The other routes keep -1 and ask for
    // nothing, so a default load makes three label requests.
    t->Table_SDA[0].Appli_SDA = 505;
    t->Table_SDA[1].Appli_SDA = Ref_Haute;
    t->Table_SDA[2].Appli_SDA = Ref_Sans_Libelle;
    return t;
}

// Plays the server from two members, `table` and `voies`: the read handlers answer from them and
// the write handlers store into them. A test changes them before opening the screen to choose what
// is loaded, and looks at them after an Apply to see what was written.
class CstaEcran : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Session().Type_Ligne = 2;
        table = Table_Serveur();
        // Channels without an application ask for no label, so the label counts in the tests come
        // from the routes alone. Each channel's first key is its index, which shows later which
        // channels an edit reached.
        for (int i = 0; i < Nb_Voies; ++i) {
            voies[static_cast<size_t>(i)].Ref_Appli = -1;
            voies[static_cast<size_t>(i)].Cle[0] = static_cast<int16_t>(i);
        }
        // One request code serves two blocks, told apart by the first index: 1 is the fixed part
        // with the first sixteen routes, anything else the channels. The copy takes the start of
        // the table as a Par_voie_T2c, so the two layouts must agree there. The handler reads
        // `table` at each request, so a test may replace the table after SetUp.
        server.on(Req_Lect_Par_Voie, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            if (req.Entete.Index_Debut == 1) {
                std::memcpy(a.Data, table.get(), sizeof(Par_voie_T2c));
                a.Entete.Lg_Data = sizeof(Par_voie_T2c);
            } else {
                a.Entete.Lg_Data = Wr_Par_voie(voies, a);
            }
        });
        server.on(Req_Lect_Table_CSTA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
            // Wr_Par_voie_T2cs is given just the table and the answer, so the range asked for has
            // to be in the answer's header before the call.
            a.Entete.Index_Debut = req.Entete.Index_Debut;
            a.Entete.Nb_Max = req.Entete.Nb_Max;
            a.Entete.Lg_Data = Wr_Par_voie_T2cs(*table, a);
        });
        server.on(Req_Ecr_Par_Voie, [this](const Bloc_Echange& req, Bloc_Echange&) {
            if (req.Entete.Index_Debut == 1)
                std::memcpy(table.get(), req.Data, sizeof(Par_voie_T2c));
            else
                Rd_Par_voie(req, voies);
        });
        server.on(Req_Ecr_Table_CSTA, [this](const Bloc_Echange& req, Bloc_Echange&) {
            // Works on a copy because the request is const. The length is set to the full data
            // size so that the reader is not held to the length the request came with; the routes
            // to store are taken from the header's range.
            Bloc_Echange b = req;
            b.Entete.Lg_Data = Taille_Data;
            Rd_Par_voie_T2cs(b, *table, Routes_De(b.Entete));
        });
        server.on(Req_Libelle, [](const Bloc_Echange& req, Bloc_Echange& a) {
            // The reference arrives sign-extended: 40000 stored in 16 bits is -25536, and that is
            // what Ref_Haute compares equal to. Without this case the subtraction of 500 would
            // give a meaningless application number instead of 7.
            const int32_t ref = req.Entete.Ident_Objet;
            if (ref == Ref_Sans_Libelle) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            const int n = ref == Ref_Haute ? 7 : ref - 500;
            // The answer is two fields end to end, six digits then a label of thirty characters,
            // 36 bytes in all. Reference 505 gives "000005" and "Accueil 5" padded with blanks.
            conv_string_t7300(QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')), 6, a.Data);
            conv_string_t7300(QStringLiteral("Accueil %1").arg(n).leftJustified(30), 30,
                              a.Data + 6);
            a.Entete.Lg_Data = 36;
        });
        // Application n has reference 500 + n; 77 is unknown.
        server.on(Req_Existe, [](const Bloc_Echange& req, Bloc_Echange& a) {
            // The lookup goes from number to reference, the reverse of the label request: number
            // 12 returns 512 in Val_Retour and the name "Appli 12" in the header itself, not in
            // the data. The different name shows in a cell whether it was filled by a lookup or by
            // a label.
            const int32_t n = req.Entete.Ident_Objet;
            if (req.Entete.Type_Objet != 2 || n == 77) {
                a.Entete.Statut = 1;
                a.Entete.code_err = Err_Introuvable;
                return;
            }
            a.Entete.Val_Retour = 500 + n;
            conv_string_t7300(QStringLiteral("Appli %1").arg(n).leftJustified(32), 32,
                              a.Entete.Nom_Requete);
        });
        // The list offered by the application dialog. Each entry has the number, the name, the
        // reference and a date; the second has reference 40000, so choosing it tests the
        // conversion to a negative 16-bit value.
        server.on(Req_Liste_Objets, [](const Bloc_Echange&, Bloc_Echange& a) {
            Page_Liste(a, {{"000005", "Accueil", "000505", "01/01/2004"},
                           {"000007", "Nuit", "040000", "02/02/2004"}});
        });
    }

    // The screen, loaded, shown and filled.
    FPv_csta& ecran()
    {
        // Taking the instance loads the form, which reads the server; the rest of the rows are
        // filled by Timer1 once events run. The window is made active so that keys sent to a grid
        // reach it, and the wait ends when the timer stops. A test that acts during the fill, or
        // expects the load to fail, must not go through here.
        FPv_csta& f = plat::formInstance<FPv_csta>()();
        f.show();
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(waitFor([&f] { return !f.Timer1->isActive(); }));
        return f;
    }

    // Runs `ouvre`, then `dans` on the dialog of type D that it opens, and returns whether that
    // dialog appeared. `dans` has to close the dialog. `delai` is in milliseconds; a case that
    // expects no dialog passes a short one so as not to wait the full two seconds.
    template <class D>
    static bool edite(const std::function<void()>& ouvre, const std::function<void(D&)>& dans,
                      int delai = 2000)
    {
        return dansDialogue<D>(ouvre, dans, delai);
    }

    // Rows count from 1 for the data, with row 0 for the headings, while Qt's own calls count data
    // rows from 0. Row 3 here is therefore Qt row 2 and route 2; columns have the same number in
    // both.
    static QString cellule(const QTableWidget* g, int row, int col)
    {
        return FParvt2::Cellule(g, row, col);
    }

    // The table as the screen holds it after the load: -1 traces and keys
    // read as 0.
    static bool identiques(const Table_Csta& a, const Table_Csta& b)
    {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }

    // What the server holds, as opposed to f.table(), the screen's own record. Edits on the screen
    // leave this one unchanged until Apply or OK sends them.
    std::unique_ptr<Table_Csta> table;
    Table_Par_voie voies{};
};

// Follows a full exchange: the load must read the fixed part, then the routes in chunks, then the
// channels, and Apply must write the same blocks in the same order, leaving the server with the
// bytes it started from.
TEST_F(CstaEcran, ReadsThenWritesThirteenBlocksInOrder)
{
    FPv_csta& f = ecran();
    EXPECT_EQ(f.Tag, QStringLiteral("6"));
    EXPECT_EQ(f.Remplissage_En_Cours, 0);
    std::vector<std::pair<int, int>> attendus = {{Req_Lect_Par_Voie, 1}};
    // The chunks start after the sixteen routes of the fixed part: 16, 112, 208 and so on to 976.
    // That makes eleven, so with the block before them and the one after there are thirteen.
    for (int debut = 16; debut < 1000; debut += 96)
        attendus.emplace_back(Req_Lect_Table_CSTA, debut);
    attendus.emplace_back(Req_Lect_Par_Voie, 0);
    std::vector<std::pair<int, int>> recus;
    // Label requests are left out of the comparison because they belong to the filling of the
    // grid, not to the reading of the table.
    for (const Bloc_Echange& b : server.received()) {
        if (b.Entete.Code_Requete != Req_Libelle)
            recus.emplace_back(b.Entete.Code_Requete, b.Entete.Index_Debut);
    }
    EXPECT_EQ(recus, attendus);
    // Entry 11 is the last chunk. It starts at 976, so 24 routes remain out of the 1000 and a full
    // 96 would run past the table.
    EXPECT_EQ(server.received()[11].Entete.Nb_Max, 24);
    EXPECT_EQ(server.count(Req_Libelle), 3);

    // A copy taken before the write, so that the last comparison sets the server's table against
    // what was read and not against a record the write could have altered.
    const Table_Csta lue = f.table();
    EXPECT_TRUE(identiques(lue, *Table_Serveur())) << "every byte read, the fixed part included";
    server.clearLog();
    f.Bouton_Click(2);
    ASSERT_EQ(server.received().size(), 13u);
    // Each block carries exactly its records: the bytes after them are zeros.
    const auto longueur = [](const Bloc_Echange& b) {
        // Finds the last byte that is not zero. A record may itself end in zeros, as with a second
        // key of 0, so this can come out below the real length: the checks on it are therefore
        // upper bounds and not equalities.
        int n = Taille_Data;
        while (n > 0 && b.Data[n - 1] == 0)
            --n;
        return n;
    };
    for (size_t i = 0; i < 13; ++i) {
        const Bloc_Echange& b = server.received()[i];
        SCOPED_TRACE(i);
        if (i == 0 || i == 12) {
            EXPECT_EQ(b.Entete.Code_Requete, Req_Ecr_Par_Voie);
            EXPECT_EQ(b.Entete.Index_Debut, i == 0 ? 1 : 0);
        } else {
            // Entry 1 starts at 16 and entry 11 at 976. At 50 bytes a route a full chunk holds at
            // most 4800 bytes and the last one 24 * 50 = 1200.
            const int debut = 16 + 96 * static_cast<int>(i - 1);
            EXPECT_EQ(b.Entete.Code_Requete, Req_Ecr_Table_CSTA);
            EXPECT_EQ(b.Entete.Index_Debut, debut);
            EXPECT_EQ(b.Entete.Nb_Max, std::min(96, 1000 - debut));
            EXPECT_LE(longueur(b), 50 * b.Entete.Nb_Max);
        }
    }
    // The first sixteen routes take 800 of these 1312 bytes. The channels' bound of 1600 makes 50
    // bytes for each of the 32 channels.
    EXPECT_LE(longueur(server.received()[0]), 1312);
    EXPECT_LE(longueur(server.received()[12]), 1600);
    EXPECT_TRUE(identiques(*table, lue));
    EXPECT_TRUE(f.isVisible());
}

// The fill remembers the last reference it asked about and asks again when another one comes. It
// makes two passes and the memory does not carry over from one to the next, which is why a table
// with one application throughout costs two requests.
TEST_F(CstaEcran, OneLabelRequestPerChangeOfApplicationInEachPass)
{
    const struct
    {
        const char* cas;
        std::vector<std::pair<int, int16_t>> applis;
        int requetes;
    } cas[] = {
        {"every route to one application", {}, 2},
        {"A, none, A", {{0, 505}, {1, -1}, {2, 505}}, 1},
        {"A, B, A", {{0, 505}, {1, 506}, {2, 505}}, 3},
        {"a run over the passes' border", {{23, 505}, {24, 505}, {25, 505}, {26, 505}}, 2},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        table = Table_Serveur();
        // The empty list stands for the application everywhere; in the other cases all routes are
        // emptied first, so that those named are the sole source of requests.
        for (Ligne_SDA& l : table->Table_SDA)
            l.Appli_SDA = c.applis.empty() ? 505 : -1;
        for (const auto& [i, ref] : c.applis)
            table->Table_SDA[i].Appli_SDA = ref;
        server.clearLog();
        ecran();
        EXPECT_EQ(server.count(Req_Libelle), c.requetes);
        // Without unloading, the next case would find the form already loaded and its new table
        // would not be read.
        unloadAndFlush();
    }
}

TEST_F(CstaEcran, ShowsEachRouteAndARefusedLabelLeavesItsCellEmpty)
{
    // Sets up the values at the edges of what a row can show: a limit of 255 and one of -1, and -1
    // in a trace and in each of the keys.
    table->Table_SDA[3].Voies_Max_SDA = 255;
    table->Table_SDA[4].Voies_Max_SDA = -1;
    table->Table_SDA[5].Trace_SDA = -1;
    table->Table_SDA[5].Cle_SDA[0] = -1;
    table->Table_SDA[999].Cle_SDA[1] = -1;
    FPv_csta& f = ecran();
    // A number shows without its padding and with two blanks after it. An application shows as
    // three digits, three blanks and sixteen characters of label, 22 in all. Limits of 255 and -1
    // both show as "...", so 254, on row 255, is the highest limit here that shows as a number.
    const struct
    {
        int row, col;
        const char* texte;
    } cases[] = {{1, 1, "P0  "},
                 {1, 2, "  "},
                 {1, 3, "005   Accueil 5       "},
                 {2, 3, "007   Accueil 7       "},
                 {3, 3, ""},
                 {1, 4, "0"},
                 {4, 4, "..."},
                 {5, 4, "..."},
                 {255, 4, "254"},
                 {2, 5, "Mémoire"},
                 {6, 5, "......."},
                 {6, 6, "0"},
                 {1000, 1, "P999  "},
                 {1000, 6, "999"},
                 {1000, 7, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(cellule(f.Grid_Voie, c.row, c.col), QString::fromUtf8(c.texte))
            << c.row << "," << c.col;
    // Traces and keys of -1 are changed in the record itself, so a later write sends 0. The limit
    // is not: -1 there means no limit and has to survive the load.
    EXPECT_EQ(f.table().Table_SDA[5].Trace_SDA, 0) << "-1 is read as 0 in the record";
    EXPECT_EQ(f.table().Table_SDA[999].Cle_SDA[1], 0);
    EXPECT_EQ(f.table().Table_SDA[4].Voies_Max_SDA, -1);
    // The refused label of route 2 costs its cell and nothing more; no message interrupts the
    // operator.
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(cellule(f.Grid_Voie, 0, 4), QStringLiteral("Nb-max de voies"));
    EXPECT_EQ(f.Onglet->tabText(1), QStringLiteral("Accès Physiques"));
    EXPECT_TRUE(f.Bouton[3]->isEnabled());
}

TEST_F(CstaEcran, ChunksAnsweredWithoutTheirIndexesStillFillTheWholeTable)
{
    // The server leaves the chunk's first index and count zero: the routes
    // go where the console asked for them.
    server.on(Req_Lect_Table_CSTA, [this](const Bloc_Echange&, Bloc_Echange& a) {
        // The header is zeroed after the chunk has been built, because building it needs the
        // range. The screen then gets correct data with a header that says nothing of where it
        // belongs.
        a.Entete.Lg_Data = Wr_Par_voie_T2cs(*table, a);
        a.Entete.Index_Debut = 0;
        a.Entete.Nb_Max = 0;
    });
    FPv_csta& f = ecran();
    EXPECT_TRUE(hooks.shown.empty());
    // Every route is checked, not just a few: if the answer's zeros were followed, the chunks
    // would land on the wrong routes or be dropped, while the first sixteen, which come with the
    // fixed part, would still look right.
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        EXPECT_EQ(std::memcmp(f.table().Table_SDA[i].Prefixe_Appelant,
                              table->Table_SDA[i].Prefixe_Appelant, Largeur_Numero_Voie),
                  0)
            << "route " << i;
        EXPECT_EQ(f.table().Table_SDA[i].Voies_Max_SDA, table->Table_SDA[i].Voies_Max_SDA)
            << "route " << i;
    }
    EXPECT_EQ(cellule(f.Grid_Voie, 1000, 1), QStringLiteral("P999  "));
}

TEST_F(CstaEcran, AChunkShorterThanItsRoutesKeepsTheScreenClosed)
{
    server.on(Req_Lect_Table_CSTA, [this](const Bloc_Echange& req, Bloc_Echange& a) {
        // Takes one route, 50 bytes, off the third chunk, which starts at 208. The blocks before
        // it are complete, so the load fails with part of the table already read.
        a.Entete.Lg_Data = Wr_Par_voie_T2cs(*table, a) - (req.Entete.Index_Debut == 208 ? 50 : 0);
    });
    FPv_csta& f = plat::formInstance<FPv_csta>()();
    // The failed load is told by the form's tag. Keeping the screen closed matters because an
    // Apply from it would write an incomplete table over the server's.
    EXPECT_EQ(f.Tag, plat::tagNo);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(
        hooks.shown[0].text.startsWith(QStringLiteral("La réponse du serveur est incomplète")))
        << hooks.shown[0].text.toStdString();
    const auto& recus = server.received();
    EXPECT_TRUE(std::none_of(recus.begin(), recus.end(), [](const Bloc_Echange& b) {
        return b.Entete.Code_Requete == Req_Ecr_Table_CSTA;
    }));
}

// The channels' 15 columns are wider than a small screen: the grid scrolls
// and the window stays within the screen.
TEST_F(CstaEcran, TheWindowFitsTheScreen)
{
    FPv_csta& f = ecran();
    f.show();
    const QRect ecran = f.screen()->availableGeometry();
    // A condition of the test: on a wider screen the channels' grid would fit whole, and neither
    // the width checks nor the scroll bar would prove anything.
    ASSERT_LT(ecran.width(), 1300) << "the test screen is narrower than the channels' grid";
    EXPECT_LE(f.frameGeometry().width(), ecran.width());
    f.Onglet->setCurrentIndex(1);
    EXPECT_LE(f.frameGeometry().width(), ecran.width());
    EXPECT_GT(f.Grid_Voiea->horizontalScrollBar()->maximum(), 0);
}

// Label requests are answered in the middle of the fill, so the label handler can play an operator
// who clicks and types before the rows are complete. None of it may write, open a dialog, change a
// route or close the screen.
TEST_F(CstaEcran, TheTableAndTheButtonsIgnoreTheOperatorDuringTheFill)
{
    // The timer's pass asks a label for route 30: the operator acts then.
    table->Table_SDA[30].Appli_SDA = 505;
    int pendant = 0;
    server.on(Req_Libelle, [&pendant](const Bloc_Echange&, Bloc_Echange& a) {
        a.Entete.Statut = 1;
        // The state of the form is asked first because taking the instance, as below, is also what
        // loads it. The labels of the first pass then leave by the next test, as the busy flag is
        // still 0, and just the one for route 30 goes on.
        if (!plat::formInstance<FPv_csta>().loaded())
            return;
        FPv_csta& f = plat::formInstance<FPv_csta>()();
        if (f.Remplissage_En_Cours == 0)
            return;
        ++pendant;
        f.Bouton_Click(2);
        f.Bouton_Click(0);
        // Route 1 has a limit of 1, which Delete would turn into -1, so the check after the fill
        // can tell whether the key was obeyed. Codes 46 and 13 are Delete and Enter.
        FParvt2::Met_Courante(f.Grid_Voie, 2, 4);
        f.Grid_Voie_KeyDown(46, 0);
        f.Grid_Voie_KeyDown(13, 0);
        f.Grid_Voie_DblClick();
    });
    FPv_csta& f = ecran();
    EXPECT_EQ(pendant, 1);
    EXPECT_EQ(server.count(Req_Ecr_Par_Voie), 0);
    EXPECT_EQ(server.count(Req_Ecr_Table_CSTA), 0);
    EXPECT_FALSE(plat::formInstance<FGet_T2>().loaded());
    EXPECT_EQ(f.table().Table_SDA[1].Voies_Max_SDA, 1) << "Delete did nothing";
    EXPECT_TRUE(f.isVisible());
}

// Five labels would be asked in a full fill: routes 0, 1, 2, 30 and 40. The form is closed while
// the fourth is being answered, so the fill must notice on return that the form has gone and not
// go on to route 40.
TEST_F(CstaEcran, ClosingDuringTheFillStopsItAndPutsThePointerBack)
{
    table->Table_SDA[30].Appli_SDA = 505;
    table->Table_SDA[40].Appli_SDA = 506;
    server.on(Req_Libelle, [](const Bloc_Echange&, Bloc_Echange& a) {
        a.Entete.Statut = 1;
        if (plat::formInstance<FPv_csta>().loaded() &&
            plat::formInstance<FPv_csta>()().Remplissage_En_Cours != 0)
            plat::formInstance<FPv_csta>()().close();
    });
    // Opened by hand because the form closes itself here, and the shared helper would hand back a
    // reference to a form that is no longer there.
    FPv_csta& f = plat::formInstance<FPv_csta>()();
    f.show();
    EXPECT_TRUE(waitFor([] { return !plat::formInstance<FPv_csta>().loaded(); }));
    flushDeletions();
    EXPECT_EQ(server.count(Req_Libelle), 4) << "no label asked after the closing";
    EXPECT_FALSE(plat::hourglass());
}

// The write goes on after a refused block, so one refusal does not cost the other routes. The
// operator gets the server's error, then a message that names the routes not saved.
TEST_F(CstaEcran, ARefusedWriteStepIsShownAndTheOthersStillGo)
{
    FPv_csta& f = ecran();
    server.refuse(Req_Ecr_Par_Voie, Err_Introuvable, 1);
    f.Bouton_Click(0);
    // The fixed part holds the first 16 routes.
    ASSERT_EQ(hooks.shown.size(), 2u);
    EXPECT_EQ(hooks.shown[1].text, QStringLiteral("Routes 0 à 15 non enregistrées."));
    // Counts of 11 and 2 mean that all thirteen blocks were sent, the refused one included.
    EXPECT_EQ(server.count(Req_Ecr_Table_CSTA), 11);
    EXPECT_EQ(server.count(Req_Ecr_Par_Voie), 2);
    ASSERT_TRUE(plat::formInstance<FPv_csta>().loaded()) << "OK keeps the screen";
    // With the refusal lifted, the same OK button writes everything again and closes, which shows
    // that the first failure left the screen in working order.
    server.stopRefusing();
    f.Bouton_Click(0);
    flushDeletions();
    EXPECT_FALSE(plat::formInstance<FPv_csta>().loaded());
}

// ---- Editing the routes ----------------------------------------------------

TEST_F(CstaEcran, InsertMovesTheRoutesDownOnlyWithAWholeRowSelected)
{
    FPv_csta& f = ecran();
    const auto avant = std::make_unique<Table_Csta>(f.table());
    // Makes a cell current, then selects columns `premiere` to `derniere` of its row. `row` counts
    // from 1 and is brought down by one for Qt. The range is set last so that it is the selection
    // in force when the key is sent.
    const auto selectionne = [&f](int row, int premiere, int derniere) {
        f.Grid_Voie->clearSelection();
        FParvt2::Met_Courante(f.Grid_Voie, row, premiere);
        f.Grid_Voie->setRangeSelected(
            QTableWidgetSelectionRange(row - 1, premiere, row - 1, derniere), true);
    };

    // A single cell: nothing.
    selectionne(1, 2, 2);
    QTest::keyClick(f.Grid_Voie, Qt::Key_Insert);
    EXPECT_TRUE(identiques(f.table(), *avant));

    // The row's number clicked, then Insert.
    f.Grid_Voie->clearSelection();
    // Column 0 holds the row's number. The signal is sent directly, as a click on that cell would
    // send it, and the screen answers by selecting the row.
    emit f.Grid_Voie->cellClicked(0, 0);
    QTest::keyClick(f.Grid_Voie, Qt::Key_Insert);
    const Ligne_SDA& nouvelle = f.table().Table_SDA[0];
    EXPECT_EQ(static_cast<uint8_t>(nouvelle.Prefixe_Appelant[0]), 0xFF);
    EXPECT_EQ(nouvelle.Appli_SDA, -1);
    EXPECT_EQ(nouvelle.Voies_Max_SDA, -1);
    EXPECT_EQ(nouvelle.Cle_SDA[0], 0);
    // Whole records are compared, so traces and keys have to move along with the numbers. The
    // table keeps its 1000 routes: the last one drops out, and row 1000 now shows key 998 instead
    // of 999.
    for (int i = 1; i < 1000; ++i)
        EXPECT_EQ(std::memcmp(&f.table().Table_SDA[i], &avant->Table_SDA[i - 1], sizeof(Ligne_SDA)),
                  0)
            << i;
    EXPECT_EQ(f.Grid_Voie->rowCount(), 1000);
    const char* rangee1[] = {" 1", "", "", "", "...", ".......", "0", "0"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(cellule(f.Grid_Voie, 1, c), QString::fromUtf8(rangee1[c])) << c;
    EXPECT_EQ(cellule(f.Grid_Voie, 2, 0), QStringLiteral(" 2"));
    EXPECT_EQ(cellule(f.Grid_Voie, 2, 1), QStringLiteral("P0  "));
    EXPECT_EQ(cellule(f.Grid_Voie, 1000, 0), QStringLiteral(" 1000"));
    EXPECT_EQ(cellule(f.Grid_Voie, 1000, 6), QStringLiteral("998"));
    EXPECT_EQ(FParvt2::Ligne_Courante(f.Grid_Voie), 1);

    // On the last row: that row is cleared, nothing moves.
    const auto milieu = std::make_unique<Table_Csta>(f.table());
    selectionne(1000, 1, 7);
    QTest::keyClick(f.Grid_Voie, Qt::Key_Insert);
    EXPECT_EQ(f.table().Table_SDA[999].Voies_Max_SDA, -1);
    EXPECT_EQ(f.table().Table_SDA[999].Cle_SDA[0], 0);
    EXPECT_EQ(std::memcmp(&f.table().Table_SDA, &milieu->Table_SDA, 999 * sizeof(Ligne_SDA)), 0);
    EXPECT_EQ(cellule(f.Grid_Voie, 1000, 1), QString());
    EXPECT_EQ(cellule(f.Grid_Voie, 999, 6), QStringLiteral("997"));
    EXPECT_EQ(f.Grid_Voie->rowCount(), 1000);
}

// Works from an expected table: routes 2 to 4 lose their called number, application and limit, the
// rest is left as loaded, and the whole records are compared. This catches a Delete that spills
// over into a neighbouring row or column.
TEST_F(CstaEcran, DeleteResetsTheSelectedBlockOnly)
{
    // Gives the middle row an application and a called number, so that each of the three columns
    // in the block has something to erase.
    table->Table_SDA[3].Appli_SDA = 505;
    Texte(table->Table_SDA[3].Suffixe_Appele, QStringLiteral("44"));
    FPv_csta& f = ecran();
    auto attendu = std::make_unique<Table_Csta>(f.table());
    for (int i = 2; i <= 4; ++i) {
        std::memset(attendu->Table_SDA[i].Suffixe_Appele, 0xFF, Largeur_Numero_Voie);
        attendu->Table_SDA[i].Appli_SDA = -1;
        attendu->Table_SDA[i].Voies_Max_SDA = -1;
    }
    FParvt2::Met_Courante(f.Grid_Voie, 3, 2);
    // Rows 2 to 4 for Qt are rows 3 to 5 on the screen, and columns 2 to 4 are the called number,
    // the application and the limit.
    f.Grid_Voie->setRangeSelected(QTableWidgetSelectionRange(2, 2, 4, 4), true);
    QTest::keyClick(f.Grid_Voie, Qt::Key_Delete);
    EXPECT_TRUE(identiques(f.table(), *attendu));
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(cellule(f.Grid_Voie, r, 2), QString());
        EXPECT_EQ(cellule(f.Grid_Voie, r, 3), QString());
        EXPECT_EQ(cellule(f.Grid_Voie, r, 4), QStringLiteral("..."));
        EXPECT_EQ(cellule(f.Grid_Voie, r, 1), QStringLiteral("P%1  ").arg(r - 1));
    }
    EXPECT_EQ(FParvt2::Ligne_Courante(f.Grid_Voie), 3);
    EXPECT_EQ(f.Grid_Voie->currentColumn(), 2);

    // One cell selected: that cell.
    f.Grid_Voie->clearSelection();
    // The reset value depends on the column: a key goes to 0, not to -1 as an application or a
    // limit does. The limit of the same route stays at 9.
    FParvt2::Met_Courante(f.Grid_Voie, 10, 6);
    QTest::keyClick(f.Grid_Voie, Qt::Key_Delete);
    EXPECT_EQ(f.table().Table_SDA[9].Cle_SDA[0], 0);
    EXPECT_EQ(f.table().Table_SDA[9].Voies_Max_SDA, 9);
}

TEST_F(CstaEcran, NumberColumnsHoldTwentyCharactersAndTheirBlanks)
{
    FPv_csta& f = ecran();
    const QFontMetrics fm = f.Grid_Voie->fontMetrics();
    // Qt's styles keep the focus frame's margin plus one pixel on each side of an item's text, so
    // a column as wide as the text alone would still cut it off.
    const int marges =
        2 *
        (f.Grid_Voie->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, f.Grid_Voie) + 1);
    for (const int col : {1, 2}) {
        for (const char c : {'0', '8', '#', '*', 'D', 'x'}) {
            SCOPED_TRACE(testing::Message() << "column " << col << ", " << c);
            // As a number shows after loading: three blanks after it.
            const QString texte = QString(20, QLatin1Char(c)) + QStringLiteral("   ");
            EXPECT_GE(f.Grid_Voie->columnWidth(col), fm.horizontalAdvance(texte) + marges);
        }
    }
}

// A key opens the dialog with its character already typed, if the column can take it. Number
// columns accept keypad digits, #, * and some letters, the limit and the keys accept keypad
// digits, and the columns edited through a list open nothing on a key.
TEST_F(CstaEcran, KeysOpenTheDialogByColumn)
{
    FPv_csta& f = ecran();
    const struct
    {
        int col;
        int touche;
        Qt::KeyboardModifiers modif;
        const char* texte; // nullptr: no dialog
        // The key's native scan code and what it types; 0: none.
        quint32 scan = 0;
        const char* tape = "";
    } cases[] = {
        {1, Qt::Key_3, Qt::NoModifier, "#"},
        {2, Qt::Key_NumberSign, Qt::NoModifier, "#"},
        {1, Qt::Key_B, Qt::NoModifier, "B"},
        {2, Qt::Key_X, Qt::NoModifier, "x"},
        {1, Qt::Key_Asterisk, Qt::KeypadModifier, "*"},
        {1, Qt::Key_7, Qt::KeypadModifier, "7"},
        {1, Qt::Key_7, Qt::NoModifier, nullptr},
        {1, Qt::Key_E, Qt::NoModifier, nullptr},
        {3, Qt::Key_4, Qt::KeypadModifier, nullptr},
        {5, Qt::Key_4, Qt::KeypadModifier, nullptr},
        {3, Qt::Key_A, Qt::NoModifier, nullptr},
        {4, Qt::Key_4, Qt::KeypadModifier, "4"},
        {6, Qt::Key_4, Qt::KeypadModifier, "4"},
        // A French layout's 3 key types '"', its 2 key "é".
        {1, Qt::Key_QuoteDbl, Qt::NoModifier, "#", 12, "\""},
        {2, Qt::Key_QuoteDbl, Qt::NoModifier, "#", 12, "\""},
        {2, Qt::Key_Eacute, Qt::NoModifier, nullptr, 11, "é"},
    };
    // The row stays the same throughout, and each dialog is left by its second button so that no
    // case changes the route for the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        SCOPED_TRACE(c.touche);
        FParvt2::Met_Courante(f.Grid_Voie, 8, c.col);
        QString vu;
        const bool ouvert = edite<FGet_T2>(
            [&] {
                // QTest sends no native scan code, so the keys recognised by their place on the
                // keyboard need the other helper. Scan code 12 is the 3 key whatever it types, and
                // gives "#"; 11 is the 2 key, which opens nothing.
                if (c.scan != 0)
                    Touche_Native(f.Grid_Voie, c.touche, QString::fromUtf8(c.tape), c.scan);
                else
                    QTest::keyClick(f.Grid_Voie, static_cast<Qt::Key>(c.touche), c.modif);
            },
            [&vu](FGet_T2& d) {
                // The dialog shows its number field or its value field according to the column, so
                // the text is read from the one in use.
                vu = d.T_Num->isHidden() ? d.Valeur->text() : d.T_Num->text();
                d.Bouton[1]->click();
            },
            c.texte ? 2000 : 150);
        EXPECT_EQ(ouvert, c.texte != nullptr);
        if (c.texte) {
            EXPECT_EQ(vu, QString::fromUtf8(c.texte));
        }
    }
}

// Takes the answers of the route dialog in turn: an emptied number, a choice applied to a range of
// rows, no application, an emptied value, and a choice applied to every row. The steps build on
// one another, so their order matters.
TEST_F(CstaEcran, DialogAnswersOnTheRoutes)
{
    FPv_csta& f = ecran();
    // An emptied number is 20 blanks.
    FParvt2::Met_Courante(f.Grid_Voie, 2, 1);
    ASSERT_TRUE(edite<FGet_T2>([&f] { f.Grid_Voie_DblClick(); },
                               [](FGet_T2& d) {
                                   EXPECT_EQ(d.T_Num->text(), QStringLiteral("P1"));
                                   d.T_Num->clear();
                                   d.Bouton[0]->click();
                               }));
    // An emptied number is stored as blanks, whereas Delete fills the field with 0xFF.
    char blancs[Largeur_Numero_Voie];
    conv_string_t7300(QString(Largeur_Numero_Voie, u' '), Largeur_Numero_Voie, blancs);
    EXPECT_EQ(std::memcmp(f.table().Table_SDA[1].Prefixe_Appelant, blancs, sizeof blancs), 0);
    EXPECT_EQ(cellule(f.Grid_Voie, 2, 1), QStringLiteral("  "));

    // An application on rows 3 to 5; its number loses two digits.
    FParvt2::Met_Courante(f.Grid_Voie, 1, 3);
    // Item 2 is "Nuit", after the blank item and "Accueil". The range typed in the dialog counts
    // rows from 1, so 3 to 5 are routes 2 to 4. Reference "040000" does not fit a signed 16-bit
    // field and is kept as -25536.
    ASSERT_TRUE(edite<FGet_T2>([&f] { f.Grid_Voie_DblClick(); },
                               [](FGet_T2& d) {
                                   d.List[0]->setCurrentIndex(2);
                                   d.Option1[2]->setChecked(true);
                                   d.Num[0]->setText(QStringLiteral("3"));
                                   d.Num[1]->setText(QStringLiteral("5"));
                                   d.Bouton[0]->click();
                               }));
    for (int i : {2, 3, 4}) {
        EXPECT_EQ(f.table().Table_SDA[i].Appli_SDA, Ref_Haute) << "above 32767: negative";
        EXPECT_EQ(cellule(f.Grid_Voie, i + 1, 3), QStringLiteral("007   Nuit").leftJustified(22))
            << i;
    }
    EXPECT_EQ(f.table().Table_SDA[5].Appli_SDA, -1);
    EXPECT_EQ(FParvt2::Ligne_Courante(f.Grid_Voie), 5) << "the last row changed is current";

    // The blank first item: no application.
    FParvt2::Met_Courante(f.Grid_Voie, 3, 3);
    // Row 3 holds application 7 from the step before, yet the dialog opens on the blank item, so
    // accepting it untouched removes the application.
    ASSERT_TRUE(
        edite<FGet_T2>([&f] { f.Grid_Voie_DblClick(); }, [](FGet_T2& d) { d.Bouton[0]->click(); }));
    EXPECT_EQ(f.table().Table_SDA[2].Appli_SDA, -1);
    EXPECT_EQ(cellule(f.Grid_Voie, 3, 3), QString());

    // An empty limit is none (-1), an empty key 0.
    for (int col : {4, 6}) {
        FParvt2::Met_Courante(f.Grid_Voie, 7, col);
        ASSERT_TRUE(edite<FGet_T2>([&f] { f.Grid_Voie_DblClick(); },
                                   [](FGet_T2& d) {
                                       d.Valeur->clear();
                                       d.Bouton[0]->click();
                                   }));
    }
    EXPECT_EQ(f.table().Table_SDA[6].Voies_Max_SDA, -1);
    EXPECT_EQ(cellule(f.Grid_Voie, 7, 4), QStringLiteral("..."));
    EXPECT_EQ(f.table().Table_SDA[6].Cle_SDA[0], 0);
    EXPECT_EQ(cellule(f.Grid_Voie, 7, 6), QStringLiteral("0"));

    // Every row.
    FParvt2::Met_Courante(f.Grid_Voie, 7, 5);
    // The dialog is opened from row 7, but its first option applies the answer to all 1000 rows.
    // Item 1 is trace value 1, shown as "Mémoire".
    ASSERT_TRUE(edite<FGet_T2>([&f] { f.Grid_Voie_DblClick(); },
                               [](FGet_T2& d) {
                                   d.List[0]->setCurrentIndex(1);
                                   d.Option1[0]->setChecked(true);
                                   d.Bouton[0]->click();
                               }));
    for (const Ligne_SDA& l : f.table().Table_SDA)
        EXPECT_EQ(l.Trace_SDA, 1);
    EXPECT_EQ(cellule(f.Grid_Voie, 1000, 5), QStringLiteral("Mémoire"));
}

// ---- Editing the channels --------------------------------------------------

TEST_F(CstaEcran, AChannelRangePastTheLastChannelStopsThere)
{
    FPv_csta& f = ecran();
    f.Onglet->setCurrentIndex(1);
    FParvt2::Met_Courante(f.Grid_Voiea, 2, 13);
    // The key goes in with its scan code because its character, "(", says nothing of the digit: 14
    // is the place of the 5 key.
    ASSERT_TRUE(edite<FGetParLine>(
        // A French layout's 5 key, which types "(".
        [&f] { Touche_Native(f.Grid_Voiea, Qt::Key_ParenLeft, QStringLiteral("("), 14); },
        [](FGetParLine& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Accès Physiques"));
            EXPECT_EQ(d.Option1[0]->text(), QStringLiteral("A toutes les lignes du tableau."));
            d.Valeur->setText(QStringLiteral("77"));
            d.Option1[2]->setChecked(true);
            d.Num[0]->setText(QStringLiteral("5"));
            d.Num[1]->setText(QStringLiteral("40"));
            d.Bouton[0]->click();
        }));
    // The range asked for is 5 to 40 and there are 32 channels, so indexes 4 to 31 take 77 and the
    // first four keep their own index. The end is brought back to the last channel; the entry is
    // not refused.
    for (int i = 0; i < Nb_Voies; ++i)
        EXPECT_EQ(f.voies()[static_cast<size_t>(i)].Cle[0], i >= 4 ? 77 : i) << i;
    EXPECT_EQ(cellule(f.Grid_Voiea, 32, 13), QStringLiteral(" 77"));
    EXPECT_EQ(FParvt2::Ligne_Courante(f.Grid_Voiea), 32);

    // Delete resets the current cell.
    FParvt2::Met_Courante(f.Grid_Voiea, 6, 13);
    QTest::keyClick(f.Grid_Voiea, Qt::Key_Delete);
    EXPECT_EQ(f.voies()[5].Cle[0], 0);
    EXPECT_EQ(cellule(f.Grid_Voiea, 6, 13), QStringLiteral("0"));
}

// ---- The routes' CSV file --------------------------------------------------

class CstaCsv : public CstaEcran
{
protected:
    // Imports `contenu` through Importer on the loaded screen.
    void importe(FPv_csta& f, const QByteArray& contenu)
    {
        // The dialog's answer must be in place before the click, since button 4 asks for the file
        // name and reads the file at once.
        dir.write(QStringLiteral("routes.csv"), contenu);
        hooks.nextOpenFile = dir.file(QStringLiteral("routes.csv"));
        f.Bouton_Click(4);
    }

    // The expected bytes of a number field, blanks included, so that tests compare the whole field
    // and not just the visible text.
    static QByteArray Numero(const char* texte)
    {
        return QByteArray(texte).leftJustified(Largeur_Numero_Voie, ' ');
    }
};

// Button 4 imports and button 5 exports. Both need a full table and concern the routes alone, so
// they are off during the fill and on the channels' page, and come back with the first page.
TEST_F(CstaCsv, ImporterAndExporterActOnTheRoutesPageOnceEveryRouteShows)
{
    // The timer's pass asks a label for route 30: the operator acts then.
    table->Table_SDA[30].Appli_SDA = 505;
    std::vector<bool> actifs;
    server.on(Req_Libelle, [this, &actifs](const Bloc_Echange&, Bloc_Echange& a) {
        a.Entete.Statut = 1;
        FPv_csta& f = plat::formInstance<FPv_csta>()();
        if (f.Remplissage_En_Cours == 0)
            return;
        actifs = {f.Bouton[4]->isEnabled(), f.Bouton[5]->isEnabled()};
        // A file name is made ready so that the export would succeed if the click were obeyed; an
        // empty list of dialogs then proves that the busy flag stopped it.
        hooks.nextSaveFile = dir.file(QStringLiteral("pendant.csv"));
        f.Bouton_Click(5);
    });
    FPv_csta& f = ecran();
    // The list starts empty, so this equality also proves that the handler ran during the fill.
    EXPECT_EQ(actifs, std::vector<bool>({false, false}));
    EXPECT_TRUE(hooks.fileDialogs.empty()) << "no export during the fill";
    EXPECT_TRUE(f.Bouton[4]->isEnabled());
    EXPECT_TRUE(f.Bouton[5]->isEnabled());
    f.Onglet->setCurrentIndex(1);
    EXPECT_FALSE(f.Bouton[4]->isEnabled());
    EXPECT_FALSE(f.Bouton[5]->isEnabled());
    f.Onglet->setCurrentIndex(0);
    EXPECT_TRUE(f.Bouton[4]->isEnabled());
    EXPECT_TRUE(f.Bouton[5]->isEnabled());
}

// A line gives the calling number, the called number, the application's number and the limit. The
// comment and the empty line take up no route, so the fourth line of the file becomes route 1.
// Routes past the end of the file are emptied, not left as they were.
TEST_F(CstaCsv, TheSampleFileGivesTwoRoutesAndEmptiesTheRest)
{
    FPv_csta& f = ecran();
    const auto avant = std::make_unique<Table_Csta>(f.table());
    server.clearLog();
    importe(f, "0141;;12;30\r\n/ commentaire\r\n\r\n;5678;;\r\n");
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.fileDialogs[0].title, QStringLiteral("Importer une liste"));
    EXPECT_EQ(hooks.fileDialogs[0].filter,
              QStringLiteral("Liste pour tableur au format CSV (*.CSV)"));
    EXPECT_EQ(hooks.fileDialogs[0].proposedName, QStringLiteral("*.csv"));
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(plat::hourglass());

    // One lookup, for application 12, since the second route gives none. The server's answer of
    // 512 is what the route stores, while the cell shows the number 12.
    ASSERT_EQ(server.count(Req_Existe), 1);
    EXPECT_EQ(server.received().back().Entete.Ident_Objet, 12);
    const Table_Csta& t = f.table();
    const auto numero = [](const char* champ) { return QByteArray(champ, Largeur_Numero_Voie); };
    EXPECT_EQ(numero(t.Table_SDA[0].Prefixe_Appelant), Numero("0141"));
    EXPECT_EQ(numero(t.Table_SDA[0].Suffixe_Appele), Numero("")) << "an empty number is blanks";
    EXPECT_EQ(t.Table_SDA[0].Appli_SDA, 512);
    EXPECT_EQ(t.Table_SDA[0].Voies_Max_SDA, 30);
    EXPECT_EQ(t.Table_SDA[0].Cle_SDA[0], 0);
    EXPECT_EQ(numero(t.Table_SDA[1].Suffixe_Appele), Numero("5678"));
    EXPECT_EQ(t.Table_SDA[1].Appli_SDA, -1);
    EXPECT_EQ(t.Table_SDA[1].Voies_Max_SDA, -1);
    // The import empties the numbers and the application of the remaining routes but leaves their
    // limits and keys. The numbers are set to 0xFF here, not to the blanks that an empty field in
    // the file gives.
    for (int i = 2; i < Nb_Lignes_SDA; ++i) {
        const Ligne_SDA& l = t.Table_SDA[i];
        ASSERT_EQ(static_cast<uint8_t>(l.Prefixe_Appelant[0]), 0xFF) << i;
        ASSERT_EQ(static_cast<uint8_t>(l.Suffixe_Appele[0]), 0xFF) << i;
        ASSERT_EQ(l.Appli_SDA, -1) << i;
        // The rest of a route the file does not give stays.
        ASSERT_EQ(l.Voies_Max_SDA, avant->Table_SDA[i].Voies_Max_SDA) << i;
        ASSERT_EQ(l.Cle_SDA[0], avant->Table_SDA[i].Cle_SDA[0]) << i;
    }
    EXPECT_EQ(std::memcmp(t.Partie_Fixe_T2c, avant->Partie_Fixe_T2c, sizeof t.Partie_Fixe_T2c), 0);

    const struct
    {
        int row, col;
        const char* texte;
    } cases[] = {{1, 1, "0141  "}, {1, 2, "  "},      {1, 3, "012   Appli 12        "},
                 {1, 4, "30"},     {1, 5, "......."}, {1, 6, "0"},
                 {2, 1, "  "},     {2, 2, "5678  "},  {2, 3, ""},
                 {2, 4, "..."},    {3, 1, "  "},      {3, 3, ""},
                 {1000, 1, "  "}};
    for (const auto& c : cases)
        EXPECT_EQ(cellule(f.Grid_Voie, c.row, c.col), QString::fromUtf8(c.texte))
            << c.row << "," << c.col;

    // The imported table is the screen's until Apply writes it.
    EXPECT_EQ(server.count(Req_Ecr_Table_CSTA), 0);
    // Apply sends the imported routes by the same path as edited ones, after which both tables are
    // equal byte for byte.
    f.Bouton_Click(2);
    EXPECT_TRUE(identiques(*table, f.table()));
}

// The import remembers the last number looked up and its result. Going back to an earlier
// application asks again, and a line without an application does not clear the memory, as with the
// labels of the fill.
TEST_F(CstaCsv, OneLookupPerChangeOfApplicationNumber)
{
    QByteArray dix;
    for (int i = 0; i < 10; ++i)
        dix += "0" + QByteArray::number(i) + ";;5;\r\n";
    const struct
    {
        const char* cas;
        QByteArray contenu;
        std::vector<int32_t> demandes;
        // These are the first routes to check, not all those imported: the ten-line case checks
        // one.
        std::vector<std::pair<int16_t, const char*>> routes; // reference, column 3
    } cas[] = {
        {"ten routes to one application", dix, {5}, {{505, "005   Appli 5         "}}},
        {"A, none, A",
         "1;;5\r\n2\r\n3;;5\r\n",
         {5},
         {{505, "005   Appli 5         "}, {-1, ""}, {505, "005   Appli 5         "}}},
        {"A, B, A",
         "1;;5\r\n2;;6\r\n3;;5\r\n",
         {5, 6, 5},
         {{505, "005   Appli 5         "},
          {506, "006   Appli 6         "},
          {505, "005   Appli 5         "}}},
        {"an unknown number",
         "1;;77\r\n2;;1234;\r\n",
         {77, 1234},
         {{-1, "077   ****************"}, {1734, "123   Appli 1234      "}}},
        {"a number below zero and zero",
         "1;;-5\r\n2;;0\r\n",
         {-5, 0},
         {{495, "-05   Appli -5        "}, {500, "000   Appli 0         "}}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FPv_csta& f = ecran();
        server.clearLog();
        importe(f, c.contenu);
        std::vector<int32_t> demandes;
        // Every request must be a lookup, which also shows that an import asks for no label and
        // writes nothing.
        for (const Bloc_Echange& b : server.received()) {
            EXPECT_EQ(b.Entete.Code_Requete, Req_Existe);
            EXPECT_EQ(b.Entete.Type_Objet, 2);
            demandes.push_back(b.Entete.Ident_Objet);
        }
        EXPECT_EQ(demandes, c.demandes);
        for (size_t i = 0; i < c.routes.size(); ++i) {
            EXPECT_EQ(f.table().Table_SDA[i].Appli_SDA, c.routes[i].first) << i;
            EXPECT_EQ(cellule(f.Grid_Voie, static_cast<int>(i) + 1, 3),
                      QString::fromUtf8(c.routes[i].second))
                << i;
        }
        EXPECT_TRUE(hooks.shown.empty()) << "an unknown number shows in its row only";
        unloadAndFlush();
    }
}

// An import takes effect as a whole or not at all. After each failure the table, the cells and the
// pointer are as before, and one message names the cause, with the line counted over the whole
// file, comments and empty lines included.
TEST_F(CstaCsv, ARefusedFileChangesNothing)
{
    const struct
    {
        const char* cas;
        const char* contenu; // nullptr: no such file
        bool annule;
        const char* message;
    } cas[] = {
        {"no such file", nullptr, false, "Impossible de lire le fichier "},
        {"an application past 16 bits", "0141;;12;30\r\n1;2;70000;4\r\n", false,
         "Ligne 2 : nombre hors limites."},
        {"a limit past 16 bits", "/\r\n1;2;3;-40000\r\n", false, "Ligne 2 : nombre hors limites."},
        {"an application that is no number", "0141;;12;30\r\n1;2;abc;4\r\n", false,
         "Ligne 2 : nombre attendu."},
        {"a limit that is no number", "\r\n1;2;3;x7\r\n", false, "Ligne 2 : nombre attendu."},
        {"a line past 64 KiB", nullptr, false,
         "Ligne 3 : ligne trop longue (plus de 65536 caractères)."},
        {"a cancelled dialog", "1;2;3;4", true, nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FPv_csta& f = ecran();
        const auto avant = std::make_unique<Table_Csta>(f.table());
        hooks.shown.clear();
        server.clearLog();
        const bool longue = QByteArray(c.cas).contains("64 KiB");
        if (c.contenu || longue)
            dir.write(QStringLiteral("refus.csv"),
                      c.contenu ? QByteArray(c.contenu)
                                : "1;2\r\n/\r\n" + QByteArray(65537, '5') + "\r\n");
        // An empty file name is what a cancelled dialog returns; the file itself exists, so
        // nothing but the cancellation can stop the import.
        hooks.nextOpenFile = c.annule ? QString() : dir.file(QStringLiteral("refus.csv"));
        if (!c.contenu && !longue)
            hooks.nextOpenFile = dir.file(QStringLiteral("absent.csv"));
        f.Bouton_Click(4);
        if (c.message) {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(hooks.shown[0].text.startsWith(QString::fromUtf8(c.message)))
                << hooks.shown[0].text.toStdString();
            EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Importer une liste"));
        } else {
            EXPECT_TRUE(hooks.shown.empty());
        }
        EXPECT_TRUE(identiques(f.table(), *avant));
        EXPECT_EQ(cellule(f.Grid_Voie, 1, 1), QStringLiteral("P0  "));
        EXPECT_EQ(cellule(f.Grid_Voie, 1, 3), QStringLiteral("005   Accueil 5       "));
        // In some of these files the first line is correct and names application 12. That no
        // lookup was made shows that the whole file is checked before the server is asked
        // anything.
        EXPECT_TRUE(server.received().empty());
        EXPECT_FALSE(plat::hourglass());
        unloadAndFlush();
    }
}

// The byte-order mark must not end up in the first number, and both forms of "é" must end as the
// single byte E9. A lone E9 followed by "1" is not valid UTF-8, and that sends the file to the
// code page. The literals are split because a hexadecimal escape would otherwise take in the
// digits after it.
TEST_F(CstaCsv, AUtf8FileIsReadAsUtf8AndAnyOtherInTheCodePage)
{
    const struct
    {
        const char* cas;
        QByteArray contenu;
        QByteArray appelant;
    } cas[] = {
        {"a spreadsheet's UTF-8 with its byte-order mark",
         "\xEF\xBB\xBF"
         "0141;;;30\r\n",
         Numero("0141")},
        {"UTF-8",
         "\xC3\xA9"
         "1;;;30\r\n",
         Numero("\xE9"
                "1")},
        {"the code page",
         "\xE9"
         "1;;;30\r\n",
         Numero("\xE9"
                "1")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        FPv_csta& f = ecran();
        hooks.shown.clear();
        importe(f, c.contenu);
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_EQ(QByteArray(f.table().Table_SDA[0].Prefixe_Appelant, Largeur_Numero_Voie),
                  c.appelant);
        EXPECT_EQ(f.table().Table_SDA[0].Voies_Max_SDA, 30);
        unloadAndFlush();
    }
}

TEST_F(CstaCsv, PastAThousandDataLinesTheRestIsLeftOutAndSaidSo)
{
    FPv_csta& f = ecran();
    QByteArray contenu;
    for (int i = 0; i < 1200; ++i)
        contenu += "R" + QByteArray::number(i) + ";;;" + QByteArray::number(i % 200) + "\r\n";
    importe(f, contenu);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("200 lignes au-delà de la millième n'ont pas été importées."));
    EXPECT_EQ(QByteArray(f.table().Table_SDA[999].Prefixe_Appelant, Largeur_Numero_Voie),
              Numero("R999"));
    EXPECT_EQ(f.table().Table_SDA[999].Voies_Max_SDA, 199);
    EXPECT_EQ(cellule(f.Grid_Voie, 1000, 1), QStringLiteral("R999  "));
    EXPECT_FALSE(plat::hourglass());
}

TEST_F(CstaCsv, ExportWritesTheRoutesThatHoldSomethingAsTheirRowsShowThem)
{
    // Route 4 is left with no number, application or limit. Its trace and first key are still set,
    // but they are not in the file and do not count, so it gets no line.
    std::memset(table->Table_SDA[4].Prefixe_Appelant, 0xFF, Largeur_Numero_Voie);
    table->Table_SDA[4].Voies_Max_SDA = -1;
    table->Table_SDA[5].Voies_Max_SDA = -1;
    table->Table_SDA[6].Voies_Max_SDA = 255;
    FPv_csta& f = ecran();
    // A change not yet applied is exported.
    FParvt2::Met_Courante(f.Grid_Voie, 4, 1);
    // Deletes the calling number of route 3, on the screen only. Its line must then begin with an
    // empty field and still be written, because its limit of 3 remains.
    f.Grid_Voie_KeyDown(46, 0);
    server.clearLog();
    hooks.nextSaveFile = dir.file(QStringLiteral("export.csv"));
    f.Bouton_Click(5);
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.fileDialogs[0].title, QStringLiteral("Exporter la liste au format CSV"));
    EXPECT_EQ(hooks.fileDialogs[0].filter,
              QStringLiteral("Liste pour tableur au format CSV (*.CSV)"));
    EXPECT_EQ(hooks.fileDialogs[0].proposedName, QStringLiteral("*.csv"));
    EXPECT_TRUE(server.received().empty()) << "the export asks the server nothing";
    const QList<QByteArray> lignes = dir.read(QStringLiteral("export.csv")).split('\n');
    // 1000 routes less the empty one make 999 lines, and splitting after the last line end adds
    // one empty piece.
    ASSERT_EQ(lignes.size(), 999 + 1) << "route 5 holds nothing; the file ends with CR LF";
    // An application is written with the three digits of its cell, so route 2, whose label was
    // refused, has none. Limits of -1 and 255 both give an empty field, as they both show "...".
    // The fifth line is P5, as route 4 is left out.
    const char* attendues[] = {"P0;;005;0\r", "P1;;007;1\r", "P2;;;2\r", ";;;3\r",
                               "P5;;;\r",     "P6;;;\r",     "P7;;;7\r"};
    for (size_t i = 0; i < std::size(attendues); ++i)
        EXPECT_EQ(lignes[static_cast<qsizetype>(i)], QByteArray(attendues[i])) << i;
    EXPECT_EQ(lignes[998], QByteArray("P999;;;99\r"));
    EXPECT_TRUE(lignes.back().isEmpty());
}

// The routes of a page: the calling numbers "P<entry>" that it shows.
QStringList Routes(const QString& page)
{
    static const QRegularExpression numero(QStringLiteral(R"(\bP(\d+)\b)"));
    QStringList routes;
    for (auto it = numero.globalMatch(page); it.hasNext();)
        routes << it.next().captured(1);
    return routes;
}

// The grids printed to PDF: a table whose `routes` routes hold something,
// spread over the 1000 entries (entry 6 k), each with its calling number
// "P<entry>" alone and keys of -1.
class ImpressionCsta : public CstaEcran
{
protected:
    void SetUp() override
    {
        // The base class has to run first: it creates the table that Remplit then empties.
        CstaEcran::SetUp();
        pdf = dir.file("csta.pdf");
        hooks.printToPdf = pdf;
        Remplit(0);
    }

    // Changes the server's table, so it must be called before the screen is opened. The entries
    // are six apart, so at most 167 routes fit in the 1000: the last is then entry 996.
    void Remplit(int routes)
    {
        for (Ligne_SDA& l : table->Table_SDA) {
            std::memset(l.Prefixe_Appelant, 0xFF, sizeof l.Prefixe_Appelant);
            std::memset(l.Suffixe_Appele, 0xFF, sizeof l.Suffixe_Appele);
            l.Appli_SDA = -1;
            l.Voies_Max_SDA = -1;
            l.Cle_SDA[0] = -1;
            l.Cle_SDA[1] = -1;
        }
        for (int k = 0; k < routes; ++k)
            Texte(table->Table_SDA[6 * k].Prefixe_Appelant, QStringLiteral("P%1").arg(6 * k));
    }

    // The pages of the channels' title.
    std::vector<int> Pages_Voies() const
    {
        // Numbered from 1 as printed pages are, whereas the list of texts starts at 0.
        std::vector<int> pages;
        const QStringList texte = Pages(pdf);
        for (int i = 0; i < texte.size(); ++i) {
            if (texte[i].contains(QStringLiteral("ACCÈS PHYSIQUES")))
                pages.push_back(i + 1);
        }
        return pages;
    }

    QString pdf;
};

// A page takes sixty routes and the channels follow on the last one if there is room. After 10 or
// 20 routes they fit below; after 30 they go to a page of their own, hence the fourth page of the
// 150-route case with no route on it. An empty table still prints its title, with the channels on
// the same page.
TEST_F(ImpressionCsta, RoutesSixtyAPageThenTheChannelsBelowOrOnTheirOwnPage)
{
    const struct
    {
        int routes;
        std::vector<int> par_page;
        int page_voies;
    } cases[] = {{130, {60, 60, 10}, 3}, {150, {60, 60, 30, 0}, 4}, {0, {0}, 1}, {80, {60, 20}, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.routes);
        Remplit(c.routes);
        ecran().Bouton_Click(3);
        const QStringList pages = Pages(pdf);
        ASSERT_EQ(pages.size(), static_cast<qsizetype>(c.par_page.size()));
        QStringList toutes;
        for (int i = 0; i < pages.size(); ++i) {
            const QStringList routes = Routes(pages[i]);
            EXPECT_EQ(routes.size(), c.par_page[static_cast<size_t>(i)]) << "page " << i + 1;
            if (c.par_page[static_cast<size_t>(i)] > 0) {
                EXPECT_TRUE(pages[i].contains(QStringLiteral("appelant")))
                    << "header, page " << i + 1;
            }
            // Gathered across the pages, so the comparison with the expected entries finds a route
            // lost or printed twice at a page break.
            toutes << routes;
        }
        QStringList attendues;
        for (int k = 0; k < c.routes; ++k)
            attendues << QString::number(6 * k);
        EXPECT_EQ(toutes, attendues) << "every route that holds something, in order";
        EXPECT_EQ(Pages_Voies(), std::vector<int>{c.page_voies});
        EXPECT_TRUE(pages.back().contains(QStringLiteral("Numérotation")));
        EXPECT_EQ(pages[0].count(QStringLiteral("PARAMÈTRES DES VOIES - NUMÉROS REÇUS")), 1);
        unloadAndFlush();
        // Removes the file so that a case which printed nothing could not pass on the pages of the
        // one before.
        QFile::remove(pdf);
    }
}

// The number of copies is handed to the printer and the pages are not drawn again for each: three
// copies asked for still give a document of one page with ten routes.
TEST_F(ImpressionCsta, TheDialogsCopiesGoToThePrinterAndTheDocumentIsBuiltOnce)
{
    Remplit(10);
    hooks.printCopies = 3;
    FPv_csta& f = ecran();
    f.Bouton_Click(3);
    EXPECT_EQ(hooks.printDialogs, 1);
    EXPECT_EQ(hooks.printedCopies, 3);
    EXPECT_EQ(Pages(pdf).size(), 1);
    EXPECT_EQ(Routes(Pages(pdf).front()).size(), 10);
}

TEST_F(ImpressionCsta, TheTitleStartsAtTheTablesLeftEdge)
{
    Remplit(3);
    ecran().Bouton_Click(3);
    const std::vector<Mot_Pdf> mots = Mots(pdf);
    const auto titre = std::find_if(mots.begin(), mots.end(), [](const Mot_Pdf& m) {
        return m.texte == QStringLiteral("PARAMÈTRES");
    });
    ASSERT_NE(titre, mots.end());
    // The table's left edge is 1000 twips, 50 points, from the paper's.
    EXPECT_NEAR(titre->gauche, 50, 3);
}

// A heading's lines fit between its column's margins, a blank's width each
// side: "Temps de réponse" one twip too wide for its column wraps.
TEST(EnteteImprime, AHeadingWrapsWithinItsColumn)
{
    TempDir dossier;
    QPrinter imprimante;
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(dossier.file(QStringLiteral("entete.pdf")));
    // Text can be measured once the page has begun and the font is set; the widths below are in
    // that font, so no number depends on the machine's fonts.
    plat::TwipPrinter page(imprimante);
    ASSERT_TRUE(page.begin());
    page.setFont(QStringLiteral("Arial"), 6);
    const QString temps = QStringLiteral("Temps de réponse");
    const int marges = 2 * page.textWidth(QStringLiteral(" "));
    const int entier = page.textWidth(temps) + marges;
    const int reponse = page.textWidth(QStringLiteral("réponse")) + marges;
    const struct
    {
        int largeur;
        QString texte;
        QStringList lignes;
    } cas[] = {
        {entier, temps, {temps}},
        {entier - 1, temps, {QStringLiteral("Temps de"), QStringLiteral("réponse")}},
        {reponse,
         temps,
         {QStringLiteral("Temps"), QStringLiteral("de"), QStringLiteral("réponse")}},
        {10, temps, {QStringLiteral("Temps"), QStringLiteral("de"), QStringLiteral("réponse")}},
        {entier, QStringLiteral("  Temps   de réponse "), {temps}},
        {entier, QString(), {QString()}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.largeur);
        const QStringList lignes = Lignes_Entete(page, c.largeur, c.texte);
        EXPECT_EQ(lignes, c.lignes);
        for (const QString& l : lignes) {
            // The width is checked on lines of several words. A single word may be wider than its
            // column, as breaking happens at blanks only.
            if (l.contains(u' ')) {
                EXPECT_LE(page.textWidth(l) + marges, c.largeur) << l.toStdString();
            }
        }
    }
    page.end();
}

// Every heading stays within its column: two words of one printed line
// never overlap, and every heading's words are printed.
TEST_F(ImpressionCsta, HeadingsWrapWithinTheirColumns)
{
    Remplit(3);
    ecran().Bouton_Click(3);
    const std::vector<Mot_Pdf> mots = Mots(pdf);
    for (const char* titre : {"PARAMÈTRES", "ACCÈS"}) {
        SCOPED_TRACE(titre);
        // The heading row: from below the table's title to the first row's
        // number, "1", in the first column.
        const auto debut = std::find_if(mots.begin(), mots.end(), [titre](const Mot_Pdf& m) {
            return m.texte == QString::fromUtf8(titre);
        });
        ASSERT_NE(debut, mots.end());
        // A "1" can stand elsewhere on the page, so it has to lie within 30 of the title's left
        // edge to be taken as the number of the first row.
        const auto fin = std::find_if(debut, mots.end(), [&debut](const Mot_Pdf& m) {
            return m.texte == QStringLiteral("1") && m.gauche < debut->gauche + 30;
        });
        ASSERT_NE(fin, mots.end());
        std::vector<Mot_Pdf> entete;
        for (auto it = debut; it != fin; ++it) {
            // The margins of 5 below the title and 2 above the first row keep both of those lines
            // out of the words compared.
            if (it->haut > debut->haut + 5 && it->haut < fin->haut - 2)
                entete.push_back(*it);
        }
        ASSERT_FALSE(entete.empty());
        // Every pair is compared once. Words whose tops differ by more than 1 are on different
        // printed lines and may share the same horizontal space; those on one line must lie wholly
        // to the left or right of each other.
        for (size_t a = 0; a < entete.size(); ++a) {
            for (size_t b = a + 1; b < entete.size(); ++b) {
                const Mot_Pdf& m = entete[a];
                const Mot_Pdf& n = entete[b];
                if (std::abs(m.haut - n.haut) > 1)
                    continue;
                EXPECT_TRUE(m.droite <= n.gauche || n.droite <= m.gauche)
                    << m.texte.toStdString() << " over " << n.texte.toStdString();
            }
        }
    }
    QStringList textes;
    for (const Mot_Pdf& m : mots)
        textes << m.texte;
    // Headings may be wrapped, so they are looked for word by word and not as phrases.
    for (const char* mot : {"Temps", "réponse", "(Notif)", "(A.Auto)", "Numérotation", "Réception",
                            "appelant", "commençant", "Application", "Libellé"})
        EXPECT_TRUE(textes.contains(QString::fromUtf8(mot))) << mot;
}

TEST_F(ImpressionCsta, ACancelledDialogPrintsNothing)
{
    Remplit(10);
    hooks.printAccepted = false;
    ecran().Bouton_Click(3);
    EXPECT_EQ(hooks.printDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ImpressionCsta, APrinterThatCannotStartSaysSo)
{
    Remplit(10);
    // The folder does not exist, so the PDF file cannot be created and the printer fails to start.
    // The screen must then say so, restore the pointer and stay open.
    hooks.printToPdf = dir.file("absent/csta.pdf");
    FPv_csta& f = ecran();
    f.Bouton_Click(3);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("L'impression n'a pas pu démarrer."));
    EXPECT_FALSE(plat::hourglass());
    EXPECT_FALSE(f.isUnloaded());
}

TEST_F(ImpressionCsta, NothingIsPrintedDuringTheFill)
{
    Remplit(10);
    FPv_csta& f = plat::formInstance<FPv_csta>()();
    // Sets the busy flag by hand instead of catching the fill in progress, and puts it back before
    // the test ends so that the form is not torn down as if it were still filling.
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
        QPixmap p(16, 16);
        p.fill(Qt::darkGreen);
        setWindowIcon(QIcon(p));
    }
};

using ImpressionDaa = ImpressionCsta;

TEST_F(ImpressionDaa, TheTableAloneWithoutItsKeysAndTheChannelsPageGreyed)
{
    // Has to be set before the screen is opened, since the load decides the columns and the tabs
    // from it. The grid then stops at column 5 and the two key columns are gone.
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
    // The table was filled with keys of -1. They became 0 in the record at load, and Apply writes
    // whole records, so the server receives the zeros although no column shows them.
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
    // Columns 1 to 5 make a whole row in this mode, where the other mode needs 1 to 7. Insert must
    // accept this selection, and route 0 then shows on row 2.
    f.Grid_Voie->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 5), true);
    f.Grid_Voie_KeyDown(45, 0);
    EXPECT_EQ(f.Grid_Voie->columnCount(), 6);
    EXPECT_EQ(FParvt2::Cellule(f.Grid_Voie, 2, 1).trimmed(), QStringLiteral("P0"));
    f.Grid_Voie_KeyDown(46, 0);
    EXPECT_EQ(FParvt2::Cellule(f.Grid_Voie, 1, 4), QStringLiteral("..."));
}

TEST_F(ImpressionDaa, ClosingShowsTheAcdMenuWithWhoseIconTheScreenOpened)
{
    Session().Mode_DAA = 1;
    // The ACD menu opened the screen and comes back, not the main menu.
    FPv_csta& premier = ecran();
    premier.Bouton_Click(1);
    QApplication::processEvents();
    EXPECT_TRUE(plat::formInstance<FMenuDAA>().loaded() &&
                plat::formInstance<FMenuDAA>()().isVisible());
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
    unloadAndFlush();

    // Registers the stand-alone menu under the name by which the screen looks for it. The first
    // half of the test has to come before this, as it checks the menu form registered until then.
    Enregistre_Ecran<Menu_DAA>(QStringLiteral("FMenuDAA"));
    Menu_DAA& menu = plat::formInstance<Menu_DAA>()();
    FPv_csta& f = ecran();
    // Equal cache keys mean the very same icon and not one that looks alike. The menu is loaded
    // but not shown, so its appearance after the close is the work of the screen.
    EXPECT_EQ(f.windowIcon().cacheKey(), menu.windowIcon().cacheKey());
    EXPECT_FALSE(menu.isVisible());
    f.Bouton_Click(1);
    QApplication::processEvents();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
}

} // namespace
