// The editors' shared services against vsemu's demo server: pickers, the
// creation and delete dialogs, the PABX directory, the storage thresholds.

#include "support/ConsoleFixture.h"

#include <QListWidget>
#include <QTimer>

#include "emulator/Store.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/FrmListPbx.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "support/Events.h"

namespace {

// Drives the shared dialogs as an operator would and checks them from both ends: the text left on
// the form and the requests the server recorded. SetUp logs in before each test, so a session is
// already open when a form is first fetched. Input reaches a dialog through Session() or its Tag
// before it is shown, and the outcome comes back in Tag. journal() then tells what was really
// sent, and hooks.shown holds the messages.
class Services : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        connecte(QStringLiteral("7777"));
    }

    std::vector<Bloc_Entete> journal(int code)
    {
        // A separate Store on the server's own file, opened anew on each call, so the result
        // covers what was recorded up to that moment.
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        return store.journalOf(code);
    }
};

TEST_F(Services, CellPickerPagesThroughTheServersList)
{
    FrmListCell& p = plat::formInstance<FrmListCell>()();
    EXPECT_GT(p.Liste[0]->count(), 157);
    EXPECT_EQ(p.Liste[0]->count(), p.Liste[1]->count());
    const auto pages = journal(Req_Liste_Objets);
    // One request cannot fill the list: the first covers indexes 0 to 156 and the second resumes
    // at 157, with no overlap or gap.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].Index_Debut, 157);
    EXPECT_EQ(p.Liste[0]->text(0), QStringLiteral("00001   Accueil standard").leftJustified(38));
    EXPECT_EQ(p.Label1->text(), QStringLiteral("Liste des cellules"));
}

TEST_F(Services, MailboxNumbersKeepTheirSixDigits)
{
    FrmListBV& p = plat::formInstance<FrmListBV>()();
    QStringList numeros;
    for (int i = 0; i < p.Liste[0]->count(); ++i)
        numeros << p.Liste[0]->text(i).left(6);
    EXPECT_TRUE(numeros.contains(QStringLiteral("012345")));
    hooks.nextSaveFile = dir.file("bv.csv");
    p.Bouton_Click(2);
    const QList<QByteArray> lignes = dir.read("bv.csv").split('\n');
    // Splitting gives one piece more than there are newlines, so rows + 2 pieces mean rows + 1
    // newlines.
    EXPECT_EQ(lignes.size(), p.Liste[0]->count() + 2);
    EXPECT_TRUE(dir.read("bv.csv").contains("\r\n012345;"));
}

TEST_F(Services, CreationSendsThePaddedNameAndLeavesTheReference)
{
    Session().Type_Objet_Courant = 0;
    FCreate& c = plat::formInstance<FCreate>()();
    // Tag works both ways: it carries the number in before show(), then holds "0" after a creation
    // or "-1" after a refusal.
    c.Tag = QStringLiteral("777");
    c.show();
    EXPECT_EQ(c.numero(), 777);
    EXPECT_TRUE(c.Label1->text().endsWith(QStringLiteral("\n\n777")));
    c.lib->setText(QStringLiteral("Nouvelle cellule"));
    c.Bouton_Click(0);
    EXPECT_EQ(c.Tag, QStringLiteral("0"));
    const Bloc_Entete cree = journal(Req_Cree).back();
    EXPECT_EQ(cree.Type_Objet, 0);
    EXPECT_EQ(cree.Ident_Objet, 777);
    // -1 stands for no model; the next test finds the model's reference in this same field.
    EXPECT_EQ(cree.Ref_Cible, -1);
    EXPECT_EQ(conv_t7300_string(cree.Nom_Requete, 30),
              QStringLiteral("Nouvelle cellule").leftJustified(30));
    int32_t numero = 777;
    int16_t type = 0;
    // The reference left in the session must be the one a fresh lookup of number 777 gives, which
    // also shows that the object exists.
    EXPECT_EQ(Existe_Objet(numero, type), Session().Ref_Objet);

    // The next showing starts afresh; the same number is now refused.
    c.Tag = QStringLiteral("777");
    c.show();
    EXPECT_TRUE(c.lib->text().isEmpty());
    c.Bouton_Click(0);
    EXPECT_EQ(c.Tag, QStringLiteral("-1"));
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("cette ressource existe déjà"));
}

