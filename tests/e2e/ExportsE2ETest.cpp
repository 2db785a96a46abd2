// The screens that download into a file the operator chose, the descriptor
// editor's and the call list's "Exporter", against vsemu's FTP service: a
// download that fails, whatever the reason, is told and leaves the chosen
// file byte for byte with nothing beside it; one that succeeds leaves the
// server's bytes there.

#include "support/ConsoleFixture.h"

#include <functional>
#include <string>

#include <QDir>
#include <QTcpServer>

#include "campaigns/VEREDesc.h"
#include "campaigns/VEREList.h"
#include "platform/Ftp.h"
#include "session/Transferts.h"
#include "support/Events.h"

namespace {

using ExportsE2E = ConsoleFixture;

TEST_F(ExportsE2E, AFailedExportLeavesTheOperatorsFileAsItWas)
{
    // Nothing listens on a port that was just closed.
    quint16 ferme = 0;
    {
        QTcpServer libre;
        ASSERT_TRUE(libre.listen(QHostAddress::LocalHost));
        ferme = libre.serverPort();
    }
    enum class Echec
    {
        Aucun,
        Absent,
        Bloque,
        Connexion
    };
    struct Ecran
    {
        const char* quoi;
        // The file on the server, as the fault names it and the message tells it.
        const char* fichier;
        const char* distant;
        // Downloads of the file before the export's: the list's opening.
        int avant;
        const char* local;
        // Opens the screen on the file, then exports it.
        std::function<void()> ouvre;
        std::function<void()> exporte;
    };
    const Ecran ecrans[] = {
        {"descriptor editor", "PROMO", "DESCR/PROMO", 0, "mon.fdc",
         [] {
             VEREDesc& f = plat::formInstance<VEREDesc>()();
             f.Show();
             f.Text1->setText(QStringLiteral("PROMO"));
             ASSERT_EQ(f.Lire_Descripteur(QStringLiteral("PROMO")), 0);
         },
         [] { plat::formInstance<VEREDesc>()().Exporte_Descripteur(); }},
        {"call list", "CLIENTS.lst", "LISTES/CLIENTS.lst", 1, "mon.lst",
         [] {
             VEREList& f = plat::formInstance<VEREList>()();
             f.Show();
             QString nom = QStringLiteral("CLIENTS.lst");
             f.Text1->setText(nom);
             ASSERT_EQ(f.Ouvre_Liste(nom), 0);
         },
         [] { plat::formInstance<VEREList>()().Exporte_Liste(); }},
    };
    const struct
    {
        const char* quoi;
        Echec echec;
    } cas[] = {{"success", Echec::Aucun},
               {"missing on the server", Echec::Absent},
               {"stalled transfer", Echec::Bloque},
               {"connection refused", Echec::Connexion}};
    const QByteArray ancien("ancien\r\n\xE9t\xE9\0fin", 14);
    const QString dossier = dir.file(QStringLiteral("exports"));
    for (const Ecran& e : ecrans) {
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(e.quoi) + ", " + c.quoi);
            // The fault aims at the export's download only.
            const QString nom = QString::fromLatin1(e.fichier) +
                                (e.avant > 0 ? QStringLiteral(",%1").arg(e.avant + 1) : QString());
            QStringList faults;
            if (c.echec == Echec::Absent)
                faults << QStringLiteral("ftp-missing:") + nom;
            if (c.echec == Echec::Bloque)
                faults << QStringLiteral("ftp-stall:") + nom;
            ASSERT_NO_FATAL_FAILURE(startDemo(faults));
            ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("3000")));
            compteFtp();
            QDir().mkpath(Session().Path_Temp);
            QDir(dossier).removeRecursively();
            QDir().mkpath(dossier);
            const QString local = dossier + u'/' + QLatin1String(e.local);
            dir.write(QStringLiteral("exports/") + QLatin1String(e.local), ancien);
            ASSERT_NO_FATAL_FAILURE(e.ouvre());

            Ftp().stallTimeoutSeconds = 2;
            Ftp().connectTimeoutSeconds = 2;
            if (c.echec == Echec::Connexion) {
                Ftp().host = QStringLiteral("127.0.0.1");
                Ftp().port = ferme;
            }
            hooks.shown.clear();
            hooks.nextSaveFile = local;
            e.exporte();

            EXPECT_EQ(QDir(dossier).entryList(QDir::Files | QDir::Hidden | QDir::System),
                      QStringList{QString::fromLatin1(e.local)})
                << "nothing else is left beside the operator's file";
            const QByteArray apres = dir.read(QStringLiteral("exports/") + QLatin1String(e.local));
            if (c.echec == Echec::Aucun) {
                EXPECT_EQ(apres, serverContent(QString::fromLatin1(e.distant)));
                EXPECT_NE(apres, ancien);
                EXPECT_TRUE(hooks.shown.empty());
            } else {
                EXPECT_EQ(apres, ancien);
                ASSERT_EQ(hooks.shown.size(), 1u) << "the operator is told, once";
                EXPECT_EQ(hooks.shown[0].title, QStringLiteral("Erreur FTP"));
                if (c.echec != Echec::Connexion) {
                    EXPECT_TRUE(hooks.shown[0].text.contains(QString::fromLatin1(e.fichier)))
                        << hooks.shown[0].text.toStdString();
                }
            }
            unloadAndFlush();
        }
    }
}

} // namespace
