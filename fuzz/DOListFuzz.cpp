// Reads arbitrary bytes as a draw-object list (a count, then component streams) over a
// small registered draw object. Whatever reads must write back, and what was written
// must read back to the very same bytes.
// max_len: 4096

#include "FuzzSupport.h"

#include "document/draw/UDOList.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <cstdint>

namespace {

class TFuzzObject : public TDrawObject {
    VCL_CLASS(TFuzzObject, TDrawObject)

    explicit TFuzzObject(vcl::TComponent* owner) : TDrawObject(owner) {}

    bool HitTest(const vcl::TPoint&) override { return false; }
    void GetEncloseBounds(vcl::TRect& rect) override { rect = vcl::TRect{}; }
    void CreatePivots() override {}
    void CreateGhost(int) override {}

protected:
    void Paint() override {}
};

VCL_DEFINE_CLASS(TFuzzObject, "TFuzzObject")

QByteArray Written(const TDOList& list)
{
    vcl::TMemoryStream out;
    list.SaveToStream(out);
    return fuzz::BytesOf(out);
}

void ReadFrom(const QByteArray& bytes, TDOList& list)
{
    vcl::TMemoryStream in;
    fuzz::LoadInput(in, bytes);
    list.LoadFromStream(in);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vcl::RegisterClass(TFuzzObject::StaticClassInfo());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::InputBytes(data, size);
    TDOList list;
    try {
        ReadFrom(bytes, list);
    } catch (const vcl::Exception&) {
        list.FreeObjects();
        return 0;
    }
    const QByteArray once = Written(list);
    list.FreeObjects();
    TDOList again;
    ReadFrom(once, again);
    const bool stable = Written(again) == once;
    again.FreeObjects();
    fuzz::Require(stable);
    return 0;
}
