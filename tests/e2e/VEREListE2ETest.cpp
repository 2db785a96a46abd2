// The call-list editor against vsemu: a demo list as the grid shows it and
// the bytes OK sends back, the destination edits as the server's file keeps
// them, the failed transfers and reads that leave the list shown whole, the
// checked imports, the deletion, the export, the lists past the grid's
// limit, and the hand-over with the descriptor editor.

#include "support/ConsoleFixture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "campaigns/FAAPcred.h"
#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMenu.h"
#include "campaigns/VEREMlst.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Erreurs.h"
#include "support/Events.h"

namespace {

// A text of `n` NULs with `textes` written at their 0-based columns.
QString Nuls(int n, std::initializer_list<std::pair<int, QString>> textes)
{
    QString t(n, QChar(u'\0'));
    for (const auto& [colonne, texte] : textes)
        t.replace(colonne, texte.size(), texte);
    return t;
}

class VEREListE2E : public ConsoleFixture
{
protected:
    // The demo server with `faults`, logged in for the campaigns, the FTP
    // account handed to the console, and the editor shown.
    VEREList& ouvre(const QStringList& faults = {})
    {
        if (!faults.isEmpty())
            startDemo(faults);
        connecte(QStringLiteral("3000"));
        compteFtp();
        QDir().mkpath(Session().Path_Temp);
        VEREList& f = plat::formInstance<VEREList>()();
        f.Show();
        return f;
    }

    static int16_t lit(VEREList& f, const char* nom)
    {
        QString n = QString::fromLatin1(nom);
        f.Text1->setText(n);
        return f.Ouvre_Liste(n);
    }

    // The list `nom` chosen in the picker.
    static bool choisit(VEREList& f, const char* nom)
    {
        return dansDialogue<FaaLstDs>(
            [&f] { f.SSCommand1_Click(); },
            [nom](FaaLstDs& p) {
                ASSERT_TRUE(
                    waitFor([&p] { return p.List_Ds[0]->count() > 0 && !plat::hourglass(); }));
                for (int i = 0; i < p.List_Ds[0]->count(); ++i) {
                    if (p.List_Ds[0]->text(i).startsWith(QString::fromLatin1(nom)))
                        p.List_Ds[0]->setCurrentRow(i);
                }
                p.Bouton_Click(0);
            });
    }

    QByteArray liste(const char* nom) const
    {
        return serverContent(QStringLiteral("LISTES/") + QString::fromLatin1(nom));
    }

    std::optional<Fichier_Liste2> decode(const char* nom) const
    {
        Fichier_Liste2 f;
        if (Lit_Fichier_Liste2(liste(nom), f) != Refus_Campagne::Aucun)
            return std::nullopt;
        return f;
    }

    // The uploads the FTP service received, oldest first.
    QStringList recus() const { return received(); }

    // The uploads received since there were `avant`, once one more came.
    QStringList recusDepuis(qsizetype avant) const { return receivedAtLeast(avant + 1).mid(avant); }

    // The destination dialog on `ouvre`, answered by `dans`.
    static bool dialogue(const std::function<void()>& ouvre,
                         const std::function<void(VEREMlst&)>& dans)
    {
        return dansDialogue<VEREMlst>(ouvre, dans);
    }
};

TEST_F(VEREListE2E, ThePickedListShowsWholeAndOkSendsItsBytesBack)
{
    VEREList& f = ouvre();
    const QByteArray avant = liste("CLIENTS.lst");
    ASSERT_EQ(avant.size(), 24064);
    const size_t existe = journal(Req_Existe).size();
    const size_t libelle = journal(Req_Libelle).size();
    // Picked while the name field holds the focus: leaving the field then
    // opens nothing more.
    f.Champ_GotFocus(f.Text1);
    ASSERT_TRUE(choisit(f, "CLIENTS.lst"));
    EXPECT_FALSE(dansDialogue<FAAPcred>([&f] { f.Champ_LostFocus(f.Text1); },
                                        [](FAAPcred& d) { d.Bouton_Click(2); }, 500));

    const auto demandes = journal(Req_Lect_Liste);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(demandes.back().Nom_Requete),
                         Largeur_Nom_Campagne),
              QByteArray("CLIENTS.lst\0\0", Largeur_Nom_Campagne).replace('\0', ' '))
        << "the name goes blank-padded to 13 characters";
    // Applications 570 and 539: one look-up pair each.
    EXPECT_EQ(journal(Req_Existe).size() - existe, 2u);
    EXPECT_EQ(journal(Req_Libelle).size() - libelle, 2u);

    EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("Clients région Rhône-Alpes"));
    ASSERT_EQ(f.FGliste->Rows(), 252);
    EXPECT_EQ(f.FGliste->TextMatrix(1, 0), QStringLiteral("0472100001"));
    EXPECT_EQ(f.FGliste->TextMatrix(250, 1), QStringLiteral("Boulangerie Fontaine"));
    EXPECT_EQ(f.FGliste->TextMatrix(246, 3).left(3), QStringLiteral("570"));
    for (int c = 0; c < VEREList::Nb_Colonnes; ++c)
        EXPECT_TRUE(f.FGliste->TextMatrix(251, c).isEmpty()) << c;
    EXPECT_TRUE(f.SSPanel1->isEnabled());
    EXPECT_TRUE(f.SSCexporter->isEnabled());

    f.SSCval_Click(0);
    EXPECT_EQ(recusDepuis(0), QStringList{QStringLiteral("LISTES/CLIENTS.lst")});
    EXPECT_EQ(liste("CLIENTS.lst"), avant);
    EXPECT_FALSE(plat::formInstance<VEREList>().loaded());
    EXPECT_TRUE(plat::formInstance<VEREMenu>().loaded());
}

