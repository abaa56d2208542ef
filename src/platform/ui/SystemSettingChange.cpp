#include "platform/ui/SystemSettingChange.h"

#include <QEvent>

namespace vcl {

namespace {

// The name of the action waiting for a control.
const char* const PendingName = "PendingSystemSettingChange";

// The action waiting for one control; a child of the control, so that it goes with it.
class TPendingSettingChange : public QObject {
public:
    TPendingSettingChange(QWidget& control, std::function<void()> action) : QObject(&control), FAction(std::move(action))
    {
        setObjectName(QLatin1String(PendingName));
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Gone from the control's children at once, so that a later change posts anew.
                setObjectName(QString());
                deleteLater();
                const std::function<void()> action = std::move(FAction);
                action();
            },
            Qt::QueuedConnection);
    }

private:
    std::function<void()> FAction;
};

bool IsSystemSettingChange(const QEvent& event)
{
    return event.type() == QEvent::ThemeChange || event.type() == QEvent::StyleChange;
}

} // namespace

void PostOnSystemSettingChange(QWidget& control, const QEvent& event, std::function<void()> action)
{
    if (!IsSystemSettingChange(event) || control.findChild<QObject*>(QLatin1String(PendingName), Qt::FindDirectChildrenOnly))
        return;
    new TPendingSettingChange(control, std::move(action));
}

} // namespace vcl
