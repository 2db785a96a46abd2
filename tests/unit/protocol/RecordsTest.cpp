// The wire layouts of the voice-application and channel records: where each
// field lies (through the field tables the seeds use), how many bytes each
// writer lays, and that every byte survives a write and a read.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "protocol/Annonce.h"
#include "protocol/Cellule.h"
#include "protocol/EtatBV.h"
#include "protocol/ListDiffusion.h"
#include "protocol/ParApplication.h"
#include "protocol/ParBV.h"
#include "protocol/ParGenDAA.h"
#include "protocol/ParVoie.h"
#include "protocol/Texte.h"

namespace {

// Looks a field up by name in one record's table with a linear strcmp scan. The names must match
// exactly, and the first match wins if a name occurs twice. The result points at the table's own
// entry, so it is valid for as long as that entry is.
const Champ* Trouve(Table_Champs table, const char* nom)
{
    // Bound by reference on purpose: the address of c is returned below, and the address of a
    // by-value loop variable would dangle.
    for (const Champ& c : table) {
        if (std::strcmp(c.Nom, nom) == 0)
            return &c;
    }
    // An unknown name gives null, which the caller has to rule out before it reads the entry.
    return nullptr;
}

// Compares the field tables with literal numbers rather than with offsetof or sizeof, so a member
// that is added, widened or moved fails here instead of shifting both sides together. The rows
// chain: "libelle" of Cellule starts at 4 and is 30 wide, so "classe_exploitation" must start at
// 34.
TEST(Records, FieldsLieWhereTheWireHasThem)
{
    const struct
    {
        // Used for the trace text only; the lookup goes through the table beside it, so the two
        // must be kept in step by hand.
        const char* record;
        Table_Champs table;
        const char* field;
        // Counted from the start of the record that owns the table, not of an outer one.
        // "num_echappement" is at 759 within a Groupe_DAA; in the second group of a Par_gen_DAA it
        // therefore lies at 2158 + 792 + 759 = 3709.
        int offset;
        // Bytes in one element, which for a nested record is its whole size. The 32 agents of 42
        // bytes from 734 end at 734 + 32 * 42 = 2078, just where "etat_agent" begins.
        int width;
        // Number of elements laid end to end. A text or a reserve counts as one element of its
        // full width (30 x 1), while an array of numbers counts its entries (2 x 38 for
        // "membres").
        int count;
    } cases[] = {
        {"Cellule", Champs_Cellule, "numero", 0, 2, 1},
        {"Cellule", Champs_Cellule, "reserve_1", 2, 2, 1},
        {"Cellule", Champs_Cellule, "libelle", 4, 30, 1},
        {"Cellule", Champs_Cellule, "classe_exploitation", 34, 2, 1},
        {"Cellule", Champs_Cellule, "classe_observation", 36, 2, 1},
        {"Cellule", Champs_Cellule, "reserve_2", 38, 2, 1},
        {"Cellule", Champs_Cellule, "nb_diffusions", 40, 2, 1},
        {"Cellule", Champs_Cellule, "duree_silence", 42, 2, 1},
        {"Cellule", Champs_Cellule, "saisie_diffusion", 44, 2, 1},
        {"Cellule", Champs_Cellule, "temps_attente", 46, 2, 1},
        {"Cellule", Champs_Cellule, "appli_changement", 48, 4, 1},
        {"Cellule", Champs_Cellule, "annonces", 52, 4, 4},
        {"Cellule", Champs_Cellule, "traitements", 68, 4, 9},
        {"Cellule", Champs_Cellule, "cellules", 104, 4, 18},
        {"Cellule", Champs_Cellule, "codes", 176, 6, 11},
        {"Cellule", Champs_Cellule, "donnees", 242, 32, 4},
        {"Donnee", Champs_Donnee, "valeur", 16, 16, 1},
        {"Annonce", Champs_Annonce, "annee", 4, 2, 1},
        {"Annonce", Champs_Annonce, "libelle", 6, 30, 1},
        {"Annonce", Champs_Annonce, "duree", 36, 4, 1},
        {"Annonce", Champs_Annonce, "codage", 40, 2, 1},
        {"Annonce", Champs_Annonce, "gain", 42, 2, 1},
        {"Par_Application", Champs_Par_Application, "libelle", 8, 16, 1},
        {"Par_Application", Champs_Par_Application, "cellule_debut", 24, 2, 1},
        {"Par_Application", Champs_Par_Application, "temps_cnx", 26, 2, 1},
        {"Par_Application", Champs_Par_Application, "cellule_fin", 28, 2, 1},
        {"Par_Application", Champs_Par_Application, "trace", 34, 2, 1},
        {"Par_Application", Champs_Par_Application, "reserve", 36, 38, 1},
        {"Par_Application", Champs_Par_Application, "donnees", 74, 32, 16},
        {"Par_voie", Champs_Par_voie, "tempo_reponse", 2, 2, 1},
        {"Par_voie", Champs_Par_voie, "sortie_trace", 4, 2, 1},
        {"Par_voie", Champs_Par_voie, "cle", 6, 2, 2},
        {"Par_voie", Champs_Par_voie, "reserve_1", 10, 2, 1},
        {"Par_voie", Champs_Par_voie, "faisceau", 12, 2, 4},
        {"Par_voie", Champs_Par_voie, "isole", 20, 2, 1},
        {"Par_voie", Champs_Par_voie, "reserve_2", 22, 2, 1},
        {"Par_voie", Champs_Par_voie, "numerotation", 24, 2, 1},
        {"Par_voie", Champs_Par_voie, "gain_emission", 26, 2, 1},
        {"Par_voie", Champs_Par_voie, "gain_reception", 28, 2, 1},
        {"Par_voie", Champs_Par_voie, "voie_presente", 30, 2, 1},
        {"Par_voie", Champs_Par_voie, "nom_appli", 32, 16, 1},
        {"Par_voie", Champs_Par_voie, "num_appli", 48, 2, 1},
        {"Par_voie × 32", Champs_Table_Par_voie, "voies", 0, 50, 32},
        {"Acces_T2", Champs_Acces_T2, "nb_max_voies", 20, 2, 1},
        {"Acces_T2", Champs_Acces_T2, "trace", 22, 2, 1},
        {"Acces_T2", Champs_Acces_T2, "acces", 24, 2, 4},
        {"Ligne_Arrivee", Champs_Ligne_Arrivee, "appli", 20, 2, 1},
        {"Ligne_Arrivee", Champs_Ligne_Arrivee, "nb_max_voies", 22, 2, 1},
        {"Ligne_Arrivee", Champs_Ligne_Arrivee, "trace", 24, 2, 1},
        {"Ligne_Arrivee", Champs_Ligne_Arrivee, "cle_1", 26, 2, 1},
        {"Ligne_Arrivee", Champs_Ligne_Arrivee, "cle_2", 28, 2, 1},
        {"Par_voie_T2", Champs_Par_voie_T2, "acces", 0, 32, 16},
        {"Par_voie_T2", Champs_Par_voie_T2, "lignes", 512, 30, 16},
        {"Ligne_SDA", Champs_Ligne_SDA, "suffixe_appele", 20, 20, 1},
        {"Ligne_SDA", Champs_Ligne_SDA, "appli", 40, 2, 1},
        {"Ligne_SDA", Champs_Ligne_SDA, "voies_max", 42, 2, 1},
        {"Ligne_SDA", Champs_Ligne_SDA, "trace", 44, 2, 1},
        {"Ligne_SDA", Champs_Ligne_SDA, "cle", 46, 2, 2},
        {"Par_voie_T2c", Champs_Par_voie_T2c, "partie_fixe", 0, 512, 1},
        {"Par_voie_T2c", Champs_Par_voie_T2c, "lignes", 512, 50, 16},
        {"Par_BV", Champs_Par_BV, "reserve", 0, 2, 1},
        {"Par_BV", Champs_Par_BV, "libelle", 2, 16, 1},
        {"Par_BV", Champs_Par_BV, "libelle_abrege", 18, 6, 1},
        {"Par_BV", Champs_Par_BV, "type", 24, 2, 1},
        {"Par_BV", Champs_Par_BV, "classe", 26, 2, 1},
        {"Par_BV", Champs_Par_BV, "appli_non_standard", 28, 4, 1},
        {"Par_BV", Champs_Par_BV, "options", 32, 2, 16},
        {"Par_BV", Champs_Par_BV, "code_acces", 64, 6, 1},
        {"Par_BV", Champs_Par_BV, "duree_max_bv", 70, 2, 1},
        {"Par_BV", Champs_Par_BV, "duree_max_msg", 72, 2, 1},
        {"Par_BV", Champs_Par_BV, "nb_max_msg", 74, 2, 1},
        {"Par_BV", Champs_Par_BV, "nb_max_archives", 76, 2, 1},
        {"Par_BV", Champs_Par_BV, "renvois", 78, 36, 4},
        {"Par_BV", Champs_Par_BV, "rappels", 222, 56, 9},
        {"Par_BV", Champs_Par_BV, "annonces", 726, 4, 16},
        {"Par_BV", Champs_Par_BV, "seuil_nouveaux", 790, 2, 1},
        {"Par_BV", Champs_Par_BV, "seuil_archives", 792, 2, 1},
        {"Par_BV", Champs_Par_BV, "liste_diffusion", 794, 2, 1},
        {"Par_BV", Champs_Par_BV, "application", 796, 2, 1},
        {"Par_BV", Champs_Par_BV, "langue", 798, 2, 1},
        {"Par_BV", Champs_Par_BV, "numero", 800, 4, 1},
        {"Par_BV", Champs_Par_BV, "jour", 804, 2, 1},
        {"Par_BV", Champs_Par_BV, "annee", 808, 2, 1},
        {"Par_BV", Champs_Par_BV, "email", 810, 128, 1},
        {"Renvoi_BV", Champs_Renvoi_BV, "heures", 2, 2, 8},
        {"Renvoi_BV", Champs_Renvoi_BV, "jours", 18, 2, 8},
        {"Renvoi_BV", Champs_Renvoi_BV, "actif", 34, 2, 1},
        {"Rappel_BV", Champs_Rappel_BV, "numero", 0, 16, 1},
        {"Rappel_BV", Champs_Rappel_BV, "heures", 16, 2, 8},
        {"Rappel_BV", Champs_Rappel_BV, "jours", 32, 2, 8},
        {"Rappel_BV", Champs_Rappel_BV, "nb_appels", 48, 2, 1},
        {"Rappel_BV", Champs_Rappel_BV, "periode", 50, 2, 1},
        {"Rappel_BV", Champs_Rappel_BV, "duree_sonnerie", 52, 2, 1},
        {"Rappel_BV", Champs_Rappel_BV, "actif", 54, 2, 1},
        {"Annonce_BV", Champs_Annonce_BV, "reference", 2, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "reserve_1", 0, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "jour_maj", 2, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "annee_maj", 6, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "reserve_2", 8, 16, 1},
        {"Etat_BV", Champs_Etat_BV, "type_boite", 24, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "nb_max_archives", 34, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "nb_msg_lus", 36, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "duree_moy_s", 44, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "jour_depot", 46, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "minute_depot", 54, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "taux_occupation", 56, 2, 1},
        {"Etat_BV", Champs_Etat_BV, "nb_annonces", 62, 2, 1},
        {"List_Diffusion", Champs_List_Diffusion, "jour", 0, 4, 1},
        {"List_Diffusion", Champs_List_Diffusion, "annee", 8, 4, 1},
        {"List_Diffusion", Champs_List_Diffusion, "membres", 12, 2, 38},
        {"List_Diffusion", Champs_List_Diffusion, "libelle", 88, 30, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "sonnerie_max", 6, 2, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "reserve_1", 8, 4, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "retrait_auto", 12, 2, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "tempo_surcharge", 18, 2, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "reserve_2", 20, 16, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "trace_imprimante", 36, 2, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "reserve_3", 38, 696, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "agents", 734, 42, 32},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "etat_agent", 2078, 2, 32},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "etat_force_groupe", 2142, 2, 8},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "groupes", 2158, 792, 8},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "qualifs", 8494, 32, 16},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "duree_retrait", 9006, 2, 1},
        {"Par_gen_DAA", Champs_Par_gen_DAA, "voies_dissuasion", 9008, 2, 1},
        {"Agent_DAA", Champs_Agent_DAA, "rang", 2, 2, 8},
        {"Agent_DAA", Champs_Agent_DAA, "poste", 18, 8, 1},
        {"Agent_DAA", Champs_Agent_DAA, "libelle", 26, 16, 1},
        {"Plage_DAA", Champs_Plage_DAA, "minutes", 8, 2, 4},
        {"Jour_Ferme_DAA", Champs_Jour_Ferme_DAA, "libelle", 6, 16, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "plage_ouverture", 0, 16, 7},
        {"Groupe_DAA", Champs_Groupe_DAA, "jour_ferme", 112, 22, 24},
        {"Groupe_DAA", Champs_Groupe_DAA, "libelle", 640, 16, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "num_report", 656, 6, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "reserve_g1", 662, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "num_contact", 664, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "reserve_g2", 666, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "delai_debordement", 674, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "reserve_g3", 676, 4, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "temps_attente_probable", 680, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "groupe_debordement", 688, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "mode_dissuasion", 690, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "num_dissuasion", 692, 24, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "mode_fermeture", 716, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "num_fermeture", 718, 24, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "mode_echappement", 742, 2, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "num_bv_groupe", 744, 15, 1},
        {"Groupe_DAA", Champs_Groupe_DAA, "num_echappement", 759, 33, 1},
        {"Qualif_DAA", Champs_Qualif_DAA, "libelle", 2, 30, 1},
    };
    for (const auto& c : cases) {
        // Puts "record.field" in front of a failure's message, since the checks below report the
        // same source lines for every row. It lasts until the end of the iteration.
        SCOPED_TRACE(std::string(c.record) + "." + c.field);
        const Champ* champ = Trouve(c.table, c.field);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer. A missing
        // field thus ends this test at once and leaves the later rows unchecked, whereas a wrong
        // number lets the loop go on.
        ASSERT_NE(champ, nullptr);
        EXPECT_EQ(champ->Offset, c.offset);
        EXPECT_EQ(champ->Largeur, c.width);
        EXPECT_EQ(champ->Nombre, c.count);
    }
}

