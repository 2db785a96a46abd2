// The cell editor against vsemu's demo server: opened from the main menu, a
// cell read with the lookups of its links, written back, created and
// deleted, and the system cells by profile.

#include "support/ConsoleFixture.h"

#include <cstring>
#include <optional>
#include <vector>

#include <QTest>

#include "applications/Cellules.h"
#include "applications/FCellule.h"
#include "emulator/Store.h"
#include "menu/FMenuGeneral.h"
#include "protocol/Cellule.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/FrmListe.h"
#include "session/Procedur.h"
#include "support/Appui.h"

namespace {

const QString Etoiles_16 = QString(16, u'*');
const QString Etoiles_29 = QString(29, u'*');

// Drives the editor in process, mostly by calling its event handlers, and checks the outcome from
// two sides: the requests in the server's journal and the record bytes in its store. For
// SSCval_Click, 0 is OK (write, then close), 1 is Annuler (close) and 2 is Apply (write and stay
// open).
class CelluleE2E : public ConsoleFixture
{
protected:
    // The record the server keeps for cell `numero`.
    std::optional<Cellule> stocke(int numero) const
    {
        return stored<Cellule>(Type_Cellule, numero);
    }

    // Turns an object's number into the reference under which cell records link to it, or -1 when
    // the server has no such object. The two must not be mixed: a box shows 37, while Cellules[]
    // holds reference(37).
    int32_t reference(int32_t numero, int16_t type = Type_Cellule)
    {
        return Existe_Objet(numero, type);
    }

    // The editor opened from the services menu, logged in with `code`.
    FCellule& ouvre(const char* code = "7777")
    {
        connecte(QString::fromLatin1(code));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.MNU_saut_Click(1);
        // Asked before the call operator below, which loads a form that is not loaded yet and
        // would hide a menu click that opened nothing.
        EXPECT_TRUE(plat::formInstance<FCellule>().loaded());
        return plat::formInstance<FCellule>()();
    }

    // Types a number into a field and leaves it.
    static void saisit(FCellule& f, QLineEdit* champ, const QString& texte)
    {
        // The handlers run in the order a user would cause them: gain, new text, leave. The leave
        // is the step that makes the editor look the number up, so setText alone is not enough.
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    // Answers the creation dialog with a name and OK once it shows.
    static void creeAvec(const QString& nom)
    {
        // Must be armed before the field is left, since the dialog opens during that call and
        // needs its answer waiting.
        whenVisible(forme<FCreate>(), [nom] {
            FCreate& c = plat::formInstance<FCreate>()();
            c.lib->setText(nom);
            c.Bouton_Click(0);
        });
    }
};

// The links of a record in the order the editor looks them up.
std::vector<std::pair<int16_t, int32_t>> Liens(const Cellule& c)
{
    // Callers compare position by position, so the order application, announcements, cells,
    // treatments is part of the check. A target linked twice stays in the list twice.
    std::vector<std::pair<int16_t, int32_t>> liens{{Type_Application, c.Appli_Changement}};
    for (int32_t a : c.Annonces)
        liens.emplace_back(Type_Annonce, a);
    for (int32_t l : c.Cellules)
        liens.emplace_back(Type_Cellule, l);
    for (int32_t t : c.Traitements)
        liens.emplace_back(Type_Traitement, t);
    // Both values mean no link: 65535 is the 16-bit pattern of -1 read as unsigned. The order of
    // the remaining links is kept.
    std::erase_if(liens, [](const auto& l) { return l.second == -1 || l.second == 65535; });
    return liens;
}

// Follows a cell from its typed number to its labels: an existence request turns the number into a
// reference, one read fetches the record by that reference, then one label request goes out per
// link present.
TEST_F(CelluleE2E, OpeningACellLooksUpEachLinkOnce)
{
    FCellule& f = ouvre();
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>()().isVisible());
    const auto seme = stocke(12);
    ASSERT_TRUE(seme.has_value()) << "the demo seed gives cell 12 its record";
    saisit(f, f.MBCellule, QStringLiteral("12"));
    ASSERT_TRUE(f.cellule_lue());

