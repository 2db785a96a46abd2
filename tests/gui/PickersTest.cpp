// The pickers and dialogs on their own: items put in by hand, no server.

#include "support/SessionFixture.h"

#include <QTest>

#include "session/FGenGra.h"
#include "session/FModifSup.h"
#include "session/FrmListPbx.h"
#include "session/FrmListe.h"
#include "support/Events.h"

namespace {

// Pickers are built directly and filled by hand, then driven through their lists and button
// handlers. The answer is read from Tag and from the session's Ref_Objet, and files and messages
// through the hooks. The fixture owns the pickers, so they live until TearDown.
class Pickers : public SessionFixture
{
protected:
    void TearDown() override
    {
        // The pickers go before the base class takes down the session they use.
        owned.clear();
        unloadAndFlush();
        SessionFixture::TearDown();
    }

    // A picker with the items of a loader, without asking a server.
    template <class P> P& picker(const QStringList& visibles, const QStringList& techniques)
    {
        auto* p = new P;
        // Column 0 feeds the visible list and column 1 the technical one. A row number means the
        // same object in both, so the two lists of texts must be in the same order.
        p->Objets->ajouteTextes(0, visibles);
        p->Objets->ajouteTextes(1, techniques);
        // The vector holds pointers, so the references already returned stay valid when it grows.
        owned.emplace_back(p);
        return *p;
    }
    std::vector<std::unique_ptr<plat::Form>> owned;
};

TEST_F(Pickers, OkAnswersTheVisibleItemAndTheReference)
{
    // A cell is a five-digit number, three blanks and a label padded to 30 characters: "Accueil"
    // is 7, plus 23 blanks.
    auto& p = picker<FrmListCell>({"00011   Menu", "00012   Accueil" + QString(23, u' ')},
                                  {"00011 01/01/2004 00003", "00012 12/03/2004 00007"});
    EXPECT_FALSE(p.Bouton[0]->isEnabled());
    p.Liste[0]->setCurrentRow(1);
    EXPECT_TRUE(p.Bouton[0]->isEnabled());
    EXPECT_EQ(p.Liste[1]->currentRow(), 1) << "both lists show the same object";
    p.Bouton_Click(0);
    // Tag takes the whole visible text with its padding, while the reference is the last number of
    // the technical text: 00007 gives 7.
    EXPECT_EQ(p.Tag, "00012   Accueil" + QString(23, u' '));
    EXPECT_EQ(Session().Ref_Objet, 7);
}

TEST_F(Pickers, MailboxReferenceAndExportFields)
{
    auto& p =
        picker<FrmListBV>({"123456   Dupont" + QString(10, u' ')}, {"123456 12/03/2004 00042"});
    p.Liste[0]->setCurrentRow(0);
    p.Bouton_Click(0);
    EXPECT_EQ(Session().Ref_Objet, 42);

    // Sets the path that the save dialog will answer.
    hooks.nextSaveFile = dir.file("bv.csv");
    p.Bouton_Click(2);
    // The OK above had left the item in Tag. Exporting replaces it with NON, so it does not count
    // as a choice.
    EXPECT_EQ(p.Tag, QStringLiteral("NON"));
    // The file is in Latin-1 with CRLF line ends. The literal is cut after \xE9 because the f that
    // follows is a hexadecimal digit and would be taken into the escape.
    EXPECT_EQ(dir.read("bv.csv"), QByteArray("N\xB0;Libell\xE9;Date;R\xE9"
                                             "f\xE9rence\r\n"
                                             "123456;Dupont          ;12/03/2004;00042\r\n"));
    ASSERT_EQ(hooks.fileDialogs.size(), 1u);
    EXPECT_EQ(hooks.fileDialogs[0].proposedName, QStringLiteral("BVOCALE.CSV"));
}

TEST_F(Pickers, ExportWritesTheFieldsByPosition)
{
    auto& p =
        picker<FrmListCell>({"00012   Accueil" + QString(23, u' ')}, {"00012 12/03/2004 00007"});
    hooks.nextSaveFile = dir.file("cel.csv");
    p.Bouton_Click(2);
    // Fields are cut by position and not trimmed: the label keeps its 23 blanks, and the
    // separators between fields are not exported.
    EXPECT_EQ(dir.read("cel.csv"), "N\xB0;Libell\xE9;Date;R\xE9"
                                   "f\xE9rence\r\n00012;Accueil" +
                                       QByteArray(23, ' ') + ";12/03/2004;00007\r\n");
    EXPECT_EQ(hooks.fileDialogs.back().proposedName, QStringLiteral("CELLULE.CSV"));

    // An empty list exports the header only; a cancelled dialog writes nothing.
    auto& vide = picker<FrmListApp>({}, {});
    hooks.nextSaveFile = dir.file("vide.csv");
    vide.Bouton_Click(2);
    EXPECT_EQ(dir.read("vide.csv"), QByteArray("N\xB0;Libell\xE9;Date;R\xE9"
                                               "f\xE9rence\r\n"));
    // An empty path plays the cancelled dialog, which must bring no error message either.
    hooks.nextSaveFile.clear();
    vide.Bouton_Click(2);
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(Pickers, FailedExportSaysSo)
{
    auto& p = picker<FrmListTrt>({"00001   T"}, {"00001 01/01/2004 00001"});
    // The folder does not exist, so the file cannot be created.
    hooks.nextSaveFile = dir.file("absent/dir/t.csv");
    p.Bouton_Click(2);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("absent/dir/t.csv")));
    // A failed export answers the same as a successful one: nothing chosen.
    EXPECT_EQ(p.Tag, QStringLiteral("NON"));
}

