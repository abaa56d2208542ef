#pragma once
// TScreen: the application's view of its forms and of the display: which form and
// which control are active, the primary screen's size, and the screen cursor that
// overrides every control's own cursor while it is not crDefault.

#include "platform/core/Component.h"
#include "platform/ui/Cursor.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Events.h"

class QWindow;

namespace vcl {

class TCustomForm;

class TScreen : public TComponent {
    VCL_CLASS(TScreen, TComponent)

    explicit TScreen(TComponent* owner);
    ~TScreen() override;

    // The form whose window was activated last; it stays while a window that is not a form
    // (a message box) or another application is active.
    TCustomForm* ActiveForm() const { return FActiveForm; }
    // The widget that has the keyboard focus.
    QWidget* ActiveControl() const { return FActiveControl; }
    // The forms alive, in creation order.
    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const;
    // The primary screen's size in pixels, and its logical resolution.
    int Width() const;
    int Height() const;
    int PixelsPerInch() const;

    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor cursor);

    // The cursor shown for a cursor number: one the program installed under that number,
    // else the predefined cursor (CursorToQt). Installing replaces an earlier one.
    QCursor Cursors(TCursor index) const;
    void SetCursors(TCursor index, const QCursor& cursor);

    TNotifyEvent OnActiveFormChange;
    TNotifyEvent OnActiveControlChange;

    // Forms enter the list when they are created and leave it when they are freed.
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);

private:
    void FocusChanged(QWidget* now);
    void ActiveWindowChanged(QWindow* window);

    std::unique_ptr<QObject> FConnections;  // the Qt signals end with it
    std::vector<TCustomForm*> FForms;
    TCustomForm* FActiveForm = nullptr;
    QPointer<QWidget> FActiveControl;
    TCursor FCursor = crDefault;
    bool FOverridesCursor = false;
    std::map<TCursor, QCursor> FCursors;
};

// The one screen object, created and freed with the application object.
extern TScreen* Screen;

// The cursor shown for a cursor number: the screen's (TScreen::Cursors) while there is a
// screen, else the predefined one.
QCursor ScreenCursor(TCursor cursor);

} // namespace vcl
