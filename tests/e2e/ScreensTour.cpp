// The screens tour: every built form, opened against the seeded emulator and
// saved as build/screens/NAME.png, so that a person can look at each.

#include "support/ConsoleFixture.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTimer>

#include "acd/FMenuDAA.h"
#include "acd/FParAgDAA.h"
#include "acd/FParGrDAA.h"
#include "applications/FAppli.h"
#include "applications/FCellule.h"
#include "applications/FSave_prx.h"
#include "applications/F_PLX.h"
#include "applications/FmAnnonce.h"
#include "applications/Fplayer.h"
#include "campaigns/FAAPcred.h"
#include "campaigns/FAAPsupp.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VERELand.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMlst.h"
#include "campaigns/VEREPlst.h"
#include "campaigns/VEREStat.h"
#include "lines/FGetParLine.h"
#include "lines/FGet_T2.h"
#include "lines/FParLine.h"
#include "lines/FParvt2.h"
#include "lines/FPv_csta.h"
#include "menu/FAbout.h"
#include "menu/FMenuGeneral.h"
#include "menu/Fcompteur.h"
#include "menu/frm_Apropos.h"
#include "platform/Prx.h"
#include "platform/Son.h"
#include "protocol/ParBV.h"
#include "protocol/Requetes.h"
#include "session/Demarrage.h"
#include "session/Ecrans.h"
#include "session/Enregistrement.h"
#include "session/FClear.h"
#include "session/FCodeAcces.h"
#include "session/FCreate.h"
#include "session/FDepart.h"
#include "session/FGenGra.h"
#include "session/FModifSup.h"
#include "session/FWaitConnect.h"
#include "session/FrmListPbx.h"
#include "session/FrmListe.h"
#include "session/Passerelle.h"
#include "session/Procedur.h"
#include "session/frmconnexion.h"
#include "support/Emulator.h"
#include "support/Events.h"
#include "voicemail/FGetParBV.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMVParGen.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_Annonce.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/FMV_Exploit.h"
#include "voicemail/FMV_Renvoi.h"
#include "voicemail/FMV_Transfert.h"
#include "voicemail/Messagerie.h"

namespace {

class ScreensTour : public ConsoleFixture
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        QDir().mkpath(QStringLiteral(VS_SCREENS_DIR));
        normalConfig();
    }

    void TearDown() override
    {
        // Every form saved whose Apply or OK has an access key has that key
        // pressed while its first field is being typed in: at the end of its
        // case, the last shown first, unless the case did it before.
        for (auto i = sauvees().rbegin(); i != sauvees().rend(); ++i) {
            const auto& [nom, forme] = *i;
            if (aPresser().count(nom) && forme && !forme->isUnloaded() && forme->isVisible() &&
                boutonParTouche(*forme) && premierChamp(*forme)) {
                SCOPED_TRACE(nom);
                presseParTouche(*forme);
            }
        }
        for (const std::string& forme : aPresser())
            ADD_FAILURE() << forme << ": its Apply or OK was never pressed by its key";
        aPresser().clear();
        sauvees().clear();
        ConsoleFixture::TearDown();
    }

    static void save(QWidget& w, const std::string& name)
    {
        QCoreApplication::processEvents();
        const QString path =
            QStringLiteral(VS_SCREENS_DIR "/%1.png").arg(QString::fromStdString(name));
        EXPECT_TRUE(w.grab().save(path)) << path.toStdString();
        if (auto* f = qobject_cast<plat::Form*>(&w); f && boutonParTouche(*f) && premierChamp(*f)) {
            aPresser().insert(f->metaObject()->className());
            sauvees().emplace_back(f->metaObject()->className(), f);
        }
    }

    // The form's Apply, else its OK, when its caption gives it an access key
    // of its own (a key two buttons share only moves the focus).
    static QPushButton* boutonParTouche(plat::Form& f)
    {
        const QList<QAbstractButton*> tous = f.window()->findChildren<QAbstractButton*>();
        const auto seul = [&tous](const QAbstractButton* b) {
            return std::count_if(tous.begin(), tous.end(), [b](const QAbstractButton* autre) {
                       return autre->isVisible() && autre->shortcut() == b->shortcut();
                   }) == 1;
        };
        const QList<QPushButton*> boutons = f.findChildren<QPushButton*>();
        for (const char* nom : {"appliquer", "ok"}) {
            for (QPushButton* b : boutons) {
                QString texte = b->text();
                if (b->isVisible() && b->isEnabled() && texte.contains(u'&') &&
                    texte.remove(u'&').trimmed().compare(QLatin1String(nom), Qt::CaseInsensitive) ==
                        0 &&
                    seul(b))
                    return b;
            }
        }
        return nullptr;
    }

    // The first field the operator can type in, in the order Tab goes.
    // A box's own line takes no focus: its box does.
    static QWidget* premierChamp(plat::Form& f)
    {
        for (QWidget* w = f.nextInFocusChain(); w && w != &f; w = w->nextInFocusChain()) {
            const auto* ligne = qobject_cast<QLineEdit*>(w);
            const auto* liste = qobject_cast<QComboBox*>(w);
            const bool editable = (ligne && !ligne->isReadOnly() && !ligne->focusProxy()) ||
                                  (liste && liste->isEditable());
            if (editable && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::ClickFocus) && f.isAncestorOf(w))
                return w;
        }
        return nullptr;
    }

    // Presses the form's Apply (else its OK) by its access key while its
    // first field is being typed in, and checks that the field was left,
    // its leave handler having run, before the button acted. A dialog the
    // button opens is closed.
    static void presseParTouche(plat::Form& f)
    {
        const std::string nom = f.metaObject()->className();
        QPushButton* bouton = boutonParTouche(f);
        const QPointer<QWidget> champ = premierChamp(f);
        ASSERT_TRUE(bouton && champ) << nom;
        aPresser().erase(nom);
        const QKeyCombination touche = bouton->shortcut()[0];
        f.window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.window()));
        champ->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitFor([champ] { return champ->hasFocus(); }));
        QTest::keyClick(champ, Qt::Key_End);

        // Recorded before the form's own filters and slots see them.
        struct Ordre : QObject
        {
            QStringList vu;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::FocusOut) {
                    const auto raison = static_cast<QFocusEvent*>(e)->reason();
                    if (raison != Qt::ActiveWindowFocusReason && raison != Qt::PopupFocusReason)
                        vu << QStringLiteral("sortie");
                }
                return false;
            }
        } ordre;
        champ->installEventFilter(&ordre);
        QObject::connect(bouton, &QPushButton::pressed, &ordre,
                         [&ordre] { ordre.vu << QStringLiteral("clic"); });
        QTimer fermeture;
        fermeture.setInterval(20);
        const QPointer<plat::Form> forme(&f);
        QObject::connect(&fermeture, &QTimer::timeout, [forme] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == forme)
                return;
            if (auto* dialogue = qobject_cast<plat::Form*>(modal))
                dialogue->Hide();
            else
                modal->close();
        });
        fermeture.start();
        QTest::keyClick(champ, touche.key(), touche.keyboardModifiers());
        fermeture.stop();
        if (champ)
            champ->removeEventFilter(&ordre);
        EXPECT_EQ(ordre.vu.value(0), QStringLiteral("sortie")) << nom;
        EXPECT_EQ(ordre.vu.value(1), QStringLiteral("clic")) << nom;
    }

