// The descriptor editor against vsemu: the demo descriptors as the editor
// shows them, the checks of the fields and the file the server keeps after
// OK, the reads that fail, the FAX refusal, the creation from the model, the
// import and the export, and the deletion.

#include "support/ConsoleFixture.h"

#include <QFile>
#include <QFileInfo>

#include "campaigns/FAAPcred.h"
#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREDesc.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "support/Events.h"

namespace {

class VEREDescE2E : public ConsoleFixture
{
protected:
    // The demo server with `faults`, logged in for the campaigns, the FTP
    // account handed to the console, and the editor shown.
    VEREDesc& ouvre(const QStringList& faults = {})
    {
        if (!faults.isEmpty())
            startDemo(faults);
        connecte(QStringLiteral("3000"));
        compteFtp();
        QDir().mkpath(Session().Path_Temp);
        VEREDesc& f = plat::formInstance<VEREDesc>()();
        f.Show();
        return f;
    }

    static int16_t lit(VEREDesc& f, const char* nom)
    {
        f.Text1->setText(QString::fromLatin1(nom));
        return f.Lire_Descripteur(QString::fromLatin1(nom));
    }

    // The descriptor the server keeps as `nom`.
    std::optional<std::pair<Descr, int>> fichier(const QString& nom) const
    {
        const QByteArray octets = serverContent(QStringLiteral("DESCR/") + nom);
        std::pair<Descr, int> d{};
        if (Lit_Descr(octets, d.first, d.second) != Refus_Campagne::Aucun)
            return std::nullopt;
        return d;
    }

    // Types into a field as the operator does: enter, type, leave.
    static void tape(VEREDesc& f, int numero, const QString& texte)
    {
        QLineEdit* champ = f.MaskEdBox[static_cast<size_t>(numero)];
        f.Champ_GotFocus(champ);
        champ->setText(texte);
        f.Champ_LostFocus(champ);
    }

