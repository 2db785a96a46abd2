// The FTP layer's readers of the server's replies on any bytes: the folder
// of a PWD reply, and the names of a folder listing that end with an
// extension, each then judged as a local file name. Input: one byte
// choosing, then the reply; for a listing its first 4 bytes are the
// extension.

#include <cstdint>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include "platform/Ftp.h"
#include "session/Transferts.h"

namespace {

bool hasControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray reply(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    if (data[0] % 2 == 0) {
        // A folder name the console would send back in its commands.
        if (hasControl(plat::folderOfReplies(reply)))
            __builtin_trap();
        return 0;
    }
    const QString extension = QString::fromLatin1(reply.left(4));
    const QString listing = plat::listingReply(reply.mid(4)).left(8192);
    QStringList names;
    const int16_t count = Noms_Du_Dossier(listing, extension, names);
    if (count != names.size())
        __builtin_trap();
    const QString folder = QStringLiteral("/tmp/vsconsole/zrb/base_0");
    for (const QString& name : names) {
        // One name a line, that ends with the extension and has more.
        if (hasControl(name) || !name.endsWith(extension, Qt::CaseInsensitive) ||
            name.size() <= extension.size())
            __builtin_trap();
        // A name the console would give a server file names a local copy
        // too.
        if (Nom_Fichier_Sur(name) && !Nom_Copie_Sur(name))
            __builtin_trap();
        // A name taken as safe is a file right inside the folder it is
        // fetched into, never above it or in a folder below.
        if (Nom_Copie_Sur(name)) {
            const QString path = QDir::cleanPath(folder + u'/' + name);
            if (QFileInfo(path).path() != folder || QFileInfo(path).fileName() != name)
                __builtin_trap();
        }
    }
    return 0;
}
