// The call-list entries of a descriptor against vsemu: a list added through
// the entry dialog reaches the server's descriptor file with OK.

#include "support/ConsoleFixture.h"

#include "campaigns/VEREDesc.h"
#include "campaigns/VEREPlst.h"
#include "protocol/Campagne.h"
#include "protocol/Texte.h"
#include "support/Events.h"

namespace {

class VEREPlstE2E : public ConsoleFixture
{
};

TEST_F(VEREPlstE2E, AListAddedThroughTheDialogIsWrittenWithTheDescriptor)
{
    connecte(QStringLiteral("3000"));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    VEREDesc& f = plat::formInstance<VEREDesc>()();
    f.Show();
    f.Text1->setText(QStringLiteral("PROMO"));
    ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("PROMO")), 0);
    ASSERT_EQ(f.Nb_Listes_Desc, 2);

    QString libelle;
    ASSERT_TRUE(dansDialogue<VEREPlst>([&] { f.SSCgest_Click(1); },
                                       [&](VEREPlst& d) {
                                           d.Champ_GotFocus(d.MaskEdBox1);
                                           d.MaskEdBox1->setText(QStringLiteral("ASTREINT.lst"));
                                           d.Champ_LostFocus(d.MaskEdBox1);
                                           libelle = d.Label6->text().trimmed();
                                           d.SSOtyp[2]->click();
                                           d.Valide_Liste_Desc(0);
                                       }));
    EXPECT_FALSE(libelle.isEmpty());
    EXPECT_FALSE(libelle.startsWith(u'*'));
    ASSERT_EQ(f.Nb_Listes_Desc, 3);
    EXPECT_EQ(f.FGdsc_lst->item(2, 0)->text(), QStringLiteral("ASTREINT.lst"));
    EXPECT_EQ(f.FGdsc_lst->item(2, 1)->text(), libelle);

    f.SSCval_Click(0);
    Descr d{};
    int nb = 0;
    ASSERT_EQ(Lit_Descr(serverContent(QStringLiteral("DESCR/PROMO")), d, nb),
              Refus_Campagne::Aucun);
    ASSERT_EQ(nb, 3);
    EXPECT_EQ(conv_byte_string(d.Listes[0].Nom_Liste, Largeur_Nom_Campagne),
              QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(conv_byte_string(d.Listes[2].Nom_Liste, Largeur_Nom_Campagne),
              QStringLiteral("ASTREINT.lst"));
    EXPECT_EQ(d.Listes[2].Type_Liste, 3);
    EXPECT_EQ(d.Listes[2].Appli_Liste, -1);
    EXPECT_EQ(d.Listes[2].Info_Liste, -1);
}

} // namespace
