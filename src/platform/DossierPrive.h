#pragma once

// Private working folders: a folder that only the user who runs the console
// can write in, so that nobody else can read the files downloaded into it or
// plant links where they will land.

#include <QString>

namespace plat {

enum class FolderState
{
    Ok,
    Link,         // the path is a symbolic link
    ForeignOwner, // the folder belongs to another user
    NotAFolder,   // something else than a folder is there
    CannotCreate, // it does not exist and cannot be made
    OpenToOthers, // the folder is ours, but its group or others can write in it
    UnsafeParent  // a folder or link on the way to it is another user's to change
};

// The id of the user who runs the program.
unsigned userId();

// Makes `path` (one level) with mode 0700 when nothing is there, then tells
// whether it is a folder of the user's own that nobody else can change:
// - the folders above it are resolved first, links included, and every
//   folder on the way (and every link met) must belong to the user or to
//   root, with no write right for others unless it is sticky (as /tmp);
// - the folder itself is not a symbolic link, belongs to userId(), and
//   neither its group nor others may write in it. Its mode is never changed
//   after it was made: a folder opened to others is refused, not closed.
// `where`, when given, receives the folder the answer is about: the folder
// itself with its parents resolved, or the folder or link on the way at fault.
FolderState ensurePrivateFolder(const QString& path, QString* where = nullptr);

} // namespace plat
