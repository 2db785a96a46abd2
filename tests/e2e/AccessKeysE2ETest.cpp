// Buttons pressed by their access keys against vsemu, while a field is being
// typed in: the field is left first (its check, its read, its value
// stored), then the button does what a mouse click on it does at that
// point. The keys go through the window as the operator's do.

#include "support/ConsoleFixture.h"

#include <QTest>

#include "campaigns/Module1.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VERELand.h"
#include "protocol/Campagne.h"
#include "protocol/Requetes.h"
#include "session/FCreate.h"
#include "session/Fenetres.h"
#include "support/Events.h"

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

    // The operator clicks into `champ` and types `texte` over its text.
    static void tapeDans(QLineEdit* champ, const QString& texte)
    {
        champ->setFocus(Qt::MouseFocusReason);
        // A click selects the field's text once the cursor is placed: the
        // typing starts after it.
        ASSERT_TRUE(waitFor(
            [champ] { return champ->hasFocus() && champ->selectedText() == champ->text(); }));
        QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(champ, texte);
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

// A number typed, then Apply or OK by its key: the file keeps what was typed.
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
    QTest::keyClick(tentatives, Qt::Key_P, Qt::AltModifier);
    ASSERT_EQ(journal(Req_Ecr_Desc).size(), 1U) << "the descriptor is written";
    std::optional<Descr> d = descripteur(QStringLiteral("PROMO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Nb_Max_Tentatives, 20);
    EXPECT_TRUE(hooks.shown.empty()) << hooks.shown.front().text.toStdString();

    ASSERT_NO_FATAL_FAILURE(tapeDans(tentatives, QStringLiteral("7")));
    QTest::keyClick(tentatives, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(journal(Req_Ecr_Desc).size(), 2U);
    d = descripteur(QStringLiteral("PROMO"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Nb_Max_Tentatives, 7);
    EXPECT_FALSE(plat::formInstance<VEREDesc>().loaded());
}

// A start time no clock has, then Apply by its key: the field's check
// beeps and puts the time before back, and the launch goes out with that
// time.
TEST_F(AccessKeysE2E, LaunchChecksTheTimeBeingTypedBeforeLaunching)
{
    startDemo({}, clockAt(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
                          QStringLiteral(" 10:00")));
    connecte(QStringLiteral("3000"));
    VERELand& f = plat::formInstance<VERELand>()();
    ASSERT_NO_FATAL_FAILURE(montre(f));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox1, QStringLiteral("PROMO")));
    ASSERT_EQ(f.MaskEdBox2->text(), QStringLiteral("4"));
    ASSERT_NO_FATAL_FAILURE(tapeEtQuitte(f.MaskEdBox4, QStringLiteral("1430")));
    ASSERT_EQ(f.MaskEdBox4->text(), QStringLiteral("14:30"));

    const int bips = hooks.beeps;
    ASSERT_NO_FATAL_FAILURE(tapeDans(f.MaskEdBox4, QStringLiteral("2999")));
    QTest::keyClick(f.MaskEdBox4, Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(hooks.beeps, bips + 1);
    EXPECT_EQ(f.MaskEdBox4->text(), QStringLiteral("14:30"));
    const auto lancements = journal(Req_Lance_Campagne);
    ASSERT_EQ(lancements.size(), 1U);
    EXPECT_EQ(lancements[0].Nb_Max, 14 * 16777216 + 30 * 65536);
}

// An application no server holds, then OK by its key: its creation is
// offered, as leaving the box offers it.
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
