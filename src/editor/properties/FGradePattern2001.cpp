/*
 * Turns a fixed table of colour lists into thumbnails and hands back the list the user picks. The
 * lines go into a string holder; the image pack reports their count and has PaintPattern make the
 * picture for an index, and the browser shows the result. What the thumbnails share, the gradation
 * settings and the size, sits in one sample that is never altered once published: a change builds
 * a new sample and passes it through Freeze. ParsePattern serves both the painting and the final
 * choice, so the colours handed back are those that were shown.
 */
#include "editor/properties/FGradePattern2001.h"

#include "editor/properties/ThumbnailSizeGroup.h"

#include "materials/FImageBrowser.h"

#include "albums/AlbumFormParts.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "controls/UStringHolder.h"
#include "imaging/UColorFill.h"
#include "imaging/UGradationColors.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/StatusBar.h"

#include <algorithm>

namespace {

// The colour patterns, one line each: 2 to 7 colours as $00BBGGRR.
const char* const PatternLines[] = {
    "$000000FF,$0000FFFF,$005DD82C",
    "$00FFFF00,$00FF00FF,$0000FFFF",
    "$004F2F4F,$00007CFF",
    "$00FF00FF,$00FF0000,$00007CFD",
    "$00008080,$0000FFFF,$00FFFFFF,$0000FFFF,$0000C0C0",
    "$00C0C0C0,$0043E7FF,$00FFFFFF,$0043E7FF,$00C0C0C0",
    "$00800080,$00FF00FF,$00C00068,$00FFFF00,$00C00000",
    "$00000080,$000000DE,$008080FF,$000000C0,$000000FF,$00AF00F0",
    "$0000789A,$00FFFFFF,$00800000",
    "$00008000,$0000FF00,$00FFFFFF,$0000FF00,$0000C000",
    "$00008000,$00C0FFC0,$00FFFFFF,$00FFFFC0,$00FF8080",
    "$000000F0,$0000FBFF,$0039B401,$00FFEA00,$00900200,$00C800FF",
    "$00000000,$0000789A,$00A0A0A0,$00800000,$00000000",
    "$00800080,$00FF00FF,$00FFFFFF,$00FF00FF,$00C000C0",
    "$00808000,$00FFFF00,$00FFFFFF,$00FFFF00,$00C0C000",
    "$00D8B2A8,$00800000,$00EEDAD6,$00FFC0C0,$00800000",
    "$00C00000,$00800000,$00FFFFFF,$00FFC0C0",
    "$00FFFFFF,$000000FF,$00FFFFFF,$008080FF,$00FFFFFF,$000000FF,$00FFFFFF",
    "$00A8A8D8,$00000080,$00D5D5EF,$00C1C1FF,$00000080",
    "$00000080,$000000F0,$004085FF,$0000FFFF",
    "$00005600,$00008000,$00005600,$00008000,$00008271",
    "$000000FF,$0000FFFF,$000000FF",
    "$001900E1,$001B6000",
    "$000000FF,$0000FF00,$00FF0000",
    "$00008000,$00FFFFFF,$00FFC0C0",
    "$00FF40FF,$00FF4040,$00FFFF40",
    "$00800000,$00FF8080,$00C00095,$00437DFF,$0040FFFF,$00FFFFC0,$00FF8080",
    "$00C0C0FF,$00FFFFFF",
    "$0083C9FF,$00FFFFFF",
    "$00C0FFFF,$00FFFFFF",
    "$00C0FFC0,$00FFFFFF",
    "$00FFFFC0,$00FFFFFF",
    "$00FFC0FF,$00FFFFFF",
    "$00C0C0FF,$0083C9FF",
    "$0083C9FF,$00C0FFFF",
    "$00C0C0FF,$00C0FFFF",
    "$00C0C0FF,$00FFC0FF",
    "$00FFC0FF,$00C0FFFF",
    "$00C0FFFF,$00C0FFC0",
    "$00F0CF80,$00CFF8FF",
    "$00FFFFC0,$00C0FFC0",
    "$00FFC0C0,$00FFFFC0",
    "$000000FF,$00FFFFFF",
    "$00008DFA,$00FFFFFF",
    "$0000FFFF,$00FFFFFF",
    "$0000FF00,$00FFFFFF",
    "$00FFFF00,$00FFFFFF",
    "$00808800,$00FFFFFF",
    "$00FF0000,$00FFFFFF",
    "$00800000,$00FFFFFF",
    "$00FF00FF,$00FFFFFF",
    "$00005292,$00FFFFFF",
    "$00808080,$00FFFFFF",
    "$00000000,$00FFFFFF",
    "$000000FF,$00028DFB",
    "$008028FF,$00DFCFFF",
    "$001F20AF,$00709FFF",
    "$000096C7,$0000BDFF",
    "$00014951,$0000D7FF",
    "$00808080,$0000FFFF",
    "$00000000,$00C0FFFF",
    "$00004040,$000581FF",
    "$000000B8,$00028EFB",
    "$00000000,$000000FF",
    "$00000000,$0000FF00",
    "$0070080F,$00B0FF00",
    "$00800000,$00FF0000",
    "$00870000,$007F7F00",
    "$00800000,$00808080",
    "$00004000,$00CCFF01",
    "$00FF0000,$00FF00FF",
    "$00B40061,$0000FFFF",
    "$00FF0000,$00FFFF00",
    "$00FFFF20,$00FFF8BF",
    "$00FFA631,$00A4DA00",
    "$00BFB7FF,$00FFFFFF,$00BFB7FF",
    "$00FFC0FF,$00FFC0C0,$00FFC0FF",
    "$00C0FFFF,$00C0FFC0,$00C0FFFF",
    "$0097FF97,$004BB5FF,$0097FF97",
    "$0000FFFF,$000000FF,$0000FFFF",
    "$00EF1F9F,$008F10FF,$00EF1F9F",
    "$00FF0000,$00FFFF00,$00FF0000",
    "$00800000,$00FF0000,$00800000",
    "$00000000,$00DCDCDC,$00000000",
};

} // namespace