    static QString cellule(const VEREDesc& f, int ligne, int colonne)
    {
        const QTableWidgetItem* i = f.FGdsc_lst->item(ligne, colonne);
        return i ? i->text() : QString();
    }
};

TEST_F(VEREDescE2E, PromoShowsEveryFieldAndItsLists)
{
    VEREDesc& f = ouvre();
    ASSERT_EQ(lit(f, "PROMO"), 0);
    const std::pair<int, const char*> champs[] = {
        {1, "12:00"}, {2, "14:00"}, {3, "05/03/04"}, {4, "__:__"}, {5, "2"},
        {6, "3"},     {7, "5"},     {8, "25"},       {9, "30"},    {10, "1"},
        {11, "21"},   {12, "540"},  {13, "545"}};
    for (const auto& [n, texte] : champs)
        EXPECT_EQ(f.MaskEdBox[static_cast<size_t>(n)]->displayText(), QString::fromLatin1(texte))
            << "MaskEdBox" << n;
    EXPECT_EQ(f.MaskEdBox[14]->text(), QStringLiteral("Promotion de printemps"));
    EXPECT_EQ(f.Combo1->currentText(), QStringLiteral("VOIX"));
    // The labels from the server: the information (233), the applications
    // (1 and 5).
    EXPECT_FALSE(f.Label[35]->text().trimmed().isEmpty());
    EXPECT_FALSE(f.Label[36]->text().trimmed().isEmpty());
    EXPECT_FALSE(f.Label[37]->text().trimmed().isEmpty());
    EXPECT_FALSE(f.Label[36]->text().contains(u'*'));
    EXPECT_EQ(f.Nb_Listes_Desc, 2);
    ASSERT_EQ(f.FGdsc_lst->rowCount(), 3);
    EXPECT_EQ(cellule(f, 0, 0), QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(cellule(f, 1, 0), QStringLiteral("VIP.lst"));
    EXPECT_EQ(cellule(f, 1, 2), QStringLiteral("Tête de liste"));
    EXPECT_TRUE(cellule(f, 1, 3).startsWith(QStringLiteral("570")));
    EXPECT_EQ(cellule(f, 2, 0), QString());
    EXPECT_TRUE(f.prn[0]->isChecked());
    EXPECT_FALSE(f.prn[3]->isChecked());
    // Specific event 2 is the last print flag.
    EXPECT_TRUE(f.prn[4]->isChecked());
    EXPECT_FALSE(f.rep[4]->isChecked());
    EXPECT_TRUE(f.rep[1]->isChecked());
    for (const auto& b : hooks.shown)
        ADD_FAILURE() << b.title.toStdString() << ": " << b.text.toStdString();
}

// Each field's rule on leaving: what it takes into the record and what it
// refuses (a beep, the previous text back, the record unchanged).
TEST_F(VEREDescE2E, FieldsTakeWhatTheyAcceptAndOkWritesIt)
{
    VEREDesc& f = ouvre();
    ASSERT_EQ(lit(f, "PROMO"), 0);
    const struct
    {
        int champ;
        const char* tape;
        bool accepte;
        int32_t Descr::*valeur;
        int32_t attendu;
        const char* affiche; // the text shown afterwards; null: the one typed
    } cas[] = {
        {7, "0", false, &Descr::Nb_Max_Tentatives, 5, "5"},
        {7, "1", true, &Descr::Nb_Max_Tentatives, 1, nullptr},
        {7, "24", true, &Descr::Nb_Max_Tentatives, 24, nullptr},
        {7, "25", false, &Descr::Nb_Max_Tentatives, 24, "24"},
        {8, "9", false, &Descr::Duree_Max_Sonnerie, 25, "25"},
        {8, "10", true, &Descr::Duree_Max_Sonnerie, 10, nullptr},
        {5, "", false, &Descr::Nb_Max_Diffusions, 2, "2"},
        {6, "", true, &Descr::Duree_Silence, 0, nullptr},
        {9, "", true, &Descr::Delai_Entre_Tentatives, 0, nullptr},
        {10, "", false, &Descr::Faisceau, 1, "1"},
        {1, "24:00", false, &Descr::Heure_Debut_Suspension, 12, "12:00"},
        {1, "12:60", false, &Descr::Minute_Debut_Suspension, 0, "12:00"},
        {4, "1_:__", true, &Descr::Heure_Limite, 1, "01:00"},
        {4, "1_:__", true, &Descr::Minute_Limite, 0, "01:00"},
        {2, "", true, &Descr::Heure_Fin_Suspension, 255, "__:__"},
        {2, "", true, &Descr::Minute_Fin_Suspension, 255, "__:__"},
        // The server takes no suspension with one end only.
        {1, "", true, &Descr::Heure_Debut_Suspension, 255, "__:__"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.champ) + " \"" + c.tape + "\"");
        const int bips = hooks.beeps;
        tape(f, c.champ, QString::fromLatin1(c.tape));
        EXPECT_EQ(hooks.beeps, bips + (c.accepte ? 0 : 1));
        EXPECT_EQ(f.descr().*c.valeur, c.attendu);
        QLineEdit* champ = f.MaskEdBox[static_cast<size_t>(c.champ)];
        if (c.affiche) {
            EXPECT_EQ(champ->displayText(), QString::fromLatin1(c.affiche));
        }
    }
    // The information left empty beeps, even unchanged.
    tape(f, 11, QString());
    const int bips = hooks.beeps;
    tape(f, 11, QString());
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(f.descr().Ident_Information, 21);

    // The label: a character the server cannot store is refused by name;
    // the field and the record keep the label before editing.
    const QString libelle = f.MaskEdBox[14]->text();
    const auto libelle_lu = [&f] {
        return conv_byte_string(f.descr().Libelle_Desc, Largeur_Libelle_Descr).trimmed();
    };
    const QString stocke = libelle_lu();
    hooks.shown.clear();
    tape(f, 14, QStringLiteral("Łódź café €"));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("Łź")));
    EXPECT_EQ(f.MaskEdBox[14]->text(), libelle);
    EXPECT_EQ(libelle_lu(), stocke);
    tape(f, 14, QStringLiteral("Café d'été €"));
    EXPECT_EQ(hooks.shown.size(), 1u);

    f.rep[4]->click();
    f.prn[4]->click();
    EXPECT_TRUE(f.isVisible());
    f.SSCval_Click(0);
    EXPECT_FALSE(plat::formInstance<VEREDesc>().loaded());
    const auto ecrits = journal(Req_Ecr_Desc);
    ASSERT_EQ(ecrits.size(), 1u);
    EXPECT_EQ(ecrits[0].Index_Debut, 2);
    EXPECT_EQ(ecrits[0].Classe_Taille, 8704);
    const QByteArray octets = serverContent(QStringLiteral("DESCR/PROMO"));
    ASSERT_EQ(octets.size(), Taille_Donnees_Descr);
    // Row 4's boxes: its repeat ticked, its print unticked.
    EXPECT_EQ(octets[39], 1);
    EXPECT_EQ(octets[57], 0);
    const auto d = fichier(QStringLiteral("PROMO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->second, 2);
    EXPECT_EQ(d->first.Nb_Max_Tentatives, 24);
    EXPECT_EQ(d->first.Duree_Max_Sonnerie, 10);
    EXPECT_EQ(d->first.Heure_Limite, 1);
    EXPECT_EQ(d->first.Minute_Limite, 0);
    EXPECT_EQ(d->first.Heure_Fin_Suspension, 255);
    EXPECT_EQ(d->first.Heure_Debut_Suspension, 255);
    EXPECT_EQ(conv_byte_string(d->first.Libelle_Desc, Largeur_Libelle_Descr).trimmed(),
              QStringLiteral("Café d'été €"));
}

// A date the field takes (day 31 of any month) is the server's to refuse:
// its message, and the editor stays with what was typed.
TEST_F(VEREDescE2E, TheServerRefusesADeadlineThatIsNoDate)
{
    VEREDesc& f = ouvre();
    ASSERT_EQ(lit(f, "PROMO"), 0);
    const QByteArray avant = serverContent(QStringLiteral("DESCR/PROMO"));
    tape(f, 3, QStringLiteral("31/02/25"));
    EXPECT_EQ(f.descr().Jour_Limite, 31);
    EXPECT_EQ(f.descr().Mois_Limite, 2);
    f.SSCval_Click(0);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral(" Date de fin incorrecte "));
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("ERROR  (65518)"));
    EXPECT_TRUE(plat::formInstance<VEREDesc>().loaded());
    EXPECT_EQ(f.MaskEdBox[3]->displayText(), QStringLiteral("31/02/25"));
    EXPECT_EQ(serverContent(QStringLiteral("DESCR/PROMO")), avant);
}

