#pragma once

// The FTP transfer control over libcurl: host, port, user and
// password; the commands GET, PUT, DIR, CD and PWD (RETR, STOR, NLST, CWD and
// PWD on the wire); the still-executing flag; the reply text; and the
// current remote folder, kept between commands as the control keeps it.
// Each command runs on a worker thread; the caller waits in a local event
// loop that the worker wakes when it is done.

#include <atomic>
#include <memory>
#include <thread>

#include <QByteArray>
#include <QObject>
#include <QString>

namespace plat {

class Ftp final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Ftp)

public:
    enum class Command
    {
        Get,
        Put,
        Dir,
        Cd,
        Pwd
    };

    // The connection or login failed: the one error shown to the operator.
    static constexpr int ErrorConnect = 35754;
    // Any other failure of a command.
    static constexpr int ErrorTransfer = 35755;

    // Why the last command failed, for the callers that act on it.
    enum class Failure
    {
        None,
        Connect,     // the connection or the login
        MissingFile, // the server has no such file
        Stalled,     // the transfer stopped moving
        Other
    };
    // Why the last command failed, as the operator is told: the usual
    // failures each have their own.
    enum class Reason
    {
        None,
        LoginRefused,      // the server refused the account
        ConnectionRefused, // nothing listens at the address
        UnknownHost,       // the server's name is unknown
        TimedOut,          // the server did not answer in time
        MissingFile,       // the server has no such file
        UploadRefused,     // the server refused to store the file
        Stalled,           // the transfer stopped moving
        LocalFile,         // the local file could not be read or written
        Busy,              // another command was still executing: none ran
        Other
    };
    // A command was given while another was executing.
    static constexpr int ErrorBusy = 35764;

    explicit Ftp(QObject* parent = nullptr);
    ~Ftp() override;

    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    // Bounds of a command: the connection, and a transfer that moves nothing.
    int connectTimeoutSeconds = 15;
    int stallTimeoutSeconds = 30;

    // Starts a command: GET (remote, local), PUT (local, remote), DIR, CD
    // (folder), PWD. Returns false when a command is still executing: none
    // is started, and the error is ErrorBusy until that command is done.
    // A GET that replaces a regular file gives the new one that file's
    // permission bits, with write for its owner; a new file is its owner's
    // alone.
    bool execute(Command command, const QString& arg1 = {}, const QString& arg2 = {});
    bool stillExecuting() const { return running_; }
    // Lets the event loop run (no user input) until the command is done.
    void waitDone();

    // The reply of the last DIR (names joined by CR LF) or PWD (the folder),
    // at most maxChars characters.
    QString getChunk(int maxChars) const;
    // 0 when the last command succeeded.
    int errorNumber() const { return errorNumber_; }
    QString errorText() const { return errorText_; }
    Failure failure() const { return failure_; }
    Reason reason() const { return reason_; }
    // The server's last reply code (550, 530...) for the last command; 0
    // when the server gave none (no connection).
    int replyCode() const { return replyCode_; }

    // One command and its results, as the worker thread sees them.
    struct Job;

signals:
    void done();

private:
    void finish();

    std::unique_ptr<Job> job_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    bool running_ = false;
    Failure failure_ = Failure::None;
    Reason reason_ = Reason::None;
    int replyCode_ = 0;
    QString currentDir_;
    QString reply_;
    int errorNumber_ = 0;
    QString errorText_;
};

// The folder of the last "257" reply among the server's reply lines (PWD),
// empty when none names one.
QString folderOfReplies(const QByteArray& replies);
// The code of the last complete reply among the server's reply lines, 0 when
// there is none.
int lastReplyCode(const QByteArray& replies);
// A listing (NLST) as the reply text: one name per line, each ended by CR LF.
QString listingReply(const QByteArray& listing);

} // namespace plat
