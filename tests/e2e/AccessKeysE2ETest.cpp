// Buttons pressed by their access keys (or the mouse) against vsemu, while a
// field is being typed in: the field is left first (its check, its read, its
// value stored), then the button does what a mouse click on it does at that
// point; a press whose leave refused the entry, or showed a message or a
// window, does nothing, and the next press acts on what the screen shows. A
// key held down acts once. The keys go through the window as the operator's
// do.

#include "support/ConsoleFixture.h"

#include <functional>
#include <utility>

#include <QFile>
#include <QTest>

#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VERELand.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMlst.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "support/Events.h"
#include "support/Geste.h"

namespace {

class AccessKeysE2E : public ConsoleFixture
{
protected:
    // Shows `f` and waits until it is the active window, its activation
    // handler run: the keys then reach it as the operator's do.
    static void montre(plat::Form& f)
    {
        ASSERT_TRUE(activatedBy(f, [&f] {
            f.Show();
            f.activateWindow();
        }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    }

    // The operator clicks into `champ` and types `texte` over its text (an
    // empty one: the text deleted).
    static void tapeDans(QLineEdit* champ, const QString& texte)
    {
        champ->setFocus(Qt::MouseFocusReason);
        // A click selects the field's text once the cursor is placed: the
        // typing starts after it.
        ASSERT_TRUE(waitFor(
            [champ] { return champ->hasFocus() && champ->selectedText() == champ->text(); }));
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        if (texte.isEmpty())
            QTest::keyClick(champ, Qt::Key_Delete);
        for (const QChar c : texte) {
            // A character no key of the test's keyboard names comes as its text.
            if (c.unicode() < 0x80)
                QTest::keyClick(champ, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, champ, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // ... and leaves it by Tab.
    static void tapeEtQuitte(QLineEdit* champ, const QString& texte)
    {
        tapeDans(champ, texte);
        QTest::keyClick(champ, Qt::Key_Tab);
        ASSERT_FALSE(champ->hasFocus());
    }

    static QByteArray nom(const Bloc_Entete& e, int largeur)
    {
        return QByteArray(reinterpret_cast<const char*>(e.Nom_Requete), largeur);
    }

    std::optional<Descr> descripteur(const QString& nom) const
    {
        const QByteArray octets = serverContent(QStringLiteral("DESCR/") + nom);
        Descr d{};
        int listes = 0;
        if (Lit_Descr(octets, d, listes) != Refus_Campagne::Aucun)
            return std::nullopt;
        return d;
    }
};

// Another descriptor's name typed over the one read, then Apply by its key:
// the new name is read first, and the relaunch is never sent with the
// values of the descriptor read before.
TEST_F(AccessKeysE2E, RelaunchReadsTheNameTypedBeforeApplying)
{
    startDemo({}, clockAt(QStringLiteral("2026-03-10 10:00")));
    connecte(QStringLiteral("3000"));
    VERELanc& f = plat::formInstance<VERELanc>()();
    ASSERT_NO_FATAL_FAILURE(montre(f));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox1, QStringLiteral("PROMO")));
    ASSERT_EQ(journal(Req_Lect_Desc).size(), 1U);
    ASSERT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox5, QStringLiteral("1")));
    f.SSCheck1[0]->setChecked(true);
    const QString libelle_promo = f.Label[5]->text();

    ASSERT_NO_FATAL_FAILURE(tapeDans(f.MaskEdBox1, QStringLiteral("RAPPEL")));
    QTest::keyClick(f.MaskEdBox1, Qt::Key_P, Qt::AltModifier);
    marque();

    const auto lectures = journal(Req_Lect_Desc);
    ASSERT_EQ(lectures.size(), 2U);
    EXPECT_EQ(nom(lectures[1], 13), QByteArray("RAPPEL\0\0\0\0\0\0\0", 13));
    const auto indices = journal(Req_Indice_Campagne);
    ASSERT_EQ(indices.size(), 2U);
    EXPECT_EQ(nom(indices[1], 6), QByteArray("RAPPEL"));
    EXPECT_NE(f.Label[5]->text(), libelle_promo);
    // As a click on Apply does once RAPPEL is read: its reference is to be
    // chosen again, and nothing is sent.
    EXPECT_EQ(f.MaskEdBox5->text(), QString());
    EXPECT_TRUE(journal(Req_Lance_Campagne).empty());
    EXPECT_TRUE(plat::formInstance<VERELanc>().loaded());
}

// A number typed, then Apply by its key held down: the file keeps what was
// typed, written once. An application typed, then a mouse click on Apply
// whose button stays down while the loop turns: the leave moves the focus on
// to the incoming-call application once the button is up, and the click
// writes. Then OK by its key writes and closes.
TEST_F(AccessKeysE2E, DescriptorEditorStoresTheFieldBeingTyped)
{
    connecte(QStringLiteral("3000"));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    VEREDesc& f = plat::formInstance<VEREDesc>()();
    ASSERT_NO_FATAL_FAILURE(montre(f));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.Text1, QStringLiteral("PROMO")));
    ASSERT_TRUE(descripteur(QStringLiteral("PROMO")));
    // The maximum number of attempts.
    QLineEdit* tentatives = f.MaskEdBox[7];
    ASSERT_EQ(tentatives->text(), QStringLiteral("5"));

