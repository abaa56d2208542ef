/*
 * Holds what all papers share: the streamed properties, the stored portrait size, and the turning
 * of face geometry into the orientation used. Derived papers deliver raw portrait values through
 * the virtual getters; GetFaceBounds and GetFaceInfo combine these and turn them, and the two Find
 * methods check the layout with the results. The stream hooks for the face fields and the class
 * registration that reading depends on are here too.
 */
#include "document/papers/UPaperInfo.h"

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPapers.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

#include <utility>

const vcl::TClassInfo& TPaperInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPaperInfo>, QStringLiteral("TPaperInfo"), [](auto& p) {
        // Landscape comes first, so that Width and Height read back into the stored values.
        p.Boolean(QStringLiteral("Landscape"), &TPaperInfo::Landscape, &TPaperInfo::SetLandscape);
        p.Integer(QStringLiteral("Width"), &TPaperInfo::GetWidth, &TPaperInfo::SetWidth);
        p.Integer(QStringLiteral("Height"), &TPaperInfo::GetHeight, &TPaperInfo::SetHeight);
        p.String(QStringLiteral("PaperName"), &TPaperInfo::PaperName, &TPaperInfo::SetPaperName);
        p.String(QStringLiteral("GroupName"), &TPaperInfo::GroupName, &TPaperInfo::SetGroupName);
        p.Boolean(QStringLiteral("ReadOnly"), &TPaperInfo::ReadOnly, &TPaperInfo::SetReadOnly);
        // Written only while FStorePurposes is set; reading goes through SetPurposeList, which
        // copies into the list the paper already owns.
        p.template Object<TPurposeList>(QStringLiteral("PurposeList"), &TPaperInfo::PurposeList,
                                        &TPaperInfo::SetPurposeList)
            .Stored(&TPaperInfo::FStorePurposes);
    });
    return info;
}

TPaperInfo::TPaperInfo(vcl::TComponent* owner)
    : vcl::TComponent(owner), FPurposeList(std::make_unique<TPurposeList>(this))
{
}

TPaperInfo::~TPaperInfo() = default;

void TPaperInfo::Assign(const vcl::TPersistent* source)
{
    const auto* paper = dynamic_cast<const TPaperInfo*>(source);
    if (!paper) {
        inherited::Assign(source);
        return;
    }
    // The stored fields are copied directly, not through SetWidth and SetHeight, whose target
    // depends on the current orientation. The result is therefore right whichever way this paper
    // was turned before.
    FStoredWidth = paper->FStoredWidth;
    FStoredHeight = paper->FStoredHeight;
    FPaperName = paper->FPaperName;
    FGroupName = paper->FGroupName;
    FReadOnly = paper->FReadOnly;
    FLandscape = paper->FLandscape;
    FPurposeList->Assign(paper->FPurposeList.get());
}

// Writes the field that GetWidth reads in the current orientation: with Landscape set,
// SetWidth(2970) changes FStoredHeight. Changing Landscape afterwards exchanges the visible sizes,
// so set it first.
void TPaperInfo::SetWidth(int32_t value)
{
    (FLandscape ? FStoredHeight : FStoredWidth) = value;
}

void TPaperInfo::SetHeight(int32_t value)
{
    (FLandscape ? FStoredWidth : FStoredHeight) = value;
}

// Turns a quarter so that the portrait sheet's right edge becomes the top. With a stored width of
// 2100, (100, 200, 600, 500) becomes (200, 1500, 500, 2000): 500 x 300 turns into 300 x 500, and
// Left and Top remain the smaller edges.
vcl::TRect TPaperInfo::Turned(const vcl::TRect& r) const
{
    if (!FLandscape)
        return r;
    return {r.Top, FStoredWidth - r.Right, r.Bottom, FStoredWidth - r.Left};
}

void TPaperInfo::GetFaceBounds(int n, vcl::TRect& rect) const
{
    GetFaceRect(n, rect);
    const int32_t margin = GetFaceMargin(n);
    // The margin is equal on all four sides, so growing the rectangle before the turn gives the
    // same result as growing it after.
    vcl::InflateRect(rect, margin, margin);
    rect = Turned(rect);
}

