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
#include "protocol/ParApplication.h"
#include "protocol/ParVoie.h"
#include "protocol/Texte.h"

namespace {

const Champ* Trouve(Table_Champs table, const char* nom)
{
    for (const Champ& c : table) {
        if (std::strcmp(c.Nom, nom) == 0)
            return &c;
    }
    return nullptr;
}

TEST(Records, FieldsLieWhereTheWireHasThem)
{
    const struct
    {
        const char* record;
        Table_Champs table;
        const char* field;
        int offset;
        int width;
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.record) + "." + c.field);
        const Champ* champ = Trouve(c.table, c.field);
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
    T x;
    auto* octets = reinterpret_cast<unsigned char*>(&x);
    for (size_t i = 0; i < sizeof x; ++i)
        octets[i] = static_cast<unsigned char>(i % 3 == 0 ? 0xFF : (i * 37 + 11) & 0xFF);
    return x;
}

template <class T, class Ecrivain, class Lecteur>
void Aller_Retour(const T& x, Ecrivain ecrit, Lecteur lit, int taille)
{
    auto bloc = std::make_unique<Bloc_Echange>();
    std::memset(bloc->Data, 0xAA, sizeof bloc->Data);
    EXPECT_EQ(ecrit(x, *bloc), taille);
    EXPECT_EQ(std::memcmp(bloc->Data, &x, static_cast<size_t>(taille)), 0);
    EXPECT_EQ(bloc->Data[taille], 0xAA) << "wrote past its count";
    T y{};
    lit(*bloc, y);
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0);
}

TEST(Records, WritersLayWhatTheyCountAndReadersTakeItBack)
{
    Cellule cellule = Motif<Cellule>();
    cellule.Numero_Cellule = 65535;
    cellule.Appli_Changement = -1;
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
        Aller_Retour(Motif<Table_Par_voie>(), Wr_Par_voie, Rd_Par_voie, 1600);
    }
    {
        SCOPED_TRACE("Par_voie_T2");
        Aller_Retour(Motif<Par_voie_T2>(), Wr_Par_voie_T2, Rd_Par_voie_T2, 992);
    }
    {
        SCOPED_TRACE("Par_voie_T2c");
        Aller_Retour(Motif<Par_voie_T2c>(), Wr_Par_voie_T2c, Rd_Par_voie_T2c, 1312);
    }

    // The links and the number as the wire carries them, little-endian.
    auto bloc = std::make_unique<Bloc_Echange>();
    Wr_Cellule(cellule, *bloc);
    EXPECT_EQ(Lit_Entier(bloc->Data, 48), -1);
    EXPECT_EQ(Lit_Entier(bloc->Data, 104 + 17 * 4), -1);
    EXPECT_EQ(bloc->Data[0], 0xFF);
    EXPECT_EQ(bloc->Data[1], 0xFF);
    EXPECT_EQ(bloc->Data[2], 0x12);
}

TEST(Records, NumberTableChunksAreFiftyBytesAnEntry)
{
    for (int n : {0, 1, 24, 96}) {
        SCOPED_TRACE(n);
        std::vector<Ligne_SDA> entrees(static_cast<size_t>(n), Motif<Ligne_SDA>());
        if (n > 0)
            entrees.back().Appli_SDA = -1;
        auto bloc = std::make_unique<Bloc_Echange>();
        EXPECT_EQ(Wr_Par_voie_T2cs(entrees, *bloc), 50 * n);
        std::vector<Ligne_SDA> lues(static_cast<size_t>(n));
        Rd_Par_voie_T2cs(*bloc, lues);
        for (size_t i = 0; i < lues.size(); ++i)
            EXPECT_EQ(std::memcmp(&lues[i], &entrees[i], sizeof(Ligne_SDA)), 0) << i;
    }
    // No chunk overruns the data area.
    std::vector<Ligne_SDA> trop(200);
    auto bloc = std::make_unique<Bloc_Echange>();
    EXPECT_EQ(Wr_Par_voie_T2cs(trop, *bloc), 163 * 50);
}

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
    char champ[6];
    std::memset(champ, 0xFF, sizeof champ);
    champ[0] = '1';
    EXPECT_EQ(Texte_Affiche(champ, 6), QStringLiteral("1     "));
    EXPECT_EQ(conv_t7300_string(champ, 6), QStringLiteral("1ÿÿÿÿÿ"));

    // A number field erased by its first byte holds no number at all.
    char numero[Largeur_Numero_Voie];
    std::memset(numero, ' ', sizeof numero);
    numero[0] = '\xFF';
    numero[1] = '1';
    numero[2] = '2';
    numero[3] = '3';
    EXPECT_EQ(Texte_Numero_Voie(numero), QString(Largeur_Numero_Voie, u' '));
    numero[0] = '9';
    EXPECT_EQ(Texte_Numero_Voie(numero), QStringLiteral("9123").leftJustified(20));
}

} // namespace
