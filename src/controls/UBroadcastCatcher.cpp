/*
 * Narrows a stream of broadcast notifications to one ID and passes the matches on as an event. The
 * constructor gives a TListener a lambda that leads to CatchNotify, Attach connects that listener
 * to a broadcaster, and SetGUID parses the ID that CatchNotify compares with. The class info
 * publishes GUID and OnCatch, so a form stream can set both.
 */
#include "controls/UBroadcastCatcher.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"

namespace {

// The registry text form of a GUID, as the class library's conversion reads it.
vcl::TGUID StringToGUID(const QString& text)
{
    const QByteArray latin = text.toLatin1();
    const std::optional<vcl::TGUID> guid = vcl::TryParseGuid(std::string_view(latin.constData(), latin.size()));
    if (!guid)
        throw vcl::EConvertError(QStringLiteral("'%1' は有効な GUID 値ではありません").arg(text));
    return *guid;
}

// Forms read broadcast catchers from their streams.
[[maybe_unused]] const bool BroadcastCatcherRegistered = [] {
    vcl::RegisterClass(TBroadcastCatcher::StaticClassInfo());
    return true;
}();

} // namespace

const vcl::TClassInfo& TBroadcastCatcher::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TBroadcastCatcher>, QStringLiteral("TBroadcastCatcher"), [](auto& p) {
        p.String(QStringLiteral("GUID"), &TBroadcastCatcher::GUID, &TBroadcastCatcher::SetGUID);
        p.Event(QStringLiteral("OnCatch"), &TBroadcastCatcher::OnCatch);
    });
    return info;
}

// The lambda captures this, so the listener must not outlive the catcher; holding it in FListener
// ties the two lifetimes together.
TBroadcastCatcher::TBroadcastCatcher(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      FListener(std::make_unique<TListener>([this](vcl::TObject* sender, const vcl::TGUID& id) { CatchNotify(sender, id); }))
{
}

TBroadcastCatcher::~TBroadcastCatcher() = default;

void TBroadcastCatcher::SetGUID(const QString& guid)
{
    if (guid == FGUID)
        return;
    FGUID = guid;
    FCatchID = guid.isEmpty() ? vcl::TGUID{} : StringToGUID(guid);
}

void TBroadcastCatcher::Attach(IBroadcaster* broadcaster)
{
    FListener->Attach(broadcaster);
}

void TBroadcastCatcher::CatchNotify(vcl::TObject* sender, const vcl::TGUID& id)
{
    // OnCatch may be unassigned, hence the test before the call.
    if (OnCatch && id == FCatchID)
        OnCatch(sender);
}