private:
    static std::set<std::string>& aPresser()
    {
        static std::set<std::string> formes;
        return formes;
    }
    static std::vector<std::pair<std::string, QPointer<plat::Form>>>& sauvees()
    {
        static std::vector<std::pair<std::string, QPointer<plat::Form>>> formes;
        return formes;
    }
};

TEST_F(ScreensTour, FrontDoor)
{
    // The access-code dialog as the operator sees it, then the start form
    // once logged in.
    whenVisible(forme<FCodeAcces>(), [] {
        FCodeAcces& d = plat::formInstance<FCodeAcces>()();
        QTest::keyClicks(d.Code, QStringLiteral("7777"));
        save(d, "FCodeAcces");
        QTest::keyClick(d.Code, Qt::Key_Return);
    });
    Main({});
    FDepart& depart = plat::formInstance<FDepart>()();
    ASSERT_TRUE(waitFor(
        [&] { return Session().Profil_Acces != -1 && depart.Bouton[0]->isEnabled(); }, 10000));
    for (int i = 0; i < 5; ++i)
        depart.Timer1_Timer();
    save(depart, "FDepart");

    frmconnexion::Connexion_Ok = true;
    save(plat::formInstance<frmconnexion>()(), "frmconnexion");
    plat::formInstance<frmconnexion>().Unload();

    Session().Mode_Plx = true;
    dir.write("ihm_lg00.txt", "[LANG]\nlang=Français\n");
    dir.write("ihm_lg02.txt", "[LANG]\nlang=English\n");
    frmconnexion::Connexion_Ok = false;
    save(plat::formInstance<frmconnexion>()(), "frmconnexion_editeur");
    plat::formInstance<frmconnexion>().Unload();

    FWaitConnect& attente = plat::formInstance<FWaitConnect>()();
    attente.Timer2.stop();
    for (int i = 0; i < 7; ++i)
        attente.Timer1_Timer();
    save(attente, "FWaitConnect");
    attente.Etat_Attente = 7;
}

TEST_F(ScreensTour, MainMenuAndAboutBoxes)
{
    const struct
    {
        const char* code;
        const char* name;
    } variants[] = {
        {"7777", "FMenuGeneral"}, {"2000", "FMenuGeneral_profil2"}, {"2222", "FMenuGeneral_csta"}};
    for (const auto& v : variants) {
        ASSERT_NO_FATAL_FAILURE(connecte(QString::fromLatin1(v.code)));
        FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
        menu.Show();
        save(menu, v.name);
        if (Session().Profil_Acces == 2) {
            for (int i : {4, 5, 7})
                menu.MNU_saut[i]->setVisible(false);
        }
        const std::pair<int, const char*> popups[] = {
            {1, "_services"}, {2, "_observation"}, {3, "_maintenance"}};
        for (const auto& [index, suffix] : popups) {
            QMenu* popup = menu.MNU_Option[index];
            popup->popup(menu.mapToGlobal(QPoint(200, 150)));
            save(*popup, (std::string(v.name) + suffix).c_str());
            popup->close();
        }
        if (Session().Type_Ligne == 1) {
            QMenu* sous = menu.MNU_saut[7]->menu();
            sous->popup(menu.mapToGlobal(QPoint(200, 150)));
            save(*sous, "FMenuGeneral_services_acd");
            sous->close();
        }
        FAbout& about = plat::formInstance<FAbout>()();
        save(about,
             Session().Type_Ligne == 1 ? "FAbout" : (std::string("FAbout_") + v.code).c_str());
        plat::formInstance<FAbout>().Unload();
        unloadAndFlush<FMenuGeneral>();
    }
    save(plat::formInstance<frm_Apropos>()(), "frm_Apropos");
}

} // namespace