// Every byte of the record a pattern that a converter could not mistake:
// 0xFF fills, -1 links, 65535 and non-zero reserves among them.
template <class T> T Motif()
{
    // Left without a value because the loop sets each byte of it, padding included. Writing
    // through a byte pointer like this is valid only for trivially copyable records.
    T x;
    auto* octets = reinterpret_cast<unsigned char*>(&x);
    // Bytes 0 to 3 come out as 0xFF, 0x30, 0x55, 0xFF. The 3-byte and 256-byte cycles together
    // repeat after 768 bytes, so neighbouring elements of an array differ and one copied into the
    // wrong slot shows up.
    for (size_t i = 0; i < sizeof x; ++i)
        octets[i] = static_cast<unsigned char>(i % 3 == 0 ? 0xFF : (i * 37 + 11) & 0xFF);
    return x;
}

// Runs one record through its writer and its reader. taille is the byte count expected on the
// wire, given as a literal by each caller so that it does not follow a change in the struct. It
// must be smaller than the block's data area, as the byte after the record is read too, and no
// larger than T, as that many bytes of x are compared.
template <class T, class Ecrivain, class Lecteur>
void Aller_Retour(const T& x, Ecrivain ecrit, Lecteur lit, int taille)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    // A known filler, so that the byte just after the record tells whether the writer ran on.
    std::memset(bloc->Data, 0xAA, sizeof bloc->Data);
    EXPECT_EQ(ecrit(x, *bloc), taille);
    // Compares the block with the struct's raw memory, so the layout in memory has to equal the
    // layout on the wire: no padding, and the same byte order.
    EXPECT_EQ(std::memcmp(bloc->Data, &x, static_cast<size_t>(taille)), 0);
    EXPECT_EQ(bloc->Data[taille], 0xAA) << "wrote past its count";
    // Starts from zeros, so that a field the reader skips stays zero and differs from the pattern.
    T y{};
    lit(*bloc, y);
    // Covers sizeof x, not taille: if the struct grew beyond what the writer and reader carry, its
    // extra bytes would stay zero in y and fail here.
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
}

