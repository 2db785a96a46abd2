// The CSTA channel screen against vsemu's demo server (access code 2222):
// opened from the main menu's channel button, the 13 reads and the label
// requests of both passes, the 13 writes storing what was read, a refused
// chunk read and refused chunk writes.

#include "support/ConsoleFixture.h"

#include <cstring>
#include <memory>

#include "emulator/Store.h"
#include "lines/FParvt2.h"
#include "lines/FPv_csta.h"
#include "menu/FMenuGeneral.h"
#include "protocol/ParVoie.h"
#include "protocol/Requetes.h"

namespace {

// The chunks past the first 16 routes: (Index_Debut, Nb_Max).
std::vector<std::pair<int, int>> Blocs_Attendus()
{
    std::vector<std::pair<int, int>> blocs;
    // Starts run 16, 112, 208 and so on to 976, which makes 11 chunks. The last one holds the 24
    // routes left: min(96, 1000 - 976).
    for (int debut = 16; debut < 1000; debut += 96)
        blocs.emplace_back(debut, std::min(96, 1000 - debut));
    return blocs;
}

// Keeps the journal's order, so a comparison with Blocs_Attendus checks the sequence as well as
// the ranges.
std::vector<std::pair<int, int>> Blocs(const std::vector<Bloc_Entete>& entetes)
{
    std::vector<std::pair<int, int>> blocs;
    blocs.reserve(entetes.size());
    for (const Bloc_Entete& e : entetes)
        blocs.emplace_back(e.Index_Debut, e.Nb_Max);
    return blocs;
}

// Opens the channel screen through the menu and reads the server's table straight from its store,
// past the screen's own copy. For Bouton_Click, 0 is OK, 1 closes without writing, 2 is Apply, 4
// imports a file and 5 exports one.
class CstaE2E : public ConsoleFixture
{
protected:
    // The screen opened from the channel button of a CSTA session, once
    // every route shows.
    FPv_csta* ouvre()
    {
        connecte(QStringLiteral("2222"));
        FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
        m.Show();
        m.Boutons_Click(3);
        // A null result tells the caller that the opening was refused. The question comes before
        // the call operator, which would load the form itself.
        if (!plat::formInstance<FPv_csta>().loaded())
            return nullptr;
        FPv_csta* f = &plat::formInstance<FPv_csta>()();
        // Opening fills the first 25 rows and Timer1 the rest, so the grid and the journal of
        // label requests are complete only once the timer has stopped.
        EXPECT_TRUE(waitFor([f] { return !f->Timer1->isActive(); }));
        EXPECT_EQ(f->Remplissage_En_Cours, 0);
        return f;
    }

    // Opens the store file anew on each call, so a result is a snapshot of what the server had
    // saved by then.
    std::optional<Table_Csta> stocke() const
    {
        // The fixture's member emu does not hide the namespace here: a name followed by :: is
        // looked up among namespaces and types only.
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        // The whole table: larger than one block, it is read as bytes.
        const auto octets = store.record(QStringLiteral("table_csta"), QStringLiteral("0"));
        // A record of another size counts as absent, which keeps the memcpy below within the bytes
        // received.
        if (!octets || octets->size() != static_cast<qsizetype>(sizeof(Table_Csta)))
            return std::nullopt;
        Table_Csta table;
        std::memcpy(&table, octets->constData(), sizeof table);
        return table;
    }
};

TEST_F(CstaE2E, OpeningReadsThirteenBlocksAndALabelPerChangeOfApplication)
{
    const auto seme = stocke();
    ASSERT_TRUE(seme.has_value());
    FPv_csta* f = ouvre();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>()().isVisible());

    const auto lectures = journal(Req_Lect_Par_Voie);
    ASSERT_EQ(lectures.size(), 2u);
    // Index 1 is the fixed part with the first 16 routes, index 0 the channels. The chunks are
    // read between the two.
    EXPECT_EQ(lectures[0].Index_Debut, 1);
    EXPECT_EQ(lectures[1].Index_Debut, 0);
    EXPECT_EQ(Blocs(journal(Req_Lect_Table_CSTA)), Blocs_Attendus());

