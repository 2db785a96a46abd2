#pragma once

// A scriptable server on a free loopback port, in the same event loop as the
// console's link. By default it answers every request block by its request
// code: the request's header comes back with a zero status and no data,
// unless a handler, a refusal, a delay or a silence says otherwise. Every
// block received is kept in a log. In the manual mode it answers nothing and
// the test reads and writes the bytes itself, for the byte-exact cases.

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include "protocol/Bloc.h"

class TestServer
{
public:
    // Fills `answer` (already the request's header with a zero status, no
    // data and zeroed data area) for `request`; `Lg_Data` says how much of
    // the data area goes back.
    using Handler = std::function<void(const Bloc_Echange& request, Bloc_Echange& answer)>;

    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    quint16 port() const { return server_.serverPort(); }
    // Connects the console's link to this server, without a login.
    bool connectLink();

    // Scripts, by request code. A later call for a code replaces the earlier.
    void on(int code, Handler handler);
    // For every code that has no handler of its own.
    void onAny(Handler handler);
    // Refuses the requests of `code` with status 1 and `error` (every one, or
    // only the nth one this server receives, counting from 1); the handler
    // of a refused request does not run.
    void refuse(int code, int32_t error, int nth = 0);
    void stopRefusing();
    // Answers the requests of `code` after `ms`, or never.
    void delay(int code, int ms);
    void silence(int code);

    // On each connection, sends `greeting`, takes the next 512 bytes as the
    // login block and answers them with `answer`.
    void serveLogin(const QByteArray& greeting, const QByteArray& answer);
    // The last login block received.
    const QByteArray& loginBlock() const { return login_; }

    // The request blocks received (in the scripted mode), oldest first.
    const std::vector<Bloc_Echange>& received() const { return received_; }
    const Bloc_Entete& last() const { return received_.back().Entete; }
    int count(int code) const;
    void clearLog() { received_.clear(); }

    // The manual mode: nothing is answered nor logged; the test uses the
    // calls below.
    void manual() { manual_ = true; }
    QTcpSocket* remote() { return remote_; }
    void write(const QByteArray& bytes);
    void writeLater(int ms, const QByteArray& bytes);
    // Reads exactly n bytes from the console, letting the event loop run.
    QByteArray read(qint64 n, int timeoutMs = 5000);

private:
    void onConnection();
    void onReadyRead();
    void answer(const Bloc_Echange& request);

    QTcpServer server_;
    QPointer<QTcpSocket> remote_;
    bool manual_ = false;
    std::map<int, Handler> handlers_;
    Handler any_;
    struct Refusal
    {
        int32_t error;
        int nth;
    };
    std::map<int, Refusal> refusals_;
    std::map<int, int> delays_; // -1: never answered
    std::map<int, int> seen_;   // requests of each code, log clearings aside
    std::vector<Bloc_Echange> received_;
    std::optional<std::pair<QByteArray, QByteArray>> loginScript_;
    bool awaitingLogin_ = false;
    QByteArray login_;
};

// One entry of an object list as its texts: number, name, reference, date.
struct Entree_Texte
{
    const char* numero;
    const char* nom;
    const char* reference;
    const char* date;
};
// Fills `answer` with one page of a list answer holding `entrees` (a page
// that starts at index 0 and ends the list).
void Page_Liste(Bloc_Echange& answer, std::initializer_list<Entree_Texte> entrees);

// An answer header (and data) as the server sends it.
QByteArray answerBytes(int32_t statut, int32_t code_err, const QByteArray& data = {},
                       int32_t code = 0, std::optional<int32_t> lgData = std::nullopt);
