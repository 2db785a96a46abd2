// The local save on a temporary tree: the save list's keys and nested
// patterns, the folders made, the report's figures, the same folder under
// other spellings, copies that fail, the list's values, relative folders,
// the folder picker, and the way in from the main menu and back.

#include "support/SessionFixture.h"

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "applications/FSave_prx.h"
#include "menu/FMenuGeneral.h"
#include "support/Events.h"

namespace {

const QString Titre = QStringLiteral("Sauvegarde de la configuration");

QString Rapport(int fichiers, int kilo)
{
    return QStringLiteral("%1 Fichiers sauvegardés  ( %2 KOctets )").arg(fichiers).arg(kilo);
}

class Sauvegarde : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        hooks.throwOnEnd = false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        source = dir.file("prx");
        cible = dir.file("sauve");
        QDir().mkpath(source);
        Session().Path_Prx = source;
        Session().Path_Temp = dir.file("temp");
    }
    void TearDown() override
    {
        unloadAndFlush();
        SessionFixture::TearDown();
    }

    // The save list: the folders, then the file keys.
    void liste(const QString& de, const QString& vers, const QByteArray& fichiers) const
    {
        dir.write("prx/Save_prx.txt", "[Directory]\nSource=" + de.toUtf8() +
                                          "\nTarget=" + vers.toUtf8() + "\n[Files]\n" + fichiers);
    }
    // A file of the source tree.
    void fichier(const QString& nom, const QByteArray& contenu) const
    {
        QDir().mkpath(QFileInfo(source + u'/' + nom).path());
        dir.write(QStringLiteral("prx/") + nom, contenu);
    }

    FSave_prx& ouvre()
    {
        FSave_prx& f = plat::formInstance<FSave_prx>()();
        f.show();
        return f;
    }

    // Runs the save; the box it showed, if any.
    const plat::TestHooks::Shown* sauve(FSave_prx& f)
    {
        const size_t avant = hooks.shown.size();
        f.Boutons_Click(0);
        return hooks.shown.size() == avant + 1 ? &hooks.shown.back() : nullptr;
    }
    // The save's report (empty when none or more than one box showed).
    QString rapport()
    {
        const plat::TestHooks::Shown* vu = sauve(ouvre());
        if (!vu)
            return {};
        EXPECT_EQ(vu->icon, plat::Icon::Information);
        EXPECT_EQ(vu->title, Titre);
        return vu->text;
    }

    QString source;
    QString cible;
};

TEST_F(Sauvegarde, KeysAndNestedPatterns)
{
    liste(source, cible, "0=*.prx\n5=voix\\fr\\*.wav\n900=voix/en/*.wav\n");
    fichier("accueil.prx", QByteArray(700, 'a'));
    fichier("NUIT.PRX", QByteArray(300, 'n'));
    fichier("notes.txt", "pas dans la liste");
    fichier(".cache.prx", "caché");
    fichier("voix/fr/bonjour.wav", QByteArray(1000, 'b'));
    fichier("voix/fr/autre.txt", "x");
    fichier("voix/en/hello.wav", QByteArray(49, 'h'));
    QDir().mkpath(source + "/dossier.prx");
    // An earlier save is overwritten.
    QDir().mkpath(cible);
    QFile::copy(source + "/notes.txt", cible + "/accueil.prx");

    FSave_prx& f = ouvre();
    // The event loop runs for each file while its target shows.
    QStringList vus;
    QTimer sonde;
    QObject::connect(&sonde, &QTimer::timeout, [&] {
        if (!f.Text3->text().isEmpty() && !vus.contains(f.Text3->text()))
            vus << f.Text3->text();
    });
    sonde.start(0);
    const plat::TestHooks::Shown* vu = sauve(f);
    sonde.stop();
    ASSERT_NE(vu, nullptr);
    EXPECT_EQ(vu->text, Rapport(4, 3)) << "2049 bytes round up to 3 KB";

    const QStringList copies{"accueil.prx", "NUIT.PRX", "voix/fr/bonjour.wav", "voix/en/hello.wav"};
    for (const QString& nom : copies) {
        SCOPED_TRACE(nom.toStdString());
        QFile copie(cible + u'/' + nom);
        ASSERT_TRUE(copie.open(QIODevice::ReadOnly));
        EXPECT_EQ(copie.readAll(), dir.read("prx/" + nom));
        EXPECT_TRUE(vus.contains(cible + u'/' + nom)) << vus.join(u',').toStdString();
    }
    for (const char* absent : {"notes.txt", ".cache.prx", "dossier.prx", "voix/fr/autre.txt"})
        EXPECT_FALSE(QFileInfo::exists(cible + u'/' + QLatin1String(absent))) << absent;
    EXPECT_TRUE(QFileInfo(cible + "/voix/fr").isDir());

    // The screen closed and the main menu shows again.
    EXPECT_TRUE(waitFor([] { return !plat::formInstance<FSave_prx>().loaded(); }));
    ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
}

