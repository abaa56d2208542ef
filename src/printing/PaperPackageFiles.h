#pragma once
// The files an update server offers for one edition of the shipped papers: the package (the
// paper database, compressed in the container unless plain) and the version-up file naming
// it, "vextra2004.vup", which the update reads at "PPRUpdaterURL".

#include <QString>

inline const QString VersionUpFileName = QStringLiteral("vextra2004.vup");

// The package's name for an edition: "ppr" and the edition in four digits, ".ppr" when
// plain, else ".ppz".
QString PaperPackageName(int version, bool plain);

// Checks the database file as a package (EPaperPackageError), then writes its package and
// the version-up file from its version record (its date, or now when it has none) into
// Folder. Answers the package's full name.
QString WritePaperPackage(const QString& databaseFile, const QString& folder, bool plain);
