#pragma once

// The login's proof of the access code. The greeting carries the server's
// salt and fresh random bytes of its own connection; the login carries an
// HMAC-SHA-256 of those fresh bytes, keyed by a slow salted derivation of the
// code (PBKDF2-HMAC-SHA-256). The code never goes on the wire, a proof seen
// on the wire opens no other connection, and the server keeps only the
// derived keys.

#include <cstddef>

#include <QByteArray>
#include <QString>

#include "protocol/Bloc.h"

// The proof, written into the login's 32-byte Nom_Requete.
constexpr int Taille_Code_Chiffre = 32;
constexpr int Taille_Cle_Acces = 32;
constexpr int Taille_Sel_Acces = 16;
constexpr int Taille_Alea_Accueil = 32;
// Rounds of the derivation: the cost of every guess at a code. One
// derivation takes about 25 ms on a current desktop (bench_login).
constexpr int Iterations_Acces = 16000;

// Where the greeting carries the salt and the fresh bytes: the header's first
// reserved area, which no request and no answer uses.
constexpr int Position_Sel_Acces = offsetof(Bloc_Entete, Reserve1);
constexpr int Position_Alea_Accueil = Position_Sel_Acces + Taille_Sel_Acces;
static_assert(Taille_Sel_Acces + Taille_Alea_Accueil <= sizeof(Bloc_Entete::Reserve1));

// The salt and the fresh bytes of a greeting.
QByteArray Sel_Accueil(const Bloc_Entete& accueil);
QByteArray Alea_Accueil(const Bloc_Entete& accueil);
// Writes them into a greeting (the server's side); each is cut or padded with
// zero bytes to its size.
void Ecrit_Accueil(Bloc_Entete& accueil, const QByteArray& sel, const QByteArray& alea);

// The key derived from the code (without its trailing blanks, in the code
// page of the wire) and the salt.
QByteArray Cle_Acces(const QString& code, const QByteArray& sel);
// The proof of the key over the greeting's fresh bytes.
QByteArray Preuve_Acces(const QByteArray& cle, const QByteArray& alea);
// Compares two proofs in a time that does not depend on where they differ.
bool Preuves_Egales(const QByteArray& a, const QByteArray& b);

// Writes the proof of `code` over `accueil` into the 32 bytes at `field`.
void kvt_cript(const QString& code, const Bloc_Entete& accueil, void* field);