    ASSERT_NO_FATAL_FAILURE(tapeDans(tentatives, QStringLiteral("20")));
    holdKey(tentatives, Qt::Key_P, Qt::AltModifier, 25);
    waitPastTimers(100);
    marque();
    ASSERT_EQ(journal(Req_Ecr_Desc).size(), 1U) << "the descriptor is written once";
    std::optional<Descr> d = descripteur(QStringLiteral("PROMO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Nb_Max_Tentatives, 20);
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();

    QLineEdit* appelee = f.MaskEdBox[12];
    ASSERT_NE(appelee->text(), QStringLiteral("545"));
    ASSERT_NO_FATAL_FAILURE(tapeDans(appelee, QStringLiteral("545")));
    QTest::mousePress(f.SSCval[2], Qt::LeftButton);
    waitPastTimers(50);
    EXPECT_TRUE(f.SSCval[2]->hasFocus());
    QTest::mouseRelease(f.SSCval[2], Qt::LeftButton);
    ASSERT_EQ(journal(Req_Ecr_Desc).size(), 2U) << "the click writes";
    d = descripteur(QStringLiteral("PROMO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Appli_Appelee, 545);
    EXPECT_TRUE(waitFor([&f] { return f.MaskEdBox[13]->hasFocus(); }));

    ASSERT_NO_FATAL_FAILURE(tapeDans(tentatives, QStringLiteral("7")));
    QTest::keyClick(tentatives, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(journal(Req_Ecr_Desc).size(), 3U);
    d = descripteur(QStringLiteral("PROMO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Nb_Max_Tentatives, 7);
    EXPECT_FALSE(plat::formInstance<VEREDesc>().loaded());
}

// A start time no clock has, or the time emptied, then Apply by its key or
// the mouse: the field gets the time before back (a beep for the time
// refused) and nothing is launched; Apply again launches at that time, once
// for a key held down.
TEST_F(AccessKeysE2E, ALaunchTimeRefusedStopsThePressAndTheNextOneLaunches)
{
    startDemo({}, clockAt(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral(" 10:00")));
    connecte(QStringLiteral("3000"));
    enum class Par
    {
        Touche,
        Clic,
        // Through the window, as the window system sends it.
        DoubleClic,
    };
    const struct
    {
        const char* quoi;
        const char* tape;
        Par par;
    } cases[] = {
        {"29:99, Alt+P", "2999", Par::Touche},
        {"29:99, a click on Apply", "2999", Par::Clic},
        {"29:99, a double click on Apply", "2999", Par::DoubleClic},
        {"emptied, Alt+P", "", Par::Touche},
        {"emptied, a click on Apply", "", Par::Clic},
    };
    size_t lances = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoi);
        VERELand& f = plat::formInstance<VERELand>()();
        ASSERT_NO_FATAL_FAILURE(montre(f));
        ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox1, QStringLiteral("PROMO")));
        ASSERT_EQ(f.nom_lu(), QStringLiteral("PROMO"));
        ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox4, QStringLiteral("1430")));
        ASSERT_EQ(f.MaskEdBox4->text(), QStringLiteral("14:30"));

        const int bips = hooks.beeps;
        ASSERT_NO_FATAL_FAILURE(tapeDans(f.MaskEdBox4, QString::fromLatin1(c.tape)));
        if (c.par == Par::Clic)
            QTest::mouseClick(f.SSCval[2], Qt::LeftButton);
        else if (c.par == Par::DoubleClic)
            geste::doubleClick(f.SSCval[2]);
        else
            QTest::keyClick(f.MaskEdBox4, Qt::Key_P, Qt::AltModifier);
        waitPastTimers(100);
        EXPECT_EQ(hooks.beeps, bips + (*c.tape ? 1 : 0));
        EXPECT_EQ(f.MaskEdBox4->text(), QStringLiteral("14:30"));
        marque();
        ASSERT_EQ(journal(Req_Lance_Campagne).size(), lances) << "nothing launched";

        if (c.par == Par::Clic)
            QTest::mouseClick(f.SSCval[2], Qt::LeftButton);
        else if (c.par == Par::DoubleClic)
            geste::click(f.SSCval[2]);
        else
            holdKey(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier, 25);
        waitPastTimers(100);
        marque();
        const auto lancements = journal(Req_Lance_Campagne);
        ASSERT_EQ(lancements.size(), ++lances);
        EXPECT_EQ(lancements.back().Nb_Max, 14 * 16777216 + 30 * 65536);
        EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();
        unloadAndFlush<VERELand>();
    }
}

// A descriptor name typed longer than eight characters, then Apply by its
// key or a click: the leave cuts the name and reads that descriptor, and
// the press stops there, the name and label the launch acts on shown; the
// next press launches it.
TEST_F(AccessKeysE2E, ANameTheCutChangedStopsThePressAndTheNextOneLaunches)
{
    startDemo({}, clockAt(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral(" 10:00")));
    ASSERT_TRUE(QFile::copy(emu->ftpRoot() + QStringLiteral("/DESCR/PROMO"),
                            emu->ftpRoot() + QStringLiteral("/DESCR/PROMOTIO")));
    connecte(QStringLiteral("3000"));
    size_t lances = 0;
    for (const bool souris : {false, true}) {
        SCOPED_TRACE(souris ? "a click on Apply" : "Alt+P");
        VERELand& f = plat::formInstance<VERELand>()();
        ASSERT_NO_FATAL_FAILURE(montre(f));
        ASSERT_NO_FATAL_FAILURE(tapeDans(f.MaskEdBox1, QStringLiteral("PROMOTION1")));
        const auto appuie = [&] {
            if (souris)
                QTest::mouseClick(f.SSCval[2], Qt::LeftButton);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);
            waitPastTimers(100);
            marque();
        };
        appuie();
        EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMOTIO"));
        EXPECT_EQ(f.nom_lu(), QStringLiteral("PROMOTIO"));
        EXPECT_FALSE(f.Label[5]->text().isEmpty());
        ASSERT_EQ(journal(Req_Lance_Campagne).size(), lances) << "nothing launched";

        appuie();
        const auto lancements = journal(Req_Lance_Campagne);
        ASSERT_EQ(lancements.size(), ++lances);
        EXPECT_EQ(conv_byte_string(lancements.back().Nom_Requete, Largeur_Nom_Campagne),
                  QStringLiteral("PROMOTIO"));
        EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();
        unloadAndFlush<VERELand>();
    }
}