// Edits live in the grid until Apply writes the list whole; an Apply with
// nothing changed gives the same bytes.
TEST_F(VEREListE2E, EditedDestinationsAreWhatTheServerKeeps)
{
    VEREList& f = ouvre();
    ASSERT_EQ(lit(f, "CLIENTS.lst"), 0);
    const struct
    {
        const char* nom;
        std::function<void()> edite;
    } edits[] = {
        {"modify row 2",
         [&f] {
             f.FGliste->setRow(2);
             EXPECT_TRUE(dialogue([&f] { f.SSCgest_Click(0); },
                                  [](VEREMlst& d) {
                                      d.MaskEdBox2->setText(QStringLiteral("Client modifié"));
                                      d.Valide_Destinataire(0);
                                  }));
         }},
        {"add type 4 with overrides",
         [&f] {
             EXPECT_TRUE(dialogue([&f] { f.SSCgest_Click(1); },
                                  [](VEREMlst& d) {
                                      d.MaskEdBox1->setText(QStringLiteral("0699000001"));
                                      d.MaskEdBox2->setText(QStringLiteral("Nouveau venu"));
                                      d.SSOtyp[3]->click();
                                      EXPECT_TRUE(dansDialogue<VEREAlst>(
                                          [&d] { d.Ouvre_Options_Destinataire(); },
                                          [](VEREAlst& a) {
                                              a.Tag = Nuls(128, {{0, "O"},
                                                                 {49, " 540"},
                                                                 {59, " 7"},
                                                                 {69, "REF-A"},
                                                                 {99, "REF-B"}});
                                              a.Hide();
                                          }));
                                      d.Valide_Destinataire(0);
                                  }));
         }},
        {"delete row 1",
         [&f] {
             f.FGliste->setRow(1);
             f.SSCgest_Click(2);
         }},
        {"remove refused on the entry row",
         [&f] {
             const int beeps = plat::TestHooks::current()->beeps;
             f.FGliste->setRow(f.FGliste->Rows() - 1);
             f.SSCgest_Click(2);
             f.SSCgest_Click(0);
             EXPECT_EQ(plat::TestHooks::current()->beeps, beeps + 2);
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.nom);
        e.edite();
    }
    ASSERT_EQ(f.FGliste->Rows(), 252);
    f.SSCval_Click(2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Code_Sortie, QStringLiteral("P"));
    const auto lu = decode("CLIENTS.lst");
    ASSERT_TRUE(lu);
    ASSERT_EQ(lu->Enregistrements.size(), 250u);
    const Liste2& premier = lu->Enregistrements[0];
    EXPECT_EQ(conv_byte_string(premier.Numero, 20), QStringLiteral("0472100002"));
    EXPECT_EQ(conv_byte_string(premier.Libelle, 24), QStringLiteral("Client modifié"));
    EXPECT_EQ(conv_byte_string(premier.Reference_1, 20), QStringLiteral("CLI-2"));
    const Liste2& nouveau = lu->Enregistrements.back();
    EXPECT_EQ(conv_byte_string(nouveau.Numero, 20), QStringLiteral("0699000001"));
    EXPECT_EQ(nouveau.Type, 4);
    EXPECT_EQ(nouveau.Application, 540);
    EXPECT_EQ(nouveau.Information, 7);
    EXPECT_EQ(conv_byte_string(nouveau.Reference_1, 20), QStringLiteral("REF-A"));
    EXPECT_EQ(conv_byte_string(nouveau.Reference_2, 20), QStringLiteral("REF-B"));
    EXPECT_EQ(conv_byte_string(lu->Enregistrements[248].Libelle, 24),
              QStringLiteral("Boulangerie Fontaine"));

    const QByteArray une = liste("CLIENTS.lst");
    f.SSCval_Click(2);
    EXPECT_EQ(receivedAtLeast(2).size(), 2);
    EXPECT_EQ(liste("CLIENTS.lst"), une);
}

// A list that cannot be fetched leaves the list shown whole, and Apply
// writes that one under its own name.
TEST_F(VEREListE2E, AFailedDownloadKeepsTheListShown)
{
    VEREList& f = ouvre({QStringLiteral("ftp-missing:VIP.lst")});
    const QByteArray vip = liste("VIP.lst");
    ASSERT_TRUE(choisit(f, "CLIENTS.lst"));
    hooks.shown.clear();
    ASSERT_TRUE(choisit(f, "VIP.lst"));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("VIP.lst")));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("Clients région Rhône-Alpes"));
    EXPECT_EQ(f.FGliste->Rows(), 252);
    EXPECT_EQ(f.Chemin_Liste, QStringLiteral("/LISTES/CLIENTS.lst"));

    // Typed into the name field: the name shown comes back with a beep.
    const int beeps = hooks.beeps;
    f.Champ_GotFocus(f.Text1);
    f.Text1->setText(QStringLiteral("VIP.lst"));
    f.Champ_LostFocus(f.Text1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(hooks.beeps, beeps + 1);

    f.SSCval_Click(2);
    EXPECT_EQ(recusDepuis(0), QStringList{QStringLiteral("LISTES/CLIENTS.lst")});
    EXPECT_EQ(liste("VIP.lst"), vip);
}

