#include "materials/shell/ShellTypeName.h"

#include "platform/ui/SystemImageList.h"

QString ShellTypeName(const QString& fileName, bool folder)
{
    return vcl::SystemFileInfo(fileName, folder).TypeName;
}
