#include "editor/properties/FOnePointBrowser.h"

#include "editor/properties/ColorGridPlacement.h"
#include "editor/properties/PropertyDialogServices.h"
#include "editor/properties/ThumbnailSizeGroup.h"

#include "materials/FImageBrowser.h"
#include "materials/FSaveImage.h"
#include "materials/MaterialServices.h"
#include "materials/MissingMaterialWarning.h"
#include "materials/UMaterialFolder.h"

#include "imaging/UFileImagePack.h"
#include "imaging/UGREffector.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/text/IniFiles.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlAlign.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"

#include <QScopedValueRollback>

namespace {

const QString CatalogueFile = QStringLiteral("Data\\Illust\\Illust.dat");
constexpr vcl::TColor IllustrationGround = 0xF0F0F0;
constexpr int PageWidth = 476;
constexpr int PageHeight = 390;

QString GenreName(const QString& item)
{
    return item.section(QLatin1Char(','), 0, 0);
}

QString GenreFolder(const QString& item)
{
    const int comma = item.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : item.mid(comma + 1);
}

} // namespace

TOnePointChoice& OnePointBrowserChoice()
{
    static TOnePointChoice choice;
    return choice;
}

VCL_DEFINE_CLASS(TfrmOnePointBrowser, "TfrmOnePointBrowser")