namespace {

TEST_F(ScreensTour, PickersAndDialogs)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));

    FrmListCell& cellules = plat::formInstance<FrmListCell>()();
    cellules.Liste[0]->setCurrentRow(2);
    cellules.show();
    save(cellules, "FrmListCell");
    cellules.Label1_DblClick();
    save(cellules, "FrmListCell_technique");
    FrmListBV& bv = plat::formInstance<FrmListBV>()();
    bv.show();
    save(bv, "FrmListBV");
    FrmListSon& son = plat::formInstance<FrmListSon>()();
    son.show();
    save(son, "FrmListSon");
    FrmListPbx& pbx = plat::formInstance<FrmListPbx>()();
    pbx.show();
    save(pbx, "FrmListPbx");

    Session().Type_Objet_Courant = 5;
    FCreate& creation = plat::formInstance<FCreate>()();
    creation.Tag = QStringLiteral("412099");
    creation.show();
    creation.lib->setText(QStringLiteral("Boîte de Mme Martin"));
    save(creation, "FCreate");

    Session().Texte_Suppression = QStringLiteral("0") + QStringLiteral("42").leftJustified(9) +
                                  QStringLiteral("Menu principal");
    FClear& suppression = plat::formInstance<FClear>()();
    suppression.show();
    save(suppression, "FClear");
    FModifSup& choix = plat::formInstance<FModifSup>()();
    choix.show();
    save(choix, "FModifSup");
    FGenGra& arbo = plat::formInstance<FGenGra>()();
    arbo.show();
    save(arbo, "FGenGra");

    // The range dialog as the trunk groups' channel limit opens it.
    FGet_T2& plage = plat::formInstance<FGet_T2>()();
    plage.Prepare(QStringLiteral("Départ"), QStringLiteral("Nb max de voies"), 12);
    plage.Valeur->setText(QStringLiteral("30"));
    plage.Valeur->show();
    plage.show();
    save(plage, "FGet_T2");
}

TEST_F(ScreensTour, RegisteredScreens)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));

    // The start form and the main menu are saved with their variants above.
    // The application page is saved in its object window; the mailbox
    // pages with a mailbox of the demo server; the general voicemail
    // parameters on both their pages.
    // The analogue and CSTA channel screens are saved logged in on their
    // servers; the local save with its own save list; the player playing;
    // the script-editor hand-over in the middle of its fetch.
    const QStringList ailleurs{QStringLiteral("FDepart"),      QStringLiteral("FMenuGeneral"),
                               QStringLiteral("FAppli"),       QStringLiteral("FParLine"),
                               QStringLiteral("FPv_csta"),     QStringLiteral("FSave_prx"),
                               QStringLiteral("Fplayer"),      QStringLiteral("F_PLX"),
                               QStringLiteral("FMVParent_BV"), QStringLiteral("FMV_Annonce"),
                               QStringLiteral("FMV_Exploit"),  QStringLiteral("FMVParGen"),
                               QStringLiteral("FMV_Renvoi"),   QStringLiteral("FMV_Transfert"),
                               QStringLiteral("FMV_BV20"),     QStringLiteral("FAAPcred"),
                               QStringLiteral("FAAPsupp"),     QStringLiteral("FaaLstDs"),
                               QStringLiteral("VEREAlst"),     QStringLiteral("VEREMlst"),
                               QStringLiteral("VEREPlst"),     QStringLiteral("VEREList"),
                               QStringLiteral("VERELand"),     QStringLiteral("VERELanc")};
    // Screens whose grid wants more room than their first size.
    const std::map<QString, QSize> tailles{{QStringLiteral("Fcompteur"), QSize(760, 560)}};
    for (const QString& nom : Ecrans_Enregistres()) {
        if (ailleurs.contains(nom))
            continue;
        SCOPED_TRACE(nom.toStdString());
        plat::Form* ecran = Charge_Ecran(nom);
        ASSERT_NE(ecran, nullptr);
        EXPECT_NE(ecran->Tag, plat::tagNo) << "the demo server refused its read";
        if (tailles.count(nom))
            ecran->resize(tailles.at(nom));
        ecran->show();
        save(*ecran, nom.toStdString());
        if (boutonParTouche(*ecran) && premierChamp(*ecran))
            presseParTouche(*ecran);
    }

    Fcompteur& compteurs = plat::formInstance<Fcompteur>()();
    compteurs.Grid1->setCurrentCell(2, 1);
    compteurs.Grid1_Click();
    save(compteurs, "Fcompteur_edition");

    // The cell editor with a cell of the demo server, on each of its tabs.
    FCellule& cellule = plat::formInstance<FCellule>()();
    cellule.Champ_GotFocus(cellule.MBCellule);
    cellule.MBCellule->setText(QStringLiteral("12"));
    cellule.Champ_LostFocus(cellule.MBCellule);
    EXPECT_TRUE(cellule.cellule_lue());
    for (int i = 0; i < 3; ++i) {
        cellule.Afficher_Onglet(i);
        save(cellule, "FCellule_" + std::to_string(i + 1));
    }

    // The T2 channel screen's second page.
    FParvt2& t2 = plat::formInstance<FParvt2>()();
    t2.Onglet->setCurrentIndex(1);
    save(t2, "FParvt2_Depart");
}

} // namespace

