#pragma once
// The image-import servers of the test plug-in libraries alpha and import-faults, loaded
// into one list from the build's folder of test plug-ins.

#include "foundation/UVarnockComponentClient.h"

inline constexpr vcl::TGUID ImportPluginCategory = vcl::Guid("{0D01349C-343D-490A-A363-64130FB91C83}");

// The servers in list order: alpha's two that deliver a 3 x 2 picture, then the faulty ones
// (NoImage answers HasImage false and fails SaveImage).
enum TImportTestPlugin { Delivers = 0, DeliversUnnamed, NoImage, FailsHasImage, WritesNoBitmap, NoInterface };
inline constexpr int ImportTestPluginCount = 6;

inline void LoadImportTestPlugins(TPluginList& list, vq::IVQClientV1* client, const QString& folder)
{
    for (const char* library : {"alpha", "import-faults"})
        list.LoadFile(folder + QStringLiteral("/%1.so").arg(QLatin1String(library)), client);
}
