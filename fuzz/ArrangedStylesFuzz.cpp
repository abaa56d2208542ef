// The arranged image's style catalogue and the style documents it names: the input is
// the catalogue "Data\Arranged\Arranged.dat" up to its first zero byte and, after it, the
// label document "Style.lbd" beside it. Loading the styles takes every usable section
// whose document reads and skips the others, without fault; each style's places are
// those of the image objects of its document's first face.
// max_len: 16384

#include "FuzzSupport.h"

#include "app/ProgramUnits.h"

#include "document/arranged/UAOFixedStyles.h"

#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/NativePath.h"

#include <QDir>

#include <cstdint>
#include <cstring>

namespace {

TAppFrame* Frame = nullptr;

QString StyleFolder()
{
    return fuzz::ScratchFolder() + QStringLiteral("Data\\Arranged\\");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWidgetApplication(argc, argv);
    static const TProgramUnits* units = new TProgramUnits;
    (void)units;
    Frame = new TAppFrame(nullptr);
    Frame->Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
    Frame->Macro()->SetValues(QStringLiteral("ExeDir"), fuzz::ScratchFolder());
    // The catalogue is always there: a section's missing document asks no one.
    Frame->OnCDNotFound = [](const QString&, bool& retry) { retry = false; };
    MountedVolumes() = [] { return QStringList(); };
    QDir().mkpath(vcl::ToNativePath(StyleFolder()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto* end = static_cast<const uint8_t*>(std::memchr(data, 0, size));
    const size_t catalogueSize = end ? size_t(end - data) : size;
    const size_t documentStart = end ? catalogueSize + 1 : size;
    fuzz::WriteInputFile(data, catalogueSize, QStringLiteral("Data\\Arranged\\Arranged.dat"));
    fuzz::WriteInputFile(data + documentStart, size - documentStart, QStringLiteral("Data\\Arranged\\Style.lbd"));
    const TAOFixedStyles styles;
    for (int i = 0; i < styles.GetCount(); ++i) {
        const TFixedPosition& style = *styles.GetStyle(i);
        TFixedPositionRec position;
        for (int p = 0; p < style.GetCount(); ++p)
            style.GetPosition(p, position);
    }
    return 0;
}