    // Each pass (rows 1 to 25, then the timer's) starts afresh; a route
    // without application keeps the last one asked.
    std::vector<int32_t> attendues;
    for (const auto& [premiere, derniere] : {std::pair{0, 24}, std::pair{25, 999}}) {
        // Stands for nothing asked yet in this pass. Entries 20 to 49 share application 004, so it
        // is asked at entry 20 and again at 25, where the second pass begins.
        int derniere_appli = -2;
        for (int i = premiere; i <= derniere; ++i) {
            const int appli = seme->Table_SDA[i].Appli_SDA;
            if (appli != -1 && appli != derniere_appli)
                attendues.push_back(appli);
            // A route without application leaves the memory alone: 4, -1, 4 costs one request, not
            // two.
            if (appli != -1)
                derniere_appli = appli;
        }
    }
    std::vector<int32_t> demandees;
    for (const Bloc_Entete& e : journal(Req_Libelle)) {
        EXPECT_EQ(e.Type_Objet, 2);
        demandees.push_back(e.Ident_Objet);
    }
    EXPECT_EQ(demandees, attendues);

    // Grid rows count from 1, so row 1 is entry 0 of Table_SDA and row 1000 is entry 999. In
    // column 4 a 0 is a real limit, while three dots mean none.
    const struct
    {
        int row;
        int col;
        const char* texte;
    } cases[] = {
        // The application's number, three blanks and 16 characters of its
        // name.
        {1, 0, " 1"},
        {1, 1, "0141  "},
        {1, 2, "  "},
        {1, 3, "001   Accueil général "},
        {1, 4, "30"},
        {1, 5, "......."},
        {2, 1, "33#  "},
        {2, 2, "12*  "},
        {2, 4, "..."},
        {2, 6, "0"},
        {3, 3, "010   Service client  "},
        {3, 4, "254"},
        {3, 5, "Mémoire"},
        {3, 6, "3"},
        {3, 7, "4"},
        // An application the server does not know: its label is refused.
        {4, 3, ""},
        {4, 4, "..."},
        {5, 4, "0"},
        // An erased number: its first byte only says so.
        {7, 1, "  "},
        {26, 3, "004   Prise de RDV    "},
        {50, 2, "49  "},
        {1000, 0, " 1000"},
        {1000, 1, "9999  "},
        {1000, 4, "..."},
        {1000, 5, "......."},
        {1000, 7, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FParvt2::Cellule(f->Grid_Voie, c.row, c.col), QString::fromUtf8(c.texte))
            << "row " << c.row << " column " << c.col;
    // The channel grid shows the name without the padding that brings a route's cell to 22
    // characters: 3 digits, 3 blanks and 16 of name.
    EXPECT_EQ(FParvt2::Cellule(f->Grid_Voiea, 1, 2), QStringLiteral("001   Accueil général"));
    EXPECT_TRUE(hooks.shown.empty()) << "a refused label shows no message";

    f->Bouton_Click(1);
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible()) << "closing shows the menu";
    EXPECT_TRUE(journal(Req_Ecr_Par_Voie).empty());
}

TEST_F(CstaE2E, ApplyWritesThirteenBlocksThatStoreWhatWasRead)
{
    const auto seme = stocke();
    ASSERT_TRUE(seme.has_value());
    FPv_csta* f = ouvre();
    ASSERT_NE(f, nullptr);
    f->Bouton_Click(2);
    EXPECT_TRUE(f->isVisible());
    const auto ecritures = journal(Req_Ecr_Par_Voie);
    ASSERT_EQ(ecritures.size(), 2u);
    EXPECT_EQ(ecritures[0].Index_Debut, 1);
    EXPECT_EQ(ecritures[1].Index_Debut, 0);
    EXPECT_EQ(Blocs(journal(Req_Ecr_Table_CSTA)), Blocs_Attendus());
    EXPECT_TRUE(hooks.shown.empty());

    Table_Csta attendu = *seme;
    for (Ligne_SDA& l : attendu.Table_SDA) {
        // These three fields come back as 0 where the seed holds -1; the expected copy is adjusted
        // through pointers, and the rest of the route must return unchanged.
        for (int16_t* champ : {&l.Trace_SDA, &l.Cle_SDA[0], &l.Cle_SDA[1]}) {
            if (*champ == -1)
                *champ = 0;
        }
    }
    const auto apres = stocke();
    ASSERT_TRUE(apres.has_value());
    EXPECT_EQ(std::memcmp(apres->Partie_Fixe_T2c, attendu.Partie_Fixe_T2c, 512), 0);
    // Compared route by route so that a failure names its entry.
    for (int i = 0; i < 1000; ++i)
        EXPECT_EQ(std::memcmp(&apres->Table_SDA[i], &attendu.Table_SDA[i], sizeof(Ligne_SDA)), 0)
            << "route " << i;
}

