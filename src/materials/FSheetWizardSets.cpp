// The matching-set wizard's sets: reading them, whether a paper can take one, the templates
// of its faces, applying them and the set thumbnail.
#include "materials/FSheetWizard.h"

#include "materials/FWizardDesign.h"
#include "materials/UWizardInfo.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "imaging/UPictureEx.h"
#include "imaging/UScaler.h"

#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Region.h"
#include "platform/text/IniFiles.h"
#include "platform/text/MathUtil.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <climits>

namespace {

// The keys of Prefix + Suffix, or of Prefix when that section has none.
QStringList SetFiles(const vcl::TMemIniFile& wizard, const QString& prefix, const QString& suffix)
{
    const QStringList files = wizard.ReadSection(prefix + suffix);
    return files.isEmpty() ? wizard.ReadSection(prefix) : files;
}

QString PurposeOfFace(const TPaperInfo& paper, int n)
{
    // The ID starts empty, so a face for which no purpose is written yields an empty ID and not a
    // leftover one.
    QString id;
    paper.GetFacePurpose(n, id);
    return id;
}

bool FileExists(const QString& path)
{
    // Only a regular file counts; a folder of that name does not.
    return QFileInfo(vcl::ToNativePath(path)).isFile();
}

} // namespace

QString TemplateFolderOfPurpose(TWizardInfo& info, const QString& purposeID)
{
    // The two lists run in parallel: the folder at position i belongs to the purpose at position
    // i. The loop ends with the shorter list, so a purpose without a folder counterpart gives an
    // empty result.
    const vcl::TStringList& purposes = *info.GetList(QStringLiteral("Purpose"));
    const vcl::TStringList& folders = *info.GetList(QStringLiteral("Folder"));
    for (int i = 0; i < purposes.Count() && i < folders.Count(); ++i)
        if (purposes.Strings(i) == purposeID)
            return folders.Strings(i);
    return {};
}

void TSheetWizardSets::Read(const vcl::TMemIniFile& wizard)
{
    // Reading again replaces the earlier entries, which also ends the life of pointers obtained
    // from EntryOf.
    FEntries.clear();
    for (const QString& line : wizard.ReadSectionValues(QStringLiteral("SheetWizard.Purpose"))) {
        // A line has the form ID=Prefix. Position -1 (no equals sign) and 0 (no ID) are skipped.
        // "A=B" gives purpose A with the files of sections "B.Landscape" and "B.Portrait", or of
        // "B" for whichever of these is empty.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString prefix = line.mid(equals + 1);
        FEntries.push_back({line.left(equals), SetFiles(wizard, prefix, QStringLiteral(".Landscape")),
                            SetFiles(wizard, prefix, QStringLiteral(".Portrait"))});
    }
}

int TSheetWizardSets::Count() const
{
    if (FEntries.empty())
        return 0;
    // The start value is larger than any list, and the return above keeps it from being cast to
    // int. Lists of 5 and 4 files in one entry and 6 and 6 in another give 4 sets; a single empty
    // list gives 0. A set number below the result is therefore a valid index into every list.
    qsizetype shortest = LLONG_MAX;
    for (const TEntry& entry : FEntries)
        shortest = std::min({shortest, entry.Landscape.size(), entry.Portrait.size()});
    return static_cast<int>(shortest);
}

int TSheetWizardSets::DesignGenre(int set, const vcl::TMemIniFile& wizard) const
{
    // Count is 0 without entries, so this check also guarantees that front() below has an entry to
    // return.
    if (set < 0 || set >= Count())
        return -1;
    // The first entry alone decides the genre of the whole set.
    return wizard.ReadInteger(QStringLiteral("File.Genre"), FEntries.front().Portrait[set], -1);
}

