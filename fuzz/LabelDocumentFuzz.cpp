// A label document as the user opens it: the input is the file (a compound file with
// its name lists, component streams and compressed faces). Opening either raises an
// exception of ours and leaves the open document as it was, or gives a document whose
// sheets each select or raise ours, whose faces each read or raise ours, and which saves
// to a file that opens again with as many sheets.
// max_len: 32768

#include "FuzzSupport.h"

#include "app/ProgramUnits.h"

#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstdint>

namespace {

// The faces read of each sheet: the first ones are enough to reach every kind of face
// stream; how many faces a paper may claim is the unit tests' concern.
constexpr int FacesRead = 16;

void ReadFaces(TLabelData& document)
{
    const TPaperInfo* paper = document.GetPaperInfo();
    const int count = std::min(paper ? paper->GetFaceCount() : 0, FacesRead);
    for (int n = 0; n < count; ++n) {
        TDOList objects;
        const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
        fuzz::Refusable<vcl::Exception>([&] { document.ReadFace(n, objects); });
    }
}

void ReadEverySheet(TLabelData& document)
{
    vcl::TStringList names;
    fuzz::Refusable<vcl::Exception>([&] { document.GetSheetNames(names); });
    for (int sheet = 0; sheet < document.GetSheetCount(); ++sheet) {
        fuzz::Refusable<vcl::Exception>([&] { document.SetCurrentSheetNo(sheet); });
        if (document.CurrentSheetNo() == sheet)
            ReadFaces(document);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartWidgetApplication(argc, argv);
    static const TProgramUnits* units = new TProgramUnits;
    (void)units;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::WriteInputFile(data, size, QStringLiteral("input.vxf"));
    TLabelData document(nullptr);
    document.SetSheetName(QStringLiteral("open"));
    bool loaded = false;
    fuzz::Refusable<vcl::Exception>([&] {
        document.LoadFromFile(file);
        loaded = true;
    });
    if (!loaded) {
        fuzz::Require(document.GetSheetCount() == 1 && document.SheetName() == QStringLiteral("open"));
        return 0;
    }
    fuzz::Require(document.GetSheetCount() > 0);
    ReadEverySheet(document);

    const QString saved = fuzz::ScratchFolder() + QStringLiteral("saved.vxf");
    document.SaveToFile(saved);
    TLabelData again(nullptr);
    again.LoadFromFile(saved);
    fuzz::Require(again.GetSheetCount() == document.GetSheetCount());
    return 0;
}
