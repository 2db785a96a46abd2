/*
 * Plays the server's end of the link on a loopback socket, in the same thread as the code under
 * test, so waits turn the event loop and let both ends progress. The socket in remote_ is shared
 * state: accept or whenConnected sets it, and write, writeLater, whenReceived and serve need it
 * set first. A test either drives the exchange step by step with accept and read, or installs
 * handlers that run while the console waits.
 */
#include "support/FakePeer.h"

#include <cstring>
#include <optional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/Wsock.h"
#include "session/Passerelle.h"

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        // Returns at once when no event is pending, so the loop polls `done` rather than sleeping.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void whenVisible(std::function<QWidget*()> find, std::function<void()> action, int timeoutMs)
{
    auto* timer = new QTimer;
    auto* elapsed = new QElapsedTimer;
    elapsed->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* w = find();
        const bool ready = w && w->isVisible();
        if (!ready && elapsed->elapsed() < timeoutMs)
            return;
        // Stopped before `action`, which may run an event loop of its own: another tick there
        // would read the freed `elapsed`.
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (ready)
            action();
    });
    timer->start(20);
}

FakePeer::FakePeer()
{
    server_.listen(QHostAddress::LocalHost, 0);
}

FakePeer::~FakePeer()
{
    Ferme_Connexion();
    if (remote_)
        remote_->abort();
}

QTcpSocket* FakePeer::accept(int timeoutMs)
{
    // On a time-out nothing is pending, and the null socket returned below tells the caller.
    waitFor([this] { return server_.hasPendingConnections(); }, timeoutMs);
    remote_ = server_.nextPendingConnection();
    return remote_;
}

bool FakePeer::connectLink()
{
    Wsock().connectTo(QStringLiteral("127.0.0.1"), port());
    if (!accept())
        return false;
    return waitFor([] { return Wsock().isConnected(); });
}

void FakePeer::write(const QByteArray& bytes)
{
    remote_->write(bytes);
    remote_->flush();
}

void FakePeer::writeLater(int ms, const QByteArray& bytes)
{
    // With the socket as context, the write is dropped if the socket is destroyed first.
    QTimer::singleShot(ms, remote_, [this, bytes] { write(bytes); });
}

QByteArray FakePeer::read(qint64 n, int timeoutMs)
{
    // After a time-out the caller gets what has come, perhaps fewer than n bytes.
    waitFor([this, n] { return remote_ && remote_->bytesAvailable() >= n; }, timeoutMs);
    return remote_ ? remote_->read(n) : QByteArray();
}

QByteArray answerBytes(int32_t statut, int32_t code_err, const QByteArray& data, int32_t code,
                       std::optional<int32_t> lgData)
{
    Bloc_Entete h{};
    h.Marqueur = Valeur_Marqueur;
    h.Code_Requete = code;
    h.Statut = statut;
    h.code_err = code_err;
    // A given lgData may disagree with the data: 10 bytes with lgData 500 announce 500.
    h.Lg_Data = lgData.value_or(static_cast<int32_t>(data.size()));
    return QByteArray(reinterpret_cast<const char*>(&h), sizeof h) + data;
}

void FakePeer::whenConnected(std::function<void()> onConnect)
{
    QObject::connect(
        &server_, &QTcpServer::newConnection, &server_,
        [this, onConnect] {
            remote_ = server_.nextPendingConnection();
            onConnect();
        },
        Qt::SingleShotConnection);
}

void FakePeer::whenReceived(qint64 n, std::function<void(const QByteArray&)> then)
{
    wanted_ = n;
    then_ = std::move(then);
    const auto check = [this] {
        if (!remote_ || wanted_ < 0 || remote_->bytesAvailable() < wanted_)
            return;
        const QByteArray bytes = remote_->read(wanted_);
        // Disarmed before the call, so that `then` can itself call whenReceived for the next step.
        wanted_ = -1;
        auto then = std::move(then_);
        then(bytes);
    };
    QObject::connect(remote_, &QTcpSocket::readyRead, remote_, check);
    // Bytes that came before the connection above raise no new signal.
    check();
}

void FakePeer::serveLogin(const QByteArray& greeting, const QByteArray& answer, QByteArray* login)
{
    whenConnected([this, greeting, answer, login] {
        write(greeting);
        whenReceived(512, [this, answer, login](const QByteArray& bytes) {
            if (login)
                *login = bytes;
            write(answer);
        });
    });
}

void FakePeer::serve(std::function<QByteArray(const Bloc_Echange& request)> answer)
{
    answer_ = std::move(answer);
    QObject::connect(remote_, &QTcpSocket::readyRead, remote_, [this] {
        for (;;) {
            if (remote_->bytesAvailable() < 8)
                return;
            const QByteArray head = remote_->peek(8);
            const int size = Lit_Entier(reinterpret_cast<const uint8_t*>(head.constData()), 4);
            // A partial block stays buffered: for size 512, 300 bytes wait; 700 yield one block
            // and leave 188.
            if (size <= 0 || size > Taille_Bloc || remote_->bytesAvailable() < size)
                return;
            const QByteArray bytes = remote_->read(size);
            Bloc_Echange request{};
            std::memcpy(&request, bytes.constData(), static_cast<size_t>(bytes.size()));
            requests.push_back(request.Entete);
            write(answer_(request));
        }
    });
}
