/*
 * Lists template faces, finds template folders and reads a chosen face's objects. A scan turns a
 * folder or mask into file names and either lists them unopened or opens each document and tests
 * its faces against the filter. The resulting entries hold only a file name and positions, so
 * reading a face later opens the document again and checks that the sheet and face still exist.
 * The catalogue part is separate: it must be opened and given a section before it yields names or
 * folders.
 */
#include "materials/UTemplateList.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/label/ULabelDataStreams.h"
#include "document/papers/UPaperInfo.h"
#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"

#include <QDir>
#include <QScopeGuard>
#include <QFileInfo>

namespace {

const QString AnyPurpose = QStringLiteral("*");

enum class TOrientation { Square, Landscape, Portrait };

TOrientation OrientationOf(const vcl::TRect& rect)
{
    const int width = rect.Right - rect.Left;
    const int height = rect.Bottom - rect.Top;
    if (height == 0)
        throw vcl::Exception(QStringLiteral("0 による除算"));
    // Both limits are exclusive: 95 by 100 gives 0.95 and counts as square, while 120 by 100 gives
    // 1.2 and is landscape.
    const double ratio = static_cast<double>(width) / height;
    if (ratio > 0.9 && ratio < 1.1)
        return TOrientation::Square;
    return height < width ? TOrientation::Landscape : TOrientation::Portrait;
}

bool AcceptsEveryPurpose(const TFaceInfo* filter)
{
    return !filter || filter->FacePurpose == AnyPurpose;
}

} // namespace