// What a thumbnail is painted from: frozen while the loader may read it.
struct TfrmGradePattern2001::TSample {
    TColorSpec Spec;
    // A starting value only: BuildControls ends with SizeClick, which replaces it by the size
    // chosen in the group.
    int Size = 100;
};

VCL_DEFINE_CLASS(TfrmGradePattern2001, "TfrmGradePattern2001")

TfrmGradePattern2001::TfrmGradePattern2001(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmGradePattern2001"));
    SetCaption(QStringLiteral("グラデーションのカラーパターン"));
    SetHelpContext(5046);
    SetDialogFont(this);
    resize(600, 450);
    Patterns = new TStringHolder(this);
    Patterns->SetName(QStringLiteral("Patterns"));
    for (const char* line : PatternLines)
        Patterns->Text()->Add(QString::fromLatin1(line));
    // The sample must exist before BuildControls runs, because SizeClick at its end copies
    // FSample's Spec and would otherwise follow a null pointer. It is filled through a non-const
    // pointer here, since FSample gives read access only.
    auto sample = std::make_shared<TSample>();
    sample->Spec.SetKind(TColorSpecKind::cskGradation);
    FSample = std::move(sample);
    BuildControls();
    PrepareForm(this);
}

TfrmGradePattern2001::~TfrmGradePattern2001()
{
    // The loader stops before the pack and the sample it paints from go.
    Browser->StopLoader();
    // Takes the browser out of its panel before the form's components are destroyed, as this form
    // owns them both.
    pnlBrowser->EmbedForm(nullptr);
}

void TfrmGradePattern2001::BuildControls()
{
    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 431, 600, 19});
    auto* pnlButtons = AddPlainPanel(this, this, QStringLiteral("pnlButtons"), {496, 0, 104, 431});
    pnlButtons->SetAlign(vcl::TAlign::alRight);
    auto* pnlSize = AddPlainPanel(this, this, QStringLiteral("pnlSize"), {0, 381, 496, 50});
    pnlSize->SetAlign(vcl::TAlign::alBottom);
    pnlBrowser = AddControl<TFormPanel>(this, this, QStringLiteral("pnlBrowser"), {0, 0, 496, 381});
    pnlBrowser->SetAlign(vcl::TAlign::alClient);

    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actOK = AddAction(this, ActionList1, QStringLiteral("actOK"), QString(), QStringLiteral("OK"));
    // OK is available only while a thumbnail is selected.
    actOK->OnUpdate = [this](vcl::TObject*) { actOK->SetEnabled(Browser->GetSelectedIndex() >= 0); };
    actOK->OnExecute = [this](vcl::TObject*) { TakeSelected(); };
    actDoubleClick = AddAction(this, ActionList1, QStringLiteral("actDoubleClick"), QString(), QString());
    actDoubleClick->OnExecute = [this](vcl::TObject*) { TakeSelected(); };

    btnOk = AddOkButton(this, pnlButtons, {8, 8, 88, 28});
    // The button must not close the dialog by itself. Its click goes through actOK to
    // TakeSelected, which sets mrOk only after the colours have been stored.
    btnOk->SetModalResult(vcl::mrNone);
    vcl::SetBitBtnAction(btnOk, actOK);
    btnCancel = AddCancelButton(this, pnlButtons, {8, 42, 88, 28});
    btnHelp = AddHelpButton(this, pnlButtons, {8, 90, 88, 28});

    rgSize = AddThumbnailSizeGroup(this, pnlSize, {8, 2, 480, 44});
    rgSize->OnClick = [this](vcl::TObject*) { SizeClick(); };

    ImagePack = new TCustomImagePack(this);
    ImagePack->SetName(QStringLiteral("ImagePack"));
    // Count and pictures come from the same list, so an index from 0 to count - 1 is a valid line
    // for PaintPattern.
    ImagePack->OnGetCount = [this](vcl::TObject*, int& count) { count = Patterns->Text()->Count(); };
    ImagePack->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) { PaintPattern(picture, index); };
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    Browser->SetImagePack(ImagePack);
    Browser->DblClickAction = actDoubleClick;
    pnlBrowser->EmbedForm(Browser);
    // Called by hand to bring the sample and the browser to the size the group starts with. It
    // uses ImagePack and Browser, so it has to stay last.
    SizeClick();
}

