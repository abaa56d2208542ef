/*
 * Lets the user choose the album items, their order and the separator for a text, and previews the
 * result. The constructor sets the controls from a record shared by all dialogs of the run, and
 * each change is written back to it before the preview is rebuilt. Options turns the state of the
 * controls into a TASOptRec, and UpdatePreview passes that with the copied album to
 * FormatAlbumText. The resulting FLines fill the memo and are also what Lines returns, so the
 * caller gets exactly the previewed text.
 */
#include "albums/FSelectAlbumInfo.h"

#include "albums/AlbumFormParts.h"

#include "controls/UMiscUtils.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioButton.h"

#include <array>

namespace {

// Choices are stored as they are made, so cancelling the dialog does not take them back.
struct TRemembered {
    std::array<bool, 7> Items{true, true, true, true, true, true, true};
    int OrderType = 0;
    // Holds the text of the combo box, not the character it stands for; Options does that
    // translation.
    QString Separator = QStringLiteral("スペース");
};

TRemembered& Remembered()
{
    // Created on the first call, so its QString is not built during static initialisation.
    static TRemembered remembered;
    return remembered;
}

// The flag of each check box.
constexpr std::array<uint8_t, 7> ItemFlags = {aiAlbumTitle, aiAlbumArtist, aiNumber, aiTitle,
                                              aiTime,       aiArtist,      aiAlbum};

// A caption's index is the OrderType of its radio button, so the order of the entries matters.
const char* const OrderCaptions[] = {
    "No.－タイトル－時間－アーティスト－アルバム", "No.－時間－タイトル－アーティスト－アルバム",
    "No.－タイトル－アーティスト－時間－アルバム", "No.－アーティスト－タイトル－時間－アルバム",
    "No.－時間－タイトル－アーティスト－アルバム", "No.－時間－アーティスト－タイトル－アルバム",
};

} // namespace

VCL_DEFINE_CLASS(TfrmSelectAlbumInfo, "TfrmSelectAlbumInfo")