// The relaunch, OK by its key: a name no descriptor file can bear typed
// over the one read is refused and nothing is sent; a reference neither
// stopped nor finished is told and nothing is sent. OK pressed again sends
// the relaunch the screen shows, and the server judges it.
TEST_F(AccessKeysE2E, TheRelaunchStopsAtARefusedNameAndAtTheWarning)
{
    startDemo({}, clockAt(QStringLiteral("2026-03-10 10:00")));
    connecte(QStringLiteral("3000"));
    VERELanc& f = plat::formInstance<VERELanc>()();
    ASSERT_NO_FATAL_FAILURE(montre(f));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox1, QStringLiteral("PROMO")));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox5, QStringLiteral("2")));
    ASSERT_EQ(f.Label[22]->text(), QStringLiteral("ARRETEE     "));
    f.SSCheck1[6]->setChecked(true);

    const int bips = hooks.beeps;
    ASSERT_NO_FATAL_FAILURE(tapeDans(f.MaskEdBox1, QStringLiteral("A?")));
    QTest::keyClick(f.MaskEdBox1, Qt::Key_O, Qt::AltModifier);
    marque();
    EXPECT_TRUE(journal(Req_Lance_Campagne).empty());
    ASSERT_TRUE(plat::formInstance<VERELanc>().loaded());
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(f.MaskEdBox1->text(), QStringLiteral("PROMO"));
    ASSERT_TRUE(waitFor([&f] { return f.MaskEdBox1->hasFocus(); }));

    // PROMO.3 runs.
    ASSERT_NO_FATAL_FAILURE(tapeDans(f.MaskEdBox5, QStringLiteral("3")));
    QTest::keyClick(f.MaskEdBox5, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(hooks.shown.size(), 1U);
    EXPECT_EQ(hooks.shown[0].title, QStringLiteral("ATTENTION"));
    ASSERT_TRUE(waitFor([&f] { return f.MaskEdBox5->hasFocus(); }));
    marque();
    EXPECT_TRUE(journal(Req_Lance_Campagne).empty());

    QTest::keyClick(f.MaskEdBox5, Qt::Key_O, Qt::AltModifier);
    const auto relances = journal(Req_Lance_Campagne);
    ASSERT_EQ(relances.size(), 1U);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(relances[0].Nom_Requete), 6),
              QByteArray("PROMO ", 6));
    EXPECT_EQ(relances[0].Ref_Cible, 3);
    // Refused by the server: its box, and the screen stays.
    ASSERT_EQ(hooks.shown.size(), 2U);
    EXPECT_EQ(hooks.shown[1].title, QStringLiteral("ERROR  (65510)"));
    EXPECT_TRUE(plat::formInstance<VERELanc>().loaded());
}

