// The voicemail screens on any answers: the object window's mailbox pages
// (a mailbox read into the main page, every other page loaded and shown
// from it with its labels, the list's content page, the application of an
// application mailbox, then a second mailbox read over them all), the
// statistics rows of every mailbox in both grids, the lists editor with a
// list read, and the general voicemail screen.
// Input: one byte choosing the screen (its next bits the line interface of
// the session), then the answers (see Serveur.h).

#include <cstdint>

#include "fuzz/Serveur.h"
#include "platform/Form.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "voicemail/FMVEtat.h"
#include "voicemail/FMVListDiffusion.h"
#include "voicemail/FMVParGen.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/FMV_BV20.h"
#include "voicemail/Messagerie.h"

namespace {

// Mailbox reference 1 read twice in the object window: once with the main
// page alone, then with every page of its type loaded.
void Boites()
{
    Session().Type_Objet_Courant = Mode_Boite_Vocale;
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    f.show();
    f.Place_Onglets(0);
    if (!Lit_BV(1))
        return;
    const int strip = f.Bandes->currentIndex() - 1;
    if (strip >= 0 && strip < static_cast<int>(f.TabStrip1.size())) {
        QTabBar* bande = f.TabStrip1[static_cast<size_t>(strip)];
        for (int tab = 1; tab < bande->count(); ++tab) {
            bande->setCurrentIndex(tab);
            f.TabStrip1_Click(strip);
        }
    }
    Lit_BV(1);
    if (auto* contenu = dynamic_cast<FMV_BV20*>(f.page(Onglet_Liste)))
        contenu->Activate();
}

// Every cell of both grids, as they are painted.
void Statistiques()
{
    FMVEtat& e = plat::formInstance<FMVEtat>()();
    for (const Grille_Etat* g : {e.Grid_MVEtat, e.Grid_MVListe}) {
        const int colonnes = g->modele()->columnCount();
        for (int r = 0; r < g->Rows(); ++r) {
            for (int c = 0; c < colonnes; ++c)
                g->text(r, c);
        }
    }
}

void Listes()
{
    FMVListDiffusion& l = plat::formInstance<FMVListDiffusion>()();
    if (l.List_Diffusion[0]->count() == 0)
        return;
    l.List_Diffusion[0]->setCurrentRow(0);
    l.List_Diffusion_Click();
    l.List_Diffusion_DblClick();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const bool enregistres = [] {
        Enregistre_Ecrans();
        return true;
    }();
    (void)enregistres;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    serveur.nettoie();
    serveur.prepare(fuzz::Reponses(data + 1, size - 1));
    serveur.connecte();
    Reinitialise_Messagerie();
    Session().Type_Ligne = static_cast<int16_t>(data[0] / 4 % 3);
    switch (data[0] % 4) {
    case 0:
        Boites();
        break;
    case 1:
        Statistiques();
        break;
    case 2:
        Listes();
        break;
    default:
        plat::formInstance<FMVParGen>()();
        break;
    }
    fuzz::Decharge_Formes();
    Reinitialise_Messagerie();
    Session().Type_Ligne = 0;
    serveur.nettoie();
    return 0;
}
