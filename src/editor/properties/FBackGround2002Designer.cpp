// The background designer: the background dialog and the background image editor by turns
// on a working copy of the background.

#include "editor/properties/FBackGround2002.h"
#include "editor/properties/FBackImageEditor.h"

#include "document/draw/UDesigner.h"
#include "document/objects/ULOBackImage.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Application.h"

#include <QFileInfo>

#include <memory>

namespace {

// Whether the image editor was the dialog used last in this run.
bool ImageEditorUsedLast = false;

// Owner for both dialogs; null while there is no application object.
vcl::TComponent* MainForm()
{
    return vcl::Application ? vcl::Application->MainForm() : nullptr;
}

// The fill's picture came from no file that is still there.
bool PictureFileGone(const TLOBackImage& copy)
{
    const TColorSpec& fill = *copy.FillColor();
    if (fill.Kind() != TColorSpecKind::cskBitmap)
        return false;
    const QString id = fill.ImageData()->Picture()->ImageID();
    // An empty ID names no file at all and counts the same as a file that has since been removed.
    return id.isEmpty() || !QFileInfo::exists(vcl::ToNativePath(id));
}

} // namespace

namespace FBackGround2002 {

// Runs the two dialogs in a loop until one ends without asking for the other. For example,
// rcImageEditor opens the image editor, mrYes there returns to the background dialog, and rcOk
// then ends the loop and writes the copy back.
class TDOImageEditor : public TDODesigner {
public:
    bool EditObject(TDrawObject* obj, bool& canceled) override
    {
        auto* back = dynamic_cast<TLOBackImage*>(obj);
        if (!back)
            return false;
        // Both dialogs work on this copy, so cancelling leaves the document's object as it was,
        // even after several switches.
        TLOBackImage2004 copy(nullptr);
        copy.Assign(back);
        copy.SetFaceInfo(back->GetFaceInfo());
        const bool notOnSite = back->Parent() == nullptr;
        // An object without a parent starts in the background dialog. The short circuit also keeps
        // ChooseEditorFirst from changing the dialog's stored method in that case.
        bool useEditor = !notOnSite && ChooseEditorFirst(copy);
        canceled = true;
        for (;;) {
            if (!useEditor) {
                const int code = RunBackgroundDialog(copy, notOnSite);
                canceled = code != TfrmBackGround2002::rcOk;
                if (code != TfrmBackGround2002::rcImageEditor)
                    break;
                canceled = true;
                ImageEditorUsedLast = useEditor = true;
            } else {
                const vcl::TModalResult result = RunBackImageEditor(copy);
                canceled = result != vcl::mrOk;
                if (result != vcl::mrYes)
                    break;
                ImageEditorUsedLast = useEditor = false;
            }
        }
        if (!canceled)
            back->Assign(&copy);
        // True means the object was handled, even when cancelled; the outcome is in the canceled
        // argument. False is returned for objects that are no background.
        return true;
    }

private:
    static bool ChooseEditorFirst(const TLOBackImage& copy)
    {
        if (ImageEditorUsedLast) {
            const TColorSpecKind kind = copy.FillColor()->Kind();
            if (kind == TColorSpecKind::cskBitmap)
                return true;
            // The image editor was used last, but this fill is no bitmap. The background dialog
            // opens instead, with its run-wide method set to match the fill.
            BackGroundDialogValues().Method =
                kind == TColorSpecKind::cskGradation ? TfrmBackGround2002::bmGradation : TfrmBackGround2002::bmSolid;
            return false;
        }
        return PictureFileGone(copy);
    }
    static int RunBackgroundDialog(TLOBackImage2004& copy, bool notOnSite)
    {
        const std::unique_ptr<TfrmBackGround2002> dialog(new TfrmBackGround2002(MainForm()));
        dialog->AfterConstruction();
        dialog->SetNotOnSite(notOnSite);
        dialog->SetBackImage(&copy);
        dialog->ShowModal();
        // The result is read while the dialog still exists; it is destroyed on return.
        return dialog->GetResultCode();
    }
    static vcl::TModalResult RunBackImageEditor(TLOBackImage2004& copy)
    {
        const std::unique_ptr<TfrmBackImageEditor> editor(new TfrmBackImageEditor(MainForm()));
        editor->AfterConstruction();
        // ApplyTo 2 edits the frame, other values the fill. This precedes SetBackImage, which uses
        // the flag to pick the image data it loads.
        editor->EditFill = BackGroundDialogValues().ApplyTo != 2;
        editor->SetBackImage(&copy);
        const vcl::TModalResult result = editor->ShowModal();
        // mrYes takes the adjustments over as well, so they are kept when the user goes back to
        // choose another picture. Other results leave the copy alone.
        if (result == vcl::mrOk || result == vcl::mrYes)
            copy.Assign(editor->GetBackImage());
        return result;
    }
};

} // namespace FBackGround2002

// DesignerList has to exist before this is called.
void RegisterBackgroundEditor()
{
    DesignerList->RegisterDesigner(new FBackGround2002::TDOImageEditor());
}
