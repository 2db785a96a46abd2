// The header-only answers that the session's dialogs read: the creation
// dialog's (the new object's reference), the delete dialog's two (the
// object's reference, then the deletion), and the session hold's around the
// new-tree question. Input: one byte choosing, then the answers (see
// Serveur.h).

#include <cstdint>

#include "fuzz/Serveur.h"
#include "platform/Form.h"
#include "session/FClear.h"
#include "session/FCreate.h"
#include "session/Passerelle.h"
#include "session/Session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    const std::vector<QByteArray> reponses = fuzz::Reponses(data + 1, size - 1);
    serveur.nettoie();
    serveur.prepare(reponses);
    serveur.connecte();
    switch (data[0] % 3) {
    case 0: {
        // A mailbox, cell or application created under a number.
        static const int16_t types[] = {0, 2, 5};
        Session().Type_Objet_Courant = types[(data[0] / 3) % 3];
        FCreate& creation = plat::formInstance<FCreate>()();
        creation.Tag = QStringLiteral("412001");
        creation.show();
        creation.lib->setText(QStringLiteral("nouvelle"));
        creation.Bouton_Click(0);
        // Created, refused, or the link lost (the dialog then stays).
        if (creation.Tag != QStringLiteral("0") && creation.Tag != QStringLiteral("-1") &&
            creation.Tag != QStringLiteral("412001"))
            __builtin_trap();
        fuzz::Decharge_Formes();
        break;
    }
    case 1: {
        Session().Texte_Suppression = QStringLiteral("5412001 Boîte");
        FClear& suppression = plat::formInstance<FClear>()();
        suppression.Bouton_Click(0);
        suppression.Timer1.stop();
        fuzz::Decharge_Formes();
        break;
    }
    default:
        Maintien_Session(1, data[0] & 1);
        break;
    }
    serveur.nettoie();
    return 0;
}