// Opened by the descriptor editor on a list that cannot be fetched: OK
// writes nothing and answers "A"; with rows typed it says so and stays.
TEST_F(VEREListE2E, NothingOpenNothingWritten)
{
    startDemo({QStringLiteral("ftp-missing:VIP.lst")});
    connecte(QStringLiteral("3000"));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    for (const bool tape : {false, true}) {
        SCOPED_TRACE(tape ? "a row typed" : "nothing typed");
        VEREList& f = plat::formInstance<VEREList>()();
        f.Tag = QStringLiteral("FCT_DESCVIP.lst");
        f.Show();
        ASSERT_TRUE(waitFor([&f] { return f.Appel_Desc == 1; }));
        EXPECT_FALSE(f.present());
        EXPECT_TRUE(f.Text1->text().isEmpty());
        hooks.shown.clear();
        if (tape) {
            ASSERT_TRUE(dialogue([&f] { f.SSCgest_Click(1); },
                                 [](VEREMlst& d) {
                                     d.MaskEdBox1->setText(QStringLiteral("0600000000"));
                                     d.Valide_Destinataire(0);
                                 }));
            f.SSCval_Click(0);
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_EQ(hooks.shown[0].text,
                      QStringLiteral("Aucune liste ouverte : rien n'est enregistré."));
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(f.FGliste->Rows(), 3);
            f.SSCval_Click(1);
        } else {
            const int beeps = hooks.beeps;
            f.SSCval_Click(2);
            EXPECT_EQ(hooks.beeps, beeps + 1);
            f.SSCval_Click(0);
        }
        EXPECT_FALSE(plat::formInstance<VEREList>().loaded());
        ASSERT_TRUE(plat::formInstance<VEREDesc>().loaded());
        EXPECT_TRUE(plat::formInstance<VEREDesc>()().Tag.startsWith(QStringLiteral("FCT_LISTA")));
        EXPECT_TRUE(recus().isEmpty());
        unloadAndFlush();
    }
}

// The upload refused once: told, the screen stays and the server's file
// keeps its bytes; OK then saves and closes.
TEST_F(VEREListE2E, ARefusedUploadIsToldAndTheScreenStays)
{
    VEREList& f = ouvre({QStringLiteral("ftp-refuse-put:CLIENTS.lst,1")});
    const QByteArray avant = liste("CLIENTS.lst");
    ASSERT_EQ(lit(f, "CLIENTS.lst"), 0);
    f.FGliste->setRow(1);
    f.SSCgest_Click(2);
    hooks.shown.clear();
    f.SSCval_Click(2);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("CLIENTS.lst")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(liste("CLIENTS.lst"), avant);
    f.SSCval_Click(0);
    EXPECT_FALSE(plat::formInstance<VEREList>().loaded());
    const auto lu = decode("CLIENTS.lst");
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Enregistrements.size(), 249u);
}

// Request 234 doubled, cut or refused: the list asked for is the one shown,
// or nothing is opened and the operator is told; nothing goes back.
TEST_F(VEREListE2E, ReadsUnderDoubledCutAndRefusedAnswers)
{
    const struct
    {
        const char* faute;
        bool ouvre;
        bool dit;
    } cas[] = {
        {"double:234", true, false},
        {"cut:234", false, true},
        {"refuse:234,65533,1", false, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.faute);
        VEREList& f = ouvre({QString::fromLatin1(c.faute)});
        const QByteArray avant = liste("CLIENTS.lst");
        hooks.shown.clear();
        EXPECT_EQ(lit(f, "CLIENTS.lst"), c.ouvre ? 0 : 1);
        EXPECT_EQ(!hooks.shown.empty(), c.dit);
        EXPECT_FALSE(plat::formInstance<FAAPcred>().loaded());
        if (c.ouvre) {
            EXPECT_EQ(f.FGliste->Rows(), 252);
            // The next read takes its own answer, not the doubled one.
            ASSERT_EQ(lit(f, "VIP.lst"), 0);
            EXPECT_EQ(f.FGliste->Rows(), 10);
            EXPECT_EQ(f.MaskEdBox1->text(), decode("VIP.lst")->Libelle);
        } else {
            EXPECT_FALSE(f.present());
            f.SSCval_Click(2);
        }
        EXPECT_TRUE(recus().isEmpty());
        EXPECT_EQ(liste("CLIENTS.lst"), avant);
        unloadAndFlush();
    }
}