// Annuler by its key after an entry refused: the screen closes at once, and
// nothing is sent.
TEST_F(AccessKeysE2E, AnnulerClosesAfterARefusedEntry)
{
    startDemo({}, clockAt(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral(" 10:00")));
    connecte(QStringLiteral("3000"));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    // The screen shown with PROMO read, and the field refusing `texte`.
    const struct
    {
        const char* quoi;
        std::function<std::pair<plat::Form*, QLineEdit*>()> ouvre;
        const char* texte;
    } cases[] = {
        {"launch, 29:99",
         [] {
             VERELand& f = plat::formInstance<VERELand>()();
             montre(f);
             tapeEtQuitte(f.MaskEdBox1, QStringLiteral("PROMO"));
             return std::pair<plat::Form*, QLineEdit*>{&f, f.MaskEdBox4};
         },
         "2999"},
        {"relaunch, A?",
         [] {
             VERELanc& f = plat::formInstance<VERELanc>()();
             montre(f);
             tapeEtQuitte(f.MaskEdBox1, QStringLiteral("PROMO"));
             return std::pair<plat::Form*, QLineEdit*>{&f, f.MaskEdBox1};
         },
         "A?"},
        {"descriptor, 25 attempts",
         [] {
             VEREDesc& f = plat::formInstance<VEREDesc>()();
             montre(f);
             tapeEtQuitte(f.Text1, QStringLiteral("PROMO"));
             return std::pair<plat::Form*, QLineEdit*>{&f, f.MaskEdBox[7]};
         },
         "25"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoi);
        const auto [ecran, champ] = c.ouvre();
        ASSERT_FALSE(HasFatalFailure());
        const QPointer<plat::Form> garde(ecran);
        const int bips = hooks.beeps;
        ASSERT_NO_FATAL_FAILURE(tapeDans(champ, QString::fromLatin1(c.texte)));
        QTest::keyClick(champ, Qt::Key_A, Qt::AltModifier);
        waitPastTimers(100);
        EXPECT_EQ(hooks.beeps, bips + 1) << "the entry is refused";
        EXPECT_TRUE(!garde || garde->isUnloaded()) << "the screen closes";
        unloadAndFlush();
    }
    marque();
    EXPECT_TRUE(journal(Req_Lance_Campagne).empty());
    EXPECT_TRUE(journal(Req_Ecr_Desc).empty());
}

