#pragma once
// TClipboardPictureBox: the clipboard tab of the picture dialogs. It follows the clipboard
// (TClipboardNotify): whenever the clipboard holds a picture the box takes it and
// shows it fitted into itself; a clipboard without one leaves the last picture shown.

#include "platform/ui/PaintBox.h"

#include <memory>

namespace vcl {
class TPicture;
}

class TClipboardPictureBox : public vcl::TPaintBox {
    Q_OBJECT
    VCL_CLASS(TClipboardPictureBox, vcl::TPaintBox)

    // Takes the clipboard's picture at once.
    explicit TClipboardPictureBox(vcl::TComponent* owner);
    ~TClipboardPictureBox() override;

    const vcl::TPicture& Picture() const { return *FPicture; }
    bool HasPicture() const;
    void ClipboardChanged();

protected:
    void Paint() override;

private:
    std::unique_ptr<vcl::TPicture> FPicture;
};
