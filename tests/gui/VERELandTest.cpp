// The launch screen against hand-made answers: its presets, the descriptor
// read with its label and next index, the fields' checks, the launch
// request as it travels, the refusals, and the hand-over to the descriptor
// editor.

#include "support/ScriptedSession.h"

#include <cstring>
#include <map>

#include <QDateTime>

#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELand.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Ecrans.h"
#include "support/Appui.h"

namespace {

// The descriptor editor, standing in for the real one.
class Editeur_Factice final : public plat::Form
{
};

struct Descripteur_Test
{
    const char* libelle;
    bool fax;
};

class VERELandTest : public ScriptedSession
{
protected:
    void SetUp() override
    {
        ScriptedSession::SetUp();
        hooks.throwOnEnd = false;
        descripteurs[QStringLiteral("PROMO")] = {"Promotion de printemps", false};
        descripteurs[QStringLiteral("MODELE.fdc")] = {"Modèle", false};
        descripteurs[QStringLiteral("FAXPUB")] = {"Publicité par fax", true};
        server.on(Req_Lect_Desc, [this](const Bloc_Echange& r, Bloc_Echange& a) {
            std::memcpy(a.Entete.Nom_Requete, r.Entete.Nom_Requete, sizeof a.Entete.Nom_Requete);
            const QString nom = conv_byte_string(r.Entete.Nom_Requete, Largeur_Nom_Campagne);
            const auto d = descripteurs.find(nom);
            if (d == descripteurs.end()) {
                a.Entete.Statut = 1;
                a.Entete.code_err = 0xFFFF;
                return;
            }
            a.Data[45] = d->second.fax ? 1 : 0;
            conv_string_byte(QString::fromUtf8(d->second.libelle), Largeur_Libelle_Descr,
                             a.Data + 90);
            a.Entete.Lg_Data = Taille_Donnees_Descr;
        });
        server.on(Req_Indice_Campagne,
                  [this](const Bloc_Echange&, Bloc_Echange& a) { a.Entete.Val_Retour = suivant; });
        server.on(Req_Lance_Campagne, [](const Bloc_Echange&, Bloc_Echange&) {});
    }

    void TearDown() override
    {
        Enregistre_Ecran<VEREDesc>(QStringLiteral("VEREDesc"));
        ScriptedSession::TearDown();
    }

    static VERELand& ecran()
    {
        VERELand& f = plat::formInstance<VERELand>()();
        // Its first activation (an empty name: nothing to read) is over
        // before the test types.
        EXPECT_TRUE(activatedBy(f, [&f] { f.Show(); }));
        return f;
    }

    // The screen showing PROMO, the log cleared.
    VERELand& promo()
    {
        VERELand& f = ecran();
        tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
        EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMO"));
        server.clearLog();
        return f;
    }