// A row is saved as its record, whatever its cells show: with the labels'
// look-ups refused, every row drawn, Apply writes the list back byte for
// byte, and the destination dialog shows the record's own application.
TEST_F(VEREListE2E, RowsAreSavedAsTheirRecordsWhateverTheCellsShow)
{
    VEREList& f = ouvre({QStringLiteral("refuse:5,65511")});
    const QByteArray avant = liste("CLIENTS.lst");
    const std::optional<Fichier_Liste2> lu = decode("CLIENTS.lst");
    ASSERT_TRUE(lu.has_value());
    ASSERT_EQ(lit(f, "CLIENTS.lst"), 0);
    // Ctrl+End and back: every row drawn.
    for (int r = 1; r < f.FGliste->Rows(); ++r) {
        for (int c = 0; c < VEREList::Nb_Colonnes; ++c)
            (void)f.FGliste->TextMatrix(r, c);
    }
    const int ligne = 246;
    const int32_t application = lu->Enregistrements[ligne - 1].Application;
    ASSERT_NE(application, -1);
    f.FGliste->setRow(ligne);
    ASSERT_TRUE(dialogue([&f] { f.SSCgest_Click(0); },
                         [application](VEREMlst& d) {
                             EXPECT_EQ(d.Avances().Application, application);
                             d.Valide_Destinataire(1);
                         }));
    hooks.shown.clear();
    f.SSCval_Click(2);
    EXPECT_EQ(recusDepuis(0), QStringList{QStringLiteral("LISTES/CLIENTS.lst")});
    EXPECT_EQ(liste("CLIENTS.lst"), avant);
}

// The name field opens the list it names, whole, only when its text
// changed; the grid's "+" adds a destination above the entry row and Enter
// edits the current one.
TEST_F(VEREListE2E, TheNameFieldAndTheGridKeys)
{
    VEREList& f = ouvre();
    // A name of 11 characters opens that list.
    f.Champ_GotFocus(f.Text1);
    f.Text1->setText(QStringLiteral("CLIENTS.lst"));
    f.Champ_LostFocus(f.Text1);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(f.FGliste->Rows(), 252);
    // One the server does not know is offered for creation under its own
    // name, and given up puts the shown list's name back.
    f.Champ_GotFocus(f.Text1);
    f.Text1->setText(QStringLiteral("CLIENTS2024"));
    EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { f.Champ_LostFocus(f.Text1); },
                                       [&f](FAAPcred& d) {
                                           EXPECT_EQ(f.Text1->text(),
                                                     QStringLiteral("CLIENTS2024"));
                                           d.Bouton_Click(2);
                                       }));
    const auto demandes = journal(Req_Lect_Liste);
    ASSERT_EQ(demandes.size(), 2u);
    EXPECT_EQ(conv_byte_string(demandes[0].Nom_Requete, Largeur_Nom_Campagne),
              QStringLiteral("CLIENTS.lst"));
    EXPECT_EQ(conv_byte_string(demandes[1].Nom_Requete, Largeur_Nom_Campagne),
              QStringLiteral("CLIENTS2024"));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
    f.Vide_Liste();

    // "+" on the header and the entry row alone: the new destination is
    // row 1, selected.
    EXPECT_TRUE(dialogue([&f] { QTest::keyClick(f.FGliste, Qt::Key_Plus); },
                         [](VEREMlst& d) {
                             EXPECT_TRUE(d.SSOtyp[0]->isChecked());
                             d.MaskEdBox1->setText(QStringLiteral("0611111111"));
                             d.Valide_Destinataire(0);
                         }));
    EXPECT_EQ(f.FGliste->Rows(), 3);
    EXPECT_EQ(f.FGliste->Row(), 1);
    EXPECT_EQ(f.FGliste->TextMatrix(1, 0), QStringLiteral("0611111111"));
    EXPECT_EQ(f.FGliste->TextMatrix(1, VEREList::Col_Code_Type), QStringLiteral("1"));

    // Enter on it: the dialog shows it; "Supprimer" removes it.
    EXPECT_TRUE(dialogue([&f] { QTest::keyClick(f.FGliste, Qt::Key_Return); },
                         [](VEREMlst& d) {
                             EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("0611111111"));
                             d.Valide_Destinataire(2);
                         }));
    EXPECT_EQ(f.FGliste->Rows(), 2);

    // Left unchanged, the field opens nothing.
    ASSERT_EQ(lit(f, "VIP.lst"), 0);
    f.Champ_GotFocus(f.Text1);
    f.Champ_LostFocus(f.Text1);
    EXPECT_EQ(journal(Req_Lect_Liste).size(), 3u);
}

