/*
 * Offers template faces from a catalogue and from saved label files, each in an embedded browser
 * on its own tab, and reads the chosen one into an object list. The page shown in Notebook1
 * decides which browser is asked, both for enabling OK and for reading. GetTemplateObjects records
 * the tab and the entry in variables that outlive the dialog, and OnCreate uses them to restore
 * the selection the next time.
 */
#include "materials/FTemplate2.h"

#include "materials/DialogButtonBar.h"
#include "materials/FImageBrowser.h"
#include "materials/FLabelDataBrowser.h"
#include "materials/FTemplateBrowser.h"
#include "materials/UTemplateList.h"

#include "document/faces/UFaceInfo.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "controls/UStringHolder.h"
#include "controls/UTabPanel.h"

#include "foundation/UAppFrame.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/Notebook.h"

namespace FTemplate2 {

// Returned by reference, so callers also write through it. The value starts at 0, the catalogue,
// and lasts until the program ends.
int& LastTab()
{
    static int tab = 0;
    return tab;
}

// Until something is chosen this holds a default entry, which OnCreate recognizes by WholeFile or
// an empty file name.
TTemplateInfo& LastChoice()
{
    static TTemplateInfo choice;
    return choice;
}

} // namespace FTemplate2

namespace {

constexpr int DialogWidth = 634;
constexpr int DialogHeight = 508;
constexpr vcl::TColor SelectedTabColor = 0xE6E6E6;
constexpr vcl::TColor PageColor = 0xB4B4B4;

} // namespace

VCL_DEFINE_CLASS(TfrmTemplate2, "TfrmTemplate2")

TfrmTemplate2::TfrmTemplate2(vcl::TComponent* owner) : vcl::TForm(owner)
{
    const auto cursor = CreateWatchCursor();
    SetName(QStringLiteral("frmTemplate2"));
    SetCaption(QStringLiteral("テンプレートの選択"));
    SetHelpContext(5009);
    resize(DialogWidth, DialogHeight);
    setMinimumSize(489, 347);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(SelectedTabColor));
    setPalette(palette);
    SetDialogFont(this);

    // Created before LabelBrowser, which is given these lines further down.
    shWarning = new TStringHolder(this);
    shWarning->SetName(QStringLiteral("shWarning"));
    shWarning->Text()->Add(QStringLiteral("現在のラベルに適合するデータが"));
    shWarning->Text()->Add(QStringLiteral("見つかりません"));

    // The callbacks use Notebook1 and the browsers, which are still null at this point. Nothing
    // may update or run actOK before the constructor is through.
    const TDialogButtonBar bar = AddDialogButtonBar(
        this, DialogWidth, true, [this] { return HasSelection(); }, [this] { SetModalResult(vcl::mrOk); });
    ActionList1 = bar.ActionList1;
    actOK = bar.actOK;
    btnOk = bar.btnOk;
    btnCancel = bar.btnCancel;
    btnHelp = bar.btnHelp;

    TabbedPanel1 = AddControl<TTabbedPanel>(this, this, QStringLiteral("TabbedPanel1"), {0, 0, DialogWidth, 24});
    TabbedPanel1->SetAlign(vcl::TAlign::alTop);
    TabbedPanel1->SetHint(QStringLiteral("取り込むテンプレートの種類を切替えます"));
    TabbedPanel1->SetSelectedColor(SelectedTabColor);
    TabbedPanel1->SetUnSelectedColor(PageColor);
    TabbedPanel1->Tabs()->Add(QStringLiteral("テンプレート集"));
    TabbedPanel1->Tabs()->Add(QStringLiteral("保存したファイルから"));
    // The tab index serves directly as page index, so tabs, notebook pages and TPage must keep the
    // same order. The handler needs Notebook1, created next, so the tab must not change before
    // that.
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->SetPageIndex(TabbedPanel1->TabIndex()); };
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"),
                                           {0, 24, DialogWidth, DialogHeight - 64});
    Notebook1->SetAlign(vcl::TAlign::alClient);
    // Drops any page the notebook starts with, so that "Illust" gets index 0 (tpIllust) and "File"
    // index 1 (tpFile).
    Notebook1->Pages()->Clear();
    Notebook1->Pages()->Add(QStringLiteral("Illust"));
    Notebook1->Pages()->Add(QStringLiteral("File"));
    Notebook1->SetPageIndex(tpIllust);
    const auto addHost = [this](int page, const QString& name) {
        auto* host = AddControl<TFormPanel>(this, Notebook1->Page(page), name, {0, 0, DialogWidth, DialogHeight - 64});
        host->SetAlign(vcl::TAlign::alClient);
        host->SetColor(PageColor);
        return host;
    };
    // The panel numbers run against the tabs: FormPanel2 holds the catalogue on the first page,
    // FormPanel1 the saved files on the second.
    FormPanel2 = addHost(tpIllust, QStringLiteral("FormPanel2"));
    FormPanel1 = addHost(tpFile, QStringLiteral("FormPanel1"));

    LabelBrowser = new TfrmLabelDataBrowser(this);
    LabelBrowser->AfterConstruction();
    FormPanel1->EmbedForm(LabelBrowser);
    // A double click runs the same action as the OK button, so actOK must exist by now.
    LabelBrowser->SetDblClickAction(actOK);
    LabelBrowser->SetFixedThumbnails();
    LabelBrowser->SetWarningLines(shWarning->Text());
    TemplateBrowser = new TfrmTemplateBrowser(this);
    TemplateBrowser->AfterConstruction();
    FormPanel2->EmbedForm(TemplateBrowser);
    TemplateBrowser->SetDblClickAction(actOK);

    OnCreate = [this](vcl::TObject*) {
        PrepareForm(this);
        ShowPage(FTemplate2::LastTab());
        const TTemplateInfo& last = FTemplate2::LastChoice();
        if (last.WholeFile || last.FileName.isEmpty())
            return;
        // The entry goes to the browser of the remembered tab only; the other one starts without a
        // preset selection.
        if (FTemplate2::LastTab() == tpFile)
            LabelBrowser->SetInitialSelection(&last);
        else
            TemplateBrowser->SetInitialSelection(&last);
    };
}

