/*
 * Plays the server's end of the link over a local TCP socket. A new connection first gets the
 * login script when there is one; then the incoming bytes are cut into request blocks, and each
 * block is logged, answered from the scripts, and the reply sent now, later or not at all. The
 * scripts are looked up by request code as a request arrives, so a test can change them between
 * two requests. Both ends share one event loop, so a test must let it run for anything to move.
 */
#include "support/TestServer.h"

#include <algorithm>
#include <cstring>

#include <QTimer>

#include "platform/Wsock.h"
#include "protocol/Texte.h"
#include "session/Passerelle.h"
#include "support/Events.h"

TestServer::TestServer()
{
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { onConnection(); });
}

TestServer::~TestServer()
{
    Ferme_Connexion();
    if (remote_)
        remote_->abort();
}

bool TestServer::connectLink()
{
    Wsock().connectTo(QStringLiteral("127.0.0.1"), port());
    // The two ends learn of the connection in separate events, so both are awaited: write() needs
    // remote_, and the console needs its own side connected.
    return waitFor([this] { return remote_ && Wsock().isConnected(); });
}

void TestServer::on(int code, Handler handler)
{
    handlers_[code] = std::move(handler);
}

void TestServer::onAny(Handler handler)
{
    any_ = std::move(handler);
}

void TestServer::refuse(int code, int32_t error, int nth)
{
    refusals_[code] = Refusal{error, nth};
}

void TestServer::stopRefusing()
{
    refusals_.clear();
}

void TestServer::delay(int code, int ms)
{
    delays_[code] = ms;
}

void TestServer::silence(int code)
{
    // Shares its map with delay(), so the later of the two calls for a code wins; answer() drops a
    // reply whose delay is negative.
    delays_[code] = -1;
}

void TestServer::serveLogin(const QByteArray& greeting, const QByteArray& answer)
{
    loginScript_ = std::make_pair(greeting, answer);
}

int TestServer::count(int code) const
{
    // Counts from the log, so clearLog() resets it, while the counts behind refuse()'s nth go on.
    return static_cast<int>(
        std::count_if(received_.begin(), received_.end(),
                      [code](const Bloc_Echange& b) { return b.Entete.Code_Requete == code; }));
}

void TestServer::write(const QByteArray& bytes)
{
    if (!remote_)
        return;
    remote_->write(bytes);
    remote_->flush();
}

void TestServer::writeLater(int ms, const QByteArray& bytes)
{
    QTimer::singleShot(ms, remote_, [this, bytes] { write(bytes); });
}

QByteArray TestServer::read(qint64 n, int timeoutMs)
{
    // On a timeout what has arrived is still returned, so the result can be shorter than n.
    waitFor([this, n] { return remote_ && remote_->bytesAvailable() >= n; }, timeoutMs);
    return remote_ ? remote_->read(n) : QByteArray();
}

void TestServer::onConnection()
{
    // One console at a time: a new connection replaces the one before.
    QTcpSocket* next = server_.nextPendingConnection();
    if (!next)
        return;
    if (remote_)
        remote_->abort();
    remote_ = next;
    QObject::connect(remote_, &QTcpSocket::readyRead, remote_, [this] { onReadyRead(); });
    if (loginScript_) {
        awaitingLogin_ = true;
        write(loginScript_->first);
    }
}

void TestServer::onReadyRead()
{
    if (!remote_)
        return;
    // The login block is built over the greeting, so its header carries no
    // size: it is the next 512 bytes.
    if (awaitingLogin_) {
        if (remote_->bytesAvailable() < 512)
            return;
        login_ = remote_->read(512);
        awaitingLogin_ = false;
        write(loginScript_->second);
    }
    // Tested after the login, so a login script is served in the manual mode too.
    if (manual_)
        return;
    // One signal can bring several blocks, so the loop goes on until less than a whole one is
    // left. peek() leaves a partial block in the socket for the next signal, and the upper bound
    // keeps the copy inside `request`.
    for (;;) {
        if (remote_->bytesAvailable() < 8)
            return;
        const QByteArray head = remote_->peek(8);
        const int size = Lit_Entier(reinterpret_cast<const uint8_t*>(head.constData()), 4);
        if (size <= 0 || size > Taille_Bloc || remote_->bytesAvailable() < size)
            return;
        const QByteArray bytes = remote_->read(size);
        Bloc_Echange request{};
        std::memcpy(&request, bytes.constData(), static_cast<size_t>(bytes.size()));
        answer(request);
    }
}

void TestServer::answer(const Bloc_Echange& request)
{
    received_.push_back(request);
    const int code = request.Entete.Code_Requete;
    const int nth = ++seen_[code];

    Bloc_Echange a{};
    a.Entete = request.Entete;
    a.Entete.Marqueur = Valeur_Marqueur;
    a.Entete.Statut = 0;
    a.Entete.code_err = 0;
    a.Entete.Lg_Data = 0;
    const auto refusal = refusals_.find(code);
    // With nth 2, the first request gets its usual answer, the second is refused and the third is
    // answered as usual again.
    if (refusal != refusals_.end() && (refusal->second.nth == 0 || refusal->second.nth == nth)) {
        a.Entete.Statut = 1;
        a.Entete.code_err = refusal->second.error;
    } else if (const auto h = handlers_.find(code); h != handlers_.end()) {
        h->second(request, a);
    } else if (any_) {
        any_(request, a);
    }
    // The clamp bears on the bytes sent, not on the header: a handler that sets Lg_Data to -1
    // sends a bare header that still says -1.
    const QByteArray bytes(reinterpret_cast<const char*>(&a),
                           Taille_Entete + std::clamp(a.Entete.Lg_Data, 0, Taille_Data));

    const auto d = delays_.find(code);
    if (d == delays_.end())
        write(bytes);
    else if (d->second >= 0)
        writeLater(d->second, bytes);
}

QByteArray answerBytes(int32_t statut, int32_t code_err, const QByteArray& data, int32_t code,
                       std::optional<int32_t> lgData)
{
    Bloc_Entete h{};
    h.Marqueur = Valeur_Marqueur;
    h.Code_Requete = code;
    h.Statut = statut;
    h.code_err = code_err;
    h.Lg_Data = lgData.value_or(static_cast<int32_t>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + data;
}

void Page_Liste(Bloc_Echange& answer, std::initializer_list<Entree_Texte> entrees)
{
    auto* e = reinterpret_cast<Entree_Liste*>(answer.Data);
    for (const Entree_Texte& t : entrees) {
        conv_string_t7300(QString::fromUtf8(t.numero), 6, e->Numero);
        conv_string_t7300(QString::fromUtf8(t.nom).leftJustified(30), 30, e->Nom);
        conv_string_t7300(QString::fromUtf8(t.reference), 6, e->Reference);
        conv_string_t7300(QString::fromUtf8(t.date), 10, e->Date);
        ++e;
    }
    const auto n = static_cast<int32_t>(entrees.size());
    answer.Entete.Val_Retour = 0;
    answer.Entete.Val_Retour2 = n;
    answer.Entete.Lg_Data = n * static_cast<int32_t>(sizeof(Entree_Liste));
}
