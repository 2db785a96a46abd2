/*
 * Plays the server's end of the console's link inside the target's own process: an input is cut
 * into answers, prepare queues them, and each request read from the loopback socket takes the next
 * one, its header adjusted to that request. Both ends share one event loop, so the waits here turn
 * it through Tourne; a blocking wait would stop the two sides at once. The greeting leaves when a
 * connection is accepted, so prepare has to come before connecte.
 */
#include "fuzz/Serveur.h"

#include <algorithm>
#include <cstring>

#include <QApplication>

#include "platform/Form.h"
#include "platform/Interaction.h"
#include "platform/Wsock.h"
#include "protocol/Bloc.h"
#include "protocol/Requetes.h"
#include "session/Passerelle.h"
#include "session/Session.h"

// The font machinery keeps caches for the whole run, filled as new fonts and
// glyphs are drawn: not leaks of the code under test.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libfreetype\nleak:libharfbuzz\nleak:libQt6Gui\n";
}

namespace fuzz {

void Tourne()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void Decharge_Formes()
{
    plat::unloadAllForms();
    // A null receiver covers all objects, so the replaced sockets left to deleteLater go as well.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::vector<QByteArray> Reponses(const uint8_t* data, size_t size)
{
    std::vector<QByteArray> reponses;
    size_t at = 0;
    while (at < size) {
        size_t n = size - at;
        if (n >= 2) {
            // The bytes 03 00 41 42 43 07 give two answers, "ABC" and the lone byte 07. A length
            // of zero gives an empty answer, and one past the end is cut to what is left.
            n = static_cast<size_t>(data[at] | (data[at + 1] << 8));
            at += 2;
        } else {
            at = size - n;
        }
        n = std::min(n, size - at);
        reponses.emplace_back(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n));
        at += n;
    }
    return reponses;
}

QByteArray Bloc_Reponse(const QByteArray& reponse, const Bloc_Entete& requete)
{
    Bloc_Entete h{};
    std::memcpy(&h, reponse.constData(),
                static_cast<size_t>(std::min<qsizetype>(reponse.size(), sizeof h)));
    h.Marqueur = Valeur_Marqueur;
    h.Code_Requete = requete.Code_Requete;
    // Nearly every answer is its request's own: each field that names the
    // object echoes the request or is left zero, as the fuzz bytes choose; a
    // page of a list keeps the page size the bytes give. One choice in 256
    // keeps the fuzzed fields: a stray the console must drop, at the cost of
    // a wait to the time-out.
    const uint8_t choix = h.Reserve2[0];
    // A set bit zeroes its field and a clear one echoes it: 0x05 zeroes Type_Objet and Index_Debut
    // and echoes Ident_Objet. An empty answer has 0 here, so it echoes them all.
    if (choix != 0xFF) {
        const auto echo = [choix](int bit, int32_t demande) {
            return (choix & (1 << bit)) != 0 ? 0 : demande;
        };
        h.Type_Objet = echo(0, requete.Type_Objet);
        h.Ident_Objet = echo(1, requete.Ident_Objet);
        h.Index_Debut = echo(2, requete.Index_Debut);
        if (!Est_Requete_Liste(requete.Code_Requete))
            h.Nb_Max = echo(3, requete.Nb_Max);
    }
    // A page of a list answers for the index it was asked from; any other
    // is dropped by the console as a stray copy.
    if (Est_Requete_Liste(requete.Code_Requete))
        h.Val_Retour = requete.Index_Debut;
    // An answer no longer than the header leaves no data, and the length becomes 0 whatever the
    // input's header said.
    const QByteArray donnees = reponse.mid(Taille_Entete);
    h.Lg_Data = static_cast<int32_t>(donnees.size());
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + donnees;
}

QByteArray Bloc_Reponse(const QByteArray& reponse, int32_t code)
{
    Bloc_Entete requete{};
    requete.Code_Requete = code;
    return Bloc_Reponse(reponse, requete);
}

QByteArray Entree(const QByteArray& reponse)
{
    // The length has 16 bits, so longer answers are cut at 65535 bytes; 300 is written 2C 01, as
    // Reponses reads it.
    const auto n = static_cast<uint16_t>(std::min<qsizetype>(reponse.size(), 0xFFFF));
    QByteArray e;
    e.append(static_cast<char>(n & 0xFF));
    e.append(static_cast<char>(n >> 8));
    return e + reponse.left(n);
}

Serveur& Serveur::instance()
{
    static int argc = 1;
    static char nom[] = "fuzz";
    static char* argv[] = {nom, nullptr};
    // Must be set before the QApplication below is built, which picks its platform then.
    static const bool plateforme = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    static plat::TestHooks hooks;
    hooks.throwOnEnd = false;
    static Serveur serveur;
    (void)plateforme;
    return serveur;
}

Serveur::Serveur()
{
    serveur_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&serveur_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* s = serveur_.nextPendingConnection()) {
            if (pair_)
                pair_->deleteLater();
            pair_ = s;
            // Half a request from the old link must not be joined to the new one's bytes.
            recu_.clear();
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                if (s == pair_)
                    lit();
            });
            if (!accueil_.isEmpty()) {
                s->write(accueil_);
                accueil_.clear();
            }
        }
    });
    Etat_Session& session = Session();
    session.Server_Name = QStringLiteral("127.0.0.1");
    session.Server_Port = QString::number(port());
    session.Recv_Timeout = Attente_Reception_S;
}

void Serveur::prepare(const std::vector<QByteArray>& reponses, const QByteArray& accueil)
{
    reponses_.assign(reponses.begin(), reponses.end());
    accueil_ = accueil;
}

void Serveur::connecte()
{
    if (Wsock().isConnected() && pair_)
        return;
    Wsock().connectTo(QStringLiteral("127.0.0.1"), port());
    while (!Wsock().isConnected() || !pair_)
        Tourne();
}

void Serveur::envoie(const QByteArray& octets)
{
    const qint64 avant = Wsock().bytesReceived();
    pair_->write(octets);
    pair_->flush();
    // With 10 bytes unread and 512 sent, waits for 522; a link that drops ends the wait too.
    while (Wsock().isConnected() && Wsock().bytesReceived() < avant + octets.size())
        Tourne();
}

void Serveur::nettoie()
{
    if (Wsock().isConnected())
        Wsock().getData(Wsock().bytesReceived());
    Session().Attente_Reponse = false;
    Session().Reconnexion_En_Cours = false;
    Session().Recv_Timeout = Attente_Reception_S;
    // Session state outlives an input, so what the last one changed is put back for the next.
    Session().Server_Port = QString::number(port());
    if (plat::TestHooks* hooks = plat::TestHooks::current()) {
        hooks->shown.clear();
        hooks->answers.clear();
    }
}

void Serveur::lit()
{
    recu_ += pair_->readAll();
    while (recu_.size() >= 8) {
        Bloc_Entete h{};
        std::memcpy(&h, recu_.constData(), 8);
        const int taille = h.Classe_Taille;
        // Without a known size the next request's start cannot be found, so the whole buffer goes.
        if (taille != 256 && taille != Taille_Entete && taille != Taille_Bloc) {
            recu_.clear();
            return;
        }
        // The rest comes with a later readyRead; the bytes stay buffered until then.
        if (recu_.size() < taille)
            return;
        std::memcpy(&h, recu_.constData(), std::min<size_t>(sizeof h, taille));
        recu_.remove(0, taille);
        QByteArray reponse;
        if (!reponses_.empty()) {
            reponse = reponses_.front();
            reponses_.pop_front();
        }
        pair_->write(Bloc_Reponse(reponse, h));
    }
}

} // namespace fuzz