// Each call gives the size that follows from the field tables: a Cellule ends with 4 data of 32
// bytes from 242, hence 370, and a Par_Application with 16 of 32 from 74, hence 586. The scoped
// blocks end each trace before the next record starts.
TEST(Records, WritersLayWhatTheyCountAndReadersTakeItBack)
{
    Cellule cellule = Motif<Cellule>();
    // The extremes are set by hand because the pattern does not produce them: it leaves 0xFF 0x30
    // in the first two bytes, not 65535.
    cellule.Numero_Cellule = 65535;
    cellule.Appli_Changement = -1;
    // The last of the 18 links, so that a converter stopping one short is caught.
    cellule.Cellules[17] = -1;
    cellule.Reserve_1[0] = 0x12;
    {
        SCOPED_TRACE("Cellule");
        Aller_Retour(cellule, Wr_Cellule, Rd_Cellule, 370);
    }
    {
        SCOPED_TRACE("Annonce");
        Aller_Retour(Motif<Annonce>(), Wr_Annonce, Rd_Annonce, 44);
    }
    {
        SCOPED_TRACE("Par_Application");
        Aller_Retour(Motif<Par_Application>(), Wr_Par_Application, Rd_Par_Application, 586);
    }
    {
        SCOPED_TRACE("Par_voie");
        // The channels travel as one table: 32 records of 50 bytes, 1600 in all.
        Aller_Retour(Motif<Table_Par_voie>(), Wr_Par_voie, Rd_Par_voie, 1600);
    }
    {
        SCOPED_TRACE("Par_voie_T2");
        // 16 accesses of 32 bytes, then 16 lines of 30: 512 + 480 = 992.
        Aller_Retour(Motif<Par_voie_T2>(), Wr_Par_voie_T2, Rd_Par_voie_T2, 992);
    }
    {
        SCOPED_TRACE("Par_voie_T2c");
        // Same 512-byte head as Par_voie_T2, here carried as one fixed part, but with 50-byte
        // lines: 512 + 16 * 50 = 1312.
        Aller_Retour(Motif<Par_voie_T2c>(), Wr_Par_voie_T2c, Rd_Par_voie_T2c, 1312);
    }
    {
        SCOPED_TRACE("Par_BV");
        Aller_Retour(Motif<Par_BV>(), Wr_Par_BV, Rd_Par_BV, 938);
    }
    {
        SCOPED_TRACE("List_Diffusion");
        Aller_Retour(Motif<List_Diffusion>(), Wr_List_Diffusion, Rd_List_Diffusion, 118);
    }

    // The links and the number as the wire carries them, little-endian.
    auto bloc = std::make_unique<Bloc_Echange>();
    Wr_Cellule(cellule, *bloc);
    EXPECT_EQ(Lit_Entier(bloc->Data, 48), -1);
    // Links are 4 bytes each from 104, so the eighteenth is at 104 + 68 = 172 and ends at 176,
    // where "codes" begins.
    EXPECT_EQ(Lit_Entier(bloc->Data, 104 + 17 * 4), -1);
    EXPECT_EQ(bloc->Data[0], 0xFF);
    EXPECT_EQ(bloc->Data[1], 0xFF);
    // Reserve bytes have to pass through unchanged; a writer that cleared them would give 0 here.
    EXPECT_EQ(bloc->Data[2], 0x12);
}

