/*
 * Builds a two-page dialog with eleven edits per language and moves text between those edits and
 * two private records. SetInfos copies the caller's records in and fills the edits, whose Modified
 * flags later tell which fields were typed into. StorePanels moves just those fields into the
 * private records, both when the form closes and when StoreInfos runs. StoreInfos is the one step
 * here that changes the caller's records and the product database, so a caller that skips it after
 * a cancel leaves both as they were.
 */
#include "editor/properties/FField.h"

#include "editor/properties/FieldEdits.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "controls/UTabPanel.h"
#include "document/papers/UProductDB.h"
#include "document/papers/UProductInfo.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"

#include <algorithm>

namespace {

constexpr int PageWidth = 420;
constexpr int PageHeight = 290;
// The eleven Japanese edits use the tags 0 to 10, so the English ones must start above 10 to keep
// the two pages apart.
constexpr int EnglishFirstTag = 20;

// Rows stand in field order, and EnglishRows lists the same fields in the same order, so row n
// means one field on both pages. The flag is true for rows that take Japanese text, such as
// company and address, and false for telephone, postal code and home page.
const std::vector<TFieldEditRow>& JapaneseRows()
{
    static const std::vector<TFieldEditRow> rows = {
        {QStringLiteral("会社名(&C)"), true},       {QStringLiteral("部署名(&S)"), true},
        {QStringLiteral("TEL(&T)"), false},         {QStringLiteral("FAX(&F)"), false},
        {QStringLiteral("〒(&Z)"), false},          {QStringLiteral("住所１(&A)"), true},
        {QStringLiteral("住所２(&D)"), true},       {QStringLiteral("ﾎｰﾑﾍﾟｰｼﾞ(&H)"), false},
        {QStringLiteral("自由項目１(&1)"), true},   {QStringLiteral("自由項目２(&2)"), true},
        {QStringLiteral("自由項目３(&3)"), true}};
    return rows;
}

// The English edits leave the input method as it is.
const std::vector<TFieldEditRow>& EnglishRows()
{
    static const std::vector<TFieldEditRow> rows = {
        {QStringLiteral("COMPANY(&C)")},    {QStringLiteral("SECTION(&S)")},    {QStringLiteral("TEL(&T)")},
        {QStringLiteral("FAX(&F)")},        {QStringLiteral("ZIP(&Z)")},        {QStringLiteral("ADDRESS1(&A)")},
        {QStringLiteral("ADDRESS2(&D)")},   {QStringLiteral("HOME PAGE(&H)")},  {QStringLiteral("FREE ITEM1(&1)")},
        {QStringLiteral("FREE ITEM2(&2)")}, {QStringLiteral("FREE ITEM3(&3)")}};
    return rows;
}

// Every modified edit replaces its item's lines by its text (an empty text too).
void StorePanel(const std::vector<vcl::TEdit*>& edits, TProductInfo& record)
{
    // An untouched edit leaves its item alone, which matters for an item with several lines: it
    // keeps them all until its edit is changed, and then holds the one line typed. The flag is not
    // reset here, so a second run stores the same text again with the same result.
    for (vcl::TEdit* edit : edits) {
        if (!edit->Modified())
            continue;
        vcl::TStrings& lines = *EnsureFieldItem(record, FieldItemIndex(edits, *edit)).Info();
        lines.Clear();
        lines.Add(edit->Text());
    }
}

} // namespace

VCL_DEFINE_CLASS(TfrmField, "TfrmField")

