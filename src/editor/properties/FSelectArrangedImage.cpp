/*
 * Composes one picture from several chosen image files and keeps the result apart from the edited
 * object until OK. Make turns the selected list index into a style, checks the number of selected
 * files, loads them, brings them to one aspect where the style asks for it, and lets the working
 * copy FWorking build the picture. The preview and the OK condition both read FWorking, and OK
 * assigns it to FSource. List items, style pictures and option pages share one index order: the
 * built-in styles first, then the fixed ones.
 */
#include "editor/properties/FSelectArrangedImage.h"

#include "materials/DialogButtonBar.h"
#include "materials/FImageFileBrowser2004.h"

#include "document/arranged/UAOFixedStyles.h"
#include "imaging/UImagePack.h"
#include "imaging/UImageUtil.h"
#include "imaging/UPictureEx.h"

#include "controls/FWaiting.h"
#include "controls/FormParts.h"
#include "controls/ResourceImages.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "controls/UShadowPanel.h"

#include "foundation/UAppFrame.h"
#include "foundation/UGeometry.h"
#include "foundation/UModalPopup.h"
#include "foundation/UPhasedProgress.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"

#include <algorithm>

namespace {

constexpr int DialogWidth = 720;
constexpr int DialogHeight = 540;
constexpr int CellSize = 48;
// DrawStyle leaves 2 pixels above the 48-pixel cell, so 72 - 50 = 22 pixels remain for the
// caption.
constexpr int ItemHeight = 72;
// TColor holds blue in the high byte, so this is a dark blue.
constexpr vcl::TColor SelectedCaptionColor = 0x800000;

struct TBuiltIn {
    const char* Caption;
    TArrangeStyleInfo Info;
};

// A row's position is at once its list index, its index in FStylePictures and its page in
// nbOption. A row added, removed or moved must be matched there and in BuiltInCount.
const TBuiltIn BuiltIns[] = {
    {"円周", {TArrangeStyle::asCirCircum, 3, 16, TArrangeStyleInfo::nmNone}},
    {"連続", {TArrangeStyle::asCirContinue, 3, 16, TArrangeStyleInfo::nmFirstPicture}},
    {"ドーナッツ", {TArrangeStyle::asCirDoughnut, 8, 15, TArrangeStyleInfo::nmFirstLandscape}},
    {"円形", {TArrangeStyle::asCirCircle, 3, 6, TArrangeStyleInfo::nmFirstLandscape}},
    {"整列", {TArrangeStyle::asRectTile, 3, 32, TArrangeStyleInfo::nmNone}},
    {"ランダム", {TArrangeStyle::asRectRandom, 3, 32, TArrangeStyleInfo::nmNone}},
};

// The target aspect of the pictures: the first one's, or the first landscape one's (else 400:300).
void TargetAspect(const TArrangePictures& pictures, TArrangeStyleInfo::TNormalize mode, int& w, int& h)
{
    // The list must not be empty. Make sees to that by returning early with fewer than two
    // pictures.
    w = pictures.front()->Width();
    h = pictures.front()->Height();
    if (mode != TArrangeStyleInfo::nmFirstLandscape)
        return;
    // Only a picture strictly wider than high counts, so a square one is passed over. With
    // 300x400, 500x500 and 640x480 the target becomes 640:480.
    const auto landscape = std::find_if(pictures.begin(), pictures.end(),
                                        [](const vcl::TPicture* picture) { return picture->Width() > picture->Height(); });
    w = landscape == pictures.end() ? 400 : (*landscape)->Width();
    h = landscape == pictures.end() ? 300 : (*landscape)->Height();
}

} // namespace

const TArrangeStyleInfo& BuiltInArrangeStyle(int index)
{
    // Out-of-range indexes are clamped instead of failing: -1 gives the first style, 9 the sixth.
    return BuiltIns[std::clamp(index, 0, static_cast<int>(std::size(BuiltIns)) - 1)].Info;
}

