// The analogue channel screen and the CSTA routes' import on any answer: the
// channel block read and shown, then written back by Appliquer; and the
// application numbers of an imported file looked up one after the other,
// their names and references as the table shows them.
// Input: one byte choosing the reader, then the answers (see Serveur.h).

#include <cstdint>
#include <vector>

#include "fuzz/Serveur.h"
#include "lines/FParLine.h"
#include "lines/FPv_csta.h"
#include "platform/Form.h"
#include "session/Session.h"

namespace {

// Application numbers as a file gives them: repeated, negative, past
// three digits.
constexpr int16_t Numeros[] = {1, 12, 12, -1, 999, -32768, 32767};

void Verifie(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::Serveur& serveur = fuzz::Serveur::instance();
    serveur.nettoie();
    serveur.prepare(fuzz::Reponses(data + 1, size - 1));
    serveur.connecte();
    if (data[0] % 2 == 0) {
        Session().Type_Ligne = 0;
        FParLine& f = plat::formInstance<FParLine>()();
        if (plat::formInstance<FParLine>().loaded())
            f.Bouton_Click(2);
        fuzz::Decharge_Formes();
    } else {
        for (const int16_t numero : Numeros) {
            const auto appli = FPv_csta::Cherche_Appli_Importee(numero);
            if (!appli)
                break;
            Verifie(appli->Nom.size() == 16);
            Verifie(FPv_csta::Texte_Appli_Importee(numero, *appli).size() == 22);
        }
    }
    serveur.nettoie();
    return 0;
}