    // The existence request carries the typed number 12; the read that follows carries the
    // reference instead.
    const Bloc_Entete existe = journal(Req_Existe).back();
    EXPECT_EQ(existe.Type_Objet, 0);
    EXPECT_EQ(existe.Ident_Objet, 12);
    const auto lectures = journal(Req_Lect_Objet);
    ASSERT_EQ(lectures.size(), 1u);
    EXPECT_EQ(lectures[0].Type_Objet, 0);
    EXPECT_EQ(lectures[0].Ident_Objet, reference(12));

    const auto liens = Liens(*seme);
    const auto libelles = journal(Req_Libelle);
    // Fatal on purpose: the loop indexes libelles by the positions of liens.
    ASSERT_EQ(libelles.size(), liens.size());
    for (size_t i = 0; i < liens.size(); ++i) {
        EXPECT_EQ(libelles[i].Type_Objet, liens[i].first) << i;
        EXPECT_EQ(libelles[i].Ident_Objet, liens[i].second) << i;
        EXPECT_EQ(libelles[i].Langue_Objet, 0) << i;
    }
    // Its one link to a deleted object shows stars; the others their label.
    int etoiles = 0;
    for (QLabel* l : f.Lcel)
        etoiles += l->text().startsWith(u'*');
    for (QLabel* l : f.Ltrt)
        etoiles += l->text().startsWith(u'*');
    for (QLabel* l : f.Lann)
        etoiles += l->text().startsWith(u'*');
    etoiles += f.Lappli->text().startsWith(u'*');
    // Each startsWith adds 0 or 1, so etoiles counts labels. Zero would mean that the refusal went
    // unshown, two that a good link lost its label.
    EXPECT_EQ(etoiles, 1);
    EXPECT_EQ(f.MBCellule->text(), QStringLiteral("12"));
    EXPECT_TRUE(f.Bouton[1]->isVisibleTo(&f));

    f.SSCval_Click(1);
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible()) << "closing shows the menu";
}

TEST_F(CelluleE2E, RefusedLabelsShowTheirStars)
{
    // The fault has to be in place before ouvre() logs in, as the labels are asked while the cell
    // is read.
    startDemo({QStringLiteral("refuse:5,0xFFFF")});
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("12"));
    const Cellule& c = f.record();
    ASSERT_NE(c.Appli_Changement, -1) << "cell 12 changes application";
    // Application and cell links are references, so without the label reply their number boxes
    // show four stars as well. An announcement link is the number itself, which is why MBann still
    // shows it below.
    EXPECT_EQ(f.MBappli->text(), QStringLiteral("****"));
    EXPECT_EQ(f.Lappli->text(), Etoiles_16);
    for (int i = 0; i < Nb_Annonces_Cellule; ++i) {
        if (c.Annonces[i] == -1)
            continue;
        EXPECT_EQ(f.MBann[i]->text(), QString::number(c.Annonces[i])) << i;
        EXPECT_EQ(f.Lann[i]->text(), Etoiles_29) << i;
    }
    int cellules = 0;
    for (int i = 0; i < Nb_Cellules_Cellule; ++i) {
        if (c.Cellules[i] == -1)
            continue;
        ++cellules;
        EXPECT_EQ(f.MBcel[i]->text(), QStringLiteral("****")) << i;
        EXPECT_EQ(f.Lcel[i]->text(), Etoiles_29) << i;
    }
    // Guards the loop above, which would check nothing if the cell had no linked cell.
    EXPECT_GT(cellules, 0);
    for (int i = 0; i < Nb_Traitements_Cellule; ++i) {
        if (c.Traitements[i] != -1) {
            EXPECT_EQ(f.Ltrt[i]->text(), Etoiles_29) << i;
        }
    }
    EXPECT_TRUE(hooks.shown.empty()) << "a refused lookup shows no message";
}

// Makes one edit, applies it and compares the whole record with the one stored before: only the
// six bytes of the first code may differ.
TEST_F(CelluleE2E, ApplyStoresTheCodeAndEverythingElseAsItWas)
{
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("12"));
    const auto avant = stocke(12);
    ASSERT_TRUE(avant.has_value());
    // Set without the focus handlers: Apply takes the code from the box as it stands.
    f.MB2num[0]->setText(QStringLiteral("12"));
    f.SSCval_Click(2);
    EXPECT_TRUE(f.isVisible());
    const auto apres = stocke(12);
    ASSERT_TRUE(apres.has_value());
    Cellule attendu = *avant;
    // Codes are fixed fields of six characters padded with blanks, so "12" is followed by four
    // blanks. The length 6 leaves out the literal's terminating zero.
    std::memcpy(attendu.Codes_Numerotation[0], "12    ", 6);
    EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
    // Were the reserves zero, a write that cleared them would go unnoticed in the comparison
    // above.
    EXPECT_NE(avant->Reserve_1[0] | avant->Reserve_1[1] | avant->Reserve_2[0] | avant->Reserve_2[1],
              0)
        << "the seed's reserves are not zero";
}

