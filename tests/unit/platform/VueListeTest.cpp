// The list view of the pickers: rows of one height placed by their number,
// the keys that move the current row (at the ends and by pages), the row
// under a point against the row's rectangle, and the current row kept in
// view.

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "platform/DelegueTexte.h"
#include "platform/ModeleListe.h"

namespace {

constexpr int Lignes = 100;
constexpr int Par_Page = 10;

// Rows "A0" to "J9": ten to a letter, so that a typed letter names a row.
QStringList textes()
{
    QStringList t;
    for (int i = 0; i < Lignes; ++i)
        t << QStringLiteral("%1%2").arg(QChar(u'A' + i / 10)).arg(i % 10);
    return t;
}

class VueListeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modele.ajouteTextes(0, textes());
        // Ten whole rows and half of the next one show.
        const int h = vue.hauteurLigne();
        vue.resize(200, Par_Page * h + h / 2 + 2 * vue.frameWidth());
        vue.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&vue));
        ASSERT_EQ(vue.viewport()->height(), Par_Page * h + h / 2);
    }

    // The current row shows whole in the viewport.
    bool courantEnVue() const
    {
        const QRect r = vue.visualRect(vue.currentIndex());
        return r.isValid() && vue.viewport()->rect().contains(r);
    }

    plat::ModeleListe modele;
    plat::VueListe vue{&modele, 0};
};

TEST_F(VueListeTest, RowsAreOneLineOfTheFontAndTheBarCountsThem)
{
    EXPECT_GE(vue.hauteurLigne(), vue.fontMetrics().height());
    EXPECT_LT(vue.hauteurLigne(), 2 * vue.fontMetrics().height());
    EXPECT_EQ(vue.count(), Lignes);
    EXPECT_EQ(vue.verticalScrollBar()->maximum(), Lignes - Par_Page);
    EXPECT_EQ(vue.verticalScrollBar()->pageStep(), Par_Page);
}

TEST_F(VueListeTest, KeysMoveTheCurrentRowWithinTheListAndKeepItInView)
{
    // A page moves the row to the other edge of what shows: one row fewer
    // than a page.
    struct Cas
    {
        int depart;
        Qt::Key touche;
        int attendu;
    };
    const Cas cas[] = {
        {-1, Qt::Key_Down, 0},      {0, Qt::Key_Up, 0},         {0, Qt::Key_Down, 1},
        {50, Qt::Key_Up, 49},       {99, Qt::Key_Down, 99},     {98, Qt::Key_Down, 99},
        {50, Qt::Key_PageDown, 59}, {95, Qt::Key_PageDown, 99}, {99, Qt::Key_PageDown, 99},
        {50, Qt::Key_PageUp, 41},   {4, Qt::Key_PageUp, 0},     {0, Qt::Key_PageUp, 0},
        {50, Qt::Key_Home, 0},      {50, Qt::Key_End, 99},      {50, Qt::Key_Left, 50},
        {50, Qt::Key_Right, 50},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "from " << c.depart << " key " << c.touche);
        vue.setCurrentRow(c.depart);
        QTest::keyClick(&vue, c.touche);
        EXPECT_EQ(vue.currentRow(), c.attendu);
        EXPECT_TRUE(courantEnVue());
        ASSERT_EQ(vue.selectionModel()->selectedIndexes().size(), 1);
        EXPECT_EQ(vue.selectionModel()->selectedIndexes().first().row(), c.attendu);
    }
}

TEST_F(VueListeTest, PagingDownThenUpComesBackAndShowsEachPageInTurn)
{
    vue.setCurrentRow(0);
    QTest::keyClick(&vue, Qt::Key_PageDown);
    EXPECT_EQ(vue.currentRow(), Par_Page - 1);
    EXPECT_EQ(vue.premiereVisible(), 0) << "the bottom row of the first page";
    QTest::keyClick(&vue, Qt::Key_PageDown);
    EXPECT_EQ(vue.currentRow(), 2 * (Par_Page - 1));
    EXPECT_EQ(vue.premiereVisible(), 2 * (Par_Page - 1) - Par_Page + 1);
    QTest::keyClick(&vue, Qt::Key_PageUp);
    QTest::keyClick(&vue, Qt::Key_PageUp);
    EXPECT_EQ(vue.currentRow(), 0);
    EXPECT_EQ(vue.premiereVisible(), 0);
}

