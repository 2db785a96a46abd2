// The ACD groups page against a scripted server: what its columns show of
// the record, what each box stores back (and that a box left as it was
// stores nothing), the opening-hours frame, the waiting and call-handling
// frames, and the page's buttons.

#include "support/ScriptedSession.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <QApplication>
#include <QTest>

#include "acd/Acd.h"
#include "acd/FParGrDAA.h"
#include "platform/Interaction.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "support/Appui.h"

namespace {

void Texte(char* champ, int largeur, const char* texte)
{
    std::memset(champ, 0, static_cast<size_t>(largeur));
    std::copy_n(texte, std::strlen(texte), champ);
}

// Group g: label "Groupe g+1" padded with zero bytes, and values that show
// every display rule across the eight groups.
Par_gen_DAA Record_Groupes()
{
    Par_gen_DAA daa{};
    const int16_t files[Nb_Groupes_DAA] = {5, 25, 123, 255, 0, 9, 10, 300};
    const int16_t contacts[Nb_Groupes_DAA] = {0, 31, 32, 33, 1, 2, 3, 4};
    const int16_t debordements[Nb_Groupes_DAA] = {255, 0, 7, 6, 1, 2, 3, 4};
    const int16_t delais[Nb_Groupes_DAA] = {5, 255, 0, 99, 10, 11, 12, 13};
    for (int g = 0; g < Nb_Groupes_DAA; ++g) {
        Groupe_DAA& gr = daa.Groupes[g];
        Texte(gr.Libelle_Groupe, 16, QStringLiteral("Groupe %1").arg(g + 1).toLatin1().constData());
        std::memcpy(gr.Num_Report, "41200 ", 6);
        gr.Reserve_G1 = static_cast<int16_t>(0x1111 + g);
        gr.Num_Contact = contacts[g];
        gr.Reserve_G2 = static_cast<int16_t>(0x2222 + g);
        gr.Longueur_File = files[g];
        gr.Mode_Recherche = static_cast<int16_t>(g % 3);
        gr.Rang_Priorite = static_cast<int16_t>(g);
        gr.Delai_Debordement = delais[g];
        gr.Groupe_Debordement = debordements[g];
        std::memset(gr.Reserve_G3, 0x5A, sizeof gr.Reserve_G3);
        for (Plage_DAA& p : gr.Plage_Ouverture) {
            for (int s = 0; s < Nb_Creneaux_DAA; ++s) {
                p.Heures[s] = static_cast<int16_t>(8 + 2 * s);
                p.Minutes[s] = 30;
            }
        }
        for (Jour_Ferme_DAA& j : gr.Jour_Ferme) {
            j.Jour = 255;
            j.Mois = 255;
            j.Annee = -1;
            std::memset(j.Libelle_Jour, ' ', sizeof j.Libelle_Jour);
        }
        gr.Jour_Ferme[0] = {25, 12, -1, {}};
        Texte(gr.Jour_Ferme[0].Libelle_Jour, 16, "Noel");
        gr.Duree_Moyenne = 120;
        std::memset(gr.Num_Dissuasion, 0x77, sizeof gr.Num_Dissuasion);
        std::memcpy(gr.Num_Dissuasion, "555\0\0\0\0", 7);
        std::memset(gr.Num_Fermeture, 0x66, sizeof gr.Num_Fermeture);
        std::memcpy(gr.Num_Fermeture, "777777", 6);
        std::memset(gr.Num_Echappement, 0x55, sizeof gr.Num_Echappement);
        std::memcpy(gr.Num_BV_Groupe, "300100         ", 15);
        daa.Etat_Force_Groupe[g] = static_cast<int16_t>(g % 3);
    }
    daa.Groupes[5].Mode_Recherche = 7;
    daa.Etat_Force_Groupe[6] = -1;
    return daa;
}

class GroupesDAA : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        Reinitialise_Acd();
        Acd().Par_gen_DAA = Record_Groupes();
        Acd().Lu = true;
    }
    void TearDown() override
    {
        ScriptedSession::TearDown();
        Reinitialise_Acd();
    }

    static FParGrDAA& ouvre(int premier)
    {
        FParGrDAA& f = plat::formInstance<FParGrDAA>()();
        f.show();
        f.activateWindow();
        f.Affiche_data(premier);
        return f;
    }
    // The operator enters a box, types `texte` over it and leaves it.
    static void edite(FParGrDAA& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }
    static Groupe_DAA& groupe(int g) { return Acd().Par_gen_DAA.Groupes[g]; }
    static bool record_inchange(const Par_gen_DAA& avant)
    {
        const auto* a = reinterpret_cast<const uint8_t*>(&avant);
        const auto* b = reinterpret_cast<const uint8_t*>(&Acd().Par_gen_DAA);
        for (size_t k = 0; k < sizeof avant; ++k)
            if (a[k] != b[k])
                ADD_FAILURE() << "byte " << k << " group " << (k - 2158) / 792 << " offset "
                              << (k - 2158) % 792 << ": " << int(a[k]) << " -> " << int(b[k]);
        return std::memcmp(&avant, &Acd().Par_gen_DAA, sizeof avant) == 0;
    }
};