// Changes the pictures in place, in two passes: first each is turned or cropped to the aspect,
// then all are scaled to one common size. The second pass depends on the first, since the sizes
// are comparable only once the aspects agree.
void NormalizeArrangedPictures(const TArrangePictures& pictures, int w, int h, int imageWidth, int imageHeight)
{
    // Without this, min_element would return the end iterator and dereferencing it would be
    // undefined.
    if (pictures.empty())
        return;
    // The test cross-multiplies to avoid rounding, in 64 bits because the products of large
    // pictures can exceed an int. For a 400:300 target, a 600x800 picture gives 600 * 400 = 800 *
    // 300 and is turned; one of 601x800 does not match and is cropped.
    for (vcl::TPicture* picture : pictures) {
        // Exactly the inverse aspect (a square target: every square picture) is turned.
        if (int64_t(picture->Width()) * w == int64_t(picture->Height()) * h) {
            vcl::TBitmap turned;
            RotateAndFlipPicture(&turned, picture, 3, 0);
            picture->Assign(&turned);
        } else {
            CropPictureToAspect(*picture, w, h, 1);
        }
    }
    // Measured after turning and cropping, because both can change a picture's width. On a tie the
    // first one is taken, which makes no difference to the width.
    const vcl::TPicture* narrowest =
        *std::min_element(pictures.begin(), pictures.end(),
                          [](const vcl::TPicture* a, const vcl::TPicture* b) { return a->Width() < b->Width(); });
    int targetWidth = narrowest->Width();
    int targetHeight = narrowest->Height();
    // The fitted size replaces the target only if a side gets smaller, so this step never enlarges
    // it. A narrowest picture of 800x600 with an image of 400x300 gives a target of 400x300; with
    // an image of 1600x1200 the target stays 800x600.
    const vcl::TRect fitted = CenterFitRect({0, 0, targetWidth, targetHeight}, {0, 0, imageWidth, imageHeight});
    if (fitted.Right - fitted.Left < targetWidth || fitted.Bottom - fitted.Top < targetHeight) {
        targetWidth = fitted.Right - fitted.Left;
        targetHeight = fitted.Bottom - fitted.Top;
    }
    ScalePicturesToFit(pictures, targetWidth, targetHeight);
}

// Max limits the pictures that load, not the files tried: a file that fails is dropped and a later
// selected one can take its place. With Max 3 and A, B, C, D selected, B being unreadable, the
// result is A, C, D.
std::vector<std::unique_ptr<TPictureEx>> LoadSelectedPictures(TfrmImageFileBrowser2004& browser, int max,
                                                              TPhasedProgressBase* progress)
{
    std::vector<std::unique_ptr<TPictureEx>> pictures;
    if (progress)
        progress->BeginPhase(0, browser.GetItemCount());
    for (int i = 0; i < browser.GetItemCount() && static_cast<int>(pictures.size()) < max; ++i) {
        // The step comes before the selection test because the phase is sized by all items, not by
        // the selected ones. Reaching Max ends the loop early, and EndPhase then closes a phase
        // whose steps were not all taken.
        if (progress)
            progress->StepIt();
        if (!browser.GetItem(i)->Selected())
            continue;
        auto picture = std::make_unique<TPictureEx>();
        if (browser.LoadImage(i, picture.get()))
            pictures.push_back(std::move(picture));
    }
    if (progress)
        progress->EndPhase();
    return pictures;
}

// The result only borrows the pictures, so Owned must outlive it.
TArrangePictures ArrangePicturesOf(const std::vector<std::unique_ptr<TPictureEx>>& owned)
{
    TArrangePictures pictures;
    for (const auto& picture : owned)
        pictures.push_back(picture.get());
    return pictures;
}

VCL_DEFINE_CLASS(TfrmSelectArrangedImage, "TfrmSelectArrangedImage")