    // Types into a field as the operator does: enter, type, leave.
    static void tape(VERELand& f, QLineEdit* champ, const QString& texte)
    {
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    std::vector<Bloc_Echange> lancements() const
    {
        std::vector<Bloc_Echange> l;
        for (const Bloc_Echange& b : server.received()) {
            if (b.Entete.Code_Requete == Req_Lance_Campagne)
                l.push_back(b);
        }
        return l;
    }

    std::map<QString, Descripteur_Test> descripteurs;
    int32_t suivant = 4;
};

TEST_F(VERELandTest, OpensWithTodayAndIndexOneAndAsksNothing)
{
    EXPECT_TRUE(Ecran_Disponible(QStringLiteral("VERELand")));
    const QDateTime avant = QDateTime::currentDateTime();
    VERELand& f = ecran();
    const QDateTime apres = QDateTime::currentDateTime();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Lancement d'une nouvelle campagne d'appels"));
    EXPECT_EQ(f.Label[1]->text(), QStringLiteral("Nom du fichier de campagne"));
    EXPECT_EQ(f.Label[4]->text(), QStringLiteral("Heure de début"));
    EXPECT_EQ(f.SSCommand3->text(), QStringLiteral("&Editer"));
    EXPECT_EQ(f.MaskEdBox1->text(), QString());
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("1"));
    // Day first and a two-digit year, whatever the locale says.
    const QString date = f.MaskEdBox3->displayText();
    EXPECT_TRUE(date == avant.toString(QStringLiteral("dd/MM/yy")) ||
                date == apres.toString(QStringLiteral("dd/MM/yy")))
        << date.toStdString();
    const QString heure = f.MaskEdBox4->displayText();
    EXPECT_TRUE(heure == avant.toString(QStringLiteral("hh:mm")) ||
                heure == apres.toString(QStringLiteral("hh:mm")))
        << heure.toStdString();
    EXPECT_TRUE(server.received().empty());
}

TEST_F(VERELandTest, ANameReadShowsItsLabelAndTheNextIndex)
{
    VERELand& f = ecran();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMO"));
    EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Promotion de printemps"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    ASSERT_EQ(server.count(Req_Indice_Campagne), 1);
    EXPECT_EQ(conv_byte_string(server.received().back().Entete.Nom_Requete, 32),
              QStringLiteral("PROMO"));

    // A longer name is cut to eight characters before it is asked for; one
    // the server does not know puts the name back, with a beep.
    const int bips = hooks.beeps;
    server.clearLog();
    tape(f, f.MaskEdBox1, QStringLiteral("PROMOTIONS"));
    ASSERT_EQ(server.count(Req_Lect_Desc), 1);
    EXPECT_EQ(conv_byte_string(server.received().front().Entete.Nom_Requete, 13),
              QStringLiteral("PROMOTIO"));
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(server.count(Req_Indice_Campagne), 0);
    EXPECT_TRUE(hooks.shown.empty());
}

// A name cut to eight characters is read, and its leave stops the press
// that left it: the operator sees the name and label it would act on. A
// name the cut leaves whole goes on.
TEST_F(VERELandTest, ANameTheCutChangedStopsThePress)
{
    descripteurs[QStringLiteral("PROMOTIO")] = {"Promotion d'été", false};
    const struct
    {
        const char *tape, *montre;
        bool refuse;
    } cas[] = {{"PROMOTIONS", "PROMOTIO", true},
               {"PROMOTIO", "PROMOTIO", false},
               {"PROMO", "PROMO", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        VERELand& f = ecran();
        EXPECT_EQ(Refus_De([&] { tape(f, f.MaskEdBox1, QString::fromLatin1(c.tape)); }), c.refuse);
        EXPECT_EQ(f.MaskEdBox1->text(), QString::fromLatin1(c.montre));
        EXPECT_EQ(f.nom_lu(), QString::fromLatin1(c.montre));
        unloadAndFlush();
    }
}

TEST_F(VERELandTest, AFaxDescriptorIsRefusedAndTheNameGoesBack)
{
    VERELand& f = promo();
    const int bips = hooks.beeps;
    tape(f, f.MaskEdBox1, QStringLiteral("FAXPUB"));
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Les campagnes de type FAX ne sont pas gérées par ce logiciel"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(server.count(Req_Indice_Campagne), 0);
    // The descriptor named again is the one a launch takes.
    f.SSCval_Click(2);
    const std::vector<Bloc_Echange> l = lancements();
    ASSERT_EQ(l.size(), 1U);
    EXPECT_EQ(conv_byte_string(l[0].Entete.Nom_Requete, 13), QStringLiteral("PROMO"));
}

// The launch request: the start packed as the server reads it, the index
// typed, reference 9999, the name on 13 bytes and 16 zero criteria bytes.
TEST_F(VERELandTest, TheLaunchCarriesTheStartTheIndexAndNoReference)
{
    const struct
    {
        const char* date;
        const char* heure;
        const char* indice;
        int32_t debut;
        int32_t nb_max;
        int32_t ident;
    } cas[] = {
        {"01/02/79", "14:30", "7", 136249857, 236847104, 7},
        {"01/02/80", "00:05", "", 129761793, 5 * 65536, 0},
        {"31/12/99", "23:59", "999", 1999 * 65536 + 12 * 256 + 31, 23 * 16777216 + 59 * 65536, 999},
    };
    VERELand& f = promo();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.date);
        server.clearLog();
        f.MaskEdBox3->setText(QString::fromLatin1(c.date));
        f.MaskEdBox4->setText(QString::fromLatin1(c.heure));
        f.MaskEdBox2->setText(QString::fromLatin1(c.indice));
        // What an earlier exchange left in the data area does not travel.
        std::memset(Session().Bloc.Data, 0x5A, 64);
        f.SSCval_Click(2);
        const std::vector<Bloc_Echange> l = lancements();
        ASSERT_EQ(l.size(), 1U);
        const Bloc_Entete& e = l[0].Entete;
        EXPECT_EQ(e.Index_Debut, c.debut);
        EXPECT_EQ(e.Nb_Max, c.nb_max);
        EXPECT_EQ(e.Ident_Objet, c.ident);
        EXPECT_EQ(e.Ref_Cible, 9999);
        EXPECT_EQ(e.Type_Objet, 0);
        EXPECT_EQ(e.Classe_Taille, Taille_Bloc);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), 13),
                  QByteArray("PROMO        "));
        EXPECT_EQ(e.Nom_Requete[13], 0);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(l[0].Data[i], 0) << i;
        // Apply keeps the screen.
        EXPECT_TRUE(f.isVisible());
    }
    f.SSCval_Click(0);
    EXPECT_FALSE(plat::formInstance<VERELand>().loaded());
}