TEST_F(Services, CreationWithAModelChosenInThePicker)
{
    Session().Type_Objet_Courant = 2;
    FCreate& c = plat::formInstance<FCreate>()();
    c.Tag = QStringLiteral("901");
    c.show();
    // Picks the first application once the picker is on the screen.
    QTimer choix;
    // The click on button 2 returns only once the picker is closed, so the choice has to come from
    // a timer started beforehand.
    QObject::connect(&choix, &QTimer::timeout, [&choix] {
        if (!plat::formInstance<FrmListApp>().loaded() ||
            !plat::formInstance<FrmListApp>()().isVisible())
            return;
        // Stopped before the click, so a later tick cannot choose a second time.
        choix.stop();
        FrmListApp& p = plat::formInstance<FrmListApp>()();
        p.Liste[0]->setCurrentRow(0);
        p.Bouton_Click(0);
    });
    choix.start(20);
    c.Bouton_Click(2);
    const QString choisi = plat::formInstance<FrmListApp>()().Liste[1]->text(0);
    EXPECT_EQ(c.libelle->text(), plat::formInstance<FrmListApp>()().Liste[0]->text(0));
    // The last five characters of the row in the second list are the reference: a row ending in
    // "00012" would give 12.
    EXPECT_EQ(c.reference_modele(), choisi.right(5).toInt());
    c.lib->setText(QStringLiteral("Copie"));
    c.Bouton_Click(0);
    EXPECT_EQ(c.Tag, QStringLiteral("0"));
    EXPECT_EQ(journal(Req_Cree).back().Ref_Cible, choisi.right(5).toInt());
    EXPECT_EQ(conv_t7300_string(journal(Req_Cree).back().Nom_Requete, 30),
              QStringLiteral("Copie").leftJustified(30));
}

TEST_F(Services, DeletionAsksForTheReferenceThenDeletesAndDropsTheLabel)
{
    int32_t numero = 3;
    int16_t type = 0;
    const int32_t reference = Existe_Objet(numero, type);
    ASSERT_GT(reference, 0);
    // One character for the type, nine for the number padded with spaces, then the label. It is
    // set before the form is fetched, since numero() is expected to be 3 even before Show().
    Session().Texte_Suppression =
        QStringLiteral("0") + QStringLiteral("3").leftJustified(9) + "Menu principal";
    FClear& d = plat::formInstance<FClear>()();
    EXPECT_EQ(d.numero(), 3);
    EXPECT_EQ(d.Label2->text(), QStringLiteral("3        Menu principal"));
    d.Show();
    d.Bouton_Click(0);
    // The result may arrive after the click has returned, so Tag is polled for up to three
    // seconds.
    ASSERT_TRUE(waitFor([&] { return d.Tag == QStringLiteral("0"); }, 3000));
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.Picture1[1]->isVisible() || !d.Label2->isVisible());
    const auto supprime = journal(Req_Supprime_Objet);
    ASSERT_EQ(supprime.size(), 1u);
    // The request carries the reference found by the lookup, not the number 3 the operator sees.
    EXPECT_EQ(supprime[0].Ident_Objet, reference);
    EXPECT_EQ(Existe_Objet(numero, type), -1);
}

TEST_F(Services, DeletingWhatNoLongerExistsLeavesTheDialogOpen)
{
    // Type 5, then 999999 and three spaces to fill the nine characters of the number.
    Session().Texte_Suppression = QStringLiteral("5999999   Personne");
    FClear& d = plat::formInstance<FClear>()();
    d.Show();
    // A marker that neither button writes: finding it unchanged shows that the failed lookup gave
    // the caller no result.
    d.Tag = QStringLiteral("avant");
    d.Bouton_Click(0);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("ressource introuvable"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.Tag, QStringLiteral("avant"));
    EXPECT_TRUE(journal(Req_Supprime_Objet).empty());
    d.Bouton_Click(1);
    EXPECT_EQ(d.Tag, QStringLiteral("1"));
}

TEST_F(Services, PabxDirectoryAndThresholds)
{
    FrmListPbx& p = plat::formInstance<FrmListPbx>()();
    // Row 0 is a blank choice, which leaves 43 directory entries.
    ASSERT_EQ(p.List_Pbx->count(), 44);
    EXPECT_EQ(p.List_Pbx->item(0)->text(), QStringLiteral("  "));
    // In the server's order: "123" before "12".
    EXPECT_EQ(p.List_Pbx->item(1)->text(), QStringLiteral("  123  -  Loge du gardien"));
    EXPECT_EQ(p.List_Pbx->item(2)->text(), QStringLiteral("  12  -  Opératrice"));
    QListWidget l;
    Remplit_Jours(&l);
    ASSERT_EQ(l.count(), 8);
    EXPECT_EQ(l.item(0)->text(), QStringLiteral("7  jours"));
    EXPECT_EQ(l.item(6)->text(), QStringLiteral("?  jours"));
}

} // namespace
