#pragma once
// The type name the file list shows for a file or folder.

#include <QString>

// The Japanese comment of the MIME type that FileName's name gives (the file is never
// read), from the system image lists' cache (GUI thread).
QString ShellTypeName(const QString& fileName, bool folder);
