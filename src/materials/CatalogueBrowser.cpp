#include "materials/CatalogueBrowser.h"

#include "materials/FImageBrowser.h"
#include "materials/MissingMaterialWarning.h"
#include "materials/UMaterialFolder.h"
#include "materials/UShadeList.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "foundation/UAppFrame.h"
#include "imaging/UFileImagePack.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlAlign.h"
#include "platform/ui/RadioGroup.h"

#include <QScopedValueRollback>

namespace {

constexpr int ThumbnailSizes[] = {50, 100, 150, 200};
constexpr int DefaultSizeIndex = 1;

int ThumbnailSizeOf(int index)
{
    return index >= 0 && index < static_cast<int>(std::size(ThumbnailSizes)) ? ThumbnailSizes[index]
                                                                              : ThumbnailSizes[0];
}

} // namespace

VCL_DEFINE_CLASS(TfrmCatalogueBrowser, "TfrmCatalogueBrowser")

TfrmCatalogueBrowser::TfrmCatalogueBrowser(vcl::TComponent* owner, const TTexts& texts, TCatalogueChoice& choice)
    : vcl::TForm(owner), FTexts(texts), FChoice(choice)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(480, 360);
    SetDialogFont(this);
    FImagePack = new TFileImagePack(this);
    BuildControls(texts);
}

TfrmCatalogueBrowser::~TfrmCatalogueBrowser()
{
    // The thumbnail worker may still read the pack.
    Browser->StopLoader();
    pnlBrowser->EmbedForm(nullptr);
}

void TfrmCatalogueBrowser::BuildControls(const TTexts& texts)
{
    pnlTop = AddPlainPanel(this, this, QStringLiteral("pnlTop"), {0, 0, 480, 32});
    pnlTop->SetAlign(vcl::TAlign::alTop);
    cmbGenre = AddControl<vcl::TComboBox>(this, pnlTop, QStringLiteral("cmbGenre"), {40, 6, 180, 20});
    cmbGenre->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbGenre->SetDropDownCount(20);
    cmbGenre->setToolTip(texts.GenreHint);
    cmbGenre->OnChange = [this](vcl::TObject*) { GenreChanged(); };
    lblGenre = AddLabel(this, pnlTop, QStringLiteral("lblGenre"), QStringLiteral("種類"), {8, 10}, cmbGenre);
    cbShade = AddCaptionedControl<vcl::TCheckBox>(this, pnlTop, QStringLiteral("cbShade"),
                                                  QStringLiteral("フチをぼかす"), {232, 8, 110, 20});
    cbShade->setEnabled(false);
    cbShade->OnClick = [this](vcl::TObject*) { FChoice.SoftEdge = cbShade->Checked(); };

    rgSize = AddCaptionedControl<vcl::TRadioGroup>(this, this, QStringLiteral("rgSize"), QStringLiteral("サイズ"),
                                                   {0, 316, 480, 44});
    rgSize->SetAlign(vcl::TAlign::alBottom);
    rgSize->SetColumns(4);
    for (const char* size : {"50x50", "100x100", "150x150", "200x200"})
        rgSize->Items()->Add(QString::fromLatin1(size));
    rgSize->SetItemIndex(DefaultSizeIndex);
    rgSize->OnClick = [this](vcl::TObject*) { SizeChanged(); };

    pnlBrowser = AddPlainPanel<TFormPanel>(this, this, QStringLiteral("pnlBrowser"), {0, 32, 480, 284});
    pnlBrowser->SetAlign(vcl::TAlign::alClient);
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    Browser->SetImagePack(FImagePack);
    FClickAction = new vcl::TAction(this);
    FClickAction->OnExecute = [this](vcl::TObject*) { cbShade->setEnabled(CanSoftEdge()); };
    Browser->ClickAction = FClickAction;
    pnlBrowser->EmbedForm(Browser);

    const TMissingMaterialWarning warning = AddMissingMaterialWarning(this, this, {0, 32, 480, 284}, texts.Missing);
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
}

void TfrmCatalogueBrowser::Start()
{
    QString found;
    if (AppFrame)
        AppFrame->FindCDFile(FTexts.Catalogue, QString(), found);
    if (!found.isEmpty()) {
        FCatalogue = std::make_unique<TShadeList>(vcl::ToNativePath(found));
        FillGenres();
        CatalogueLoaded(found);
    }
    SizeChanged();
    ShowGenre();
}