// A destination's number holding a character the server cannot store, then
// Alt+O or a click on OK: the message, the number before back, and the
// dialog stays with what it shows, a new destination whose number went back
// to empty included. A click on OK then answers with it. (Alt+O is the
// access key of OK and of "Options Avancées" alike: it takes the focus to
// one of them and clicks neither.)
TEST_F(AccessKeysE2E, TheDestinationDialogStaysOnANumberRefused)
{
    connecte(QStringLiteral("3000"));
    compteFtp();
    QDir().mkpath(Session().Path_Temp);
    VEREList& f = plat::formInstance<VEREList>()();
    ASSERT_NO_FATAL_FAILURE(montre(f));
    QString nom = QStringLiteral("CLIENTS.lst");
    f.Text1->setText(nom);
    ASSERT_EQ(f.Ouvre_Liste(nom), 0);
    int lignes = f.FGliste->Rows();

    const struct
    {
        const char* quoi;
        int bouton;         // SSCgest: 0 the first destination, 1 a new one
        bool souris;        // the first press: a click on OK, or Alt+O
        const char* numero; // typed after the refused one
    } cases[] = {
        {"an existing destination, Alt+O", 0, false, nullptr},
        {"a new destination, Alt+O", 1, false, "0600000009"},
        {"a new destination, a click on OK", 1, true, "0600000010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quoi);
        f.FGliste->setRow(1);
        hooks.shown.clear();
        QString numero;
        bool ouvert = false;
        const auto dans = [&](VEREMlst& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            numero = d.MaskEdBox1->text();
            ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(d.MaskEdBox2, QStringLiteral("Dupont")));
            d.SSOtyp[2]->click();
            ASSERT_NO_FATAL_FAILURE(tapeDans(d.MaskEdBox1, QStringLiteral("06 Ł")));
            if (c.souris)
                QTest::mouseClick(d.SSCvalpar[0], Qt::LeftButton);
            else
                QTest::keyClick(d.MaskEdBox1, Qt::Key_O, Qt::AltModifier);
            waitPastTimers(100);
            EXPECT_EQ(hooks.shown.size(), 1U);
            EXPECT_EQ(d.MaskEdBox1->text(), numero);
            ouvert = d.isVisible();
            EXPECT_EQ(d.MaskEdBox2->text(), QStringLiteral("Dupont"));
            EXPECT_EQ(d.Type_Index(), 2);
            if (c.numero) {
                numero = QString::fromLatin1(c.numero);
                ASSERT_NO_FATAL_FAILURE(tapeDans(d.MaskEdBox1, numero));
            }
            QTest::mouseClick(d.SSCvalpar[0], Qt::LeftButton);
        };
        const bool vu = dansDialogue<VEREMlst>([&f, &c] { f.SSCgest_Click(c.bouton); },
                                               [&dans](VEREMlst& d) {
                                                   dans(d);
                                                   // A case that failed leaves no dialog open.
                                                   if (d.isVisible())
                                                       d.Valide_Destinataire(1);
                                               });
        ASSERT_TRUE(vu);
        EXPECT_TRUE(ouvert) << "the dialog stays";
        EXPECT_FALSE(plat::formInstance<VEREMlst>().loaded());
        const int ligne = c.bouton == 0 ? 1 : f.FGliste->Rows() - 2;
        EXPECT_EQ(f.FGliste->TextMatrix(ligne, 0).trimmed(), numero);
        EXPECT_EQ(f.FGliste->TextMatrix(ligne, 1).trimmed(), QStringLiteral("Dupont"));
        EXPECT_EQ(f.FGliste->Rows(), c.bouton == 0 ? lignes : ++lignes);
    }
}

// An application no server holds, then OK by its key: its creation is
// offered, as leaving the box offers it; declined, the number before
// editing comes back and the dialog stays. OK again answers it.
TEST_F(AccessKeysE2E, AdvancedParametersOfferTheApplicationBeingTyped)
{
    connecte(QStringLiteral("3000"));
    Reinitialise_Module1();
    VEREAlst& d = plat::formInstance<VEREAlst>()();
    d.Tag = Requete_Param_Avances(u'L', QString(), {540, 3, QString(), {}});
    ASSERT_NO_FATAL_FAILURE(montre(d));
    ASSERT_TRUE(waitFor([] { return !plat::hourglass(); }));

    const QPointer<VEREAlst> garde(&d);
    QString offert;
    ASSERT_NO_FATAL_FAILURE(tapeDans(d.MaskEdBox1, QStringLiteral("123")));
    const bool vu =
        dansDialogue<FCreate>([&d] { QTest::keyClick(d.MaskEdBox1, Qt::Key_O, Qt::AltModifier); },
                              [&offert](FCreate& c) {
                                  offert = c.Tag;
                                  c.Bouton_Click(1);
                              });
    EXPECT_TRUE(vu) << "the creation is offered";
    EXPECT_EQ(offert, QStringLiteral("123"));
    // Declined: the number before editing is back, and the press that the
    // offer interrupted does not close the dialog.
    ASSERT_TRUE(garde);
    EXPECT_TRUE(d.isVisible()) << "the dialog stays";
    EXPECT_EQ(d.MaskEdBox1->text(), QStringLiteral("540"));
    EXPECT_FALSE(Lit_Reponse_Avances(d.Tag, d.A_Cote)) << "nothing answered";

    // The offer gone, the dialog is the operator's window again: OK now
    // gives the number shown back to the caller.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    ASSERT_TRUE(waitFor([] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(garde);
    EXPECT_FALSE(d.isVisible());
    const auto lu = Lit_Reponse_Avances(d.Tag, d.A_Cote);
    ASSERT_TRUE(lu);
    EXPECT_EQ(lu->Application, 540);
}

} // namespace
