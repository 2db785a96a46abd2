// The ACD screens on any answers: the object window in its ACD mode reads
// the record as it opens, then shows each tab with its page (both group
// tabs, each group's frames), and writes the record back from the general
// tab; in the ACD-statistics mode its maintenance tab asks the ACD's state
// on any answer.
// Input: one byte (its low bit the ACD-statistics mode), then the answers
// (see Serveur.h).

#include <cstdint>

#include "acd/Acd.h"
#include "acd/FParGrDAA.h"
#include "fuzz/Serveur.h"
#include "platform/Form.h"
#include "session/Ecrans.h"
#include "session/Session.h"
#include "voicemail/FMVParent_BV.h"
#include "voicemail/Messagerie.h"

namespace {

void Onglets()
{
    Session().Type_Objet_Courant = Mode_Parametres_DAA;
    FMVParent_BV& f = plat::formInstance<FMVParent_BV>()();
    f.show();
    for (int i = 0; i < f.TabStripDAA->count(); ++i) {
        if (!f.TabStripDAA->isTabEnabled(i))
            continue;
        f.TabStripDAA->setCurrentIndex(i);
        auto* groupes = dynamic_cast<FParGrDAA*>(f.page_DAA(f.TabStripDAA->tabData(i).toString()));
        if (!groupes || !groupes->isVisibleTo(&f))
            continue;
        // Each group's frames, closed unstored.
        for (int g = 0; g < 4; ++g) {
            groupes->Command2_Click(g);
            groupes->BoutonCO_Click(1);
            groupes->Command3_Click(g);
            if (Session().Mode_DAA == 0)
                groupes->BoutonOA_Click(1);
            else
                groupes->BoutonGA_Click(1);
        }
    }
    f.TabStripDAA->setCurrentIndex(0);
    if (plat::Form* general = f.page_DAA(QStringLiteral("general")))
        Clic_Bouton_Acd(*general, 2, Section_Generale);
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
    Reinitialise_Acd();
    Reinitialise_Messagerie();
    Session().Mode_DAA = static_cast<int16_t>(data[0] & 1);
    Onglets();
    fuzz::Decharge_Formes();
    Reinitialise_Acd();
    Reinitialise_Messagerie();
    Session().Mode_DAA = 0;
    Session().Type_Objet_Courant = 0;
    serveur.nettoie();
    return 0;
}