// A cell whose counts hold the extremes of their 16-bit fields, or values
// longer than their boxes, shows them whole and an untouched Apply stores
// them as read; a count typed changes its own bytes only.
TEST_F(CelluleE2E, CountsAreStoredAsReadUnlessTyped)
{
    FCellule& f = ouvre();
    const auto demo = stocke(12);
    ASSERT_TRUE(demo.has_value());
    const struct
    {
        // The rows cover both ends of the 16-bit range, -1 and 0, the widest values that fit two
        // and three digits (99 and 999), and the first ones too long for their boxes: 10, 100 and
        // 1000.
        int16_t diffusions, silence, attente;
    } extremes[] = {
        {32767, 100, 1000}, {0, 0, 0}, {-1, -1, -1}, {-32768, 32767, -32768}, {10, 99, 999},
    };
    const auto seme = [this](const Cellule& c) { storeRecord(Type_Cellule, 12, c); };
    for (const auto& e : extremes) {
        SCOPED_TRACE(std::to_string(e.diffusions) + " " + std::to_string(e.silence) + " " +
                     std::to_string(e.attente));
        Cellule c = *demo;
        c.Nb_Diffusions = e.diffusions;
        c.Duree_Silence = e.silence;
        c.Temps_Attente = e.attente;
        // A fatal failure inside the lambda returns from the lambda only; this wrapper ends the
        // test too, before a cell that was not stored is read.
        ASSERT_NO_FATAL_FAILURE(seme(c));
        // Read afresh: the number box left with a new number.
        f.MBCellule->clear();
        saisit(f, f.MBCellule, QStringLiteral("12"));
        ASSERT_TRUE(f.cellule_lue());
        EXPECT_EQ(f.MB1dif->text(), QString::number(e.diffusions));
        EXPECT_EQ(f.MB1att->text(), QString::number(e.attente));
        f.SSCval_Click(2);
        const auto apres = stocke(12);
        ASSERT_TRUE(apres.has_value());
        EXPECT_EQ(std::memcmp(&*apres, &c, sizeof c), 0);
    }

    // Over the whole text of each box in turn; keys past its digits go.
    const struct
    {
        QLineEdit* champ;
        const char* touches;
        int16_t Cellule::*valeur;
        int16_t attendu;
    } editions[] = {
        {f.MB1dif, "57", &Cellule::Nb_Diffusions, 5},
        {f.MB1sil, "12", &Cellule::Duree_Silence, 12},
        {f.MB1att, "4567", &Cellule::Temps_Attente, 456},
    };
    for (const auto& e : editions) {
        SCOPED_TRACE(e.touches);
        Cellule c = *demo;
        // All three counts start too long for their boxes, so a count written back from clipped
        // text would change bytes besides the typed ones.
        c.Nb_Diffusions = 32767;
        c.Duree_Silence = 100;
        c.Temps_Attente = 1000;
        ASSERT_NO_FATAL_FAILURE(seme(c));
        // Read afresh: the number box left with a new number.
        f.MBCellule->clear();
        saisit(f, f.MBCellule, QStringLiteral("12"));
        ASSERT_TRUE(f.cellule_lue());
        f.Champ_GotFocus(e.champ);
        // Lets the first key replace the old text, which is already longer than the box accepts
        // from the keyboard.
        e.champ->selectAll();
        QTest::keyClicks(e.champ, QString::fromLatin1(e.touches));
        f.Champ_LostFocus(e.champ);
        f.SSCval_Click(2);
        Cellule attendu = c;
        attendu.*e.valeur = e.attendu;
        const auto apres = stocke(12);
        ASSERT_TRUE(apres.has_value());
        EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
    }
}

