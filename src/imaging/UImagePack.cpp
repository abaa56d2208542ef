// The image pack contract: rectangles and their parts, drawing, notifications and
// the shared error picture.
#include "imaging/UImagePack.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Text.h"
#include "platform/pictures/Picture.h"

#include <QCoreApplication>

const vcl::TClassInfo& TImagePack::StaticClassInfo()
{
    // OnChange is the only property published at this level.
    static const vcl::TClassInfo info(std::in_place_type<TImagePack>, QStringLiteral("TImagePack"), [](auto& b) {
        b.Event(QStringLiteral("OnChange"), &TImagePack::OnChange);
    });
    return info;
}

namespace {

// The line break inside the text makes two lines, which is why both measuring and drawing use the
// multi-line formats of DrawText.
const QString ErrorPictureText = QStringLiteral("イメージ処理\r\nエラー");
constexpr uint32_t ErrorTextFormat = vcl::DT_CENTER | vcl::DT_NOCLIP | vcl::DT_NOPREFIX;

// Shared by all packs. GetErrorPicture fills it on first use.
std::unique_ptr<vcl::TPicture> ErrorPicture;

// The error text measured on a white bitmap canvas with a red font.
vcl::TRect MeasureErrorText()
{
    TSafetyBitmap scratch;
    vcl::TCanvas& canvas = *scratch.Canvas();
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.Font()->SetColor(vcl::clRed);
    vcl::TRect rect;
    // DT_CALCRECT only computes the rectangle and draws nothing. The other flags are the ones used
    // for drawing, so the measured size fits the drawn text.
    vcl::DrawText(canvas.Handle(), ErrorPictureText, rect, vcl::DT_CALCRECT | ErrorTextFormat);
    return rect;
}

std::unique_ptr<vcl::TPicture> MakeErrorPicture()
{
    const vcl::TRect measured = MeasureErrorText();
    // Moved to the origin, because only the size matters: a measured {-20, 0, 20, 24} would become
    // {0, 0, 40, 24}.
    const vcl::TRect bounds{0, 0, measured.Right - measured.Left, measured.Bottom - measured.Top};
    TSafetyBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(bounds.Right, bounds.Bottom);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect(bounds);
    canvas.Font()->SetColor(vcl::clRed);
    // DrawText takes a rectangle it may change, so it gets a copy of the constant bounds.
    vcl::TRect textRect = bounds;
    vcl::DrawText(canvas.Handle(), ErrorPictureText, textRect, ErrorTextFormat);
    auto picture = std::make_unique<vcl::TPicture>();
    picture->SetGraphic(&bitmap);
    return picture;
}

} // namespace

TImagePack::TImagePack(vcl::TComponent* owner) : TComponent(owner), FBroadcaster(this)
{
}

TImagePack::~TImagePack() = default;

bool TImagePack::GetInterface(const vcl::TGUID& iid, void** out)
{
    return vcl::AnswerInterfaces<IBroadcaster>(&FBroadcaster, iid, out) || inherited::GetInterface(iid, out);
}

void TImagePack::Changed()
{
    // Listeners hear of the change before the OnChange handler runs.
    FBroadcaster.Broadcast(this, NID_ImagePackChanged);
    if (OnChange)
        OnChange(this);
}

void TImagePack::Changing()
{
    FBroadcaster.Broadcast(this, NID_ImagePackChanging);
}

void TImagePack::SetCount(int)
{
    // A pack whose count can be set has to override this.
    throw EImagePack(QStringLiteral("Cannot set count of ImagePack"));
}

void TImagePack::SetImageRect(int, const vcl::TRect&)
{
    // The four part setters below end here, so they raise as well until a pack overrides this
    // method.
    throw EImagePack(QStringLiteral("Cannot set ImageRect of ImagePack"));
}

int TImagePack::GetImageLeft(int index)
{
    return GetImageRect(index).Left;
}