TEST_F(VEREDescE2E, ARefusedWriteIsShownAndTheEditorStays)
{
    VEREDesc& f = ouvre({QStringLiteral("refuse:222,65511")});
    ASSERT_EQ(lit(f, "PROMO"), 0);
    const QByteArray avant = serverContent(QStringLiteral("DESCR/PROMO"));
    f.SSCval_Click(0);
    ASSERT_FALSE(hooks.shown.empty());
    EXPECT_EQ(hooks.shown.back().text, QStringLiteral(" Création de la campagne impossible "));
    EXPECT_EQ(hooks.shown.back().title, QStringLiteral("ERROR  (65511)"));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(serverContent(QStringLiteral("DESCR/PROMO")), avant);
}

// A name whose descriptor cannot be read: typed, the previous name comes
// back and OK writes the descriptor shown under it; picked while the
// server refuses the read, the refusal is shown and nothing is written
// under the name that was not read.
TEST_F(VEREDescE2E, FailedReadsKeepTheDescriptorShown)
{
    {
        VEREDesc& f = ouvre();
        ASSERT_EQ(lit(f, "PROMO"), 0);
        tape(f, 7, QStringLiteral("9"));
        f.Champ_GotFocus(f.Text1);
        f.Text1->setText(QStringLiteral("INCONNU"));
        EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { f.Champ_LostFocus(f.Text1); },
                                           [](FAAPcred& d) { d.Bouton_Click(2); }));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMO"));
        f.SSCval_Click(0);
        const auto d = fichier(QStringLiteral("PROMO"));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->first.Nb_Max_Tentatives, 9);
        EXPECT_FALSE(QFile::exists(emu->ftpRoot() + QStringLiteral("/DESCR/INCONNU")));
    }
    unloadAndFlush();
    {
        VEREDesc& f = ouvre({QStringLiteral("refuse:221,65533,2")});
        ASSERT_EQ(lit(f, "PROMO"), 0);
        tape(f, 7, QStringLiteral("9"));
        hooks.shown.clear();
        const QByteArray rappel = serverContent(QStringLiteral("DESCR/RAPPEL"));
        EXPECT_TRUE(dansDialogue<FaaLstDs>(
            [&f] { f.SSCommand4_Click(); },
            [](FaaLstDs& p) {
                ASSERT_TRUE(
                    waitFor([&p] { return p.List_Ds[0]->count() > 0 && !plat::hourglass(); }));
                for (int i = 0; i < p.List_Ds[0]->count(); ++i) {
                    if (p.List_Ds[0]->text(i).startsWith(QStringLiteral("RAPPEL")))
                        p.List_Ds[0]->setCurrentRow(i);
                }
                p.Bouton_Click(0);
            }));
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ERROR"));
        EXPECT_EQ(hooks.shown[0].text, Texte_Erreur(65533));
        EXPECT_FALSE(plat::formInstance<FAAPcred>().loaded());
        EXPECT_EQ(f.Text1->text(), QStringLiteral("RAPPEL"));
        EXPECT_EQ(f.MaskEdBox[7]->displayText(), QStringLiteral("9"));
        f.SSCval_Click(0);
        ASSERT_EQ(hooks.shown.size(), 2u);
        EXPECT_EQ(hooks.shown[1].text,
                  QStringLiteral("Le descripteur RAPPEL n'a pas été lu : rien n'est enregistré."));
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(journal(Req_Ecr_Desc).empty());
        EXPECT_EQ(serverContent(QStringLiteral("DESCR/RAPPEL")), rappel);
    }
}