// A list the server does not have: created empty (nothing sent until the
// first save, which writes its header alone), or imported from the
// missing-file dialog.
TEST_F(VEREListE2E, AMissingListIsCreatedOrImported)
{
    VEREList& f = ouvre();
    EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { EXPECT_EQ(lit(f, "NOUVEAU.lst"), 0); },
                                       [](FAAPcred& d) { d.Bouton_Click(0); }));
    EXPECT_EQ(f.Text1->text(), QStringLiteral("NOUVEAU.lst"));
    EXPECT_TRUE(f.MaskEdBox1->text().isEmpty());
    EXPECT_EQ(f.FGliste->Rows(), 2);
    EXPECT_TRUE(f.present());
    EXPECT_TRUE(recus().isEmpty());
    f.MaskEdBox1->setText(QString(40, u'x'));
    EXPECT_EQ(f.MaskEdBox1->text().size(), 32);
    f.SSCval_Click(2);
    const auto vide = decode("NOUVEAU.lst");
    ASSERT_TRUE(vide);
    EXPECT_TRUE(vide->Enregistrements.empty());
    EXPECT_EQ(vide->Libelle, QString(32, u'x'));

    // Imported: the chosen file goes under its own name, which opens.
    const QByteArray vip = liste("VIP.lst");
    dir.write("rappel.lst", vip);
    hooks.nextOpenFile = dir.file("rappel.lst");
    EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { EXPECT_EQ(lit(f, "AUTRE.lst"), 0); },
                                       [](FAAPcred& d) { d.Bouton_Click(1); }));
    EXPECT_EQ(liste("rappel.lst"), vip);
    EXPECT_EQ(f.Text1->text(), QStringLiteral("rappel.lst"));
    EXPECT_EQ(f.FGliste->Rows(), 10);

    // Given up: the list shown stays.
    EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { EXPECT_EQ(lit(f, "ENCORE.lst"), 1); },
                                       [](FAAPcred& d) { d.Bouton_Click(2); }));
    EXPECT_EQ(f.Chemin_Liste, QStringLiteral("/LISTES/rappel.lst"));
    EXPECT_EQ(f.FGliste->Rows(), 10);
}

// Only list files are imported, under a name that a list can take; a list
// the server has is replaced only after "Oui".
TEST_F(VEREListE2E, ImportsAreChecked)
{
    VEREList& f = ouvre();
    const QByteArray vip = liste("VIP.lst");
    dir.write("liste.LST", vip);
    dir.write("clientsfidelesnord.txt", vip);
    dir.write("abonnes.csv", "0612345678;Dupont\n");
    dir.write("court.lst", vip.left(vip.size() - 1));
    dir.write("ab", vip);
    dir.write("Ma liste.lst", vip);
    dir.write(QStringLiteral("Łista.lst"), vip);
    const struct
    {
        const char* fichier;
        const char* liste;
    } cas[] = {
        {"liste.LST", "liste.lst"},
        // Any file goes, under a name the server keeps as it is.
        {"Ma liste.lst", "Ma_liste.lst"},
        {"Łista.lst", "_ista.lst"},
        {"clientsfidelesnord.txt", "clientsfi.lst"},
        {"abonnes.csv", nullptr},
        {"court.lst", nullptr},
        {"ab", nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fichier);
        hooks.shown.clear();
        const qsizetype envois = recus().size();
        hooks.nextOpenFile = dir.file(QString::fromUtf8(c.fichier));
        f.Importe_Liste();
        if (c.liste != nullptr) {
            EXPECT_TRUE(hooks.shown.empty());
            EXPECT_EQ(recusDepuis(envois),
                      QStringList{QStringLiteral("LISTES/") + QString::fromLatin1(c.liste)});
            EXPECT_EQ(liste(c.liste), vip);
            EXPECT_EQ(f.Text1->text(), QString::fromLatin1(c.liste));
            EXPECT_EQ(f.FGliste->Rows(), 10);
        } else {
            ASSERT_EQ(hooks.shown.size(), 1u);
            EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Importer une liste"));
            EXPECT_TRUE(hooks.shown[0].text.contains(dir.file(QString::fromUtf8(c.fichier))));
            EXPECT_EQ(recus().size(), envois);
        }
    }

    // CLIENTS.lst exists: "Non" sends nothing, "Oui" replaces it.
    const QByteArray clients = liste("CLIENTS.lst");
    dir.write("CLIENTS.lst", vip);
    for (const plat::Answer reponse : {plat::Answer::No, plat::Answer::Yes}) {
        hooks.shown.clear();
        hooks.setNextAnswer(reponse);
        hooks.nextOpenFile = dir.file("CLIENTS.lst");
        f.Importe_Liste();
        ASSERT_FALSE(hooks.shown.empty());
        EXPECT_EQ(hooks.shown[0].text,
                  QStringLiteral("La liste CLIENTS.lst existe déjà. La remplacer ?"));
        EXPECT_EQ(liste("CLIENTS.lst"), reponse == plat::Answer::Yes ? vip : clients);
    }
    EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
}

