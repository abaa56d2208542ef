#pragma once
// TClipboardNotify: tells its form whenever the clipboard's content changes, so that a
// clipboard page can show the picture on it. It follows the clipboard once its form has
// loaded it, and fires once at that moment for what the clipboard already holds; one made
// in code and never loaded stays silent. An exception from the handler is swallowed.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QMetaObject>

class TClipboardNotify : public vcl::TComponent {
    VCL_CLASS(TClipboardNotify, vcl::TComponent)

    explicit TClipboardNotify(vcl::TComponent* owner);
    ~TClipboardNotify() override;

    // When its form loaded it (not while designing): joins the clipboard's notifications
    // and fires at once.
    void Loaded() override;

    vcl::TNotifyEvent OnChange;

private:
    void Change();

    QMetaObject::Connection FConnection;
};