TEST_F(VueListeTest, TheRowUnderAPointIsTheRowWhoseRectangleHoldsIt)
{
    for (const int haut : {0, 37, Lignes - Par_Page}) {
        vue.verticalScrollBar()->setValue(haut);
        ASSERT_EQ(vue.premiereVisible(), haut);
        const int h = vue.hauteurLigne();
        // Every row that shows, the partial one at the bottom included.
        for (int ligne = haut; ligne < std::min(Lignes, haut + Par_Page + 1); ++ligne) {
            SCOPED_TRACE(testing::Message() << "top " << haut << " row " << ligne);
            const QRect r = vue.visualRect(modele.index(ligne, 0));
            EXPECT_EQ(r.top(), (ligne - haut) * h);
            EXPECT_EQ(r.height(), h);
            EXPECT_EQ(r.width(), vue.viewport()->width());
            for (const QPoint p : {r.topLeft(), r.bottomRight(), r.center()})
                EXPECT_EQ(vue.indexAt(p).row(), ligne);
        }
    }
    vue.verticalScrollBar()->setValue(0);
    EXPECT_FALSE(vue.indexAt(QPoint(5, -1)).isValid());
    EXPECT_FALSE(vue.visualRect(modele.index(0, 1)).isValid()) << "the other column";
}

TEST_F(VueListeTest, BelowTheLastRowIsNoRowAndAClickThereSelectsNothing)
{
    plat::ModeleListe court;
    court.ajouteTextes(0, {QStringLiteral("un"), QStringLiteral("deux")});
    plat::VueListe v(&court, 0);
    v.resize(vue.size());
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.verticalScrollBar()->maximum(), 0);
    const QPoint dessous(5, 3 * v.hauteurLigne());
    EXPECT_FALSE(v.indexAt(dessous).isValid());
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.visualRect(court.index(1, 0)).center());
    EXPECT_EQ(v.currentRow(), 1);
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, dessous);
    EXPECT_TRUE(v.selectionModel()->selectedIndexes().isEmpty());
}

TEST_F(VueListeTest, TheCurrentRowIsScrolledIntoViewAsAsked)
{
    struct Cas
    {
        int ligne;
        QAbstractItemView::ScrollHint comment;
        int haut; // the row then at the top
    };
    const Cas cas[] = {
        {80, QAbstractItemView::EnsureVisible, 80 - Par_Page + 1},
        {3, QAbstractItemView::EnsureVisible, 3},
        {40, QAbstractItemView::PositionAtTop, 40},
        {40, QAbstractItemView::PositionAtBottom, 40 - Par_Page + 1},
        {40, QAbstractItemView::PositionAtCenter, 40 - (Par_Page - 1) / 2},
        {99, QAbstractItemView::PositionAtTop, Lignes - Par_Page},
        {0, QAbstractItemView::PositionAtBottom, 0},
    };
    vue.verticalScrollBar()->setValue(20);
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << "row " << c.ligne << " hint " << c.comment);
        vue.scrollTo(modele.index(c.ligne, 0), c.comment);
        EXPECT_EQ(vue.premiereVisible(), c.haut);
        EXPECT_TRUE(vue.viewport()->rect().contains(vue.visualRect(modele.index(c.ligne, 0))));
    }
    // A row of the other column is not this list's.
    vue.scrollTo(modele.index(3, 1), QAbstractItemView::PositionAtTop);
    EXPECT_EQ(vue.premiereVisible(), 0);
    // Already in view: nothing moves.
    vue.verticalScrollBar()->setValue(30);
    vue.scrollTo(modele.index(35, 0));
    EXPECT_EQ(vue.premiereVisible(), 30);
    // Made current from the program: brought into view.
    vue.setCurrentRow(70);
    EXPECT_TRUE(courantEnVue());
}

TEST_F(VueListeTest, ALetterJumpsToTheNextRowThatStartsWithIt)
{
    vue.setCurrentRow(0);
    QTest::keyClick(&vue, Qt::Key_C);
    EXPECT_EQ(vue.currentRow(), 20);
    EXPECT_TRUE(courantEnVue());
}

