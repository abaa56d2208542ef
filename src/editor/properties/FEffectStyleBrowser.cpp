/*
 * Offers ready-made picture adjustments, read from a settings file, as thumbnails of the user's
 * own picture. The constructor reads the styles; SetSourceImage then reduces the picture to a
 * small sample, and SetSourceEffects renews only the sample's filter settings. Both go through
 * TakeSample, which swaps in a complete new sample, refreshes the thumbnails and selects the style
 * equal to the current settings. The image pack calls back for each thumbnail, which is made by
 * applying a style to a copy of the sample. A style's position in FStyles is also its thumbnail,
 * title and selection index.
 */
#include "editor/properties/FEffectStyleBrowser.h"

#include "editor/properties/ThumbnailSizeGroup.h"

#include "materials/FImageBrowser.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "foundation/UAppFrame.h"
#include "foundation/USupportUtil.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UPictureUtil.h"
#include "platform/core/StringList.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/text/IniFiles.h"
#include "platform/ui/RadioGroup.h"

bool TEffectStyle::SameEffect(const TEffectStyle& other) const
{
    // The title is left out, so settings read from a picture, which have no title, can match a
    // named style.
    return Brightness == other.Brightness && Contrast == other.Contrast && Focus == other.Focus &&
           Color == other.Color;
}

// The reduced copy of the picture the thumbnails are made from: frozen while the loader
// may read it.
struct TfrmEffectStyleBrowser::TSample {
    TImageData Data;
    // Worked out once when the sample is built, so the thumbnail code need not filter the picture
    // just to find it empty.
    bool HasPicture = false;
};

VCL_DEFINE_CLASS(TfrmEffectStyleBrowser, "TfrmEffectStyleBrowser")

TfrmEffectStyleBrowser::TfrmEffectStyleBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner), FSample(std::make_shared<TSample>())
{
    SetName(QStringLiteral("frmEffectStyleBrowser"));
    // Makes the form a plain child widget that can be placed inside another form, not a window of
    // its own.
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(360, 300);
    // Runs before the pack and the browser exist, so their callbacks find the styles already in
    // place.
    ReadStyles();

    auto* pnlSize = AddPlainPanel(this, this, QStringLiteral("pnlSize"), {0, 252, 360, 48});
    pnlSize->SetAlign(vcl::TAlign::alBottom);
    rgSize = AddThumbnailSizeGroup(this, pnlSize, {4, 2, 352, 42});
    rgSize->OnClick = [this](vcl::TObject*) { SizeClick(); };
    pnlBrowser = AddControl<TFormPanel>(this, this, QStringLiteral("pnlBrowser"), {0, 0, 360, 252});
    pnlBrowser->SetAlign(vcl::TAlign::alClient);
    pnlWarning = AddPlainPanel(this, pnlBrowser, QStringLiteral("pnlWarning"), {40, 60, 280, 100});
    lblWarning = AddLabel(this, pnlWarning, QStringLiteral("lblWarning"),
                          ExpandMacroString(QStringLiteral("画質調整情報が見つかりません。\n\n$(AppName)の\n"
                                                           "CDを正しくセットしてください。")),
                          {8, 8});
    pnlWarning->setVisible(false);

    ImagePack = new TCustomImagePack(this);
    ImagePack->SetName(QStringLiteral("ImagePack"));
    ImagePack->OnGetCount = [this](vcl::TObject*, int& count) { count = static_cast<int>(FStyles.size()); };
    ImagePack->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) { MakeThumbnail(picture, index); };
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    Browser->SetImagePack(ImagePack);
    pnlBrowser->EmbedForm(Browser);
    // The warning shares its parent with the embedded browser and would otherwise lie beneath it.
    pnlWarning->raise();
    // Applies the size group's initial choice; it needs the browser, so it comes after the
    // embedding.
    SizeClick();
}

TfrmEffectStyleBrowser::~TfrmEffectStyleBrowser()
{
    // The loader stops before the pack and the sample it reads go.
    Browser->StopLoader();
    // Takes the browser out of the panel while both still exist; the form owns both and destroys
    // them after this body.
    pnlBrowser->EmbedForm(nullptr);
}

void TfrmEffectStyleBrowser::ReadStyles()
{
    QString fileName;
    if (AppFrame)
        AppFrame->FindCDFile(QStringLiteral("Effect.dat"), QString(), fileName);
    // No file means no styles, and ShowThumbnails then brings up the warning.
    if (fileName.isEmpty())
        return;
    const vcl::TMemIniFile ini(fileName);
    for (const QString& section : ini.ReadSections()) {
        TEffectStyle style;
        style.Title = ini.ReadString(section, QStringLiteral("Title"), QString());
        style.Brightness = ini.ReadInteger(section, QStringLiteral("Brightness"), 0);
        style.Contrast = ini.ReadInteger(section, QStringLiteral("Contrast"), 0);
        style.Focus = ini.ReadInteger(section, QStringLiteral("Focus"), 0);
        // A missing colour becomes clNone and not 0, because 0 is a colour itself, black. The
        // other settings default to 0.
        style.Color = ini.ReadInteger(section, QStringLiteral("Color"), vcl::clNone);
        FStyles.push_back(style);
    }
}