TEST_F(Sauvegarde, TargetFoldersMadeFromTheTopDown)
{
    // Neither the destination nor the folder above it exist yet.
    const QString loin = dir.file("a/b/sauve");
    liste(source, loin, "7=x\\y/z\\*.prx\n");
    fichier("x/y/z/un.prx", "1");
    EXPECT_EQ(rapport(), Rapport(1, 1));
    for (const char* d : {"a", "a/b", "a/b/sauve", "a/b/sauve/x", "a/b/sauve/x/y"})
        EXPECT_TRUE(QFileInfo(dir.file(QLatin1String(d))).isDir()) << d;
    EXPECT_EQ(dir.read("a/b/sauve/x/y/z/un.prx"), QByteArray("1"));
}

TEST_F(Sauvegarde, KilobytesRoundedUp)
{
    const struct
    {
        qint64 octets;
        int kilo;
    } cas[] = {{0, 0}, {1, 1}, {1024, 1}, {1025, 2}, {4096, 4}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.octets);
        QDir(source).removeRecursively();
        QDir(cible).removeRecursively();
        QDir().mkpath(source);
        liste(source, cible, "0=*.prx\n");
        fichier("seul.prx", QByteArray(c.octets, 'z'));
        EXPECT_EQ(rapport(), Rapport(1, c.kilo));
        unloadAndFlush();
    }
}

TEST_F(Sauvegarde, SameFolderCopiesNothing)
{
    fichier("un.prx", "1");
    QFile::link(source, dir.file("lien"));
    const QString cas[] = {source, source + u'/', dir.file("lien"), dir.file("autre/../prx")};
    for (const QString& vers : cas) {
        SCOPED_TRACE(vers.toStdString());
        liste(source, vers, "0=*.prx\n1=sous/*.prx\n");
        EXPECT_EQ(rapport(), Rapport(0, 0));
        EXPECT_FALSE(QFileInfo::exists(source + "/sous"));
        unloadAndFlush();
    }
    // No destination: nothing either.
    FSave_prx& f = ouvre();
    f.Text2->clear();
    const plat::TestHooks::Shown* vu = sauve(f);
    ASSERT_NE(vu, nullptr);
    EXPECT_EQ(vu->text, Rapport(0, 0));
}

TEST_F(Sauvegarde, FailedCopyNotCountedAndNamed)
{
    liste(source, cible, "0=*.prx\n");
    fichier("a.prx", "1");
    fichier("b.prx", QByteArray(2000, 'b'));
    fichier("c.prx", "3");
    // A folder in the way of b's copy: it cannot take the file's name.
    QDir().mkpath(cible + "/b.prx");
    const QString texte = rapport();
    const QString debut = Rapport(2, 1) +
                          QStringLiteral("\n1 fichiers n'ont pas pu être copiés, dont ") + source +
                          QStringLiteral("/b.prx : ");
    EXPECT_TRUE(texte.startsWith(debut)) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(u'.'));
    EXPECT_GT(texte.size(), debut.size() + 1) << "the reason is given";
    EXPECT_EQ(dir.read("sauve/c.prx"), QByteArray("3"));
}