// Deleting the list empties the screen; a refused deletion leaves it.
// The export is the server's file, without the edits not saved.
TEST_F(VEREListE2E, DeleteAndExport)
{
    {
        VEREList& f = ouvre();
        ASSERT_EQ(lit(f, "VIP.lst"), 0);
        EXPECT_TRUE(dansDialogue<FAAPsupp>([&f] { f.SSCsupprimer_Click(); },
                                           [](FAAPsupp& s) { s.Bouton_Click(0); }));
        const auto supprimes = journal(Req_Supprime);
        ASSERT_EQ(supprimes.size(), 1u);
        EXPECT_EQ(supprimes[0].Type_Objet, 1);
        EXPECT_TRUE(liste("VIP.lst").isEmpty());
        EXPECT_TRUE(f.Text1->text().isEmpty());
        EXPECT_EQ(f.FGliste->Rows(), 2);
        EXPECT_FALSE(f.present());

        ASSERT_EQ(lit(f, "CLIENTS.lst"), 0);
        f.FGliste->setRow(1);
        f.SSCgest_Click(2);
        hooks.nextSaveFile = dir.file("export.lst");
        f.Exporte_Liste();
        QFile e(dir.file("export.lst"));
        ASSERT_TRUE(e.open(QIODevice::ReadOnly));
        EXPECT_EQ(e.readAll(), liste("CLIENTS.lst"));
    }
    unloadAndFlush();
    {
        VEREList& f = ouvre({QStringLiteral("refuse:244,65511")});
        ASSERT_EQ(lit(f, "VIP.lst"), 0);
        hooks.shown.clear();
        EXPECT_TRUE(dansDialogue<FAAPsupp>([&f] { f.SSCsupprimer_Click(); },
                                           [](FAAPsupp& s) { s.Bouton_Click(0); }));
        EXPECT_FALSE(hooks.shown.empty());
        EXPECT_EQ(f.Text1->text(), QStringLiteral("VIP.lst"));
        EXPECT_EQ(f.FGliste->Rows(), 10);
        EXPECT_TRUE(f.present());
        EXPECT_FALSE(liste("VIP.lst").isEmpty());
    }
}

// Past 16,000 destinations the grid shows the first 16,000, says so, and a
// save writes the rest back after them.
TEST_F(VEREListE2E, ALongListKeepsTheDestinationsPastTheGrid)
{
    VEREList& f = ouvre();
    std::vector<Liste2> destinataires(16001);
    for (size_t i = 0; i < destinataires.size(); ++i) {
        Liste2& r = destinataires[i];
        r = Liste2{};
        conv_string_byte(QStringLiteral("06%1").arg(i, 8, 10, QLatin1Char('0')), 20, r.Numero);
        conv_string_byte(QStringLiteral("Destinataire %1").arg(i), 24, r.Libelle);
        r.Type = 1;
        r.Application = -1;
        r.Information = -1;
    }
    const QByteArray octets = Ecrit_Fichier_Liste2(QStringLiteral("Grande liste"), destinataires);
    QFile g(emu->ftpRoot() + QStringLiteral("/LISTES/GRANDE.lst"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(octets);
    g.close();

    hooks.shown.clear();
    ASSERT_EQ(lit(f, "GRANDE.lst"), 0);
    EXPECT_EQ(f.FGliste->Rows(), 16002);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("16001")));
    EXPECT_EQ(f.reste().size(), 1u);
    const qsizetype envois = recus().size();
    f.SSCval_Click(0);
    EXPECT_EQ(recusDepuis(envois), QStringList{QStringLiteral("LISTES/GRANDE.lst")});
    EXPECT_EQ(liste("GRANDE.lst"), octets);
}

// The descriptor editor hands its list over once, however often the editor
// comes to the front, and gets the label back on OK, nothing on Cancel.
TEST_F(VEREListE2E, TheDescriptorEditorHandsItsListOver)
{
    connecte(QStringLiteral("3000"));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    VEREDesc& d = plat::formInstance<VEREDesc>()();
    d.Show();
    d.Text1->setText(QStringLiteral("PROMO"));
    ASSERT_EQ(d.Lire_Descripteur(QStringLiteral("PROMO")), 0);
    const QString libelle = d.FGdsc_lst->item(0, 1)->text();
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Annuler");
        d.Selectionne_Ligne(0);
        const size_t lectures = journal(Req_Lect_Liste).size();
        d.SSCedit_Click();
        ASSERT_TRUE(plat::formInstance<VEREList>().loaded());
        VEREList& f = plat::formInstance<VEREList>()();
        ASSERT_TRUE(waitFor([&f] { return f.present(); }));
        EXPECT_EQ(f.Text1->text(), QStringLiteral("CLIENTS.lst"));
        EXPECT_FALSE(d.isVisible());
        for (int i = 0; i < 3; ++i) {
            d.Show();
            d.Hide();
            f.Show();
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(journal(Req_Lect_Liste).size(), lectures + 1);
        f.MaskEdBox1->setText(QStringLiteral("Clients de printemps"));
        f.SSCval_Click(ok ? 0 : 1);
        EXPECT_FALSE(plat::formInstance<VEREList>().loaded());
        ASSERT_TRUE(waitFor([&d] { return d.isVisible(); }));
        // The editor reads the answer when it comes to the front.
        const QString attendu = ok ? QStringLiteral("Clients de printemps") : libelle;
        waitFor([&d] { return d.Tag.startsWith(QStringLiteral("FCT_LIST")); });
        waitFor([&] { return d.FGdsc_lst->item(0, 1)->text() == attendu; }, 2000);
        EXPECT_EQ(d.Tag.mid(8, 1), ok ? QStringLiteral("O") : QStringLiteral("A"));
        EXPECT_EQ(d.FGdsc_lst->item(0, 0)->text(), QStringLiteral("CLIENTS.lst"));
        EXPECT_EQ(d.FGdsc_lst->item(0, 1)->text(), attendu);
        flushDeletions();
    }
    EXPECT_EQ(decode("CLIENTS.lst")->Libelle, QStringLiteral("Clients de printemps"));
}

} // namespace

