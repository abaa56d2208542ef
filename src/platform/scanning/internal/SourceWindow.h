#pragma once
// The source's window: the device's options, one editor each (named as the option), in
// the device's groups, and the buttons "スキャン" and "閉じる", which post the source's
// notice with MSG_XFERREADY and MSG_CLOSEDSREQ to the parent window; the close box asks
// as "閉じる" does. A change is set on the device at once, and every editor then shows
// the device's value and whether the option is active.

#include "platform/scanning/internal/SaneSource.h"
#include "platform/ui/Messages.h"

#include <QWidget>

#include <vector>

namespace vcl::scanning {

// The message the source posts: wParam the source's Id, lParam the TWAIN message.
constexpr uint32_t SourceNoticeMessage = WM_APP + 0x0100;

class TSourceWindow : public QWidget {
public:
    TSourceWindow(TSaneSource& source, const QString& title, HWND parent, TW_UINT32 sourceId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct TEditor {
        int Option;
        QWidget* Widget;
    };

    QWidget* MakeEditor(int option, const SANE_Option_Descriptor& descriptor);
    void SetValue(int option, void* value);
    void Refresh();
    void Notify(TW_UINT16 message) const;

    TSaneSource& FSource;
    HWND FParent;
    TW_UINT32 FSourceId;
    std::vector<TEditor> FEditors;
};

} // namespace vcl::scanning
