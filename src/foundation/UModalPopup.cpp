#include "foundation/UModalPopup.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Screen.h"

#include <QApplication>

VCL_DEFINE_CLASS(TModalPopup, "TModalPopup")

TModalPopup::TModalPopup(const vcl::TClassInfo& formClass, vcl::TCursor cursor, vcl::TComponent* owner)
    : FSavedActiveWindow(QApplication::activeWindow()),
      FSavedCursor(vcl::Screen ? vcl::Screen->Cursor() : vcl::crDefault)
{
    if (vcl::Screen)
        vcl::Screen->SetCursor(cursor);
    FDisabledWindows = vcl::DisableTaskWindows(nullptr);
    try {
        std::unique_ptr<vcl::TObject> made(formClass.CreateInstance(owner));
        auto* form = dynamic_cast<vcl::TCustomForm*>(made.get());
        if (!form)
            throw vcl::EInvalidOperation(QStringLiteral("%1 is not a form class").arg(formClass.ClassName()));
        made.release();
        FForm.reset(form);
        FForm->Show();
        FForm->repaint();
    } catch (...) {
        Restore();
        throw;
    }
}

TModalPopup::~TModalPopup()
{
    Restore();
}

void TModalPopup::Restore()
{
    vcl::EnableTaskWindows(FDisabledWindows);
    FDisabledWindows.clear();
    FForm.reset();
    if (FSavedActiveWindow) {
        FSavedActiveWindow->raise();
        FSavedActiveWindow->activateWindow();
    }
    if (vcl::Screen)
        vcl::Screen->SetCursor(FSavedCursor);
}
