// The deletion dialog of the campaign screens against vsemu: what request
// 244 carries, what the operator is told, and whether the server's file is
// gone or kept.

#include "support/ConsoleFixture.h"

#include <cstring>

#include <QFile>

#include "campaigns/FAAPsupp.h"
#include "protocol/Requetes.h"
#include "session/Erreurs.h"
#include "support/Events.h"

namespace {

class CampagneSuppressionE2E : public ConsoleFixture
{
protected:
    bool existe(const QString& chemin) const { return QFile::exists(emu->ftpRoot() + chemin); }
};

TEST_F(CampagneSuppressionE2E, OuiDeletesTheFileUnlessTheServerRefuses)
{
    // FAXPUB is used by no campaign; PROMO by a running one, which the
    // server keeps it for.
    const struct
    {
        const char* faute;
        const char* tag;
        int bouton;
        const char* fichier;
        int16_t type;
        const char* reponse;
        bool garde;
        int32_t refus; // the refusal shown; 0: none
    } cas[] = {
        {"", "DESCFAXPUB", 1, "/DESCR/FAXPUB", 0, "1", true, 0},
        {"", "DESCFAXPUB", 0, "/DESCR/FAXPUB", 0, "0", false, 0},
        {"refuse:244,65511", "DESCFAXPUB", 0, "/DESCR/FAXPUB", 0, "1", true, 65511},
        {"", "LISTVIP.lst", 1, "/LISTES/VIP.lst", 1, "1", true, 0},
        {"", "LISTVIP.lst", 0, "/LISTES/VIP.lst", 1, "0", false, 0},
        {"refuse:244,65511", "LISTVIP.lst", 0, "/LISTES/VIP.lst", 1, "1", true, 65511},
        {"", "DESCPROMO", 0, "/DESCR/PROMO", 0, "1", true, 0xFFFE},
        // A doubled answer is the same deletion, answered once.
        {"double:244", "LISTVIP.lst", 0, "/LISTES/VIP.lst", 1, "0", false, 0},
        // 244's answer carries no data: half of it is the whole answer,
        // the deletion accepted.
        {"cut:244", "LISTVIP.lst", 0, "/LISTES/VIP.lst", 1, "0", false, 0},
        {"cut:244", "DESCFAXPUB", 0, "/DESCR/FAXPUB", 0, "0", false, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.tag) + (c.bouton == 0 ? " Oui " : " Non ") + c.faute);
        const QString faute = QString::fromLatin1(c.faute);
        ASSERT_NO_FATAL_FAILURE(startDemo(faute.isEmpty() ? QStringList() : QStringList{faute}));
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("3000")));
        ASSERT_TRUE(existe(QString::fromLatin1(c.fichier)));
        hooks.shown.clear();

        FAAPsupp& d = plat::formInstance<FAAPsupp>()();
        d.Tag = QString::fromLatin1(c.tag);
        EXPECT_TRUE(dansDialogue<FAAPsupp>([&d] { d.Show(true); },
                                           [&c](FAAPsupp& f) { f.Bouton_Click(c.bouton); }));
        EXPECT_EQ(d.Tag, QString::fromLatin1(c.reponse));
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(existe(QString::fromLatin1(c.fichier)), c.garde);

        const auto requetes = journal(Req_Supprime);
        if (c.bouton == 1) {
            EXPECT_TRUE(requetes.empty());
        } else {
            ASSERT_EQ(requetes.size(), 1u);
            EXPECT_EQ(requetes[0].Type_Objet, c.type);
            const QByteArray nom = QByteArray(c.tag).mid(4);
            QByteArray attendu(32, '\0');
            attendu.replace(0, nom.size(), nom);
            EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(requetes[0].Nom_Requete), 32),
                      attendu);
        }
        if (c.refus != 0) {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_EQ(hooks.shown[0].text, Texte_Erreur(c.refus));
            EXPECT_EQ(d.haut_label(), 960) << "no fall for a refusal";
        } else {
            EXPECT_TRUE(hooks.shown.empty());
        }
        EXPECT_EQ(hooks.programEnds, 0);
        unloadAndFlush<FAAPsupp>();
    }
}

} // namespace
