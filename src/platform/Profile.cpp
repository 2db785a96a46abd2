#include "platform/Profile.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "protocol/Texte.h"

namespace profile {
namespace {

struct Line
{
    qsizetype begin; // first byte of the line
    qsizetype end;   // byte after the line's text, before its terminator
    qsizetype next;  // first byte of the next line
};

QList<Line> splitLines(const QByteArray& content)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < content.size()) {
        qsizetype nl = content.indexOf('\n', pos);
        const qsizetype next = nl < 0 ? content.size() : nl + 1;
        qsizetype end = nl < 0 ? content.size() : nl;
        if (end > pos && content.at(end - 1) == '\r')
            --end;
        lines.append({pos, end, next});
        pos = next;
    }
    return lines;
}

bool isValidUtf8(const QByteArray& content)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString unused = decoder.decode(content);
    return !decoder.hasError();
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isBlank(s.at(b)))
        ++b;
    while (e > b && isBlank(s.at(e - 1)))
        --e;
    return s.mid(b, e - b);
}

// A decoded view of the file: one text per line, and the byte ranges.
struct Parsed
{
    QList<Line> lines;
    QStringList texts;
};

Parsed parse(const QByteArray& content)
{
    Parsed p;
    p.lines = splitLines(content);
    const bool utf8 = isValidUtf8(content);
    p.texts.reserve(p.lines.size());
    for (const Line& l : p.lines) {
        const QByteArray bytes = content.mid(l.begin, l.end - l.begin);
        p.texts.append(utf8 ? QString::fromUtf8(bytes) : Decode_Cp1252(bytes));
    }
    if (!p.texts.isEmpty() && p.texts.first().startsWith(QChar(0xFEFF)))
        p.texts.first().remove(0, 1);
    return p;
}

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QString> sectionName(const QString& text)
{
    const QString t = trimBlanks(text);
    if (!t.startsWith(u'['))
        return std::nullopt;
    qsizetype close = t.indexOf(u']');
    if (close < 0)
        close = t.size();
    return trimBlanks(t.mid(1, close - 1));
}