TEST_F(GroupesDAA, EachPageShowsItsFourGroups)
{
    struct Cas
    {
        int premier;
        QStringList titres, libelles, contacts, files, debordements, delais, priorites;
        std::array<int, 4> recherche, etat;
    };
    const Cas cas[] = {
        {0,
         {"Groupe 1", "Groupe 2", "Groupe 3", "Groupe 4"},
         {"Groupe 1", "Groupe 2", "Groupe 3", "Groupe 4"},
         {"1", "32", "33", ""},
         {"0.5", "2.5", "1.3", " . "},
         {"", "1", "8", "7"},
         {"05", "", "00", "99"},
         {"0", "1", "2", "3"},
         {0, 1, 2, 0},
         {0, 1, 2, 0}},
        {4,
         {"Groupe 5", "Groupe 6", "Groupe 7", "Groupe 8"},
         {"Groupe 5", "Groupe 6", "Groupe 7", "Groupe 8"},
         {"2", "3", "4", "5"},
         {"0.0", "0.9", "1.0", " . "},
         {"2", "3", "4", "5"},
         {"10", "11", "12", "13"},
         {"4", "5", "6", "7"},
         // A value with no entry selects nothing.
         {1, -1, 0, 1},
         {1, 2, -1, 1}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.premier);
        FParGrDAA& f = ouvre(c.premier);
        EXPECT_EQ(f.Premier_Groupe, c.premier);
        for (size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.Titre[i]->text(), c.titres[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.libel[i]->text(), c.libelles[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.ctsof[i]->text(), c.contacts[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.lgfil[i]->displayText(), c.files[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.gpdeb[i]->text(), c.debordements[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.tpdeb[i]->text(), c.delais[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.prior[i]->text(), c.priorites[static_cast<qsizetype>(i)]);
            EXPECT_EQ(f.repor[i]->text(), QStringLiteral("41200"));
            EXPECT_EQ(f.mrech[i]->currentIndex(), c.recherche[i]);
            EXPECT_EQ(f.fetat[i]->currentIndex(), c.etat[i]);
        }
    }
    // The lists in value order.
    FParGrDAA& f = plat::formInstance<FParGrDAA>()();
    EXPECT_EQ(f.fetat[0]->itemText(0), QStringLiteral("Fermé"));
    EXPECT_EQ(f.fetat[0]->itemText(1), QStringLiteral("Ouvert"));
    EXPECT_EQ(f.mrech[0]->itemText(2), QStringLiteral("Tournant"));
    EXPECT_TRUE(server.received().empty()) << "the page reads nothing";
}

TEST_F(GroupesDAA, EditedBoxesStoreTheirCorrectedValues)
{
    FParGrDAA& f = ouvre(4);
    struct Cas
    {
        const char* nom;
        std::array<QLineEdit*, 4> FParGrDAA::*boite;
        QString tape, montre;
        int16_t Groupe_DAA::*champ;
        int16_t stocke;
        // A number typed that is put right waits for the operator to see
        // it: the press that left the box does not act.
        bool refuse;
    };
    const Cas cas[] = {
        {"queue emptied", &FParGrDAA::lgfil, "", "0.0", &Groupe_DAA::Longueur_File, 0, false},
        {"queue one digit", &FParGrDAA::lgfil, "7", "0.7", &Groupe_DAA::Longueur_File, 7, false},
        {"queue 3.7", &FParGrDAA::lgfil, "3.7", "3.7", &Groupe_DAA::Longueur_File, 37, false},
        {"overflow 9", &FParGrDAA::gpdeb, "9", "8", &Groupe_DAA::Groupe_Debordement, 7, true},
        {"overflow 0", &FParGrDAA::gpdeb, "0", "1", &Groupe_DAA::Groupe_Debordement, 0, true},
        {"overflow 3", &FParGrDAA::gpdeb, "3", "3", &Groupe_DAA::Groupe_Debordement, 2, false},
        {"overflow cleared", &FParGrDAA::gpdeb, "", "", &Groupe_DAA::Groupe_Debordement, 255,
         false},
        {"delay emptied", &FParGrDAA::tpdeb, "", "0", &Groupe_DAA::Delai_Debordement, 0, false},
        {"delay 42", &FParGrDAA::tpdeb, "42", "42", &Groupe_DAA::Delai_Debordement, 42, false},
        {"priority emptied", &FParGrDAA::prior, "", "1", &Groupe_DAA::Rang_Priorite, 1, true},
        {"priority 9", &FParGrDAA::prior, "9", "8", &Groupe_DAA::Rang_Priorite, 8, true},
        {"priority 0", &FParGrDAA::prior, "0", "0", &Groupe_DAA::Rang_Priorite, 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Column 1 of page 4 is group 6.
        QLineEdit* boite = (f.*c.boite)[1];
        EXPECT_EQ(Refus_De([&] { edite(f, boite, c.tape); }), c.refuse);
        EXPECT_EQ(boite == f.lgfil[1] ? boite->displayText() : boite->text(), c.montre);
        EXPECT_EQ(groupe(5).*c.champ, c.stocke);
    }

    edite(f, f.libel[2], QStringLiteral("   Accueil"));
    EXPECT_EQ(QByteArray(groupe(6).Libelle_Groupe, 16), QByteArray("Accueil         "));
    edite(f, f.libel[2], QStringLiteral("Service après-vente"));
    EXPECT_EQ(conv_t7300_string(groupe(6).Libelle_Groupe, 16), QStringLiteral("Service après-ve"));
    edite(f, f.repor[2], QStringLiteral("12"));
    EXPECT_EQ(QByteArray(groupe(6).Num_Report, 6), QByteArray("12    "));
    // Nothing else of the group moved.
    EXPECT_EQ(groupe(6).Reserve_G1, 0x1111 + 6);
    EXPECT_EQ(groupe(6).Num_Contact, 3);
}

// A box that the operator only passes through stores nothing, even where
// the box cannot show the value (queue 123, none 255, zero-padded texts).
// A stored value longer than its box's typing shows whole: the box's
// length never cuts it; typing stays limited.
TEST_F(GroupesDAA, StoredValuesShowWhole)
{
    groupe(1).Delai_Debordement = 120;
    groupe(2).Groupe_Debordement = 19;
    groupe(3).Rang_Priorite = 12;
    FParGrDAA& f = ouvre(0);
    EXPECT_EQ(f.tpdeb[1]->text(), QStringLiteral("120"));
    EXPECT_EQ(f.gpdeb[2]->text(), QStringLiteral("20"));
    EXPECT_EQ(f.prior[3]->text(), QStringLiteral("12"));
    f.prior[0]->setText(QString());
    QTest::keyClicks(f.prior[0], QStringLiteral("34"));
    EXPECT_EQ(f.prior[0]->text(), QStringLiteral("3"));
}

TEST_F(GroupesDAA, TabbingThroughAColumnChangesNoByte)
{
    Acd().Par_gen_DAA.Groupes[2].Delai_Debordement = 255;
    Acd().Par_gen_DAA.Groupes[6].Longueur_File = 123;
    const Par_gen_DAA avant = Acd().Par_gen_DAA;
    FParGrDAA& f = ouvre(0);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.libel[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&f] { return f.libel[2]->hasFocus(); }));
    // Down column 2 (group 3, queue 123) and on into column 3 (group 4,
    // queue and overflow 255).
    for (int k = 0; k < 19; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.fetat[3]);
    EXPECT_TRUE(record_inchange(avant));

    // A redraw while a box holds the focus: leaving it is no change either.
    f.lgfil[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&f] { return f.lgfil[2]->hasFocus(); }));
    f.Affiche_data(4);
    EXPECT_EQ(f.lgfil[2]->displayText(), QStringLiteral("1.3"));
    f.lgfil[2]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&f] { return f.lgfil[2]->hasFocus(); }));
    QTest::keyClick(f.lgfil[2], Qt::Key_Tab);
    EXPECT_TRUE(record_inchange(avant));
}

