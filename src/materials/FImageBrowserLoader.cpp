/*
 * A single worker thread turns requested image indexes into pictures for the GUI thread. An entry
 * moves from the request list through Execute to the result list, where TakeResult picks it up,
 * and each list has its own lock. FBusy covers the time an entry is in neither list, which lets
 * Drain tell when nothing is in flight. The worker sleeps on one signal for work and on another
 * for room among the results.
 */
#include "materials/FImageBrowserLoader.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "platform/core/Exceptions.h"
#include "platform/pictures/Picture.h"

#include <algorithm>

TImageLoadThread::TImageLoadThread() = default;

TImageLoadThread::~TImageLoadThread()
{
    Stop();
}

void TImageLoadThread::SetImagePack(TImagePack* pack)
{
    {
        const std::lock_guard lock(FRequestLock);
        FPack = pack;
    }
    FRequestSignal.notify_all();
}

void TImageLoadThread::RequestImage(int index)
{
    {
        const std::lock_guard lock(FRequestLock);
        if (FStopped)
            return;
        const bool queued = std::any_of(FRequests.begin(), FRequests.end(),
                                        [index](const TEntry& entry) { return entry.Index == index; });
        // The picture must be a TPictureEx, because Produce casts it to one for a cached pack.
        if (!queued)
            FRequests.push_back(TEntry{index, std::make_unique<TPictureEx>()});
        if (!FThread.joinable())
            FThread = std::thread([this] { Execute(); });
    }
    FRequestSignal.notify_all();
}

int TImageLoadThread::TakeResult(vcl::TPicture& picture, bool& failed)
{
    TEntry entry;
    {
        const std::lock_guard lock(FResultLock);
        if (FResults.empty())
            return -1;
        entry = std::move(FResults.front());
        FResults.pop_front();
    }
    FRoomSignal.notify_all();
    failed = !entry.Picture;
    picture.Assign(entry.Picture.get());
    return entry.Index;
}

bool TImageLoadThread::HasResults()
{
    const std::lock_guard lock(FResultLock);
    return !FResults.empty();
}

int TImageLoadThread::RequestCount()
{
    const std::lock_guard lock(FRequestLock);
    return static_cast<int>(FRequests.size());
}

bool TImageLoadThread::Stopped()
{
    const std::lock_guard lock(FRequestLock);
    return FStopped;
}

void TImageLoadThread::Drain()
{
    {
        std::unique_lock lock(FRequestLock);
        FRequests.clear();
        // The worker queues its result before it clears FBusy, so after this wait the last picture
        // is already among the results cleared below.
        FIdleSignal.wait(lock, [this] { return !FBusy; });
    }
    {
        const std::lock_guard lock(FResultLock);
        FResults.clear();
    }
    FRoomSignal.notify_all();
}

void TImageLoadThread::Stop()
{
    {
        const std::lock_guard lock(FRequestLock);
        FStopped = true;
    }
    FRequestSignal.notify_all();
    {
        // The worker tests this flag under the result lock while it waits for room; set without
        // that lock, the wake-up could be missed and the join would hang.
        const std::lock_guard lock(FResultLock);
        FResultsStopped = true;
    }
    FRoomSignal.notify_all();
    if (FThread.joinable())
        FThread.join();
}

void TImageLoadThread::Execute()
{
    for (;;) {
        {
            std::unique_lock lock(FResultLock);
            // Room is awaited before a request is chosen, so the one taken is the newest at that
            // later moment.
            FRoomSignal.wait(lock, [this] {
                return FResultsStopped || static_cast<int>(FResults.size()) < MaxWaitingResults;
            });
        }
        TEntry entry;
        TImagePack* pack = nullptr;
        {
            std::unique_lock lock(FRequestLock);
            FRequestSignal.wait(lock, [this] { return FStopped || (FPack && !FRequests.empty()); });
            if (FStopped)
                return;
            entry = std::move(FRequests.back());
            FRequests.pop_back();
            pack = FPack;
            FBusy = true;
        }
        if (!Produce(*pack, entry))
            entry.Picture.reset();
        {
            const std::lock_guard lock(FResultLock);
            FResults.push_back(std::move(entry));
        }
        // FBusy is still set here, so Drain also waits for this callback; it must not wait for the
        // GUI thread.
        if (OnResultPosted)
            OnResultPosted();
        {
            const std::lock_guard lock(FRequestLock);
            FBusy = false;
        }
        FIdleSignal.notify_all();
    }
}

bool TImageLoadThread::Produce(TImagePack& pack, TEntry& entry)
{
    try {
        if (auto* cached = dynamic_cast<TCachedImagePack*>(&pack))
            cached->LoadImage(static_cast<TPictureEx&>(*entry.Picture), entry.Index);
        else
            pack.DoGetImage(*entry.Picture, entry.Index);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
