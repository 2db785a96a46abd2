// The campaign screens' dialogs: the missing-file dialog and the deletion
// dialog with its request 244 and its bin.

#include "support/ScriptedSession.h"

#include <cstring>

#include <QTest>

#include "campaigns/FAAPcred.h"
#include "campaigns/FAAPsupp.h"
#include "platform/Twips.h"
#include "protocol/Requetes.h"
#include "session/Erreurs.h"
#include "session/Fenetres.h"

namespace {

QImage Image_De(const QLabel* l)
{
    return l->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage Image_De(const char* ressource)
{
    return Image_Ressource(QString::fromLatin1(ressource))
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

using DialoguesCampagne = ScriptedSession;

// Shown modally as its callers show it: the kind's message and picture, the
// name cut to 13 characters, and each button's word; the dialog is left
// hidden and loaded for the caller to unload.
TEST_F(DialoguesCampagne, MissingFileDialogAnswersWithTheWordOfItsButton)
{
    const QString descripteur =
        QStringLiteral("Le fichier descripteur de campagne mentionné ci-dessous est introuvable:");
    const QString liste =
        QStringLiteral("Le fichier liste de numéros d'appel mentionné ci-dessous est introuvable:");
    const struct
    {
        const char* tag;
        const QString& message;
        const char* image;
        const char* nom;
    } cas[] = {
        {"DESCPROMO", descripteur, "g_camp", "PROMO"},
        {"DESCABCDEFGHIJKLM", descripteur, "g_camp", "ABCDEFGHIJKLM"},
        {"LISTCLIENTS.lst", liste, "g_liste", "CLIENTS.lst"},
        {"LISTUNNOMBIENTROPLONG", liste, "g_liste", "UNNOMBIENTROP"},
        // Any other kind is a call list.
        {"XXXXVIP", liste, "g_liste", "VIP"},
    };
    const char* const mots[3] = {"CREER", "IMPOR", "ANNUL"};
    for (const auto& c : cas) {
        for (int bouton = 0; bouton < 3; ++bouton) {
            SCOPED_TRACE(std::string(c.tag) + " " + mots[bouton]);
            FAAPcred& d = plat::formInstance<FAAPcred>()();
            d.Tag = QString::fromLatin1(c.tag);
            EXPECT_TRUE(
                dansDialogue<FAAPcred>([&d] { d.Show(true); },
                                       [&](FAAPcred& f) {
                                           EXPECT_EQ(f.Label1->text(), c.message);
                                           EXPECT_EQ(f.Label2->text(), QString::fromLatin1(c.nom));
                                           EXPECT_EQ(f.image(), QString::fromLatin1(c.image));
                                           EXPECT_EQ(Image_De(f.Image2), Image_De(c.image));
                                           QTest::mouseClick(f.Bouton[bouton], Qt::LeftButton);
                                       }));
            EXPECT_EQ(d.Tag, QString::fromLatin1(mots[bouton]));
            EXPECT_FALSE(d.isVisible());
            EXPECT_TRUE(plat::formInstance<FAAPcred>().loaded());
            EXPECT_EQ(d.Bouton[0]->text(), QStringLiteral("&Créer"));
            EXPECT_EQ(d.Bouton[1]->text(), QStringLiteral("&Importer"));
            EXPECT_EQ(d.Bouton[2]->text(), QStringLiteral("&Annuler"));
            unloadAndFlush<FAAPcred>();
        }
    }
    EXPECT_TRUE(server.received().empty());
}

TEST_F(DialoguesCampagne, MissingFileDialogClosedByItsBoxGivesUp)
{
    FAAPcred& d = plat::formInstance<FAAPcred>()();
    d.Tag = QStringLiteral("LISTVIP");
    EXPECT_TRUE(dansDialogue<FAAPcred>([&d] { d.Show(true); }, [](FAAPcred& f) { f.close(); }));
    EXPECT_EQ(d.Tag, QStringLiteral("ANNUL"));
    EXPECT_TRUE(plat::formInstance<FAAPcred>().loaded());
    EXPECT_FALSE(d.isVisible());
}

// What the name's fall looks like at each tick: the name's top in twips
// while it falls, then the open bin for a longer tick, then the answer.
void Verifie_Chute(FAAPsupp& d)
{
    ASSERT_TRUE(d.Timer1.isActive());
    EXPECT_EQ(d.Timer1.interval(), 100);
    // The fall is driven tick by tick here; the timer is not left to run.
    d.Timer1.stop();
    for (const int haut : {1260, 1560, 1860}) {
        d.Timer1_Timer();
        EXPECT_EQ(d.haut_label(), haut);
        EXPECT_EQ(d.Label2->y(), plat::twips(haut));
        EXPECT_EQ(d.Timer1.interval(), 100);
        EXPECT_FALSE(d.Label2->isHidden());
        EXPECT_TRUE(d.Picture1[1]->isHidden());
        EXPECT_EQ(d.Tag.left(4), d.type() == 0 ? QStringLiteral("DESC") : QStringLiteral("LIST"));
    }
    d.Timer1.start();
    d.Timer1_Timer();
    EXPECT_TRUE(d.Label2->isHidden());
    EXPECT_TRUE(d.Picture1[0]->isHidden());
    EXPECT_FALSE(d.Picture1[1]->isHidden());
    EXPECT_EQ(d.Timer1.interval(), 300);
    EXPECT_TRUE(d.isVisible());
    d.Timer1_Timer();
    EXPECT_FALSE(d.Timer1.isActive());
    EXPECT_EQ(d.Tag, QStringLiteral("0"));
    EXPECT_FALSE(d.isVisible());
}

// Oui and Non, the server accepting or refusing: the request 244 sent, the
// answer, the error shown and the fall of the name.
TEST_F(DialoguesCampagne, DeletionDialogAsksDeletesAndAnswers)
{
    const struct
    {
        const char* tag;
        int bouton;
        bool refuse;
        int16_t type;
        const char* nom;
        const char* reponse;
    } cas[] = {
        {"DESCPROMO", 0, false, 0, "PROMO", "0"},
        {"LISTCLIENTS.lst", 0, false, 1, "CLIENTS.lst", "0"},
        {"DESCABCDEFGHIJKLMNOP", 0, false, 0, "ABCDEFGHIJKLM", "0"},
        {"LISTVIP          ", 0, false, 1, "VIP", "0"},
        {"DESCPROMO", 0, true, 0, "PROMO", "1"},
        {"LISTVIP", 0, true, 1, "VIP", "1"},
        {"DESCPROMO", 1, false, 0, "PROMO", "1"},
        {"LISTVIP", 1, true, 1, "VIP", "1"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.tag) + (c.bouton == 0 ? " Oui" : " Non") +
                     (c.refuse ? " refused" : " accepted"));
        server.clearLog();
        server.stopRefusing();
        if (c.refuse)
            server.refuse(Req_Supprime, 65511);
        hooks.shown.clear();
        FAAPsupp& d = plat::formInstance<FAAPsupp>()();
        d.Tag = QString::fromLatin1(c.tag);
        d.Show();
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Suppression"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Voulez-vous détruire :"));
        EXPECT_EQ(d.Label2->text(), QString::fromLatin1(c.nom));
        EXPECT_EQ(d.type(), c.type);
        EXPECT_EQ(d.Picture2[1]->isHidden(), c.type != 0);
        EXPECT_EQ(d.Picture2[2]->isHidden(), c.type != 1);
        EXPECT_EQ(Image_De(d.Picture2[0]), Image_De("info"));
        EXPECT_EQ(Image_De(d.Picture2[1]), Image_De("g_camp"));
        EXPECT_EQ(Image_De(d.Picture2[2]), Image_De("g_liste"));
        EXPECT_EQ(Image_De(d.Picture1[0]), Image_De("pouboff"));
        EXPECT_EQ(Image_De(d.Picture1[1]), Image_De("poubon"));

        d.Bouton_Click(c.bouton);
        if (c.bouton == 1) {
            EXPECT_TRUE(server.received().empty());
            EXPECT_EQ(d.Tag, QStringLiteral("1"));
            EXPECT_FALSE(d.isVisible());
            EXPECT_FALSE(d.Timer1.isActive());
            unloadAndFlush<FAAPsupp>();
            continue;
        }
        ASSERT_EQ(server.received().size(), 1u);
        const Bloc_Entete& e = server.last();
        EXPECT_EQ(e.Code_Requete, Req_Supprime);
        EXPECT_EQ(e.Type_Objet, c.type);
        EXPECT_EQ(e.Ident_Objet, 0);
        uint8_t nom[32] = {};
        std::memcpy(nom, c.nom, std::strlen(c.nom));
        EXPECT_EQ(std::memcmp(e.Nom_Requete, nom, sizeof nom), 0);
        if (c.refuse) {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_EQ(hooks.shown[0].text, Texte_Erreur(65511));
            EXPECT_FALSE(d.Timer1.isActive());
            EXPECT_FALSE(d.Picture1[0]->isHidden());
            EXPECT_EQ(d.Tag, QStringLiteral("1"));
            EXPECT_FALSE(d.isVisible());
        } else {
            EXPECT_TRUE(hooks.shown.empty());
            Verifie_Chute(d);
        }
        unloadAndFlush<FAAPsupp>();
    }
}

