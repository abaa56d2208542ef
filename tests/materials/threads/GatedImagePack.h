#pragma once
// An image pack for the loader's tests: its producer reports each start and then waits at a
// gate until the test opens it for that image (or for all); images listed as failing raise.
// Image N is a bitmap N pixels wide.

#include "imaging/UImagePack.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <vector>

class TGatedImagePack : public TImagePack {
public:
    TGatedImagePack() : TImagePack(nullptr) {}

    int GetCount() override { return 1000; }
    vcl::TRect GetImageRect(int index) override { return vcl::TRect{0, 0, index, 1}; }
    void DoGetImage(vcl::TPicture& picture, int index) override;

    // Images whose producer raises.
    void SetFailing(std::set<int> indices);
    void Open(int index);
    void OpenAll();
    // Blocks until Count images have started (10 s at most); the starts in order.
    std::vector<int> WaitForStarts(size_t count);
    std::vector<int> Starts();

private:
    std::mutex FLock;
    std::condition_variable FSignal;
    std::vector<int> FStarts;
    std::set<int> FOpen;
    std::set<int> FFailing;
    bool FAllOpen = false;
};

// Counts the loader's posted results and lets a test wait for a number of them.
class TPostCounter {
public:
    void Post();
    // Blocks until Count posts came (10 s at most); whether they did.
    bool WaitFor(int count);
    int Count();

private:
    std::mutex FLock;
    std::condition_variable FSignal;
    int FCount = 0;
};
