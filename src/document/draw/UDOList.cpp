/*
 * Keeps plain pointers to draw objects and carries them through streams and the clipboard. Copying
 * clones the objects into a temporary list and streams that into a memory block; pasting runs the
 * same stream format backwards, and the caller then owns the new objects.
 */
#include "document/draw/UDOList.h"

#include "foundation/UGMEMStream.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/NewInstance.h"
#include "platform/core/Stream.h"
#include "platform/ui/ClipboardFormats.h"

#include <QScopeGuard>
#include <QtEndian>

#include <algorithm>

int TDOList::IndexOf(const TDrawObject* obj) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), obj);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TDOList::Delete(int index)
{
    FItems.erase(FItems.begin() + index);
}

void TDOList::FreeObjects()
{
    // The pointers are moved out first, so the list is already empty while the destructors run.
    std::vector<TDrawObject*> items = std::move(FItems);
    FItems.clear();
    for (TDrawObject* obj : items)
        delete obj;
}

void TDOList::SaveToStream(vcl::TStream& stream) const
{
    const int32_t count = qToLittleEndian(static_cast<int32_t>(FItems.size()));
    stream.WriteBuffer(&count, sizeof(count));
    for (TDrawObject* obj : FItems)
        vcl::WriteComponent(stream, *obj);
}

void TDOList::LoadFromStream(vcl::TStream& stream)
{
    FItems.clear();
    int32_t count = 0;
    stream.ReadBuffer(&count, sizeof(count));
    count = qFromLittleEndian(count);
    // A zero or negative count reads nothing.
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<vcl::TComponent> component = vcl::ReadComponent(stream);
        if (auto* obj = dynamic_cast<TDrawObject*>(component.get())) {
            // Ownership passes to the list only after the cast succeeds; any other component is
            // freed at the end of the pass.
            component.release();
            FItems.push_back(obj);
        }
    }
}

std::unique_ptr<TDrawObject> CloneDrawObject(const TDrawObject& obj)
{
    std::unique_ptr<TDrawObject> clone = vcl::NewInstanceLike(obj);
    clone->Assign(&obj);
    return clone;
}

void TDOList::CopyToClipboard(uint16_t format) const
{
    if (FItems.empty())
        return;
    TDOList clones;
    // Owns the clones until they are streamed; the list beside it only borrows them.
    std::vector<std::unique_ptr<TDrawObject>> owned;
    for (TDrawObject* obj : FItems) {
        owned.push_back(CloneDrawObject(*obj));
        owned.back()->SetName(obj->Name());
        clones.Add(owned.back().get());
    }
    TGMEMStream stream;
    clones.SaveToStream(stream);
    vcl::SetClipboardData(format, stream.ReleaseHandle());
}

void TDOList::PasteFromClipboard(uint16_t format)
{
    vcl::HGLOBAL block = vcl::GetClipboardData(format);
    if (block == nullptr)
        return;
    // Declared before the stream, so the block is freed after the stream is gone, even when
    // loading throws.
    const auto release = qScopeGuard([block] { vcl::GlobalFree(block); });
    TGMEMStream stream(block);
    LoadFromStream(stream);
}
