#pragma once
// Path handling on the system's own path form: "\" separates the components and
// there is no drive. Every test of a trailing separator looks at the last whole
// character, so a double-byte Shift_JIS character whose second byte has the
// backslash code (such as "表") never counts as a separator. Routines that touch
// the file system take and give paths in that form.

#include "platform/core/Exceptions.h"

#include <QChar>
#include <QString>
#include <QStringList>

// Path resolution errors. (Written out: VCL_EXCEPTION_CLASS takes only an unqualified parent.)
VCL_EXCEPTION_CLASS(EPathUtil, vcl::Exception);

// Whether the path exists and is a directory.
bool IsDirectory(const QString& path);
// Whether the last character of s is c; false for an empty s.
bool EndsWithChar(const QString& s, QChar c);
// The path with a backslash added when it does not end with one; an empty path stays empty.
QString AddBackslash(const QString& path);
// The path without one trailing backslash.
QString RemoveBackslash(const QString& path);
// AddBackslash(folder) followed by name.
QString CombinePath(const QString& folder, const QString& name);
// A new, empty, uniquely named file in the temporary folder: prefix, a generated
// hexadecimal number and ".tmp". Its full name, or empty when none could be made.
QString MakeTempFileName(const QString& prefix);
// When folder is a directory: appends the full path of every file in it and in its
// sub-folders, depth-first in name order; names beginning with "." are skipped.
// A folder reached a second time (through a link) is not listed again.
void ListFilesRecursive(QStringList& list, const QString& folder);
// head := the part of path before its first backslash, path := the part after it;
// without a backslash head := path and path := empty.
void SplitFirstComponent(QString& path, QString& head);
// Applies path to the folder components of a current path: a leading backslash
// starts from the root, ".." climbs one folder, "." stays, any other name (an empty
// one between two backslashes too) goes one folder down. Raises EPathUtil when the
// path climbs above its base.
void ApplyPath(QStringList& components, const QString& path);
// Name resolved against the folder base; the result begins with a backslash when base does.
QString ResolvePath(const QString& name, const QString& base);
