#pragma once

// A server in the fuzz target's own process, on loopback: the console's link
// is connected to it, and it answers each request with the next answer that
// the input holds (the request's code echoed, the length the data it
// carries), then with an empty answer once they run out. Everything runs in
// the one event loop that the console's waits turn.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "protocol/Bloc.h"

namespace fuzz {

// The receive wait of the session, in seconds. An answer that never comes
// (one the console drops as a stray, one cut short) is waited out, several
// in one input, and the fuzzer looks at its time only between inputs: the
// shortest wait keeps a run within a few seconds of its time. The server is
// in the same process and answers at once.
constexpr int16_t Attente_Reception_S = 1;

// Cuts an input into answers: each a 16-bit little-endian length, then that
// many bytes (the last one takes what is left): its header (512 bytes,
// padded with zeros) and its data.
std::vector<QByteArray> Reponses(const uint8_t* data, size_t size);

// The bytes of an answer as the server sends it: its marker, the code of the
// request it answers, and its length the data it carries.
QByteArray Bloc_Reponse(const QByteArray& reponse, int32_t code);
// The same, as the answer to `requete` (a list page carries its first index).
QByteArray Bloc_Reponse(const QByteArray& reponse, const Bloc_Entete& requete);

// One answer as the inputs hold it: the 16-bit length, then the bytes.
QByteArray Entree(const QByteArray& reponse);

class Serveur
{
public:
    // The server, the application and the answered message boxes, made at
    // the first use.
    static Serveur& instance();

    // The answers to the next requests, and the greeting of the next
    // connection (none when empty).
    void prepare(const std::vector<QByteArray>& reponses, const QByteArray& accueil = {});
    // Connects the console's link when it is not.
    void connecte();
    // Writes bytes to the console and waits until they have all arrived.
    void envoie(const QByteArray& octets);
    // Drops what the console has not read, and what the hooks recorded.
    void nettoie();
    quint16 port() const { return serveur_.serverPort(); }

private:
    Serveur();
    void lit();

    QTcpServer serveur_;
    QPointer<QTcpSocket> pair_;
    QByteArray recu_;
    std::deque<QByteArray> reponses_;
    QByteArray accueil_;
};

// Lets the event loop run a little.
void Tourne();
// Unloads every form, and deletes them now.
void Decharge_Formes();

} // namespace fuzz