TEST_F(GroupesDAA, ListsStoreOnlyAPickedEntry)
{
    FParGrDAA& f = ouvre(4);
    // Group 6's search mode 7 has no entry: it stays 7 until one is picked.
    f.Affiche_data(0);
    f.Affiche_data(4);
    EXPECT_EQ(groupe(5).Mode_Recherche, 7);
    f.mrech[1]->setCurrentIndex(2);
    f.mrech_Click(1);
    EXPECT_EQ(groupe(5).Mode_Recherche, 2);
    f.fetat[2]->setCurrentIndex(0);
    f.fetat_Click(2);
    EXPECT_EQ(Acd().Par_gen_DAA.Etat_Force_Groupe[6], 0);
}

// Apply writes the whole record with the groups' section; an open frame's
// edits are not part of it.
TEST_F(GroupesDAA, ApplyWritesSectionOneWithoutTheOpenFrame)
{
    FParGrDAA& f = ouvre(4);
    edite(f, f.prior[1], QStringLiteral("3"));
    f.Command2_Click(1);
    ASSERT_TRUE(f.SSPanel2->isVisible());
    edite(f, f.THeure[0], QStringLiteral("0700"));
    f.Boutons_Click(2);
    std::vector<Bloc_Echange> ecrits;
    for (const Bloc_Echange& b : server.received())
        if (b.Entete.Code_Requete == Req_Ecr_Par_Gen_DAA)
            ecrits.push_back(b);
    ASSERT_EQ(ecrits.size(), 2u);
    Par_gen_DAA ecrit{};
    Rd_Par_gen_DAA_b(ecrits[0], ecrit);
    Rd_Par_gen_DAA2_b(ecrits[1], ecrit);
    // Each part carries the record as it stands, and nothing after it in
    // its whole block.
    const auto* rec = reinterpret_cast<const uint8_t*>(&Acd().Par_gen_DAA);
    const int tailles[2] = {Taille_Par_gen_DAA_1, Taille_Par_gen_DAA_2};
    for (int i = 0; i < 2; ++i) {
        const Bloc_Echange& b = ecrits[static_cast<size_t>(i)];
        EXPECT_EQ(b.Entete.Index_Debut, i + 1);
        EXPECT_EQ(b.Entete.Nb_Max, Section_Groupes);
        EXPECT_EQ(std::memcmp(b.Data, rec + (i == 0 ? 0 : Taille_Par_gen_DAA_1), tailles[i]), 0);
        const uint8_t* octets = b.octets();
        EXPECT_TRUE(std::all_of(octets + Taille_Entete + tailles[i], octets + Taille_Bloc,
                                [](uint8_t o) { return o == 0; }));
    }
    EXPECT_EQ(ecrit.Groupes[5].Rang_Priorite, 3);
    EXPECT_EQ(ecrit.Groupes[5].Plage_Ouverture[0].Heures[0], 8) << "the frame is not stored";
    EXPECT_TRUE(f.SSPanel2->isVisible());
    // A page shown again closes the frame unstored.
    f.Affiche_data(4);
    EXPECT_FALSE(f.SSPanel2->isVisible());
    EXPECT_EQ(groupe(5).Plage_Ouverture[0].Heures[0], 8);
}

