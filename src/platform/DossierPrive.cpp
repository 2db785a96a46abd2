#include "platform/DossierPrive.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include <QDir>
#include <QFile>
#include <QSet>

#include <sys/stat.h>
#include <unistd.h>

namespace plat {

namespace {

// A folder another user cannot change: the user's or root's, and writable by
// others only when sticky (they may then add entries, never replace ours).
bool safeFolder(const struct stat& st)
{
    if (st.st_uid != ::getuid() && st.st_uid != 0)
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

std::optional<QByteArray> resolved(const QByteArray& path)
{
    char buffer[PATH_MAX];
    if (::realpath(path.constData(), buffer) == nullptr)
        return std::nullopt;
    return QByteArray(buffer);
}

// Checks every folder of an absolute path without links, from the root
// down; false, with the folder at fault in `fault`, when one is unsafe.
bool safeChain(const QByteArray& real, QSet<QByteArray>& seen, QByteArray& fault)
{
    qsizetype end = 0;
    while (end < real.size()) {
        end = real.indexOf('/', end + 1);
        if (end < 0)
            end = real.size();
        const QByteArray folder = end == 0 ? QByteArray("/") : real.left(end);
        if (seen.contains(folder))
            continue;
        struct stat st
        {
        };
        if (::lstat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || !safeFolder(st)) {
            fault = folder;
            return false;
        }
        seen.insert(folder);
    }
    struct stat root
    {
    };
    if (!seen.contains("/") && (::lstat("/", &root) != 0 || !safeFolder(root))) {
        fault = "/";
        return false;
    }
    seen.insert("/");
    return true;
}

} // namespace

unsigned userId()
{
    return static_cast<unsigned>(::getuid());
}

FolderState ensurePrivateFolder(const QString& path, QString* where)
{
    const auto answer = [where](FolderState state, const QByteArray& about) {
        if (where)
            *where = QFile::decodeName(about);
        return state;
    };
    QByteArray name =
        QFile::encodeName(path.isEmpty() ? path : QDir::current().absoluteFilePath(path));
    // A trailing slash would make the kernel follow a link named by the path.
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    if (name.isEmpty())
        return answer(FolderState::CannotCreate, name);

    // The parents, resolved one prefix at a time: each link met must be the
    // user's or root's, and each folder it passes through safe, or the link
    // could be turned elsewhere between the check and the use.
    qsizetype cut = name.lastIndexOf('/');
    QByteArray leaf = name.mid(cut + 1);
    QSet<QByteArray> seen;
    QByteArray fault;
    QByteArray parent = "/";
    for (qsizetype end = 0; end < cut;) {
        end = name.indexOf('/', end + 1);
        if (end < 0 || end > cut)
            end = cut;
        const QByteArray prefix = name.left(end);
        struct stat st
        {
        };
        if (::lstat(prefix.constData(), &st) != 0)
            return answer(FolderState::CannotCreate, name);
        if (S_ISLNK(st.st_mode) && st.st_uid != ::getuid() && st.st_uid != 0)
            return answer(FolderState::UnsafeParent, prefix);
        const auto real = resolved(prefix);
        if (!real)
            return answer(FolderState::CannotCreate, name);
        if (!safeChain(*real, seen, fault))
            return answer(FolderState::UnsafeParent, fault);
        parent = *real;
    }
    if (!safeChain(parent, seen, fault))
        return answer(FolderState::UnsafeParent, fault);
    // "." and ".." name a folder above: the whole path, resolved.
    if (leaf == "." || leaf == "..") {
        const auto real = resolved(name);
        if (!real || *real == "/")
            return answer(FolderState::CannotCreate, name);
        cut = real->lastIndexOf('/');
        parent = cut == 0 ? QByteArray("/") : real->left(cut);
        leaf = real->mid(cut + 1);
        if (!safeChain(parent, seen, fault))
            return answer(FolderState::UnsafeParent, fault);
    }
    const QByteArray folder = parent == "/" ? "/" + leaf : parent + "/" + leaf;

    if (::mkdir(folder.constData(), 0700) == 0) {
        // The mask of the process may have taken bits away, never added any;
        // set the mode exactly.
        ::chmod(folder.constData(), 0700);
    } else if (errno != EEXIST) {
        return answer(FolderState::CannotCreate, folder);
    }
    struct stat st
    {
    };
    if (::lstat(folder.constData(), &st) != 0)
        return answer(FolderState::CannotCreate, folder);
    if (S_ISLNK(st.st_mode))
        return answer(FolderState::Link, folder);
    if (!S_ISDIR(st.st_mode))
        return answer(FolderState::NotAFolder, folder);
    if (st.st_uid != ::getuid())
        return answer(FolderState::ForeignOwner, folder);
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return answer(FolderState::OpenToOthers, folder);
    return answer(FolderState::Ok, folder);
}

} // namespace plat
