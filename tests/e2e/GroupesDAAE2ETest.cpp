// The ACD groups page in the object window against vsemu's demo server:
// group 6 edited on the "grp2" tab, its opening hours through their frame,
// then Apply writes both parts with the groups' section and the server
// keeps every byte the page did not change as it was seeded.

#include "support/AcdFixture.h"

#include <cstring>

#include "acd/Acd.h"
#include "acd/FParGrDAA.h"
#include "protocol/Requetes.h"
#include "voicemail/FMVParent_BV.h"

namespace {

constexpr int Groupe_6 = 2158 + 5 * 792;

class GroupesDAAE2E : public AcdFixture
{
};

TEST_F(GroupesDAAE2E, ApplyOnGrp2AfterEditingGroup6)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    const QByteArray seme = acdBytes();
    ASSERT_EQ(seme.size(), Taille_Par_gen_DAA);

    Session().Mode_DAA = 0;
    Session().Type_Objet_Courant = Mode_Parametres_DAA;
    FMVParent_BV& fenetre = plat::formInstance<FMVParent_BV>()();
    fenetre.show();
    // The general page reads the record as the window opens.
    ASSERT_TRUE(Acd().Lu);
    ASSERT_EQ(journal(Req_Lect_Par_Gen_DAA).size(), 2u);

    int grp2 = -1;
    for (int i = 0; i < fenetre.TabStripDAA->count(); ++i)
        if (fenetre.TabStripDAA->tabData(i).toString() == QLatin1String("grp2"))
            grp2 = i;
    ASSERT_GE(grp2, 0);
    fenetre.TabStripDAA->setCurrentIndex(grp2);
    auto* page = dynamic_cast<FParGrDAA*>(fenetre.page_DAA(QStringLiteral("grp2")));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisibleTo(&fenetre));
    EXPECT_EQ(page->Titre[1]->text(), QStringLiteral("Groupe 6"));
    EXPECT_EQ(page->libel[1]->text(), QStringLiteral("Social"));

    const auto edite = [page](QLineEdit* champ, const QString& texte) {
        page->Champ_GotFocus(champ);
        champ->setText(texte);
        page->Champ_LostFocus(champ);
    };
    edite(page->libel[1], QStringLiteral("Ventes"));
    edite(page->prior[1], QStringLiteral("3"));
    // Tuesday's first opening through the frame, stored by its Ok.
    page->Command2_Click(1);
    edite(page->THeure[4], QStringLiteral("07:15"));
    page->BoutonCO_Click(0);
    page->Boutons_Click(2);
    EXPECT_TRUE(hooks.shown.empty());

    const auto ecritures = journal(Req_Ecr_Par_Gen_DAA);
    ASSERT_EQ(ecritures.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ecritures[static_cast<size_t>(i)].Index_Debut, i + 1);
        EXPECT_EQ(ecritures[static_cast<size_t>(i)].Nb_Max, Section_Groupes);
    }
    EXPECT_FALSE(fenetre.isUnloaded()) << "Apply keeps the window";

    // What the server holds: the seed with the three edits, nothing else.
    Par_gen_DAA attendu{};
    std::memcpy(&attendu, seme.constData(), sizeof attendu);
    Groupe_DAA& g6 = attendu.Groupes[5];
    std::memcpy(g6.Libelle_Groupe, "Ventes          ", 16);
    g6.Rang_Priorite = 3;
    g6.Plage_Ouverture[1].Heures[0] = 7;
    g6.Plage_Ouverture[1].Minutes[0] = 15;
    // The general tab, shown as the window opens, keeps no dissuasion
    // channels on a server whose major version is below 200 (the demo's).
    attendu.Voies_Dissuasion = 0;
    const QByteArray apres = acdBytes();
    EXPECT_EQ(apres, QByteArray(reinterpret_cast<const char*>(&attendu), sizeof attendu));
    EXPECT_EQ(apres.mid(Groupe_6 + 640, 16), QByteArray("Ventes          "));
    // Closing days 16 to 24, the mailbox number and the reserves as seeded.
    const int jours_16_24 = Groupe_6 + 112 + 15 * 22;
    EXPECT_EQ(apres.mid(jours_16_24, 9 * 22), seme.mid(jours_16_24, 9 * 22));
    EXPECT_EQ(apres.mid(Groupe_6 + 744, 15), seme.mid(Groupe_6 + 744, 15));
    EXPECT_EQ(apres.mid(Groupe_6 + 662, 6), seme.mid(Groupe_6 + 662, 6));
}

} // namespace
