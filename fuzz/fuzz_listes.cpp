// The list loaders and the PABX directory on any answers: every loader of
// object lists, the mailbox combo, the PABX kinds, the existence check and
// the PABX directory read what the server answers, page after page. The
// server here ends a list once the input's answers run out.
// Input: one byte choosing the loader (or the pickers' model), then the answers (see Serveur.h).

#include <cstdint>
#include <vector>

#include <QComboBox>
#include <QListWidget>

#include "fuzz/Serveur.h"
#include "platform/Form.h"
#include "platform/ListeControle.h"
#include "platform/ModeleListe.h"
#include "session/FrmListPbx.h"
#include "session/Procedur.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    serveur.nettoie();
    serveur.prepare(fuzz::Reponses(data + 1, size - 1));
    serveur.connecte();
    QListWidget visible;
    QListWidget technique;
    QComboBox combo;
    plat::ModeleListe modele;
    switch (data[0] % 12) {
    case 0:
        Charge_Liste_Appli(&visible, &technique);
        break;
    case 1:
        Charge_Liste_Son(&visible, &technique);
        break;
    case 2:
        Charge_Liste_Cellules(&visible, &technique);
        break;
    case 3:
        Charge_Liste_Trt(&visible, &technique);
        break;
    case 4:
        Charge_Liste_BV(&visible, &technique);
        break;
    case 5:
        Charge_Liste_Diffusion(&visible, &technique);
        break;
    case 6:
        Charge_Combo_BV(&combo);
        break;
    case 7:
        Charge_Liste_Autocom(&combo);
        break;
    case 8: {
        int32_t numero = 12;
        int16_t type = 0;
        Existe_Objet(numero, type);
        break;
    }
    case 9:
        // The pickers' model keeps the entries as sent and lays each row out
        // to its widths when shown.
        Charge_Liste_BV(plat::ListeControle(&modele, 0), plat::ListeControle(&modele, 1));
        for (int i = 0; i < modele.lignes(); ++i) {
            if (modele.texte(i, 0).size() != 25 || modele.texte(i, 1).size() != 23)
                __builtin_trap();
        }
        break;
    case 11: {
        // The mailbox combo on a model, with every entry's whole reference
        // beside it.
        std::vector<int32_t> references;
        Charge_Combo_BV(plat::ListeControle(&modele, 0), &references);
        if (static_cast<int>(references.size()) != modele.lignes())
            __builtin_trap();
        for (int i = 0; i < modele.lignes(); ++i) {
            if (modele.texte(i, 0).size() != 69 || references[static_cast<size_t>(i)] < -1)
                __builtin_trap();
        }
        break;
    }
    default: {
        plat::formInstance<FrmListPbx>()();
        fuzz::Decharge_Formes();
        break;
    }
    }
    if (visible.count() != technique.count())
        __builtin_trap(); // a loader's two lists go together
    serveur.nettoie();
    return 0;
}
