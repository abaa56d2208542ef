/*
 * Keeps one process-wide list of look-up functions and asks them in turn for a component by name.
 * Registering and unregistering change the list under its mutex.
 */
#include "platform/core/GlobalComponents.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace vcl {

namespace {

struct TGlobalProcs {
    std::mutex Lock;
    std::vector<TFindGlobalComponent> Procs;
};

TGlobalProcs& GlobalProcs()
{
    static TGlobalProcs procs;
    return procs;
}

} // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponent proc)
{
    TGlobalProcs& g = GlobalProcs();
    std::lock_guard guard(g.Lock);
    if (std::find(g.Procs.begin(), g.Procs.end(), proc) == g.Procs.end())
        g.Procs.push_back(proc);
}

void UnregisterFindGlobalComponentProc(TFindGlobalComponent proc)
{
    TGlobalProcs& g = GlobalProcs();
    std::lock_guard guard(g.Lock);
    g.Procs.erase(std::remove(g.Procs.begin(), g.Procs.end(), proc), g.Procs.end());
}

TComponent* FindGlobalComponent(const QString& name)
{
    // The functions are called on a copy, after the mutex is released. The mutex is not recursive,
    // so a function that registered or unregistered another during its call would otherwise lock
    // it twice.
    std::vector<TFindGlobalComponent> procs;
    {
        TGlobalProcs& g = GlobalProcs();
        std::lock_guard guard(g.Lock);
        procs = g.Procs;
    }
    for (TFindGlobalComponent proc : procs)
        if (TComponent* found = proc(name))
            return found;
    return nullptr;
}

} // namespace vcl
