#pragma once
// TPropertyDialog: what the property dialogs of the layout objects share. A tab strip
// over a notebook chooses the page, and the dialog opens on the page it was last closed
// on (a variable of the caller's that lives for the run), or on page 0 for a new object
// (add mode: the object has no parent yet). Enter clicks OK and Esc Cancel, whatever has
// the focus, unless the dialog lets Enter through to the focused control. OK asks
// CheckOk, which may refuse with a message and a page to show; the dialog then stays
// open. The right-hand column holds the preview: "実際の大きさで表示する(&Y)" and a
// scroll box holding the disabled preview site, fitted into the box (FitPreview).

#include "platform/ui/BitBtn.h"
#include "platform/ui/Form.h"

#include <QStringList>

#include <vector>

class TDrawObject;
class TLORectBase;
class TFormPanel;
class TDrawSite;
class TFramedSpeedButton;
class TTabbedPanel;

namespace vcl {
class TCheckBox;
class TNotebook;
class TPanel;
class TScrollBox;
} // namespace vcl

class TPropertyDialog : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TPropertyDialog, vcl::TForm)

    // Pages: the tab captions, one notebook page each. HelpContext: the dialog's topic.
    TPropertyDialog(vcl::TComponent* owner, const QStringList& pages, int helpContext);
    // Writes the current page into the page memory.
    ~TPropertyDialog() override;

    // The space between the scroll box's edge and the preview.
    static constexpr int PreviewEdge = 4;

    TTabbedPanel* TabbedPanel1 = nullptr;
    vcl::TNotebook* Notebook1 = nullptr;
    vcl::TPanel* pnlPreview = nullptr;
    vcl::TCheckBox* cbActualSize = nullptr;
    vcl::TScrollBox* ScrollBox1 = nullptr;
    TDrawSite* dsPreview = nullptr;
    vcl::TPanel* pnlHelp = nullptr;
    TFramedSpeedButton* btnHelp = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

    // The tab and the notebook page.
    int PageIndex() const;
    void ChoosePage(int page);
    // The variable the dialog opens on and writes its page into at destruction; in add
    // mode the dialog opens on page 0 and still writes the page back.
    void UsePageMemory(int* memory, bool addMode);

    // Whether Obj is a new object edited before it is inserted.
    static bool IsAddMode(const TDrawObject* obj);
    // Whether the material the dialog offers was found; the designer shows it only then.
    virtual bool MaterialFound() const { return true; }

    // Fits the preview site, whose logical size its dialog has set, into the scroll box
    // less its edge and 2 pixels: at 100 % with "実際の大きさで表示する(&Y)", centred but
    // never starting left of or above the area; else at the fitting scale, centred.
    void FitPreview();
    // Moves the working copy to the origin (its OnModify held back), makes the preview site as
    // large as the copy and fits the preview.
    void FitPreviewToCopy(TLORectBase& copy);
    // Takes the working copy off the preview site and ends its refits; a dialog's destructor
    // calls it for the copy it shows.
    static void ReleasePreviewCopy(TDrawObject& copy);

protected:
    // For a dialog without preview: the preview column goes and the dialog narrows to the pages.
    void OmitPreview();
    // A panel on Page that hosts Form.
    void Embed(QWidget* page, vcl::TCustomForm* form, const QRect& bounds);
    // Takes the hosted forms out of their panels; the dialog's destructor calls it first.
    void ReleaseEmbeddedForms();

    // OK's check; refusing goes through Refuse. Nothing refuses by default.
    virtual void CheckOk() {}
    // Shows Page and Message (with an OK button) and keeps the dialog open.
    void Refuse(const QString& message, int page);
    // Whether Enter goes to the focused control instead of clicking OK.
    virtual bool LetsEnterThrough() const { return false; }
    // Called when "実際の大きさで表示する(&Y)" is clicked; fits the preview by default.
    virtual void ActualSizeClicked() { FitPreview(); }

    // The width of the page area left of the preview column.
    static constexpr int PageWidth = 372;
    static constexpr int PageHeight = 356;

private:
    void FormKeyDown(int& key);

    int* FPageMemory = nullptr;
    std::vector<TFormPanel*> FPanels;
};