TfrmSelectArrangedImage::TfrmSelectArrangedImage(vcl::TComponent* owner)
    : vcl::TForm(owner), FWorking(std::make_unique<TLOArrangedImage>(nullptr)), FFixedStyles(std::make_unique<TAOFixedStyles>())
{
    SetName(QStringLiteral("frmSelectArrangedImage"));
    SetCaption(QStringLiteral("複数イメージファイルの選択"));
    SetHelpContext(7001);
    resize(DialogWidth, DialogHeight);
    setMinimumSize(680, 540);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    SetDialogFont(this);
    FStylePictures = AddResourceImagePack(this, QStringLiteral("ImagePack1"), QStringLiteral("ARRANGESTYLE"), 2, 3);
    BuildControls();
    // Built-in captions go in first, so a fixed style's own index is its list index less
    // BuiltInCount.
    for (const TBuiltIn& style : BuiltIns)
        lbStyle->Items()->Add(QString::fromUtf8(style.Caption));
    for (int i = 0; i < FFixedStyles->GetCount(); ++i)
        lbStyle->Items()->Add(FFixedStyles->GetStyle(i)->Name());
    // StyleClick is called directly so that the option page agrees with the initial item from the
    // start.
    lbStyle->SetItemIndex(0);
    StyleClick();
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmSelectArrangedImage::~TfrmSelectArrangedImage()
{
    // The browser is detached while both it and the panel still exist. DestroyComponents then
    // frees the controls inside the destructor body, before the members FWorking and FFixedStyles
    // go, which the controls' handlers use.
    pnlBrowser->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmSelectArrangedImage::BuildControls()
{
    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, DialogHeight - 20, DialogWidth, 20});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    const TDialogButtonBar bar = AddDialogButtonBar(
        this, DialogWidth, true, [this] { return HasPicture(); },
        [this] {
            // The cast gives null for a missing source or one of another type. The dialog then
            // still closes with mrOk, and the result can be taken from WorkingCopy.
            SetModalResult(vcl::mrOk);
            if (auto* source = dynamic_cast<TLOArrangedImage*>(FSource))
                source->Assign(FWorking.get());
        });
    actOK = bar.actOK;
    btnOk = bar.btnOk;
    btnCancel = bar.btnCancel;
    btnHelp = bar.btnHelp;

    ShadowPanel1 = AddControl<TShadowPanel>(this, this, QStringLiteral("ShadowPanel1"), {0, 0, DialogWidth, 480});
    ShadowPanel1->SetAlign(vcl::TAlign::alClient);
    lbStyle = AddControl<vcl::TListBox>(this, ShadowPanel1, QStringLiteral("lbStyle"), {8, 8, 244, 220});
    lbStyle->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    lbStyle->SetColumns(3);
    lbStyle->SetItemHeight(ItemHeight);
    lbStyle->SetColor(vcl::clGray);
    lbStyle->OnDrawItem = [this](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState state) {
        DrawStyle(index, rect, state.Contains(vcl::TOwnerDrawStateFlag::odSelected));
    };
    lbStyle->OnClick = [this](vcl::TObject*) { StyleClick(); };

    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, ShadowPanel1, QStringLiteral("gbOption"), QStringLiteral("オプション"),
                                                   {8, 232, 244, 96});
    BuildOptions();
    actMake = new vcl::TAction(this);
    actMake->SetName(QStringLiteral("actMake"));
    actMake->SetActionList(bar.ActionList1);
    actMake->SetCaption(QStringLiteral("作成"));
    // More than two means at least three, the lowest minimum of any style. FileBrowser is created
    // further down, so this handler must not run before BuildControls has finished.
    actMake->OnUpdate = [this](vcl::TObject*) { actMake->SetEnabled(FileBrowser->GetSelCount() > 2); };
    actMake->OnExecute = [this](vcl::TObject*) { Make(); };
    btnMake = AddControl<vcl::TBitBtn>(this, gbOption, QStringLiteral("btnMake"), {170, 64, 66, 24});
    vcl::SetBitBtnAction(btnMake, actMake);

    gbPreview = AddCaptionedControl<vcl::TGroupBox>(this, ShadowPanel1, QStringLiteral("gbPreview"), QStringLiteral("プレビュー"),
                                                    {46, 334, 168, 168 - 24});
    pbPreview = AddControl<vcl::TPaintBox>(this, gbPreview, QStringLiteral("pbPreview"), {4, 16, 160, 120});
    pbPreview->SetAlign(vcl::TAlign::alClient);
    // Paints nothing until there is a picture, then scales it into the box with its proportions
    // kept.
    pbPreview->OnPaint = [this](vcl::TObject*) {
        TPictureEx* picture = FWorking->ImageData()->Picture();
        if (!picture->Graphic() || picture->Graphic()->Empty())
            return;
        pbPreview->Canvas()->StretchDraw(
            AspectFitRect({0, 0, picture->Width(), picture->Height()}, pbPreview->width(), pbPreview->height()),
            picture->Graphic());
    };

    pnlBrowser = AddPlainPanel<TFormPanel>(this, ShadowPanel1, QStringLiteral("pnlBrowser"), {260, 8, 452, 464});
    pnlBrowser->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                            vcl::TAnchorKind::akBottom});
    // Unlike in Delphi, a C++ constructor does not trigger AfterConstruction, so it is called by
    // hand, before the form is embedded. Multiple selection is needed because every style takes
    // three files or more.
    FileBrowser = new TfrmImageFileBrowser2004(this);
    FileBrowser->AfterConstruction();
    FileBrowser->SetMultiSelect(true);
    pnlBrowser->EmbedForm(FileBrowser);
}

