// The hand-over to the voice-script editor against vsemu's demo server, with
// a stand-in editor that records its arguments and writes, or not, a new cell
// file: what is fetched, the session holds around the run, what is sent back
// and in which order, the new tree put into force, and the progress line.

#include "support/ConsoleFixture.h"

#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "applications/F_PLX.h"
#include "emulator/Objects.h"
#include "emulator/Store.h"
#include "menu/FMenuGeneral.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "protocol/Texte.h"
#include "session/Demarrage.h"
#include "session/FGenGra.h"
#include "session/FWaitConnect.h"
#include "session/Transferts.h"
#include "session/frmconnexion.h"
#include "support/Emulator.h"

namespace {

const QString Utilisateur = QStringLiteral("cmb_nqf_ylvp");
const QString Mot_De_Passe = QStringLiteral("mobvkerz");
const QByteArray Arbo_Modifiee = "ARBO MODIFIEE\r\n";

// What goes back to the server, in its order.
const QStringList Renvoyes{
    QStringLiteral("etc/client/data_cli.cel"), QStringLiteral("etc/client/data_cli.app"),
    QStringLiteral("etc/client/compteur.ot"),  QStringLiteral("etc/client/data_cli.voi"),
    QStringLiteral("etc/client/data_cli.vt2"), QStringLiteral("etc/config/ddi_req.cfg"),
    QStringLiteral("etc/config/ticket.cfg")};

using Paire = std::pair<int32_t, int32_t>;

// "- " pairs after `faits` "* " pairs, or the reverse.
QString Ligne(int etoiles, int tirets)
{
    return QStringLiteral("* ").repeated(etoiles) + QStringLiteral("- ").repeated(tirets);
}

class PlxE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        Session().Path_Temp = dir.file("travail");
    }

    // A session on the demo's T2 server with its FTP account.
    void connecteAvecFtp()
    {
        ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
        // The code the console logs in with again.
        Session().Code_Acces = QStringLiteral("7777");
        serveurFtp();
        Donne_Proprietes_Ftp();
    }

    void serveurFtp()
    {
        Etat_Session& s = Session();
        s.Server_Pftp = QString::number(emu->ftpPort());
        s.Server_User = Utilisateur;
        s.Server_Pass = Mot_De_Passe;
    }

    // The stand-in editor in its own folder, named in config.ini: it writes
    // its arguments one a line, waits `attente`, and when `ecrit` writes a
    // new cell file under the folder its /PATH: argument names.
    void editeur(bool ecrit, const char* attente = "0.1", const QByteArray& config = {})
    {
        QDir().mkpath(dir.file("plx"));
        QByteArray script = "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                            dir.file("plx.args").toUtf8() + "\"\nsleep " + attente + "\n";
        if (ecrit)
            script += "for a in \"$@\"; do case \"$a\" in /PATH:*) p=\"${a#/PATH:}\";; esac; "
                      "done\nprintf 'ARBO MODIFIEE\\r\\n' > \"${p}data/data_cli.cel\"\n";
        dir.write("plx/plx_x", script);
        QFile::setPermissions(dir.file("plx/plx_x"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // `config` ends inside its [CONFIG] section.
        dir.write("config.ini", (config.isEmpty() ? QByteArray("[CONFIG]\n") : config) +
                                    "Plx_Path=" + dir.file("plx").toUtf8() + "\n");
    }

    // The arguments the editor got; the password is checked here and masked,
    // so that no output shows it.
    QStringList arguments()
    {
        QStringList a = QString::fromUtf8(dir.read("plx.args")).split(u'\n', Qt::SkipEmptyParts);
        for (QString& x : a) {
            if (x.startsWith(QStringLiteral("/PASS:"))) {
                EXPECT_TRUE(x == QStringLiteral("/PASS:") + Mot_De_Passe)
                    << "the password on the editor's command line";
                x = QStringLiteral("/PASS:(masqué)");
            }
        }
        return a;
    }

    QStringList argumentsAttendus() const
    {
        return {QStringLiteral("/LANG:0"),
                QStringLiteral("/PATH:") + dir.file("travail") + u'/',
                QStringLiteral("/TYPE:C"),
                QStringLiteral("/ADDR:") + emu->host(),
                QStringLiteral("/USER:") + Utilisateur,
                QStringLiteral("/PASS:(masqué)"),
                QStringLiteral("/PROD:1")};
    }

    std::vector<Paire> maintiens() const
    {
        std::vector<Paire> p;
        for (const Bloc_Entete& e : journal(Req_Maintien_Session))
            p.emplace_back(e.Index_Debut, e.Nb_Max);
        return p;
    }

    // The uploads the FTP service received, oldest first.
    QStringList recus() const { return received(); }

    QByteArray serveur(const QString& chemin) const
    {
        QFile f(emu->ftpRoot() + u'/' + chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString local(const QString& chemin) const { return dir.file("travail/" + chemin); }

    // annonce.csv as the demo's announcements make it, in the console's
    // language.
    QByteArray annoncesAttendues() const
    {
        emu::Store store;
        QString error;
        EXPECT_TRUE(store.open(emu->dataDir() + "/store.sqlite", error));
        QByteArray b = "N\xb0;Libell\xe9;Date;R\xe9"
                       "f\xe9rence\r\n";
        for (const emu::ServerObject& o : emu::Objects(store).list(emu::Kind_Announcement, 0)) {
            b += Encode_Cp1252(QStringLiteral("%1;%2;%3;%4\r\n")
                                   .arg(o.number, 5, 10, QLatin1Char('0'))
                                   .arg(o.name.leftJustified(30, u' ', true), o.date)
                                   .arg(o.reference, 5, 10, QLatin1Char('0')));
        }
        return b;
    }
};

// Answers the question of the new tree each time it shows while it lives.
class Reponse_Question
{
public:
    explicit Reponse_Question(bool oui)
    {
        QObject::connect(&minuterie_, &QTimer::timeout, [this, oui] {
            if (!plat::formInstance<FGenGra>().loaded())
                return;
            FGenGra& q = plat::formInstance<FGenGra>()();
            if (!q.isVisible())
                return;
            ++posee;
            q.Bouton_Click(oui ? 0 : 1);
        });
        minuterie_.start(20);
    }
    int posee = 0;

private:
    QTimer minuterie_;
};

struct Cas
{
    bool ecrit;
    bool oui;
};

void PrintTo(const Cas& c, std::ostream* os)
{
    *os << (c.ecrit ? "the editor writes the cell file" : "the editor writes nothing")
        << (c.oui ? ", answer yes" : ", answer no");
}

class PlxTable : public PlxE2E, public ::testing::WithParamInterface<Cas>
{
};

TEST_P(PlxTable, HandOver)
{
    const Cas c = GetParam();
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(c.ecrit);
    const QByteArray cellules_avant = serveur(QStringLiteral("etc/client/data_cli.cel"));
    ASSERT_FALSE(cellules_avant.isEmpty()) << "the demo tree has a cell file";
    const size_t logins_avant = journal(Req_Login).size();

    F_PLX& f = plat::formInstance<F_PLX>()();
    QStringList lignes;
    QObject::connect(&f, &F_PLX::Progression, [&lignes](const QString& ligne) { lignes << ligne; });
    const Reponse_Question reponse(c.oui);
    f.ExecuteAndWait(F_PLX::Chemin_Editeur());

    const bool applique = c.ecrit && c.oui;
    EXPECT_EQ(reponse.posee, c.ecrit ? 1 : 0) << "asked only when the tree changed";
    EXPECT_EQ(arguments(), argumentsAttendus());
    EXPECT_EQ(maintiens(), (std::vector<Paire>{{0, 0}, {1, applique ? 1 : 0}}));
    EXPECT_EQ(applique ? receivedAtLeast(Renvoyes.size()) : recus(),
              applique ? Renvoyes : QStringList());
    EXPECT_EQ(serveur(QStringLiteral("etc/client/data_cli.cel")),
              applique ? Arbo_Modifiee : cellules_avant);
    EXPECT_EQ(serveur(QStringLiteral("etc/config/ticket.cfg")), dir.read("travail/ticket.cfg"));
    EXPECT_EQ(journal(Req_Nouvelle_Arbo).size(), applique ? 1u : 0u);
    EXPECT_EQ(journal(Req_Login).size(), logins_avant + (applique ? 1 : 0))
        << "logged in again once the server restarted";
    EXPECT_TRUE(Wsock().isConnected());

    if (applique) {
        ASSERT_EQ(hooks.shown.size(), 1u);
        EXPECT_EQ(hooks.shown[0].text,
                  QStringLiteral("La nouvelle arborescence a été prise en compte"));
        EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Configuration"));
        EXPECT_EQ(hooks.shown[0].buttons, plat::Buttons::Ok);
    } else {
        EXPECT_TRUE(hooks.shown.empty());
    }
    EXPECT_EQ(f.isVisible(), c.ecrit) << "shown again after the question only";

    QStringList attendues{Ligne(0, 15)};
    for (int k = 1; k <= 15; ++k)
        attendues << Ligne(k, 15 - k);
    if (applique) {
        for (int k = 1; k <= 7; ++k)
            attendues << Ligne(15 - 2 * k, 2 * k);
    }
    EXPECT_EQ(lignes, attendues);
    for (const QString& l : lignes)
        EXPECT_EQ(l.size(), 30);

    EXPECT_EQ(dir.read("travail/data/annonce.csv"), annoncesAttendues());
    EXPECT_TRUE(dir.read("travail/data/annonce.csv")
                    .contains("\r\n00001;Bienvenue                     ;06/01/2025;00001\r\n"));
}

INSTANTIATE_TEST_SUITE_P(EditeurEtReponse, PlxTable,
                         ::testing::Values(Cas{true, true}, Cas{true, false}, Cas{false, true},
                                           Cas{false, false}),
                         [](const ::testing::TestParamInfo<Cas>& i) {
                             return std::string(i.param.ecrit ? "Ecrit" : "NEcritPas") +
                                    (i.param.oui ? "Oui" : "Non");
                         });

// Files and scripts land where the editor looks for them; a script folder
// with no script is not made, a missing file and a script name that could
// leave its folder are said in one message, and the editor still runs.
TEST_F(PlxE2E, ScriptsLandPerFolderAndWhatIsMissingIsSaidOnce)
{
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(false);
    ASSERT_TRUE(QFile::remove(emu->ftpRoot() + QStringLiteral("/etc/client/data_cli.bvo")));
    QDir().mkpath(emu->ftpRoot() + QStringLiteral("/data/zrb/base_7"));
    QFile f(emu->ftpRoot() + QStringLiteral("/data/zrb/base_7/v..2.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("X\r\n");
    f.close();

    plat::formInstance<F_PLX>()().ExecuteAndWait(F_PLX::Chemin_Editeur());

    ASSERT_EQ(hooks.shown.size(), 1u);
    const QString texte = hooks.shown[0].text;
    EXPECT_TRUE(texte.contains(QStringLiteral("etc/client/data_cli.bvo"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("/data/zrb/base_7/v..2.txt"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("data_cli.app"))) << texte.toStdString();
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_EQ(arguments(), argumentsAttendus()) << "the editor ran all the same";
    EXPECT_EQ(maintiens(), (std::vector<Paire>{{0, 0}, {1, 0}}));

    for (const char* fichier :
         {"data/data_cli.cel", "data/data_cli.app", "data/compteur.ot", "data/data_cli.voi",
          "data/data_cli.vt2", "data/data_sys.cel", "data/data_sys.app", "data/data_sys.trt",
          "data/data_cli.lst", "data/data_ref.int", "data/variable.cli", "ddi_req.cfg",
          "ticket.cfg"}) {
        EXPECT_TRUE(QFileInfo::exists(local(QString::fromLatin1(fichier)))) << fichier;
    }
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("data/data_cli.bvo"))));
    EXPECT_EQ(dir.read("travail/data/data_sys.trt"), serveur(QStringLiteral("data/data_sys.trt")));

    // The scripts of the demo tree: base_0, base_3 and base_12 hold some;
    // base_5 holds a file that is no script; base_7 only a refused name.
    const auto scripts = [&](int n) {
        return QDir(local(QStringLiteral("zrb/base_%1").arg(n))).entryList(QDir::Files);
    };
    EXPECT_EQ(scripts(0), (QStringList{"accueil.txt", "menu.txt"}));
    EXPECT_EQ(scripts(3), QStringList{"horaires.txt"});
    EXPECT_EQ(scripts(12), QStringList{"transfert.txt"});
    EXPECT_EQ(dir.read("travail/zrb/base_0/accueil.txt"),
              serveur(QStringLiteral("data/zrb/base_0/accueil.txt")));
    for (int n = 0; n < 20; ++n) {
        if (n != 0 && n != 3 && n != 12) {
            EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("zrb/base_%1").arg(n)))) << n;
        }
    }
}

// A script's name is the server's: blanks, wildcards and characters the
// console would never give a file are fetched under that name; a name
// holding ".." is not.
TEST_F(PlxE2E, ScriptsAreFetchedUnderTheNamesTheServerGives)
{
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(false);
    const struct
    {
        const char* nom;
        bool recu;
    } cas[] = {{"mon script.txt", true},
               {"prix*été?.txt", true},
               {"Łista.txt", true},
               {"v..2.txt", false}};
    for (const auto& c : cas) {
        const QString plein =
            emu->ftpRoot() + QStringLiteral("/data/zrb/base_7/") + QString::fromUtf8(c.nom);
        QDir().mkpath(QFileInfo(plein).absolutePath());
        QFile f(plein);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("script ") + c.nom);
    }

    plat::formInstance<F_PLX>()().ExecuteAndWait(F_PLX::Chemin_Editeur());

    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString nom = QStringLiteral("zrb/base_7/") + QString::fromUtf8(c.nom);
        EXPECT_EQ(QFileInfo::exists(local(nom)), c.recu);
        if (c.recu) {
            EXPECT_EQ(dir.read(QStringLiteral("travail/") + nom), QByteArray("script ") + c.nom);
        }
    }
    // Only the name holding ".." is said.
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("/data/zrb/base_7/v..2.txt")));
    EXPECT_FALSE(hooks.shown[0].text.contains(QStringLiteral("mon script.txt")))
        << hooks.shown[0].text.toStdString();
    EXPECT_EQ(arguments(), argumentsAttendus()) << "the editor ran";
}