// The order of reads shows in the counts: the fixed part has been read when the first chunk is
// refused, and the opening ends there with one message, before the other chunks, the channels and
// the labels.
TEST_F(CstaE2E, ARefusedChunkReadStopsTheOpening)
{
    startDemo({QStringLiteral("refuse:103,0xFFFD")});
    EXPECT_EQ(ouvre(), nullptr);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("problème d'accès disque"));
    EXPECT_EQ(journal(Req_Lect_Table_CSTA).size(), 1u);
    EXPECT_EQ(journal(Req_Lect_Par_Voie).size(), 1u) << "the channels are not asked";
    EXPECT_TRUE(journal(Req_Libelle).empty());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
}

TEST_F(CstaE2E, RefusedChunkWritesAreEachShownAndTheOtherStepsStillSent)
{
    startDemo({QStringLiteral("refuse:102,0xFFFD")});
    FPv_csta* f = ouvre();
    ASSERT_NE(f, nullptr);
    // A limit reset in the fixed part's routes and in a chunk's.
    for (int row : {1, 501}) {
        FParvt2::Met_Courante(f->Grid_Voie, row, 4);
        // The key acts on the current cell, so Met_Courante has to come first. It clears the
        // limit, which is then stored as -1.
        f->Grid_Voie_KeyDown(46, 0);
    }
    hooks.shown.clear();
    f->Bouton_Click(0);
    // Carries out pending deletions now, so that a form closed by OK could not still pass for
    // loaded below.
    flushDeletions();
    // Each refusal, then the routes the server's table now lacks.
    ASSERT_EQ(hooks.shown.size(), 12u);
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral("Routes 16 à 999 non enregistrées."));
    EXPECT_EQ(journal(Req_Ecr_Par_Voie).size(), 2u);
    EXPECT_EQ(journal(Req_Ecr_Table_CSTA).size(), 11u);
    ASSERT_TRUE(plat::formInstance<FPv_csta>().loaded()) << "OK keeps the screen";
    EXPECT_TRUE(f->isVisible());
    const auto apres = stocke();
    ASSERT_TRUE(apres.has_value());
    // The fixed part was accepted, so entry 0 has lost its limit in the store while entry 500
    // keeps its 3: a failed save can leave the server with part of the changes.
    EXPECT_EQ(apres->Table_SDA[0].Voies_Max_SDA, -1);
    EXPECT_EQ(apres->Table_SDA[500].Voies_Max_SDA, 3) << "its chunk was refused";
}

// What a route holds that the screen shows: its numbers, application and
// limit.
bool Meme_Route(const Ligne_SDA& a, const Ligne_SDA& b)
{
    // Trace_SDA and Cle_SDA are not compared, because Apply stores 0 where they held -1.
    return std::memcmp(a.Prefixe_Appelant, b.Prefixe_Appelant, sizeof a.Prefixe_Appelant) == 0 &&
           std::memcmp(a.Suffixe_Appele, b.Suffixe_Appele, sizeof a.Suffixe_Appele) == 0 &&
           a.Appli_SDA == b.Appli_SDA && a.Voies_Max_SDA == b.Voies_Max_SDA;
}

TEST_F(CstaE2E, AnswersThatGoWrongNeverWriteAnotherTableBack)
{
    // Each fault either keeps the screen closed (with a message, nothing
    // written) or shows the table as stored, which Appliquer then leaves
    // as it was.
    const struct
    {
        // A third figure after refuse picks the request to turn down: with 4, three chunk reads
        // succeed and the fourth fails, so the screen must stay closed even with part of the table
        // received.
        QStringList faults;
        bool ouvert;
    } cases[] = {
        {{QStringLiteral("cut:103")}, false},
        {{QStringLiteral("double:103")}, true},
        {{QStringLiteral("double:101")}, true},
        {{QStringLiteral("double:5")}, true},
        {{QStringLiteral("refuse:103,0xFFFD,4")}, false},
        {{QStringLiteral("split:200"), QStringLiteral("double:103")}, true},
        {{QStringLiteral("split:200"), QStringLiteral("double:5")}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.faults.join(u' ').toStdString());
        startDemo(c.faults);
        hooks.shown.clear();
        // Taken after startDemo and before the screen opens: the stored routes must equal these at
        // the end, whether the screen opened or not.
        const auto avant = stocke();
        ASSERT_TRUE(avant.has_value());
        FPv_csta* f = ouvre();
        EXPECT_EQ(f != nullptr, c.ouvert);
        if (f) {
            EXPECT_TRUE(hooks.shown.empty());
            f->Bouton_Click(2);
            EXPECT_TRUE(hooks.shown.empty());
            // Doubled or split answers must not shift the chunks: the screen opened without a
            // message, and Apply sends all 11 back.
            EXPECT_EQ(journal(Req_Ecr_Table_CSTA).size(), 11u);
        } else {
            EXPECT_EQ(hooks.shown.size(), 1u);
            EXPECT_TRUE(journal(Req_Ecr_Table_CSTA).empty());
            EXPECT_TRUE(journal(Req_Ecr_Par_Voie).empty());
        }
        const auto apres = stocke();
        ASSERT_TRUE(apres.has_value());
        for (int i = 0; i < 1000; ++i)
            EXPECT_TRUE(Meme_Route(apres->Table_SDA[i], avant->Table_SDA[i])) << "route " << i;
        unloadAndFlush();
    }
}