void TfrmSelectArrangedImage::BuildOptions()
{
    // The pages follow the order of BuiltIns, since StyleClick uses the list index as the page
    // index. The Tile and Random pages stay empty.
    nbOption = AddControl<vcl::TNotebook>(this, gbOption, QStringLiteral("nbOption"), {4, 16, 160, 76});
    nbOption->Pages()->Clear();
    for (const char* page : {"Circum", "Continue", "Doughnut", "Circle", "Tile", "Random"})
        nbOption->Pages()->Add(QString::fromLatin1(page));
    const auto images = [this](int page, const QString& name, const QStringList& items) {
        auto* group = AddCaptionedControl<vcl::TRadioGroup>(this, nbOption->Page(page), name, QStringLiteral("画像"),
                                                            {0, 0, 90, 72});
        for (const QString& item : items)
            group->Items()->Add(item);
        group->SetItemIndex(0);
        return group;
    };
    // These groups have no standard entry, so outward is item 1 here but item 2 in rgCircum.
    // SetStyleOptions relies on these positions.
    const QStringList inOut{QStringLiteral("内向き"), QStringLiteral("外向き")};
    rgCircum = images(0, QStringLiteral("rgCircum"), {QStringLiteral("標準"), QStringLiteral("内向き"), QStringLiteral("外向き")});
    rgContinue = images(1, QStringLiteral("rgContinue"), inOut);
    rgDoughnut = images(2, QStringLiteral("rgDoughnut"), inOut);
    rgCircle = images(3, QStringLiteral("rgCircle"), inOut);
    cbDoughnutTransform = AddCaptionedControl<vcl::TCheckBox>(this, nbOption->Page(2), QStringLiteral("cbDoughnutTransform"),
                                                              QStringLiteral("変型"), {96, 8, 60, 20});
    cbCircleTransform = AddCaptionedControl<vcl::TCheckBox>(this, nbOption->Page(3), QStringLiteral("cbCircleTransform"),
                                                            QStringLiteral("変型"), {96, 8, 60, 20});
    cbDoughnutTransform->SetChecked(true);
    cbCircleTransform->SetChecked(true);
}