// Runs the same steps under two access codes: both read system cell 10000, shown in red, but only
// 6666 may write it, see its delete button or create another.
TEST_F(CelluleE2E, SystemCellsByProfile)
{
    const struct
    {
        const char* code;
        bool systeme;
    } cases[] = {{"5555", false}, {"6666", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        startDemo();
        hooks.shown.clear();
        FCellule& f = ouvre(c.code);
        saisit(f, f.MBCellule, QStringLiteral("10000"));
        ASSERT_TRUE(f.cellule_lue()) << "every profile reads a system cell";
        EXPECT_EQ(f.MBCellule->palette().color(QPalette::Text), QColor(255, 0, 0));
        EXPECT_EQ(f.Bouton[1]->isVisibleTo(&f), c.systeme);

        f.SSCval_Click(2);
        // On an untouched cell, 6666 sends one write and sees no message; 5555 sends none and gets
        // one.
        EXPECT_EQ(journal(Req_Ecrit).size(), c.systeme ? 1u : 0u);
        EXPECT_EQ(hooks.shown.size(), c.systeme ? 0u : 1u);

        // A system cell the server does not have.
        if (c.systeme)
            creeAvec(QStringLiteral("Système – essai"));
        saisit(f, f.MBCellule, QStringLiteral("10010"));
        EXPECT_EQ(journal(Req_Cree).size(), c.systeme ? 1u : 0u);
        EXPECT_EQ(f.MBCellule->text(),
                  c.systeme ? QStringLiteral("10010") : QStringLiteral("10000"));
        EXPECT_EQ(reference(10010) != -1, c.systeme);
        if (!c.systeme) {
            // The first message came from Apply, the second from the attempt to create 10010.
            ASSERT_EQ(hooks.shown.size(), 2u);
            EXPECT_EQ(hooks.shown[1].text,
                      QStringLiteral("Les Cellules systèmes, dont le numéro est supérieur à 9999, "
                                     "ne sont pas modifiables"));
        }
        // The forms go before the connection, and both before the next startDemo, so no editor
        // stays tied to the former server.
        unloadAndFlush();
        Ferme_Connexion();
    }
}

// A cell number must fit 16 unsigned bits, so 70000 is turned down locally: the box returns to 12
// and neither request count moves.
TEST_F(CelluleE2E, ANumberBeyond65535PutsThePreviousOneBack)
{
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("12"));
    const size_t existences = journal(Req_Existe).size();
    const size_t lectures = journal(Req_Lect_Objet).size();
    saisit(f, f.MBCellule, QStringLiteral("70000"));
    EXPECT_EQ(f.MBCellule->text(), QStringLiteral("12"));
    EXPECT_EQ(journal(Req_Existe).size(), existences);
    EXPECT_EQ(journal(Req_Lect_Objet).size(), lectures);
}

TEST_F(CelluleE2E, AnUnknownLinkedCellIsCreatedAndLinked)
{
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("12"));
    ASSERT_EQ(reference(37), -1) << "the demo server has no cell 37";
    plat::formInstance<FrmListCell>()(); // a picker loaded before the creation
    creeAvec(QStringLiteral("Cellule créée"));
    // Leaving the field finds no cell 37, opens the creation dialog answered above, then puts the
    // new cell's reference into slot 0.
    saisit(f, f.MBcel[0], QStringLiteral("37"));
    const int32_t nouvelle = reference(37);
    ASSERT_NE(nouvelle, -1);
    EXPECT_EQ(f.record().Cellules[0], nouvelle);
    EXPECT_EQ(f.MBcel[0]->text(), QStringLiteral("37"));
    // The label is padded to 30 characters: 13 of text and 17 blanks.
    EXPECT_EQ(f.Lcel[0]->text(), QStringLiteral("Cellule créée").leftJustified(30));
    EXPECT_FALSE(plat::formInstance<FrmListCell>().loaded()) << "its list is stale";

    f.SSCval_Click(0);
    EXPECT_FALSE(plat::formInstance<FCellule>().loaded());
    EXPECT_EQ(stocke(12)->Cellules[0], nouvelle);
    const auto creee = stocke(37);
    ASSERT_TRUE(creee.has_value());
    EXPECT_EQ(creee->Numero_Cellule, 37);
    // A new cell starts with no application, no links and a blank code: -1 marks an absent link,
    // six blanks an absent code. Slot 17 shows that the fill goes beyond the first entries.
    EXPECT_EQ(creee->Appli_Changement, -1);
    EXPECT_EQ(creee->Cellules[17], -1);
    EXPECT_EQ(std::memcmp(creee->Codes_Numerotation[0], "      ", 6), 0);
}

