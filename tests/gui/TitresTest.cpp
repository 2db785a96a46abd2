// Every window has a title of its own, and a message box is wide enough for
// the whole of its title.

#include "support/ScriptedSession.h"

#include <QMessageBox>

#include "applications/Fplayer.h"
#include "session/FGenGra.h"
#include "session/FrmListPbx.h"
#include "session/FrmListe.h"

namespace {

class Titres : public ScriptedSession
{
};

template <class F> QString titreDe()
{
    return plat::formInstance<F>()().windowTitle();
}

TEST_F(Titres, EachWindowIsNamed)
{
    // The server answers every list with no object: the titles do not depend
    // on what the lists hold.
    const struct
    {
        const char* fenetre;
        QString (*titre)();
        const char* attendu;
    } cas[] = {
        {"cells", titreDe<FrmListCell>, "Liste des cellules"},
        {"distribution lists", titreDe<FrmListDif>, "Liste de diffusion"},
        {"announcements", titreDe<FrmListSon>, "Liste des annonces sonnores"},
        {"treatments", titreDe<FrmListTrt>, "Liste des traitements"},
        {"applications", titreDe<FrmListApp>, "Liste des applications"},
        {"mailboxes", titreDe<FrmListBV>, "Liste des boîtes vocales"},
        {"PABX directory", titreDe<FrmListPbx>, "Annuaire des postes du PABX"},
        {"player", titreDe<Fplayer>, "Diffusion de l'annonce"},
        {"tree question", titreDe<FGenGra>, "Configuration"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.fenetre);
        EXPECT_EQ(c.titre(), QString::fromUtf8(c.attendu));
    }
}

TEST_F(Titres, AMessageBoxHoldsItsWholeTitle)
{
    const struct
    {
        const char* titre;
        const char* texte;
    } cas[] = {
        // The local save's report: a short line under a long title.
        {"Sauvegarde de la configuration", "1 Fichiers sauvegardés  ( 0 KOctets )"},
        {"Erreur FTP", "Erreur 35754"},
        {"Configuration", "La nouvelle arborescence a été prise en compte"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.titre);
        const QString titre = QString::fromUtf8(c.titre);
        const std::unique_ptr<QMessageBox> box = plat::makeMessageBox(
            QString::fromUtf8(c.texte), plat::Icon::Information, plat::Buttons::Ok, titre);
        box->show();
        EXPECT_GE(box->width(), plat::titleBarWidth(titre));
        EXPECT_EQ(box->windowTitle(), titre);
        box->hide();
    }
}

} // namespace
