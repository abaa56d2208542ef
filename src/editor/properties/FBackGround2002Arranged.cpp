// The background dialog's "複数画像を配置": "作成" lays the selected files into one picture
// of the background's size, in rows or at random, under the waiting window.

#include "editor/properties/FBackGround2002.h"

#include "editor/properties/FPreviewBackImage.h"
#include "editor/properties/FSelectArrangedImage.h"

#include "materials/FImageFileBrowser2004.h"

#include "controls/FWaiting.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/objects/UBackPosition.h"
#include "document/objects/ULOBackImage.h"
#include "foundation/UAppFrame.h"
#include "foundation/UModalPopup.h"
#include "foundation/UPhasedProgress.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"

#include <climits>

namespace {

// The arranged picture's resolution: the object's logical size at 180 pixels per inch.
constexpr int ArrangedPixelsPerInch = 180;
// Units per inch of the object's logical size: with 180 pixels per inch, 2540 units are 10 inches
// and become 1800 pixels.
constexpr int LogicalUnitsPerInch = 254;

} // namespace

// Shows the message itself when it fails, so a caller just returns. A single selected file is
// refused too.
bool TfrmBackGround2002::CheckMultiSelection() const
{
    if (FileBrowser->GetSelCount() >= 2)
        return true;
    InformMessage(QStringLiteral("複数の画像を選択してから<作成ボタン>を押してください"));
    return false;
}

void TfrmBackGround2002::MakeClicked()
{
    if (!CheckMultiSelection())
        return;
    // The vector owns the loaded pictures and has to live until MakeArrangedPicture returns,
    // because that method takes plain pointers.
    const std::vector<std::unique_ptr<TPictureEx>> owned = LoadSelectedPictures(*FileBrowser, INT_MAX, nullptr);
    MakeArrangedPicture(ArrangePicturesOf(owned));
}

void TfrmBackGround2002::MakeArrangedPicture(const std::vector<vcl::TPicture*>& pictures)
{
    // Without a background object there is neither a size to arrange for nor a target, so nothing
    // happens.
    if (!FImage)
        return;
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetHandleType(vcl::TBitmapHandleType::bmDIB);
    const int width = vcl::MulDiv(FImage->GetWidth(), ArrangedPixelsPerInch, LogicalUnitsPerInch);
    const int height = vcl::MulDiv(FImage->GetHeight(), ArrangedPixelsPerInch, LogicalUnitsPerInch);
    bitmap.SetSize(width, height);
    bitmap.Canvas()->Brush()->SetColor(vcl::clWhite);
    bitmap.Canvas()->FillRect(vcl::TRect{0, 0, width, height});
    {
        // The inner block closes the waiting window before the result goes into the background.
        // The progress is declared after the popup, so it is destroyed first, while its bar still
        // exists.
        TModalPopup popup(TfrmWaiting::StaticClassInfo(), vcl::crHourGlass, this);
        auto* waiting = static_cast<TfrmWaiting*>(popup.Form());
        TSTDPhasedProgress progress(waiting->ProgressBar1);
        // Repaints at once, because the arranging below runs without returning to the event loop.
        btnMake->repaint();
        if (rbArrangeTile->Checked())
            TLOArrangedImage::ArrangeTile(bitmap, nullptr, pictures, &progress, true);
        else
            TLOArrangedImage::ArrangeRandom(bitmap, nullptr, pictures, &progress);
    }
    TPictureEx picture;
    picture.Assign(&bitmap);
    TColorSpec* target = Target();
    target->ImageData()->SetPicture(&picture);
    // Runs after SetPicture, so that the clip is fitted to the new picture and not to the one it
    // replaces.
    FitClipToFace(*target->ImageData(), *FImage->GetFaceInfo());
    RefreshPreview();
}