TEST_F(VERELandTest, ARefusedLaunchIsToldAndKeepsTheScreen)
{
    VERELand& f = promo();
    server.refuse(Req_Lance_Campagne, 0xFFE3);
    const int bips = hooks.beeps;
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR  (65507)"));
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral(" Campagne déjà lancée "));
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_TRUE(plat::formInstance<VERELand>().loaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
    // The box closing gives the window its activation back, which reads
    // nothing again.
    ASSERT_TRUE(activatedBy(f, [&f] { anotherWindowActiveThen([&f] { f.activateWindow(); }); }));
    EXPECT_EQ(server.count(Req_Lect_Desc), 0);
}

// OK and Apply that would send nothing beep and keep the screen; so do
// they for a name whose descriptor was not read.
TEST_F(VERELandTest, NothingIsSentForANameNotRead)
{
    VERELand& f = ecran();
    for (const char* nom : {"", " PROMO"}) {
        f.MaskEdBox1->setText(QString::fromLatin1(nom));
        for (int bouton : {0, 2}) {
            const int bips = hooks.beeps;
            f.SSCval_Click(bouton);
            EXPECT_EQ(hooks.beeps, bips + 1) << nom;
            EXPECT_TRUE(f.isVisible());
        }
    }
    EXPECT_TRUE(hooks.shown.empty());

    // A refused read (the name set by a picker or the activation) leaves a
    // blank label, and OK says that nothing is launched.
    server.refuse(Req_Lect_Desc, 0xFFFF);
    f.MaskEdBox1->setText(QStringLiteral("PROMO"));
    EXPECT_EQ(f.Lit_Descripteur_Lancement(QStringLiteral("PROMO")), 1);
    EXPECT_TRUE(f.Label[5]->text().isEmpty());
    EXPECT_TRUE(hooks.shown.empty());
    f.SSCval_Click(0);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("PROMO")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(lancements().empty());
}

TEST_F(VERELandTest, StartFieldsKeepOnlyWhatTheirChecksAccept)
{
    VERELand& f = ecran();
    f.MaskEdBox3->setText(QStringLiteral("10/03/26"));
    f.MaskEdBox4->setText(QStringLiteral("08:15"));
    const struct
    {
        QLineEdit* champ;
        const char* tape;
        const char* reste;
        bool bip;
    } cas[] = {
        // The month's length is the server's to judge.
        {f.MaskEdBox3, "31/02/25", "31/02/25", false},
        {f.MaskEdBox3, "32/01/25", "31/02/25", true},
        {f.MaskEdBox3, "15/13/25", "31/02/25", true},
        // An emptied field gets its date back.
        {f.MaskEdBox3, "", "31/02/25", false},
        {f.MaskEdBox4, "23:59", "23:59", false},
        {f.MaskEdBox4, "24:00", "23:59", true},
        {f.MaskEdBox4, "12:60", "23:59", true},
        {f.MaskEdBox4, "", "23:59", false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.tape);
        const int bips = hooks.beeps;
        tape(f, c.champ, QString::fromLatin1(c.tape));
        EXPECT_EQ(c.champ->displayText(), QString::fromLatin1(c.reste));
        EXPECT_EQ(hooks.beeps, bips + (c.bip ? 1 : 0));
    }
    EXPECT_TRUE(server.received().empty());
}