TEST_F(VEREDescE2E, AFaxDescriptorIsRefusedAndOkClosesWithoutWriting)
{
    VEREDesc& f = ouvre();
    ASSERT_EQ(lit(f, "PROMO"), 0);
    EXPECT_EQ(lit(f, "FAXPUB"), 2);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text,
              QStringLiteral("Les campagnes de type FAX ne sont pas gérées par ce logiciel"));
    EXPECT_FALSE(f.fraTab[0]->isEnabled());
    EXPECT_EQ(f.FGdsc_lst->rowCount(), 1);
    f.SSCval_Click(0);
    EXPECT_FALSE(plat::formInstance<VEREDesc>().loaded());
    EXPECT_TRUE(journal(Req_Ecr_Desc).empty());
}

// The reads under a doubled or cut answer: the operator is told of a cut
// one, the descriptor shown is the one asked, and the server's file keeps
// its bytes.
TEST_F(VEREDescE2E, ReadsUnderDoubledAndCutAnswers)
{
    for (const char* faute : {"double:221", "cut:221"}) {
        SCOPED_TRACE(faute);
        VEREDesc& f = ouvre({QString::fromLatin1(faute)});
        const QByteArray avant = serverContent(QStringLiteral("DESCR/PROMO"));
        hooks.shown.clear();
        const int16_t r = lit(f, "PROMO");
        if (QByteArray(faute).startsWith("cut")) {
            EXPECT_NE(r, 0);
            EXPECT_FALSE(hooks.shown.empty());
            EXPECT_FALSE(f.present());
            f.SSCval_Click(2);
        } else {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(f.MaskEdBox[8]->displayText(), QStringLiteral("25"));
            // The next read takes its own answer, not the doubled one.
            ASSERT_EQ(lit(f, "RAPPEL"), 0);
            EXPECT_EQ(f.MaskEdBox[10]->displayText(), QStringLiteral("3"));
        }
        EXPECT_TRUE(journal(Req_Ecr_Desc).empty());
        EXPECT_EQ(serverContent(QStringLiteral("DESCR/PROMO")), avant);
        unloadAndFlush();
    }
}