TEST_F(CstaE2E, ARefusedChunkWriteNamesItsRoutesAndTheNextApplyCompletesTheTable)
{
    // Route 500 lies in the sixth chunk.
    const struct
    {
        // Chunk n starts at 16 + 96 * (n - 1): 3 gives 208 to 303 and 6 gives 496 to 591. Entry
        // 500's cleared limit therefore reaches the store in the first case and stays at 3 in the
        // second.
        int refuse;
        const char* message;
        int16_t limite_apres_refus;
    } cases[] = {
        {3, "Routes 208 à 303 non enregistrées.", -1},
        {6, "Routes 496 à 591 non enregistrées.", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refuse);
        startDemo({QStringLiteral("refuse:102,0xFFFD,%1").arg(c.refuse)});
        FPv_csta* f = ouvre();
        ASSERT_NE(f, nullptr);
        // Makes sure there is a limit to clear; otherwise the -1 expected later would prove
        // nothing.
        ASSERT_EQ(stocke()->Table_SDA[500].Voies_Max_SDA, 3);
        FParvt2::Met_Courante(f->Grid_Voie, 501, 4);
        f->Grid_Voie_KeyDown(46, 0);
        hooks.shown.clear();
        f->Bouton_Click(2);
        // The refusal itself, then the range that the server's table still lacks.
        ASSERT_EQ(hooks.shown.size(), 2u);
        EXPECT_EQ(hooks.shown[0].text, QStringLiteral("problème d'accès disque"));
        EXPECT_EQ(hooks.shown[1].text, QString::fromUtf8(c.message));
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(stocke()->Table_SDA[500].Voies_Max_SDA, c.limite_apres_refus);

        // The next Apply completes the table.
        hooks.shown.clear();
        // The fault hits a single request, so this pass gets through. No edit is made in between:
        // the cleared limit is still in the screen's table and is sent again.
        f->Bouton_Click(2);
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_EQ(stocke()->Table_SDA[500].Voies_Max_SDA, -1);
        unloadAndFlush();
    }
}