TEST_F(VERELandTest, PickersNameTheDescriptorAndTheIndex)
{
    VERELand& f = ecran();
    ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand1_Click(); },
                                       [](FaaLstDs& p) {
                                           EXPECT_EQ(p.Tag, QStringLiteral("DESC"));
                                           p.Tag = QStringLiteral("MODELE.fdc   Modèle");
                                           p.Hide();
                                       }));
    // A picked name keeps its 13 characters.
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("MODELE.fdc"));
    EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Modèle"));
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    EXPECT_FALSE(plat::formInstance<FaaLstDs>().loaded());

    // The screen, back in front once the picker has gone, reads the
    // descriptor and its next index again first; then the picked campaign
    // gives the index after its last point. A line with no point, or a
    // cancelled picker, leaves the index the server proposes.
    const struct
    {
        const char* ligne;
        const char* indice;
    } cas[] = {{"MODELE.fdc.2 Modèle", "2"},
               {"MODELE.fdc.12", "12"},
               {"MODELE       Sans indice", "4"},
               {"", "4"}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne);
        f.MaskEdBox2->setText(QStringLiteral("77"));
        server.clearLog();
        const QString ligne = QString::fromUtf8(c.ligne);
        ASSERT_TRUE(dansDialogue<FaaLstDs>([&] { f.SSCommand2_Click(); },
                                           [&ligne](FaaLstDs& p) {
                                               EXPECT_EQ(p.Tag, QStringLiteral("CAMRMODELE.fdc"));
                                               p.Tag = ligne;
                                               p.Hide();
                                           }));
        EXPECT_EQ(f.MaskEdBox2->text(), QString::fromLatin1(c.indice));
        EXPECT_EQ(server.count(Req_Lect_Desc), 1);
        EXPECT_EQ(server.count(Req_Indice_Campagne), 1);
    }
}

// Edit hands the descriptor to the editor and hides; when the editor shows
// the screen again, the descriptor and its next index are read afresh.
TEST_F(VERELandTest, EditHandsTheNameOverAndTheReturnReadsAgain)
{
    Enregistre_Ecran<VERELand>(QStringLiteral("VERELand"));
    Enregistre_Ecran(QStringLiteral("VEREDesc"),
                     [] { return &plat::formInstance<Editeur_Factice>()(); });
    VERELand& f = promo();
    f.MaskEdBox1->setText(QStringLiteral("MODELE.fdc"));
    f.MaskEdBox2->setText(QStringLiteral("77"));
    f.SSCommand3_Click();
    ASSERT_TRUE(plat::formInstance<Editeur_Factice>().loaded());
    EXPECT_EQ(plat::formInstance<Editeur_Factice>()().Tag, QStringLiteral("FCT_LANDMODELE.fdc"));
    EXPECT_FALSE(f.isVisible());

    server.clearLog();
    suivant = 9;
    ASSERT_TRUE(activatedBy(f, [] {
        plat::formInstance<Editeur_Factice>()().Hide();
        Montre_Ecran(QStringLiteral("VERELand"));
    }));
    EXPECT_EQ(server.count(Req_Lect_Desc), 1);
    EXPECT_EQ(server.count(Req_Indice_Campagne), 1);
    EXPECT_EQ(f.MaskEdBox2->text(), QStringLiteral("9"));
    EXPECT_EQ(f.Label[5]->text(), QStringLiteral("Modèle"));

    // An empty name opens nothing.
    plat::formInstance<Editeur_Factice>().Unload();
    f.MaskEdBox1->clear();
    f.SSCommand3_Click();
    EXPECT_FALSE(plat::formInstance<Editeur_Factice>().loaded());
    EXPECT_TRUE(f.isVisible());
}

} // namespace
