#pragma once
// The type name the file list shows for a file or folder.

#include <QString>

// The comment of the MIME type that FileName's name gives (the file is never read).
QString ShellTypeName(const QString& fileName, bool folder);