TEST_F(CstaE2E, TheSeedExportsItsRoutesAndImportingThemBackKeepsThem)
{
    FPv_csta* f = ouvre();
    ASSERT_NE(f, nullptr);
    // A copy, because the import below overwrites the table that the screen holds.
    const auto avant = std::make_unique<Table_Csta>(f->table());
    // Answers the file dialog in advance, so it has to be set before the export button is pressed.
    hooks.nextSaveFile = dir.file(QStringLiteral("routes.csv"));
    f->Bouton_Click(5);
    // Route 3's application is unknown to the server and its limit 255 is
    // none: both cells show nothing. Routes 7 to 14 hold nothing.
    QByteArray attendu = "0141;;001;30\r\n"
                         "33#;12*;005;\r\n"
                         "0472;100;010;254\r\n"
                         "0478;200;;\r\n"
                         ";5678;;0\r\n"
                         ";;002;5\r\n"
                         ";7;020;12\r\n"
                         "06;15;099;2\r\n"
                         "09;;003;1\r\n"
                         "0145;20;004;8\r\n";
    // Entries 21 to 48 give 28 equal lines, which makes 10 + 28 + 5 = 43 lines in the file.
    for (int i = 21; i < 49; ++i)
        attendu += "0145;;004;8\r\n";
    attendu += "0145;49;004;8\r\n"
               "0800;111;006;0\r\n"
               "0800;112;006;\r\n"
               "0555;;007;3\r\n"
               "9999;999;008;\r\n";
    const QByteArray fichier = dir.read(QStringLiteral("routes.csv"));
    EXPECT_EQ(fichier, attendu);

    // The exported routes come back in their order from entry 0, each
    // application asked by its number.
    std::vector<int> exportees;
    for (int i = 0; i < Nb_Lignes_SDA; ++i) {
        const Ligne_SDA& l = avant->Table_SDA[i];
        // A first byte of 0xFF marks an erased number. The cast matters where char is signed: the
        // byte would read as -1 and differ from 0xFF. One value present among the four is enough
        // for a route to be exported.
        if (static_cast<uint8_t>(l.Prefixe_Appelant[0]) != 0xFF ||
            static_cast<uint8_t>(l.Suffixe_Appele[0]) != 0xFF || l.Appli_SDA != -1 ||
            l.Voies_Max_SDA != -1)
            exportees.push_back(i);
    }
    ASSERT_EQ(exportees.size(), static_cast<size_t>(fichier.count('\n')));
    // Runs at once, to save the grid's text before the import replaces it. Entry i sits on row i +
    // 1.
    const auto lignes_avant = [&] {
        std::vector<QStringList> lignes;
        for (int i : exportees) {
            QStringList l;
            for (int col = 1; col <= 4; ++col)
                l << FParvt2::Cellule(f->Grid_Voie, i + 1, col).trimmed();
            lignes.push_back(l);
        }
        return lignes;
    }();
    hooks.nextOpenFile = dir.file(QStringLiteral("routes.csv"));
    f->Bouton_Click(4);
    EXPECT_TRUE(hooks.shown.empty());
    for (const Bloc_Entete& e : journal(Req_Existe))
        EXPECT_EQ(e.Type_Objet, 2);
    // The file's 43 lines hold eleven runs: 001, 005, 010, 002, 020, 099, 003, 004, 006, 007 and
    // 008. The thirty lines of 004 cost one request, as do the two of 006.
    EXPECT_EQ(journal(Req_Existe).size(), 11u) << "one per change of application";
    // k is a route's new place and exportees[k] its former one. The import closes the gaps: entry
    // 15, which followed the empty entries 7 to 14, lands at 7.
    for (size_t k = 0; k < exportees.size(); ++k) {
        SCOPED_TRACE(k);
        const Ligne_SDA& a = avant->Table_SDA[exportees[k]];
        const Ligne_SDA& b = f->table().Table_SDA[k];
        QStringList l;
        for (int col = 1; col <= 4; ++col)
            l << FParvt2::Cellule(f->Grid_Voie, static_cast<int>(k) + 1, col).trimmed();
        EXPECT_EQ(l, lignes_avant[k]);
        // The unknown application and the limit above 254 are none.
        EXPECT_EQ(b.Appli_SDA, exportees[k] == 3 ? -1 : a.Appli_SDA);
        // The limit 255 was exported as an empty field, so it comes back as -1, while 254 is kept.
        EXPECT_EQ(b.Voies_Max_SDA, a.Voies_Max_SDA > 254 ? -1 : a.Voies_Max_SDA);
        EXPECT_EQ(b.Trace_SDA, 0);
        EXPECT_EQ(b.Cle_SDA[0], 0);
        EXPECT_EQ(b.Cle_SDA[1], 0);
    }
    // The entry right after the last imported route has its first number erased, so an older one
    // does not trail behind the file's routes.
    EXPECT_EQ(static_cast<uint8_t>(f->table().Table_SDA[exportees.size()].Prefixe_Appelant[0]),
              0xFF);

    // Applied, the imported table is the server's; exported again, the same
    // routes, then the limits that the routes past the file kept.
    f->Bouton_Click(2);
    const auto apres = stocke();
    ASSERT_TRUE(apres.has_value());
    // The reference is the screen's table rather than the seed, so the whole structure can be
    // compared without allowing for fields reset to 0.
    EXPECT_EQ(std::memcmp(&*apres, &f->table(), sizeof(Table_Csta)), 0);
    hooks.nextSaveFile = dir.file(QStringLiteral("encore.csv"));
    f->Bouton_Click(5);
    const QByteArray encore = dir.read(QStringLiteral("encore.csv"));
    EXPECT_TRUE(encore.startsWith(fichier));
    // mid() skips the part equal to the first file. In what follows, ;;; means no numbers and no
    // application, only a limit: entry 49, which kept its 8, gives ;;;8. The split leaves an empty
    // piece after the last newline, which is passed over.
    for (const QByteArray& ligne : encore.mid(fichier.size()).split('\n')) {
        if (!ligne.isEmpty()) {
            EXPECT_TRUE(ligne.startsWith(";;;")) << ligne.constData();
        }
    }
}

} // namespace
