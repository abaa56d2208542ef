/*
 * Turns a list of pictures into JPEG files beside their sources and writes an HTML index of them.
 * ConvertFiles and ConvertTemplates only collect the source names and choose a loader; Convert
 * does the rest for each source in turn: load, scale, name, save and note an index line. The index
 * is written after the last picture. An exception on the way ends the whole run, and the JPEG
 * files saved up to then stay on disk without a new index.
 */
#include "materials/FSaveImage.h"

#include "materials/SaveImageIndex.h"
#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"

#include "document/label/ULabelData.h"
#include "imaging/UPictureEx.h"
#include "imaging/UPictureUtil.h"

#include "controls/FormParts.h"

#include "foundation/UGeometry.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/Edit.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/UpDown.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QSet>

namespace {

const QString IndexName = QStringLiteral("00.html");

QString BaseNameOf(const QString& fileName)
{
    // "rose.bmp" with any folder in front gives "rose".
    return vcl::ChangeFileExt(vcl::ExtractFileName(fileName), QString());
}

bool Exists(const QString& fileName)
{
    return QFileInfo::exists(vcl::ToNativePath(fileName));
}

QString Key(const QString& fileName)
{
    // For comparing only: with the case folded, "Rose.JPG" and "rose.jpg" count as the same file.
    // Output paths keep their own case.
    return vcl::ToNativePath(fileName).toLower();
}

// Folder + Base + ".jpg"; when that exists, Base + "s.jpg" (an earlier output, replaced),
// with one more "s" as long as the name is one of the sources.
QString OutputPath(const QString& folder, const QString& base, const QSet<QString>& sources)
{
    QString path = folder + base + QStringLiteral(".jpg");
    // With source rose.bmp the first run writes rose.jpg. The second finds that file and writes
    // roses.jpg, and the third replaces roses.jpg.
    if (!Exists(path) && !sources.contains(Key(path)))
        return path;
    QString name = base + QLatin1Char('s');
    // Tests the sources alone, not the disk, which is what lets an earlier output be replaced. If
    // rose.jpg and roses.jpg are both sources, rose.jpg is converted to rosess.jpg. The set is
    // finite, so the loop ends.
    while (sources.contains(Key(folder + name + QStringLiteral(".jpg"))))
        name += QLatin1Char('s');
    return folder + name + QStringLiteral(".jpg");
}

// The picture at its own size: a JPEG as it is, any other on white.
void OwnSizeJPEG(TPictureEx& picture, vcl::TJPEGImage& jpeg)
{
    // A JPEG skips the drawing and compressing below and so avoids a second lossy encoding.
    if (auto* source = dynamic_cast<vcl::TJPEGImage*>(picture.Graphic())) {
        jpeg.Assign(source);
        return;
    }
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(picture.Width(), picture.Height());
    // JPEG has no transparency: where the graphic leaves pixels undrawn, the white laid down first
    // shows.
    bitmap.Canvas()->Brush()->SetColor(vcl::clWhite);
    bitmap.Canvas()->FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    bitmap.Canvas()->Draw(0, 0, picture.Graphic());
    jpeg.Assign(&bitmap);
    jpeg.Compress();
}

void WriteIndex(const QString& fileName, const QStringList& lines)
{
    QFile file(vcl::ToNativePath(fileName));
    // Write is tried only on an opened file, and both failures raise the same error. Truncate
    // drops the index of an earlier run.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ImageIndexFile(lines)) < 0)
        throw vcl::EFCreateError(QStringLiteral("ファイル %1 を作成できません。").arg(fileName));
}

} // namespace

VCL_DEFINE_CLASS(TframeSaveImage, "TframeSaveImage")

TframeSaveImage::TframeSaveImage(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("frameSaveImage"));
    resize(140, 66);
    btnConvert = AddCaptionedControl<vcl::TSpeedButton>(this, this, QStringLiteral("btnConvert"), QStringLiteral("変換"),
                                                        {4, 4, 41, 21});
    edSize = AddControl<vcl::TEdit>(this, this, QStringLiteral("edSize"), {4, 32, 56, 21});
    // 0 stands for each picture's own size, so that is what the frame starts with.
    edSize->SetText(QStringLiteral("0"));
    UpDown1 = new vcl::TUpDown(this);
    UpDown1->SetName(QStringLiteral("UpDown1"));
    UpDown1->SetMax(10000);
    UpDown1->SetAssociate(edSize);
}

