// The call-list entries of a descriptor against vsemu: a list added through
// the entry dialog reaches the server's descriptor file with OK.

#include "support/ConsoleFixture.h"

#include "campaigns/VEREDesc.h"
#include "campaigns/VEREPlst.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "support/Events.h"

namespace {

// Works the descriptor editor and its call-list dialog through their own handlers, then compares
// the form with what the server holds or was asked. Both tests begin with ouvrePromo, which leaves
// two lists loaded, so a list added in the dialog takes index 2.
class VEREPlstE2E : public ConsoleFixture
{
protected:
    // The descriptor editor on the demo's PROMO, which has two call lists.
    VEREDesc& ouvrePromo()
    {
        connecte(QStringLiteral("3000"));
        compteFtp();
        QDir().mkpath(Session().Path_Temp);
        VEREDesc& f = plat::formInstance<VEREDesc>()();
        f.Show();
        f.Text1->setText(QStringLiteral("PROMO"));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void
        // and this one returns the form; a failed load does not stop the calling test.
        EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("PROMO")), 0);
        EXPECT_EQ(f.Nb_Listes_Desc, 2);
        return f;
    }
};

TEST_F(VEREPlstE2E, AListAddedThroughTheDialogIsWrittenWithTheDescriptor)
{
    VEREDesc& f = ouvrePromo();

    QString libelle;
    ASSERT_TRUE(dansDialogue<VEREPlst>([&] { f.SSCgest_Click(1); },
                                       [&](VEREPlst& d) {
                                           // setText moves no focus, so the two focus handlers are
                                           // called by hand around it. Label6 is read after the
                                           // second one.
                                           d.Champ_GotFocus(d.MaskEdBox1);
                                           d.MaskEdBox1->setText(QStringLiteral("ASTREINT.lst"));
                                           d.Champ_LostFocus(d.MaskEdBox1);
                                           libelle = d.Label6->text().trimmed();
                                           // The descriptor stores the button's index plus one:
                                           // index 2 comes back as Type_Liste 3 below.
                                           d.SSOtyp[2]->click();
                                           d.Valide_Liste_Desc(0);
                                       }));
    EXPECT_FALSE(libelle.isEmpty());
    EXPECT_FALSE(libelle.startsWith(u'*'));
    ASSERT_EQ(f.Nb_Listes_Desc, 3);
    EXPECT_EQ(f.FGdsc_lst->item(2, 0)->text(), QStringLiteral("ASTREINT.lst"));
    EXPECT_EQ(f.FGdsc_lst->item(2, 1)->text(), libelle);

    // Until this click the added list has been checked in the form alone; the lines below read
    // DESCR/PROMO back from the server.
    f.SSCval_Click(0);
    Descr d{};
    int nb = 0;
    ASSERT_EQ(Lit_Descr(serverContent(QStringLiteral("DESCR/PROMO")), d, nb),
              Refus_Campagne::Aucun);
    // Fatal on a wrong count, so Listes[2] is examined when a third entry was really decoded.
    ASSERT_EQ(nb, 3);
    EXPECT_EQ(conv_byte_string(d.Listes[0].Nom_Liste, Largeur_Nom_Campagne),
              QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(conv_byte_string(d.Listes[2].Nom_Liste, Largeur_Nom_Campagne),
              QStringLiteral("ASTREINT.lst"));
    EXPECT_EQ(d.Listes[2].Type_Liste, 3);
    EXPECT_EQ(d.Listes[2].Appli_Liste, -1);
    EXPECT_EQ(d.Listes[2].Info_Liste, -1);
}

// A list name the operator types that no list file of the server can bear
// is refused in the field, as an unknown name is: a beep, the name before
// back, and nothing asked of the server.
TEST_F(VEREPlstE2E, ATypedNameNoListFileCanBearIsNotAskedFor)
{
    VEREDesc& f = ouvrePromo();

    // What is seen after one refused name; bips and demandes are running totals, not counts for
    // that name.
    struct Vu
    {
        QString texte;
        int bips;
        size_t demandes;
    };
    const QStringList noms{QStringLiteral("../XX"), QStringLiteral("..\\prx\\7"),
                           QStringLiteral("A?"),    QStringLiteral("A*"),
                           QStringLiteral("Łista"), QStringLiteral("MA LISTE")};
    std::vector<Vu> vus;
    size_t avant = 0;
    int bips = 0;
    ASSERT_TRUE(dansDialogue<VEREPlst>(
        [&] { f.SSCgest_Click(1); },
        [&](VEREPlst& d) {
            // An accepted name comes first: it gives the field a value to go back to and proves
            // that a good name does send a request.
            d.Champ_GotFocus(d.MaskEdBox1);
            d.MaskEdBox1->setText(QStringLiteral("CLIENTS.lst"));
            d.Champ_LostFocus(d.MaskEdBox1);
            avant = journal(Req_Lect_Liste).size();
            bips = hooks.beeps;
            for (const QString& nom : noms) {
                d.Champ_GotFocus(d.MaskEdBox1);
                d.MaskEdBox1->setText(nom);
                d.Champ_LostFocus(d.MaskEdBox1);
                vus.push_back({d.MaskEdBox1->text(), hooks.beeps, journal(Req_Lect_Liste).size()});
            }
            d.Valide_Liste_Desc(1);
        }));
    ASSERT_EQ(vus.size(), static_cast<size_t>(noms.size()));
    ASSERT_GT(avant, 0u) << "the name accepted was asked for";
    for (size_t i = 0; i < vus.size(); ++i) {
        SCOPED_TRACE(noms[static_cast<qsizetype>(i)].toStdString());
        EXPECT_EQ(vus[i].texte, QStringLiteral("CLIENTS.lst"));
        // One more beep per name: from a base of b, the first name gives b + 1 and the sixth b +
        // 6.
        EXPECT_EQ(vus[i].bips, bips + static_cast<int>(i) + 1);
        EXPECT_EQ(vus[i].demandes, avant) << "nothing sent";
    }
    EXPECT_EQ(f.Nb_Listes_Desc, 2) << "cancelled";
}

} // namespace