// "Créer" with the model picker cancelled: the model under the new name,
// written only by OK; without the model, nothing is read.
TEST_F(VEREDescE2E, CreatingFromTheModel)
{
    VEREDesc& f = ouvre();
    const auto cree = [&f](const char* nom) {
        return [&f, nom] {
            f.Text1->setText(QString::fromLatin1(nom));
            f.Lire_Descripteur(QString::fromLatin1(nom));
        };
    };
    EXPECT_TRUE(dansDialogue<FAAPcred>(cree("NOUVEAU"), [](FAAPcred& d) {
        whenVisible(forme<FaaLstDs>(), [] { plat::formInstance<FaaLstDs>()().Bouton_Click(1); });
        d.Bouton_Click(0);
    }));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("NOUVEAU"));
    EXPECT_EQ(f.MaskEdBox[9]->displayText(), QStringLiteral("15"));
    EXPECT_EQ(cellule(f, 0, 0), QStringLiteral("CLIENTS.lst"));
    EXPECT_TRUE(journal(Req_Ecr_Desc).empty());
    EXPECT_FALSE(QFile::exists(emu->ftpRoot() + QStringLiteral("/DESCR/NOUVEAU")));
    f.SSCval_Click(2);
    const auto d = fichier(QStringLiteral("NOUVEAU"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->first.Delai_Entre_Tentatives, 15);

    // Deleting it: the request names it, the editor empties.
    EXPECT_TRUE(dansDialogue<FAAPsupp>([&f] { f.SSCsupprimer_Click(); },
                                       [](FAAPsupp& s) { s.Bouton_Click(0); }));
    const auto supprimes = journal(Req_Supprime);
    ASSERT_EQ(supprimes.size(), 1u);
    EXPECT_EQ(supprimes[0].Type_Objet, 0);
    EXPECT_EQ(conv_byte_string(supprimes[0].Nom_Requete, 13), QStringLiteral("NOUVEAU"));
    EXPECT_FALSE(QFile::exists(emu->ftpRoot() + QStringLiteral("/DESCR/NOUVEAU")));
    EXPECT_TRUE(f.Text1->text().isEmpty());
    EXPECT_FALSE(f.fraTab[0]->isEnabled());

    // PROMO is used by a running campaign: the server keeps it.
    ASSERT_EQ(lit(f, "PROMO"), 0);
    hooks.shown.clear();
    EXPECT_TRUE(dansDialogue<FAAPsupp>([&f] { f.SSCsupprimer_Click(); },
                                       [](FAAPsupp& s) { s.Bouton_Click(0); }));
    EXPECT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMO"));
    EXPECT_TRUE(f.present());
    EXPECT_TRUE(QFile::exists(emu->ftpRoot() + QStringLiteral("/DESCR/PROMO")));

    // Without the model, "Créer" reads nothing.
    ASSERT_TRUE(QFile::remove(emu->ftpRoot() + QStringLiteral("/DESCR/MODELE.fdc")));
    int dialogues = 0;
    std::function<void()> repond = [&] {
        if (++dialogues == 1) {
            whenVisible(forme<FaaLstDs>(),
                        [] { plat::formInstance<FaaLstDs>()().Bouton_Click(1); });
            whenVisible(forme<FAAPcred>(), repond);
        }
        plat::formInstance<FAAPcred>()().Bouton_Click(0);
    };
    whenVisible(forme<FAAPcred>(), repond);
    f.Text1->setText(QStringLiteral("AUTRE"));
    EXPECT_EQ(f.Lire_Descripteur(QStringLiteral("AUTRE")), 1);
    EXPECT_EQ(dialogues, 2);
    EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMO"));
}

