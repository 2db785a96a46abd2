// The grid control: rows added, removed and written as the forms address
// them, the current row, long fills with drawing off, and its printing.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include <QDialog>
#include <QHeaderView>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "menu/Print_grille.h"
#include "platform/VueGrille.h"
#include "support/Pdf.h"
#include "support/TempDir.h"

namespace {

// The data rows, cells joined by "|".
QStringList lignes(const plat::VueGrille& g)
{
    // Starts at row 1, as row 0 is the header. Reading goes through TextMatrix, so a call also
    // makes the text of rows that were deferred.
    QStringList l;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList cellules;
        for (int c = 0; c < g.Cols(); ++c)
            cellules << g.TextMatrix(r, c);
        l << cellules.join(u'|');
    }
    return l;
}

// Two destinations and the empty entry row under a header.
void remplit(plat::VueGrille& g)
{
    g.setTextMatrix(0, 0, QStringLiteral("Numéro"));
    g.setTextMatrix(0, 1, QStringLiteral("Libellé"));
    g.setTextMatrix(0, 2, QStringLiteral("Type"));
    // One header and one empty row. The two inserts at 1 and 2 then push the empty row down to 3,
    // so the grid ends with Rows() equal to 4.
    g.setRows(2);
    ASSERT_TRUE(g.AddItem(QStringLiteral("a1\ta2\ta3"), 1));
    ASSERT_TRUE(g.AddItem(QStringLiteral("b1\tb2"), 2));
}