// Without the cell file there is nothing to edit: said before the session
// is held, and the editor is not started.
TEST_F(PlxE2E, ACellFileThatCannotBeFetchedStopsBeforeTheEditor)
{
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(true);
    ASSERT_TRUE(QFile::remove(emu->ftpRoot() + QStringLiteral("/etc/client/data_cli.cel")));

    F_PLX& f = plat::formInstance<F_PLX>()();
    f.show();
    f.ExecuteAndWait(F_PLX::Chemin_Editeur());

    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_TRUE(hooks.shown[0].text.contains(QStringLiteral("etc/client/data_cli.cel")))
        << hooks.shown[0].text.toStdString();
    EXPECT_TRUE(maintiens().empty());
    EXPECT_FALSE(QFile::exists(dir.file("plx.args")));
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("data/data_cli.app"))));
    EXPECT_TRUE(f.isVisible()) << "the form stays until it is closed";
}

// A refused upload: the server is not told to take a half-sent tree, and the
// operator learns which file did not go and which ones the server now holds
// beside its older files.
TEST_F(PlxE2E, ARefusedUploadSendsNoNewTreeAndNamesTheFilesSentAndNot)
{
    ASSERT_NO_FATAL_FAILURE(startDemo({QStringLiteral("ftp-refuse-put:data_cli.app")}));
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(true);
    const QByteArray applis_avant = serveur(QStringLiteral("etc/client/data_cli.app"));
    const Reponse_Question reponse(true);

    plat::formInstance<F_PLX>()().ExecuteAndWait(F_PLX::Chemin_Editeur());

    EXPECT_EQ(reponse.posee, 1);
    EXPECT_TRUE(journal(Req_Nouvelle_Arbo).empty());
    QStringList envoyes = Renvoyes;
    envoyes.removeAll(QStringLiteral("etc/client/data_cli.app"));
    EXPECT_EQ(receivedAtLeast(envoyes.size()), envoyes);
    EXPECT_EQ(serveur(QStringLiteral("etc/client/data_cli.app")), applis_avant);
    EXPECT_EQ(serveur(QStringLiteral("etc/client/data_cli.cel")), Arbo_Modifiee);
    EXPECT_EQ(maintiens(), (std::vector<Paire>{{0, 0}, {1, 1}}));
    ASSERT_EQ(hooks.shown.size(), 1u);
    const QString texte = hooks.shown[0].text;
    // The refused file first, then the six the server now holds.
    const QStringList parties = texte.split(QStringLiteral("\n\n"));
    ASSERT_EQ(parties.size(), 2) << texte.toStdString();
    EXPECT_TRUE(parties[0].contains(QStringLiteral("etc/client/data_cli.app")))
        << texte.toStdString();
    EXPECT_TRUE(parties[0].contains(QStringLiteral("n'a pas été prise en compte")));
    for (const QString& nom : envoyes) {
        EXPECT_FALSE(parties[0].contains(nom)) << nom.toStdString();
        EXPECT_TRUE(parties[1].contains(nom)) << nom.toStdString();
    }
    EXPECT_FALSE(parties[1].contains(QStringLiteral("data_cli.app")));
    EXPECT_TRUE(parties[1].contains(QStringLiteral("à côté de ses fichiers plus anciens")))
        << texte.toStdString();
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_FALSE(plat::formInstance<FWaitConnect>().loaded());
}