TEST_F(Pickers, DoubleClickAnswersOnTheListsOfEachMember)
{
    const QStringList v{"00001   A"};
    const QStringList t{"00001 01/01/2004 00009"};
    auto& cell = picker<FrmListCell>(v, t);
    auto& app = picker<FrmListApp>(v, t);
    for (FrmListe* p : {static_cast<FrmListe*>(&cell), static_cast<FrmListe*>(&app)}) {
        // A marker that no picker would answer, to tell an ignored double-click from one that sets
        // Tag.
        p->Tag = QStringLiteral("avant");
        p->Liste_DblClick(1); // nothing selected yet: ignored
        EXPECT_EQ(p->Tag, QStringLiteral("avant"));
        // Selecting on the technical list works like selecting on the visible one: the other list
        // follows and OK is enabled.
        p->Liste[1]->setCurrentRow(0);
        EXPECT_TRUE(p->Bouton[0]->isEnabled());
        EXPECT_EQ(p->Liste[0]->currentRow(), 0);
        p->Liste_DblClick(1);
    }
    EXPECT_EQ(cell.Tag, QStringLiteral("00001   A")) << "cells answer on the technical list";
    EXPECT_EQ(app.Tag, QStringLiteral("avant")) << "applications do not";
    // The same selection is accepted once the double-click comes from the visible list, so it was
    // the list that made the difference.
    app.Liste_DblClick(0);
    EXPECT_EQ(app.Tag, QStringLiteral("00001   A"));
}

TEST_F(Pickers, KeyboardAndMouseWorkTheListsAsListBoxes)
{
    auto& p = picker<FrmListCell>(
        {"00001   A", "00002   B", "00003   C"},
        {"00001 01/01/2004 00009", "00002 01/01/2004 00010", "00003 01/01/2004 00011"});
    p.show();
    // The positions used for the mouse below are those of a window laid out and shown.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    p.Liste[0]->setFocus();
    p.Liste[0]->setCurrentRow(0);
    QTest::keyClick(p.Liste[0], Qt::Key_Down);
    QTest::keyClick(p.Liste[0], Qt::Key_Down);
    EXPECT_EQ(p.Liste[0]->currentRow(), 2);
    EXPECT_EQ(p.Liste[1]->currentRow(), 2) << "the technical list follows";
    // Two presses of Down must move the selection from row 0 to row 2, not extend it over three
    // rows.
    EXPECT_EQ(p.Liste[0]->selectionModel()->selectedIndexes().size(), 1) << "one selection";
    QTest::keyClick(p.Liste[0], Qt::Key_Home);
    EXPECT_EQ(p.Liste[0]->currentRow(), 0);

    const QRect ligne = p.Liste[0]->visualRect(p.Objets->index(1, 0));
    // An item view takes its mouse events on the viewport, and visualRect is in the viewport's
    // coordinates.
    QTest::mouseClick(p.Liste[0]->viewport(), Qt::LeftButton, {}, ligne.center());
    EXPECT_EQ(p.Liste[1]->currentRow(), 1);
    QTest::mouseDClick(p.Liste[0]->viewport(), Qt::LeftButton, {}, ligne.center());
    EXPECT_EQ(p.Tag, QStringLiteral("00002   B"));
    // The double-clicked row is the second, whose technical text ends in 00010.
    EXPECT_EQ(Session().Ref_Objet, 10);
}

TEST_F(Pickers, TitleShowsAndHidesTheTechnicalList)
{
    auto& p = picker<FrmListCell>({"00001   A"}, {"00001 01/01/2004 00009"});
    p.show();
    EXPECT_TRUE(p.Liste[1]->isHidden());
    QTest::mouseDClick(p.Label1, Qt::LeftButton);
    EXPECT_FALSE(p.Liste[1]->isHidden());
    QTest::mouseClick(p.Label1, Qt::LeftButton);
    EXPECT_TRUE(p.Liste[1]->isHidden());
}

