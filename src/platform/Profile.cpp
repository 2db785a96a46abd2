#include "platform/Profile.h"

#include <QFile>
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

bool keyMatches(const QString& text, const QString& key, QString* value)
{
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return false;
    if (trimBlanks(text.left(eq)).compare(trimBlanks(key), Qt::CaseInsensitive) != 0)
        return false;
    if (value) {
        QString v = trimBlanks(text.mid(eq + 1));
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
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
    const Parsed p = parse(content);
    const qsizetype first = findSection(p, section);
    if (first < 0)
        return std::nullopt;
    for (qsizetype i = first; i < p.texts.size(); ++i) {
        const QString& text = p.texts.at(i);
        if (sectionName(text))
            break;
        QString value;
        if (keyMatches(text, key, &value)) {
            const qsizetype zero = value.indexOf(QChar(0));
            return zero < 0 ? value : value.left(zero);
        }
    }
    return std::nullopt;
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
        if (keyMatches(text, key, nullptr)) {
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

QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize)
{
    QString value = defaultValue;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        if (const auto found = findValue(file.readAll(), section, key))
            value = *found;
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
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(withValue(content, section, key, value));
    return out.commit();
}

} // namespace profile
