/*
 * Browses template faces as thumbnails, one catalogue group at a time. SetFaceInfo copies the face
 * to fit into FFilter and fills the combo box with the groups of its purpose; ShowGroup then scans
 * a group's folder through that filter into FTemplates. CustomImagePack1 and Browser are both
 * built on that one list, so a thumbnail's index is also its list index. A choice in the combo
 * box, an ID search and the initial selection all end in ShowGroup. SetFaceInfo has to come before
 * any selection, since the search for a template takes its group count from the combo box.
 */
#include "materials/FTemplateBrowser.h"

#include "materials/BrowserWarning.h"
#include "materials/FImageBrowser.h"
#include "materials/FSaveImage.h"
#include "materials/TemplateGroupBrowsing.h"
#include "materials/TemplateThumbnail.h"
#include "materials/ThumbnailSizeGroup.h"
#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"

#include "printing/AdvancedPaperMode.h"

#include "document/faces/UFaceInfo.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/ULabelEx.h"
#include "controls/UMiscUtils.h"
#include "controls/UPanelEx.h"
#include "controls/UStringHolder.h"

#include "foundation/UAppFrame.h"

#include "platform/core/StringList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"

// A position in the combo box, not the identity of a group: a face of another purpose gets
// whatever group stands at that position. SetFaceInfo checks it against the new count.
int LastGroupIndex = 0;

namespace {

constexpr vcl::TColor PageColor = 0xE6E6E6;

} // namespace

VCL_DEFINE_CLASS(TfrmTemplateBrowser, "TfrmTemplateBrowser")

TfrmTemplateBrowser::TfrmTemplateBrowser(vcl::TComponent* owner)
    : vcl::TForm(owner), FGroup(std::make_unique<TTemplateGroup>()), FTemplates(std::make_unique<TTemplateList>()),
      FFilter(std::make_unique<TFaceInfo>())
{
    SetName(QStringLiteral("frmTemplateBrowser"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(526, 390);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(PageColor));
    setPalette(palette);
    setAutoFillBackground(true);
    SetDialogFont(this);
    // Closing destroys the form, so a pointer to it must not be used afterwards.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };

    Panel1 = AddControl<vcl::TPanel>(this, this, QStringLiteral("Panel1"), {0, 0, 526, 34});
    Panel1->SetAlign(vcl::TAlign::alTop);
    Panel1->SetBevelOuter(vcl::TBevelCut::bvRaised);
    Panel1->SetBevelInner(vcl::TBevelCut::bvLowered);
    Label1 = AddLabel(this, Panel1, QStringLiteral("Label1"), QStringLiteral("用途"), {10, 11});
    cmbGenre = AddControl<vcl::TComboBox>(this, Panel1, QStringLiteral("cmbGenre"), {40, 7, 200, 20});
    cmbGenre->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbGenre->SetHint(QStringLiteral("用途を選択して下さい"));
    cmbGenre->SetDropDownCount(20);
    cmbGenre->OnChange = [this](vcl::TObject*) { ShowGroup(cmbGenre->ItemIndex()); };
    pnlImageID = AddControl<TPanelEx>(this, Panel1, QStringLiteral("pnlImageID"), {300, 4, 180, 26});
    pnlImageID->SetBorderWidth(1);
    pnlImageID->setVisible(false);
    Label3 = AddLabel(this, pnlImageID, QStringLiteral("Label3"), QStringLiteral("ID"), {8, 7});
    edtImageID = AddControl<vcl::TEdit>(this, pnlImageID, QStringLiteral("edtImageID"), {28, 3, 80, 20});
    edtImageID->SetHint(QStringLiteral("素材マニュアルの検索IDを入力して下さい"));
    edtImageID->SetMaxLength(4);
    SetInputMethodOff(edtImageID);
    // The search needs a complete ID: three characters leave the button off, the fourth turns it
    // on.
    edtImageID->OnChange = [this](vcl::TObject*) { btnImageID->setEnabled(edtImageID->Text().size() == 4); };
    btnImageID = AddCaptionedControl<TFramedSpeedButton>(this, pnlImageID, QStringLiteral("btnImageID"),
                                                         QStringLiteral("検索"), {114, 2, 60, 22});
    btnImageID->setEnabled(false);
    btnImageID->OnClick = [this](vcl::TObject*) { SearchID(); };

    // In the advanced paper mode the listed templates' previews can be converted to JPEG files.
    frameSaveImage1 = AddControl<TframeSaveImage>(this, this, QStringLiteral("frameSaveImage1"), {0, 34, 140, 66});
    frameSaveImage1->SetAlign(vcl::TAlign::alTop);
    frameSaveImage1->setVisible(AdvancedPaperMode);
    // FIDList is read at the click and not captured now, because it is opened further down and
    // stays null when the catalogue is missing.
    frameSaveImage1->btnConvert->OnClick = [this](vcl::TObject*) {
        frameSaveImage1->ConvertTemplates(FIDList.get(), FTemplates.get());
    };

    // Browser is still null here; ApplyThumbnailSize at the end of the constructor applies the
    // size once both exist.
    rgSize = AddThumbnailSizeGroup(this, this, {0, 340, 526, 50}, Browser);
    rgSize->SetAlign(vcl::TAlign::alBottom);

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 34, 526, 306});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    const TBrowserWarning warning = AddBrowserWarning(this, FormPanel1, {60, 80, 406, 120});
    pnlWarning = warning.Panel;
    lblWarning = warning.Label;
    lblWarning->Font()->SetStyle({vcl::TFontStyle::fsBold});
    shDataNothing = AddDataNothingHolder(this);
    // FMark is still a null image here; ShowGroup fills it before its first scan.
    CustomImagePack1 = AddTemplateImagePack(this, *FTemplates, FMark);
    MatrixImagePack1 = AddPlaceholderPack(this);

    FGroup->Open(TemplateCatalogueFile);
    if (FGroup->NotFound()) {
        AddCatalogueMissingLines(*lblWarning->Lines());
        pnlWarning->setVisible(true);
    } else {
        FIDList = OpenTemplateIDList();
    }
    Browser = AddTemplateBrowser(this, FormPanel1, CustomImagePack1, *FTemplates);
    // The browser went into the same panel after the warning and would cover it otherwise.
    pnlWarning->raise();
    ApplyThumbnailSize(*rgSize, *Browser);
}