TEST_F(Sauvegarde, UnreadableFileNotCountedAndNamed)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    liste(source, cible, "0=*.prx\n");
    fichier("a.prx", "1");
    fichier("secret.prx", "2");
    QFile::setPermissions(source + "/secret.prx", QFileDevice::Permissions());
    const QString texte = rapport();
    EXPECT_TRUE(texte.startsWith(Rapport(1, 1) +
                                 QStringLiteral("\n1 fichiers n'ont pas pu être copiés, dont ") +
                                 source + QStringLiteral("/secret.prx : ")))
        << texte.toStdString();
    EXPECT_FALSE(QFileInfo::exists(cible + "/secret.prx"));
}

TEST_F(Sauvegarde, ValuesOfTheSaveList)
{
    // No list: this workstation's folders.
    {
        FSave_prx& f = ouvre();
        EXPECT_EQ(f.Text1->text(), source);
        EXPECT_EQ(f.Text2->text(), Session().Path_Temp);
        EXPECT_EQ(f.windowTitle(), Titre);
        EXPECT_EQ(f.Label2->text(), QStringLiteral("Destination :"));
        EXPECT_EQ(f.Label3->text(), QStringLiteral("Fichier :"));
        EXPECT_TRUE(f.Label1->text().endsWith(
            QStringLiteral("(spécifier dans le fichier %1/Save_prx.txt).").arg(source)))
            << f.Label1->text().toStdString();
        EXPECT_EQ(f.Bouton->text(), QStringLiteral("&Parcourir"));
        EXPECT_EQ(f.Boutons[1]->text(), QStringLiteral("&Annuler"));
        EXPECT_FALSE(f.SSFrame1->isVisible());
        unloadAndFlush();
    }
    // An empty value counts as missing; a long one is cut to 199 characters.
    QString longue = dir.file("d");
    while (longue.size() < 250)
        longue += QStringLiteral("/abcdefghij");
    longue.truncate(250);
    dir.write("prx/Save_prx.txt", "[Directory]\nSource=\nTarget=" + longue.toUtf8() + "\n");
    FSave_prx& f = ouvre();
    EXPECT_EQ(f.Text1->text(), source);
    EXPECT_EQ(f.Text2->text(), longue.left(199));
    EXPECT_EQ(f.LitFileSave("Files", "3", "rien"), QStringLiteral("rien"));
}

TEST_F(Sauvegarde, RelativeFolderRefused)
{
    fichier("un.prx", "1");
    const struct
    {
        QString de;
        QString vers;
        QString nomme;
    } cas[] = {{source, QStringLiteral("sauve"), QStringLiteral("sauve")},
               {QStringLiteral("prx"), cible, QStringLiteral("prx")}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nomme.toStdString());
        liste(c.de, c.vers, "0=*.prx\n");
        FSave_prx& f = ouvre();
        const plat::TestHooks::Shown* vu = sauve(f);
        ASSERT_NE(vu, nullptr);
        EXPECT_EQ(vu->icon, plat::Icon::Exclamation);
        EXPECT_EQ(vu->text, QStringLiteral("Le dossier doit être donné par son chemin complet : "
                                           "\"%1\"")
                                .arg(c.nomme));
        // The screen stays for the operator to put it right.
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(QFileInfo::exists(cible));
        EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(QStringLiteral("sauve"))));
        unloadAndFlush();
    }
}

TEST_F(Sauvegarde, AnnulerCopiesNothing)
{
    liste(source, cible, "0=*.prx\n");
    fichier("un.prx", "1");
    FSave_prx& f = ouvre();
    f.Boutons[1]->click();
    EXPECT_TRUE(hooks.shown.empty());
    EXPECT_FALSE(QFileInfo::exists(cible));
    EXPECT_TRUE(waitFor([] { return !plat::formInstance<FSave_prx>().loaded(); }));
    EXPECT_TRUE(plat::formInstance<FMenuGeneral>()().isVisible());
}

