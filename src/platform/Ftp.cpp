/*
 * Runs one FTP command at a time through libcurl, on a worker thread, and hands the outcome back
 * to the thread that owns the object. execute copies the settings into a Job and starts the
 * worker; run performs the transfer and writes its results into that Job alone; a queued finish
 * joins the worker, copies the results to the members and emits done. Each command opens its own
 * connection, so the remote folder is remembered here and sent again. The owning thread needs a
 * running event loop, which waitDone supplies, or finish is not delivered.
 */
#include "platform/Ftp.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryFile>
#include <QUrl>

#include <curl/curl.h>
#include <sys/stat.h>

namespace plat {

// The worker has this to itself from the thread's start until finish joins it, so its fields need
// no lock. Only the flag behind cancel is shared, and that is atomic.
struct Ftp::Job
{
    Command command = Command::Pwd;
    QString arg1;
    QString arg2;
    QString host;
    quint16 port = 21;
    QString user;
    QString password;
    QString currentDir;
    int connectTimeout = 15;
    int stallTimeout = 30;
    // Points at the owner's flag and has to be set before run, because progress loads through it
    // without a null check.
    const std::atomic<bool>* cancel = nullptr;

    // Results.
    QString newDir;
    QString reply;
    // Zero means success: finish ignores failure and reason unless this is set.
    int errorNumber = 0;
    Ftp::Failure failure = Ftp::Failure::None;
    Ftp::Reason reason = Ftp::Reason::None;
    int replyCode = 0;
    QString errorText;
};

namespace {

void globalInit()
{
    // curl_global_init has to be done before a worker uses the library; the flag keeps it to one
    // call however many Ftp objects are made.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A folder's absolute path from the current folder.
QString resolve(const QString& current, const QString& path)
{
    // With no known folder the path goes out as given, relative to the login folder. Otherwise
    // "/a" and "b.txt" give "/a/b.txt", and "/" and "b.txt" give "/b.txt" with no doubled slash.
    if (path.startsWith(u'/') || current.isEmpty())
        return path;
    return current.endsWith(u'/') ? current + path : current + u'/' + path;
}

QByteArray urlFor(const Ftp::Job& job, const QString& path)
{
    // Colons and brackets stay unencoded so that a literal IPv6 host such as [::1] remains
    // readable to the library.
    QByteArray url = "ftp://" + QUrl::toPercentEncoding(job.host, ":[]") + ':' +
                     QByteArray::number(job.port) + '/';
    QString rest = path;
    // In an FTP URL the slash after the port is only a separator, and the path is relative to the
    // login folder. The encoded slash makes it absolute.
    if (rest.startsWith(u'/')) {
        url += "%2F";
        rest = rest.mid(1);
    }
    // Slashes stay as folder separators; characters such as '#', '?' and ';' are encoded, or the
    // library could read them as URL syntax instead of part of the name.
    url += QUrl::toPercentEncoding(rest, "/");
    return url;
}

// Serves both reply lines and listings, appending since the library delivers data in pieces.
// Returning fewer bytes than were given would abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out)
{
    const size_t bytes = size * n;
    static_cast<QByteArray*>(out)->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t toFile(char* data, size_t size, size_t n, void* out)
{
    const size_t bytes = size * n;
    const qint64 w = static_cast<QFile*>(out)->write(data, static_cast<qint64>(bytes));
    // A failed write reports 0 bytes taken, which differs from the amount offered and makes the
    // library stop with a write error.
    return w < 0 ? 0 : static_cast<size_t>(w);
}

size_t fromFile(char* data, size_t size, size_t n, void* in)
{
    const size_t bytes = size * n;
    const qint64 r = static_cast<QFile*>(in)->read(data, static_cast<qint64>(bytes));
    // Returning 0 means end of file, so a read error needs the abort value: otherwise a truncated
    // upload would pass for a complete one.
    return r < 0 ? CURL_READFUNC_ABORT : static_cast<size_t>(r);
}

// A nonzero result makes the library abort the transfer; this is how the destructor's cancel_
// reaches a running command.
int progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// The permission bits of a downloaded file. One that replaces an operator's
// file keeps what that file allowed, with write for its owner so that the
// file can be replaced again (a read-only file is); a new file, a working
// copy among them, and one that replaces a link or anything else than a
// regular file, is its owner's alone.
mode_t modeReplacing(const QString& path)
{
    struct stat st
    {
    };
    // lstat looks at a link itself, so a link's target never lends its bits. A file with 0444
    // gives 0644; the mask drops bits beyond the permissions, such as set-user-ID.
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return (st.st_mode & 0777) | S_IWUSR;
    return S_IRUSR | S_IWUSR;
}

// Owns the handle and the quote list for one command, so early returns release both. The library
// is given the address of replies, so the object must stay in place while the handle is used.
struct Curl
{
    CURL* h = curl_easy_init();
    curl_slist* quote = nullptr;
    QByteArray replies; // every reply line of the server
    ~Curl()
    {
        curl_slist_free_all(quote);
        curl_easy_cleanup(h);
    }
    void addQuote(const QString& command)
    {
        // The library copies the string into the list, so the temporary UTF-8 buffer may go at the
        // end of this statement.
        quote = curl_slist_append(quote, command.toUtf8().constData());
    }
};

// Options common to all commands. The library copies the string options, but not the quote list,
// which c keeps alive. Quotes have to be added before this call, since a list that is still null
// is not passed on.
void setup(Curl& c, const Ftp::Job& job, const QByteArray& url)
{
    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    curl_easy_setopt(c.h, CURLOPT_USERNAME, job.user.toUtf8().constData());
    curl_easy_setopt(c.h, CURLOPT_PASSWORD, job.password.toUtf8().constData());
    // Keeps the library from using signals for its timeouts, which is unsuitable off the main
    // thread.
    curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(job.connectTimeout));
    curl_easy_setopt(c.h, CURLOPT_FTP_RESPONSE_TIMEOUT, static_cast<long>(job.stallTimeout));
    // There is no limit on total time: a big file may take as long as it needs. Only a speed below
    // 1 byte per second for stallTimeout seconds ends it, with the timeout code that reasonOf
    // sorts out.
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c.h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(job.stallTimeout));
    curl_easy_setopt(c.h, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(c.h, CURLOPT_HEADERDATA, &c.replies);
    curl_easy_setopt(c.h, CURLOPT_BUFFERSIZE, 512L * 1024L);
    // The progress callback is called only when progress is switched on, so cancelling depends on
    // this line.
    curl_easy_setopt(c.h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c.h, CURLOPT_XFERINFOFUNCTION, progress);
    curl_easy_setopt(c.h, CURLOPT_XFERINFODATA, job.cancel);
    if (c.quote)
        curl_easy_setopt(c.h, CURLOPT_QUOTE, c.quote);
}

// answered tells whether any reply line arrived, which separates a silent server from a transfer
// that stopped.
Ftp::Reason reasonOf(Ftp::Command command, CURLcode code, long reply, bool answered)
{
    switch (code) {
    case CURLE_REMOTE_ACCESS_DENIED:
        // A folder on the way that the server refuses or does not have.
        if (command == Ftp::Command::Get)
            return Ftp::Reason::MissingFile;
        if (command == Ftp::Command::Put)
            return Ftp::Reason::UploadRefused;
        return Ftp::Reason::Other;
    case CURLE_LOGIN_DENIED:
        return Ftp::Reason::LoginRefused;
    case CURLE_COULDNT_CONNECT:
        return Ftp::Reason::ConnectionRefused;
    case CURLE_COULDNT_RESOLVE_HOST:
        return Ftp::Reason::UnknownHost;
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return Ftp::Reason::MissingFile;
    case CURLE_UPLOAD_FAILED:
        return Ftp::Reason::UploadRefused;
    case CURLE_OPERATION_TIMEDOUT:
        // Silence before the server's first reply is a server that does
        // not answer; after it, a transfer that stopped.
        return answered ? Ftp::Reason::Stalled : Ftp::Reason::TimedOut;
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return Ftp::Reason::TimedOut;
    default:
        // A refused login the library reports under another code.
        return reply == 530 ? Ftp::Reason::LoginRefused : Ftp::Reason::Other;
    }
}

void fail(Ftp::Job& job, const Curl& c, CURLcode code)
{
    long response = 0;
    curl_easy_getinfo(c.h, CURLINFO_RESPONSE_CODE, &response);
    // The library keeps no code for some failures (a refused file once the
    // connection is up): the last reply line holds it.
    if (response == 0)
        response = lastReplyCode(c.replies);
    job.replyCode = static_cast<int>(response);
    // For example, an unlisted code with reply 530 becomes LoginRefused, then Failure::Connect and
    // ErrorConnect; a missing file with reply 550 becomes MissingFile and ErrorTransfer.
    job.reason = reasonOf(job.command, code, response, !c.replies.isEmpty());
    const bool connectionOrLogin =
        job.reason == Ftp::Reason::LoginRefused || job.reason == Ftp::Reason::ConnectionRefused ||
        job.reason == Ftp::Reason::UnknownHost || job.reason == Ftp::Reason::TimedOut;
    job.errorNumber = connectionOrLogin ? Ftp::ErrorConnect : Ftp::ErrorTransfer;
    if (connectionOrLogin)
        job.failure = Ftp::Failure::Connect;
    else if (job.reason == Ftp::Reason::MissingFile)
        job.failure = Ftp::Failure::MissingFile;
    else if (job.reason == Ftp::Reason::Stalled)
        job.failure = Ftp::Failure::Stalled;
    else
        job.failure = Ftp::Failure::Other;
    // The library's own words go to the trace only.
    job.errorText = QStringLiteral("%1 (server reply %2)")
                        .arg(QString::fromUtf8(curl_easy_strerror(code)))
                        .arg(response);
}

// Runs the commands that only talk on the control connection (CD, PWD): the
// current folder first, then `commands`, then PWD.
void control(Ftp::Job& job, const QStringList& commands)
{
    // The new connection starts in the login folder, so the remembered folder is entered first and
    // a relative CD works from there.
    Curl c;
    if (!job.currentDir.isEmpty())
        c.addQuote(QStringLiteral("CWD ") + job.currentDir);
    for (const QString& command : commands)
        c.addQuote(command);
    c.addQuote(QStringLiteral("PWD"));
    setup(c, job, urlFor(job, QString()));
    // No body means no listing is transferred: the quoted commands do the work.
    curl_easy_setopt(c.h, CURLOPT_NOBODY, 1L);
    const CURLcode r = curl_easy_perform(c.h);
    if (r != CURLE_OK) {
        fail(job, c, r);
        return;
    }
    // The library may send its own PWD after login, so replies can hold an earlier 257 naming the
    // login folder; the last one counts.
    job.newDir = folderOfReplies(c.replies);
    job.reply = job.newDir;
}

void run(Ftp::Job& job)
{
    switch (job.command) {
    case Ftp::Command::Cd:
        control(job, {QStringLiteral("CWD ") + job.arg1});
        return;
    case Ftp::Command::Pwd:
        control(job, {});
        return;
    case Ftp::Command::Dir: {
        Curl c;
        QByteArray listing;
        // The library lists a folder only if the URL ends in a slash; "/pub" without one would be
        // fetched as a file.
        QString folder = job.currentDir;
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        setup(c, job, urlFor(job, folder));
        curl_easy_setopt(c.h, CURLOPT_DIRLISTONLY, 1L);
        curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &listing);
        const CURLcode r = curl_easy_perform(c.h);
        if (r != CURLE_OK) {
            fail(job, c, r);
            return;
        }
        job.reply = listingReply(listing);
        return;
    }
    case Ftp::Command::Get: {
        // Into a temporary file renamed into place: a failed download leaves
        // no partial file. (No flush to disk: the file is a working copy.)
        // The temporary file is made new (never an existing path) and the
        // rename replaces whatever is at the target, a link included, without
        // following it.
        const QFileInfo target(job.arg2);
        // The temporary file sits in the target's own folder because rename cannot cross file
        // systems. It is removed automatically on each early return below.
        QTemporaryFile out(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
        if (!out.open()) {
            job.errorNumber = Ftp::ErrorTransfer;
            job.reason = Ftp::Reason::LocalFile;
            job.errorText = QStringLiteral("cannot write in %1: %2")
                                .arg(target.absolutePath(), out.errorString());
            return;
        }
        Curl c;
        setup(c, job, urlFor(job, resolve(job.currentDir, job.arg1)));
        curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, toFile);
        curl_easy_setopt(c.h, CURLOPT_WRITEDATA, &out);
        const CURLcode r = curl_easy_perform(c.h);
        if (r != CURLE_OK) {
            fail(job, c, r);
            return;
        }
        // Flushing first brings out a late write error, and the mode is set before the rename, so
        // the target never appears with incomplete content or other permissions.
        if (!out.flush() || ::fchmod(out.handle(), modeReplacing(target.absoluteFilePath())) != 0 ||
            std::rename(QFile::encodeName(out.fileName()).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
            job.errorNumber = Ftp::ErrorTransfer;
            job.reason = Ftp::Reason::LocalFile;
            job.errorText = QStringLiteral("cannot write %1").arg(job.arg2);
            return;
        }
        // The file now lives under the target's name and no longer belongs to the temporary
        // object, so its removal is switched off.
        out.setAutoRemove(false);
        return;
    }
    case Ftp::Command::Put: {
        QFile in(job.arg1);
        if (!in.open(QIODevice::ReadOnly)) {
            job.errorNumber = Ftp::ErrorTransfer;
            job.reason = Ftp::Reason::LocalFile;
            job.errorText = QStringLiteral("cannot read %1: %2").arg(job.arg1, in.errorString());
            return;
        }
        Curl c;
        setup(c, job, urlFor(job, resolve(job.currentDir, job.arg2)));
        curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c.h, CURLOPT_READFUNCTION, fromFile);
        curl_easy_setopt(c.h, CURLOPT_READDATA, &in);
        curl_easy_setopt(c.h, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(in.size()));
        const CURLcode r = curl_easy_perform(c.h);
        if (r != CURLE_OK)
            fail(job, c, r);
        return;
    }
    }
}

} // namespace

Ftp::Ftp(QObject* parent) : QObject(parent)
{
    globalInit();
}

Ftp::~Ftp()
{
    // The flag has to be set before the join, or the join would wait for the whole transfer. A
    // finish still queued is dropped by Qt with the object, so done is not emitted.
    cancel_ = true;
    if (worker_.joinable())
        worker_.join();
}

bool Ftp::execute(Command command, const QString& arg1, const QString& arg2)
{
    // The running job is left alone; finish later overwrites these error fields with that job's
    // own result.
    if (running_) {
        errorNumber_ = ErrorBusy;
        errorText_ = QStringLiteral("still executing the last request");
        failure_ = Failure::Other;
        reason_ = Reason::Busy;
        replyCode_ = 0;
        return false;
    }
    // Assigning to a std::thread that is still joinable ends the program, and the old worker must
    // be gone before its Job is replaced below.
    if (worker_.joinable())
        worker_.join();
    job_ = std::make_unique<Job>();
    job_->command = command;
    job_->arg1 = arg1;
    job_->arg2 = arg2;
    job_->host = host;
    job_->port = port;
    job_->user = user;
    job_->password = password;
    job_->currentDir = currentDir_;
    job_->connectTimeout = connectTimeoutSeconds;
    job_->stallTimeout = stallTimeoutSeconds;
    job_->cancel = &cancel_;
    running_ = true;
    errorNumber_ = 0;
    errorText_.clear();
    failure_ = Failure::None;
    reason_ = Reason::None;
    replyCode_ = 0;
    // The queued call makes finish run on the object's thread, so running_ and the result members
    // are not touched by the worker.
    worker_ = std::thread([this, job = job_.get()] {
        run(*job);
        QMetaObject::invokeMethod(this, &Ftp::finish, Qt::QueuedConnection);
    });
    return true;
}

void Ftp::finish()
{
    // The worker may still be returning after it queued this call; the join also makes its writes
    // to the Job visible here.
    if (worker_.joinable())
        worker_.join();
    running_ = false;
    errorNumber_ = job_->errorNumber;
    errorText_ = job_->errorText;
    // Local file errors set a reason but no failure, so they come out as Other here.
    failure_ = errorNumber_ == 0                ? Failure::None
               : job_->failure == Failure::None ? Failure::Other
                                                : job_->failure;
    reason_ = errorNumber_ == 0              ? Reason::None
              : job_->reason == Reason::None ? Reason::Other
                                             : job_->reason;
    replyCode_ = job_->replyCode;
    // GET and PUT leave the previous reply text in place, while a failed DIR, PWD or CD empties
    // it.
    if (job_->command == Command::Dir || job_->command == Command::Pwd ||
        job_->command == Command::Cd)
        reply_ = job_->reply;
    // A failed CD, or one whose reply names no usable folder, keeps the previous folder.
    if (!job_->newDir.isEmpty())
        currentDir_ = job_->newDir;
    if (errorNumber_ != 0)
        qWarning("ftp: %s", qPrintable(errorText_));
    // Comes last, since a slot may call execute at once, which replaces job_ and resets the error
    // fields.
    emit done();
}

void Ftp::waitDone()
{
    if (!running_)
        return;
    // No wake-up is lost between the test and exec, as finish is delivered by the event loop of
    // this same thread. The test is repeated because a slot of done may have started another
    // command.
    QEventLoop loop;
    connect(this, &Ftp::done, &loop, &QEventLoop::quit);
    while (running_)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

QString Ftp::getChunk(int maxChars) const
{
    // Reads from the start each time and consumes nothing, so a second call returns the same text.
    return reply_.left(maxChars);
}

QString folderOfReplies(const QByteArray& replies)
{
    QString folder;
    for (const QByteArray& line : replies.split('\n')) {
        if (!line.startsWith("257"))
            continue;
        const qsizetype open = line.indexOf('"');
        if (open < 0)
            continue;
        // A quote inside the name is doubled.
        QByteArray name;
        // For 257 "/a""b" the doubled quote adds one quote and is skipped, the single one ends the
        // name, and the result is /a"b.
        for (qsizetype i = open + 1; i < line.size(); ++i) {
            if (line[i] == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    name += '"';
                    ++i;
                    continue;
                }
                break;
            }
            name += line[i];
        }
        // A name with a control character is none we could send back in a
        // command.
        const QString candidate = QString::fromUtf8(name);
        // A rejected name leaves the folder of an earlier 257 line standing. A name with no
        // closing quote runs on into the line's CR and is rejected here too.
        const bool control = std::any_of(candidate.begin(), candidate.end(), [](QChar c) {
            return c.category() == QChar::Other_Control;
        });
        if (!control)
            folder = candidate;
    }
    return folder;
}

int lastReplyCode(const QByteArray& replies)
{
    int code = 0;
    for (const QByteArray& line : replies.split('\n')) {
        // "550 No such file": three digits and a blank end a reply; "550-"
        // lines go on.
        if (line.size() < 4 || line[3] != ' ')
            continue;
        bool ok = false;
        const int n = line.left(3).toInt(&ok);
        // After "331 Password" and "550 No such file" the result is 550, as later lines overwrite
        // earlier ones; numbers outside 100 to 599 are no reply codes.
        if (ok && n >= 100 && n <= 599)
            code = n;
    }
    return code;
}

QString listingReply(const QByteArray& listing)
{
    // One name per line, each ended by CR LF, whatever the server sent.
    QString reply;
    // "a\r\nb\n" becomes "a\r\nb\r\n". Empty lines are dropped, including the empty piece that
    // split leaves after the last newline.
    for (QByteArray line : listing.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            reply += QString::fromUtf8(line) + QStringLiteral("\r\n");
    }
    return reply;
}

} // namespace plat