void TfrmCatalogueBrowser::FillGenres()
{
    const QScopedValueRollback setting(FSettingGenre, true);
    cmbGenre->Items()->Clear();
    for (const QString& genre : FCatalogue->Genres())
        cmbGenre->Items()->Add(genre);
    const bool any = FCatalogue->GetGenreCount() > 0;
    cmbGenre->SetVisible(any);
    lblGenre->SetVisible(any);
    if (FChoice.Genre < 0 || FChoice.Genre >= FCatalogue->GetGenreCount())
        FChoice.Genre = 0;
    if (any)
        cmbGenre->SetItemIndex(FChoice.Genre);
}

void TfrmCatalogueBrowser::ShowGenre()
{
    QString folder;
    if (const TShadeInfo* genre = FCatalogue ? FCatalogue->GetGenre(FChoice.Genre) : nullptr) {
        folder = LocateMaterialFolder(genre->Folder);
        vcl::TStringList* files = FImagePack->FileList();
        files->BeginUpdate();
        files->Clear();
        // Without its folder the genre shows no thumbnails, so no entry stands for another's.
        if (!folder.isEmpty())
            for (int i = 0; i < genre->GetFileCount(); ++i)
                files->Add(folder + genre->GetFile(i).ListImage);
        files->EndUpdate();
        CaptionThumbnails();
        const QScopedValueRollback setting(FSettingGenre, true);
        cmbGenre->SetItemIndex(FChoice.Genre);
    }
    cbShade->setEnabled(CanSoftEdge());
    const bool missing = folder.isEmpty();
    pnlWarning->SetVisible(missing);
    pnlBrowser->SetVisible(!missing);
}

void TfrmCatalogueBrowser::CaptionThumbnails()
{
    Browser->FillItems();
}

void TfrmCatalogueBrowser::GenreChanged()
{
    if (FSettingGenre || cmbGenre->ItemIndex() < 0)
        return;
    FChoice.Genre = cmbGenre->ItemIndex();
    ShowGenre();
}

void TfrmCatalogueBrowser::SizeChanged()
{
    Browser->SetThumbnailSize(ThumbnailSizeOf(rgSize->ItemIndex()));
}

bool TfrmCatalogueBrowser::EntryOfSelection(TShadeFile& entry, bool selectedOnly) const
{
    const TShadeInfo* genre = FCatalogue ? FCatalogue->GetGenre(FChoice.Genre) : nullptr;
    int index = Browser->GetSelectedIndex();
    if (index < 0 && !selectedOnly)
        index = 0;
    if (!genre || index < 0 || index >= genre->GetFileCount() || index >= FImagePack->FileList()->Count())
        return false;
    entry = genre->GetFile(index);
    return true;
}

bool TfrmCatalogueBrowser::CanSoftEdge() const
{
    TShadeFile entry;
    return EntryOfSelection(entry, false) && !entry.SoftFrameImage.isEmpty();
}

bool TfrmCatalogueBrowser::HasSelection() const
{
    return Browser->GetSelectedIndex() >= 0;
}

QString TfrmCatalogueBrowser::GetSelectedFile() const
{
    TShadeFile entry;
    if (!EntryOfSelection(entry, true))
        return QString();
    QString name = cbShade->Checked() && !entry.SoftFrameImage.isEmpty() ? entry.SoftFrameImage : entry.FrameImage;
    if (name.isEmpty())
        name = entry.ListImage;
    return vcl::ExtractFilePath(FImagePack->FileList()->Strings(Browser->GetSelectedIndex())) + name;
}

void TfrmCatalogueBrowser::SelectFile(const QString& fileName)
{
    if (!FCatalogue)
        return;
    int genre = -1;
    if (FCatalogue->FindFile(fileName, genre)) {
        FChoice.Genre = genre;
        cbShade->SetChecked(FChoice.SoftEdge);
        ShowGenre();
    }
    QString name = vcl::ExtractFileName(fileName);
    if (name.isEmpty())
        return;
    if (const TShadeInfo* shown = FCatalogue->GetGenre(FChoice.Genre))
        for (int i = 0; i < shown->GetFileCount(); ++i) {
            const TShadeFile entry = shown->GetFile(i);
            if (vcl::SameText(entry.FrameImage, name) || vcl::SameText(entry.SoftFrameImage, name)
                || vcl::SameText(entry.ListImage, name)) {
                name = entry.ListImage;
                break;
            }
        }
    const vcl::TStringList* files = FImagePack->FileList();
    for (int i = 0; i < files->Count(); ++i)
        if (vcl::SameText(vcl::ExtractFileName(files->Strings(i)), name)) {
            Browser->SetSelectedIndex(i);
            break;
        }
    cbShade->setEnabled(CanSoftEdge());
}

void TfrmCatalogueBrowser::SetDoubleClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

void TfrmCatalogueBrowser::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    Browser->SetSelectedIndex(Browser->GetSelectedIndex());
}