namespace {

// A record of raw field bytes, as a file may hold them.
Liste2 Brut(const char* numero, const char* libelle, int32_t application, const char* ref1 = "")
{
    Liste2 r{};
    std::memcpy(r.Numero, numero, std::min(std::strlen(numero), sizeof r.Numero));
    std::memcpy(r.Libelle, libelle, std::min(std::strlen(libelle), sizeof r.Libelle));
    std::memcpy(r.Reference_1, ref1, std::min(std::strlen(ref1), sizeof r.Reference_1));
    r.Type = 1;
    r.Application = application;
    r.Information = -1;
    return r;
}

} // namespace

// A list in the form the console writes comes back byte for byte from an
// unchanged Apply after every row was drawn, whatever its texts hold (a
// tab, CR, LF, bytes past 0x7F) and whatever its applications; a text
// holding a tab shows in its own cell.
TEST_F(VEREListE2E, AnUnchangedListIsSavedAsRead)
{
    const struct
    {
        const char* nom;
        std::vector<Liste2> enregistrements;
    } cas[] = {
        {"tab in a number and a label",
         {Brut("06\t11", "Lab\tel", 570), Brut("0472", "Suite", -1)}},
        {"CR and LF", {Brut("04\r\n72", "Ligne\r\nDeux", -1, "R\ref")}},
        {"bytes past 0x7F", {Brut("0472", "\x80\x9F\xA0\xE9\xFF", 0, "\xC0\xFF")}},
        {"applications 65535, -1 and 0",
         {Brut("01", "A", 65535), Brut("02", "B", -1), Brut("03", "C", 0)}},
    };
    VEREList& f = ouvre();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QByteArray octets = Ecrit_Fichier_Liste2(QStringLiteral("Table"), c.enregistrements);
        QFile g(emu->ftpRoot() + QStringLiteral("/LISTES/TABLE.lst"));
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(octets);
        g.close();
        ASSERT_EQ(lit(f, "TABLE.lst"), 0);
        ASSERT_EQ(f.FGliste->Rows(), static_cast<int>(c.enregistrements.size()) + 2);
        for (int r = 1; r < f.FGliste->Rows(); ++r) {
            for (int col = 0; col < VEREList::Nb_Colonnes; ++col)
                (void)f.FGliste->TextMatrix(r, col);
        }
        // The label's text stays in its own column.
        EXPECT_EQ(f.FGliste->TextMatrix(1, 1),
                  conv_byte_string(c.enregistrements[0].Libelle, Largeur_Libelle_Liste2)
                      .replace(u'\t', u' ')
                      .replace(u'\r', u' ')
                      .replace(u'\n', u' '));
        const qsizetype envois = recus().size();
        f.SSCval_Click(2);
        EXPECT_EQ(recusDepuis(envois), QStringList{QStringLiteral("LISTES/TABLE.lst")});
        EXPECT_EQ(liste("TABLE.lst"), octets);
    }
}

