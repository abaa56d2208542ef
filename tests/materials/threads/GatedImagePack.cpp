#include "materials/threads/GatedImagePack.h"

#include "platform/graphics/Bitmap.h"
#include "platform/pictures/Picture.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr auto Patience = std::chrono::seconds(10);

} // namespace

void TGatedImagePack::DoGetImage(vcl::TPicture& picture, int index)
{
    std::unique_lock lock(FLock);
    FStarts.push_back(index);
    FSignal.notify_all();
    FSignal.wait(lock, [&] { return FAllOpen || FOpen.count(index) > 0; });
    if (FFailing.count(index) > 0)
        throw std::runtime_error("image cannot be made");
    lock.unlock();
    vcl::TBitmap bitmap;
    bitmap.SetSize(index, 1);
    picture.Assign(&bitmap);
}

void TGatedImagePack::SetFailing(std::set<int> indices)
{
    const std::lock_guard lock(FLock);
    FFailing = std::move(indices);
}

void TGatedImagePack::Open(int index)
{
    {
        const std::lock_guard lock(FLock);
        FOpen.insert(index);
    }
    FSignal.notify_all();
}

void TGatedImagePack::OpenAll()
{
    {
        const std::lock_guard lock(FLock);
        FAllOpen = true;
    }
    FSignal.notify_all();
}

std::vector<int> TGatedImagePack::WaitForStarts(size_t count)
{
    std::unique_lock lock(FLock);
    FSignal.wait_for(lock, Patience, [&] { return FStarts.size() >= count; });
    return FStarts;
}

std::vector<int> TGatedImagePack::Starts()
{
    const std::lock_guard lock(FLock);
    return FStarts;
}

void TPostCounter::Post()
{
    {
        const std::lock_guard lock(FLock);
        ++FCount;
    }
    FSignal.notify_all();
}

bool TPostCounter::WaitFor(int count)
{
    std::unique_lock lock(FLock);
    return FSignal.wait_for(lock, Patience, [&] { return FCount >= count; });
}

int TPostCounter::Count()
{
    const std::lock_guard lock(FLock);
    return FCount;
}
