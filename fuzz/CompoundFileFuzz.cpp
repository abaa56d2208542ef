// The compound-file reader: the input is the file. It is opened for writing, walked
// whole (every storage enumerated, every stream read) and changed a little, so that
// what the checks on opening let through is also safe to use.
// max_len: 16384

#include "platform/storage/CompoundFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace vcl;

constexpr uint32_t readWrite = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

void Walk(IStorage& storage, int depth)
{
    TIntf<IEnumSTATSTG> enumerator;
    if (storage.EnumElements(enumerator) != S_OK)
        return;
    STATSTG element;
    std::vector<uint8_t> buffer;
    while (enumerator->Next(1, &element, nullptr) == S_OK) {
        if (element.type == STGTY_STREAM) {
            TIntf<IStream> stream;
            if (storage.OpenStream(element.pwcsName, readWrite, stream) != S_OK)
                continue;
            buffer.resize(size_t(std::min<uint64_t>(element.cbSize, 1 << 16)));
            stream->Read(buffer.data(), uint32_t(buffer.size()), nullptr);
            stream->Write("fuzz", 4, nullptr);
            stream->SetSize(element.cbSize / 2);
        } else if (depth < 16) {
            TIntf<IStorage> sub;
            if (storage.OpenStorage(element.pwcsName, readWrite, sub) == S_OK)
                Walk(*sub, depth + 1);
        }
    }
    TIntf<IStream> added;
    if (storage.CreateStream(QStringLiteral("added"), readWrite | STGM_CREATE, added) == S_OK) {
        const std::vector<uint8_t> contents(5000, 0x5A);
        added->Write(contents.data(), uint32_t(contents.size()), nullptr);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TIntf<ILockBytes> medium;
    CreateILockBytesOnMemory(medium);
    medium->WriteAt(0, data, uint32_t(size), nullptr);
    TIntf<IStorage> root;
    if (StgOpenStorageOnILockBytes(medium.Get(), readWrite, root) == S_OK) {
        Walk(*root, 0);
        root->Commit(STGC_DEFAULT);
        root.Reset();
        // What was written must open again.
        if (StgOpenStorageOnILockBytes(medium.Get(), readWrite, root) == S_OK)
            Walk(*root, 0);
    }
    return 0;
}