void TImagePack::SetImageLeft(int index, int value)
{
    vcl::TRect rect = GetImageRect(index);
    // Moves the rectangle and keeps its width: {10, 0, 42, 32} with the value 50 becomes {50, 0,
    // 82, 32}.
    vcl::OffsetRect(rect, value - rect.Left, 0);
    SetImageRect(index, rect);
}

int TImagePack::GetImageTop(int index)
{
    return GetImageRect(index).Top;
}

void TImagePack::SetImageTop(int index, int value)
{
    vcl::TRect rect = GetImageRect(index);
    vcl::OffsetRect(rect, 0, value - rect.Top);
    SetImageRect(index, rect);
}

int TImagePack::GetImageWidth(int index)
{
    const vcl::TRect rect = GetImageRect(index);
    return rect.Right - rect.Left;
}

void TImagePack::SetImageWidth(int index, int value)
{
    vcl::TRect rect = GetImageRect(index);
    // The left edge stays and the right one moves: {10, 0, 42, 32} with the value 20 becomes {10,
    // 0, 30, 32}.
    rect.Right = rect.Left + value;
    SetImageRect(index, rect);
}

int TImagePack::GetImageHeight(int index)
{
    const vcl::TRect rect = GetImageRect(index);
    return rect.Bottom - rect.Top;
}

void TImagePack::SetImageHeight(int index, int value)
{
    vcl::TRect rect = GetImageRect(index);
    rect.Bottom = rect.Top + value;
    SetImageRect(index, rect);
}

void TImagePack::Draw(vcl::TCanvas& canvas, int x, int y, int index)
{
    vcl::TRect rect = GetImageRect(index);
    // Keeps the size and moves the top left corner to (x, y), so {32, 0, 64, 32} drawn at (5, 5)
    // fills {5, 5, 37, 37}.
    vcl::OffsetRect(rect, x - rect.Left, y - rect.Top);
    StretchDraw(canvas, rect, index);
}

void TImagePack::StretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index)
{
    vcl::TPicture picture;
    // GetImage catches a failed load, so painting goes on and the error picture appears, scaled
    // into the rectangle.
    GetImage(picture, index);
    canvas.StretchDraw(rect, picture.Graphic());
}

void TImagePack::TileDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, int index)
{
    const int width = GetImageWidth(index);
    const int height = GetImageHeight(index);
    // The size is also the step of the loops below, which would never end with a step of 0.
    if (width <= 0 || height <= 0)
        return;
    for (int top = rect.Top; top < rect.Bottom; top += height) {
        // Over a width of 100 with cells of 32, the cells start at 0, 32, 64 and 96, and the last
        // one reaches 128.
        for (int left = rect.Left; left < rect.Right; left += width) {
            const vcl::TRect cell{left, top, left + width, top + height};
            // StretchDraw may have to produce the image, so hidden cells are sorted out before it
            // is called.
            if (vcl::RectVisible(canvas.SourceHandle(), cell))
                StretchDraw(canvas, cell, index);
        }
    }
}

bool TImagePack::InvalidIndex(int index)
{
    // With a count of 0 every index is invalid.
    return index < 0 || index >= GetCount();
}

bool TImagePack::GetImage(vcl::TPicture& picture, int index)
{
    try {
        DoGetImage(picture, index);
        return true;
    } catch (const std::exception&) {
        // Replaces whatever DoGetImage had put into the picture before it raised.
        picture.Assign(GetErrorPicture());
        return false;
    }
}

vcl::TPicture* TImagePack::GetErrorPicture()
{
    if (!ErrorPicture) {
        ErrorPicture = MakeErrorPicture();
        // Qt runs this routine while the application object is being destroyed, so the picture is
        // freed then and does not wait for the destruction of static objects. The pointer returned
        // below stays owned here, and callers must not delete it.
        qAddPostRoutine([] { ErrorPicture.reset(); });
    }
    return ErrorPicture.get();
}