TfrmTemplateBrowser::~TfrmTemplateBrowser()
{
    // The loader thread has to end first: the list and the mark it works with are members,
    // destroyed right after this body.
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    // The owned controls go here and not in the base class, while the FTemplates list they were
    // given still exists.
    DestroyComponents();
}

void TfrmTemplateBrowser::SetFaceInfo(const TFaceInfo& face)
{
    // Copied, because later scans from the combo box or an ID search get no face of their own.
    FFilter->Assign(&face);
    FGroup->Section = face.FacePurpose;
    FGroup->GetNames(*cmbGenre->Items());
    const int count = cmbGenre->Items()->Count();
    cmbGenre->setEnabled(count > 0);
    if (count > 0) {
        // With 3 groups a remembered 2 is kept, while a remembered 5 falls back to 0, which
        // ShowGroup then stores as the new LastGroupIndex.
        cmbGenre->SetItemIndex(LastGroupIndex < count ? LastGroupIndex : 0);
        ShowGroup(cmbGenre->ItemIndex());
    }
    // Without a catalogue its warning stays.
    if (FGroup->NotFound())
        return;
    if (count == 0)
        lblWarning->SetLines(shDataNothing->Text());
    // The templates listed decide, not the groups: a group whose faces all fail the filter brings
    // up the warning too.
    pnlWarning->setVisible(FTemplates->GetCount() == 0);
}

void TfrmTemplateBrowser::ShowGroup(int index)
{
    // Returns before anything changes, so the previous list and LastGroupIndex stay.
    if (index < 0)
        return;
    const auto cursor = CreateWatchCursor();
    if (FMark.isNull())
        FMark = PlaceholderMark(*MatrixImagePack1);
    // The pack draws from FTemplates, so it is told before the scan rewrites the list and
    // refreshed only when the list is complete.
    CustomImagePack1->NotifyChanging();
    FTemplates->Scan(FGroup->GetFolder(index), FFilter.get());
    CustomImagePack1->Refresh();
    pnlImageID->setVisible(FillTemplateCaptions(*Browser, *FTemplates, FIDList.get()));
    LastGroupIndex = index;
}

TTemplateInfo* TfrmTemplateBrowser::GetSelected() const
{
    // Without a selection the index is -1, so ask HasSelection first.
    return FTemplates->GetItem(Browser->GetSelectedIndex());
}

bool TfrmTemplateBrowser::HasSelection() const
{
    return Browser->GetSelectedIndex() != -1;
}

void TfrmTemplateBrowser::SetDblClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

bool TfrmTemplateBrowser::SelectTemplate(const TTemplateInfo& info)
{
    // Entry serves below as a thumbnail index. That holds because this search and the scan in
    // ShowGroup use the same FFilter.
    const TTemplatePlace place = FindTemplatePlace(*FGroup, cmbGenre->Items()->Count(), info, FFilter.get());
    if (place.Entry < 0)
        return false;
    cmbGenre->SetItemIndex(place.Group);
    // The group is scanned before the selection is set, as the index refers to the new list.
    ShowGroup(place.Group);
    Browser->SetSelectedIndex(place.Entry);
    return true;
}

void TfrmTemplateBrowser::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    // Qt sends a show event at every show; the initial selection must not override the user's
    // choice at a later one.
    if (FPainted)
        return;
    FPainted = true;
    // The pointer is not copied, so the entry has to live until this first show.
    if (FInitialSelection)
        SelectTemplate(*FInitialSelection);
}

void TfrmTemplateBrowser::SearchID()
{
    // The result of SelectTemplate goes back to the search, so it learns when a template it found
    // cannot be shown for this face.
    SearchTemplateID(FIDList.get(), edtImageID->Text(),
                     [this](const TTemplateInfo& info) { return SelectTemplate(info); });
}
