/*
 * Keeps numbered callbacks and the last seen list of printer names in one function-local static.
 * When the application becomes active, a fresh list is compared with the stored one; a difference
 * goes to PrinterListChanged, which stores the new list and then runs the callbacks. Nothing here
 * takes a lock.
 */
#include "platform/printing/PrinterListChanges.h"

#include "platform/printing/Spooler.h"

#include <QGuiApplication>
#include <QStringList>

#include <map>

namespace vcl {

namespace {

struct TPrinterListState {
    std::map<int, std::function<void()>> Listeners;
    int NextId = 1;
    QStringList Seen; // names, then the default
    bool Watching = false;
};

TPrinterListState& State()
{
    static TPrinterListState state;
    return state;
}

QStringList CurrentList()
{
    QStringList names;
    for (const TPrinterEntry& entry : InstalledPrinters())
        names.append(entry.Device);
    const QStringList defaults = EnumDefaultPrinters();
    // Appended even when there is no default, so the last element is the default's place and a
    // change of default alone makes two lists differ.
    names.append(defaults.isEmpty() ? QString() : defaults.front());
    return names;
}

} // namespace

int AddPrinterListListener(std::function<void()> listener)
{
    const int id = State().NextId++;
    State().Listeners.emplace(id, std::move(listener));
    return id;
}

void RemovePrinterListListener(int id)
{
    State().Listeners.erase(id);
}

void PrinterListChanged()
{
    State().Seen = CurrentList();
    // A listener may remove itself or others: walk a copy.
    const std::map<int, std::function<void()>> listeners = State().Listeners;
    // The copy also keeps a callback alive while it erases itself. Those removed during the round
    // are skipped, and those added during it wait for the next.
    for (const auto& [id, listener] : listeners)
        if (State().Listeners.count(id))
            listener();
}

void WatchPrinterList()
{
    if (State().Watching || !qApp)
        return;
    State().Watching = true;
    State().Seen = CurrentList();
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, [](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && CurrentList() != State().Seen)
            PrinterListChanged();
    });
}

} // namespace vcl