namespace {

TEST_F(ScreensTour, ScriptEditorHandOver)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    plat::Form* ecran = Charge_Ecran(QStringLiteral("F_PLX"));
    ASSERT_NE(ecran, nullptr);
    auto& f = static_cast<F_PLX&>(*ecran);
    // No editor on this machine: its first activation says so and leaves the
    // form as it is, the wait message and six steps of the fetch.
    f.Affiche_Attente();
    for (int i = 0; i < 6; ++i)
        f.Msg2->setText(Pas_Lecture(f.Msg2->text()));
    f.show();
    EXPECT_TRUE(waitFor([this] { return !hooks.shown.empty(); }));
    save(f, "F_PLX");
}

TEST_F(ScreensTour, AnnouncementEditor)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // A prompt editor installed: its button shows in the modification.
    dir.write("wavorn", "#!/bin/sh\n");
    QFile::setPermissions(dir.file("wavorn"), QFile::ReadOwner | QFile::ExeOwner);
    dir.write("config.ini", dir.read("config.ini") + "Wavorn=" + dir.path().toUtf8() + "\n");
    plat::Form* ecran = Charge_Ecran(QStringLiteral("FmAnnonce"));
    ASSERT_NE(ecran, nullptr);
    auto& f = static_cast<FmAnnonce&>(*ecran);
    f.show();

    // A free number in creation: the fields of a new announcement.
    f.StatusBar1_PanelClick(2);
    f.Nu_Msg->setText(QStringLiteral("40"));
    f.Champ_Entree(f.Nu_Msg);
    EXPECT_TRUE(f.cadre_bt->isVisible()) << "40 is free";
    f.lib->setText(QStringLiteral("Fermeture exceptionnelle"));
    save(f, "FmAnnonce_creation");

    // Announcement 12 read for a modification.
    f.StatusBar1_PanelClick(3);
    f.Nu_Msg->setText(QStringLiteral("12"));
    f.Champ_Entree(f.Nu_Msg);
    EXPECT_EQ(f.lib->text(), QStringLiteral("Tapez le n° de commande"));
    save(f, "FmAnnonce_modification");

    // 12 copied over 21: both read, the buttons shown.
    f.StatusBar1_PanelClick(6);
    f.Nu_copy[0]->setText(QStringLiteral("12"));
    f.Champ_Entree(f.Nu_copy[0]);
    f.Nu_copy[1]->setText(QStringLiteral("21"));
    f.Champ_Entree(f.Nu_copy[1]);
    EXPECT_TRUE(f.cadre_bt->isVisible()) << "both numbers read";
    save(f, "FmAnnonce_duplication");
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace

namespace {

TEST_F(ScreensTour, LocalSave)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    QDir().mkpath(dir.file("sauvegarde"));
    dir.write("Save_prx.txt", "[Directory]\nSource=" + dir.path().toUtf8() + "\nTarget=" +
                                  dir.path().toUtf8() + "/sauvegarde\n[Files]\n0=*.prx\n");
    Session().Path_Prx = dir.path();
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    menu.MNU_Main_Click(1);
    ASSERT_TRUE(plat::formInstance<FSave_prx>().loaded());
    FSave_prx& f = plat::formInstance<FSave_prx>()();
    save(f, "FSave_prx");
    // The folder picker open on the destination.
    f.Bouton_Click();
    // The tree fills in as the folders are read: wait for the destination.
    waitFor([&f] {
        return f.Dir1->viewport()->rect().contains(f.Dir1->visualRect(f.Dir1->currentIndex()));
    });
    save(f, "FSave_prx_parcourir");
    f.SSCommand1[1]->click();
    presseParTouche(f);
}

