/*
 * Builds the open-file dialog around an embedded label-data browser and remembers the entry taken
 * from it. The constructor assembles the button bar, the panel and the browser; OnCreate then
 * offers the remembered entry as the initial selection. GetSelectedInfo closes the circle by
 * copying the chosen entry into LastChoice, which outlives the dialog.
 */
#include "materials/FOpenFile.h"

#include "materials/DialogButtonBar.h"
#include "materials/FLabelDataBrowser.h"
#include "materials/UTemplateList.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "controls/UStringHolder.h"

#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/StatusBar.h"

namespace FOpenFile {

TTemplateInfo& LastChoice()
{
    // Created at the first call and handed out by reference, so GetSelectedInfo can overwrite it
    // in place.
    static TTemplateInfo choice;
    return choice;
}

} // namespace FOpenFile

VCL_DEFINE_CLASS(TfrmOpenFile, "TfrmOpenFile")

TfrmOpenFile::TfrmOpenFile(vcl::TComponent* owner) : vcl::TForm(owner)
{
    const auto cursor = CreateWatchCursor();
    SetName(QStringLiteral("frmOpenFile"));
    SetCaption(QStringLiteral("ファイルを開く"));
    SetHelpContext(5051);
    resize(631, 485);
    setMinimumSize(489, 347);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SetDialogFont(this);

    shWarning = new TStringHolder(this);
    shWarning->SetName(QStringLiteral("shWarning"));
    shWarning->Text()->Add(QStringLiteral("$(AppName)のデータが"));
    shWarning->Text()->Add(QStringLiteral("見つかりません"));

    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 466, 631, 19});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    // The bar is made before the browser exists, so its enabling test checks LabelBrowser for null
    // first.
    const TDialogButtonBar bar = AddDialogButtonBar(
        this, 631, true, [this] { return LabelBrowser && LabelBrowser->HasSelection(); },
        [this] { SetModalResult(vcl::mrOk); });
    ActionList1 = bar.ActionList1;
    actOK = bar.actOK;
    btnOk = bar.btnOk;
    btnCancel = bar.btnCancel;
    btnHelp = bar.btnHelp;

    Panel1 = AddPlainPanel(this, this, QStringLiteral("Panel1"), {0, 0, 631, 426});
    Panel1->SetAlign(vcl::TAlign::alClient);
    FormPanel1 = AddControl<TFormPanel>(this, Panel1, QStringLiteral("FormPanel1"), {0, 0, 631, 426});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    LabelBrowser = new TfrmLabelDataBrowser(this);
    LabelBrowser->AfterConstruction();
    FormPanel1->EmbedForm(LabelBrowser);
    // A double click runs the same action as the OK button.
    LabelBrowser->SetDblClickAction(actOK);
    LabelBrowser->SetPurposeFilter(QStringLiteral("*"));
    vcl::TStringList lines;
    // The macros are expanded line by line, which leaves the texts in shWarning unexpanded.
    for (int i = 0; i < shWarning->Text()->Count(); ++i)
        lines.Add(ExpandMacroString(shWarning->Text()->Strings(i)));
    LabelBrowser->SetWarningLines(&lines);
    OnCreate = [this](vcl::TObject*) {
        PrepareForm(this);
        const TTemplateInfo& last = FOpenFile::LastChoice();
        // The file name is empty until a choice has been made, and an entry marked WholeFile is
        // not offered again either.
        if (!last.WholeFile && !last.FileName.isEmpty())
            LabelBrowser->SetInitialSelection(&last);
    };
}

TfrmOpenFile::~TfrmOpenFile()
{
    // The browser is taken out of the panel before the components go, so the panel no longer holds
    // it while they are destroyed.
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

TTemplateInfo* TfrmOpenFile::GetSelectedInfo() const
{
    TTemplateInfo* selected = LabelBrowser->GetSelected();
    // Although the method is const, each call replaces the last choice. The selection is
    // dereferenced untested, so there must be one.
    FOpenFile::LastChoice().Assign(*selected);
    return selected;
}