TfrmField::TfrmField(vcl::TComponent* owner)
    : vcl::TForm(owner), FJapanese(std::make_unique<TProductInfo>(nullptr)),
      FEnglish(std::make_unique<TProductInfo>(nullptr))
{
    SetName(QStringLiteral("frmField"));
    SetCaption(QStringLiteral("クリエーター情報の設定"));
    SetHelpContext(5011);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(PageWidth + 16, PageHeight + 80);
    SetDialogFont(this);
    SetKeyPreview(true);

    TabbedPanel1 = new TTabbedPanel(this);
    TabbedPanel1->SetName(QStringLiteral("TabbedPanel1"));
    TabbedPanel1->setParent(this);
    TabbedPanel1->setGeometry(8, 8, PageWidth, 24);
    TabbedPanel1->SetStartMargin(4);
    TabbedPanel1->Tabs()->Add(QStringLiteral("日本語"));
    TabbedPanel1->Tabs()->Add(QStringLiteral("英語"));
    TabbedPanel1->SetHint(QStringLiteral("日本語項目と英語項目を切替えます"));
    TabbedPanel1->SetSelectedColor(vcl::TColor(15132390));
    TabbedPanel1->SetUnSelectedColor(vcl::TColor(11842740));
    // The handler uses Notebook1, which is created just below. It is attached after the tabs were
    // added, so adding them cannot reach the still null notebook.
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->SetPageIndex(TabbedPanel1->TabIndex()); };
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"), {8, 32, PageWidth, PageHeight});
    // Whatever pages the notebook starts with must go first, so that Page(0) is the Japanese and
    // Page(1) the English page, in the order of the tabs.
    Notebook1->Pages()->Clear();
    Notebook1->Pages()->Add(QStringLiteral("Japanese"));
    Notebook1->Pages()->Add(QStringLiteral("English"));
    const QRect panelBounds{0, 0, PageWidth, PageHeight};
    pnlJapanese = AddPlainPanel(this, Notebook1->Page(0), QStringLiteral("pnlJapanese"), panelBounds);
    pnlEnglish = AddPlainPanel(this, Notebook1->Page(1), QStringLiteral("pnlEnglish"), panelBounds);
    pnlJapanese->SetColor(vcl::TColor(15132390));
    pnlEnglish->SetColor(vcl::TColor(15132390));
    const TFieldEditLayout layout{16, 130, 270, 14, 24};
    JapaneseEdits = AddFieldEdits(this, pnlJapanese, JapaneseRows(), 0, layout);
    EnglishEdits = AddFieldEdits(this, pnlEnglish, EnglishRows(), EnglishFirstTag, layout);
    // Both indexes are set, so tab and page agree from the start even if setting the tab index
    // does not run OnChange.
    TabbedPanel1->SetTabIndex(0);
    Notebook1->SetPageIndex(0);

    const int buttonTop = PageHeight + 44;
    btnHelp = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnHelp"), QStringLiteral("ヘルプ"),
                                                {8, buttonTop, 86, 28});
    btnHelp->setToolTip(QStringLiteral("この項目のヘルプを呼び出します"));
    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), {PageWidth - 180, buttonTop, 86, 28});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {PageWidth - 86, buttonTop, 86, 28});
    // The button brings mrCancel with it; CancelClick then either lets that result stand or takes
    // it back.
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    btnCancel->OnClick = [this](vcl::TObject*) { CancelClick(); };
    // Runs on a cancelled close as well. That changes only FJapanese and FEnglish, which reach the
    // caller through StoreInfos alone.
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { StorePanels(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmField::~TfrmField() = default;

void TfrmField::SetInfos(const TProductInfo*, const TProductInfo& japanese, const TProductInfo& english)
{
    // Both copies are taken before the edits are filled, because the edits are loaded from the
    // copies and not from the arguments.
    FJapanese->Assign(&japanese);
    FEnglish->Assign(&english);
    LoadFieldEdits(JapaneseEdits, *FJapanese);
    LoadFieldEdits(EnglishEdits, *FEnglish);
}

void TfrmField::StoreInfos(TProductInfo*, TProductInfo& japanese, TProductInfo& english)
{
    // Collects the typed text first, so the result does not depend on whether the form has already
    // been closed. The caller's records are then overwritten, and it is these, not the private
    // copies, that go to the database.
    StorePanels();
    japanese.Assign(FJapanese.get());
    english.Assign(FEnglish.get());
    ProductDB->WriteInfo(japanese);
    ProductDB->WriteInfo(english);
}

bool TfrmField::AnyModified() const
{
    // Goes by the edits' flags and compares no text with the records, on either page.
    const auto modified = [](const vcl::TEdit* edit) { return edit->Modified(); };
    return std::any_of(JapaneseEdits.begin(), JapaneseEdits.end(), modified) ||
           std::any_of(EnglishEdits.begin(), EnglishEdits.end(), modified);
}

void TfrmField::CancelClick()
{
    // With nothing typed there is nothing to lose, so mrCancel stands and the dialog closes
    // without a question.
    if (!AnyModified())
        return;
    // Any answer but OK resets the result to mrNone, which keeps the dialog open with the typed
    // text still in the edits.
    if (AppMessageBox(QStringLiteral("変更がすべて無効になりますがよろしいですか？"),
                      {vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}, 0, 1) != vcl::mrOk)
        SetModalResult(vcl::mrNone);
}

void TfrmField::StorePanels()
{
    StorePanel(JapaneseEdits, *FJapanese);
    StorePanel(EnglishEdits, *FEnglish);
}
