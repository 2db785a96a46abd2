// The INI reader and writer on any file content: never crash, and a value
// written is found again with what was written.

#include <cstdint>
#include <cstdlib>

#include "platform/Profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Section and key names from the first bytes, so that they sometimes match.
    const QString section = QString::fromLatin1(content.left(3));
    const QString key = QString::fromLatin1(content.mid(3, 2));
    (void)profile::findValue(content, section, key);
    (void)profile::findValue(content, QStringLiteral("NET"), QStringLiteral("Server_port"));
    (void)profile::decodeText(content);

    const QString name = QStringLiteral("Server_port");
    const QByteArray written =
        profile::withValue(content, QStringLiteral("NET"), name, QStringLiteral("32000"));
    const auto back = profile::findValue(written, QStringLiteral("net"), name);
    // A file whose [NET] section already holds the key under a line the
    // reader cannot see (it is cut by a zero character) is the one exception.
    if ((!back || *back != QStringLiteral("32000")) && !content.contains('\0') &&
        !content.contains('\r'))
        std::abort();
    return 0;
}