TEST_F(PlxE2E, AMissingEditorIsSaidAndNothingIsFetched)
{
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    QDir().mkpath(dir.file("vide"));
    dir.write("config.ini", "[CONFIG]\nPlx_Path=" + dir.file("vide").toUtf8() + "\n");

    plat::formInstance<F_PLX>()().ExecuteAndWait(F_PLX::Chemin_Editeur());

    EXPECT_EQ(hooks.beeps, 1);
    ASSERT_EQ(hooks.shown.size(), 1u);
    EXPECT_EQ(hooks.shown[0].text, QStringLiteral("Software \"PLEXORA\" is not loaded"));
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("INFO"));
    EXPECT_EQ(hooks.shown[0].icon, plat::Icon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("data"))));
    EXPECT_TRUE(maintiens().empty());
}

// The restarting server takes no login for a while, then takes them again.
TEST_F(PlxE2E, TheNewTreeRestartsTheServer)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    Bloc_Echange& bloc = Session().Bloc;
    Clear_Bloc_Entete(bloc);
    bloc.Entete.Code_Requete = Req_Nouvelle_Arbo;
    ASSERT_EQ(Envoi_Bloc(bloc, Taille_Entete), 0);
    EXPECT_TRUE(waitFor([] { return !Wsock().isConnected(); }, 2000)) << "the link is dropped";
    Ferme_Connexion();
    Session().Reconnexion_En_Cours = true;
    EXPECT_NE(Ouvre_Session(QStringLiteral("7777"), 1), 0) << "no login while it restarts";
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(waitFor([] { return Ouvre_Session(QStringLiteral("7777"), 1) == 0; }, 6000));
    EXPECT_LT(t.elapsed(), 5000);
}