// The value of a key's line whose "=" is at `eq`: trimmed, one pair of
// enclosing quotes removed.
QString valueAfter(const QString& text, qsizetype eq)
{
    QString v = trimBlanks(text.mid(eq + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

bool keyMatches(const QString& text, const QString& key)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return false;
    if (trimBlanks(text.left(eq)).compare(trimBlanks(key), Qt::CaseInsensitive) != 0)
        return false;
    return true;
}

// Index of the first line of the first matching section's body, or -1.
qsizetype findSection(const Parsed& p, const QString& section)
{
    const QString wanted = trimBlanks(section);
    for (qsizetype i = 0; i < p.texts.size(); ++i) {
        const auto name = sectionName(p.texts.at(i));
        if (name && name->compare(wanted, Qt::CaseInsensitive) == 0)
            return i + 1;
    }
    return -1;
}

QByteArray encodeLike(const QByteArray& content, const QString& text)
{
    return isValidUtf8(content) ? text.toUtf8() : Encode_Cp1252(text);
}

QByteArray lineBreakOf(const QByteArray& content)
{
    const qsizetype nl = content.indexOf('\n');
    if (nl > 0 && content.at(nl - 1) == '\r')
        return "\r\n";
    return "\n";
}

} // namespace

QString decodeText(const QByteArray& content)
{
    if (isValidUtf8(content)) {
        QString text = QString::fromUtf8(content);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    return Decode_Cp1252(content);
}

std::optional<QString> findValue(const QByteArray& content, const QString& section,
                                 const QString& key)
{
    return Index(content).value(section, key);
}

Index::Index(const QByteArray& content)
{
    const Parsed p = parse(content);
    QHash<QString, QString>* current = nullptr; // the body being read, if it counts
    for (const QString& text : p.texts) {
        if (const auto name = sectionName(text)) {
            // Only the first section of a name is ever read.
            const QString folded = name->toCaseFolded();
            current = sections_.contains(folded) ? nullptr : &sections_[folded];
            continue;
        }
        if (!current)
            continue;
        const qsizetype eq = text.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString name = trimBlanks(text.left(eq)).toCaseFolded();
        if (current->contains(name))
            continue;
        const QString value = valueAfter(text, eq);
        const qsizetype zero = value.indexOf(QChar(0));
        current->insert(name, zero < 0 ? value : value.left(zero));
    }
}

std::optional<QString> Index::value(const QString& section, const QString& key) const
{
    const auto s = sections_.constFind(trimBlanks(section).toCaseFolded());
    if (s == sections_.constEnd())
        return std::nullopt;
    const auto k = s->constFind(trimBlanks(key).toCaseFolded());
    if (k == s->constEnd())
        return std::nullopt;
    return *k;
}

QByteArray withValue(const QByteArray& content, const QString& section, const QString& key,
                     const QString& value)
{
    const Parsed p = parse(content);
    const QByteArray nl = lineBreakOf(content);
    const QByteArray entry = encodeLike(content, key + u'=' + value);
    QByteArray result = content;

    const qsizetype first = findSection(p, section);
    if (first < 0) {
        if (!result.isEmpty() && !result.endsWith('\n'))
            result += nl;
        result += encodeLike(content, u'[' + section + u']') + nl + entry + nl;
        return result;
    }

    qsizetype lastFilled = first - 1; // the section line itself
    for (qsizetype i = first; i < p.texts.size(); ++i) {
        const QString& text = p.texts.at(i);
        if (sectionName(text))
            break;
        if (keyMatches(text, key)) {
            const Line& l = p.lines.at(i);
            result.replace(l.begin, l.end - l.begin, entry);
            return result;
        }
        if (!trimBlanks(text).isEmpty())
            lastFilled = i;
    }
    const Line& after = p.lines.at(lastFilled);
    QByteArray insert = entry + nl;
    if (after.next == after.end) // the section's last line has no line break
        insert = nl + insert;
    result.insert(after.next, insert);
    return result;
}

namespace {

// What tells that a file changed on disk. A write within the file system's
// clock tick of the last read can leave all of it as it was: such a file is
// compared byte for byte at its next read, until it is older than that.
struct Stamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modified = 0; // ns
    qint64 changed = 0;  // ns

    bool operator==(const Stamp&) const = default;
};

std::optional<Stamp> stampOf(const QString& path)
{
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    const auto ns = [](const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; };
    return Stamp{st.st_dev, st.st_ino, st.st_size, ns(st.st_mtim), ns(st.st_ctim)};
}

struct Cached
{
    Stamp stamp;
    QByteArray content;
    Index index;
    bool recent = false; // changed within a second of being read
};

QMutex cacheLock;
QHash<QString, Cached>& cache()
{
    static QHash<QString, Cached> files;
    return files;
}

constexpr qsizetype MaxCachedFiles = 16;

bool isRecent(const Stamp& stamp)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1000000;
    return std::max(stamp.modified, stamp.changed) > now - 1000000000;
}

void remember(const QString& path, const Stamp& stamp, const QByteArray& content)
{
    QHash<QString, Cached>& files = cache();
    if (files.size() >= MaxCachedFiles && !files.contains(path))
        files.clear();
    files.insert(path, Cached{stamp, content, Index(content), isRecent(stamp)});
}

// The index of the file, read again only when it changed; nothing when it
// cannot be read.
const Index* indexOf(const QString& path)
{
    QHash<QString, Cached>& files = cache();
    const auto stamp = stampOf(path);
    if (!stamp) {
        files.remove(path);
        return nullptr;
    }
    const auto found = files.find(path);
    if (found != files.end() && found->stamp == *stamp && !found->recent)
        return &found->index;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        files.remove(path);
        return nullptr;
    }
    const QByteArray content = file.readAll();
    if (found != files.end() && found->content == content) {
        found->stamp = *stamp;
        found->recent = isRecent(*stamp);
        return &found->index;
    }
    remember(path, *stamp, content);
    return &files.find(path)->index;
}

} // namespace

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize)
{
    QString value = defaultValue;
    if (!path.isEmpty()) {
        const QMutexLocker locked(&cacheLock);
        if (const Index* index = indexOf(path)) {
            if (auto found = index->value(section, key))
                value = std::move(*found);
        }
    }
    const qsizetype max = qMax(0, bufferSize - 1);
    if (value.size() > max) {
        value.truncate(max);
        if (!value.isEmpty() && value.back().isHighSurrogate())
            value.chop(1);
    }
    return value;
}

bool writeString(const QString& path, const QString& section, const QString& key,
                 const QString& value)
{
    QByteArray content;
    {
        QFile file(path);
        if (file.exists()) {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            content = file.readAll();
        }
    }
    const QByteArray written = withValue(content, section, key, value);
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(written);
    const bool saved = out.commit();
    // The next read finds what was written without parsing the file again.
    const QMutexLocker locked(&cacheLock);
    const auto stamp = stampOf(path);
    if (saved && stamp)
        remember(path, *stamp, written);
    else
        cache().remove(path);
    return saved;
}

} // namespace profile
