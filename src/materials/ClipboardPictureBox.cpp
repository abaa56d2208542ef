#include "materials/ClipboardPictureBox.h"

#include "foundation/UGeometry.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

VCL_DEFINE_CLASS(TClipboardPictureBox, "TClipboardPictureBox")

TClipboardPictureBox::TClipboardPictureBox(vcl::TComponent* owner)
    : vcl::TPaintBox(owner), FPicture(std::make_unique<vcl::TPicture>())
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });
    ClipboardChanged();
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