TframeSaveImage::~TframeSaveImage() = default;

int TframeSaveImage::ImageSize() const
{
    return UpDown1->Position();
}

void TframeSaveImage::ConvertFiles(TImageIDList* idList, const vcl::TStrings* files)
{
    QStringList sources;
    for (int i = 0; i < files->Count(); ++i)
        sources << files->Strings(i);
    Convert(idList, sources, [this](const QString& source, TImageIDList* ids, TPictureEx& picture, QString& baseName) {
        LoadFile(source, ids, picture, baseName);
    });
}

void TframeSaveImage::ConvertTemplates(TImageIDList* idList, TTemplateList* templates)
{
    // Hands the list to LoadTemplate, since a loader receives only a source name. The previous
    // value comes back on return and also when Convert raises.
    const QScopedValueRollback using_(TemplateList, templates);
    QStringList sources;
    for (int i = 0; i < templates->GetCount(); ++i)
        sources << templates->GetItem(i)->FileName;
    Convert(idList, sources, [this](const QString& source, TImageIDList* ids, TPictureEx& picture, QString& baseName) {
        LoadTemplate(source, ids, picture, baseName);
    });
}

void TframeSaveImage::LoadFile(const QString& source, TImageIDList* idList, TPictureEx& picture, QString& baseName) const
{
    picture.LoadFromFile(source);
    // baseName arrives empty from Convert, so both a null list and a file without an ID end in the
    // fallback below.
    if (idList)
        baseName = idList->FindIDByFile(source);
    // A file the list does not know is named by its file name.
    if (baseName.isEmpty())
        baseName = BaseNameOf(source);
}

void TframeSaveImage::LoadTemplate(const QString& source, TImageIDList* idList, TPictureEx& picture,
                                   QString& baseName) const
{
    // The source name is all that arrives here, so the entry is looked up again for its sheet and
    // face numbers.
    const TTemplateInfo* entry = nullptr;
    for (int i = 0; i < TemplateList->GetCount(); ++i)
        if (TemplateList->GetItem(i)->FileName == source)
            entry = TemplateList->GetItem(i);
    // Picture and name stay empty, and Convert passes over the source.
    if (!entry)
        return;
    LoadPreviewFromFile(entry->FileName, entry->SheetNo, entry->FaceNo, picture);
    if (idList)
        baseName = idList->FindIDByTemplate(*entry);
    if (baseName.isEmpty())
        baseName = BaseNameOf(source);
}

void TframeSaveImage::Convert(TImageIDList* idList, const QStringList& sources, const TLoader& loader)
{
    // All sources are collected before the first output is written, so an early picture's output
    // cannot land on a source that is still to be read.
    QSet<QString> sourceKeys;
    for (const QString& source : sources)
        sourceKeys.insert(Key(source));
    // Read once, so that the whole run uses one size.
    const int size = ImageSize();
    QStringList lines;
    for (const QString& source : sources) {
        // New for each source: a loader may leave both untouched, and nothing of the previous
        // picture may show through then.
        TPictureEx picture;
        QString baseName;
        loader(source, idList, picture, baseName);
        // A template face without stored preview has nothing to convert.
        if (!picture.Graphic() || picture.Graphic()->Empty())
            continue;
        vcl::TJPEGImage jpeg;
        if (size <= 0) {
            OwnSizeJPEG(picture, jpeg);
        } else {
            // The size bounds both edges and the proportions stay: 1600 x 1200 with size 400 gives
            // 400 x 300.
            const vcl::TRect fitted = AspectFitRect({0, 0, picture.Width(), picture.Height()}, size, size);
            PictureToJPEG(&picture, &jpeg, fitted.Right - fitted.Left, fitted.Bottom - fitted.Top, vcl::clNone,
                          vcl::clNone, true);
        }
        const QString output = OutputPath(vcl::ExtractFilePath(source), baseName, sourceKeys);
        jpeg.SaveToFile(output);
        // Added only once the file is saved, so the index lists no output that failed. The entry
        // shows the plain base name even where OutputPath added an "s" to the file's name.
        lines << ImageIndexLine(baseName, vcl::ToNativePath(output));
    }
    // With nothing converted, an existing index is left alone. At least one line also means at
    // least one source, so first() has an element to return.
    if (!lines.isEmpty())
        WriteIndex(vcl::ExtractFilePath(sources.first()) + IndexName, lines);
}
