// The main menu against vsemu: the person's path from the start form, and the
// server logs of its popups.

#include "support/ConsoleFixture.h"

#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "menu/FMenuGeneral.h"
#include "platform/Ftp.h"
#include "session/Demarrage.h"
#include "session/FCodeAcces.h"
#include "session/FDepart.h"
#include "session/Transferts.h"
#include "support/Events.h"

namespace {

// Notes whether the window it watches was hidden.
class Vigie : public QObject
{
public:
    bool cache = false;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::Hide)
            cache = true;
        return QObject::eventFilter(objet, evenement);
    }
};

class MenuE2E : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        normalConfig();
        QFile shipped(QStringLiteral(VS_SOURCE_DIR "/lang/ihm_lg00.txt"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        dir.write("ihm_lg00.txt", shipped.readAll());
    }

    // Logs in through the start form with `code` and returns it.
    FDepart& login(const QString& code)
    {
        whenVisible(forme<FCodeAcces>(), [code] {
            FCodeAcces& d = plat::formInstance<FCodeAcces>()();
            QTest::keyClicks(d.Code, code);
            QTest::keyClick(d.Code, Qt::Key_Return);
        });
        Main({});
        FDepart& depart = plat::formInstance<FDepart>()();
        EXPECT_TRUE(waitFor(
            [&] { return Session().Profil_Acces != -1 && depart.Bouton[0]->isEnabled(); }, 10000));
        return depart;
    }

    // The server's FTP service and a viewer that records its file.
    void serverLogs()
    {
        Session().Server_Pftp = QString::number(emu->ftpPort());
        Session().Server_User = QStringLiteral("cmb_nqf_ylvp");
        Session().Server_Pass = QStringLiteral("mobvkerz");
        Donne_Proprietes_Ftp();
        dir.write("viewer.sh", "#!/bin/sh\necho \"$1\" >> \"" + dir.file("viewer.out").toUtf8() +
                                   "\"\nsleep 0.2\n");
        QFile::setPermissions(dir.file("viewer.sh"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Session().Visionneuse = QStringList{dir.file("viewer.sh")};
    }
};

TEST_F(MenuE2E, FrenchFlagOpensTheMenuAndClosingItComesBack)
{
    FDepart& depart = login(QStringLiteral("7777"));
    QTest::mouseClick(depart.Bouton[0], Qt::LeftButton);
    ASSERT_TRUE(plat::formInstance<FMenuGeneral>().loaded());
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    EXPECT_TRUE(menu.isVisible());
    EXPECT_FALSE(depart.isVisible());
    EXPECT_FALSE(depart.Timer1.isActive());
    EXPECT_EQ(Session().Langue, 0);
    EXPECT_TRUE(menu.MNU_TRACE[4]->isEnabled()) << "7777 is a T2 server";

    QTest::mouseClick(menu.Boutons[8], Qt::LeftButton);
    EXPECT_FALSE(plat::formInstance<FMenuGeneral>().loaded());
    EXPECT_TRUE(depart.isVisible());
    EXPECT_TRUE(depart.Timer1.isActive());
    EXPECT_EQ(hooks.programEnds, 0);
}

TEST_F(MenuE2E, LogsAreShownWhileTheMenuIsHidden)
{
    login(QStringLiteral("7777"));
    serverLogs();
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    // The menu's hiding is seen as it happens, however fast the fetch is.
    Vigie vigie;
    menu.installEventFilter(&vigie);
    menu.MNU_TRACE_Click(1);
    menu.removeEventFilter(&vigie);
    EXPECT_TRUE(vigie.cache);
    EXPECT_TRUE(menu.isVisible());
    for (int i : {2, 3, 4})
        menu.MNU_TRACE_Click(i);
    menu.MNU_Main_Click(0);
    menu.MNU_DAA_Click(3);
    menu.MNU_DAA_Click(4);
    const QStringList shown =
        QString::fromUtf8(dir.read("viewer.out")).split(u'\n', Qt::SkipEmptyParts);
    QStringList names;
    for (const QString& path : shown)
        names << QFileInfo(path).fileName();
    EXPECT_EQ(names, (QStringList{"cellule.log", "mv_appel.log", "appel.log", "conference.log",
                                  "evenement.log", "acd_appel.log", "acd_agent.log"}));
    EXPECT_TRUE(dir.read("conference.log").contains("conférence"));
}

TEST_F(MenuE2E, ConferenceLogIsNotFetchedOffT2)
{
    login(QStringLiteral("2222"));
    serverLogs();
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    EXPECT_FALSE(menu.MNU_TRACE[4]->isEnabled());
    menu.MNU_TRACE_Click(4);
    EXPECT_FALSE(QFile::exists(dir.file("viewer.out")));
}

} // namespace