// A mailbox's read answer: the record, then its statistics at 938, the two
// laid by their writers in 1002 bytes; the writer of the record leaves the
// statistics alone.
TEST(Records, MailboxAnswerCarriesTheStatisticsAfterTheRecord)
{
    // The pattern fills both records first and the chosen values go on top, so the whole-record
    // comparisons below still cover the fields that are not named.
    Par_BV boite = Motif<Par_BV>();
    boite.Numero_BV = 412001;
    boite.Appli_Non_Standard = -1;
    // The signed 16-bit reading of 40000 (40000 - 65536), a number too large for a positive 16-bit
    // integer. Its bytes have to survive as they are.
    boite.Liste_Diffusion = -25536;
    Etat_BV etat = Motif<Etat_BV>();
    etat.Type_Boite = 2;
    etat.Nb_Annonces = 7;
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memset(bloc->Data, 0xAA, sizeof bloc->Data);
    // C++ leaves the order of the two calls open, so the result must not depend on it: each writer
    // returns its own count, 938 and 64, and keeps to its own bytes.
    EXPECT_EQ(Wr_Par_BV(boite, *bloc) + Wr_Etat_BV(etat, *bloc), 1002);
    EXPECT_EQ(std::memcmp(bloc->Data, &boite, 938), 0);
    EXPECT_EQ(std::memcmp(bloc->Data + 938, &etat, 64), 0);
    EXPECT_EQ(bloc->Data[1002], 0xAA) << "wrote past the answer";
    // Unlike -1, whose bytes are all alike, this number shows the byte order: 412001 is
    // 0x00064961, so 0x61 must come first, at 800.
    EXPECT_EQ(Lit_Entier(bloc->Data, 800), 412001);
    EXPECT_EQ(Lit_Entier(bloc->Data, 28), -1);
    EXPECT_EQ(bloc->Data[794], 0x40); // -25536 is 0x9C40
    EXPECT_EQ(bloc->Data[795], 0x9C);
    // Statistics offsets count from their own start, so the field at 24 is found at 962 in the
    // answer and the one at 62 at 1000.
    EXPECT_EQ(bloc->Data[938 + 24], 2);
    EXPECT_EQ(bloc->Data[938 + 62], 7);

    Par_BV lue{};
    Etat_BV etat_lu{};
    // Both readers take the same block from its beginning; Rd_Etat_BV finds the statistics at 938
    // by itself.
    Rd_Par_BV(*bloc, lue);
    Rd_Etat_BV(*bloc, etat_lu);
    EXPECT_EQ(std::memcmp(&lue, &boite, sizeof boite), 0);
    EXPECT_EQ(std::memcmp(&etat_lu, &etat, sizeof etat), 0);

    // A write packs the whole record over the answer it read, and no more.
    Par_BV autre = Motif<Par_BV>();
    // Gives the second record a number unlike the 412001 still in the block, so that a write that
    // did nothing would fail the comparison.
    autre.Numero_BV = 7;
    EXPECT_EQ(Wr_Par_BV(autre, *bloc), 938);
    EXPECT_EQ(std::memcmp(bloc->Data, &autre, 938), 0);
    // The statistics of the first answer are still in place after the second write.
    EXPECT_EQ(std::memcmp(bloc->Data + 938, &etat, 64), 0);
}