TfrmOnePointBrowser::TfrmOnePointBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner),
      FGenres{QStringLiteral("イラスト,Data\\Illust\\OnePoint"), QStringLiteral("パネル,Data\\Illust\\Panel")}
{
    SetName(QStringLiteral("frmOnePointBrowser"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(PageWidth, PageHeight);
    SetDialogFont(this);
    FFolderPack = new TFolderImagePack(this);
    FFolderPack->SetName(QStringLiteral("FolderImagePack1"));
    BuildControls();
    ReadIllustIndex();
    FillGenreBox();
    FFolderPack->OnFileLoad = MaterialServices().LoadThumbnail;
    Browser->SetImagePack(FFolderPack);
    Browser->TransparentColor = IllustrationGround;
    SizeChanged();
    ShowGenre();
}

TfrmOnePointBrowser::~TfrmOnePointBrowser()
{
    // The thumbnail worker may still read the pack.
    Browser->StopLoader();
    pnlBrowser->EmbedForm(nullptr);
}

void TfrmOnePointBrowser::BuildControls()
{
    pnlTop = AddPlainPanel(this, this, QStringLiteral("pnlTop"), {0, 0, PageWidth, 32});
    pnlTop->SetAlign(vcl::TAlign::alTop);
    cmbGenre = AddControl<vcl::TComboBox>(this, pnlTop, QStringLiteral("cmbGenre"), {56, 6, 200, 20});
    cmbGenre->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbGenre->SetDropDownCount(20);
    cmbGenre->OnChange = [this](vcl::TObject*) { GenreChanged(); };
    lblGenre = AddLabel(this, pnlTop, QStringLiteral("lblGenre"), QStringLiteral("ジャンル"), {8, 10}, cmbGenre);
    btnColor = AddCaptionedControl<vcl::TSpeedButton>(this, pnlTop, QStringLiteral("btnColor"),
                                                      QStringLiteral("色の変更"), {PageWidth - 100, 5, 92, 22});
    btnColor->SetAnchors({vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    btnColor->SetGroupIndex(1);
    btnColor->SetAllowAllUp(true);
    btnColor->OnClick = [this](vcl::TObject*) { ColorClick(); };

    frameSaveImage = AddControl<TframeSaveImage>(this, this, QStringLiteral("frameSaveImage"), {0, 32, 140, 66});
    frameSaveImage->SetAlign(vcl::TAlign::alTop);
    frameSaveImage->SetVisible(PropertyDialogServices().AdvancedMode && PropertyDialogServices().AdvancedMode());
    frameSaveImage->btnConvert->OnClick = [this](vcl::TObject*) {
        frameSaveImage->ConvertFiles(nullptr, FFolderPack->FileList());
    };

    auto* pnlSize = AddPlainPanel(this, this, QStringLiteral("pnlSize"), {0, PageHeight - 48, PageWidth, 48});
    pnlSize->SetAlign(vcl::TAlign::alBottom);
    rgSize = AddThumbnailSizeGroup(this, pnlSize, {4, 2, PageWidth - 8, 44});
    rgSize->SetAlign(vcl::TAlign::alClient);
    rgSize->OnClick = [this](vcl::TObject*) { SizeChanged(); };

    pnlBrowser = AddPlainPanel<TFormPanel>(this, this, QStringLiteral("pnlBrowser"), {0, 32, PageWidth, PageHeight - 80});
    pnlBrowser->SetAlign(vcl::TAlign::alClient);
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    pnlBrowser->EmbedForm(Browser);

    const TMissingMaterialWarning warning = AddMissingMaterialWarning(
        this, this, {0, 32, PageWidth, PageHeight - 80}, QStringLiteral("イラスト集が見つかりません。"));
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
}

void TfrmOnePointBrowser::ReadIllustIndex()
{
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(CatalogueFile, QString(), found);
    if (found.isEmpty())
        return;
    const vcl::TMemIniFile catalogue(vcl::ToNativePath(found));
    FGenres.clear();
    FSwapColors.clear();
    for (const QString& section : catalogue.ReadSections()) {
        FSwapColors.push_back(
            vcl::TColor(catalogue.ReadInteger(section, QStringLiteral("SwapColor"), int32_t(vcl::clNone))));
        FGenres << catalogue.ReadString(section, QStringLiteral("Name"), QString()) + QLatin1Char(',')
                       + catalogue.ReadString(section, QStringLiteral("Dir"), QString());
    }
}

void TfrmOnePointBrowser::FillGenreBox()
{
    const QScopedValueRollback setting(FSettingGenre, true);
    cmbGenre->Items()->Clear();
    for (const QString& genre : FGenres)
        cmbGenre->Items()->Add(GenreName(genre));
    if (!FGenres.isEmpty())
        cmbGenre->SetItemIndex(0);
}

QString TfrmOnePointBrowser::GetGenreMask(int index) const
{
    if (index < 0 || index >= FGenres.size())
        return QString();
    const QString folder = LocateMaterialFolder(GenreFolder(FGenres[index]));
    return folder.isEmpty() ? QString() : folder + QStringLiteral("*.*");
}

void TfrmOnePointBrowser::ShowGenre()
{
    TOnePointChoice& choice = OnePointBrowserChoice();
    const QString mask = GetGenreMask(choice.Genre);
    const bool missing = mask.isEmpty();
    if (!missing) {
        FFolderPack->SetFileMask(mask);
        FFolderPack->FilterByExtensions(ExpandMacroString(QStringLiteral("$(ImageFileExtentions)")));
        Browser->FillItems();
    }
    pnlWarning->SetVisible(missing);
    pnlBrowser->SetVisible(!missing);
    const int item = cmbGenre->ItemIndex();
    FSwapColor = item >= 0 && item < static_cast<int>(FSwapColors.size()) ? FSwapColors[item] : vcl::clNone;
    btnColor->SetVisible(!missing && FSwapColor != vcl::clNone);
    if (choice.ReplaceColor == vcl::clNone && FSwapColor != vcl::clNone)
        choice.ReplaceColor = FSwapColor;
    if (choice.ReplaceColor != vcl::clNone)
        ShowReplaceColor();
    if (choice.Genre >= 0 && choice.Genre < cmbGenre->Items()->Count()) {
        const QScopedValueRollback setting(FSettingGenre, true);
        cmbGenre->SetItemIndex(choice.Genre);
    }
}

void TfrmOnePointBrowser::GenreChanged()
{
    if (FSettingGenre || cmbGenre->ItemIndex() < 0)
        return;
    OnePointBrowserChoice().Genre = cmbGenre->ItemIndex();
    ShowGenre();
}

void TfrmOnePointBrowser::SizeChanged()
{
    Browser->SetThumbnailSize(ThumbnailSizeOf(rgSize->ItemIndex()));
}

void TfrmOnePointBrowser::ShowReplaceColor()
{
    btnColor->SetGlyph(CreateColorSwatch(OnePointBrowserChoice().ReplaceColor, 17, 15).get());
}

void TfrmOnePointBrowser::ColorClick()
{
    if (!ColorGrid) {
        ColorGrid = new TfrmColorGrid(this);
        ColorGrid->AfterConstruction();
    }
    ColorGrid->OnSelect = [this](vcl::TObject*) {
        OnePointBrowserChoice().ReplaceColor = ColorGrid->GetColor();
        ShowReplaceColor();
        btnColor->SetDown(false);
        Browser->ListView1->update();
    };
    ColorGrid->OnCancel = [this](vcl::TObject*) { btnColor->SetDown(false); };
    btnColor->SetDown(true);
    ColorGrid->SetAllowTransparent(0);
    ColorGrid->SetColor(OnePointBrowserChoice().ReplaceColor);
    PlaceBelow(*ColorGrid, *btnColor);
    ColorGrid->Show();
}

void TfrmOnePointBrowser::LocateFile(const QString& fileName)
{
    for (int genre = 0; genre < FGenres.size(); ++genre) {
        if (!MaterialFolderHoldsFile(GenreFolder(FGenres[genre]), fileName))
            continue;
        OnePointBrowserChoice().Genre = genre;
        {
            const QScopedValueRollback setting(FSettingGenre, true);
            cmbGenre->SetItemIndex(genre);
        }
        ShowGenre();
        const QString name = vcl::ExtractFileName(fileName).toLower();
        const vcl::TStringList* files = FFolderPack->FileList();
        for (int i = 0; i < files->Count(); ++i)
            if (vcl::ExtractFileName(files->Strings(i)).toLower() == name) {
                Browser->SetSelectedIndex(i);
                break;
            }
        return;
    }
}

bool TfrmOnePointBrowser::GetSelectedFileName(QString& fileName) const
{
    const int index = Browser->GetSelectedIndex();
    if (pnlWarning->Visible() || index < 0 || index >= FFolderPack->FileList()->Count())
        return false;
    fileName = FFolderPack->FileList()->Strings(index);
    return true;
}

bool TfrmOnePointBrowser::HasSelection() const
{
    QString fileName;
    return GetSelectedFileName(fileName);
}

void TfrmOnePointBrowser::SetDoubleClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

void TfrmOnePointBrowser::ApplySwapColor(const TPictureEx* source, TPictureEx* result) const
{
    const vcl::TColor replacement = OnePointBrowserChoice().ReplaceColor;
    if (FSwapColor == vcl::clNone || FSwapColor == replacement) {
        result->Assign(source);
        return;
    }
    vcl::TGraphic* graphic = source->Graphic();
    if (!graphic || graphic->Empty())
        return;
    vcl::TBitmap plain;
    plain.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    plain.SetSize(graphic->Width(), graphic->Height());
    plain.Canvas()->Draw(0, 0, graphic);
    TSafetyBitmap changed;
    TGREffectColorChange effect;
    effect.Source = &plain;
    effect.Dest = &changed;
    effect.Rect = {0, 0, plain.Width(), plain.Height()};
    effect.FromColor = FSwapColor;
    effect.ToColor = replacement;
    effect.Execute();
    result->SetGraphic(&changed);
}