void TfrmSelectArrangedImage::DrawStyle(int index, const vcl::TRect& rect, bool selected)
{
    vcl::TCanvas& canvas = *lbStyle->Canvas();
    // The whole item is cleared to gray even when selected; only the strip behind the caption
    // shows the selection.
    canvas.Brush()->SetColor(vcl::clGray);
    canvas.FillRect(rect);
    // Centres the cell across the item: in an item 80 pixels wide it starts (80 - 48) / 2 = 16
    // pixels in.
    const int left = rect.Left + (rect.Right - rect.Left - CellSize) / 2;
    const vcl::TRect cell{left, rect.Top + 2, left + CellSize, rect.Top + 2 + CellSize};
    if (index < BuiltInCount)
        FStylePictures->StretchDraw(canvas, cell, index);
    else if (TPictureEx* sample = FFixedStyles->GetStyle(index - BuiltInCount)->GetSamplePicture();
             sample && sample->Graphic())
        canvas.StretchDraw(cell, sample->Graphic());
    const QString caption = lbStyle->Items()->Strings(index);
    canvas.Brush()->SetColor(selected ? SelectedCaptionColor : vcl::clGray);
    canvas.Font()->SetColor(vcl::clWhite);
    const int textWidth = canvas.TextWidth(caption);
    const int textHeight = canvas.TextHeight(caption);
    // Centres the caption in the space under the cell: with 22 pixels left and text 12 high it
    // starts 5 pixels below the cell.
    const int textTop = cell.Bottom + (rect.Bottom - cell.Bottom - textHeight) / 2;
    const int textLeft = rect.Left + (rect.Right - rect.Left - textWidth) / 2;
    canvas.FillRect({textLeft - 2, textTop, textLeft + textWidth + 2, textTop + textHeight});
    canvas.TextOut(textLeft, textTop, caption);
}

void TfrmSelectArrangedImage::StyleClick()
{
    const int index = lbStyle->ItemIndex();
    // No selection (-1) and the fixed styles (6 and up) have no page, so the notebook is hidden
    // for them.
    const bool options = index >= 0 && index < nbOption->Pages()->Count();
    nbOption->SetVisible(options);
    if (options)
        nbOption->SetPageIndex(index);
}

// A fixed style takes at most as many pictures as its GetCount reports. Index 8 is fixed style 2.
// A negative index would end up as the first built-in style, so Make rejects it beforehand.
TArrangeStyleInfo TfrmSelectArrangedImage::StyleOf(int index) const
{
    if (index < BuiltInCount)
        return BuiltInArrangeStyle(index);
    return {TArrangeStyle::asFixed, 3, FFixedStyles->GetStyle(index - BuiltInCount)->GetCount(), TArrangeStyleInfo::nmNone};
}

void TfrmSelectArrangedImage::SetSourceObject(vcl::TObject* obj)
{
    // Stored as a plain pointer whatever its type, so the object must stay alive until the dialog
    // closes; the OK handler checks the type again.
    FSource = obj;
    auto* arranged = dynamic_cast<TLOArrangedImage*>(obj);
    if (!arranged)
        return;
    FWorking->Assign(arranged);
    pbPreview->update();
    // Without an image ID there is no file whose folder could be shown.
    if (const TPictureEx* picture = FWorking->ImageData()->Picture(); !picture->ImageID().isEmpty())
        FileBrowser->ShowFolderOfFile(picture->ImageID());
}

// For the doughnut (8 to 15), 5 files give the message and false, 12 pass silently, and 18 bring
// up the question. If the user agrees, it is LoadSelectedPictures that enforces the limit of 15.
bool TfrmSelectArrangedImage::CheckPictureCount(int min, int max, int count)
{
    if (count < min) {
        InformMessage(QStringLiteral("%1～%2枚の画像を選択してください").arg(min).arg(max));
        return false;
    }
    if (count > max)
        return ConfirmMessage(QStringLiteral("このレイアウトで指定できる画像の最大枚数は%1～%2枚です。").arg(min).arg(max)
                              + QStringLiteral("\r\n最大枚数を越えた画像は含まれません。よろしいですか？"));
    return true;
}