const TSheetWizardSets::TEntry* TSheetWizardSets::EntryOf(const QString& purposeID) const
{
    // Purpose IDs are compared without regard to case, and the first match wins. The pointer leads
    // into FEntries and holds until the next Read.
    for (const TEntry& entry : FEntries)
        if (entry.PurposeID.compare(purposeID, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

bool TSheetWizardSets::IsAvailable(int set, const TPaperInfo& paper, TWizardInfo& info) const
{
    if (set < 0 || set >= Count())
        return false;
    for (int n = 0; n < paper.GetFaceCount(); ++n) {
        const QString purpose = PurposeOfFace(paper, n);
        const QString folder = TemplateFolderOfPurpose(info, purpose);
        const TEntry* entry = EntryOf(purpose);
        // The entry is tested before its lists are used, and the check above has made the set
        // number valid for them. Folder and file name are joined as they are, so the separator
        // must already be in one of them.
        if (folder.isEmpty() || !entry || !FileExists(folder + entry->Landscape[set])
            || !FileExists(folder + entry->Portrait[set]))
            return false;
    }
    return true;
}

std::vector<TTemplateInfo> TSheetWizardSets::Templates(int set, const TPaperInfo& paper, TWizardInfo& info) const
{
    std::vector<TTemplateInfo> templates(static_cast<size_t>(paper.GetFaceCount()));
    for (int n = 0; n < paper.GetFaceCount(); ++n) {
        TTemplateInfo& result = templates[static_cast<size_t>(n)];
        // Marks the face as having no template. It stays that way when the purpose has no folder
        // or entry, the set number is out of range or neither file has a fitting face.
        result.WholeFile = true;
        const QString purpose = PurposeOfFace(paper, n);
        const QString folder = TemplateFolderOfPurpose(info, purpose);
        const TEntry* entry = EntryOf(purpose);
        if (folder.isEmpty() || !entry || set < 0 || set >= Count())
            continue;
        TFaceInfo filter;
        paper.GetFaceInfo(n, filter);
        TTemplateList list;
        for (const QString& file : {entry->Landscape[set], entry->Portrait[set]}) {
            // The face itself is the filter. The portrait file is scanned only if the landscape
            // file left the list empty, so item 0 comes from the first file that fits.
            list.Scan(folder + file, &filter);
            if (list.GetCount() > 0) {
                // The list lives only for this face, so its item is assigned to the result instead
                // of being pointed to.
                result.Assign(*list.GetItem(0));
                break;
            }
        }
    }
    return templates;
}

void ApplySheetWizardSet(ImWizService& service, const std::vector<TTemplateInfo>& templates)
{
    TLabelData& document = *service.GetLabelData();
    const TPaperInfo& paper = *document.GetPaperInfo();
    for (int n = 0; n < static_cast<int>(templates.size()) && n < paper.GetFaceCount(); ++n) {
        const TTemplateInfo& entry = templates[static_cast<size_t>(n)];
        // A face without a template keeps the objects it has.
        if (entry.WholeFile)
            continue;
        vcl::TRect target;
        paper.GetFaceBounds(n, target);
        TDOList objects;
        // The objects are freed at the end of each round, also when reading or writing raises.
        // WriteFace must therefore not rely on them afterwards.
        const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
        ReadTemplateObjects(entry, target, objects);
        document.WriteFace(n, objects);
        // Every face written has a new design, not face 0 alone.
        service.ResetImageSlot(n);
    }
    document.SetCurrentLabelNo(0);
}

int SheetZoomStep(int size, bool enlarge)
{
    // The sizes are 64, 96, 128, 192 and 256. The final 128 is the regular step up from 96 and,
    // below, down from 192; it also catches sizes outside the row.
    if (enlarge)
        return size == 64 ? 96 : size == 128 ? 192 : size == 192 ? 256 : 128;
    return size == 96 ? 64 : size == 128 ? 96 : size == 256 ? 192 : 128;
}

void DrawSheetWizardSet(const TPaperInfo& paper, const std::vector<TTemplateInfo>& templates, TPictureEx& picture)
{
    // In percent: a paper 1200 units (120 mm) wide gives a bitmap 300 pixels wide.
    constexpr int scale = 25;
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(vcl::MulDiv(paper.GetWidth(), scale, 100), vcl::MulDiv(paper.GetHeight(), scale, 100));
    vcl::TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(vcl::clWhite);
    canvas.FillRect({0, 0, bitmap.Width(), bitmap.Height()});
    TScaler scaler;
    // 254 units to the inch make one unit 0.1 mm, so the faces below draw with their paper
    // coordinates. The white ground is filled before this, while coordinates are still pixels.
    scaler.SetUnitDPI(254);
    scaler.SetScale(scale);
    scaler.ApplyTo(canvas, 254);
    for (int n = 0; n < paper.GetFaceCount(); ++n) {
        TFaceInfo face;
        paper.GetFaceInfo(n, face);
        if (n < static_cast<int>(templates.size()) && !templates[static_cast<size_t>(n)].WholeFile) {
            const TTemplateInfo& entry = templates[static_cast<size_t>(n)];
            TPictureEx preview;
            // If the preview cannot be loaded, the face shows its outline only.
            if (LoadPreviewFromFile(entry.FileName, entry.SheetNo, entry.FaceNo, preview) && preview.Graphic()) {
                vcl::TRect margin;
                face.GetMarginRect(margin);
                // The saved state is restored after the picture, so this face's clipping does not
                // cut off its outline or the next face.
                const int saved = vcl::SaveDC(canvas.Handle());
                vcl::ExtSelectClipRgn(canvas.Handle(), face.CreateRegion(&canvas, false), vcl::RGN_AND);
                canvas.StretchDraw(margin, preview.Graphic());
                vcl::RestoreDC(canvas.Handle(), saved);
            }
        }
        // The outline comes after the preview, with a clear brush so that it does not paint over
        // it. Pen width 0 gives a line one pixel wide whatever the scale.
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        canvas.Pen()->SetColor(vcl::clBlack);
        canvas.Pen()->SetWidth(0);
        face.DrawFace(canvas, false, false);
    }
    // Back to pixels, because the frame is measured by the bitmap and not by the paper.
    vcl::SetMapMode(canvas.Handle(), vcl::MM_TEXT);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Rectangle(0, 0, bitmap.Width() - 1, bitmap.Height() - 1);
    // A paper too small to leave a pixel at this scale gets the general no-preview picture.
    if (bitmap.Empty())
        picture.Assign(&WizardNoPreviewPicture());
    else
        picture.SetGraphic(&bitmap);
}