TEST_F(VueListeTest, TheWheelScrollsByRowsAndPaintingFollows)
{
    vue.verticalScrollBar()->setValue(0);
    const QPoint centre = vue.viewport()->rect().center();
    QWheelEvent roue(centre, vue.viewport()->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(vue.viewport(), &roue);
    const int pas = QApplication::wheelScrollLines();
    EXPECT_EQ(vue.premiereVisible(), std::min(pas, Par_Page));
    EXPECT_EQ(vue.indexAt(QPoint(5, 0)).row(), vue.premiereVisible());
    // The rows now at the top are drawn: the selected one in its colour,
    // the next one on the list's background.
    vue.setCurrentRow(vue.premiereVisible());
    const QImage image = vue.viewport()->grab().toImage();
    const int x = vue.viewport()->width() - 3;
    const QColor fond = vue.palette().color(QPalette::Base);
    EXPECT_NE(image.pixelColor(x, vue.hauteurLigne() / 2), fond);
    EXPECT_EQ(image.pixelColor(x, vue.hauteurLigne() * 3 / 2), fond);
}

TEST_F(VueListeTest, RowsAddedLaterExtendTheBarAndTheDoubleClickNamesItsRow)
{
    modele.ajouteTextes(0, textes());
    QCoreApplication::processEvents();
    EXPECT_EQ(vue.verticalScrollBar()->maximum(), 2 * Lignes - Par_Page);
    QSignalSpy double_clic(&vue, &plat::VueListe::rowDoubleClicked);
    vue.verticalScrollBar()->setValue(150);
    const QRect r = vue.visualRect(modele.index(152, 0));
    // A double-click comes after the click that starts it.
    QTest::mouseClick(vue.viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(vue.viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_EQ(double_clic.size(), 1);
    EXPECT_EQ(double_clic.first().first().toInt(), 152);
    EXPECT_EQ(vue.currentRow(), 152);
}

// Rows that come to a list on show lay its bars out at once: the paint that
// follows is the list as it stays.
TEST(VueListe, RowsAddedToAShownListShowTheBarAtOnce)
{
    plat::ModeleListe modele;
    plat::VueListe vue(&modele, 0);
    modele.ajouteTextes(0, {QStringLiteral("A0")});
    vue.resize(200, 10 * vue.hauteurLigne() + 2 * vue.frameWidth());
    vue.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vue));
    ASSERT_FALSE(vue.verticalScrollBar()->isVisible());
    modele.ajouteTextes(0, textes());
    EXPECT_TRUE(vue.verticalScrollBar()->isVisible());
    EXPECT_EQ(vue.verticalScrollBar()->maximum(), Lignes + 1 - vue.verticalScrollBar()->pageStep());
    modele.vide();
    EXPECT_FALSE(vue.verticalScrollBar()->isVisible());
}

// A cell's line looks as the painter's own text drawing shows it, elided at
// the cell's edge, in a fixed-pitch font (drawn from its glyphs) as in
// another.
TEST(DelegueTexte, ALineLooksAsThePainterDrawsIt)
{
    const QStringList lignes{
        QStringLiteral("00001   Accueil standard"),
        QStringLiteral("DESC00001    Campagne de rappel n° 1"),
        QStringLiteral("Été à l'hôtel : 25 % ç Ø ß œ"),
        QStringLiteral("espaces au bout   "),
        QStringLiteral("une ligne bien trop longue pour la cellule qui la montre en entier"),
        QStringLiteral("flèche → et idéogrammes 日本"),
        QStringLiteral("x"),
    };
    plat::ModeleListe modele;
    modele.ajouteTextes(0, lignes);
    plat::DelegueTexte delegue;
    // A cell as tall as a list's row or a grid's, of an even or odd height.
    for (const QSize taille : {QSize(260, 22), QSize(260, 19)}) {
        for (const QFont& police : {QFontDatabase::systemFont(QFontDatabase::FixedFont),
                                    QFontDatabase::systemFont(QFontDatabase::GeneralFont)}) {
            for (int i = 0; i < lignes.size(); ++i) {
                for (const bool choisie : {false, true}) {
                    SCOPED_TRACE(testing::Message()
                                 << police.family().toStdString() << " " << lignes[i].toStdString()
                                 << " " << choisie << " " << taille.height());
                    QStyleOptionViewItem option;
                    option.rect = QRect(QPoint(0, 0), taille);
                    option.font = police;
                    option.fontMetrics = QFontMetrics(police);
                    option.state = QStyle::State_Enabled | QStyle::State_Active;
                    if (choisie)
                        option.state |= QStyle::State_Selected;
                    option.textElideMode = Qt::ElideRight;

                    QImage vue(taille, QImage::Format_ARGB32_Premultiplied);
                    vue.fill(Qt::white);
                    {
                        QPainter p(&vue);
                        delegue.paint(&p, option, modele.index(i, 0));
                    }
                    QImage attendue(taille, QImage::Format_ARGB32_Premultiplied);
                    attendue.fill(Qt::white);
                    {
                        QPainter p(&attendue);
                        const QPalette& pal = option.palette;
                        if (choisie)
                            p.fillRect(option.rect,
                                       pal.brush(QPalette::Normal, QPalette::Highlight));
                        p.setFont(police);
                        p.setPen(pal.color(QPalette::Normal,
                                           choisie ? QPalette::HighlightedText : QPalette::Text));
                        // No style: the margin is one pixel.
                        const QRect zone = option.rect.adjusted(1, 0, -1, 0);
                        p.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                                   QFontMetrics(p.font()).elidedText(lignes[i], Qt::ElideRight,
                                                                     zone.width()));
                    }
                    EXPECT_EQ(vue, attendue);
                }
            }
        }
    }
}

} // namespace
