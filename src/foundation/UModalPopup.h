#pragma once
// Shows a form as if it were modal while a long operation runs in the caller's code:
// every other window of the application is disabled and a given cursor is set until
// the popup is freed.

#include "platform/ui/Cursor.h"
#include "platform/ui/Form.h"
#include "platform/ui/TaskWindows.h"

#include <QPointer>

#include <memory>

class TModalPopup : public vcl::TObject {
    VCL_CLASS(TModalPopup, vcl::TObject)

    // FormClass must describe a form class.
    TModalPopup(const vcl::TClassInfo& formClass, vcl::TCursor cursor, vcl::TComponent* owner);
    ~TModalPopup() override;

    vcl::TCustomForm* Form() const { return FForm.get(); }

private:
    void Restore();

    QPointer<QWidget> FSavedActiveWindow;
    vcl::TTaskWindowList FDisabledWindows;
    std::unique_ptr<vcl::TCustomForm> FForm;
    vcl::TCursor FSavedCursor;
};