// ---- Opening hours and closing days -------------------------------------

TEST_F(GroupesDAA, OpeningHoursAndClosingDays)
{
    FParGrDAA& f = ouvre(0);
    f.Command2_Click(2);
    EXPECT_EQ(f.Groupe_Courant, 2);
    EXPECT_EQ(f.Label5->text(), QStringLiteral("Critères d'ouverture du groupe n° 3"));
    EXPECT_EQ(f.THeure[1]->text(), QStringLiteral("10:30"));
    EXPECT_EQ(f.JFjj[0]->text(), QStringLiteral("25"));
    EXPECT_TRUE(f.JFaa[0]->text().isEmpty());
    EXPECT_TRUE(f.JFjj[1]->text().isEmpty());

    // A text put back is a refusal, with a beep or without a word.
    struct Cas
    {
        const char* nom;
        QLineEdit* boite;
        QString tape, montre;
        int beeps;
        bool refuse;
    };
    const Cas cas[] = {
        {"2400", f.THeure[4], "24:00", "08:30", 1, true},
        {"2359", f.THeure[5], "23:59", "23:59", 0, false},
        {"0860", f.THeure[6], "08:60", "12:30", 1, true},
        {"in part", f.THeure[7], "12:3", "14:30", 1, true},
        {"emptied", f.THeure[8], "", ":", 0, false},
        {"day 0", f.JFjj[0], "0", "25", 0, true},
        {"day 32", f.JFjj[0], "32", "25", 0, true},
        {"month 13", f.JFmm[0], "13", "12", 0, true},
        {"year 5", f.JFaa[1], "5", "2005", 0, false},
        {"year 99", f.JFaa[2], "99", "2099", 0, false},
        {"year 1999", f.JFaa[2], "1999", "2099", 0, true},
        {"year 3000", f.JFaa[2], "3000", "2099", 0, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const int beeps = hooks.beeps;
        EXPECT_EQ(Refus_De([&] { edite(f, c.boite, c.tape); }), c.refuse);
        EXPECT_EQ(c.boite->text(), c.montre);
        EXPECT_EQ(hooks.beeps - beeps, c.beeps);
    }
    edite(f, f.JFmm[1], QStringLiteral("2"));
    edite(f, f.JFjj[3], QStringLiteral("31"));
    edite(f, f.JFmm[3], QStringLiteral("2"));
    edite(f, f.JFlib[3], QStringLiteral("  Pont"));
    // Nothing reaches the record before the frame's Ok or Apply.
    EXPECT_EQ(groupe(2).Plage_Ouverture[1].Minutes[1], 30);

    const Jour_Ferme_DAA apres_15 = groupe(2).Jour_Ferme[20];
    f.BoutonCO_Click(2);
    EXPECT_TRUE(f.SSPanel2->isVisible());
    const Groupe_DAA& g = groupe(2);
    EXPECT_EQ(g.Plage_Ouverture[1].Heures[0], 8);
    EXPECT_EQ(g.Plage_Ouverture[1].Heures[1], 23);
    EXPECT_EQ(g.Plage_Ouverture[1].Minutes[1], 59);
    EXPECT_EQ(g.Plage_Ouverture[2].Heures[0], 255);
    EXPECT_EQ(g.Plage_Ouverture[2].Minutes[0], 255);
    // A row without a day is empty whatever its month and year.
    EXPECT_EQ(g.Jour_Ferme[1].Jour, 255);
    EXPECT_EQ(g.Jour_Ferme[1].Mois, 2);
    EXPECT_EQ(g.Jour_Ferme[1].Annee, 2005);
    EXPECT_EQ(static_cast<uint16_t>(g.Jour_Ferme[0].Annee), 65535);
    // Day and month are not compared: 31 February stands as typed.
    EXPECT_EQ(g.Jour_Ferme[3].Jour, 31);
    EXPECT_EQ(g.Jour_Ferme[3].Mois, 2);
    EXPECT_EQ(QByteArray(g.Jour_Ferme[3].Libelle_Jour, 16), QByteArray("Pont            "));
    // An untouched label keeps its bytes; rows 16 to 24 are not the frame's.
    EXPECT_EQ(QByteArray(g.Jour_Ferme[0].Libelle_Jour, 16),
              QByteArray("Noel\0\0\0\0\0\0\0\0\0\0\0\0", 16));
    EXPECT_EQ(std::memcmp(&g.Jour_Ferme[20], &apres_15, sizeof apres_15), 0);

    // Cancel forgets the edits: the next opening shows the record.
    edite(f, f.THeure[0], QStringLiteral("06:00"));
    f.BoutonCO_Click(1);
    EXPECT_FALSE(f.SSPanel2->isVisible());
    f.Command2_Click(2);
    EXPECT_EQ(f.THeure[0]->text(), QStringLiteral("08:30"));
    EXPECT_TRUE(f.THeure[8]->text() == QStringLiteral(":"));
}

// ---- Waiting options and call handling -------------------------------------

TEST_F(GroupesDAA, WaitingOptionsOfTheOrdinaryConsole)
{
    groupe(1).Rang_File = 1;
    groupe(1).Info_Avancement = 1;
    FParGrDAA& f = ouvre(0);
    f.Command3_Click(1);
    ASSERT_TRUE(f.SSPanel3[0]->isVisible());
    EXPECT_FALSE(f.SSPanel3[1]->isVisible());
    EXPECT_TRUE(f.Chran->isEnabled());
    EXPECT_FALSE(f.dumoy->isEnabled());
    // Unticking diran disables Chran, whose tick is stored as it shows.
    f.diran->click();
    EXPECT_FALSE(f.Chran->isEnabled());
    EXPECT_TRUE(Refus_De([&f] { edite(f, f.dumoy, QStringLiteral("0")); }));
    EXPECT_EQ(f.dumoy->text(), QStringLiteral("120"));
    edite(f, f.dumoy, QStringLiteral("90"));
    f.BoutonOA_Click(0);
    EXPECT_FALSE(f.SSPanel3[0]->isVisible());
    EXPECT_EQ(groupe(1).Rang_File, 0);
    EXPECT_EQ(groupe(1).Info_Avancement, 1);
    EXPECT_EQ(groupe(1).Temps_Attente_Probable, 0);
    EXPECT_EQ(groupe(1).Duree_Moyenne, 90);
}

TEST_F(GroupesDAA, CallHandlingWritesSixDigitsAndAZeroKeepingTheRest)
{
    Session().Mode_DAA = 1;
    Session().Version_Serveur = QStringLiteral("210.3");
    groupe(3).Mode_Dissuasion = 7;
    groupe(3).Mode_Fermeture = 2;
    FParGrDAA& f = ouvre(0);
    EXPECT_EQ(f.Label2[2]->text(), QStringLiteral("Gestion des appels"));
    f.Command3_Click(3);
    ASSERT_TRUE(f.SSPanel3[1]->isVisible());
    EXPECT_FALSE(f.SSPanel3[0]->isVisible());
    EXPECT_TRUE(f.Frame3->isVisibleTo(f.SSPanel3[1]));
    EXPECT_FALSE(f.CkEchapement->isVisibleTo(f.SSPanel3[1]));
    EXPECT_TRUE(f.OptDissuasion[0]->isChecked());
    EXPECT_EQ(f.MBDissuasion[0]->text(), QStringLiteral("555"));
    EXPECT_EQ(f.MBfermeture[0]->text(), QStringLiteral("777777"));
    EXPECT_EQ(f.MBDissuasion[1]->text(), QStringLiteral("300100"));
    EXPECT_TRUE(f.MBDissuasion[1]->isReadOnly());
    EXPECT_TRUE(f.MBEchap[2]->isReadOnly());
    EXPECT_TRUE(f.OptFermeture[1]->isEnabled());

    // Mode 7 was corrected in the record on opening; Cancel keeps that.
    f.BoutonGA_Click(1);
    EXPECT_EQ(groupe(3).Mode_Dissuasion, 0);
    const Groupe_DAA avant = groupe(3);

    // The focus passed through every box of the frame changes nothing: a
    // transfer to a number left empty stays the escape's mode.
    std::memset(groupe(3).Num_Echappement, 0, 7);
    groupe(3).Mode_Echappement = 2;
    f.Command3_Click(3);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(Passe_Par_Tab({f.MBDissuasion[0], f.MBDissuasion[1], f.MBfermeture[0],
                             f.MBfermeture[1], f.MBEchap[0], f.MBEchap[1]}),
              6);
    EXPECT_TRUE(f.OptEchap[2]->isChecked());
    f.BoutonGA_Click(0);
    EXPECT_EQ(groupe(3).Mode_Echappement, 2);
    EXPECT_EQ(groupe(3).Mode_Fermeture, 2);
    EXPECT_EQ(groupe(3).Mode_Dissuasion, 0);

    f.Command3_Click(3);
    f.OptDissuasion[2]->setChecked(true);
    edite(f, f.MBDissuasion[0], QStringLiteral("12"));
    // Emptying the closing number takes its transfer option away.
    ASSERT_TRUE(f.OptFermeture[2]->isChecked());
    edite(f, f.MBfermeture[0], QString());
    EXPECT_TRUE(f.OptFermeture[0]->isChecked());
    EXPECT_FALSE(f.OptFermeture[2]->isEnabled());
    f.OptEchap[1]->setChecked(true);
    f.BoutonGA_Click(2);
    const Groupe_DAA& g = groupe(3);
    EXPECT_EQ(g.Mode_Dissuasion, 2);
    EXPECT_EQ(QByteArray(g.Num_Dissuasion, 7), QByteArray("12    \0", 7));
    EXPECT_EQ(std::memcmp(g.Num_Dissuasion + 7, avant.Num_Dissuasion + 7, 17), 0);
    EXPECT_EQ(g.Mode_Fermeture, 0);
    EXPECT_EQ(QByteArray(g.Num_Fermeture, 7), QByteArray("      \0", 7));
    EXPECT_EQ(std::memcmp(g.Num_Fermeture + 7, avant.Num_Fermeture + 7, 17), 0);
    EXPECT_EQ(g.Mode_Echappement, 1);
    EXPECT_EQ(std::memcmp(g.Num_Echappement + 7, avant.Num_Echappement + 7, 26), 0);
    EXPECT_EQ(std::memcmp(g.Num_BV_Groupe, avant.Num_BV_Groupe, 15), 0);
}

// The three transfer numbers of a group: `debut`, then `reste` to the end
// of each field.
void Numeros(Groupe_DAA& g, const QByteArray& debut, char reste)
{
    const auto remplit = [&](char* champ, size_t taille) {
        std::memset(champ, reste, taille);
        std::memcpy(champ, debut.constData(), std::min(taille, static_cast<size_t>(debut.size())));
    };
    remplit(g.Num_Dissuasion, sizeof g.Num_Dissuasion);
    remplit(g.Num_Fermeture, sizeof g.Num_Fermeture);
    remplit(g.Num_Echappement, sizeof g.Num_Echappement);
}

// Each frame opened on a group whose stored values its boxes show other
// than they would store them (numbers past six characters or not ended by
// a zero byte, closing days out of range, ticks other than 1), then the
// focus passed through every box, or some boxes edited, and the frame's Ok:
// the record holds what was read but the boxes edited.
TEST_F(GroupesDAA, AFramesOkKeepsWhatTheOperatorDidNotChange)
{
    enum class Cadre
    {
        Ouverture,
        Attente,
        Gestion
    };
    const auto jours = [](Groupe_DAA& g) {
        const int16_t rangs[][3] = {
            {32, 13, 1999}, {0, 0, 0}, {-1, 120, -2}, {255, 5, 2000}, {120, 255, 12345}};
        for (size_t i = 0; i < std::size(rangs); ++i)
            g.Jour_Ferme[i + 1] = {rangs[i][0], rangs[i][1], rangs[i][2], {}};
        g.Plage_Ouverture[0].Heures[1] = 100;
        g.Plage_Ouverture[0].Heures[2] = 255;
        g.Plage_Ouverture[0].Minutes[2] = 7;
    };
    const auto coches = [](Groupe_DAA& g) {
        g.Rang_File = 2;
        g.Temps_Attente_Probable = -1;
        g.Info_Avancement = 5;
    };
    const auto rien = [](FParGrDAA&) {};
    const auto inchange = [](Groupe_DAA&) {};
    struct Cas
    {
        const char* nom;
        Cadre cadre;
        std::function<void(Groupe_DAA&)> seme;
        std::function<void(FParGrDAA&)> edite;
        std::function<void(Groupe_DAA&)> attendu;
    };
    const Cas cas[] = {
        {"numbers of eight digits", Cadre::Gestion,
         [](Groupe_DAA& g) { Numeros(g, "12345678", ' '); }, rien, inchange},
        {"numbers ended by a blank", Cadre::Gestion,
         [](Groupe_DAA& g) { Numeros(g, "12    ", ' '); }, rien, inchange},
        {"numbers ended by zero bytes", Cadre::Gestion,
         [](Groupe_DAA& g) { Numeros(g, "555", '\0'); }, rien, inchange},
        {"numbers erased", Cadre::Gestion, [](Groupe_DAA& g) { Numeros(g, "", '\xFF'); }, rien,
         inchange},
        {"numbers with blanks and letters", Cadre::Gestion,
         [](Groupe_DAA& g) { Numeros(g, " 12AB5678", 'x'); }, rien, inchange},
        {"a number typed back, another typed", Cadre::Gestion,
         [](Groupe_DAA& g) { Numeros(g, "12345678", ' '); },
         [](FParGrDAA& f) {
             edite(f, f.MBDissuasion[0], QStringLiteral("123456"));
             edite(f, f.MBfermeture[0], QStringLiteral("42"));
         },
         [](Groupe_DAA& g) { std::memcpy(g.Num_Fermeture, "42    \0", 7); }},
        {"closing days out of range", Cadre::Ouverture, jours, rien, inchange},
        {"closing days edited", Cadre::Ouverture, jours,
         [](FParGrDAA& f) {
             edite(f, f.JFjj[1], QStringLiteral("15"));
             edite(f, f.JFaa[2], QString());
             edite(f, f.JFmm[3], QStringLiteral("7"));
         },
         [](Groupe_DAA& g) {
             g.Jour_Ferme[1].Jour = 15;
             g.Jour_Ferme[2].Annee = -1;
             g.Jour_Ferme[3].Mois = 7;
         }},
        {"ticks of 2, -1 and 5", Cadre::Attente, coches, rien, inchange},
        {"the queue's rank unticked", Cadre::Attente, coches,
         [](FParGrDAA& f) { f.diran->click(); }, [](Groupe_DAA& g) { g.Rang_File = 0; }},
    };
    Session().Version_Serveur = QStringLiteral("210.3");
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Acd().Par_gen_DAA = Record_Groupes();
        c.seme(groupe(0));
        Par_gen_DAA attendu = Acd().Par_gen_DAA;
        c.attendu(attendu.Groupes[0]);
        Session().Mode_DAA = c.cadre == Cadre::Gestion ? 1 : 0;
        FParGrDAA& f = ouvre(0);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        std::vector<QLineEdit*> boites;
        if (c.cadre == Cadre::Ouverture) {
            f.Command2_Click(0);
            for (const auto* famille : {&f.JFjj, &f.JFmm, &f.JFaa, &f.JFlib})
                boites.insert(boites.end(), famille->begin(), famille->end());
            boites.insert(boites.begin(), f.THeure.begin(), f.THeure.end());
        } else {
            f.Command3_Click(0);
            boites =
                c.cadre == Cadre::Attente
                    ? std::vector<QLineEdit*>{f.dumoy}
                    : std::vector<QLineEdit*>{f.MBDissuasion[0], f.MBfermeture[0], f.MBEchap[0]};
        }
        EXPECT_EQ(Passe_Par_Tab(boites), static_cast<int>(boites.size()));
        c.edite(f);
        switch (c.cadre) {
        case Cadre::Ouverture:
            f.BoutonCO_Click(0);
            break;
        case Cadre::Attente:
            f.BoutonOA_Click(0);
            break;
        case Cadre::Gestion:
            f.BoutonGA_Click(0);
            break;
        }
        EXPECT_TRUE(record_inchange(attendu));
    }
}

