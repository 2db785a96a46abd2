/*
 * Serves one console's link: sends the greeting, cuts the incoming stream into blocks, has the
 * dispatcher answer each one and writes the answer back. Fault rules looked up along the way can
 * hold back, delay, damage or double what is sent, or close the link. Answers go through send,
 * which shapes the bytes, then write, which puts them on the socket.
 */
#include "emulator/Connection.h"

#include <cstring>

#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include "emulator/Faults.h"
#include "emulator/Store.h"
#include "protocol/Acces.h"
#include "protocol/Requetes.h"

namespace emu {

Connection::Connection(QTcpSocket* socket, Dispatcher& dispatcher, const Faults& faults,
                       bool& hangupDone, std::function<void()> restart, QObject* parent)
    : QObject(parent), socket_(socket), dispatcher_(dispatcher), faults_(faults),
      hangupDone_(hangupDone), restart_(std::move(restart))
{
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
    // The socket is a child of this object, so the end of the link frees both.
    connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    if (!faults_.find(QStringLiteral("no-greeting")))
        greet();
}

void Connection::greet()
{
    Bloc_Entete g{};
    g.Marqueur = Valeur_Marqueur;
    g.Classe_Taille = Taille_Entete;
    // Bytes of our own that the login must bring back as they went; among
    // them the salt of the access keys and this connection's fresh bytes,
    // which the login's proof covers.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(g.Reserve1),
                                          sizeof g.Reserve1 / 4);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(g.Reserve2),
                                          sizeof g.Reserve2 / 4);
    QByteArray alea(Taille_Alea_Accueil, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(alea.data()),
                                          Taille_Alea_Accueil / 4);
    // Comes after the random fills, which would otherwise overwrite the salt and fresh bytes.
    Ecrit_Accueil(g, dispatcher_.store().accessSalt(), alea);
    peer_.greeting = QByteArray(reinterpret_cast<const char*>(&g), sizeof g);
    write(peer_.greeting);
}

void Connection::onReadyRead()
{
    buffer_ += socket_->readAll();
    // Eight bytes are enough to read the marker and the size class. One read may bring several
    // blocks or only part of one, hence the loop.
    while (buffer_.size() >= 8) {
        Bloc_Entete h{};
        std::memcpy(&h, buffer_.constData(), 8);
        const int size = h.Classe_Taille;
        // Checked before waiting for the rest, since handle copies that many bytes into a
        // Bloc_Echange.
        if (h.Marqueur != Valeur_Marqueur ||
            (size != 256 && size != Taille_Entete && size != Taille_Bloc)) {
            qWarning("vsemu: malformed block (marker %08x, size class %d): link closed", h.Marqueur,
                     size);
            socket_->abort();
            return;
        }
        // The partial block stays in the buffer until more bytes arrive.
        if (buffer_.size() < size)
            return;
        const QByteArray block = buffer_.left(size);
        buffer_.remove(0, size);
        handle(block);
        if (!socket_)
            return;
    }
}

void Connection::handle(const QByteArray& block)
{
    Bloc_Echange request{};
    // A block shorter than the structure leaves the rest of the request at zero.
    std::memcpy(&request, block.constData(), static_cast<size_t>(block.size()));
    const int code = request.Entete.Code_Requete;
    const bool wasLoggedIn = peer_.loggedIn;

    const Answer answer = dispatcher_.dispatch(peer_, request);
    // Compared with the value taken before dispatch, so this runs on the request that logs in and
    // not on later ones.
    if (!wasLoggedIn && peer_.loggedIn)
        afterLogin();
    if (answer.restart) {
        restart_();
        return;
    }
    if (!answer.send || faults_.find(QStringLiteral("silent"), code))
        return;
    if (faults_.find(QStringLiteral("drop-before"), code)) {
        socket_->abort();
        return;
    }
    // The timer is tied to this object, so it does not fire once the connection is gone. Later
    // requests are still handled meanwhile, and their answers may overtake this one.
    if (const FaultRule* r = faults_.find(QStringLiteral("delay"), code)) {
        QTimer::singleShot(r->value, this, [this, answer, code] { send(answer, code); });
        return;
    }
    send(answer, code);
}

void Connection::send(const Answer& answer, int request)
{
    if (!socket_)
        return;
    Bloc_Entete header = answer.bloc.Entete;
    header.Marqueur = Valeur_Marqueur;
    // For 200 bytes of data, "cut" announces and sends 100, while "short" announces 300 and sends
    // 200.
    const int dataLength =
        faults_.find(QStringLiteral("cut"), request) ? answer.dataLength / 2 : answer.dataLength;
    header.Lg_Data = dataLength;
    if (faults_.find(QStringLiteral("short"), request))
        header.Lg_Data += 100;
    QByteArray bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(answer.bloc.Data), dataLength);

    if (faults_.find(QStringLiteral("drop-inside"), request)) {
        // Inside the data when there is some, else inside the header.
        write(bytes.left(dataLength > 0 ? Taille_Entete + dataLength / 2 : Taille_Entete / 2));
        // Pushes the partial answer out before the link is closed.
        socket_->flush();
        socket_->disconnectFromHost();
        return;
    }
    // A doubled answer leaves in one write, so that both copies are on the
    // link before the console's next request.
    if (faults_.find(QStringLiteral("double"), request))
        bytes.append(QByteArray(bytes));
    write(bytes);
}

void Connection::write(const QByteArray& bytes)
{
    const FaultRule* split = faults_.find(QStringLiteral("split"));
    if (!split) {
        socket_->write(bytes);
        socket_->flush();
        return;
    }
    // Small writes with pauses, so that the console sees them arrive apart.
    for (qsizetype at = 0; at < bytes.size() && socket_; at += split->value) {
        socket_->write(bytes.mid(at, split->value));
        socket_->flush();
        socket_->waitForBytesWritten(100);
        QThread::msleep(2);
    }
}

void Connection::drop()
{
    // Also ends the loop in onReadyRead when the drop comes while a block is being handled.
    buffer_.clear();
    if (socket_)
        socket_->abort();
}

void Connection::afterLogin()
{
    // Here value is the code sent and value2 the delay in milliseconds. The notice answers no
    // request, so send gets -1 in place of a code.
    if (const FaultRule* r = faults_.find(QStringLiteral("notice"))) {
        const int code = r->value;
        QTimer::singleShot(r->value2, this, [this, code] {
            Bloc_Echange notice{};
            notice.Entete.Code_Requete = Req_Login;
            Answer a = answerFatal(notice, code);
            send(a, -1);
        });
    }
    if (const FaultRule* r = faults_.find(QStringLiteral("hangup")); r && !hangupDone_) {
        // The flag is a reference held outside this object, and it is set before the timer starts,
        // so another connection sharing it does not hang up as well.
        hangupDone_ = true;
        QTimer::singleShot(r->value, this, [this] {
            if (socket_)
                socket_->abort();
        });
    }
}

} // namespace emu
