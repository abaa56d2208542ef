#include "materials/ClipboardPictureBox.h"

#include "materials/UClipboardNotify.h"

#include "foundation/UGeometry.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/Clipboard.h"


VCL_DEFINE_CLASS(TClipboardPictureBox, "TClipboardPictureBox")

TClipboardPictureBox::TClipboardPictureBox(vcl::TComponent* owner)
    : vcl::TPaintBox(owner), FPicture(std::make_unique<vcl::TPicture>())
{
    auto* notify = new TClipboardNotify(this);
    notify->OnChange = [this](vcl::TObject*) { ClipboardChanged(); };
    // The box is made in code: loading the notifier joins it to the clipboard, which
    // hands over the picture already there at once.
    notify->Loading();
    notify->Loaded();
}

TClipboardPictureBox::~TClipboardPictureBox() = default;

bool TClipboardPictureBox::HasPicture() const
{
    return FPicture->Graphic() && !FPicture->Graphic()->Empty();
}

void TClipboardPictureBox::ClipboardChanged()
{
    vcl::TPicture picture;
    try {
        picture.Assign(vcl::Clipboard());
    } catch (const vcl::Exception&) {
        // Nothing the picture classes read: the box keeps what it shows.
        return;
    }
    FPicture->Assign(&picture);
    update();
}

void TClipboardPictureBox::Paint()
{
    vcl::TPaintBox::Paint();
    if (!HasPicture())
        return;
    Canvas()->StretchDraw(AspectFitRect({0, 0, FPicture->Width(), FPicture->Height()}, width(), height()),
                          FPicture->Graphic());
}