TEST_F(ScreensTour, AnnouncementPlayer)
{
    // Announcement 12 in the middle of its playback, on a fake sound device.
    std::vector<int16_t> echantillons(12000);
    for (size_t i = 0; i < echantillons.size(); ++i)
        echantillons[i] = static_cast<int16_t>((i % 16 < 8) ? 5000 : -5000);
    const QString prx = dir.file("00012.prx");
    ASSERT_TRUE(prx::Ecrit_Prx(prx, prx::Codage::Normal_8k_4bits, echantillons));
    Session().Path_Temp = dir.file("temp");
    plat::FakeSoundDevice son;
    son.length = QStringLiteral("1500");
    son.position = QStringLiteral("620");
    son.modes = {QStringLiteral("playing"), QStringLiteral("playing"), QStringLiteral("stopped")};
    int modes = 0;
    son.onCommand = [&modes](const QString& c) {
        if (c == u"status wave mode" && ++modes == 2) {
            Fplayer& f = plat::formInstance<Fplayer>()();
            EXPECT_TRUE(f.Picture1->isVisible());
            save(f, "Fplayer");
        }
    };
    plat::Form* ecran = Charge_Ecran(QStringLiteral("Fplayer"));
    ASSERT_NE(ecran, nullptr);
    ecran->Tag = QStringLiteral("00012") + prx;
    ecran->Show(true);
    EXPECT_EQ(modes, 3);
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace

namespace {

TEST_F(ScreensTour, ApplicationWindow)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    menu.MNU_saut_Click(0);
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();

    // An application of the demo server with both its cells and data pairs.
    f.Choix_NBV_GotFocus();
    f.Choix_NBV->setText(QStringLiteral("10"));
    f.Choix_NBV_LostFocus();
    auto* page = dynamic_cast<FAppli*>(f.page_application());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->application_lue());
    save(f, "FMVParent_BV_application");
}

TEST_F(ScreensTour, ObjectWindowMailboxesAndAcd)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    FMenuGeneral& menu = plat::formInstance<FMenuGeneral>()();
    menu.Show();
    menu.MNU_MV_Click(1);
    ASSERT_TRUE(plat::formInstance<FMVParent_BV>().loaded());
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    save(f, "FMVParent_BV_boites");
    // A mailbox of each strip: answering only, distribution list,
    // application (its application shown read only on its second tab).
    const std::pair<const char*, const char*> boites[] = {{"412002", "FMVParent_BV_boite_type0"},
                                                          {"413001", "FMVParent_BV_boite_type2"},
                                                          {"12345", "FMVParent_BV_boite_type3"}};
    for (const auto& [numero, nom] : boites) {
        f.Choix_NBV_GotFocus();
        f.Choix_NBV->setText(QString::fromLatin1(numero));
        f.Choix_NBV_LostFocus();
        save(f, nom);
    }
    f.TabStrip1[2]->setCurrentIndex(1);
    save(f, "FMVParent_BV_boite_type3_application");
    EXPECT_TRUE(hooks.shown.empty());
    f.TabStrip1[2]->setCurrentIndex(0);
    presseParTouche(f);
    unloadAndFlush();

    // The ACD parameters, in the ACD-statistics mode with its maintenance tab.
    for (const auto& [mode_daa, nom] :
         {std::pair{0, "FMVParent_BV_DAA"}, std::pair{1, "FMVParent_BV_DAA_statistiques"}}) {
        Session().Mode_DAA = static_cast<int16_t>(mode_daa);
        Session().Type_Objet_Courant = 20;
        FMVParent_BV& daa = plat::formInstance<FMVParent_BV>()();
        daa.show();
        save(daa, nom);
        // Each tab with its page, both group tabs included.
        for (int i = 0; mode_daa == 1 && i < daa.TabStripDAA->count(); ++i) {
            daa.TabStripDAA->setCurrentIndex(i);
            save(daa,
                 std::string(nom) + "_" + daa.TabStripDAA->tabData(i).toString().toStdString());
        }
        // The group page's frames: the opening hours, then the waiting
        // options (ordinary console) or the call handling (ACD console).
        daa.TabStripDAA->setCurrentIndex(1);
        auto* groupes = dynamic_cast<FParGrDAA*>(daa.page_DAA(QStringLiteral("grp1")));
        ASSERT_NE(groupes, nullptr);
        groupes->Command2_Click(0);
        save(daa, std::string(nom) + "_horaires");
        groupes->BoutonCO_Click(1);
        groupes->Command3_Click(0);
        save(daa, std::string(nom) + (mode_daa == 0 ? "_attente" : "_gestion_appel"));
        if (mode_daa == 0)
            groupes->BoutonOA_Click(1);
        else
            groupes->BoutonGA_Click(1);
        daa.TabStripDAA->setCurrentIndex(0);
        presseParTouche(daa);
        unloadAndFlush();
    }
    Session().Mode_DAA = 0;
}

TEST_F(ScreensTour, VoicemailPages)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // A demo mailbox with announcements, options, storages and an
    // application, read into the pages' shared record.
    Reinitialise_Messagerie();
    int32_t numero = 412001;
    int16_t type = 5;
    const int32_t reference = Existe_Objet(numero, type);
    ASSERT_GT(reference, 0);
    ASSERT_EQ(Lit_Enregistrement(Req_Lect_Objet, Messagerie().Par_BV, Rd_Par_BV, Refus::Affiche,
                                 [reference](Bloc_Entete& e) {
                                     e.Type_Objet = 5;
                                     e.Ident_Objet = reference;
                                 }),
              Issue::Acceptee);
    FMV_Annonce& annonces = plat::formInstance<FMV_Annonce>()();
    annonces.show();
    save(annonces, "FMV_Annonce");
    FMV_Exploit& exploitation = plat::formInstance<FMV_Exploit>()();
    exploitation.show();
    save(exploitation, "FMV_Exploit");

    FMVParGen& parametres = plat::formInstance<FMVParGen>()();
    EXPECT_TRUE(parametres.parametres_lus());
    parametres.show();
    save(parametres, "FMVParGen");
    parametres.STTab->setCurrentIndex(1);
    save(parametres, "FMVParGen_Formats");
}

