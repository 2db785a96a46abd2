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
    CannotCreate  // it does not exist and cannot be made
};

// The id of the user who runs the program.
unsigned userId();

// Makes `path` (one level) with mode 0700 when nothing is there, then tells
// whether it is a folder of the user's own: not a symbolic link, owned by
// userId(). The path itself is examined, never what a link points to.
FolderState ensurePrivateFolder(const QString& path);

} // namespace plat