// As its callers show it: modal, and the answer once the name is in the bin,
// the timer left to run.
TEST_F(DialoguesCampagne, DeletionDialogShownModallyReturnsOnceTheNameIsInTheBin)
{
    FAAPsupp& d = plat::formInstance<FAAPsupp>()();
    d.Tag = QStringLiteral("DESCRAPPEL");
    bool fini = false;
    EXPECT_TRUE(dansDialogue<FAAPsupp>(
        [&] {
            d.Show(true);
            fini = true;
        },
        [](FAAPsupp& f) { QTest::mouseClick(f.Bouton[0], Qt::LeftButton); }));
    EXPECT_TRUE(fini);
    EXPECT_EQ(d.Tag, QStringLiteral("0"));
    EXPECT_EQ(d.haut_label(), 1860);
    EXPECT_FALSE(d.Picture1[1]->isHidden());
    EXPECT_EQ(server.count(Req_Supprime), 1);
    EXPECT_TRUE(plat::formInstance<FAAPsupp>().loaded());
}

// The Tag is read at the first showing only; a second showing keeps the
// kind and the name, and the close box answers "Non" unless the name falls.
TEST_F(DialoguesCampagne, DeletionDialogReadsItsTagOnce)
{
    FAAPsupp& d = plat::formInstance<FAAPsupp>()();
    d.Tag = QStringLiteral("LISTVIP");
    d.Show();
    d.Hide();
    d.Tag = QStringLiteral("DESCPROMO");
    d.Show();
    EXPECT_EQ(d.type(), 1);
    EXPECT_EQ(d.Label2->text(), QStringLiteral("VIP"));
    EXPECT_TRUE(d.Picture2[1]->isHidden());

    d.close();
    EXPECT_EQ(d.Tag, QStringLiteral("1"));
    EXPECT_TRUE(plat::formInstance<FAAPsupp>().loaded());
    EXPECT_TRUE(server.received().empty());

    d.Tag = QStringLiteral("LISTVIP");
    d.Show();
    d.Bouton_Click(0);
    ASSERT_TRUE(d.Timer1.isActive());
    d.close();
    EXPECT_TRUE(d.isVisible()) << "the deletion is done: the answer follows";
    d.Bouton_Click(1);
    EXPECT_EQ(d.Tag, QStringLiteral("LISTVIP")) << "no second answer while the name falls";
    EXPECT_EQ(server.count(Req_Supprime), 1);
}

} // namespace