bool IsTemplateFileName(const QString& fileName)
{
    const QString ext = vcl::ExtractFileExt(fileName);
    for (const char* known : {".vxf", ".vxt", ".vxg"})
        if (ext.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool FaceFitsFilter(const TPaperInfo& paper, int n, const TFaceInfo* filter)
{
    if (!filter)
        return true;
    // Purpose is tested first, so the bounds are fetched only for faces that pass it.
    if (filter->FacePurpose != AnyPurpose) {
        QString purpose;
        paper.GetFacePurpose(n, purpose);
        if (purpose != filter->FacePurpose)
            return false;
    }
    if (vcl::IsRectEmpty(filter->FaceRect))
        return true;
    vcl::TRect bounds;
    paper.GetFaceBounds(n, bounds);
    return OrientationOf(filter->FaceRect) == OrientationOf(bounds);
}

TTemplateList::TTemplateList() = default;

TTemplateList::~TTemplateList() = default;

void TTemplateList::Clear()
{
    FItems.clear();
}

void TTemplateList::Scan(const QString& path, const TFaceInfo* filter)
{
    Clear();
    // An unlocated folder comes as an empty path, which must not stand for the working folder.
    if (path.isEmpty())
        return;
    const QString nativePath = vcl::ToNativePath(path);
    QString folder, mask;
    // The file system is asked with the native name, but folder keeps the system form, because the
    // entries' file names are built from it. Both branches leave it ending in a separator.
    if (QFileInfo(nativePath).isDir()) {
        folder = AddBackslash(path);
        mask = QStringLiteral("*.*");
    } else {
        folder = vcl::ExtractFilePath(path);
        mask = vcl::ExtractFileName(path);
    }
    // Hidden and system files are listed too. Sorting by name without regard to case fixes the
    // order of the entries.
    const QDir dir(vcl::ToNativePath(folder), mask, QDir::Name | QDir::IgnoreCase,
                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : dir.entryList()) {
        if (!IsTemplateFileName(name))
            continue;
        const QString fileName = folder + name;
        if (FilesOnly) {
            AddFile(fileName);
            continue;
        }
        try {
            AddFaces(fileName, filter);
        } catch (const vcl::Exception&) {
            // Not a readable document: the scan goes on without it.
        }
    }
}

void TTemplateList::AddFaces(const QString& fileName, const TFaceInfo* filter)
{
    // The list may already hold entries of other files, so the count at the start shows later
    // whether this document added one.
    const int before = GetCount();
    TFileStorage file(fileName, vcl::fmOpenRead | vcl::fmShareDenyWrite);
    TDocStorageList sheets(file, SheetListPath);
    for (int s = 0; s < sheets.Count(); ++s) {
        const std::unique_ptr<TDocStorage> sheet = sheets.OpenStorage(s, false);
        TDocStreamList faces(*sheet, FaceListName);
        std::unique_ptr<TPaperInfo> paper;
        for (int f = 0; f < faces.Count(); ++f) {
            // A face without a stream or with an empty one holds no objects and is not offered.
            if (!faces.StreamExists(f) || faces.OpenStream(f, vcl::fmOpenRead)->Size() == 0)
                continue;
            // The paper is read once per sheet, and only when a face with content needs it.
            if (!paper)
                paper = ReadResourceComponent<TPaperInfo>(*sheet, PaperInfoName);
            // A damaged file may list more faces than its paper has.
            if (f >= paper->GetFaceCount())
                continue;
            if (FaceFitsFilter(*paper, f, filter))
                Add(fileName, s, f, false);
        }
    }
    // A filter with purpose "*" whose orientation fits no face still yields the whole-file entry;
    // a filter for a particular purpose yields nothing.
    if (GetCount() == before && AcceptsEveryPurpose(filter))
        Add(fileName, 0, 0, true);
}

void TTemplateList::AddFile(const QString& fileName)
{
    Add(fileName, 0, 0, false);
}

void TTemplateList::Add(const QString& fileName, int sheetNo, int faceNo, bool wholeFile)
{
    FItems.push_back(std::make_unique<TTemplateInfo>(TTemplateInfo{fileName, sheetNo, faceNo, wholeFile}));
}

TTemplateGroup::TTemplateGroup() = default;

TTemplateGroup::~TTemplateGroup() = default;

void TTemplateGroup::Open(const QString& fileName)
{
    // Keeps the name as asked, not the located path, because GetFolder builds folder names from it
    // and locates each one itself.
    FFileName = fileName;
    // Dropping the previous catalogue first means a failed search cannot leave its groups in use.
    FFile.reset();
    FNotFound = true;
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(fileName, QString(), found);
    if (found.isEmpty())
        return;
    FFile = std::make_unique<vcl::TIniFile>(found);
    FNotFound = false;
}

QStringList TTemplateGroup::ListOf(const QString& key) const
{
    if (!FFile || Section.isEmpty())
        return {};
    const QString value = FFile->ReadString(Section, key, QString());
    // Splitting an empty string would give one empty field, which would show up as a nameless
    // group. Empty fields inside a list are kept, so "A,,B" has three and positions in "Name" and
    // "Dir" still match.
    return value.isEmpty() ? QStringList() : value.split(QLatin1Char(','));
}

void TTemplateGroup::GetNames(vcl::TStrings& strings) const
{
    strings.Clear();
    for (const QString& name : ListOf(QStringLiteral("Name")))
        strings.Add(name);
}

QString TTemplateGroup::GetFolder(int index) const
{
    const QStringList dirs = ListOf(QStringLiteral("Dir"));
    if (index < 0 || index >= dirs.size() || !AppFrame)
        return QString();
    QString found;
    // The locator looks for files, so the wildcard lets any file stand for its folder, which is
    // then cut from the result.
    AppFrame->FindCDFile(vcl::ExtractFilePath(FFileName) + dirs[index] + QStringLiteral("\\*.*"), QString(), found);
    return found.isEmpty() ? QString() : vcl::ExtractFilePath(found);
}

void ReadTemplateFace(const TTemplateInfo& entry, TDOList& objects, vcl::TRect& faceRect)
{
    TLabelData document(nullptr);
    document.LoadFromFile(entry.FileName);
    // The file may have changed since it was listed, so the sheet number is checked before it is
    // made current.
    const bool sheetExists = entry.SheetNo >= 0 && entry.SheetNo < document.GetSheetCount();
    if (sheetExists)
        document.SetCurrentSheetNo(entry.SheetNo);
    const TPaperInfo* paper = document.GetPaperInfo();
    const bool faceExists = sheetExists && paper && entry.FaceNo >= 0 && entry.FaceNo < paper->GetFaceCount();
    TDOList read;
    // Frees whatever is still in the local list on every way out, including exceptions. After a
    // complete hand-over the list is empty and nothing is freed.
    const auto freeRead = qScopeGuard([&read] { read.FreeObjects(); });
    if (faceExists)
        document.ReadFace(entry.FaceNo, read);
    // A face listed for its content must still have objects, but a whole-file entry may point to
    // an empty face.
    if (!faceExists || (read.Count() == 0 && !entry.WholeFile))
        throw vcl::Exception(QStringLiteral("「%1」には選ばれたテンプレートの面がありません")
                                 .arg(vcl::ExtractFileName(entry.FileName)));
    // Turns the order in which ReadFace delivered the objects into the topmost-first order
    // promised to callers.
    ReverseObjectList(read);
    paper->GetFaceBounds(entry.FaceNo, faceRect);
    // Each object leaves the local list as the caller's list receives it, so the guard above does
    // not free it.
    while (read.Count() > 0) {
        objects.Add(read.Items(0));
        read.Delete(0);
    }
}

void ReadTemplateObjects(const TTemplateInfo& entry, const vcl::TRect& target, TDOList& objects)
{
    TDOList read;
    vcl::TRect source;
    ReadTemplateFace(entry, read, source);
    // Both rectangles are moved to the origin, so only their sizes matter: a face from 10 to 110
    // and a target from 30 to 230 scale a width of 100 to 200.
    ScaleObjects(read, {0, 0, source.Right - source.Left, source.Bottom - source.Top},
                 {0, 0, target.Right - target.Left, target.Bottom - target.Top});
    for (int i = 0; i < read.Count(); ++i)
        objects.Add(read.Items(i));
}