TEST_F(ScreensTour, AnalogueChannels)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("5555")));
    FParLine& voies = plat::formInstance<FParLine>()();
    ASSERT_TRUE(voies.voies_lues());
    voies.resize(voies.sizeHint().expandedTo(QSize(1100, 700)));
    voies.show();
    save(voies, "FParLine");
    // The range dialog on the application column, then on a key.
    for (const auto& [colonne, nom] :
         {std::pair{2, "FGetParLine_application"}, std::pair{13, "FGetParLine_cle"}}) {
        voies.Grid_Voie->setCurrentCell(4, colonne);
        whenVisible(forme<FGetParLine>(), [nom = std::string(nom)] {
            FGetParLine& d = plat::formInstance<FGetParLine>()();
            save(d, nom);
            presseParTouche(d);
        });
        voies.Grid_Voie_DblClick();
    }
}

TEST_F(ScreensTour, CstaChannels)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("2222")));
    FPv_csta& csta = plat::formInstance<FPv_csta>()();
    ASSERT_EQ(csta.Tag, plat::tagYes);
    // As on a screen wide enough for the channels' 15 columns.
    csta.resize(QSize(1300, 640));
    csta.show();
    EXPECT_TRUE(waitFor([&csta] { return !csta.Timer1->isActive(); }));
    save(csta, "FPv_csta");
    // The printed grids, beside the screens.
    hooks.printToPdf = QStringLiteral(VS_SCREENS_DIR "/FPv_csta_print.pdf");
    csta.Bouton_Click(3);
    EXPECT_TRUE(QFile::exists(hooks.printToPdf));
    csta.Onglet->setCurrentIndex(1);
    save(csta, "FPv_csta_Acces");
    unloadAndFlush<FPv_csta>();

    // The ACD-statistics mode: the routes without their keys, the channels'
    // page greyed.
    Session().Mode_DAA = 1;
    FPv_csta& daa = plat::formInstance<FPv_csta>()();
    ASSERT_EQ(daa.Tag, plat::tagYes);
    daa.show();
    EXPECT_TRUE(waitFor([&daa] { return !daa.Timer1->isActive(); }));
    save(daa, "FPv_csta_DAA");
    Session().Mode_DAA = 0;
}

// The forwarding and call-back pages of a demo mailbox, on their own.
TEST_F(ScreensTour, MailboxForwardingAndCallBack)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    Reinitialise_Messagerie();
    int32_t numero = 412001;
    int16_t type = 5;
    const int32_t reference = Existe_Objet(numero, type);
    Bloc_Echange& b = Session().Bloc;
    Clear_Bloc_Entete(b);
    b.Entete.Code_Requete = Req_Lect_Objet;
    b.Entete.Type_Objet = type;
    b.Entete.Ident_Objet = reference;
    ASSERT_EQ(Envoi_Bloc(b, Taille_Entete), 0);
    ASSERT_EQ(Reception_Bloc(b, 8704), 0);
    ASSERT_EQ(b.Entete.Statut, Statut_Ok);
    Rd_Par_BV(b, Messagerie().Par_BV);

    FMV_Renvoi& renvoi = plat::formInstance<FMV_Renvoi>()();
    renvoi.show();
    save(renvoi, "FMV_Renvoi");
    for (int i = 0; i < Nb_Rappels_Onglets; ++i) {
        plat::Form* rappel = Cree_Page_Rappel(i);
        ASSERT_NE(rappel, nullptr);
        rappel->show();
        save(*rappel, "FMV_Transfert_" + std::to_string(i + 1));
    }
}

TEST_F(ScreensTour, DistributionLists)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // The editor with list 2 loaded and a mailbox chosen to add.
    plat::Form* ecran = Charge_Ecran(QStringLiteral("FMVListDiffusion"));
    ASSERT_NE(ecran, nullptr);
    auto& f = static_cast<FMVListDiffusion&>(*ecran);
    f.show();
    f.List_Diffusion[0]->setCurrentRow(1);
    f.Bouton_Click(0);
    EXPECT_FALSE(f.Cadre3->isHidden());
    save(f, "FMVListDiffusion_liste");
    f.Bouton_Click(5);
    f.List_BV[0]->setCurrentRow(9);
    f.Contenu_ListDif->setCurrentRow(1);
    f.Contenu_ListDif_Click();
    save(f, "FMVListDiffusion_boites");

    // The content page on its own, for mailbox 413001 and its list.
    Bloc_Echange& b = Session().Bloc;
    int32_t numero = 413001;
    int16_t type = 5;
    const int32_t reference = Existe_Objet(numero, type);
    Clear_Bloc_Entete(b);
    b.Entete.Code_Requete = Req_Lect_Objet;
    b.Entete.Type_Objet = type;
    b.Entete.Ident_Objet = reference;
    ASSERT_EQ(Requete(b), Issue::Acceptee);
    Rd_Par_BV(b, Messagerie().Par_BV);
    plat::Form* contenu = Charge_Ecran(QStringLiteral("FMV_BV20"));
    ASSERT_NE(contenu, nullptr);
    auto& page = static_cast<FMV_BV20&>(*contenu);
    page.show();
    page.Activate();
    EXPECT_GT(page.Contenu_ListDif->count(), 0);
    save(page, "FMV_BV20");
    EXPECT_TRUE(hooks.shown.empty());
}

