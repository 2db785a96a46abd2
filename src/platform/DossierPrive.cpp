#include "platform/DossierPrive.h"

#include <cerrno>

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

unsigned userId()
{
    return static_cast<unsigned>(::getuid());
}

FolderState ensurePrivateFolder(const QString& path)
{
    QByteArray name = QFile::encodeName(path);
    // A trailing slash would make the kernel follow a link named by the path.
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    if (name.isEmpty())
        return FolderState::CannotCreate;
    if (::mkdir(name.constData(), 0700) == 0) {
        // The mask of the process may have taken bits away, never added any;
        // set the mode exactly.
        ::chmod(name.constData(), 0700);
    } else if (errno != EEXIST) {
        return FolderState::CannotCreate;
    }
    struct stat st
    {
    };
    if (::lstat(name.constData(), &st) != 0)
        return FolderState::CannotCreate;
    if (S_ISLNK(st.st_mode))
        return FolderState::Link;
    if (!S_ISDIR(st.st_mode))
        return FolderState::NotAFolder;
    if (st.st_uid != ::getuid())
        return FolderState::ForeignOwner;
    return FolderState::Ok;
}

} // namespace plat