// A destination's application and information are 32-bit, and the
// destination dialog's lines carry 6 characters of a number: each row
// opened and answered with OK (directly, or after the advanced parameters
// were answered with Annuler or with an untouched OK) is saved as read; an
// information typed in the advanced parameters changes its own bytes only.
TEST_F(VEREListE2E, ThirtyTwoBitValuesOfADestinationOpenedAndConfirmedAreSavedAsRead)
{
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    const std::pair<int32_t, int32_t> valeurs[] = {
        {Max, Min}, {100000, Max}, {-100000, 1000000}, {Min, -100000}, {1000000, 100000},
    };
    std::vector<Liste2> enregistrements;
    for (const auto& [application, information] : valeurs) {
        Liste2 r = Brut("0472000000", "Destinataire", application, "R1");
        r.Information = information;
        enregistrements.push_back(r);
    }
    const QByteArray octets = Ecrit_Fichier_Liste2(QStringLiteral("Grands"), enregistrements);
    QFile g(emu->ftpRoot() + QStringLiteral("/LISTES/GRANDS.lst"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(octets);
    g.close();
    VEREList& f = ouvre();
    ASSERT_EQ(lit(f, "GRANDS.lst"), 0);
    ASSERT_EQ(f.FGliste->Rows(), static_cast<int>(enregistrements.size()) + 2);

    // Row r: 0 OK alone, 1 the advanced parameters' Annuler, 2 their
    // untouched OK, then OK.
    const auto confirme = [&f](int ligne, int avancees,
                               const std::function<void(VEREAlst&)>& dans = {}) {
        f.FGliste->setRow(ligne);
        return dialogue([&f] { f.SSCgest_Click(0); },
                        [&](VEREMlst& d) {
                            if (avancees > 0) {
                                EXPECT_TRUE(dansDialogue<VEREAlst>(
                                    [&d] { d.Ouvre_Options_Destinataire(); },
                                    [&](VEREAlst& a) {
                                        EXPECT_TRUE(
                                            waitFor([&a] { return !a.windowTitle().isEmpty(); }));
                                        if (dans)
                                            dans(a);
                                        a.Valide_Param_Avances(avancees == 1 ? 1 : 0);
                                    }));
                            }
                            d.Valide_Destinataire(0);
                        });
    };
    for (int r = 1; r <= static_cast<int>(enregistrements.size()); ++r)
        ASSERT_TRUE(confirme(r, (r - 1) % 3));
    qsizetype envois = recus().size();
    f.SSCval_Click(2);
    EXPECT_EQ(recusDepuis(envois), QStringList{QStringLiteral("LISTES/GRANDS.lst")});
    EXPECT_EQ(liste("GRANDS.lst").toHex().toStdString(), octets.toHex().toStdString());

    // The information of row 1 typed over: its application stays whole.
    ASSERT_TRUE(confirme(1, 2, [](VEREAlst& a) {
        a.Champ_GotFocus(a.MaskEdBox2);
        a.MaskEdBox2->selectAll();
        QTest::keyClicks(a.MaskEdBox2, QStringLiteral("12"));
        a.Champ_LostFocus(a.MaskEdBox2);
    }));
    envois = recus().size();
    f.SSCval_Click(2);
    ASSERT_EQ(recusDepuis(envois), QStringList{QStringLiteral("LISTES/GRANDS.lst")});
    enregistrements[0].Information = 12;
    EXPECT_EQ(
        liste("GRANDS.lst").toHex().toStdString(),
        Ecrit_Fichier_Liste2(QStringLiteral("Grands"), enregistrements).toHex().toStdString());
    EXPECT_TRUE(hooks.shown.empty());
}

// The label is kept in the server's code page: a character outside it is
// refused by name when the field is left, and the label before editing comes
// back; saved by its key without leaving the field, nothing is written.
TEST_F(VEREListE2E, ALabelTheServerCannotStoreIsRefusedByName)
{
    VEREList& f = ouvre();
    ASSERT_EQ(lit(f, "CLIENTS.lst"), 0);
    const QByteArray avant = liste("CLIENTS.lst");
    const QString libelle = f.MaskEdBox1->text();
    hooks.shown.clear();
    typeInField(f.MaskEdBox1, QStringLiteral("Łódź"));
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("Łź")));
    EXPECT_EQ(f.MaskEdBox1->text(), libelle);

    sendFocus(f.MaskEdBox1, QEvent::FocusIn, Qt::MouseFocusReason);
    f.MaskEdBox1->insert(QStringLiteral("€ Łódź"));
    f.SSCval_Click(2);
    EXPECT_EQ(hooks.shown.size(), 2u);
    EXPECT_EQ(liste("CLIENTS.lst"), avant);
    EXPECT_TRUE(f.isVisible());
}

// Destinations typed with no list open: "Créer" keeps them in the new list;
// opening an existing list asks first, "Non" keeping them and "Oui" opening
// the list in their place.
TEST_F(VEREListE2E, RowsTypedWithNoListOpenGoOnlyWhenTheOperatorSays)
{
    VEREList& f = ouvre();
    const auto ajoute = [&f](const char* numero) {
        return dansDialogue<VEREMlst>([&f] { f.SSCgest_Click(1); },
                                      [numero](VEREMlst& d) {
                                          d.MaskEdBox1->setText(QString::fromLatin1(numero));
                                          d.Valide_Destinataire(0);
                                      });
    };
    ASSERT_TRUE(ajoute("0600000001"));
    ASSERT_TRUE(ajoute("0600000002"));
    ASSERT_EQ(f.FGliste->Rows(), 4);

    hooks.shown.clear();
    hooks.setNextAnswer(plat::Answer::No);
    EXPECT_EQ(lit(f, "CLIENTS.lst"), 1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("CLIENTS.lst")));
    EXPECT_EQ(f.FGliste->Rows(), 4);
    EXPECT_FALSE(f.present());

    EXPECT_TRUE(dansDialogue<FAAPcred>([&f] { EXPECT_EQ(lit(f, "NOUVEAU.lst"), 0); },
                                       [](FAAPcred& d) { d.Bouton_Click(0); }));
    EXPECT_EQ(f.FGliste->Rows(), 4);
    f.SSCval_Click(2);
    const auto cree = decode("NOUVEAU.lst");
    ASSERT_TRUE(cree);
    ASSERT_EQ(cree->Enregistrements.size(), 2u);
    EXPECT_EQ(conv_byte_string(cree->Enregistrements[1].Numero, Largeur_Numero_Liste2).trimmed(),
              QStringLiteral("0600000002"));

    // Deleted, typed again, then "Oui": the list opens in their place.
    EXPECT_TRUE(dansDialogue<FAAPsupp>([&f] { f.SSCsupprimer_Click(); },
                                       [](FAAPsupp& s) { s.Bouton_Click(0); }));
    ASSERT_TRUE(ajoute("0600000003"));
    hooks.shown.clear();
    hooks.setNextAnswer(plat::Answer::Yes);
    EXPECT_EQ(lit(f, "CLIENTS.lst"), 0);
    EXPECT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(f.present());
    EXPECT_EQ(f.FGliste->Rows(),
              static_cast<int>(decode("CLIENTS.lst")->Enregistrements.size()) + 2);
}
