#pragma once
// Material folders located as the catalogues name them: the folder's files are looked for
// (folder, backslash, "*.*") beside the program and on the installation disc, asking for
// the disc only under a display name.

#include <QString>

// The located folder of the material folder Folder, with a trailing backslash; empty when
// it is nowhere or holds no file (or the user gave up the disc prompt of DisplayName).
QString LocateMaterialFolder(const QString& folder, const QString& displayName = QString());
// Whether the located material folder holds the file as one of its data files
// (DataFileExistsIn).
bool MaterialFolderHoldsFile(const QString& folder, const QString& fileName);
