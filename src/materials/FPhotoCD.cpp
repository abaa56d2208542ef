/*
 * Lets the user set up how a Photo CD image is loaded and shows the result at once. FormShow opens
 * the file and preselects the controls, then ApplySettings turns their state into resolution,
 * format and transform, and loads the bitmap that PaintSample draws. The control handlers lead
 * back to ApplySettings, so FPreview follows the choices. OkClick assigns that preview to Picture
 * and stores the size and colour items for the next dialog.
 */
#include "materials/FPhotoCD.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "foundation/UAppFrame.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/RadioGroup.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by the item of rgColor, so the order must match the texts added there.
constexpr std::array<int, 3> FormatOfColourItem{vcl::pcdFormatGrey, vcl::pcdFormatPalette, vcl::pcdFormatRGB};
// Indexed by the item of cbRotate: none, 90, 180, 270. Bit 1 is the vertical flip, bit 2 the
// horizontal flip and bit 4 the turn of 270; 180 is both flips (3), and 90 is 270 with both flips
// (7).
constexpr std::array<int, 4> TransformOfRotateItem{0, 7, 3, 4};

void AddItems(vcl::TStrings& items, std::initializer_list<const char16_t*> texts)
{
    for (const char16_t* text : texts)
        items.Add(QString::fromUtf16(text));
}

} // namespace

TPhotoCDChoices& PhotoCDChoices()
{
    // One set of choices for the whole run; a cancelled dialog leaves it alone, since OkClick does
    // the storing.
    static TPhotoCDChoices choices;
    return choices;
}

VCL_DEFINE_CLASS(TfrmPhotoCD, "TfrmPhotoCD")

