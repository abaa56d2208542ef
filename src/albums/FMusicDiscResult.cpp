/*
 * Shows album candidates in a list on the left and the details of the selected one on the right.
 * AddAlbums stores each album element in FAlbums and adds its row in the same step, so a row's
 * index finds its album in the lookups. Selecting a row refills the detail list, and changes of
 * selection, checks or mode end in UpdateOk, which decides whether OK can be pressed. Check mode
 * should be chosen before the albums are added, because a row takes its first check state from it.
 */
#include "albums/FMusicDiscResult.h"

#include "albums/AlbumFormParts.h"

#include "controls/UMiscUtils.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ListView.h"
#include "platform/ui/StatusBar.h"

VCL_DEFINE_CLASS(TfrmResult, "TfrmResult")

namespace {

vcl::TListView* AddReportList(TfrmResult* form, const QString& name, const QRect& bounds, int columns)
{
    auto* list = AddControl<vcl::TListView>(form, form, name, bounds);
    list->SetViewStyle(vcl::TViewStyle::vsReport);
    list->SetShowColumnHeaders(false);
    for (int i = 0; i < columns; ++i)
        list->AddColumn();
    return list;
}

// The caption fills the first column and the texts the ones after it, so in the four-column detail
// list a row has room for three texts. Rows with fewer leave the remaining columns blank.
void AddDetail(vcl::TListView& list, const QString& caption, const QStringList& texts)
{
    vcl::TListItem* item = list.Items()->Add();
    item->SetCaption(caption);
    for (const QString& text : texts)
        item->SubItems()->Add(text);
}

} // namespace

TfrmResult::TfrmResult(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmResult"));
    SetCaption(QStringLiteral("曲名データの選択"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(600, 400);
    SetDialogFont(this);
    lblCaption = AddLabel(this, this, QStringLiteral("lblCaption"),
                          QStringLiteral("いくつかの候補データが見つかりました\n使用したいデータを一覧から選択してください"),
                          {12, 10});
    lvAlbums = AddReportList(this, QStringLiteral("lvAlbums"), {12, 48, 200, 270}, 1);
    lvAlbums->Columns(0)->SetWidth(180);
    // The handlers end in UpdateOk, which uses btnOk. That button is created further down, so no
    // row may be added to the list before then.
    lvAlbums->OnSelectItem = [this](vcl::TObject*, vcl::TListItem* item, bool selected) {
        AlbumSelected(item, selected);
    };
    lvAlbums->OnItemChecked = [this](vcl::TObject*, vcl::TListItem*) { UpdateOk(); };
    lvDetails = AddReportList(this, QStringLiteral("lvDetails"), {220, 48, 368, 270}, 4);
    lvDetails->SetGridLines(true);
    // The second column is the wide one because it holds the titles: 72 + 150 + 72 + 72 = 366,
    // which fits the list's width of 368.
    for (int i = 0; i < 4; ++i)
        lvDetails->Columns(i)->SetWidth(i == 1 ? 150 : 72);
    AddHelpButton(this, this, {12, 328, 92, 28});
    btnOk = AddOkButton(this, this, {396, 328, 92, 28});
    btnCancel = AddCancelButton(this, this, {496, 328, 92, 28});
    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 381, 600, 19});
    // With no rows and no selection yet, this starts the dialog with OK disabled.
    UpdateOk();
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

bool TfrmResult::CheckMode() const
{
    return lvAlbums->Checkboxes();
}

void TfrmResult::SetCheckMode(bool on)
{
    lvAlbums->SetCheckboxes(on);
    UpdateOk();
}

void TfrmResult::AddAlbums(ImXMLIniSection& result)
{
    for (const auto& album : ChildSections(result, QStringLiteral("album"))) {
        // The album is stored before its row exists, so a handler set off by adding or checking
        // the row already finds its entry in FAlbums.
        FAlbums.push_back(album);
        vcl::TListItem* item = lvAlbums->Items()->Add();
        item->SetCaption(ReadXMLString(*album, QStringLiteral("title")));
        item->SetChecked(CheckMode());
    }
    // A further call appends its albums after the earlier ones and moves the selection back to the
    // first row. Selecting it also fills the details through OnSelectItem.
    if (lvAlbums->Items()->Count() > 0)
        lvAlbums->SetSelected(lvAlbums->Items()->Item(0));
    UpdateOk();
}

int TfrmResult::GetAlbumCount() const
{
    return lvAlbums->Items()->Count();
}

std::vector<vcl::TIntf<ImXMLIniSection>> TfrmResult::GetCheckedAlbums() const
{
    std::vector<vcl::TIntf<ImXMLIniSection>> checked;
    for (int i = 0; i < lvAlbums->Items()->Count(); ++i)
        if (lvAlbums->Items()->Item(i)->Checked())
            checked.push_back(FAlbums[size_t(i)]);
    return checked;
}

vcl::TIntf<ImXMLIniSection> TfrmResult::GetSelectedAlbum() const
{
    const vcl::TListItem* item = lvAlbums->Selected();
    // Without a selection this yields a null interface, which the caller has to test before use.
    return item ? FAlbums[size_t(item->Index())] : nullptr;
}

void TfrmResult::AlbumSelected(vcl::TListItem* item, bool selected)
{
    lvDetails->Items()->Clear();
    // The details are cleared for a deselection too, so they do not outlive the row they describe.
    // An index of -1 turns into a huge size_t and fails the range test.
    if (selected && item && size_t(item->Index()) < FAlbums.size())
        ShowDetails(*FAlbums[size_t(item->Index())]);
    UpdateOk();
}

void TfrmResult::ShowDetails(ImXMLIniSection& album)
{
    lvDetails->BeginUpdate();
    AddDetail(*lvDetails, QStringLiteral("取得元"), {ReadXMLString(album, QStringLiteral("source"))});
    AddDetail(*lvDetails, QStringLiteral("アルバム"), {ReadXMLString(album, QStringLiteral("title"))});
    AddDetail(*lvDetails, QStringLiteral("アーティスト"), {ReadXMLString(album, QStringLiteral("artist"))});
    AddDetail(*lvDetails, QStringLiteral("ジャンル"), {ReadXMLString(album, QStringLiteral("genre"))});
    // Tracks are numbered by their position in the album, starting at 1; no number is read from
    // the data.
    int number = 0;
    for (const auto& track : ChildSections(album, QStringLiteral("track")))
        AddDetail(*lvDetails, QStringLiteral("トラック%1").arg(++number),
                  {ReadXMLString(*track, QStringLiteral("title")), ReadXMLString(*track, QStringLiteral("time")),
                   ReadXMLString(*track, QStringLiteral("artist"))});
    lvDetails->EndUpdate();
}

void TfrmResult::UpdateOk()
{
    // In check mode one checked row is enough and the selection merely chooses the details;
    // otherwise a row must be selected.
    btnOk->setEnabled(CheckMode() ? !GetCheckedAlbums().empty() : lvAlbums->Selected() != nullptr);
}
