#pragma once
// Item-ID lists and native paths, both ways, over a set of namespace roots.

#include "materials/shell/ShellIDFunc.h"
#include "materials/shell/ShellRoots.h"

#include <QString>

struct TResolvedIDList {
    bool Valid = false;
    QString Path;          // empty for the desktop, the computer and the network
    bool FileSystem = false; // Path names a file-system object
};

// What an absolute list names: the items must follow the namespace's structure (volumes
// under the computer, names under folders) and name current roots; names must be plain
// (no "/", not "." or ".."). The objects themselves are not looked up.
TResolvedIDList ResolveIDList(const TItemIDList& absolute, const TShellRoots& roots);
// The absolute list of an absolute native path under the root that holds it most
// closely (the desktop folder only when it holds the path more closely than any other);
// null when a part of the path does not exist.
TItemIDList ParsePath(const QString& path, const TShellRoots& roots);
// The one-item list of an existing file-system object named Name.
TItemIDList FileSystemItem(const QString& path, const QString& name);
// Whether Name can be one part of a path.
bool IsPlainName(const QString& name);
// Folder + "/" + Name, with the root "/" kept single.
QString JoinPath(const QString& folder, const QString& name);