void TfrmEffectStyleBrowser::SetClickAction(vcl::TBasicAction* action)
{
    Browser->ClickAction = action;
}

void TfrmEffectStyleBrowser::SizeClick()
{
    Browser->SetThumbnailSize(ThumbnailSizeOf(rgSize->ItemIndex()));
}

void TfrmEffectStyleBrowser::SetSourceImage(const TImageData* imageData)
{
    // The reduction works on a plain copy of the picture: an image data decodes a JPEG
    // source in full whenever it changes, so the sample takes only the reduced picture.
    vcl::TPicture source;
    source.Assign(imageData->Picture());
    vcl::TJPEGImage reduced;
    // The sample is bounded by SampleSize both ways, which keeps the filtering of each thumbnail
    // cheap whatever the size of the source.
    ReducePictureToJPEG(&source, &reduced, SampleSize, SampleSize);
    TPictureEx reducedPicture;
    reducedPicture.SetGraphic(&reduced);
    TakeSample(reducedPicture, imageData);
}

void TfrmEffectStyleBrowser::SetSourceEffects(const TImageData* imageData)
{
    // TakeSample gets a reference into the present sample and replaces FSample on the way. This
    // pointer keeps the former sample, and so the referenced picture, alive until the call
    // returns.
    const std::shared_ptr<const TSample> former = FSample;
    TakeSample(*former->Data.Picture(), imageData);
}

void TfrmEffectStyleBrowser::TakeSample(const TPictureEx& reduced, const TImageData* imageData)
{
    auto sample = std::make_shared<TSample>();
    // The new sample is completed before anything can see it: picture, three filters and
    // transparent colour first, then the swap.
    sample->Data.SetPicture(&reduced);
    sample->Data.SetBlurFilter(imageData->BlurFilter());
    sample->Data.SetLightFilter(imageData->LightFilter());
    sample->Data.SetMonotoneFilter(imageData->MonotoneFilter());
    sample->Data.SetTransparentColor(imageData->TransparentColor());
    sample->HasPicture = !IsPictureEmpty(sample->Data.GetFilteredPicture());
    const TEffectStyle current = StyleOf(sample->Data);
    // The pack is told before the sample is replaced, not after, so that it can react while the
    // old one is still in place.
    ImagePack->NotifyChanging();
    // Replaces the sample and does not alter it: a thumbnail in the making holds its own pointer
    // and finishes with the data it began with.
    FSample = std::move(sample);
    ShowThumbnails();
    // Runs after ShowThumbnails, which refills the browser's items. If two styles have equal
    // settings, the first in file order is selected.
    for (size_t i = 0; i < FStyles.size(); ++i)
        if (FStyles[i].SameEffect(current)) {
            FMatchingIndex = static_cast<int>(i);
            break;
        }
    if (FMatchingIndex >= 0)
        Browser->SetSelectedIndex(FMatchingIndex);
}

void TfrmEffectStyleBrowser::ShowThumbnails()
{
    vcl::TStringList titles;
    // One title for each style, in the same order, so that item i and thumbnail i belong together.
    for (const TEffectStyle& style : FStyles)
        titles.Add(style.Title);
    ImagePack->Refresh();
    Browser->FillItemsFromStrings(&titles);
    pnlWarning->setVisible(FStyles.empty());
}

void TfrmEffectStyleBrowser::MakeThumbnail(TPictureEx* picture, int index) const
{
    // The local pointer keeps this sample alive even if FSample is replaced meanwhile.
    const std::shared_ptr<const TSample> sample = FSample;
    // Leaves the thumbnail picture as it came when there is nothing to filter.
    if (!sample->HasPicture)
        return;
    TImageData copy;
    // The style goes onto a copy, since the sample is shared by all thumbnails and must not
    // change.
    copy.Assign(&sample->Data);
    ApplyStyle(FStyles.at(static_cast<size_t>(index)), copy);
    picture->Assign(copy.GetFilteredPicture());
}

void TfrmEffectStyleBrowser::GetSelectedStyle(TEffectStyle& style) const
{
    const int index = Browser->GetSelectedIndex();
    // An index outside the styles, such as -1, gives a default style, so the caller's former value
    // is overwritten in any case.
    style = index >= 0 && index < static_cast<int>(FStyles.size()) ? FStyles[static_cast<size_t>(index)]
                                                                     : TEffectStyle();
}

void TfrmEffectStyleBrowser::ApplyStyle(const TEffectStyle& style, TImageData& imageData)
{
    // The values replace the present ones and are not added to them: a style with brightness 20
    // turns a brightness of 50 into 20. StyleOf reads back the same four settings, so a setting
    // added to one belongs in the other and in SameEffect.
    imageData.BlurFilter()->SetBlurCount(style.Focus);
    imageData.LightFilter()->SetBrightness(style.Brightness);
    imageData.LightFilter()->SetContrast(style.Contrast);
    imageData.MonotoneFilter()->SetRefColor(style.Color);
}

TEffectStyle TfrmEffectStyleBrowser::StyleOf(const TImageData& imageData)
{
    TEffectStyle style;
    style.Focus = imageData.BlurFilter()->BlurCount();
    style.Brightness = imageData.LightFilter()->Brightness();
    style.Contrast = imageData.LightFilter()->Contrast();
    style.Color = imageData.MonotoneFilter()->RefColor();
    return style;
}
