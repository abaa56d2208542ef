/*
 * Lets one set of editing commands serve both text controls and draw sites. Each command asks
 * EditTextOf about its target first: a text gets its own clipboard or undo operation, while a site
 * goes through the inherited execution or the shared ActionHistory. For sites the subclasses fill
 * in the hooks MakeList, ExecuteFirst and EachObject, which work on the common ObjectList. Copy
 * and paste meet through the registered clipboard format number, so their ClipboardFormat names
 * must agree. Pasted objects belong to nobody until a site takes them, and TDSAPaste deletes those
 * that stay unowned.
 */
#include "document/draw/UDSAEdit.h"

#include "document/draw/UDesigner.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"

#include "foundation/UAppFrame.h"

#include "platform/pictures/Picture.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ClipboardFormats.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

#include <QScopeGuard>

namespace {

// The two formats take the history's name for the step as %1; the plain captions serve texts and a
// history without a step.
const QString UndoCaption = QStringLiteral("取り消し(&U)");
const QString UndoFormat = QStringLiteral("%1の取り消し(&U)");
const QString RedoCaption = QStringLiteral("やり直し(&R)");
const QString RedoFormat = QStringLiteral("%1のやり直し(&R)");

// The object announces its change and leaves its site; its deletion step keeps it for undo.
void TakeOffSite(TDrawObject* obj)
{
    // The change is announced while the object still sits on its site. Only the parent is cleared
    // afterwards; the object is not deleted here.
    obj->NotifyChange();
    obj->SetParent(nullptr);
}

// Accepts the same formats as TDSAPaste::CreateFromClipboard. The two tests must stay in step, or
// Paste would be enabled for content that yields no object.
bool HasTextOrPicture(const std::vector<uint16_t>& formats)
{
    for (uint16_t format : formats)
        if (format == vcl::CF_TEXT || vcl::TPicture::SupportsClipboardFormat(format))
            return true;
    return false;
}

} // namespace

// A drop-down list has no editable text, so it counts as no text and the commands pass it to their
// inherited handling.
vcl::TEditText* EditTextOf(vcl::TObject* target)
{
    if (auto* combo = dynamic_cast<vcl::TCustomComboBox*>(target))
        return combo->Style() == vcl::TComboBoxStyle::csDropDownList ? nullptr : combo;
    return dynamic_cast<vcl::TCustomEdit*>(target);
}

// ---------------------------------------------------------------------------------------

const vcl::TClassInfo& TStandardEditDSA::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TStandardEditDSA>, QStringLiteral("TStandardEditDSA"),
                                      [](auto& p) {
                                          p.String(QStringLiteral("ClipboardFormat"), &TStandardEditDSA::ClipboardFormat,
                                                   &TStandardEditDSA::SetClipboardFormat);
                                      });
    return info;
}

TStandardEditDSA::TStandardEditDSA(vcl::TComponent* owner)
    : TStandardDSA(owner), FClipboardFormat(QStringLiteral("$(AppName)"))
{
    // The default name never passes through SetClipboardFormat, which would also ignore an equal
    // value, so without this call FFormat would stay 0.
    RegisterFormat();
}

bool TStandardEditDSA::HandlesTarget(vcl::TObject* target)
{
    return EditTextOf(target) || inherited::HandlesTarget(target);
}

void TStandardEditDSA::UpdateTarget(vcl::TObject* target)
{
    // Copy, cut and clear share this rule; TDSAPaste overrides it because pasting needs no
    // selection.
    if (vcl::TEditText* text = EditTextOf(target))
        SetEnabled(text->SelLength() != 0);
    else
        inherited::UpdateTarget(target);
}

void TStandardEditDSA::ExecuteTarget(vcl::TObject* target)
{
    if (vcl::TEditText* text = EditTextOf(target))
        EditText(*text);
    else
        inherited::ExecuteTarget(target);
}

void TStandardEditDSA::Loaded()
{
    inherited::Loaded();
    RegisterFormat();
}

void TStandardEditDSA::SetClipboardFormat(const QString& value)
{
    if (value == FClipboardFormat)
        return;
    FClipboardFormat = value;
    RegisterFormat();
}

void TStandardEditDSA::RegisterFormat()
{
    // Windows returns the same number for the same name, so separate copy and paste commands, even
    // in different processes, agree once their names expand equally.
    FFormat = vcl::RegisterClipboardFormat(ExpandMacroString(FClipboardFormat));
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TDSACopy, "TDSACopy")

void TDSACopy::ExecuteFirst(TDrawSite*)
{
    // The list is written as a whole, not object by object. TDSACut inherits this step and adds
    // only the removal.
    ObjectList().CopyToClipboard(ClipboardFormatNumber());
}

void TDSACopy::EditText(vcl::TEditText& text)
{
    text.CopyToClipboard();
}

VCL_DEFINE_CLASS(TDSACut, "TDSACut")

TDSACut::TDSACut(vcl::TComponent* owner) : TDSACopy(owner)
{
    SetActionType(TDSAUndoType::atDelete);
}

void TDSACut::EachObject(TDrawSite*, TDrawObject* obj)
{
    TakeOffSite(obj);
}

void TDSACut::EditText(vcl::TEditText& text)
{
    text.CutToClipboard();
}

VCL_DEFINE_CLASS(TDSAClear, "TDSAClear")

TDSAClear::TDSAClear(vcl::TComponent* owner) : TStandardEditDSA(owner)
{
    SetActionType(TDSAUndoType::atDelete);
}

void TDSAClear::EachObject(TDrawSite*, TDrawObject* obj)
{
    TakeOffSite(obj);
}

void TDSAClear::EditText(vcl::TEditText& text)
{
    text.ClearSelection();
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TDSAPaste, "TDSAPaste")