TEST_F(Sauvegarde, FolderPicker)
{
    QDir().mkpath(cible + "/choisi");
    liste(source, cible, "");
    FSave_prx& f = ouvre();

    // Annuler leaves the destination as it was.
    f.Bouton->click();
    EXPECT_TRUE(f.SSFrame1->isVisible());
    f.Choisit_Dossier(cible + "/choisi");
    f.SSCommand1[1]->click();
    EXPECT_FALSE(f.SSFrame1->isVisible());
    EXPECT_EQ(f.Text2->text(), cible);

    // Ok takes the folder selected.
    f.Bouton->click();
    f.Choisit_Dossier(cible + "/choisi");
    f.SSCommand1[0]->click();
    EXPECT_FALSE(f.SSFrame1->isVisible());
    EXPECT_EQ(f.Text2->text(), cible + "/choisi");

    // Enter in the tree does the same; with nothing selected the tree's
    // folder (where it opened: the destination) is taken.
    f.Text2->setText(source);
    f.Bouton->click();
    f.Choisit_Dossier(cible);
    QTest::keyClick(f.Dir1, Qt::Key_Return);
    EXPECT_FALSE(f.SSFrame1->isVisible());
    EXPECT_EQ(f.Text2->text(), cible);
    f.Bouton->click();
    f.Dir1->setCurrentIndex(QModelIndex());
    f.SSCommand1[0]->click();
    EXPECT_EQ(f.Text2->text(), cible);
}

// The picker opens on the destination, or on the nearest folder above one
// still to be made; the window grows to hold it and takes its size back
// when it goes, its buttons where they were.
TEST_F(Sauvegarde, FolderPickerOpensOnTheDestinationAndTheWindowKeepsItsSize)
{
    QDir().mkpath(cible + "/choisi");
    const struct
    {
        QString destination;
        QString ouvert;
        int bouton; // the picker's button that closes it
    } cases[] = {
        {cible + "/choisi", cible + "/choisi", 1},
        {cible + "/choisi/", cible + "/choisi", 0},
        {cible + "/neuf/sous", cible, 1},
        {QStringLiteral("relatif"), QDir::homePath(), 1},
    };
    liste(source, cible, "");
    FSave_prx& f = ouvre();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QSize taille = f.size();
    const QPoint ok = f.Boutons[0]->mapTo(&f, QPoint());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.destination.toStdString());
        f.Text2->setText(c.destination);
        f.Bouton->click();
        ASSERT_TRUE(f.SSFrame1->isVisible());
        EXPECT_EQ(f.Dossier_Choisi(), c.ouvert);
        QCoreApplication::processEvents();
        EXPECT_GT(f.height(), taille.height()) << "the window holds the picker";
        f.SSCommand1[static_cast<size_t>(c.bouton)]->click();
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.SSFrame1->isVisible());
        EXPECT_EQ(f.size(), taille);
        EXPECT_EQ(f.Boutons[0]->mapTo(&f, QPoint()), ok);
    }
}

TEST_F(Sauvegarde, OpenedFromTheMaintenanceEntry)
{
    liste(source, cible, "0=*.prx\n");
    Session().Profil_Acces = 7;
    FMenuGeneral& m = plat::formInstance<FMenuGeneral>()();
    m.Show();
    ASSERT_TRUE(m.MNU_Main[1]->isEnabled());
    m.MNU_Main[1]->trigger();
    ASSERT_TRUE(plat::formInstance<FSave_prx>().loaded());
    FSave_prx& f = plat::formInstance<FSave_prx>()();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_FALSE(m.isVisible());
    EXPECT_EQ(f.Text2->text(), cible);
    // Its close box also brings the menu back.
    f.close();
    EXPECT_TRUE(waitFor([] { return !plat::formInstance<FSave_prx>().loaded(); }));
    EXPECT_TRUE(m.isVisible());
}

} // namespace
