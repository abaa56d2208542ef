#include "platform/ui/SystemSettingChange.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>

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

// Qt tells the windows alone that the platform's theme changed: this filter of the
// application tells each control inside the window that listens.
class TThemeChangeForwarder : public QObject {
public:
    explicit TThemeChangeForwarder(QObject* application) : QObject(application) { application->installEventFilter(this); }

    void Listen(QWidget& control)
    {
        if (FControls.contains(&control))
            return;
        FControls.insert(&control);
        connect(&control, &QObject::destroyed, this, [this, control = &control] { FControls.remove(control); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ThemeChange && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
            const QSet<QWidget*> controls = FControls;
            for (QWidget* control : controls) {
                if (control != watched && FControls.contains(control) && control->window() == watched) {
                    QEvent change(QEvent::ThemeChange);
                    QCoreApplication::sendEvent(control, &change);
                }
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QSet<QWidget*> FControls;
};

TThemeChangeForwarder* Forwarder()
{
    static QPointer<TThemeChangeForwarder> forwarder;
    if (!forwarder && QCoreApplication::instance())
        forwarder = new TThemeChangeForwarder(QCoreApplication::instance());
    return forwarder;
}

bool IsSystemSettingChange(const QEvent& event)
{
    return event.type() == QEvent::ThemeChange || event.type() == QEvent::StyleChange;
}

} // namespace

void PostOnSystemSettingChange(QWidget& control, const QEvent& event, std::function<void()> action)
{
    if (TThemeChangeForwarder* forwarder = Forwarder())
        forwarder->Listen(control);
    if (!IsSystemSettingChange(event) || control.findChild<QObject*>(QLatin1String(PendingName), Qt::FindDirectChildrenOnly))
        return;
    new TPendingSettingChange(control, std::move(action));
}

} // namespace vcl
