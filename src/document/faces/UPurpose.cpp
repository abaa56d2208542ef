/*
 * Keeps lists of purposes, merges and streams them, and passes them through one global validator.
 * Assign, AddPurposes and LoadFromStream end in Validate, which hands the list to the installed
 * validator, while AddPurpose and SetDefaults do not. Streaming goes through a TPLStreamer that
 * wraps the list as its published property. The validator is shared by the lists and by
 * TranslatePurposeID, so it should be installed before lists are loaded.
 */
#include "document/faces/UPurpose.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Strings.h"

namespace {

// Borrowed, not owned: the validator must outlive its use here or be removed with
// SetValidator(nullptr).
TPurposeValidator* GlobalValidator = nullptr;

struct TDefaultPurpose {
    const char* ID;
    TFaceShapes ShapeMask;
};

// The purposes of a paper database that has no stored list of its own.
const TDefaultPurpose DefaultPurposes[] = {
    {"CD", {TFaceShape::fsDoughnut, TFaceShape::fsEllipse}},
    {"CDCover", {TFaceShape::fsRect, TFaceShape::fsRoundRect}},
    {"CDCaseTray", {TFaceShape::fsRect, TFaceShape::fsRoundRect}},
    {"MOSquare", {TFaceShape::fsRect, TFaceShape::fsRoundRect}},
    {"", {}},
};

} // namespace

const vcl::TClassInfo& TPurposeInfo::StaticClassInfo()
{
    // These property names are what a component stream carries, so renaming one would cut the link
    // to lists already stored.
    static const vcl::TClassInfo info(std::in_place_type<TPurposeInfo>, QStringLiteral("TPurposeInfo"), [](auto& p) {
        p.String(QStringLiteral("ID"), &TPurposeInfo::ID, &TPurposeInfo::SetID);
        p.String(QStringLiteral("DisplayName"), &TPurposeInfo::DisplayName, &TPurposeInfo::SetDisplayName);
        p.Set(QStringLiteral("ShapeMask"), FaceShapeTypeInfo(), &TPurposeInfo::ShapeMask, &TPurposeInfo::SetShapeMask);
    });
    return info;
}

void TPurposeInfo::Assign(const vcl::TPersistent* source)
{
    const auto* purpose = dynamic_cast<const TPurposeInfo*>(source);
    if (!purpose) {
        inherited::Assign(source);
        return;
    }
    FID = purpose->FID;
    FDisplayName = purpose->FDisplayName;
    FShapeMask = purpose->FShapeMask;
}

void TPurposeInfo::SetDisplayName(const QString& name)
{
    // The field is set before the inherited call, so that code reached from there already reads
    // the new name through DisplayName().
    FDisplayName = name;
    inherited::SetDisplayName(name);
}

VCL_DEFINE_CLASS(TPurposeList, "TPurposeList")

TPurposeList::TPurposeList(vcl::TPersistent* owner) : vcl::TCollection(TPurposeInfo::StaticClassInfo(), owner) {}

int TPurposeList::IndexOfID(const QString& id) const
{
    // Searching from the end makes the last item win when several share an identifier.
    for (int i = Count() - 1; i >= 0; --i)
        if (GetItem(i)->ID().compare(id, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool TPurposeList::AddPurpose(const TPurposeInfo& item)
{
    if (IndexOfID(item.ID()) >= 0)
        return false;
    Add()->Assign(&item);
    return true;
}

bool TPurposeList::AddPurposes(const TPurposeList& list)
{
    bool added = false;
    // AddPurpose stands left of the || on purpose: the other way round, the first success would
    // short-circuit the remaining additions.
    for (int i = 0; i < list.Count(); ++i)
        added = AddPurpose(*list.GetItem(i)) || added;
    // Validation may remove an item just appended, so a true result does not promise that the list
    // has grown.
    Validate();
    return added;
}

void TPurposeList::Assign(const vcl::TPersistent* source)
{
    inherited::Assign(source);
    Validate();
}

void TPurposeList::Validate()
{
    if (GlobalValidator)
        GlobalValidator->ValidateList(*this);
}

void TPurposeList::GetDisplayNames(vcl::TStrings& strings) const
{
    for (int i = 0; i < Count(); ++i)
        strings.Add(GetItem(i)->DisplayName());
}

void TPurposeList::SetDefaults()
{
    BeginUpdate();
    Clear();
    for (const TDefaultPurpose& purpose : DefaultPurposes) {
        auto* item = static_cast<TPurposeInfo*>(Add());
        item->SetID(QString::fromLatin1(purpose.ID));
        item->SetDisplayName(item->ID());
        item->SetShapeMask(purpose.ShapeMask);
    }
    EndUpdate();
}

void TPurposeList::SaveToStream(vcl::TStream& stream)
{
    // The streamer is bound to this list and borrows it, so writing makes no copy.
    TPLStreamer streamer(nullptr, this);
    vcl::WriteComponent(stream, streamer);
}

void TPurposeList::LoadFromStream(vcl::TStream& stream)
{
    // Read into a list of its own, so that a stream holding no purposes empties this
    // list and a failed read leaves it as it was.
    TPurposeList loaded;
    TPLStreamer streamer(nullptr, &loaded);
    vcl::ReadComponent(stream, streamer);
    // The replacement passes through Assign, so the loaded items are validated as well.
    Assign(&loaded);
}

const vcl::TClassInfo& TPLStreamer::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPLStreamer>, QStringLiteral("TPLStreamer"), [](auto& p) {
        p.template Object<TPurposeList>(QStringLiteral("List"), &TPLStreamer::List, &TPLStreamer::SetList);
    });
    return info;
}

TPLStreamer::TPLStreamer(vcl::TComponent* owner, TPurposeList* list) : vcl::TComponent(owner), FList(list)
{
    // A streamer made without a list gets its own, so FList is not null after construction.
    // SetList depends on that, as it copies into the list instead of swapping the pointer.
    if (!FList) {
        FOwnList = std::make_unique<TPurposeList>(this);
        FList = FOwnList.get();
    }
}

TPLStreamer::~TPLStreamer() = default;

void TPurposeValidator::SetValidator(TPurposeValidator* validator)
{
    GlobalValidator = validator;
}

TPurposeValidator* TPurposeValidator::GetValidator()
{
    return GlobalValidator;
}

QString TranslatePurposeID(const QString& id)
{
    QString result = id;
    // The result starts as the identifier itself, which is what comes back when no validator is
    // installed.
    if (GlobalValidator)
        GlobalValidator->TranslateID(id, result);
    return result;
}
