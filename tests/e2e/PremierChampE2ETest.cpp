// The first field of each campaign screen and dialog, against vsemu: the
// focus its window gets on opening (as a window manager gives it) enters
// the field, so a refused entry gives back the field's own text, not the
// one another screen left remembered; a dialog's first field is selected as
// it opens; a name put there by the picker is the field's own from then on,
// so the next click reads nothing again and opens no missing-file dialog.

#include "support/ConsoleFixture.h"

#include <functional>
#include <ostream>

#include <QDir>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include "campaigns/FAAPcred.h"
#include "campaigns/FaaLstDs.h"
#include "campaigns/VEREAlst.h"
#include "campaigns/VEREDesc.h"
#include "campaigns/VERELanc.h"
#include "campaigns/VERELand.h"
#include "campaigns/VEREList.h"
#include "campaigns/VEREMlst.h"
#include "campaigns/VEREPlst.h"
#include "protocol/Requetes.h"
#include "session/FCreate.h"
#include "support/Events.h"

namespace {

// A text another screen left remembered: a date of the launch screen.
const QString Autre_Texte = QStringLiteral("01/01/26");

struct Ouvert
{
    plat::Form* forme = nullptr;
    QLineEdit* champ = nullptr;
};

// Leaves the field; `quitte` runs it under the answers the screen asks.
using Refus = std::function<void(const std::function<void()>& quitte)>;

void Sans_Dialogue(const std::function<void()>& quitte)
{
    quitte();
}

// The missing-file dialog opens for the unknown name: the operator gives up.
void Fichier_Absent_Annule(const std::function<void()>& quitte)
{
    EXPECT_TRUE(dansDialogue<FAAPcred>(quitte, [](FAAPcred& d) { d.Bouton_Click(2); }));
}

// The creation of the unknown application is offered: the operator declines.
void Creation_Refusee(const std::function<void()>& quitte)
{
    EXPECT_TRUE(dansDialogue<FCreate>(quitte, [](FCreate& d) { d.Bouton_Click(1); }));
}

struct Cas
{
    const char* nom;
    // Shows the screen or dialog as its caller does (not waiting for the
    // window system), with its first field.
    std::function<Ouvert()> ouvre;
    // The field's own text once the screen has filled it.
    QString propre;
    // Its first field is selected as it opens (a dialog's), or as the name
    // handed over arrives.
    bool selectionne;
    // A value the screen refuses on leaving the field; empty: none.
    QString refuse;
    Refus refus;
    // The name picker's button, the name picked there (9 to 13 characters)
    // and the request that would read it again; no button: no picker.
    std::function<QAbstractButton*()> bouton_choix;
    QString choisi;
    int relecture;
};

void PrintTo(const Cas& c, std::ostream* os)
{
    *os << c.nom;
}

// A destination's request line: its number, label and type, no override.
QString Ligne_Destinataire(const QString& numero, const QString& libelle)
{
    QString l(VEREMlst::Longueur_Ligne, u' ');
    l[0] = u'M';
    l.replace(9, numero.size(), numero);
    l.replace(39, libelle.size(), libelle);
    l.replace(69, 1, QStringLiteral("1"));
    l.replace(79, 2, QStringLiteral("-1"));
    l.replace(89, 2, QStringLiteral("-1"));
    return l;
}

const Cas Les_Cas[] = {
    {"DescriptorEditorFromTheLaunchScreen",
     [] {
         VEREDesc& f = plat::formInstance<VEREDesc>()();
         f.Tag = QStringLiteral("FCT_LANDPROMO");
         f.Show();
         return Ouvert{&f, f.Text1};
     },
     QStringLiteral("PROMO"), true, QStringLiteral("NOPE"), Fichier_Absent_Annule,
     [] { return plat::formInstance<VEREDesc>()().SSCommand4; }, QStringLiteral("MODELE.fdc"),
     Req_Lect_Desc},
    {"LaunchScreen",
     [] {
         VERELand& f = plat::formInstance<VERELand>()();
         f.Show();
         return Ouvert{&f, f.MaskEdBox1};
     },
     QString(), false, QStringLiteral("FAXPUB"), Sans_Dialogue,
     [] { return plat::formInstance<VERELand>()().SSCommand1; }, QStringLiteral("MODELE.fdc"),
     Req_Lect_Desc},
    {"RelaunchScreen",
     [] {
         VERELanc& f = plat::formInstance<VERELanc>()();
         f.Show();
         return Ouvert{&f, f.MaskEdBox1};
     },
     QString(), false, QStringLiteral("NOPE"), Sans_Dialogue,
     [] { return plat::formInstance<VERELanc>()().SSCommand1; }, QStringLiteral("MODELE.fdc"),
     Req_Lect_Desc},
    {"ListEntryDialog",
     [] {
         VEREPlst& d = plat::formInstance<VEREPlst>()();
         d.Tag = Ligne_Liste_Desc(nullptr);
         d.Show();
         return Ouvert{&d, d.MaskEdBox1};
     },
     QString(), true, QStringLiteral("NOPE.lst"), Sans_Dialogue,
     [] { return plat::formInstance<VEREPlst>()().SSCommand2; }, QStringLiteral("CLIENTS.lst"),
     Req_Lect_Liste},
    {"AdvancedParametersDialog",
     [] {
         VEREAlst& d = plat::formInstance<VEREAlst>()();
         Parametres_Avances valeurs;
         valeurs.Application = 540;
         d.Tag = Requete_Param_Avances(u'D', QString(12, u' '), valeurs);
         d.Show();
         return Ouvert{&d, d.MaskEdBox1};
     },
     QStringLiteral("540"), true, QStringLiteral("999"), Creation_Refusee, nullptr, QString(), 0},
    // Its number is refused only for a character the server cannot store.
    {"DestinationDialog",
     [] {
         VEREMlst& d = plat::formInstance<VEREMlst>()();
         d.Tag = Ligne_Destinataire(QStringLiteral("0472000001"), QStringLiteral("Dupont"));
         d.Show();
         return Ouvert{&d, d.MaskEdBox1};
     },
     QStringLiteral("0472000001"), true, QStringLiteral("Łódź"), Sans_Dialogue, nullptr, QString(),
     0},
    {"CallListScreen",
     [] {
         VEREList& f = plat::formInstance<VEREList>()();
         f.Show();
         return Ouvert{&f, f.Text1};
     },
     QString(), false, QStringLiteral("NOPE.lst"), Fichier_Absent_Annule,
     [] { return plat::formInstance<VEREList>()().SSCommand1; }, QStringLiteral("CLIENTS.lst"),
     Req_Lect_Liste},
};

class PremierChamp : public ConsoleFixture, public ::testing::WithParamInterface<Cas>
{
protected:
    void SetUp() override
    {
        ConsoleFixture::SetUp();
        if (HasFatalFailure())
            return;
        connecte(QStringLiteral("3000"));
        compteFtp();
        QDir().mkpath(Session().Path_Temp);
    }

