#include "materials/shell/MountsNotifier.h"

#include "materials/shell/InotifyWatch.h"

#include "platform/core/Exceptions.h"

#include <algorithm>

namespace {

// Entries that come, go or move.
constexpr uint32_t EntryChanges = 1;

} // namespace

TMountsNotifier::TMountsNotifier(const QString& gvfsFolder, std::function<void()> onChange)
    : FOnChange(std::move(onChange)), FMounts(QStringLiteral("/proc/self/mounts")), FGvfsFolder(gvfsFolder)
{
    if (FMounts.open(QIODevice::ReadOnly)) {
        FMountsNotifier = std::make_unique<QSocketNotifier>(FMounts.handle(), QSocketNotifier::Exception);
        QObject::connect(FMountsNotifier.get(), &QSocketNotifier::activated, FMountsNotifier.get(),
                         [this] { MountsChanged(); });
    } else {
        qWarning("%s: %s; mounts are not followed", qPrintable(FMounts.fileName()), qPrintable(FMounts.errorString()));
    }
    if (FGvfsFolder.isEmpty())
        return;
    try {
        FInotify = std::make_unique<TInotifyWatch>();
    } catch (const vcl::Exception& e) {
        qWarning("%s; GVfs mounts are not followed", qPrintable(e.Message()));
        return;
    }
    if (FInotify->EventsDescriptor() < 0)
        return;
    FGvfsNotifier = std::make_unique<QSocketNotifier>(FInotify->EventsDescriptor(), QSocketNotifier::Read);
    QObject::connect(FGvfsNotifier.get(), &QSocketNotifier::activated, FGvfsNotifier.get(), [this] { GvfsFolderChanged(); });
    WatchGvfsFolder();
}

TMountsNotifier::~TMountsNotifier() = default;

void TMountsNotifier::MountsChanged()
{
    WatchGvfsFolder();
    FOnChange();
}

void TMountsNotifier::WatchGvfsFolder()
{
    if (!FGvfsNotifier || !FGvfsNotifier->isEnabled())
        return;
    // The same folder keeps its watch; one made or mounted over since gets a new one.
    const int watch = FInotify->AddWatch(FGvfsFolder, TInotifyWatch::MaskOfFilter(EntryChanges));
    if (watch >= 0)
        FGvfsWatch = watch;
}

void TMountsNotifier::GvfsFolderChanged()
{
    std::vector<TInotifyWatch::TEvent> events;
    try {
        events = FInotify->TakeEvents();
    } catch (const vcl::Exception& e) {
        qWarning("%s; GVfs mounts are not followed", qPrintable(e.Message()));
        FGvfsNotifier->setEnabled(false);
        FGvfsWatch = -1;
        return;
    }
    const auto endsWatch = [this](const TInotifyWatch::TEvent& event) {
        return event.Watch == FGvfsWatch && TInotifyWatch::EndsWatch(event);
    };
    if (std::any_of(events.begin(), events.end(), endsWatch))
        FGvfsWatch = -1;
    if (!events.empty())
        FOnChange();
}