TEST_F(ScreensTour, VoicemailStatistics)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // The statistics on their second tab (the first is saved with every
    // registered screen), and the purge dialog over them.
    FMVEtat& etat = plat::formInstance<FMVEtat>()();
    etat.show();
    etat.TabStrip1_Click(2);
    save(etat, "FMVEtat_Formats");
    etat.TabStrip1_Click(1);
    whenVisible(forme<FGetParBV>(), [] {
        FGetParBV& d = plat::formInstance<FGetParBV>()();
        d.List->setCurrentRow(3);
        d.Option1_Click(2);
        save(d, "FGetParBV");
        d.Bouton[1]->click();
    });
    etat.Boutons_Click(3);
    EXPECT_EQ(plat::formInstance<FGetParBV>()().Tag, QStringLiteral(" 1"));
}

TEST_F(ScreensTour, AcdAgentsPanel)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("4000")));
    // The agents form with its panel open on agent 5 (the grid alone is
    // saved with every registered screen).
    FParAgDAA& agents = plat::formInstance<FParAgDAA>()();
    ASSERT_EQ(agents.Tag, plat::tagYes);
    agents.show();
    agents.Met_Courante(5, 1);
    agents.GridAgent_DblClick();
    ASSERT_TRUE(agents.F_Modif->isVisible());
    save(agents, "FParAgDAA_panneau");
    EXPECT_TRUE(hooks.shown.empty());
}

} // namespace

namespace {

// The ACD menu in its two roles: under the main menu, and as the main
// window of the ACD-statistics mode (its About button, the channels in
// place of the way back).
TEST_F(ScreensTour, AcdMenu)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("381952")));
    for (const auto& [mode, nom] :
         {std::pair{0, "FMenuDAA"}, std::pair{1, "FMenuDAA_statistiques"}}) {
        Session().Mode_DAA = static_cast<int16_t>(mode);
        FMenuDAA& menu = plat::formInstance<FMenuDAA>()();
        menu.show();
        save(menu, nom);
        unloadAndFlush<FMenuDAA>();
    }
    Session().Mode_DAA = 0;
}

// The campaign dialogs as the descriptor and call-list screens show them.
TEST_F(ScreensTour, CampaignDialogs)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    for (const auto& [tag, nom] :
         {std::pair{"DESCPROMO", "FAAPcred_DESC"}, std::pair{"LISTCLIENTS.lst", "FAAPcred_LIST"}}) {
        FAAPcred& cred = plat::formInstance<FAAPcred>()();
        cred.Tag = QString::fromLatin1(tag);
        cred.show();
        save(cred, nom);
        unloadAndFlush<FAAPcred>();
    }
    FAAPsupp& supp = plat::formInstance<FAAPsupp>()();
    supp.Tag = QStringLiteral("LISTCLIENTS.lst");
    supp.show();
    save(supp, "FAAPsupp");
    unloadAndFlush<FAAPsupp>();
}

// The advanced parameters of a call list (application 540, references
// greyed) and of a destination (no application, its references).
TEST_F(ScreensTour, AdvancedParameters)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    const struct
    {
        QChar mode;
        Parametres_Avances valeurs;
        const char* nom;
    } modes[] = {
        {u'D', {540, 3, {}, {}}, "VEREAlst_D"},
        {u'L', {-1, 12, QStringLiteral("CLIENT 0042"), QStringLiteral("Relance")}, "VEREAlst_L"}};
    for (const auto& m : modes) {
        VEREAlst& d = plat::formInstance<VEREAlst>()();
        d.Tag = Requete_Param_Avances(m.mode, QString(), m.valeurs);
        d.show();
        EXPECT_TRUE(waitFor([&] { return !d.windowTitle().isEmpty() && !plat::hourglass(); }));
        save(d, m.nom);
        presseParTouche(d);
        unloadAndFlush<VEREAlst>();
    }
}

// A destination of a call list, with its type and its Supprimer.
TEST_F(ScreensTour, DestinationDialog)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    VEREMlst& d = plat::formInstance<VEREMlst>()();
    d.Tag = Requete_Destinataire(
        u'M', {QStringLiteral("0612345678"),
               QStringLiteral("Dupont Pierre"),
               2,
               {540, 12, QStringLiteral("CLIENT 0042"), QStringLiteral("Relance")}});
    d.show();
    EXPECT_TRUE(waitFor([&] { return d.isVisible() && !plat::hourglass(); }));
    save(d, "VEREMlst");
    unloadAndFlush<VEREMlst>();
}