TEST_F(GroupesDAA, EscapeByMajorServerVersion)
{
    Session().Mode_DAA = 1;
    struct Cas
    {
        const char* version;
        bool options;
        int16_t stocke, corrige;
    };
    // Below 200 (or no "." at all) the escape is the check box, and a mode
    // of 2 is corrected to 0.
    const Cas cas[] = {{"150.2", false, 2, 0}, {"210.3", true, 2, 2}, {"300", false, 2, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.version);
        Session().Version_Serveur = QString::fromLatin1(c.version);
        groupe(0).Mode_Echappement = c.stocke;
        FParGrDAA& f = ouvre(0);
        f.Command3_Click(0);
        EXPECT_EQ(f.Frame3->isVisibleTo(f.SSPanel3[1]), c.options);
        EXPECT_EQ(f.CkEchapement->isVisibleTo(f.SSPanel3[1]), !c.options);
        EXPECT_EQ(groupe(0).Mode_Echappement, c.corrige);
        if (!c.options) {
            f.CkEchapement->setChecked(true);
            f.BoutonGA_Click(0);
            EXPECT_EQ(groupe(0).Mode_Echappement, 1);
            f.Command3_Click(0);
            f.CkEchapement->setChecked(false);
            f.BoutonGA_Click(0);
            EXPECT_EQ(groupe(0).Mode_Echappement, 0);
        }
    }
}