TfrmPhotoCD::TfrmPhotoCD(vcl::TComponent* owner) : vcl::TForm(owner), Picture(std::make_unique<vcl::TPicture>())
{
    SetName(QStringLiteral("frmPhotoCD"));
    SetCaption(QStringLiteral("PhotoCDイメージの設定"));
    resize(452, 300);
    setFixedSize(size());
    SetDialogFont(this);

    rgSize = AddCaptionedControl<vcl::TRadioGroup>(this, this, QStringLiteral("rgSize"), QStringLiteral("サイズ(&S)"),
                                                   {8, 8, 170, 82});
    AddItems(*rgSize->Items(), {u"小 192x128", u"中 384x256", u"大 768x512"});
    rgColor = AddCaptionedControl<vcl::TRadioGroup>(this, this, QStringLiteral("rgColor"), QStringLiteral("色数(&C)"),
                                                    {8, 96, 170, 82});
    AddItems(*rgColor->Items(), {u"256色グレースケール", u"256色カラー", u"16M色フルカラー"});
    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbOption"),
                                                   QStringLiteral("オプション(&O)"), {8, 184, 170, 106});
    cbRotate = AddControl<vcl::TComboBox>(this, gbOption, QStringLiteral("cbRotate"), {70, 20, 88, 22});
    cbRotate->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    AddItems(*cbRotate->Items(), {u"しない", u"90", u"180", u"270"});
    cbRotate->SetItemIndex(0);
    // The rotation box and its label stay hidden until FormShow has opened the file.
    cbRotate->setVisible(false);
    lblRotate = AddLabel(this, gbOption, QStringLiteral("lblRotate"), QStringLiteral("回転(&R)"), {10, 24}, cbRotate);
    lblRotate->setVisible(false);
    chkFlipVertical = AddCaptionedControl<vcl::TCheckBox>(this, gbOption, QStringLiteral("chkFlipVertical"),
                                                          QStringLiteral("垂直反転(&V)"), {10, 52, 150, 20});
    chkFlipHorizontal = AddCaptionedControl<vcl::TCheckBox>(this, gbOption, QStringLiteral("chkFlipHorizontal"),
                                                            QStringLiteral("水平反転(&H)"), {10, 78, 150, 20});
    gbSample = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("gbSample"), QStringLiteral("サンプル"),
                                                   {186, 8, 258, 240});
    pbSample = AddControl<vcl::TPaintBox>(this, gbSample, QStringLiteral("pbSample"), {8, 20, 242, 212});
    pbSample->OnPaint = [this](vcl::TObject*) { PaintSample(); };
    btnOK = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), {268, 260, 84, 28});
    btnOK->SetKind(vcl::TBitBtnKind::bkOK);
    // Set after the kind, which brings a modal result of its own. With mrNone the click does not
    // close the dialog; OkClick does so once Picture is filled.
    btnOK->SetModalResult(vcl::mrNone);
    btnOK->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnOK->setEnabled(false);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {360, 260, 84, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);

    const vcl::TNotifyEvent changed = [this](vcl::TObject*) { ApplySettings(); };
    rgSize->OnClick = changed;
    rgColor->OnClick = changed;
    cbRotate->OnChange = changed;
    chkFlipVertical->OnClick = changed;
    chkFlipHorizontal->OnClick = changed;
    OnShow = [this](vcl::TObject*) { FormShow(); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmPhotoCD::~TfrmPhotoCD()
{
    // The handlers use FAccess and FPreview, which are destroyed before the base form. Clearing
    // them keeps a late change event from reaching members that are gone.
    rgSize->OnClick = nullptr;
    rgColor->OnClick = nullptr;
    cbRotate->OnChange = nullptr;
    chkFlipVertical->OnClick = nullptr;
    chkFlipHorizontal->OnClick = nullptr;
}

void TfrmPhotoCD::FormShow()
{
    {
        // Setting the controls can fire their handlers. While the flag is up ApplySettings returns
        // at once, so the image is loaded once at the end instead of for each control. The guard
        // lowers the flag on the early return too, and the inner block must end before
        // ApplySettings is called.
        FPreselecting = true;
        const auto done = qScopeGuard([this] { FPreselecting = false; });
        rgColor->SetItemIndex(PhotoCDChoices().ColourItem);
        rgSize->SetItemIndex(PhotoCDChoices().SizeItem);
        if (!FAccess.IsOpen() && !FAccess.Open(FileName)) {
            AppMessageBox(QStringLiteral("%1をオープンできません").arg(FileName), {vcl::TBitBtnKind::bkOK}, 0, 0);
            return;
        }
        // The file's transform is split into controls that give it back: 7 selects 270 (4) and
        // checks both flips, and 4 ^ 1 ^ 2 is 7 again. A half turn, 3, shows as both flips with no
        // rotation.
        const int own = FAccess.GetTransform();
        if (own & 4)
            cbRotate->SetItemIndex(3);
        chkFlipVertical->SetChecked((own & 1) != 0);
        chkFlipHorizontal->SetChecked((own & 2) != 0);
        cbRotate->setVisible(true);
        lblRotate->setVisible(true);
    }
    ApplySettings();
}

void TfrmPhotoCD::ApplySettings()
{
    if (FPreselecting || !FAccess.IsOpen())
        return;
    // An item index of -1, meaning nothing selected, is clamped to the first item.
    const int format = FormatOfColourItem[static_cast<size_t>(std::clamp(rgColor->ItemIndex(), 0, 2))];
    // Resolutions count from 1, so items 0 to 2 give 1 to 3.
    const int resolution = std::clamp(rgSize->ItemIndex(), 0, 2) + 1;
    int transform = TransformOfRotateItem[static_cast<size_t>(std::clamp(cbRotate->ItemIndex(), 0, 3))];
    // The flips toggle bits instead of setting them, because the rotation may already contain
    // them: 180 with a vertical flip is 3 ^ 1 = 2, a horizontal flip alone.
    if (chkFlipVertical->Checked())
        transform ^= 1;
    if (chkFlipHorizontal->Checked())
        transform ^= 2;
    // Nothing is loaded again when the settings match those in use. FPreview is tested as well,
    // since the file's own settings can match before any image has been loaded.
    if (FPreview && resolution == FAccess.GetResolution() && format == FAccess.GetFormat()
        && transform == FAccess.GetTransform())
        return;
    FAccess.SetResolution(resolution);
    FAccess.SetFormat(format);
    FAccess.SetTransform(transform);
    // Loaded into a separate bitmap, so FPreview is replaced only by a complete image.
    auto image = std::make_unique<vcl::TBitmap>();
    if (!FAccess.LoadToBitmap(*image))
        return;
    FPreview = std::move(image);
    btnOK->setEnabled(true);
    pbSample->update();
}

void TfrmPhotoCD::OkClick()
{
    if (!FPreview)
        return;
    Picture->Assign(FPreview.get());
    // Item indexes are stored, not formats or resolutions, because FormShow puts them straight
    // back into the radio groups.
    PhotoCDChoices().ColourItem = rgColor->ItemIndex();
    PhotoCDChoices().SizeItem = rgSize->ItemIndex();
    SetModalResult(vcl::mrOk);
}

void TfrmPhotoCD::PaintSample()
{
    // Besides the missing image, this keeps zero sizes out of the divisions below.
    if (!FPreview || FPreview->Width() <= 0 || FPreview->Height() <= 0)
        return;
    // The image fitted into the sample area, its aspect kept, centred.
    const double scale = std::min({1.0, double(pbSample->width()) / FPreview->Width(),
                                   double(pbSample->height()) / FPreview->Height()});
    // The cap of 1.0 means a small image is not enlarged: 192x128 in the 242x212 area keeps its
    // size and lands at left 25, top 42. At least one pixel remains each way, even if a very
    // narrow image would be cut to 0.
    const int width = std::max(1, static_cast<int>(FPreview->Width() * scale));
    const int height = std::max(1, static_cast<int>(FPreview->Height() * scale));
    const int left = (pbSample->width() - width) / 2;
    const int top = (pbSample->height() - height) / 2;
    pbSample->Canvas()->StretchDraw(vcl::TRect{left, top, left + width, top + height}, FPreview.get());
}
