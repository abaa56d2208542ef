/*
 * Turns a kind name into a layout object lying on a draw site. CreateObject gets the object
 * through DesignerList, finds the name's row in the Kinds table, lets the row's function prepare
 * the object and passes the row's two flags to InsertNewObject. That function runs the property
 * dialog if asked, adds the object to the site and either starts a placement drag or places it at
 * once. NewObject is the creator's own answer to which class a name stands for. Until the site
 * takes the object, a unique_ptr holds it, so each early exit before that frees it.
 */
#include "document/creator/ULOCreator.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/objects/ULOBackImage.h"
#include "document/objects/ULOField.h"
#include "document/objects/ULOImage.h"
#include "document/objects/ULOOLE.h"
#include "document/objects/ULOWizardText.h"
#include "document/draw/UMoveGhost.h"
#include "document/draw/UUniversalGhost.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Cursor.h"

#include <memory>
#include <span>

TNewObjectHook NewObjectHook;

namespace {

constexpr vcl::TColor NewTextShadowColor = 0x808080;
constexpr vcl::TColor NewBackgroundColor = 0xFFFFFF;

using TClassOfKind = const vcl::TClassInfo& (*)();
using TPreparation = void (*)(TDrawSite& site, TDrawObject& obj);

// A kind the creator knows: the class it makes (null: the class registered under the
// kind's name), how the new object is prepared, and how it is inserted.
struct TObjectKind {
    // The empty name belongs to the fallback row, which serves names without a row of their own.
    QString Name;
    TClassOfKind Class;
    TPreparation Prepare;
    // False for the paste kinds, whose content comes from the clipboard instead of the dialog.
    bool DialogFirst;
    bool PlaceByDrag;
};

// Does nothing when the object has another class. That can happen because CreateObject takes the
// object from DesignerList, while the preparation is chosen by kind name alone.
template <class T, class F>
void IfItIs(TDrawObject& obj, F prepare)
{
    if (auto* typed = dynamic_cast<T*>(&obj))
        prepare(*typed);
}

void FromFile(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOImage>(obj, [](TLOImage& image) { image.SetImageSource(TImageSource::isFile); });
}

void FromOnePoint(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOImage>(obj, [](TLOImage& image) { image.SetImageSource(TImageSource::isOnePoint); });
}

void FromTwain(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOImage>(obj, [](TLOImage& image) { image.SetImageSource(TImageSource::isTwain); });
}

// A file image whose picture Load takes from the clipboard, sized to the picture.
template <void (*Load)(TLOImage&)>
void PastedPicture(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOImage>(obj, [](TLOImage& image) {
        image.SetImageSource(TImageSource::isFile);
        Load(image);
        // Comes last, because the size is taken from the picture that Load has just put in.
        image.AdjustSizeToPicture();
    });
}

void AnyPicture(TLOImage& image)
{
    image.ImageData()->Picture()->Assign(vcl::Clipboard());
}

void Bitmap(TLOImage& image)
{
    image.LoadFromClipboardBitmap();
}

void Metafile(TLOImage& image)
{
    image.LoadFromClipboardMetafile();
}

void AutoSizedText(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOText>(obj, [](TLOText& text) { text.SetAutoSize(true); });
}

void PastedText(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOText>(obj, [](TLOText& text) {
        text.SetAutoSize(true);
        text.Text()->SetText(vcl::Clipboard()->AsText());
    });
}

void DatedNow(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLODate>(obj, [](TLODate& date) {
        date.SetAutoSize(true);
        date.SetDate(vcl::Now());
    });
}

void PastedOLEObject(TDrawSite&, TDrawObject& obj)
{
    IfItIs<TLOOLE>(obj, [](TLOOLE& ole) { ole.PasteFromClipboard(); });
}

void WholeFaceArrangement(TDrawSite& site, TDrawObject& obj)
{
    IfItIs<TLOArrangedImage>(obj, [&site](TLOArrangedImage& arranged) {
        arranged.SetImageSource(TImageSource::isFile);
        // Base size and rectangle both take the site's logical size: on a 900 x 550 site the
        // arrangement starts as 0, 0, 900, 550.
        arranged.SetBaseWidth(site.LogWidth());
        arranged.SetBaseHeight(site.LogHeight());
        arranged.SetLogRect(vcl::TRect{0, 0, site.LogWidth(), site.LogHeight()});
    });
}

void WholeFaceBackground(TDrawSite& site, TDrawObject& obj)
{
    IfItIs<TLOBackImage>(obj, [&site](TLOBackImage& back) {
        back.FillColor()->SetColor(NewBackgroundColor);
        back.SetLogRect(vcl::TRect{0, 0, site.LogWidth(), site.LogHeight()});
        back.SetEnabled(false);
        // This also steers InsertNewObject, which skips FitObjectToSite and SelectAll(false) for
        // an object that is not selectable.
        back.SetSelectable(false);
    });
}

constexpr TClassOfKind WizardImage = &TLOWizardImage::StaticClassInfo;
constexpr TClassOfKind WizardText = &TLOWizardText::StaticClassInfo;

std::span<const TObjectKind> Kinds()
{
    // Built on the first call and kept, so KindOf can return references into it. The row with the
    // empty name must stay last, because KindOf falls back to the last row. Rows whose name is not
    // itself a class name, such as "TLOTextPaste", need an explicit class.
    static const TObjectKind kinds[] = {
        {QStringLiteral("TLOImage"), WizardImage, &FromFile, true, false},
        {QStringLiteral("TLOImagePaste"), WizardImage, &PastedPicture<&AnyPicture>, false, false},
        {QStringLiteral("TLOBitmapPaste"), WizardImage, &PastedPicture<&Bitmap>, false, false},
        {QStringLiteral("TLOMetafilePaste"), WizardImage, &PastedPicture<&Metafile>, false, false},
        {QStringLiteral("TLOOnePoint"), WizardImage, &FromOnePoint, true, false},
        {QStringLiteral("TLOTwain"), WizardImage, &FromTwain, true, false},
        {QStringLiteral("TLOText"), WizardText, &AutoSizedText, true, false},
        {QStringLiteral("TLOTextPaste"), WizardText, &PastedText, false, false},
        {QStringLiteral("TLODate"), nullptr, &DatedNow, true, false},
        {QStringLiteral("TLOField"), nullptr, nullptr, true, true},
        {QStringLiteral("TLOJANCode"), nullptr, nullptr, true, false},
        {QStringLiteral("TLODecoLine"), nullptr, nullptr, true, false},
        {QStringLiteral("TLODecoString"), nullptr, nullptr, true, false},
        {QStringLiteral("TLOAlphaMask"), nullptr, nullptr, true, false},
        {QStringLiteral("TLOOLEPaste"), &TLOOLE::StaticClassInfo, &PastedOLEObject, false, false},
        {QStringLiteral("TLOArrangedImage"), &TLOArrangedImage::StaticClassInfo, &WholeFaceArrangement, true, false},
        {QStringLiteral("TLOBackImage"), nullptr, &WholeFaceBackground, true, false},
        // Every other registered class is drawn onto the site.
        {QString(), nullptr, nullptr, false, true},
    };
    return kinds;
}

const TObjectKind& KindOf(const QString& kindName)
{
    // The first exact match wins. "TLOLine", for example, has no row and gets the last one: no
    // preparation, no dialog, placed by drag.
    for (const TObjectKind& kind : Kinds())
        if (kind.Name == kindName)
            return kind;
    return Kinds().back();
}

} // namespace

