#pragma once

// The private-profile (INI) functions, with the platform's
// rules: section and key names compared without regard to case, the first
// matching section and key win, no escapes, values trimmed of blanks and of
// one pair of enclosing quotes, values cut at the caller's buffer size.
// Files are read as UTF-8 when they are valid UTF-8, else as Windows-1252.
// A write changes one line (or adds one, or adds a section) and keeps every
// other byte of the file as it was.

#include <optional>

#include <QByteArray>
#include <QHash>
#include <QString>

namespace profile {

// Decodes file content: UTF-8 when valid (a leading byte-order mark is
// dropped), else Windows-1252.
QString decodeText(const QByteArray& content);

// The sections and keys of a file's content, for lookups without parsing it
// again: the first section of each name, the first key of each name in it.
class Index
{
public:
    Index() = default;
    explicit Index(const QByteArray& content);
    // The value of `key` in `section`, or nothing when either is absent.
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    // Section and key names trimmed and case-folded.
    QHash<QString, QHash<QString, QString>> sections_;
};

// The value of `key` in `section` of the content, or nothing when the section
// or the key is absent. The value is cut at its first zero character.
std::optional<QString> findValue(const QByteArray& content, const QString& section,
                                 const QString& key);

// The content with `key` of `section` set to `value`: the key's line is
// replaced, or a line is added at the end of the section, or the section is
// added at the end of the content. Every other byte is kept.
QByteArray withValue(const QByteArray& content, const QString& section, const QString& key,
                     const QString& value);

// GetPrivateProfileString: the value of the key, or `defaultValue` when the
// key is absent or the file cannot be read, cut to bufferSize - 1 characters.
// The file is parsed once and read again only when it changed on disk.
QString readString(const QString& path, const QString& section, const QString& key,
                   const QString& defaultValue, int bufferSize);

// WritePrivateProfileString: creates the file or the section as needed.
// Returns false when the file cannot be written.
bool writeString(const QString& path, const QString& section, const QString& key,
                 const QString& value);

} // namespace profile