TEST_F(GroupesDAA, NoGroupMailboxDisablesItsOptions)
{
    Session().Mode_DAA = 1;
    Session().Version_Serveur = QStringLiteral("150.2");
    std::memset(groupe(4).Num_BV_Groupe, ' ', 15);
    FParGrDAA& f = ouvre(4);
    f.Command3_Click(0);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             f.OptDissuasion[1], f.OptFermeture[1], f.OptEchap[1], f.CkEchapement})
        EXPECT_FALSE(b->isEnabled());
}

// A transfer number that its leave puts right stops the press that left
// it, as any correction does: non-digits (which the box's keys never type,
// but a text put there may hold) are cut away with a beep each, the digits
// kept; an emptied number takes away a transfer that was chosen. Digits
// typed, or a number emptied with another handling chosen, go on.
TEST_F(GroupesDAA, ATransferNumberPutRightStopsThePress)
{
    Session().Mode_DAA = 1;
    Session().Version_Serveur = QStringLiteral("210.3");
    groupe(3).Mode_Dissuasion = 0;
    groupe(3).Mode_Fermeture = 2;
    struct Cas
    {
        const char* nom;
        std::array<QLineEdit*, 2> FParGrDAA::*numero;
        std::array<QRadioButton*, 3> FParGrDAA::*options;
        const char* tape;
        const char* montre;
        int option;
        int bips;
        bool refuse;
    };
    const Cas cas[] = {
        {"12a4", &FParGrDAA::MBDissuasion, &FParGrDAA::OptDissuasion, "12a4", "12", 0, 2, true},
        {"digits", &FParGrDAA::MBfermeture, &FParGrDAA::OptFermeture, "4321", "4321", 2, 0, false},
        {"emptied, the transfer chosen", &FParGrDAA::MBfermeture, &FParGrDAA::OptFermeture, "", "",
         0, 0, true},
        {"emptied, no transfer chosen", &FParGrDAA::MBDissuasion, &FParGrDAA::OptDissuasion, "", "",
         0, 0, false},
    };
    FParGrDAA& f = ouvre(0);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        f.Command3_Click(3);
        QLineEdit* numero = (f.*c.numero)[0];
        const int bips = hooks.beeps;
        EXPECT_EQ(Refus_De([&] { edite(f, numero, QString::fromLatin1(c.tape)); }), c.refuse);
        EXPECT_EQ(numero->text(), QString::fromLatin1(c.montre));
        EXPECT_TRUE((f.*c.options)[static_cast<size_t>(c.option)]->isChecked());
        EXPECT_EQ(hooks.beeps - bips, c.bips);
        // Annuler: the record keeps what it held for the next case.
        f.BoutonGA_Click(1);
    }
}

} // namespace