VCL_DEFINE_CLASS(TLOCreator, "TLOCreator")

TDrawObject* TLOCreator::NewObject(const QString& kindName)
{
    const TObjectKind& kind = KindOf(kindName);
    // Rows without a class go through the registry, so an alias entered there decides what is
    // made: "TLOBackImage" yields the class registered to take over that name.
    const vcl::TClassInfo* cls = kind.Class ? &kind.Class() : vcl::GetClass(kindName);
    // Rejects unknown names, classes that cannot be instantiated and registered classes that are
    // not draw objects.
    if (!cls || !cls->CanCreate() || !cls->InheritsFrom(TDrawObject::StaticClassInfo()))
        return nullptr;
    return dynamic_cast<TDrawObject*>(cls->CreateInstance(nullptr));
}

bool TLOCreator::CreateObject(TDrawSite* site, const QString& kindName)
{
    // Asks the whole registry instead of calling NewObject on this creator, so another designer
    // can supply the object; preparation and flags still come from the table here.
    std::unique_ptr<TDrawObject> obj(DesignerList->NewObject(kindName));
    if (!obj)
        return false;
    const TObjectKind& kind = KindOf(kindName);
    if (kind.Prepare)
        kind.Prepare(*site, *obj);
    // Covers each object derived from TLOText, whichever row or designer it came from.
    if (auto* text = dynamic_cast<TLOText*>(obj.get()))
        text->ShadowColor()->SetColor(NewTextShadowColor);
    return InsertNewObject(site, obj.release(), kind.DialogFirst, kind.PlaceByDrag);
}

bool InsertNewObject(TDrawSite* site, TDrawObject* obj, bool dialogFirst, bool placeByDrag)
{
    // Until it lies on the site, a failure or a refusal frees the object.
    std::unique_ptr<TDrawObject> pending(obj);
    // The site is already the owner while the hook and the dialog run, yet pending still frees the
    // object if either fails.
    site->InsertComponent(obj);
    // Ends a drag still in progress before the new object can start its own.
    if (GhostList)
        GhostList->CancelDrag();
    if (NewObjectHook) {
        NewObjectHook(obj);
        // Undoes a selection the hook may have made; the object is not on the site yet.
        obj->SetSelected(false);
    }
    site->SetCursor(vcl::crDefault);
    if (dialogFirst && !DesignerList->EditObject(obj))
        return false;
    obj->SetCursor(vcl::crHandPoint);
    // Pending gives the object up here, so the code below works with the plain pointer and an
    // exception no longer frees it.
    site->AddObject(pending.release());
    if (placeByDrag) {
        obj->SetVisible(false);
        site->SetCursor(vcl::crCross);
        // -2 is the pivot index that requests a creation ghost; TDOCurveGhostDesigner answers it
        // with a TCurveCreateGhost.
        obj->CreateGhost(-2);
        // An object no designer gives a placement drag would stay hidden for good.
        if (GhostList && GhostList->Count() == 0) {
            // Pending is empty by now, so the object has to be deleted explicitly.
            delete obj;
            return false;
        }
    } else {
        if (obj->Selectable()) {
            FitObjectToSite(obj, site);
            // Clears the earlier selection first, so that the old objects do not stay selected
            // beside the new one.
            site->SelectAll(false);
        }
        PlaceDrawnObject(obj);
        site->UpdatePivots();
    }
    // The move modes go back to plain for both ways of placing, so a placement drag started above
    // does not inherit them. A refused object leaves them as they were.
    MoveSettings.CircumMove = false;
    MoveSettings.Parallel = false;
    MoveSettings.RotateMove = false;
    return true;
}