TfrmTemplate2::~TfrmTemplate2()
{
    // The browsers leave their panels before DestroyComponents takes the form's components down.
    FormPanel1->EmbedForm(nullptr);
    FormPanel2->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmTemplate2::SetFaceInfo(const TFaceInfo& face)
{
    TemplateBrowser->SetFaceInfo(face);
    LabelBrowser->SetPurposeFilter(face.FacePurpose);
    // Set last, so that an exception from either browser on the first call leaves Ready false.
    FReady = true;
}

void TfrmTemplate2::ShowPage(int page)
{
    TabbedPanel1->SetTabIndex(page);
    // The index is read back from the tab panel, so page and tab agree even if the panel did not
    // accept the requested value.
    Notebook1->SetPageIndex(TabbedPanel1->TabIndex());
}

bool TfrmTemplate2::HasSelection() const
{
    // Only the page shown counts: a selection left on the other tab does not enable OK.
    switch (Notebook1->PageIndex()) {
    case tpIllust: return TemplateBrowser->HasSelection();
    case tpFile: return LabelBrowser->HasSelection();
    default: return false;
    }
}

bool TfrmTemplate2::GetTemplateObjects(TDOList& list, vcl::TRect& rect)
{
    const bool fromFiles = Notebook1->PageIndex() == tpFile;
    FTemplate2::LastTab() = fromFiles ? tpFile : tpIllust;
    if (!HasSelection())
        return false;
    // HasSelection has just confirmed a selection on this same page, which is what permits
    // dereferencing GetSelected.
    const TTemplateInfo& entry = fromFiles ? *LabelBrowser->GetSelected() : *TemplateBrowser->GetSelected();
    // Recorded before the file is read, so the choice is remembered even when ReadTemplateFace
    // raises.
    FTemplate2::LastChoice().Assign(entry);
    // The thumbnail loaders may still hold a file open, which the document could not read.
    TemplateBrowser->Browser->StopLoader();
    LabelBrowser->Browser->StopLoader();
    ReadTemplateFace(entry, list, rect);
    return true;
}
