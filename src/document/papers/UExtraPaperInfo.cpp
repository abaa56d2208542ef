/*
 * Holds the details and printed images that go with a paper, and copies, compares and stores them.
 * Serialization does much of the work: component bytes decide whether two records are the same,
 * and face lists are duplicated by writing them to memory and reading them back. The image record
 * owns the draw objects in its face lists and frees them explicitly before it drops or refills a
 * list. Saving gives the faces fixed-width numbered names, and loading relies on those names
 * sorting in face order.
 */
#include "document/papers/UExtraPaperInfo.h"

#include "document/papers/PaperStreams.h"

#include "platform/core/MemoryStream.h"
#include "platform/core/NewInstance.h"

#include <QScopeGuard>

namespace {

const QString ImageInfoName = QStringLiteral("ImageInfo");

QByteArray ComponentBytes(const TExtraPaperInfo& info)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, const_cast<TExtraPaperInfo&>(info));
    return QByteArray(static_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Size()));
}

// Reads an object-list stream into a new list; on a failure the objects read so far go.
std::unique_ptr<TDOList> ReadFaceList(vcl::TStream& stream)
{
    auto list = std::make_unique<TDOList>();
    auto freeRead = qScopeGuard([&] { list->FreeObjects(); });
    list->LoadFromStream(stream);
    // On success the guard must not run, or the returned list would hold freed objects.
    freeRead.dismiss();
    return list;
}

std::unique_ptr<TDOList> CopyFaceList(const TDOList& list)
{
    vcl::TMemoryStream stream;
    list.SaveToStream(stream);
    // Saving leaves the position at the end, so without this rewind the read would find no data.
    stream.SetPosition(0);
    return ReadFaceList(stream);
}

} // namespace

QString PaperElementName(uint32_t number)
{
    // Zero padding fixes the width, so 26 becomes "$0000001A" and sorting by name follows the
    // numbers.
    return QStringLiteral("$%1").arg(number, 8, 16, QChar(u'0')).toUpper();
}

// "$0000001A" gives 26, while "ImageInfo" and a lone "$" give 0. "$00000000" gives 0 too, so a
// result of 0 cannot tell a real number from a foreign name.
uint32_t PaperElementNumber(const QString& name)
{
    if (!name.startsWith(u'$'))
        return 0;
    bool ok = false;
    const uint32_t number = name.mid(1).toUInt(&ok, 16);
    return ok ? number : 0;
}

const vcl::TClassInfo& TExtraPaperInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TExtraPaperInfo>, QStringLiteral("TExtraPaperInfo"),
                                      [](auto& p) {
                                          p.String(QStringLiteral("PaperName"), &TExtraPaperInfo::PaperName,
                                                   &TExtraPaperInfo::SetPaperName);
                                      });
    return info;
}

TExtraPaperInfo::TExtraPaperInfo(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void TExtraPaperInfo::Assign(const vcl::TPersistent* source)
{
    const auto* info = dynamic_cast<const TExtraPaperInfo*>(source);
    if (!info) {
        inherited::Assign(source);
        return;
    }
    FPaperName = info->FPaperName;
}

bool TExtraPaperInfo::SameAs(const TExtraPaperInfo* other) const
{
    // The stream also names the component's class, so records of different classes differ even
    // when their values agree.
    return other && ComponentBytes(*this) == ComponentBytes(*other);
}

std::unique_ptr<TExtraPaperInfo> CloneExtraPaperInfo(const TExtraPaperInfo& info)
{
    // The new object has the runtime class of info, so the virtual Assign below copies the derived
    // fields as well.
    std::unique_ptr<TExtraPaperInfo> result = vcl::NewInstanceLike(info);
    result->Assign(&info);
    return result;
}

const vcl::TClassInfo& TExPaperInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TExPaperInfo>, QStringLiteral("TExPaperInfo"), [](auto& p) {
        p.String(QStringLiteral("Purpose"), &TExPaperInfo::Purpose, &TExPaperInfo::SetPurpose);
        p.String(QStringLiteral("Company"), &TExPaperInfo::Company, &TExPaperInfo::SetCompany);
        p.Integer(QStringLiteral("RoundSize"), &TExPaperInfo::RoundSize, &TExPaperInfo::SetRoundSize);
    });
    return info;
}

void TExPaperInfo::Assign(const vcl::TPersistent* source)
{
    inherited::Assign(source);
    // Another kind of extra record gives only its paper name, through the inherited call.
    if (const auto* info = dynamic_cast<const TExPaperInfo*>(source)) {
        FPurpose = info->FPurpose;
        FCompany = info->FCompany;
        FRoundSize = info->FRoundSize;
    }
}

bool TExPaperInfo::IsEmpty() const
{
    return FPurpose.isEmpty() && FCompany.isEmpty() && FRoundSize == 0;
}

void TExPaperInfo::Clear()
{
    FPurpose.clear();
    FCompany.clear();
    FRoundSize = 0;
}

const vcl::TClassInfo& TImagePaperInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TImagePaperInfo>, QStringLiteral("TImagePaperInfo"),
                                      [](auto& p) {
                                          p.Boolean(QStringLiteral("SeparatelyDesign"),
                                                    &TImagePaperInfo::SeparatelyDesign,
                                                    &TImagePaperInfo::SetSeparatelyDesign);
                                          p.Integer(QStringLiteral("LabelCount"), &TImagePaperInfo::LabelCount,
                                                    &TImagePaperInfo::SetLabelCount);
                                      });
    return info;
}