void TPaperInfo::GetFaceInfo(int n, TFaceInfo& info) const
{
    info.FaceMargin = GetFaceMargin(n);
    vcl::TRect rect;
    GetFaceRect(n, rect);
    info.FaceRect = Turned(rect);
    info.FaceShape = GetFaceShape(n);
    GetFacePurpose(n, info.FacePurpose);
    info.CenterShape = GetCenterShape(n);
    info.RoundSize = GetRoundSize(n);
    GetCutCenter(n, info.CutCenterWidth, info.CutCenterHeight);
    if (FLandscape)
        std::swap(info.CutCenterWidth, info.CutCenterHeight);
}

int TPaperInfo::FindFaceOutsidePaper() const
{
    // The bounds are already turned, so the sheet must be taken in the used orientation as well. A
    // face that just touches the edge still fits.
    const vcl::TRect sheet{0, 0, GetWidth(), GetHeight()};
    for (int n = 0; n < GetFaceCount(); ++n) {
        vcl::TRect bounds;
        GetFaceBounds(n, bounds);
        if (bounds.Left < sheet.Left || bounds.Top < sheet.Top || bounds.Right > sheet.Right
            || bounds.Bottom > sheet.Bottom)
            return n;
    }
    return -1;
}

// Gathers the shapes already passed in one region and intersects each new face with it, so a
// single pass replaces comparing every pair. If faces 0 and 2 overlap, the answer is 2, the later
// one.
int TPaperInfo::FindOverlappingFace() const
{
    // CombineRgn writes into a region that must already exist, hence two empty ones to begin with.
    // The first face meets nothing, as the gathered region is still empty.
    const vcl::HRGN seen = vcl::CreateRectRgn(0, 0, 0, 0);
    const vcl::HRGN common = vcl::CreateRectRgn(0, 0, 0, 0);
    TFaceInfo info;
    for (int n = 0; n < GetFaceCount(); ++n) {
        GetFaceInfo(n, info);
        const vcl::HRGN face = info.CreateRegion(nullptr, false);
        if (vcl::CombineRgn(common, seen, face, vcl::RGN_AND) != vcl::NULLREGION)
            return n;
        vcl::CombineRgn(seen, seen, face, vcl::RGN_OR);
    }
    return -1;
}

void TPaperInfo::GetChildren(const vcl::TGetChildProc& proc, vcl::TComponent*)
{
    for (int i = 0; i < ComponentCount(); ++i)
        proc(Components(i));
}

void TFaceFields::DefineFaceProperties(vcl::TFiler& filer)
{
    // Without a writer and with its stored flag false, this property is only ever read.
    filer.DefineProperty(
        QStringLiteral("FaceType"), [this](vcl::TReader& reader) { FFace.SetFaceType(reader.ReadInteger()); },
        nullptr, false);
    // One number serves for a square hole: 300 x 300 is written as 300, while 410 x 410 is left
    // out as the default. A hole of 300 x 200 goes through CutCenterWidth and CutCenterHeight
    // instead. A 0 in the stream is read as the default size.
    filer.DefineProperty(
        QStringLiteral("CutCenter"),
        [this](vcl::TReader& reader) {
            const int32_t size = reader.ReadInteger();
            FFace.SetHoleSize(size == 0 ? DefaultCutCenter : size);
        },
        [this](vcl::TWriter& writer) { writer.WriteInteger(FFace.CutCenterWidth); },
        !HoleNotSquare() && FFace.CutCenterWidth != DefaultCutCenter);
}

void RegisterPaperClasses()
{
    // TPaperInfo has pure virtual methods and cannot be created from a stream, so it enters only
    // as the ancestor of the two concrete papers.
    vcl::RegisterClasses({&TMatrixPaperInfo::StaticClassInfo(), &TFreePaperInfo::StaticClassInfo(),
                          &TPLStreamer::StaticClassInfo(), &TPaperUpdate::StaticClassInfo(),
                          &TExPaperInfo::StaticClassInfo(), &TImagePaperInfo::StaticClassInfo()});
}