TEST(VueGrille, OperationsGiveTheirRowsAndRefuseWhatIsOutOfRange)
{
    using Op = std::function<bool(plat::VueGrille&)>;
    // Each operation starts from a fresh grid of a, b and the entry row. `ok` is what the
    // operation must return and `rows` the data rows afterwards; a refused one must leave them as
    // they were. In the case of the last data row, two removals succeed and the third is refused,
    // so `rows` keeps the empty row.
    const struct
    {
        const char* what;
        Op op;
        bool ok;
        QStringList rows;
    } cases[] = {
        {"add at the end",
         [](auto& g) { return g.AddItem(QStringLiteral("c1\tc2\tc3")); },
         true,
         {"a1|a2|a3", "b1|b2|", "||", "c1|c2|c3"}},
        {"add at an index",
         [](auto& g) { return g.AddItem(QStringLiteral("c1\tc2\tc3"), 1); },
         true,
         {"c1|c2|c3", "a1|a2|a3", "b1|b2|", "||"}},
        {"add above the entry row",
         [](auto& g) { return g.AddItem(QStringLiteral("c1"), g.Rows() - 1); },
         true,
         {"a1|a2|a3", "b1|b2|", "c1||", "||"}},
        {"cells past the last column are dropped",
         [](auto& g) { return g.AddItem(QStringLiteral("c1\tc2\tc3\tc4\tc5"), 1); },
         true,
         {"c1|c2|c3", "a1|a2|a3", "b1|b2|", "||"}},
        {"add on the header row",
         [](auto& g) { return g.AddItem(QStringLiteral("x"), 0); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"add past the end",
         [](auto& g) { return g.AddItem(QStringLiteral("x"), g.Rows() + 1); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"add at a negative index",
         [](auto& g) { return g.AddItem(QStringLiteral("x"), -2); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"remove shifts the rows below",
         [](auto& g) { return g.RemoveItem(1); },
         true,
         {"b1|b2|", "||"}},
        {"remove the header row",
         [](auto& g) { return g.RemoveItem(0); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"remove past the end",
         [](auto& g) { return g.RemoveItem(g.Rows()); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"the last data row stays",
         [](auto& g) { return g.RemoveItem(1) && g.RemoveItem(1) && g.RemoveItem(1); },
         false,
         {"||"}},
        {"write a cell",
         [](auto& g) { return g.setTextMatrix(2, 2, QStringLiteral("b3")); },
         true,
         {"a1|a2|a3", "b1|b2|b3", "||"}},
        {"a tab written in a cell opens no other cell",
         [](auto& g) { return g.setTextMatrix(1, 0, QStringLiteral("x\ty")); },
         true,
         {"x y|a2|a3", "b1|b2|", "||"}},
        {"write a cell past the last column",
         [](auto& g) { return g.setTextMatrix(1, 3, QStringLiteral("x")); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"write a cell past the last row",
         [](auto& g) { return g.setTextMatrix(g.Rows(), 0, QStringLiteral("x")); },
         false,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"a header is no row",
         [](auto& g) { return g.setTextMatrix(0, 2, QStringLiteral("Genre")); },
         true,
         {"a1|a2|a3", "b1|b2|", "||"}},
        {"rows set to 1 leave the header alone",
         [](auto& g) {
             // Unlike RemoveItem, which refuses to take the last data row, this may leave the
             // header alone.
             g.setRows(1);
             return g.Rows() == 1;
         },
         true,
         {}},
        {"more rows are empty ones",
         [](auto& g) {
             // The count includes the header: 5 means four data rows, so one empty row joins the
             // three present.
             g.setRows(5);
             return g.Rows() == 5;
         },
         true,
         {"a1|a2|a3", "b1|b2|", "||", "||"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::VueGrille g(3);
        // An ASSERT inside the helper only leaves the helper. This wrapper stops the test as well,
        // before it works on a half-filled grid.
        ASSERT_NO_FATAL_FAILURE(remplit(g));
        EXPECT_EQ(c.op(g), c.ok);
        EXPECT_EQ(lignes(g), c.rows);
        // The view's model leaves the header out, so its row numbers are one below the grid's.
        EXPECT_EQ(g.model()->rowCount(), g.Rows() - 1) << "the view knows every row";
        // Column 0 is read because one case rewrites the header of column 2.
        EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Numéro"));
        // Reads out of range are empty, never a crash.
        EXPECT_EQ(g.TextMatrix(g.Rows(), 0), QString());
        EXPECT_EQ(g.TextMatrix(1, g.Cols()), QString());
        EXPECT_EQ(g.TextMatrix(-1, -1), QString());
    }
}

// The current row is an index: a row added above it does not carry it
// along, and it is the one row selected.
TEST(VueGrille, TheCurrentRowIsAnIndexAndTheOneSelectedRow)
{
    plat::VueGrille g(3);
    ASSERT_NO_FATAL_FAILURE(remplit(g));
    // Created after the fill, so that it counts only the change made by setRow.
    QSignalSpy change(&g, &plat::VueGrille::rowChanged);
    // Row 2 holds b1. The insert at 1 moves a1 down to row 2, and the current row stays 2 and now
    // names a1.
    g.setRow(2);
    EXPECT_EQ(change.size(), 1);
    ASSERT_TRUE(g.AddItem(QStringLiteral("c1"), 1));
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(g.TextMatrix(g.Row(), 0), QStringLiteral("a1"));
    const QModelIndexList choisies = g.selectionModel()->selectedRows();
    ASSERT_EQ(choisies.size(), 1);
    // Model row 1 is grid row 2.
    EXPECT_EQ(choisies[0].row(), 1);

    // Removing rows under the current one brings it back onto the last.
    g.setRow(g.Rows() - 1);
    ASSERT_TRUE(g.RemoveItem(1));
    EXPECT_EQ(g.Row(), g.Rows() - 1);
    // value(0) on an empty list gives an invalid index whose row is -1, so a lost selection fails
    // the check instead of crashing.
    EXPECT_EQ(g.selectionModel()->selectedRows().value(0).row(), g.Rows() - 2);

    // The header can be current, and no row is then selected.
    g.setRow(0);
    EXPECT_TRUE(g.selectionModel()->selectedRows().isEmpty());
    g.setRow(g.Rows()); // out of range: refused
    EXPECT_EQ(g.Row(), 0);
}

// A long fill with drawing off tells the view nothing row by row: one reset
// when drawing comes back on, and the current row set meanwhile then holds.
TEST(VueGrille, ALongFillWithDrawingOffTellsTheViewOnce)
{
    plat::VueGrille g(8);
    g.resize(600, 400);
    g.show();
    // Done while drawing is on, so the view knows exactly one row before the long fill.
    g.setRows(2);
    // Together these four spies catch each way the model has here to tell the view of a change.
    QSignalSpy inseres(g.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy retires(g.model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy remises(g.model(), &QAbstractItemModel::modelReset);

    g.setRedraw(false);
    EXPECT_FALSE(g.Redraw());
    EXPECT_FALSE(g.updatesEnabled());
    constexpr int N = 16000;
    for (int i = 0; i < N; ++i) {
        // Inserting at Rows() - 1 puts each row just above the entry row, which stays last.
        ASSERT_TRUE(
            g.AddItem(QStringLiteral("0123%1\tNom %1\tStandard\t\t\t\t\t1").arg(i), g.Rows() - 1));
    }
    ASSERT_TRUE(g.setTextMatrix(1, 1, QStringLiteral("Premier")));
    g.setRow(1);
    // The grid itself is up to date while drawing is off: header, N rows and entry row. Only the
    // view's count waits.
    EXPECT_EQ(g.Rows(), N + 2);
    EXPECT_EQ(g.model()->rowCount(), 1) << "the view still knows the rows of before";
    EXPECT_EQ(inseres.size() + retires.size() + changes.size() + remises.size(), 0);

    g.setRedraw(true);
    EXPECT_TRUE(g.updatesEnabled());
    // Laid out at once: the paint that follows shows the bar.
    EXPECT_TRUE(g.verticalScrollBar()->isVisible());
    EXPECT_GT(g.verticalScrollBar()->maximum(), 0);
    // A single reset stands for the 16000 inserts, the cell written and the row selected.
    EXPECT_EQ(remises.size(), 1);
    EXPECT_EQ(inseres.size() + retires.size(), 0);
    EXPECT_EQ(g.model()->rowCount(), N + 1);
    EXPECT_EQ(g.verticalHeader()->count(), N + 1);
    // Item i sits at row i + 1, so row 16000 holds "Nom 15999".
    EXPECT_EQ(g.TextMatrix(N, 1), QStringLiteral("Nom %1").arg(N - 1));
    EXPECT_EQ(g.TextMatrix(1, 1), QStringLiteral("Premier"));
    EXPECT_EQ(g.TextMatrix(N + 1, 0), QString());
    // Row 1 was made current while drawing was off; its selection has to survive the reset, which
    // clears a view's selection.
    EXPECT_EQ(g.selectionModel()->selectedRows().value(0).row(), 0);

    // Emptying it the same way, row 1 removed again and again.
    g.setRedraw(false);
    // Stops with the header and the entry row, which RemoveItem would refuse to take.
    while (g.Rows() > 2)
        ASSERT_TRUE(g.RemoveItem(1));
    EXPECT_EQ(retires.size(), 0);
    g.setRedraw(true);
    // The spy counts from its creation: one reset for the fill and one for the emptying.
    EXPECT_EQ(remises.size(), 2);
    EXPECT_EQ(g.model()->rowCount(), 1);
    EXPECT_EQ(g.Row(), 1);
}

TEST(VueGrille, HiddenRowsKeepTheirPlaceThroughFillsAndChanges)
{
    plat::VueGrille g(3);
    g.resize(600, 400);
    g.show();
    // Rows hidden while drawing is off stay hidden once it is on again.
    g.setRedraw(false);
    // A new grid has only its header, so item i lands on row i.
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(g.AddItem(QStringLiteral("%1\tligne %1").arg(i)));
    // A height of 0 hides a row and -1 brings it back.
    g.setRowHeight(3, 0);
    g.setRowHeight(4, 0);
    g.setRedraw(true);
    // Returns the hidden rows by grid number and checks on the way that the grid and the view
    // agree on each one, row r being the view's r - 1.
    const auto cachees = [&g] {
        std::vector<int> c;
        for (int r = 1; r < g.Rows(); ++r) {
            EXPECT_EQ(g.RowHeight(r) == 0, g.isRowHidden(r - 1)) << r;
            if (g.RowHeight(r) == 0)
                c.push_back(r);
        }
        return c;
    };
    EXPECT_EQ(cachees(), (std::vector<int>{3, 4}));
    EXPECT_GT(g.RowHeight(0), 0);
    EXPECT_GT(g.RowHeight(2), 0);

    // A row added or removed above them moves them with their text.
    ASSERT_TRUE(g.AddItem(QStringLiteral("0\tnouvelle"), 1));
    // The hidden state belongs to the row and not to its number: the rows with texts 3 and 4 are
    // now rows 4 and 5.
    EXPECT_EQ(cachees(), (std::vector<int>{4, 5}));
    EXPECT_EQ(g.TextMatrix(4, 0), QStringLiteral("3"));
    // Takes away the row with text 1, above the hidden ones, which go back to 3 and 4.
    ASSERT_TRUE(g.RemoveItem(2));
    EXPECT_EQ(cachees(), (std::vector<int>{3, 4}));
    // Shown again at the rows' height; header and out of range ignored.
    g.setRowHeight(3, -1);
    g.setRowHeight(0, 0);
    g.setRowHeight(99, 0);
    EXPECT_EQ(cachees(), (std::vector<int>{4}));
    EXPECT_EQ(g.RowHeight(3), g.RowHeight(1));
    // Emptied, refilled: the new rows show.
    g.setRows(1);
    ASSERT_TRUE(g.AddItem(QStringLiteral("a")));
    ASSERT_TRUE(g.AddItem(QStringLiteral("b")));
    ASSERT_TRUE(g.AddItem(QStringLiteral("c")));
    ASSERT_TRUE(g.AddItem(QStringLiteral("d")));
    EXPECT_TRUE(cachees().empty());
}

// A grid emptied and filled again, with drawing on or off at each step:
// rows hidden before come back at the rows' height in the view as in the
// grid, and so does a row shown again while drawing is off.
TEST(VueGrille, RowsDroppedAndAddedAgainComeBackAtTheRowsHeight)
{
    struct Cas
    {
        const char* nom;
        // Whether drawing is off while the grid is emptied.
        bool videGele;
        // Whether drawing is off while it is filled again.
        bool remplitGele;
    };
    // Both flags are crossed, because the view learns of the changes either one at a time or all
    // at once when drawing comes back on.
    for (const Cas& c : {Cas{"emptied and filled drawing on", false, false},
                         Cas{"emptied drawing on, filled drawing off", false, true},
                         Cas{"emptied drawing off, filled drawing on", true, false},
                         Cas{"emptied and filled drawing off", true, true}}) {
        SCOPED_TRACE(c.nom);
        plat::VueGrille g(2);
        g.resize(600, 400);
        g.show();
        // Sets drawing on or off and leaves it so; the caller turns it back on. It returns
        // nothing, as an ASSERT inside a lambda requires. The prefix tells the first fill from the
        // second.
        const auto remplit = [&g](bool gele, const char* prefixe) {
            g.setRedraw(!gele);
            for (int i = 1; i <= 6; ++i)
                ASSERT_TRUE(g.AddItem(QStringLiteral("%1%2\tligne").arg(prefixe).arg(i)));
        };
        // Rows 2, 3 and 5 folded, as the earlier calls of a destination.
        ASSERT_NO_FATAL_FAILURE(remplit(true, "a"));
        for (int r : {2, 3, 5})
            g.setRowHeight(r, 0);
        g.setRedraw(true);
        // The view's row 2 is grid row 3, one of those just folded.
        ASSERT_TRUE(g.isRowHidden(2));

        // With drawing on, the view hears of the removal at once; with it off, the folded rows are
        // dropped behind its back.
        g.setRedraw(!c.videGele);
        g.setRows(1);
        ASSERT_NO_FATAL_FAILURE(remplit(c.remplitGele, "b"));
        g.setRedraw(true);
        // Lets the work queued by the view run before the heights are measured.
        QCoreApplication::processEvents();
        ASSERT_EQ(g.Rows(), 7);
        // No row has a height of its own here, so the header's height is the one that each row
        // must have again.
        const int hauteur = g.RowHeight(0);
        for (int r = 1; r < g.Rows(); ++r) {
            EXPECT_EQ(g.TextMatrix(r, 0), QStringLiteral("b%1").arg(r));
            EXPECT_EQ(g.RowHeight(r), hauteur) << r;
            EXPECT_FALSE(g.isRowHidden(r - 1)) << r;
            // RowHeight is the grid's own value and rowHeight the size the view gives the row,
            // which is 0 for a hidden one. Both are checked, since they could drift apart.
            EXPECT_GT(g.rowHeight(r - 1), 0) << r;
        }
    }

    // Shown again while drawing is off: the view shows it once drawing is on.
    plat::VueGrille g(2);
    g.show();
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(g.AddItem(QStringLiteral("%1").arg(i)));
    g.setRowHeight(2, 0);
    ASSERT_TRUE(g.isRowHidden(1));
    g.setRedraw(false);
    // The view still has row 2 folded at this point and must catch up when drawing comes back.
    g.setRowHeight(2, -1);
    // The row count changes in the same spell, so the view has to take in both changes together.
    ASSERT_TRUE(g.AddItem(QStringLiteral("4")));
    g.setRedraw(true);
    EXPECT_GT(g.RowHeight(2), 0);
    EXPECT_FALSE(g.isRowHidden(1));
}

TEST(VueGrille, EnterPlusAndDoubleClickAreTheGridsOwn)
{
    QDialog dialogue;
    auto* g = new plat::VueGrille(3, &dialogue);
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialogue);
    // In a dialog, an Enter that the focused widget does not take presses the default button.
    // Giving it one makes such a leak visible as a click.
    ok->setDefault(true);
    auto* disposition = new QVBoxLayout(&dialogue);
    disposition->addWidget(g);
    disposition->addWidget(ok);
    ASSERT_NO_FATAL_FAILURE(remplit(*g));
    dialogue.show();
    // Focus and mouse positions count only once the window is shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogue));
    g->setFocus();
    g->setRow(1);

    QSignalSpy touches(g, &plat::VueGrille::keyPressed);
    QSignalSpy clics(ok, &QPushButton::clicked);
    QTest::keyClick(g, Qt::Key_Return);
    QTest::keyClick(g, Qt::Key_Plus, Qt::NoModifier);
    // Three keys are sent and two signals expected: the arrow is left to the table, which moves
    // the current row from 1 to 2.
    QTest::keyClick(g, Qt::Key_Down);
    ASSERT_EQ(touches.size(), 2);
    // The signal carries character codes, 13 for Enter and 43 for the plus sign.
    EXPECT_EQ(touches[0][0].toInt(), 13);
    EXPECT_EQ(touches[1][0].toInt(), 43);
    EXPECT_EQ(clics.size(), 0) << "Enter on the grid is no OK";
    EXPECT_EQ(g->Row(), 2) << "the arrows move the current row";

    QSignalSpy doubles(g, &plat::VueGrille::rowDoubleClicked);
    // Model row 1 is grid row 2, the row expected after the click.
    const QRect cellule = g->visualRect(g->model()->index(1, 1));
    // Moves away from the target row, so the click has something to change.
    g->setRow(1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule.center());
    EXPECT_EQ(g->Row(), 2) << "a click makes the row current";
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellule.center());
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellule.center());
    // The two single clicks must not be reported as double clicks.
    ASSERT_EQ(doubles.size(), 1);
    // The signal gives the grid's row number, not the model's 1.
    EXPECT_EQ(doubles[0][0].toInt(), 2);
}

// The grid printer reads the grid through its read interface: sizes in
// twips, the header as row 0, a hidden column as width 0.
// Deferred rows d0 to d2 between a and b, each made from its key; `faits`
// counts how often each key was made.
void remplitDifferees(plat::VueGrille& g, std::map<int, int>& faits)
{
    ASSERT_NO_FATAL_FAILURE(remplit(g));
    // Three rows go in at row 2, so key k sits at row k + 2 and b moves down to row 5. The maker
    // writes four cells for three columns and the last is dropped, as in AddItem. It holds `faits`
    // by reference, so the map must outlive any reading of these rows.
    ASSERT_TRUE(g.AddItemsDifferes(
        3,
        [&faits](int cle) {
            ++faits[cle];
            return QStringLiteral("d%1\tx%1\ty%1\tz%1").arg(cle);
        },
        2));
}

TEST(VueGrille, DeferredRowsKeepTheirOwnTextThroughEveryChange)
{
    using Op = std::function<bool(plat::VueGrille&)>;
    // Row numbers change with each operation but a key stays with its row. In `cles`, -1 marks a
    // row whose text is there already, be it an ordinary row or a deferred one that was read or
    // written.
    const struct
    {
        const char* what;
        Op op;
        bool ok;
        QStringList rows;
        // Each row's key while its text is not made, read before `rows`.
        std::vector<int> cles;
    } cases[] = {
        {"as added",
         [](auto&) { return true; },
         true,
         {"a1|a2|a3", "d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, 1, 2, -1, -1}},
        {"a row added above",
         [](auto& g) { return g.AddItem(QStringLiteral("c1"), 1); },
         true,
         {"c1||", "a1|a2|a3", "d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, -1, 0, 1, 2, -1, -1}},
        {"a row added among them",
         [](auto& g) { return g.AddItem(QStringLiteral("c1"), 3); },
         true,
         {"a1|a2|a3", "d0|x0|y0", "c1||", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, -1, 1, 2, -1, -1}},
        {"the row above removed",
         [](auto& g) { return g.RemoveItem(1); },
         true,
         {"d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {0, 1, 2, -1, -1}},
        {"one of them removed",
         [](auto& g) { return g.RemoveItem(3); },
         true,
         {"a1|a2|a3", "d0|x0|y0", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, 2, -1, -1}},
        {"a second batch above them",
         [](auto& g) {
             // Keys count from 0 within each batch, so 0 appears twice in the expected list. Each
             // row must go to the maker of its own batch: "e" for the first, "d0" for the other.
             return g.AddItemsDifferes(
                 1, [](int) { return QStringLiteral("e"); }, 1);
         },
         true,
         {"e||", "a1|a2|a3", "d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {0, -1, 0, 1, 2, -1, -1}},
        {"a cell written: the rest of its row stays",
         [](auto& g) { return g.setTextMatrix(3, 1, QStringLiteral("w")); },
         true,
         {"a1|a2|a3", "d0|x0|y0", "d1|w|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, -1, 2, -1, -1}},
        {"a cell read",
         [](auto& g) { return g.TextMatrix(4, 2) == QStringLiteral("y2"); },
         true,
         {"a1|a2|a3", "d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, 1, -1, -1, -1}},
        {"added on the header row",
         [](auto& g) {
             // A refused batch leaves the rows and their keys untouched.
             return g.AddItemsDifferes(
                 2, [](int) { return QString(); }, 0);
         },
         false,
         {"a1|a2|a3", "d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, 1, 2, -1, -1}},
        {"added past the end",
         [](auto& g) {
             return g.AddItemsDifferes(
                 2, [](int) { return QString(); }, g.Rows() + 1);
         },
         false,
         {"a1|a2|a3", "d0|x0|y0", "d1|x1|y1", "d2|x2|y2", "b1|b2|", "||"},
         {-1, 0, 1, 2, -1, -1}},
        {"emptied, then refilled",
         [](auto& g) {
             // Emptying drops the deferred rows without reading them. The next line puts back an
             // entry row, above which the new batch goes.
             g.setRows(1);
             g.setRows(2);
             return g.AddItemsDifferes(
                 1, [](int) { return QStringLiteral("f"); }, 1);
         },
         true,
         {"f||", "||"},
         {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plat::VueGrille g(3);
        std::map<int, int> faits;
        ASSERT_NO_FATAL_FAILURE(remplitDifferees(g, faits));
        EXPECT_EQ(c.op(g), c.ok);
        std::vector<int> cles;
        // ItemDiffere reads a key without making the text, so the keys must be gathered before
        // `lignes`, which makes each row that is left.
        for (int r = 1; r < g.Rows(); ++r)
            cles.push_back(g.ItemDiffere(r));
        EXPECT_EQ(cles, c.cles);
        EXPECT_EQ(lignes(g), c.rows);
        // A text made for a read or a write is kept, so the full reading that follows does not
        // make it again. A removed row that was never read has no entry here.
        for (const auto& [cle, fois] : faits)
            EXPECT_EQ(fois, 1) << "key " << cle << " made once";
        // The header is included and answers -1 like any row with its text.
        for (int r = 0; r < g.Rows(); ++r)
            EXPECT_EQ(g.ItemDiffere(r), -1) << "row " << r << " was read";
    }
}

TEST(VueGrille, ADeferredRowIsMadeOnceAndOnlyWhenRead)
{
    plat::VueGrille g(8);
    g.resize(600, 400);
    g.show();
    g.setRows(2);
    constexpr int N = 16000;
    std::map<int, int> faits;
    g.setRedraw(false);
    // Placed at row 1, above the entry row, so key k is at row k + 1.
    ASSERT_TRUE(g.AddItemsDifferes(
        N,
        [&faits](int cle) {
            ++faits[cle];
            return QStringLiteral("0123%1\tNom %1\tStandard\t\t\t\t\t1").arg(cle);
        },
        g.Rows() - 1));
    // Selecting a deferred row must not make its text.
    g.setRow(1);
    EXPECT_TRUE(faits.empty()) << "nothing is made while drawing is off";
    g.setRedraw(true);
    // The rows on screen are made by painting, which needs an exposed window and its events
    // handled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    QCoreApplication::processEvents();
    EXPECT_EQ(g.Rows(), N + 2);
    EXPECT_EQ(g.verticalHeader()->count(), N + 1);

    // Drawn: the rows on screen, no more.
    EXPECT_FALSE(faits.empty());
    // A view 400 pixels high shows far fewer than 100 of the 16000 rows, so a larger number would
    // mean that rows off screen were made.
    EXPECT_LT(faits.size(), 100U);
    EXPECT_EQ(faits.count(N / 2), 0U);
    // Key 8000 is at row 8001 and still waits for its text.
    EXPECT_EQ(g.ItemDiffere(N / 2 + 1), N / 2);

    const plat::Grille& grille = g;
    // The read interface makes the text as TextMatrix does. The next line reads another cell of
    // the same row, which must not make it a second time.
    EXPECT_EQ(grille.text(N / 2 + 1, 1), QStringLiteral("Nom %1").arg(N / 2));
    EXPECT_EQ(g.TextMatrix(N / 2 + 1, 0), QStringLiteral("0123%1").arg(N / 2));
    EXPECT_EQ(g.ItemDiffere(N / 2 + 1), -1);
    // Making one row leaves the next one deferred.
    EXPECT_EQ(g.ItemDiffere(N / 2 + 2), N / 2 + 1);
    for (const auto& [cle, fois] : faits)
        EXPECT_EQ(fois, 1) << "key " << cle << " made once";
    EXPECT_EQ(g.TextMatrix(N + 1, 0), QString()) << "the entry row stays last";
}

TEST(VueGrille, TheGridPrinterReadsIt)
{
    TempDir dir;
    plat::VueGrille g(3);
    ASSERT_NO_FATAL_FAILURE(remplit(g));
    // A twip is 1/1440 inch, so this column is slightly over an inch wide.
    g.setColWidth(0, 1500);
    g.setColWidth(1, 3000);
    // Width 0 hides the column in the view as well, and the printer reads the same 0.
    g.setColWidth(2, 0);
    // One height for the header and the data rows alike: 300 twips are 15 points.
    g.setRowHeights(300);

    // Imprime_Grille is handed this interface, so the values are checked through it and not
    // through the widget.
    const plat::Grille& grille = g;
    // The header and the entry row both count: 1 + 2 + 1.
    EXPECT_EQ(grille.Rows(), 4);
    EXPECT_EQ(grille.Cols(), 3);
    EXPECT_EQ(grille.text(0, 1), QStringLiteral("Libellé"));
    EXPECT_EQ(grille.text(2, 1), QStringLiteral("b2"));
    EXPECT_EQ(grille.ColWidth(0), 1500);
    EXPECT_EQ(grille.ColWidth(1), 3000);
    EXPECT_EQ(grille.ColWidth(2), 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    EXPECT_EQ(grille.RowHeight(0), 300);
    EXPECT_EQ(grille.RowHeight(3), 300);

    QPrinter imprimante(QPrinter::HighResolution);
    // Writing to a PDF file needs no real printer and leaves a text that can be read back.
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(dir.file("grille.pdf"));
    ASSERT_TRUE(
        Imprime_Grille(imprimante, grille, QStringLiteral("Liste"), QPageLayout::Landscape));
    const QString tout = Pages(dir.file("grille.pdf")).join(QString());
    // The title is given as "Liste" and looked for in capitals, the way it is printed. Words of
    // the hidden third column are left out of this list.
    for (const char* mot : {"LISTE", "Numéro", "Libellé", "a1", "a2", "b1", "b2"})
        EXPECT_TRUE(tout.contains(QString::fromUtf8(mot))) << mot;
}

} // namespace
