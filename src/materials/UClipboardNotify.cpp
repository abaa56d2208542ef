/*
 * Forwards the clipboard's change signal to a handler from the moment the component is loaded
 * until it is destroyed.
 */
#include "materials/UClipboardNotify.h"

#include <QClipboard>
#include <QGuiApplication>

VCL_DEFINE_CLASS(TClipboardNotify, "TClipboardNotify")

TClipboardNotify::TClipboardNotify(vcl::TComponent* owner) : vcl::TComponent(owner) {}

TClipboardNotify::~TClipboardNotify()
{
    // The connection has no receiver object for Qt to watch, so without this the lambda would call
    // a destroyed component.
    QObject::disconnect(FConnection);
}

void TClipboardNotify::Loaded()
{
    // Read before the inherited Loaded, which clears csLoading.
    const vcl::TComponentState state = ComponentState();
    vcl::TComponent::Loaded();
    if (!state.Contains(vcl::TComponentStateFlag::csLoading) || state.Contains(vcl::TComponentStateFlag::csDesigning)
        || FConnection)
        return;
    FConnection = QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, [this] { Change(); });
    Change();
}

void TClipboardNotify::Change()
{
    if (!OnChange)
        return;
    try {
        OnChange(this);
    } catch (...) {
        // A failing page must not stop the notifications of the others.
    }
}