// The call-list editor on the demo list CLIENTS.lst.
TEST_F(ScreensTour, CallListEditor)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    VEREList& f = plat::formInstance<VEREList>()();
    f.show();
    QString nom = QStringLiteral("CLIENTS.lst");
    ASSERT_EQ(f.Ouvre_Liste(nom), 0);
    f.FGliste->setRow(246);
    EXPECT_TRUE(waitFor([&] { return f.isVisible() && !plat::hourglass(); }));
    save(f, "VEREList");
    presseParTouche(f);
    unloadAndFlush<VEREList>();
}

// The entry of a call list of a descriptor: CLIENTS.lst, "Tête de liste",
// an application of its own.
TEST_F(ScreensTour, DescriptorListEntry)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // The request line of that entry.
    QString requete(VEREPlst::Longueur_Requete, u' ');
    requete.replace(0, 12, QStringLiteral("MCLIENTS.lst"));
    requete.replace(VEREPlst::Col_Type, 2, QStringLiteral(" 2"));
    requete.replace(VEREPlst::Col_Application, 4, QStringLiteral(" 540"));
    requete.replace(VEREPlst::Col_Information, 2, QStringLiteral("-1"));
    VEREPlst& d = plat::formInstance<VEREPlst>()();
    d.Tag = requete;
    d.show();
    EXPECT_TRUE(waitFor([&] { return !d.Label6->text().isEmpty() && !plat::hourglass(); }));
    save(d, "VEREPlst");
    unloadAndFlush<VEREPlst>();
}

} // namespace

namespace {

TEST_F(ScreensTour, CampaignPicker)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // The picker reads its list when shown: descriptors, the radio-paging
    // sequences of application 592, the applications 540 to 570.
    const struct
    {
        const char* mot;
        const char* nom;
    } modes[] = {
        {"DESC", "FaaLstDs_DESC"}, {"DAPP 592", "FaaLstDs_DAPP"}, {"APPA", "FaaLstDs_APPA"}};
    for (const auto& m : modes) {
        FaaLstDs& picker = plat::formInstance<FaaLstDs>()();
        picker.Tag = QString::fromLatin1(m.mot);
        picker.show();
        EXPECT_TRUE(waitFor([&] { return picker.mode() != FaaLstDs::Aucun && !plat::hourglass(); }))
            << m.mot;
        if (picker.mode() == FaaLstDs::Sequences_Radio)
            picker.FGradio->setCurrentCell(2, 1);
        else if (picker.List_Ds[0]->count() > 0)
            picker.List_Ds[0]->setCurrentRow(0);
        save(picker, m.nom);
        unloadAndFlush<FaaLstDs>();
    }
}

} // namespace

namespace {

// The descriptor editor on the demo's PROMO, on each of its tabs.
TEST_F(ScreensTour, DescriptorEditor)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    VEREDesc& editeur = plat::formInstance<VEREDesc>()();
    editeur.show();
    editeur.Text1->setText(QStringLiteral("PROMO"));
    ASSERT_EQ(editeur.Lire_Descripteur(QStringLiteral("PROMO")), 0);
    for (int i = 0; i < 3; ++i) {
        editeur.Affiche_Onglet_Desc(i);
        save(editeur, "VEREDesc_" + std::to_string(i + 1));
    }
}

TEST_F(ScreensTour, LaunchScreen)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    VERELand& lancement = plat::formInstance<VERELand>()();
    lancement.show();
    lancement.MaskEdBox1->setText(QStringLiteral("PROMO"));
    ASSERT_EQ(lancement.Lit_Descripteur_Lancement(QStringLiteral("PROMO")), 0);
    save(lancement, "VERELand");
}

// The relaunch screen with PROMO read and its stopped campaign PROMO.2 as
// the reference: its state and the counts beside the criteria.
TEST_F(ScreensTour, RelaunchScreen)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    VERELanc& relance = plat::formInstance<VERELanc>()();
    relance.show();
    const auto tape = [&relance](QLineEdit* champ, const QString& texte) {
        relance.Champ_GotFocus(champ);
        champ->setText(texte);
        relance.Champ_LostFocus(champ);
    };
    tape(relance.MaskEdBox1, QStringLiteral("PROMO"));
    ASSERT_TRUE(relance.SSPanel4->isEnabled());
    tape(relance.MaskEdBox5, QStringLiteral("2"));
    EXPECT_EQ(relance.Label[22]->text(), QStringLiteral("ARRETEE     "));
    EXPECT_FALSE(relance.Compte(6)->text().isEmpty());
    relance.SSCheck1[6]->setChecked(true);
    save(relance, "VERELanc");
}

} // namespace

namespace {

// The supervision screen on the demo's campaigns, on each of its tabs, and
// its print frame over the destinations.
TEST_F(ScreensTour, CampaignSupervision)
{
    ASSERT_NO_FATAL_FAILURE(connecte(QStringLiteral("7777")));
    // The results file comes by FTP.
    compteFtp();
    VEREStat& ecran = plat::formInstance<VEREStat>()();
    ecran.Show();
    for (int i = 0; i < 3; ++i) {
        ecran.Rafraichit_Onglet(i);
        save(ecran, "VEREStat_" + std::to_string(i + 1));
    }
    ecran.Bouton_Click(0);
    save(ecran, "VEREStat_impression");
    ecran.SSCommand1_Click(1);
    presseParTouche(ecran);
}

} // namespace
