/*
 * Lets the user pick a frame picture to blend over a background image, with its ratio, colour and
 * soft edge. A catalogue gives the genres; ShowGenre lists the files of one genre in the thumbnail
 * browser, and FrameClick turns the selected thumbnail into the picture stored in the image.
 * SetBackImage goes the other way, loading the controls from the image and finding its frame in
 * the catalogue. User changes are written straight to the image and then announced through
 * OnChange. The genre index is shared for the run through BackFrameEditorValues.
 */
#include "editor/properties/FBackFrameEditor.h"

#include "editor/properties/ColorGridPlacement.h"

#include "materials/FImageBrowser.h"
#include "materials/UMaterialFolder.h"
#include "materials/UShadeList.h"

#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "document/objects/ULOBackImage.h"
#include "foundation/UAppFrame.h"
#include "foundation/USupportUtil.h"
#include "imaging/UFileImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QScopedValueRollback>

namespace {

// Two empty names do not match: catalogue entries may lack a frame or soft picture, and an empty
// field must not be taken for a hit.
bool SameName(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

QString FileNameOf(const QString& path)
{
    // Without a backslash lastIndexOf gives -1, so mid starts at 0 and the whole string is
    // returned; "A\\B.bmp" gives "B.bmp".
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

TBackFrameEditorValues& BackFrameEditorValues()
{
    static TBackFrameEditorValues values;
    return values;
}

VCL_DEFINE_CLASS(TfrmBackFrameEditor, "TfrmBackFrameEditor")

TfrmBackFrameEditor::TfrmBackFrameEditor(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmBackFrameEditor"));
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(372, 330);
    BuildControls();
    QString fileName;
    if (AppFrame)
        AppFrame->FindCDFile(QStringLiteral("Data\\BackGrnd\\BackFram.dat"), QString(), fileName);
    // Without a catalogue file FCatalogue stays null. The other methods test for this, and
    // ShowGenre then shows the warning panel.
    if (!fileName.isEmpty())
        FCatalogue = std::make_unique<TShadeList>(fileName);
    FillGenres();
}

TfrmBackFrameEditor::~TfrmBackFrameEditor()
{
    // The loader is stopped first, while the browser and the ImagePack it reads from still exist.
    Browser->StopLoader();
    pnlThumbnails->EmbedForm(nullptr);
}

void TfrmBackFrameEditor::BuildControls()
{
    lblGenre = AddLabel(this, this, QStringLiteral("lblGenre"), QStringLiteral("種類"), {8, 10});
    cmbGenre = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbGenre"), {40, 6, 200, 22});
    cmbGenre->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    // The kept index is written first because ShowGenre reads the genre from there and not from
    // the combo box.
    cmbGenre->OnChange = [this](vcl::TObject*) {
        BackFrameEditorValues().Genre = cmbGenre->ItemIndex();
        ShowGenre();
    };
    pnlThumbnails = AddControl<TFormPanel>(this, this, QStringLiteral("pnlThumbnails"), {8, 34, 356, 208});
    ImagePack = new TFileImagePack(this);
    ImagePack->SetName(QStringLiteral("ImagePack"));
    actFrameClick = new vcl::TAction(this);
    actFrameClick->SetName(QStringLiteral("actFrameClick"));
    actFrameClick->OnExecute = [this](vcl::TObject*) { FrameClick(); };
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    Browser->SetImagePack(ImagePack);
    Browser->SetThumbnailSize(ThumbnailSize);
    Browser->ClickAction = actFrameClick;
    Browser->setToolTip(QStringLiteral("背景に乗せるフレームを選んで下さい"));
    pnlThumbnails->EmbedForm(Browser);
    pnlWarning = AddPlainPanel(this, this, QStringLiteral("pnlWarning"), {40, 80, 290, 100});
    lblWarning = AddLabel(this, pnlWarning, QStringLiteral("lblWarning"),
                          ExpandMacroString(QStringLiteral("フレームデータが見つかりません。\n\n$(AppName)の\n"
                                                           "CDを正しくセットしてください。")),
                          {8, 8});
    pnlWarning->setVisible(false);

    AddLabel(this, this, QStringLiteral("lblRatio"), QStringLiteral("混ぜる割合"), {8, 256});
    tbRatio = AddControl<vcl::TTrackBar>(this, this, QStringLiteral("tbRatio"), {70, 250, 200, 30});
    tbRatio->SetMax(100);
    tbRatio->SetPageSize(10);
    tbRatio->SetFrequency(10);
    tbRatio->SetHint(QStringLiteral("フレームの混ぜる割合を調整します"));
    seRatio = AddControl<TExSpinEdit>(this, this, QStringLiteral("seRatio"), {274, 252, 46, 22});
    seRatio->SetMinValue(0);
    seRatio->SetMaxValue(100);
    AddLabel(this, this, QStringLiteral("lblPercent"), QStringLiteral("%"), {324, 256});
    // Bar and spin edit each copy their value to the other when it differs, then report it. A move
    // from 50 to 60 can therefore reach RatioChanged twice; the second call finds 60 already
    // stored and returns, so the change is announced once.
    tbRatio->OnChange = [this](vcl::TObject*) {
        if (seRatio->Value() != tbRatio->Position())
            seRatio->SetValue(tbRatio->Position());
        RatioChanged(tbRatio->Position());
    };
    seRatio->OnChange = [this](vcl::TObject*) {
        if (seRatio->IsInvalidValue())
            return;
        if (tbRatio->Position() != seRatio->Value())
            tbRatio->SetPosition(seRatio->Value());
        RatioChanged(seRatio->Value());
    };
    btnColor = AddCaptionedControl<vcl::TSpeedButton>(this, this, QStringLiteral("btnColor"), QStringLiteral("色の変更"),
                                                      {8, 290, 96, 26});
    btnColor->SetHint(QStringLiteral("フレームの色を変更します"));
    btnColor->SetGroupIndex(1);
    btnColor->SetAllowAllUp(true);
    btnColor->OnClick = [this](vcl::TObject*) { ColorClick(); };
    cbSoft = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("cbSoft"), QStringLiteral("ぼかす"),
                                                 {120, 294, 80, 20});
    cbSoft->setToolTip(QStringLiteral("フレームをぼかすかどうか決めます"));
    cbSoft->setEnabled(false);
    // The check box chooses between two pictures of the same entry, so a user's click reloads the
    // selected frame. LocateBlendPicture sets the box under FLoading, which must not replace the
    // picture it is just looking up.
    cbSoft->OnClick = [this](vcl::TObject*) {
        if (!FLoading)
            FrameClick();
    };
    btnClear = AddCaptionedControl<vcl::TSpeedButton>(this, this, QStringLiteral("btnClear"), QStringLiteral("選択解除"),
                                                      {220, 290, 90, 26});
    btnClear->setEnabled(false);
    // With index -1 FrameClick stores an empty picture, which removes the frame, and disables this
    // button and the soft box.
    btnClear->OnClick = [this](vcl::TObject*) {
        Browser->SetSelectedIndex(-1);
        FrameClick();
    };
    ShowColorGlyph();
}

void TfrmBackFrameEditor::FillGenres()
{
    const QStringList genres = FCatalogue ? FCatalogue->Genres() : QStringList();
    cmbGenre->Items()->Clear();
    for (const QString& genre : genres)
        cmbGenre->Items()->Add(genre);
    const bool any = !genres.isEmpty();
    lblGenre->setEnabled(any);
    cmbGenre->setEnabled(any);
    // A reference, so a reset below also corrects the value kept for the run: a kept index of 7
    // with 5 genres becomes 0.
    int& genre = BackFrameEditorValues().Genre;
    if (!any || genre < 0 || genre >= genres.size())
        genre = 0;
    if (any)
        cmbGenre->SetItemIndex(genre);
    // Called even without genres, as it is what brings up the warning panel.
    ShowGenre();
}

// Fills the browser with the thumbnails of the kept genre, or shows the warning when there is no
// catalogue, no such genre or no folder for it.
void TfrmBackFrameEditor::ShowGenre()
{
    const TShadeInfo* info = FCatalogue ? FCatalogue->GetGenre(BackFrameEditorValues().Genre) : nullptr;
    FFolder = info ? LocateMaterialFolder(info->Folder) : QString();
    if (FFolder.isEmpty()) {
        ImagePack->FileList()->Clear();
        pnlWarning->setVisible(true);
        // The warning lies over the thumbnail panel, so it has to be raised to be seen.
        pnlWarning->raise();
        return;
    }
    // Files are added in catalogue order, one per entry, so a browser index is also the index
    // FrameClick passes to GetFile. Filtering or sorting here would break that match.
    vcl::TStringList files;
    for (int i = 0; i < info->GetFileCount(); ++i)
        files.Add(FFolder + info->GetFile(i).ListImage);
    ImagePack->SetFileList(&files);
    Browser->FillItems();
    pnlWarning->setVisible(false);
}

// Binds the page to an image, which must not be null, as it is used at once. The pointer is kept
// and later edits write through it.
void TfrmBackFrameEditor::SetBackImage(TLOBackImage2004* image)
{
    FImage = image;
    {
        // Under FLoading the handlers of the two ratio controls do not write back or raise
        // OnChange. The scope ends before the frame is located, which sets the flag again where it
        // needs it.
        const QScopedValueRollback loading(FLoading, true);
        // An image without a frame gets starting values, black and 50 percent, written into the
        // image itself and not only shown. OnChange is not raised for this.
        if (IsPictureEmpty(FImage->BlendPicture())) {
            FImage->BlendColor()->SetColor(vcl::clBlack);
            FImage->SetBlendRatio(50);
        }
        tbRatio->SetPosition(FImage->BlendRatio());
        seRatio->SetValue(FImage->BlendRatio());
    }
    ShowColorGlyph();
    LocateBlendPicture();
}

// Finds the catalogue entry of the image's frame by file name and selects its thumbnail, changing
// the genre if necessary. A picture that is not in the catalogue leaves the selection as it was.
void TfrmBackFrameEditor::LocateBlendPicture()
{
    if (!FCatalogue || IsPictureEmpty(FImage->BlendPicture()))
        return;
    const QString file = FImage->BlendPicture()->ImageID();
    int genre = -1;
    if (!FCatalogue->FindFile(file, genre))
        return;
    if (genre != BackFrameEditorValues().Genre) {
        BackFrameEditorValues().Genre = genre;
        cmbGenre->SetItemIndex(genre);
        // The file list must be that of the found genre before the thumbnail is searched for
        // below.
        ShowGenre();
    }
    const TShadeInfo* info = FCatalogue->GetGenre(genre);
    const QString name = FileNameOf(file);
    for (int i = 0; i < info->GetFileCount(); ++i) {
        const TShadeFile entry = info->GetFile(i);
        // The stored picture may be an entry's frame, soft frame or list image, depending on what
        // FrameClick found, so all three names are compared.
        if (!SameName(entry.ListImage, name) && !SameName(entry.FrameImage, name) && !SameName(entry.SoftFrameImage, name))
            continue;
        {
            const QScopedValueRollback loading(FLoading, true);
            // The frame name is tested first, so an entry using one file for both shows as not
            // soft. A match on the list image alone leaves the box unchanged.
            if (SameName(entry.FrameImage, name))
                cbSoft->SetChecked(false);
            else if (SameName(entry.SoftFrameImage, name))
                cbSoft->SetChecked(true);
        }
        for (int n = 0; n < ImagePack->FileList()->Count(); ++n)
            if (SameName(FileNameOf(ImagePack->FileList()->Strings(n)), entry.ListImage)) {
                // The index goes through FPending, which SelectPending consumes and resets to -1,
                // so a later showEvent does not select it again.
                FPending = n;
                SelectPending();
                break;
            }
        return;
    }
}

void TfrmBackFrameEditor::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    SelectPending();
}

void TfrmBackFrameEditor::SelectPending()
{
    if (FPending < 0)
        return;
    // Skips the selection when the browser already has it, but the buttons below are enabled in
    // both cases.
    if (FPending != Browser->GetSelectedIndex())
        Browser->SetSelectedIndex(FPending);
    btnClear->setEnabled(true);
    cbSoft->setEnabled(true);
    FPending = -1;
}

// Loads the picture of the selected thumbnail and stores it as the image's frame. Without a valid
// selection the picture stays empty and the frame is removed. The thumbnail, the soft box and the
// clear button all end up here.
void TfrmBackFrameEditor::FrameClick()
{
    if (!FImage)
        return;
    TPictureEx picture;
    const int index = Browser->GetSelectedIndex();
    const TShadeInfo* info = FCatalogue ? FCatalogue->GetGenre(BackFrameEditorValues().Genre) : nullptr;
    if (index >= 0 && info && index < info->GetFileCount()) {
        const TShadeFile entry = info->GetFile(index);
        // An entry without a soft-edged picture gives its frame picture, as the frame picker does.
        QString name = cbSoft->Checked() ? entry.SoftFrameImage : QString();
        if (name.isEmpty())
            name = entry.FrameImage;
        // The last resort is the thumbnail's own file, for an entry with neither a soft nor a
        // frame picture.
        if (name.isEmpty())
            name = entry.ListImage;
        const QString selected = ImagePack->FileList()->Strings(index);
        // Only the file name is replaced; the folder comes from the selected thumbnail's path.
        // With "D\\a.bmp" selected and the name "b.bmp", "D\\b.bmp" is loaded.
        LoadPictureFromFile(this, &picture, selected.left(selected.lastIndexOf(QLatin1Char('\\')) + 1) + name);
    }
    FImage->SetBlendPicture(&picture);
    Changed();
    btnClear->setEnabled(index >= 0);
    cbSoft->setEnabled(index >= 0);
}

// Stores a ratio from either control. An unchanged value returns early, so OnChange is raised for
// real changes alone.
void TfrmBackFrameEditor::RatioChanged(int value)
{
    if (FLoading || !FImage || value == FImage->BlendRatio())
        return;
    FImage->SetBlendRatio(value);
    Changed();
}

void TfrmBackFrameEditor::ColorClick()
{
    if (!ColorGrid) {
        ColorGrid = new TfrmColorGrid(this);
        ColorGrid->AfterConstruction();
        ColorGrid->OnSelect = [this](vcl::TObject*) {
            btnColor->SetDown(false);
            // Choosing the colour already in use closes the selection without reporting a change.
            if (FImage && ColorGrid->GetColor() != FImage->BlendColor()->Color()) {
                FImage->BlendColor()->SetColor(ColorGrid->GetColor());
                Changed();
            }
            ShowColorGlyph();
        };
        ColorGrid->OnCancel = [this](vcl::TObject*) { btnColor->SetDown(false); };
    }
    btnColor->SetDown(true);
    ColorGrid->SetAllowTransparent(0);
    // Without an image the grid starts from black, the same colour ShowColorGlyph uses in that
    // case.
    ColorGrid->SetColor(FImage ? FImage->BlendColor()->Color() : vcl::clBlack);
    PlaceBelow(*ColorGrid, *btnColor);
    ColorGrid->Show();
}

void TfrmBackFrameEditor::ShowColorGlyph()
{
    btnColor->SetGlyph(CreateColorSwatch(FImage ? FImage->BlendColor()->Color() : vcl::clBlack, 17, 15).get());
}

// Tells the host that the image was altered; callers must write to the image first, so that the
// host sees the new state.
void TfrmBackFrameEditor::Changed()
{
    if (OnChange)
        OnChange(this);
}
