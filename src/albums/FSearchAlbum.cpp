/*
 * Asks for a keyword and a search mode and leaves the search itself to the OnSearch callback.
 * FormCreate fills the box from the saved history, and SearchClick records the keyword, runs the
 * callback with the progress bar visible and then looks at Found. The callback reads Keyword and
 * Strict from the dialog it is given, may drive its ProgressBar, and has to set Found on a hit. A
 * hit closes the dialog with mrOk.
 */
#include "albums/FSearchAlbum.h"

#include "albums/AlbumFormParts.h"

#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"
#include "platform/core/ScopeExit.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"

#include <QComboBox>

namespace {

// Outlives the dialog, so the next one opens in the mode used last. It lasts as long as the
// process and starts out vague.
bool RememberedStrict = false;

} // namespace

VCL_DEFINE_CLASS(TfrmSearchAlbum, "TfrmSearchAlbum")

TfrmSearchAlbum::TfrmSearchAlbum(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSearchAlbum"));
    SetCaption(QStringLiteral("キーワードの検索"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(360, 176);
    SetDialogFont(this);
    cmbKeyword = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbKeyword"), {12, 28, 336, 22});
    // The drop-down length is set on the Qt combo box inside the control, and is left alone when
    // no such child is found.
    if (auto* combo = cmbKeyword->findChild<QComboBox*>())
        combo->setMaxVisibleItems(10);
    // Only a completely empty text disables the button; a keyword of blanks counts as one.
    cmbKeyword->OnChange = [this](vcl::TObject*) { btnSearch->setEnabled(!Keyword().isEmpty()); };
    AddLabel(this, this, QStringLiteral("lblKeyword"), QStringLiteral("キーワードを含むアルバムにジャンプします(&S)"),
             {12, 10}, cmbKeyword);
    auto* mode = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbMode"), QStringLiteral("検索モード"),
                                                     {12, 58, 336, 50});
    rbVague = AddCaptionedControl<vcl::TRadioButton>(this, mode, QStringLiteral("rbVague"),
                                                     QStringLiteral("あいまい検索(&F)"), {12, 20, 150, 20});
    rbVague->setToolTip(QStringLiteral("大文字・小文字と全角・半角を区別しません"));
    rbStrict = AddCaptionedControl<vcl::TRadioButton>(this, mode, QStringLiteral("rbStrict"),
                                                      QStringLiteral("厳密に検索(&R)"), {170, 20, 150, 20});
    rbStrict->setToolTip(QStringLiteral("大文字・小文字と全角・半角を区別します"));
    (RememberedStrict ? rbStrict : rbVague)->SetChecked(true);
    // The mode is remembered at the click, so it is kept even if the dialog is then cancelled. The
    // handlers are set after the first SetChecked, which therefore cannot trigger them.
    rbVague->OnClick = [](vcl::TObject*) { RememberedStrict = false; };
    rbStrict->OnClick = [](vcl::TObject*) { RememberedStrict = true; };
    pbSearch = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("pbSearch"), {12, 116, 336, 14});
    pbSearch->SetVisible(false);
    btnSearch = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnSearch"), QStringLiteral("検索"),
                                                  {156, 138, 92, 28});
    btnSearch->SetDefault(true);
    btnSearch->OnClick = [this](vcl::TObject*) { SearchClick(); };
    btnCancel = AddCancelButton(this, this, {256, 138, 92, 28});
    FindHistory = new THistoryManager(this);
    FindHistory->SetName(QStringLiteral("FindHistory"));
    FindHistory->SetRegistryKey(QStringLiteral("$(FindAlbumHistory)"));
    OnCreate = [this](vcl::TObject*) { FormCreate(); };
}

// Opens with the newest keyword already in the box, so the last search can be repeated at once.
// With no history the box is empty and the button stays disabled until something is typed.
void TfrmSearchAlbum::FormCreate()
{
    LoadHistory();
    const QStringList history = FindHistory->GetItems();
    cmbKeyword->SetText(history.isEmpty() ? QString() : history.first());
    btnSearch->setEnabled(!Keyword().isEmpty());
    Found = false;
    PrepareForm(this);
}

// The history, newest first, as the drop-down list.
void TfrmSearchAlbum::LoadHistory()
{
    // Rebuilding the list may disturb the edit text, so it is saved first and put back at the end.
    const QString text = cmbKeyword->Text();
    cmbKeyword->Items()->Clear();
    for (const QString& item : FindHistory->GetItems())
        cmbKeyword->Items()->Add(item);
    cmbKeyword->SetText(text);
}

QString TfrmSearchAlbum::Keyword() const
{
    return cmbKeyword->Text();
}

bool TfrmSearchAlbum::Strict() const
{
    return rbStrict->Checked();
}

void TfrmSearchAlbum::SearchClick()
{
    const QString keyword = Keyword();
    if (keyword.isEmpty())
        return;
    // The keyword enters the history before the search runs, so one that finds nothing can still
    // be picked again and corrected.
    FindHistory->Add(keyword);
    LoadHistory();
    if (OnSearch) {
        pbSearch->SetPosition(pbSearch->Min());
        pbSearch->SetVisible(true);
        // Hides the bar when the block is left, also by an exception. On a normal return that
        // happens before the not-found message appears.
        const vcl::TScopeExit hide([this] { pbSearch->SetVisible(false); });
        OnSearch(*this);
    }
    // Without an OnSearch callback Found keeps the false set by FormCreate, and the user gets the
    // not-found message.
    if (Found)
        SetModalResult(vcl::mrOk);
    else
        InformMessage(QStringLiteral("%1は見つかりませんでした").arg(keyword));
}
