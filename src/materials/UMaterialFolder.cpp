/*
 * Asks the application frame for a file matching the folder's wildcard and takes the folder from
 * the file it finds.
 */
#include "materials/UMaterialFolder.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"

#include "platform/text/StrUtil.h"

QString LocateMaterialFolder(const QString& folder)
{
    // Without the application frame there is no locator, so every folder counts as missing.
    if (!AppFrame)
        return QString();
    QString found;
    AppFrame->FindCDFile(folder + QStringLiteral("\\*.*"), QString(), found);
    return found.isEmpty() ? QString() : vcl::ExtractFilePath(found);
}

bool MaterialFolderHoldsFile(const QString& folder, const QString& fileName)
{
    const QString found = LocateMaterialFolder(folder);
    return !found.isEmpty() && DataFileExistsIn(fileName, found);
}