    // Picks `nom` in the picker that `bouton` opens.
    static bool choisit(QAbstractButton* bouton, const QString& nom)
    {
        return dansDialogue<FaaLstDs>([bouton] { bouton->click(); },
                                      [nom](FaaLstDs& p) {
                                          ASSERT_TRUE(waitFor([&p] {
                                              return p.List_Ds[0]->count() > 0 &&
                                                     !plat::hourglass();
                                          }));
                                          for (int i = 0; i < p.List_Ds[0]->count(); ++i) {
                                              if (p.List_Ds[0]->text(i).startsWith(nom))
                                                  p.List_Ds[0]->setCurrentRow(i);
                                          }
                                          p.Bouton_Click(0);
                                      });
    }
};

TEST_P(PremierChamp, TheFieldsOwnTextComesBackAndAPickedNameIsNotReadAgain)
{
    const Cas& c = GetParam();
    const Ouvert o = c.ouvre();
    plat::Form& f = *o.forme;
    QLineEdit* champ = o.champ;
    // What the screen fills as it shows runs first; another screen has left
    // its text remembered; then the window manager activates the window, and
    // the focus comes with it to the first field.
    QCoreApplication::sendPostedEvents();
    Session().Texte_Avant_Saisie = Autre_Texte;
    sendFocus(champ, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    f.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    ASSERT_TRUE(waitFor([&] {
        return champ->text() == c.propre && !f.activationPending() && !plat::hourglass();
    })) << champ->text().toStdString();
    if (c.selectionne) {
        EXPECT_TRUE(waitFor([&] { return champ->selectedText() == c.propre; }))
            << champ->selectedText().toStdString();
    }

    if (!c.refuse.isEmpty()) {
        champ->selectAll();
        champ->insert(c.refuse);
        c.refus([champ] { sendFocus(champ, QEvent::FocusOut, Qt::TabFocusReason); });
        EXPECT_TRUE(waitFor([&] { return champ->text() == c.propre; }))
            << champ->text().toStdString();
    }

    if (!c.bouton_choix)
        return;
    // The operator clicks in the field, then on "...", which leaves the
    // focus there.
    sendFocus(champ, QEvent::FocusIn, Qt::MouseFocusReason);
    QTest::qWait(0);
    ASSERT_TRUE(choisit(c.bouton_choix(), c.choisi));
    ASSERT_TRUE(waitFor([&] { return champ->text() == c.choisi; })) << champ->text().toStdString();
    const size_t lus = journal(c.relecture).size();
    // A click in another field. The missing-file dialog, should it open
    // (after a read), is given up; a request of the test's own follows
    // whatever the click sent.
    bool absent = false;
    QPointer<QTimer> guet = whenVisible(forme<FAAPcred>(), [&absent] {
        absent = true;
        plat::formInstance<FAAPcred>()().Bouton_Click(2);
    });
    sendFocus(champ, QEvent::FocusOut, Qt::MouseFocusReason);
    ASSERT_NO_FATAL_FAILURE(marque());
    delete guet;
    EXPECT_FALSE(absent) << "the missing-file dialog opened";
    EXPECT_EQ(journal(c.relecture).size(), lus) << "read again";
    EXPECT_EQ(champ->text().toStdString(), c.choisi.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Campagnes, PremierChamp, ::testing::ValuesIn(Les_Cas),
                         [](const ::testing::TestParamInfo<Cas>& i) {
                             return std::string(i.param.nom);
                         });

} // namespace