TfrmSelectAlbumInfo::TfrmSelectAlbumInfo(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmSelectAlbumInfo"));
    SetCaption(QStringLiteral("アルバム情報の選択"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(560, 400);
    SetDialogFont(this);
    // Until this is cleared, ItemClick and UpdatePreview return at once. A handler running early
    // would otherwise copy half-set check boxes into the remembered state or use memPreview while
    // it is still null.
    FSettingUp = true;

    auto* items = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbItems"),
                                                      QStringLiteral("設定する項目"), {8, 8, 150, 220});
    items->setToolTip(QStringLiteral("選択する項目にチェックをして下さい"));
    const char* captions[] = {"タイトル", "アーティスト", "No.", "タイトル", "時間", "アーティスト", "アルバム"};
    for (int i = 0; i < 7; ++i) {
        // From the third box on, 10 extra pixels separate the album's items from the tracks': box
        // 1 starts at 44 and ends at 64, box 2 starts at 20 + 48 + 10 = 78, and the dividing line
        // at 66 falls between them.
        const int top = 20 + 24 * i + (i >= 2 ? 10 : 0);
        cbItems[i] = AddCaptionedControl<vcl::TCheckBox>(this, items, QStringLiteral("cbItem%1").arg(i),
                                                         QString::fromUtf8(captions[i]), {12, top, 130, 20});
        cbItems[i]->SetChecked(Remembered().Items[size_t(i)]);
        cbItems[i]->OnClick = [this](vcl::TObject*) { ItemClick(); };
    }
    AddControl<vcl::TGroupBox>(this, items, QStringLiteral("bvItems"), {8, 66, 134, 2});

    auto* order = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbOrder"), QStringLiteral("項目順"),
                                                      {166, 8, 386, 176});
    order->setToolTip(QStringLiteral("項目の並び順を選んで下さい"));
    for (int type = 0; type < 6; ++type) {
        rbOrder[type] = AddCaptionedControl<vcl::TRadioButton>(this, order, QStringLiteral("rbOrder%1").arg(type),
                                                               QString::fromUtf8(OrderCaptions[type]),
                                                               {12, 20 + 25 * type, 360, 20});
        rbOrder[type]->SetTag(type);
        // Exactly one button matches the remembered type, so the group opens with a choice made.
        rbOrder[type]->SetChecked(type == Remembered().OrderType);
        rbOrder[type]->OnClick = [this, type](vcl::TObject*) {
            Remembered().OrderType = type;
            UpdatePreview();
        };
    }
    cmbSeparator = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbSeparator"), {260, 196, 150, 22});
    for (const char* item : {"スペース", "タブ", "-", "・", "_", "/", "～"})
        cmbSeparator->Items()->Add(QString::fromUtf8(item));
    cmbSeparator->SetHint(QStringLiteral("各項目の間のセパレーターを選んで下さい"));
    cmbSeparator->SetText(Remembered().Separator);
    cmbSeparator->OnChange = [this](vcl::TObject*) {
        Remembered().Separator = cmbSeparator->Text();
        UpdatePreview();
    };
    AddLabel(this, this, QStringLiteral("lblSeparator"), QStringLiteral("セパレーター"), {176, 200}, cmbSeparator);
    memPreview = AddControl<vcl::TMemo>(this, this, QStringLiteral("memPreview"), {8, 236, 544, 116});
    memPreview->SetReadOnly(true);
    memPreview->SetWordWrap(false);
    memPreview->SetScrollBars(vcl::TScrollStyle::ssBoth);
    memPreview->SetHint(QStringLiteral("文字列のプレビューが表示されます"));
    AddHelpButton(this, this, {8, 362, 92, 28});
    btnOk = AddOkButton(this, this, {360, 362, 92, 28});
    btnCancel = AddCancelButton(this, this, {460, 362, 92, 28});
    FSettingUp = false;
    OnShow = [this](vcl::TObject*) { UpdatePreview(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmSelectAlbumInfo::SetAlbum(const TAlbumInfo& album)
{
    // The preview is rebuilt here and not just on show, so Lines is already filled for a dialog
    // that has not been shown.
    FAlbum.Assign(&album);
    UpdatePreview();
}

void TfrmSelectAlbumInfo::ItemClick()
{
    if (FSettingUp)
        return;
    // All seven boxes are copied whichever was clicked, which lets them share one handler.
    for (int i = 0; i < 7; ++i)
        Remembered().Items[size_t(i)] = cbItems[i]->Checked();
    UpdatePreview();
}

TASOptRec TfrmSelectAlbumInfo::Options() const
{
    TASOptRec options;
    options.Items = 0;
    // Each ticked box adds the flag at its own index, so ticking boxes 0 and 3 alone gives
    // aiAlbumTitle | aiTitle. ItemFlags must keep the order of cbItems, and with no box ticked
    // Items is 0.
    for (int i = 0; i < 7; ++i)
        if (cbItems[i]->Checked())
            options.Items |= ItemFlags[size_t(i)];
    for (int type = 0; type < 6; ++type)
        if (rbOrder[type]->Checked())
            options.OrderType = type;
    // The two words in the list stand for characters that would be invisible there: "スペース" gives
    // one blank and "タブ" a tab. Any other text, such as "・", is used as it stands.
    const QString separator = cmbSeparator->Text();
    options.Separator = separator == QStringLiteral("スペース") ? QStringLiteral(" ")
                        : separator == QStringLiteral("タブ")    ? QStringLiteral("\t")
                                                                 : separator;
    return options;
}

void TfrmSelectAlbumInfo::UpdatePreview()
{
    if (FSettingUp)
        return;
    FormatAlbumText(FAlbum, FLines, Options());
    vcl::TStrings& shown = *memPreview->Lines();
    // The update bracket keeps the memo from redrawing for each line.
    shown.BeginUpdate();
    shown.Clear();
    for (const QString& line : FLines)
        shown.Add(line);
    shown.EndUpdate();
}
