// The picture loader of the image imports and its size limit.
#include "controls/UMiscUtils.h"

#include "imaging/UPictureEx.h"
#include "imaging/UPictureUtil.h"
#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"
#include "platform/text/StrUtil.h"

#include <climits>

int ImageLimitSize = INT_MAX;

namespace {

// The extension (without the dot) of the newest registration of the class; empty when none.
QString ExtensionOfClass(vcl::TGraphicClass graphicClass)
{
    const std::vector<vcl::TFileFormat> formats = vcl::RegisteredFileFormats();
    for (auto format = formats.rbegin(); format != formats.rend(); ++format)
        if (format->GraphicClass == graphicClass)
            return format->Extension;
    return {};
}

bool IsPhotoCDFile(const QString& fileName)
{
    const vcl::TGraphicClass photoCD = PhotoCDImport().PictureClass;
    const QString extension = photoCD ? ExtensionOfClass(photoCD) : QString();
    return !extension.isEmpty() && vcl::SameText(vcl::ExtractFileExt(fileName), u'.' + extension);
}

// The picture's file into Work; false when the Photo CD dialog was cancelled.
bool LoadWorkPicture(vcl::TComponent* owner, TPictureEx& work, const QString& fileName)
{
    if (IsPhotoCDFile(fileName)) {
        const auto& showDialog = PhotoCDImport().ShowDialog;
        return showDialog && showDialog(owner, fileName, work);
    }
    if (!LoadMetafileSpecial(&work, fileName))
        work.LoadFromFile(fileName);
    return true;
}

} // namespace

TPhotoCDImport& PhotoCDImport()
{
    static TPhotoCDImport import;
    return import;
}

bool LoadPictureFromFile(vcl::TComponent* owner, vcl::TPicture* picture, const QString& fileName)
{
    try {
        TPictureEx work;
        const bool taken = LoadWorkPicture(owner, work, fileName);
        work.SetImageID(fileName);
        if (work.Width() > ImageLimitSize || work.Height() > ImageLimitSize)
            ShrinkPicture(&work);
        picture->Assign(&work);
        return taken;
    } catch (const std::exception&) {
        throw vcl::Exception(QStringLiteral("イメージの読み込みに失敗しました"));
    }
}

bool LoadMetafileSpecial(vcl::TPicture*, const QString&)
{
    // Only the Windows 9x family needed the OLE picture fall-back; our platform is the NT family.
    return false;
}

void ShrinkPicture(TPictureEx* picture)
{
    const int width = picture->Width();
    const int height = picture->Height();
    if (width <= 0 || height <= 0)
        return;
    const int limit = std::max(ImageLimitSize, 1);
    const int fittedWidth = width >= height ? limit : std::max(vcl::MulDiv(width, limit, height), 1);
    const int fittedHeight = width >= height ? std::max(vcl::MulDiv(height, limit, width), 1) : limit;
    TSafetyBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(fittedWidth, fittedHeight);
    PrepareJPEGQuality(picture->Graphic(), fittedWidth, fittedHeight);
    bitmap.Canvas()->StretchDraw(vcl::TRect{0, 0, fittedWidth, fittedHeight}, picture->Graphic());
    picture->SetGraphic(&bitmap);
}
