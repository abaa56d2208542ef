#pragma once
// TDOList: a list of draw objects that does not own them (FreeObjects frees them
// on request), with the object-list stream (a signed 32-bit little-endian count,
// then one component stream per object) and its travel through the clipboard as one
// global memory block under a registered format.

#include "document/draw/UDrawObject.h"

#include <cstdint>
#include <vector>

namespace vcl {
class TStream;
}

class TDOList {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TDrawObject* GetItem(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TDrawObject* Items(int index) const { return GetItem(index); }
    void Add(TDrawObject* obj) { FItems.push_back(obj); }
    int IndexOf(const TDrawObject* obj) const;
    void Delete(int index);
    void Clear() { FItems.clear(); }
    // Frees every listed object, then clears the list.
    void FreeObjects();
    std::vector<TDrawObject*>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TDrawObject*>::const_iterator end() const { return FItems.end(); }

    // The count, then each object's component stream.
    void SaveToStream(vcl::TStream& stream) const;
    // Clears the list and reads the count and that many components (their classes must
    // be registered); components that are no draw objects are freed. A failure leaves
    // the objects read so far in the list, owned by the caller as always.
    void LoadFromStream(vcl::TStream& stream);
    // Nothing for an empty list; else clones of the objects, named as the objects they
    // copy, go to the clipboard as one block under Format.
    void CopyToClipboard(uint16_t format) const;
    // When the clipboard holds Format, the list is cleared and filled from it; else it
    // stays as it is.
    void PasteFromClipboard(uint16_t format);

private:
    std::vector<TDrawObject*> FItems;
};

// A new object of Obj's class without owner, assigned from Obj.
std::unique_ptr<TDrawObject> CloneDrawObject(const TDrawObject& obj);