// Import then export gives the same bytes back; files that are no
// descriptor, or whose name cannot name one, are refused and nothing is
// sent; a descriptor the server has is replaced only on "Oui".
TEST_F(VEREDescE2E, ImportAndExport)
{
    VEREDesc& f = ouvre();
    const QByteArray promo = serverContent(QStringLiteral("DESCR/PROMO"));
    ASSERT_EQ(promo.size(), Taille_Donnees_Descr);
    dir.write("ETE.fdc", promo);
    hooks.nextOpenFile = dir.file("ETE.fdc");
    f.Importe_Descripteur();
    EXPECT_EQ(serverContent(QStringLiteral("DESCR/ETE.fdc")), promo);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("ETE.fdc"));
    EXPECT_TRUE(f.present());
    EXPECT_EQ(f.MaskEdBox[8]->displayText(), QStringLiteral("25"));

    hooks.nextSaveFile = dir.file("retour.fdc");
    f.Exporte_Descripteur();
    QFile retour(dir.file("retour.fdc"));
    ASSERT_TRUE(retour.open(QIODevice::ReadOnly));
    EXPECT_EQ(retour.readAll(), promo);

    // Refused before anything is sent.
    dir.write("COURT.fdc", QByteArray(100, 'x'));
    hooks.shown.clear();
    const size_t lectures = journal(Req_Lect_Desc).size();
    hooks.nextOpenFile = dir.file("COURT.fdc");
    f.Importe_Descripteur();
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("COURT.fdc")));
    EXPECT_EQ(journal(Req_Lect_Desc).size(), lectures);
    EXPECT_TRUE(serverContent(QStringLiteral("DESCR/COURT.fdc")).isEmpty());

    // Any file goes, under a name the editor reads back and the picker
    // lists.
    const struct
    {
        const char* local;
        const char* serveur;
    } noms[] = {
        {"MY DESC.fdc", "MY_DESC.fdc"},
        {"NOMBIENTROPLONG.fdc", "NOMBIENTR.fdc"},
        {"Łódź.fdc", "_ód_.fdc"},
        {"a..b*?.fdc", "a._b__.fdc"},
    };
    for (const auto& n : noms) {
        const QString local = QString::fromUtf8(n.local);
        const QString serveur = QString::fromUtf8(n.serveur);
        SCOPED_TRACE(n.local);
        hooks.shown.clear();
        dir.write(local, promo);
        hooks.nextOpenFile = dir.file(local);
        f.Importe_Descripteur();
        EXPECT_TRUE(hooks.shown.empty());
        EXPECT_EQ(serverContent(QStringLiteral("DESCR/") + serveur), promo);
        EXPECT_EQ(f.Text1->text(), serveur);
        EXPECT_TRUE(f.present());
        EXPECT_EQ(f.nom_lu(), serveur);
        ASSERT_EQ(lit(f, "PROMO"), 0);
        ASSERT_EQ(f.Lire_Descripteur(serveur), 0);
        EXPECT_EQ(f.nom_lu(), serveur);
    }

    // The missing-file dialog's Importer takes a chosen file named as the
    // descriptor; the name it proposed, handed back, is no choice.
    dir.write("IMPX", promo);
    for (const char* choisi : {"IMPX", ""}) {
        SCOPED_TRACE(choisi);
        hooks.nextOpenFile = *choisi ? dir.file("IMPX") : QStringLiteral("IMPY");
        const char* nom = *choisi ? "IMPX" : "IMPY";
        int16_t lu = -1;
        EXPECT_TRUE(dansDialogue<FAAPcred>([&] { lu = lit(f, nom); },
                                           [](FAAPcred& d) { d.Bouton_Click(1); }));
        EXPECT_EQ(lu, *choisi ? 0 : 1);
        EXPECT_EQ(serverContent(QStringLiteral("DESCR/") + QString::fromLatin1(nom)),
                  *choisi ? promo : QByteArray());
    }
    EXPECT_EQ(f.nom_lu(), QStringLiteral("IMPX"));

    // PROMO exists: "Non" sends nothing, "Oui" uploads and reads it.
    Descr autre{};
    int nb = 0;
    ASSERT_EQ(Lit_Descr(promo, autre, nb), Refus_Campagne::Aucun);
    autre.Faisceau = 3;
    dir.write("PROMO", Ecrit_Descr(autre, nb));
    for (const plat::Answer reponse : {plat::Answer::No, plat::Answer::Yes}) {
        hooks.shown.clear();
        hooks.setNextAnswer(reponse);
        hooks.nextOpenFile = dir.file("PROMO");
        f.Importe_Descripteur();
        ASSERT_FALSE(hooks.shown.empty());
        EXPECT_EQ(hooks.shown[0].text,
                  QStringLiteral("Le descripteur PROMO existe déjà. Le remplacer ?"));
        const auto d = fichier(QStringLiteral("PROMO"));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->first.Faisceau, reponse == plat::Answer::Yes ? 3 : 1);
    }
    EXPECT_EQ(f.Text1->text(), QStringLiteral("PROMO"));
    EXPECT_EQ(f.MaskEdBox[10]->displayText(), QStringLiteral("3"));
}

TEST_F(VEREDescE2E, AFailedTransferIsToldByName)
{
    {
        VEREDesc& f = ouvre({QStringLiteral("ftp-refuse-put:PROMO")});
        const QByteArray promo = serverContent(QStringLiteral("DESCR/PROMO"));
        dir.write("PROMO", promo);
        hooks.setNextAnswer(plat::Answer::Yes);
        hooks.nextOpenFile = dir.file("PROMO");
        f.Importe_Descripteur();
        ASSERT_EQ(hooks.shown.size(), 2u);
        EXPECT_EQ(hooks.shown[1].title, QStringLiteral("Erreur FTP"));
        EXPECT_TRUE(hooks.shown[1].text.contains(QStringLiteral("PROMO")));
        EXPECT_FALSE(plat::formInstance<FAAPcred>().loaded());
        EXPECT_FALSE(f.present());
    }
    unloadAndFlush();
    {
        VEREDesc& f = ouvre({QStringLiteral("ftp-missing:PROMO")});
        ASSERT_EQ(lit(f, "PROMO"), 0);
        hooks.shown.clear();
        hooks.nextSaveFile = dir.file("promo.fdc");
        f.Exporte_Descripteur();
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
        EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("PROMO")));
        EXPECT_FALSE(QFile::exists(dir.file("promo.fdc")));
    }
}

} // namespace
