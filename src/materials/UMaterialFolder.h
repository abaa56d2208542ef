#pragma once
// Material folders located as the catalogues name them: the folder's files are looked for
// (folder, backslash, "*.*") beside the program and on the installation disc, without
// asking for the disc.

#include <QString>

// The located folder of the material folder Folder, with a trailing backslash; empty when
// it is nowhere or holds no file.
QString LocateMaterialFolder(const QString& folder);
// Whether the located material folder holds the file as one of its data files
// (DataFileExistsIn).
bool MaterialFolderHoldsFile(const QString& folder, const QString& fileName);