// The main menu's tree-editor button: the menu hides while the hand-over
// runs and comes back after it.
TEST_F(PlxE2E, TheMenuButtonHandsOverAndComesBack)
{
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(false, "0.6");
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    ASSERT_TRUE(menu.Boutons[7]->isEnabled());
    std::optional<bool> menu_visible;
    // While the editor runs.
    QTimer::singleShot(400, [&] { menu_visible = menu.isVisible(); });
    menu.Boutons_Click(7);
    ASSERT_TRUE(menu_visible.has_value());
    EXPECT_FALSE(*menu_visible);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(plat::formInstance<F_PLX>().loaded());
    EXPECT_EQ(arguments(), argumentsAttendus());
    EXPECT_EQ(maintiens(), (std::vector<Paire>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(hooks.shown.empty());
}

// Shown again after the question, the form stays until the operator closes
// it; then the menu comes back.
TEST_F(PlxE2E, AfterTheQuestionTheFormStaysUntilClosed)
{
    ASSERT_NO_FATAL_FAILURE(connecteAvecFtp());
    editeur(true);
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    const Reponse_Question reponse(false);
    bool restee = false;
    QTimer fermeture;
    QObject::connect(&fermeture, &QTimer::timeout, [&] {
        if (reponse.posee == 0 || !plat::formInstance<F_PLX>().loaded())
            return;
        F_PLX& f = plat::formInstance<F_PLX>()();
        if (!f.isVisible())
            return;
        // Still there a while after the question.
        if (!restee) {
            restee = true;
            return;
        }
        f.close();
    });
    fermeture.start(300);
    menu.Boutons_Click(7);
    EXPECT_TRUE(restee);
    EXPECT_EQ(reponse.posee, 1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(plat::formInstance<F_PLX>().loaded());
    EXPECT_EQ(maintiens(), (std::vector<Paire>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(recus().isEmpty());
}

// The script-editor start mode: the connection dialog, the hand-over, then
// the program ends.
TEST_F(PlxE2E, ScriptEditorModeEndsTheProgramAfterTheHandOver)
{
    editeur(false, "0.1",
            "[NET]\nServer_name=127.0.0.1\nServer_port=" + QByteArray::number(emu->port()) +
                "\nServer_pftp=21\nRecv_timeout=5\n[CONFIG]\nWhat_Addr=0\nPath_temp=" +
                dir.file("travail").toUtf8() + "\n");
    whenVisible(forme<frmconnexion>(), [this] {
        // The demo's FTP service listens on a port of its own.
        serveurFtp();
        frmconnexion& d = plat::formInstance<frmconnexion>()();
        d.TxtMotdePasse->setText(QStringLiteral("7777"));
        d.cmdOK_Click();
    });
    Main({QStringLiteral("/XPLX")});
    EXPECT_EQ(hooks.programEnds, 1);
    EXPECT_EQ(hooks.endStatus, 0);
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_EQ(arguments(), argumentsAttendus());
    EXPECT_EQ(maintiens(), (std::vector<Paire>{{0, 0}, {1, 0}}));
    EXPECT_FALSE(plat::formInstance<F_PLX>().loaded());
}

} // namespace