void TfrmGradePattern2001::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    // A window can get several show events, for instance when it is hidden and shown again; the
    // items are filled on the first one only. A gradation passed to SetColorSpec before that is
    // already in the sample.
    if (FShown)
        return;
    FShown = true;
    Browser->FillItems();
}

// Spec is dereferenced and must not be null. Its colours are left out, since each pattern brings
// its own, and its fill kind is ignored: the copy is made a gradation whatever Spec is. The
// thumbnail size is carried over from the sample being replaced.
void TfrmGradePattern2001::SetColorSpec(const TColorSpec* spec)
{
    auto sample = std::make_shared<TSample>();
    sample->Size = FSample->Size;
    TColorSpec& copy = sample->Spec;
    copy.SetKind(TColorSpecKind::cskGradation);
    copy.SetGradKind(spec->GradKind());
    copy.SetGradAngle(spec->GradAngle());
    copy.GradColors()->SetRepeatCount(spec->GradColors()->RepeatCount());
    Freeze(std::move(sample));
}

void TfrmGradePattern2001::SizeClick()
{
    const int size = ThumbnailSizeOf(rgSize->ItemIndex());
    auto sample = std::make_shared<TSample>();
    sample->Spec.Assign(&FSample->Spec);
    sample->Size = size;
    // The new sample is in place before the browser learns the new size, so thumbnails made for
    // that size are painted from a sample of the same size.
    Freeze(std::move(sample));
    Browser->SetThumbnailSize(size);
}

void TfrmGradePattern2001::Freeze(std::shared_ptr<const TSample> sample)
{
    // The order matters. PaintPattern copies FSample on the loader thread without a lock, so
    // replacing the pointer while loads are running would be a data race. Refresh comes last, so
    // that new loads find the new sample.
    ImagePack->NotifyChanging();
    FSample = std::move(sample);
    ImagePack->Refresh();
}

int TfrmGradePattern2001::ParsePattern(int n, std::array<vcl::TColor, MaxPatternColors>& colors) const
{
    const QStringList items = Patterns->Text()->Strings(n).split(QLatin1Char(','));
    const int count = std::min(static_cast<int>(items.size()), MaxPatternColors);
    for (int i = 0; i < count; ++i)
        colors[static_cast<size_t>(i)] = vcl::StringToColor(items[i].trimmed());
    return count;
}

void TfrmGradePattern2001::PaintPattern(TPictureEx* picture, int index) const
{
    // The local pointer keeps this sample alive until the painting is done and gives one
    // consistent pair of gradation and size.
    const std::shared_ptr<const TSample> sample = FSample;
    TColorSpec spec;
    // The colours are set on a private copy, because the sample is shared by all thumbnails and
    // must stay unchanged.
    spec.Assign(&sample->Spec);
    std::array<vcl::TColor, MaxPatternColors> colors{};
    const int count = ParsePattern(index, colors);
    // The number of colours is set first, so that each index written in the loop belongs to the
    // gradation.
    spec.SetGradColNum(count);
    for (int i = 0; i < count; ++i)
        spec.SetGradColor(i, colors[static_cast<size_t>(i)]);
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(sample->Size, sample->Size);
    spec.Paint(*bitmap.Canvas(), vcl::TRect{0, 0, sample->Size, sample->Size});
    picture->SetGraphic(&bitmap);
}

void TfrmGradePattern2001::TakeSelected()
{
    const int index = Browser->GetSelectedIndex();
    // The double-click action has no update handler that follows the selection, so the missing
    // selection is checked here too. The dialog then stays open and the stored pattern is
    // unchanged.
    if (index < 0)
        return;
    // Count and colours are stored before the result is set, so a caller that sees mrOk finds both
    // ready.
    FPatternCount = ParsePattern(index, FPatternColors);
    SetModalResult(vcl::mrOk);
}