// Reads the style from the working copy, so SetArrangeStyle must come first. Settings a style does
// not use keep their previous values.
void TfrmSelectArrangedImage::SetStyleOptions()
{
    switch (FWorking->ArrangeStyle()) {
    case TArrangeStyle::asCirCircum:
        // Item 0 sets neither flag, item 1 only Rotate, item 2 both Rotate and Reverse.
        FWorking->SetRotate(rgCircum->ItemIndex() > 0);
        FWorking->SetReverse(rgCircum->ItemIndex() == 2);
        break;
    case TArrangeStyle::asCirContinue: FWorking->SetReverse(rgContinue->ItemIndex() == 1); break;
    case TArrangeStyle::asCirDoughnut:
        FWorking->SetReverse(rgDoughnut->ItemIndex() == 1);
        FWorking->SetTransform(cbDoughnutTransform->Checked());
        break;
    case TArrangeStyle::asCirCircle:
        FWorking->SetReverse(rgCircle->ItemIndex() == 1);
        FWorking->SetTransform(cbCircleTransform->Checked());
        break;
    default: break;
    }
}

void TfrmSelectArrangedImage::Make()
{
    const int index = lbStyle->ItemIndex();
    if (index < 0)
        return;
    const TArrangeStyleInfo style = StyleOf(index);
    if (!CheckPictureCount(style.Min, style.Max, FileBrowser->GetSelCount()))
        return;
    // repaint draws the button at once instead of waiting for the event loop, as the long work
    // starts right after.
    btnMake->repaint();
    // The progress object uses the popup's bar, so it is declared after the popup and therefore
    // destroyed before it.
    TModalPopup popup(TfrmWaiting::StaticClassInfo(), vcl::crHourGlass, this);
    auto* waiting = static_cast<TfrmWaiting*>(popup.Form());
    TSTDPhasedProgress progress(waiting->ProgressBar1);
    // Must stay in scope until the build is done, because the list made from it holds bare
    // pointers.
    const std::vector<std::unique_ptr<TPictureEx>> owned = LoadSelectedPictures(*FileBrowser, style.Max, &progress);
    const TArrangePictures pictures = ArrangePicturesOf(owned);
    // Files that fail to load can bring the number below the one checked above. With fewer than
    // two left, the working copy is not touched.
    if (pictures.size() < 2)
        return;
    if (style.Normalize != TArrangeStyleInfo::nmNone) {
        int w = 0;
        int h = 0;
        TargetAspect(pictures, style.Normalize, w, h);
        int imageWidth = 0;
        int imageHeight = 0;
        FWorking->GetImageSize(imageWidth, imageHeight);
        progress.BeginPhase(0, 1);
        NormalizeArrangedPictures(pictures, w, h, imageWidth, imageHeight);
        progress.StepIt();
        progress.EndPhase();
    }
    FWorking->SetArrangeStyle(style.Style);
    SetStyleOptions();
    // The progress object is local to this call, so the working copy must drop its pointer on both
    // ways out, including when the build throws.
    FWorking->SetProgress(&progress);
    try {
        if (style.Style == TArrangeStyle::asFixed)
            FWorking->BuildFixedImage(pictures, *FFixedStyles->GetStyle(index - BuiltInCount));
        else
            FWorking->BuildImage(pictures);
    } catch (...) {
        FWorking->SetProgress(nullptr);
        throw;
    }
    FWorking->SetProgress(nullptr);
    // Runs after the build because it depends on the new picture.
    FWorking->AdjustSizeToPicture();
    pbPreview->update();
}

bool TfrmSelectArrangedImage::HasPicture() const
{
    const TPictureEx* picture = FWorking->ImageData()->Picture();
    return picture->Graphic() && !picture->Graphic()->Empty();
}
