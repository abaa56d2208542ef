#pragma once
// TImageLoadThread: the thumbnail browser's worker. It produces the images of one image pack
// in the background, the newest request first, and hands each finished picture to the GUI
// thread through a list of results, which the browser collects one at a time.
//
// Threads: every member is called on the GUI thread; the worker touches only the pack's
// producer (DoGetImage, or LoadImage of a cached pack, bypassing its cache) and its own
// pictures. Requests and results each have a lock; no code holds both. The thread starts
// with the first request; it waits while it has no request or no pack, and while
// MaxWaitingResults results wait to be taken. OnResultPosted runs on the worker after each
// result; a browser posts an event to itself there.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace vcl {
class TPicture;
}
class TImagePack;

class TImageLoadThread {
public:
    static constexpr int MaxWaitingResults = 16;

    TImageLoadThread();
    // Stops the worker; pending requests and results go.
    ~TImageLoadThread();
    TImageLoadThread(const TImageLoadThread&) = delete;
    TImageLoadThread& operator=(const TImageLoadThread&) = delete;

    // Null stops all work (the requests wait). Drain first when the worker may be producing.
    void SetImagePack(TImagePack* pack);
    // Queues Index unless it is queued already (a repeat keeps its place); ignored after Stop.
    void RequestImage(int index);
    // The oldest result: Picture takes its picture, and Failed tells whether the producer
    // raised (Picture is then emptied). -1 when none waits.
    int TakeResult(vcl::TPicture& picture, bool& failed);
    // Whether results wait; how many requests do; whether Stop came.
    bool HasResults();
    int RequestCount();
    bool Stopped();
    // Forgets every request, waits for the image being produced, then frees every result.
    void Drain();
    // For good: the image being produced finishes, later requests are ignored.
    void Stop();

    std::function<void()> OnResultPosted;

private:
    struct TEntry {
        int Index = -1;
        std::unique_ptr<vcl::TPicture> Picture; // null: the producer raised
    };

    void Execute();
    // Produces the entry's image; false when the producer raised.
    static bool Produce(TImagePack& pack, TEntry& entry);

    std::mutex FRequestLock;
    std::condition_variable FRequestSignal; // a request, a pack or the stop
    std::condition_variable FIdleSignal;    // the image in hand is done
    std::deque<TEntry> FRequests;
    TImagePack* FPack = nullptr;
    bool FBusy = false;
    bool FStopped = false;

    std::mutex FResultLock;
    std::condition_variable FRoomSignal; // fewer results wait, or the stop
    std::deque<TEntry> FResults;
    bool FResultsStopped = false;

    std::thread FThread;
};