// The ACD record in two parts, each at the start of its own block: the
// first holds 5326 bytes (to the end of group 4), the second the 3684 others; each
// reader fills its part only.
TEST(Records, AcdRecordTravelsInTwoParts)
{
    auto daa = std::make_unique<Par_gen_DAA>(Motif<Par_gen_DAA>());
    // These three values mark the edges of the split. Num_Echappement is 33 bytes long and closes
    // its group, so index 32 of the fourth group is byte 5325, the last of the first part; the
    // next line sets byte 5326, the first of the second part.
    daa->Groupes[3].Num_Echappement[32] = 'Z';
    daa->Groupes[4].Plage_Ouverture[0].Heures[0] = 255;
    daa->Voies_Dissuasion = 14;
    auto bloc = std::make_unique<Bloc_Echange>();
    auto bloc2 = std::make_unique<Bloc_Echange>();
    std::memset(bloc->Data, 0xAA, sizeof bloc->Data);
    std::memset(bloc2->Data, 0xAA, sizeof bloc2->Data);
    EXPECT_EQ(Wr_Par_gen_DAA_b(*daa, *bloc), 5326);
    EXPECT_EQ(Wr_Par_gen_DAA2_b(*daa, *bloc2), 3684);
    const auto* octets = reinterpret_cast<const unsigned char*>(daa.get());
    // The two parts are slices of one image of the record: bytes 0 to 5325, then 5326 to 9009. The
    // counts add up to 9010, the end of "voies_dissuasion" (9008 + 2), so nothing is sent twice or
    // left out.
    EXPECT_EQ(std::memcmp(bloc->Data, octets, 5326), 0);
    EXPECT_EQ(std::memcmp(bloc2->Data, octets + 5326, 3684), 0);
    EXPECT_EQ(bloc->Data[5326], 0xAA);
    EXPECT_EQ(bloc2->Data[3684], 0xAA);
    // The last byte of group 4, the first of group 5, the last value.
    EXPECT_EQ(bloc->Data[2158 + 4 * 792 - 1], 'Z');
    EXPECT_EQ(bloc2->Data[0], 255);
    // Offset 9008 in the whole record less the 5326 bytes of the first part.
    EXPECT_EQ(bloc2->Data[3682], 14);

    auto lu = std::make_unique<Par_gen_DAA>();
    // A filler other than zero and other than the 255 expected at byte 5326, so the check between
    // the two reads can tell an untouched byte from one that was read.
    std::memset(lu.get(), 0x11, sizeof *lu);
    Rd_Par_gen_DAA_b(*bloc, *lu);
    const auto* lus = reinterpret_cast<const unsigned char*>(lu.get());
    EXPECT_EQ(std::memcmp(lus, octets, 5326), 0);
    EXPECT_EQ(lus[5326], 0x11) << "the first part read into the second";
    Rd_Par_gen_DAA2_b(*bloc2, *lu);
    // Compares the whole record after both reads: the second reader must complete it without
    // disturbing what the first one filled.
    EXPECT_EQ(std::memcmp(lu.get(), daa.get(), sizeof *lu), 0);
}