// A link typed, then a click on Apply at a human pace: the field's leave
// looks the link up, and the click writes the cell with it. A link the
// server does not know is refused as its field is left: the click that left
// it writes nothing, and Annuler still closes.
TEST_F(CelluleE2E, ALinkTypedThenAClickOnApply)
{
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("1"));
    ASSERT_TRUE(f.cellule_lue());
    const auto avant = stocke(1);
    ASSERT_TRUE(avant.has_value());
    ASSERT_EQ(f.MBcel[0]->text(), QStringLiteral("2"));
    ASSERT_EQ(f.MBann[0]->text(), QStringLiteral("1"));
    // Real key and mouse events follow, and they move the focus between fields only in an active
    // window.
    ASSERT_TRUE(Montre_Active(f));

    ASSERT_EQ(reference(999, Type_Annonce), -1) << "the demo server has no announcement 999";
    ASSERT_TRUE(Tape_Dans(f.MBann[0], QStringLiteral("999")));
    Clic_Souris(f.SSCval[2]);
    marque();
    // The click takes the focus from MBann[0], whose leave refuses 999 with a beep and puts 1
    // back. Apply then writes nothing, although the box holds a good value again.
    EXPECT_EQ(hooks.beeps, 1);
    EXPECT_EQ(f.MBann[0]->text(), QStringLiteral("1"));
    EXPECT_TRUE(journal(Req_Ecrit).empty());

    ASSERT_TRUE(Tape_Dans(f.MBcel[0], QStringLiteral("3")));
    Clic_Souris(f.SSCval[2]);
    marque();
    ASSERT_EQ(journal(Req_Ecrit).size(), 1u);
    Cellule attendu = *avant;
    // The box shows 3, but the record holds the reference of cell 3.
    attendu.Cellules[0] = reference(3);
    const auto apres = stocke(1);
    ASSERT_TRUE(apres.has_value());
    EXPECT_EQ(std::memcmp(&*apres, &attendu, sizeof attendu), 0);
    EXPECT_EQ(f.MBcel[0]->text(), QStringLiteral("3"));
    // The focus moves on once the button is up.
    EXPECT_TRUE(waitFor([&f] { return f.MBtrt[0]->hasFocus(); }));

    ASSERT_TRUE(Tape_Dans(f.MBann[0], QStringLiteral("999")));
    Clic_Souris(f.SSCval[1]);
    // The second refusal beeps too but does not hold the editor: Annuler closes it, and the
    // journal stays at the single write made above.
    EXPECT_EQ(hooks.beeps, 2);
    EXPECT_FALSE(plat::formInstance<FCellule>().loaded());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
    marque();
    EXPECT_EQ(journal(Req_Ecrit).size(), 1u);
}

TEST_F(CelluleE2E, ARefusedWriteKeepsTheEditorOpen)
{
    startDemo({QStringLiteral("refuse:3,0xFFFD")});
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("12"));
    f.Lcellule->setText(QStringLiteral("Nouveau libellé"));
    f.SSCval_Click(0);
    // OK would normally close; a refused write gives one message and leaves the form with the
    // typed label, so nothing has to be entered again.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Lcellule->text(), QStringLiteral("Nouveau libellé"));
}

TEST_F(CelluleE2E, AfterADeletionNothingIsWritten)
{
    FCellule& f = ouvre();
    saisit(f, f.MBCellule, QStringLiteral("200"));
    ASSERT_TRUE(f.cellule_lue());
    // Armed before the click on delete, which waits for this confirmation.
    whenVisible(forme<FClear>(), [] { plat::formInstance<FClear>()().Bouton_Click(0); });
    f.Bouton_Click(1);
    EXPECT_EQ(reference(200), -1);
    EXPECT_TRUE(f.MBCellule->text().isEmpty());
    EXPECT_FALSE(f.SSCval[0]->isEnabled());
    EXPECT_FALSE(f.SSCval[2]->isEnabled());
    // Disabled buttons stop the mouse, not a direct call, so these calls show that the handlers
    // themselves neither write nor close once the cell is gone.
    f.SSCval_Click(0);
    f.SSCval_Click(2);
    EXPECT_TRUE(journal(Req_Ecrit).empty());
    EXPECT_TRUE(f.isVisible());
}

} // namespace