TImagePaperInfo::TImagePaperInfo(vcl::TComponent* owner) : TExtraPaperInfo(owner) {}

TImagePaperInfo::~TImagePaperInfo()
{
    ClearImages();
}

void TImagePaperInfo::Assign(const vcl::TPersistent* source)
{
    const auto* info = dynamic_cast<const TImagePaperInfo*>(source);
    if (!info) {
        // A record of another kind can still hand over its paper name here; the images stay as
        // they are.
        inherited::Assign(source);
        return;
    }
    if (info == this)
        return;
    // All copies are made before this record changes, so a failure part way leaves its fields and
    // images as they were, and the guard frees the copies already finished.
    std::vector<std::unique_ptr<TDOList>> copies;
    auto freeCopies = qScopeGuard([&] {
        for (const auto& list : copies)
            list->FreeObjects();
    });
    for (const auto& list : info->FFaceImages)
        copies.push_back(CopyFaceList(*list));
    inherited::Assign(source);
    FSeparatelyDesign = info->FSeparatelyDesign;
    FLabelCount = info->FLabelCount;
    ClearImages();
    // ClearImages has emptied the member, so the swap leaves copies empty and the guard then frees
    // nothing.
    FFaceImages.swap(copies);
}

bool TImagePaperInfo::IsEmpty() const
{
    // Empty lists do not count: a record with three faces and no object on them is empty, whatever
    // its flag and label count say.
    for (const auto& list : FFaceImages)
        if (list->Count() > 0)
            return false;
    return true;
}

bool TImagePaperInfo::SameAs(const TExtraPaperInfo* other) const
{
    const auto* info = dynamic_cast<const TImagePaperInfo*>(other);
    // The images are not among the published properties, so the inherited comparison misses them.
    // Checking the list counts first avoids writing out the images when they differ.
    return info && inherited::SameAs(other) && FFaceImages.size() == info->FFaceImages.size()
        && ImageBytes() == info->ImageBytes();
}

QByteArray TImagePaperInfo::ImageBytes() const
{
    vcl::TMemoryStream stream;
    for (const auto& list : FFaceImages)
        list->SaveToStream(stream);
    return QByteArray(static_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Size()));
}

void TImagePaperInfo::ClearImages()
{
    // Dropping the lists alone would not free the draw objects, so this has to come before the
    // clear.
    for (const auto& list : FFaceImages)
        list->FreeObjects();
    FFaceImages.clear();
}

void TImagePaperInfo::Clear()
{
    ClearImages();
    // A cleared record differs from a new one here, as the flag starts out true.
    FSeparatelyDesign = false;
    FLabelCount = 0;
}

void TImagePaperInfo::GetFaceImages(int n, TDOList& list) const
{
    list.FreeObjects();
    if (n < 0 || n >= FaceListCount())
        return;
    // These pointers are borrowed and last only until the record frees that face's objects. The
    // caller has to empty its list with Clear, since FreeObjects would destroy objects the record
    // still holds.
    for (TDrawObject* obj : *FFaceImages[static_cast<size_t>(n)])
        list.Add(obj);
}

void TImagePaperInfo::CopyFaceImages(int n, TDOList& list) const
{
    list.FreeObjects();
    if (n < 0 || n >= FaceListCount())
        return;
    const std::unique_ptr<TDOList> copy = CopyFaceList(*FFaceImages[static_cast<size_t>(n)]);
    // The temporary list goes away without freeing its objects, which leaves them to the caller's
    // list.
    for (TDrawObject* obj : *copy)
        list.Add(obj);
}

void TImagePaperInfo::SetFaceImages(int n, TDOList& list)
{
    // With one list present and n = 2, two empty lists are added and face 2 is the last of three.
    while (FaceListCount() <= n)
        FFaceImages.push_back(std::make_unique<TDOList>());
    TDOList& face = *FFaceImages[static_cast<size_t>(n)];
    face.FreeObjects();
    for (TDrawObject* obj : list)
        face.Add(obj);
    // The face owns the objects now, so the caller's list forgets them without freeing them.
    list.Clear();
}

void TImagePaperInfo::SaveImages(TDocStorage& storage) const
{
    vcl::TStringList names;
    storage.GetStreamNames(names);
    // Streams left by an earlier save with more faces would otherwise come back as extra faces on
    // loading.
    for (int i = 0; i < names.Count(); ++i)
        if (names.Strings(i).compare(ImageInfoName, Qt::CaseInsensitive) != 0)
            storage.DeleteElement(names.Strings(i));
    // Face 0 goes to "$00000001" and face 9 to "$0000000A".
    for (size_t k = 0; k < FFaceImages.size(); ++k) {
        TDocStream stream(storage, PaperElementName(static_cast<uint32_t>(k + 1)), vcl::fmCreate);
        FFaceImages[k]->SaveToStream(stream);
    }
}

void TImagePaperInfo::LoadImages(TDocStorage& storage)
{
    ClearImages();
    vcl::TStringList names;
    storage.GetStreamNames(names);
    names.SetCaseSensitive(true);
    // A face's index comes from its place in this order, not from the number in its name:
    // "$00000001" and "$00000003" alone load as faces 0 and 1.
    names.Sort();
    for (int i = 0; i < names.Count(); ++i) {
        if (names.Strings(i).compare(ImageInfoName, Qt::CaseInsensitive) == 0)
            continue;
        TDocStream stream(storage, names.Strings(i), vcl::fmOpenRead);
        FFaceImages.push_back(ReadFaceList(stream));
    }
}
