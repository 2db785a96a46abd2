/*
 * Handles the salt and the fresh bytes of a greeting header and turns an access code into the
 * 32-byte proof that a login carries. kvt_cript runs the whole chain: it takes the salt, derives
 * the key, then computes the HMAC of the fresh bytes. No state is kept between calls.
 */
#include "protocol/Acces.h"

#include <algorithm>
#include <cstring>

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <openssl/evp.h>

#include "protocol/Texte.h"

namespace {

QByteArray Zone(const Bloc_Entete& accueil, int position, int taille)
{
    return QByteArray(reinterpret_cast<const char*>(&accueil) + position, taille);
}

// Zeroing the rest of the area keeps old header bytes from passing for salt or fresh bytes: 10
// bytes written into a 16-byte area are followed by 6 zeros.
void Ecrit_Zone(Bloc_Entete& accueil, int position, int taille, const QByteArray& octets)
{
    auto* zone = reinterpret_cast<char*>(&accueil) + position;
    const auto n = std::min<qsizetype>(octets.size(), taille);
    std::memcpy(zone, octets.constData(), static_cast<size_t>(n));
    std::memset(zone + n, 0, static_cast<size_t>(taille - n));
}

} // namespace

QByteArray Sel_Accueil(const Bloc_Entete& accueil)
{
    return Zone(accueil, Position_Sel_Acces, Taille_Sel_Acces);
}

QByteArray Alea_Accueil(const Bloc_Entete& accueil)
{
    return Zone(accueil, Position_Alea_Accueil, Taille_Alea_Accueil);
}

void Ecrit_Accueil(Bloc_Entete& accueil, const QByteArray& sel, const QByteArray& alea)
{
    Ecrit_Zone(accueil, Position_Sel_Acces, Taille_Sel_Acces, sel);
    Ecrit_Zone(accueil, Position_Alea_Accueil, Taille_Alea_Accueil, alea);
}

QByteArray Cle_Acces(const QString& code, const QByteArray& sel)
{
    // PBKDF2-HMAC-SHA256, by libcrypto: the store derives a key for each
    // code it seeds and every login derives one, and Qt's derivation took
    // five times as long.
    const QByteArray secret = Encode_Cp1252(Sans_Blancs_Finaux(code));
    QByteArray cle(Taille_Cle_Acces, Qt::Uninitialized);
    // libcrypto returns 1 on success; any other result gives an empty key instead of the
    // uninitialized bytes of `cle`.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), static_cast<int>(secret.size()),
                          reinterpret_cast<const unsigned char*>(sel.constData()),
                          static_cast<int>(sel.size()), Iterations_Acces, EVP_sha256(),
                          Taille_Cle_Acces, reinterpret_cast<unsigned char*>(cle.data())) != 1)
        return {};
    return cle;
}

QByteArray Preuve_Acces(const QByteArray& cle, const QByteArray& alea)
{
    // Qt takes the message first and the key second; swapping them would give a different proof.
    return QMessageAuthenticationCode::hash(alea, cle, QCryptographicHash::Sha256);
}

bool Preuves_Egales(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // Differing bits pile up in one byte with no early exit; only a difference in length returns
    // at once.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

void kvt_cript(const QString& code, const Bloc_Entete& accueil, void* field)
{
    const QByteArray preuve =
        Preuve_Acces(Cle_Acces(code, Sel_Accueil(accueil)), Alea_Accueil(accueil));
    // An SHA-256 HMAC is 32 bytes long, so the copy below reads exactly the whole proof.
    static_assert(Taille_Code_Chiffre == 32);
    std::memcpy(field, preuve.constData(), Taille_Code_Chiffre);
}