// Covers an empty chunk, a single entry and larger ones. An entry is 50 bytes because its last
// field, two keys of 2 bytes, starts at 46.
TEST(Records, NumberTableChunksAreFiftyBytesAnEntry)
{
    for (int n : {0, 1, 24, 96}) {
        SCOPED_TRACE(n);
        std::vector<Ligne_SDA> entrees(static_cast<size_t>(n), Motif<Ligne_SDA>());
        // back() on an empty vector is undefined, so the chunk of none is left alone. Marking the
        // last entry makes it differ from its identical neighbours, which shows whether the end of
        // the chunk was reached.
        if (n > 0)
            entrees.back().Appli_SDA = -1;
        auto bloc = std::make_unique<Bloc_Echange>();
        EXPECT_EQ(Wr_Par_voie_T2cs(entrees, *bloc), 50 * n);
        // The reader is given no count: the vector has to be sized beforehand, and its size says
        // how many entries to take.
        std::vector<Ligne_SDA> lues(static_cast<size_t>(n));
        Rd_Par_voie_T2cs(*bloc, lues);
        for (size_t i = 0; i < lues.size(); ++i)
            EXPECT_EQ(std::memcmp(&lues[i], &entrees[i], sizeof(Ligne_SDA)), 0) << i;
    }
    // No chunk overruns the data area.
    std::vector<Ligne_SDA> trop(200);
    auto bloc = std::make_unique<Bloc_Echange>();
    // The 200 entries would need 10000 bytes. The writer stops at a whole entry, 163 * 50 = 8150,
    // and its return value tells the caller that fewer were laid than were given.
    EXPECT_EQ(Wr_Par_voie_T2cs(trop, *bloc), 163 * 50);
}