TEST_F(Pickers, CancelAndCloseBoxAnswerNonAndKeepThePicker)
{
    auto& p = picker<FrmListDif>({"00001   A"}, {"00001 01/01/2004 00009"});
    p.Liste[0]->setCurrentRow(0);
    // Leaves an item in Tag, so the NON below can only come from closing the window.
    p.Bouton_Click(0);
    Session().Ref_Objet = 9;
    p.show();
    p.close();
    EXPECT_EQ(p.Tag, QStringLiteral("NON"));
    // The close box hides the picker and does not unload it, so its items and selection remain.
    EXPECT_FALSE(p.isUnloaded());
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(p.Liste[0]->currentRow(), 0) << "the selection stays for the next showing";
    p.Bouton_Click(1);
    EXPECT_EQ(p.Tag, QStringLiteral("NON"));
    EXPECT_EQ(Session().Ref_Objet, 9);
}

TEST(Annuaire, DirectoryTextToLines)
{
    // Each entry is number, backslash, label and semicolon. A blank line always comes first, so
    // the first entry has index 1, and an empty or blank directory gives that line alone.
    EXPECT_EQ(Lignes_Annuaire(QStringLiteral("101\\Accueil;102\\Standard;")),
              (QStringList{"  ", "  101  -  Accueil", "  102  -  Standard"}));
    EXPECT_EQ(Lignes_Annuaire(QString()), QStringList{"  "});
    EXPECT_EQ(Lignes_Annuaire(QString(40, u' ')), QStringList{"  "});
    // The last pair without ";": the 29 characters after the backslash.
    const QString texte = QStringLiteral("101\\Accueil;205\\Salle de réunion") + QString(40, u' ');
    const QStringList lignes = Lignes_Annuaire(texte);
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[2],
              QStringLiteral("  205  -  ") + QStringLiteral("Salle de réunion").leftJustified(29));
}

using Dialogues = Pickers;

TEST_F(Dialogues, PabxPickerAnswersTheLineIndex)
{
    FrmListPbx p;
    p.List_Pbx->addItems(Lignes_Annuaire(QStringLiteral("101\\Accueil;102\\Standard;")));
    EXPECT_FALSE(p.Bouton[0]->isEnabled());
    p.List_Pbx->setCurrentRow(2);
    p.Bouton_Click(0);
    // The answer is the row number and not the text: 2 is "Standard", as the blank line counts as
    // 0.
    EXPECT_EQ(p.Tag, QStringLiteral("2"));
    // The blank line can be chosen too, and answers "0".
    p.List_Pbx->setCurrentRow(0);
    p.Bouton_Click(0);
    EXPECT_EQ(p.Tag, QStringLiteral("0"));

    hooks.nextSaveFile = dir.file("pbx.csv");
    p.Bouton_Click(2);
    EXPECT_EQ(p.Tag, QStringLiteral("NON"));
    // The export leaves out the blank line and the two-space indent of the others, and puts a
    // title line on top.
    EXPECT_EQ(dir.read("pbx.csv"),
              QByteArray("Annuaire du PABX\r\n101  -  Accueil\r\n102  -  Standard\r\n"));
    EXPECT_EQ(hooks.fileDialogs.back().proposedName, QStringLiteral("ANNUAIRE.CSV"));
}

TEST_F(Dialogues, ChoiceDialogsAnswerByTag)
{
    // Each button answers its own index. A new dialog is made each time, so no Tag is left over
    // from the previous one.
    for (int i = 0; i < 3; ++i) {
        FModifSup d;
        d.Load();
        d.Boutons_Click(i);
        EXPECT_EQ(d.Tag, QString::number(i));
    }
    FModifSup ferme;
    ferme.Load();
    ferme.show();
    ferme.close();
    // Closing the window gives the same answer as button 2, so the caller has no separate case to
    // handle.
    EXPECT_EQ(ferme.Tag, QStringLiteral("2")) << "the close box is Quit";

    FGenGra g;
    g.Load();
    EXPECT_TRUE(g.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(g.Label1[3]->text(),
              QStringLiteral("Si \"oui\", toutes les communications vont être arrêtées."));
    g.Bouton_Click(0);
    EXPECT_EQ(g.Tag, QStringLiteral("6"));
    g.show();
    g.close();
    // Closing replaces the "6" left by button 0, so a dialog closed without an answer is not taken
    // as agreement to stop the calls.
    EXPECT_EQ(g.Tag, QStringLiteral("7")) << "the close box is No";
}

} // namespace
