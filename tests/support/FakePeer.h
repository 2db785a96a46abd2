#pragma once

// A scripted server for the byte-exact cases: one accepted connection whose
// bytes the test writes and reads itself, in the same event loop as the
// console's link.

#include <functional>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWidget>

#include "protocol/Bloc.h"

class FakePeer
{
public:
    FakePeer();
    ~FakePeer();

    quint16 port() const { return server_.serverPort(); }
    // Waits for the console's connection (after Ouvre_Session or connectLink).
    QTcpSocket* accept(int timeoutMs = 5000);
    // Connects the console's link to this peer without a login.
    bool connectLink();

    QTcpSocket* remote() { return remote_; }
    void write(const QByteArray& bytes);
    void writeLater(int ms, const QByteArray& bytes);
    // Reads exactly n bytes from the console, letting the event loop run.
    QByteArray read(qint64 n, int timeoutMs = 5000);

    // Event-driven scripts, for peers that must act while the console waits
    // further down the stack: run `onConnect` when the console connects, and
    // `then` once n bytes have come from it.
    void whenConnected(std::function<void()> onConnect);
    void whenReceived(qint64 n, std::function<void(const QByteArray&)> then);
    // Answers every request block (its size from its size class) with what
    // `answer` returns for it; the requests are kept in `requests`.
    void serve(std::function<QByteArray(const Bloc_Echange& request)> answer);
    std::vector<Bloc_Entete> requests;

    // Greets, captures the login into `login` and answers it.
    void serveLogin(const QByteArray& greeting, const QByteArray& answer, QByteArray* login);

private:
    QTcpServer server_;
    QPointer<QTcpSocket> remote_;
    QByteArray received_;
    std::function<QByteArray(const Bloc_Echange&)> answer_;
    qint64 wanted_ = -1;
    std::function<void(const QByteArray&)> then_;
};

// An answer header (and data) as the server sends it.
QByteArray answerBytes(int32_t statut, int32_t code_err, const QByteArray& data = {},
                       int32_t code = 0, std::optional<int32_t> lgData = std::nullopt);

// Lets the event loop run until `done` or the time-out.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000);

// Runs `action` once the widget that `find` returns (nullptr: none yet) is
// visible: for driving a modal window that the code under test opens and
// waits on. Gives up after the time-out.
void whenVisible(std::function<QWidget*()> find, std::function<void()> action,
                 int timeoutMs = 10000);
