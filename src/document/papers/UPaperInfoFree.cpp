// The free paper: faces listed one by one.
#include "document/papers/UPaperInfo.h"

const vcl::TClassInfo& TFaceItem::StaticClassInfo()
{
    using T = TFaceItem;
    // Position and size may be read in either order: Left 100 then Width 500 gives 100 to 600, and
    // Width first gives 0 to 500, which SetLeft then moves to the same place.
    static const vcl::TClassInfo info(std::in_place_type<T>, QStringLiteral("TFaceItem"), [](auto& p) {
        p.Integer(QStringLiteral("Left"), &T::Left, &T::SetLeft);
        p.Integer(QStringLiteral("Top"), &T::Top, &T::SetTop);
        p.Integer(QStringLiteral("Width"), &T::Width, &T::SetWidth);
        p.Integer(QStringLiteral("Height"), &T::Height, &T::SetHeight);
        p.Integer(QStringLiteral("FaceMargin"), &T::FaceMargin, &T::SetFaceMargin);
        p.Enumeration(QStringLiteral("FaceShape"), FaceShapeTypeInfo(), &T::FaceShape, &T::SetFaceShape);
        p.String(QStringLiteral("FacePurpose"), &T::FacePurpose, &T::SetFacePurpose);
        DeclareFaceTail(p);
    });
    return info;
}

void TFaceItem::Assign(const vcl::TPersistent* source)
{
    // The whole face record is copied, rectangle included; a source of another class is left to
    // the base class.
    if (const auto* item = dynamic_cast<const TFaceItem*>(source))
        FFace.Assign(&item->FFace);
    else
        inherited::Assign(source);
}

void TFaceItem::SetLeft(int32_t value)
{
    // Shifts both edges by the difference: with edges 100 and 600, SetLeft(150) moves them by 50
    // to 150 and 650.
    vcl::OffsetRect(FFace.FaceRect, value - FFace.FaceRect.Left, 0);
}

void TFaceItem::SetTop(int32_t value)
{
    vcl::OffsetRect(FFace.FaceRect, 0, value - FFace.FaceRect.Top);
}

void TFaceItem::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    // TFaceFields is not a streamed class itself, so this call is what brings its FaceType and
    // CutCenter properties into the item's stream.
    DefineFaceProperties(filer);
}

// The constructor hands the collection TFaceItem as its item class, which is what makes the static
// casts in GetItem and Add valid.
VCL_DEFINE_CLASS(TFaces, "TFaces")

TFaces::TFaces(vcl::TPersistent* owner) : vcl::TCollection(TFaceItem::StaticClassInfo(), owner) {}

const vcl::TClassInfo& TFreePaperInfo::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TFreePaperInfo>, QStringLiteral("TFreePaperInfo"),
                                      [](auto& p) {
                                          p.template Object<TFaces>(QStringLiteral("Faces"), &TFreePaperInfo::Faces,
                                                                    &TFreePaperInfo::SetFaces);
                                      });
    return info;
}

TFreePaperInfo::TFreePaperInfo(vcl::TComponent* owner)
    : TPaperInfo(owner), FFaces(std::make_unique<TFaces>(this))
{
}

TFreePaperInfo::~TFreePaperInfo() = default;

void TFreePaperInfo::Assign(const vcl::TPersistent* source)
{
    // The inherited part takes size, names and purposes from any kind of paper. Assigning a matrix
    // paper therefore changes the sheet but leaves the faces listed here as they were.
    inherited::Assign(source);
    if (const auto* paper = dynamic_cast<const TFreePaperInfo*>(source))
        FFaces->Assign(paper->FFaces.get());
}

void TFreePaperInfo::GetFacePurpose(int n, QString& id) const
{
    // The item keeps the untranslated purpose; translation happens on each request.
    id = TranslatePurposeID(FFaces->GetItem(n)->FacePurpose());
}

// Gives the hole in portrait orientation. GetFaceInfo exchanges width and height for a landscape
// paper, so exchanging them here would undo that.
void TFreePaperInfo::GetCutCenter(int n, int32_t& width, int32_t& height) const
{
    width = FFaces->GetItem(n)->CutCenterWidth();
    height = FFaces->GetItem(n)->CutCenterHeight();
}