// Checks the carry between the fields (3661 is one hour, one minute and one second) and both
// limits. 359999 is 99 * 3600 + 59 * 60 + 59, the longest time two hour digits can show; longer
// durations stay at that text, and negative ones show as zero.
TEST(Records, DurationText)
{
    const struct
    {
        int32_t secondes;
        const char* texte;
    } cases[] = {
        {0, "00:00:00"},      {2, "00:00:02"},      {120, "00:02:00"}, {3661, "01:01:01"},
        {359999, "99:59:59"}, {360000, "99:59:59"}, {-5, "00:00:00"},  {INT32_MAX, "99:59:59"},
    };
    for (const auto& c : cases) {
        QString texte;
        conv_hh_mm_ss(c.secondes, texte);
        EXPECT_EQ(texte, QLatin1String(c.texte)) << c.secondes;
    }
}

TEST(Records, AnErasedFieldShowsBlankAndKeepsItsBytes)
{
    // Not a C string: there is no terminating zero, so both conversions depend on the length
    // passed to them.
    char champ[6];
    std::memset(champ, 0xFF, sizeof champ);
    champ[0] = '1';
    // For display each 0xFF becomes a space and the text keeps its full 6 characters. The other
    // conversion maps 0xFF to the character of the same code, U+00FF, so an erased byte can still
    // be told from a real space.
    EXPECT_EQ(Texte_Affiche(champ, 6), QStringLiteral("1     "));
    EXPECT_EQ(conv_t7300_string(champ, 6), QStringLiteral("1ÿÿÿÿÿ"));

    // A number field erased by its first byte holds no number at all.
    char numero[Largeur_Numero_Voie];
    std::memset(numero, ' ', sizeof numero);
    // The escape is needed because 0xFF is outside the range of a signed char; the digits put
    // after it must not appear in the result.
    numero[0] = '\xFF';
    numero[1] = '1';
    numero[2] = '2';
    numero[3] = '3';
    EXPECT_EQ(Texte_Numero_Voie(numero), QString(Largeur_Numero_Voie, u' '));
    // With a digit back in the first byte the same field reads as a number again, padded with
    // spaces to 20 characters, so it is the first byte alone that decides.
    numero[0] = '9';
    EXPECT_EQ(Texte_Numero_Voie(numero), QStringLiteral("9123").leftJustified(20));
}

} // namespace