TDSAPaste::TDSAPaste(vcl::TComponent* owner) : TStandardEditDSA(owner)
{
    SetActionType(TDSAUndoType::atAdd);
}

TDSAPaste::~TDSAPaste()
{
    FreeUnplaced();
}

void TDSAPaste::UpdateTarget(vcl::TObject* target)
{
    if (EditTextOf(target)) {
        SetEnabled(vcl::Clipboard()->HasFormat(vcl::CF_TEXT));
        return;
    }
    // The registered object format is tested first; the list of formats is fetched only when it is
    // absent.
    SetEnabled(vcl::IsClipboardFormatAvailable(ClipboardFormatNumber())
               || HasTextOrPicture(vcl::Clipboard()->Formats()));
}

void TDSAPaste::ExecuteTarget(vcl::TObject* target)
{
    // The site owns what it took; the rest goes, and the list never names objects the
    // site may free.
    const auto freeRest = qScopeGuard([this] { FreeUnplaced(); });
    inherited::ExecuteTarget(target);
}

void TDSAPaste::MakeList(TDrawSite* site)
{
    // Unowned objects left by an earlier call are deleted before the list is filled again.
    FreeUnplaced();
    ObjectList().Clear();
    ObjectList().PasteFromClipboard(ClipboardFormatNumber());
    // Runs before the objects are placed. On a site 1000 units wide, an object centred at x = 1200
    // is moved by -210, to 990.
    KeepObjectsInside(ObjectList(), vcl::TRect{0, 0, site->LogWidth(), site->LogHeight()});
    // The fallback hands creation to the designers and adds nothing to ObjectList itself.
    if (ObjectList().Count() == 0)
        CreateFromClipboard(site);
}

void TDSAPaste::ExecuteFirst(TDrawSite* site)
{
    // The old selection is dropped first, so that the pasted objects, selected one by one in
    // EachObject, end up as the new one.
    site->SelectAll(false);
}

void TDSAPaste::EachObject(TDrawSite* site, TDrawObject* obj)
{
    // Ownership comes before placing: if AddObject fails, the object has an owner and FreeUnplaced
    // leaves it alone.
    site->InsertComponent(obj);
    site->AddObject(obj);
    obj->SetSelected(true);
}

void TDSAPaste::EditText(vcl::TEditText& text)
{
    text.PasteFromClipboard();
}

void TDSAPaste::CreateFromClipboard(TDrawSite* site)
{
    vcl::TClipboard& clipboard = *vcl::Clipboard();
    // Held open so that no other program can change the contents between the format test and the
    // creation; the guard closes it on each way out.
    clipboard.Open();
    const auto close = qScopeGuard([&] { clipboard.Close(); });
    if (!DesignerList)
        return;
    // The first usable format wins. With a bitmap listed before text, a picture object is made and
    // the text is ignored.
    for (uint16_t format : clipboard.Formats()) {
        if (format == vcl::CF_TEXT) {
            DesignerList->CreateObject(site, QStringLiteral("TLOTextPaste"));
            return;
        }
        if (vcl::TPicture::SupportsClipboardFormat(format)) {
            DesignerList->CreateObject(site, QStringLiteral("TLOImagePaste"));
            return;
        }
    }
}

void TDSAPaste::FreeUnplaced()
{
    // A null owner marks an object that no site has taken; the others are merely dropped from the
    // list.
    for (TDrawObject* obj : ObjectList())
        if (!obj->Owner())
            delete obj;
    ObjectList().Clear();
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TDSAUndo, "TDSAUndo")

bool TDSAUndo::HandlesTarget(vcl::TObject* target)
{
    return EditTextOf(target) || inherited::HandlesTarget(target);
}

void TDSAUndo::UpdateTarget(vcl::TObject* target)
{
    if (vcl::TEditText* text = EditTextOf(target)) {
        SetEnabled(text->CanUndo());
        SetCaption(UndoCaption);
        return;
    }
    const bool canUndo = ActionHistory && ActionHistory->CanUndo();
    SetEnabled(canUndo);
    // The history is asked for a caption only when it has a step. A step named 移動 gives
    // 移動の取り消し(&U).
    SetCaption(canUndo ? UndoFormat.arg(ActionHistory->GetUndoCaption()) : UndoCaption);
}

void TDSAUndo::ExecuteTarget(vcl::TObject* target)
{
    if (vcl::TEditText* text = EditTextOf(target)) {
        text->Undo();
        return;
    }
    // The cast relies on HandlesTarget: a target that is not a text must be a draw site here. The
    // selection is cleared before the history changes the objects.
    static_cast<TDrawSite*>(target)->SelectAll(false);
    if (ActionHistory)
        ActionHistory->Undo();
}

VCL_DEFINE_CLASS(TDSARedo, "TDSARedo")

bool TDSARedo::HandlesTarget(vcl::TObject* target)
{
    return EditTextOf(target) || inherited::HandlesTarget(target);
}

void TDSARedo::UpdateTarget(vcl::TObject* target)
{
    if (EditTextOf(target)) {
        // Texts are accepted by HandlesTarget and then disabled, so the command does not offer the
        // history's redo for them.
        SetEnabled(false);
        SetCaption(RedoCaption);
        return;
    }
    const bool canRedo = ActionHistory && ActionHistory->CanRedo();
    SetEnabled(canRedo);
    SetCaption(canRedo ? RedoFormat.arg(ActionHistory->GetRedoCaption()) : RedoCaption);
}

void TDSARedo::ExecuteTarget(vcl::TObject* target)
{
    // A text control fails this cast, so executing on one does nothing.
    auto* site = dynamic_cast<TDrawSite*>(target);
    if (!site)
        return;
    site->SelectAll(false);
    if (ActionHistory)
        ActionHistory->Redo();
}
