#include "materials/FTemplateBrowser.h"

#include "materials/FImageBrowser.h"
#include "materials/TemplateGroupBrowsing.h"
#include "materials/TemplateThumbnail.h"
#include "materials/UImageIDList.h"
#include "materials/UTemplateList.h"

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

int LastGroupIndex = 0;

namespace {

const QString CatalogueFile = QStringLiteral("Data\\Template\\Template.dat");
const QString IDFile = QStringLiteral("Data\\Template\\Template.ids");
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
    edtImageID->OnChange = [this](vcl::TObject*) { btnImageID->setEnabled(edtImageID->Text().size() == 4); };
    btnImageID = AddCaptionedControl<TFramedSpeedButton>(this, pnlImageID, QStringLiteral("btnImageID"),
                                                         QStringLiteral("検索"), {114, 2, 60, 22});
    btnImageID->setEnabled(false);
    btnImageID->OnClick = [this](vcl::TObject*) { SearchID(); };

    rgSize = AddCaptionedControl<vcl::TRadioGroup>(this, this, QStringLiteral("rgSize"), QStringLiteral("サイズ"),
                                                   {0, 340, 526, 50});
    rgSize->SetAlign(vcl::TAlign::alBottom);
    rgSize->SetColumns(4);
    for (const char* size : {"50x50", "100x100", "150x150", "200x200"})
        rgSize->Items()->Add(QString::fromUtf8(size));
    rgSize->SetItemIndex(1);
    rgSize->OnClick = [this](vcl::TObject*) { ApplySize(); };

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 34, 526, 306});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    pnlWarning = AddPlainPanel(this, FormPanel1, QStringLiteral("pnlWarning"), {60, 80, 406, 120});
    pnlWarning->SetAnchors({});
    pnlWarning->setVisible(false);
    lblWarning = AddControl<TLabelEx>(this, pnlWarning, QStringLiteral("lblWarning"), {0, 0, 406, 120});
    lblWarning->SetAlign(vcl::TAlign::alClient);
    lblWarning->SetAlignment(vcl::TAlignment::taCenter);
    lblWarning->SetLayout(vcl::TTextLayout::tlCenter);
    lblWarning->SetWordWrap(true);
    lblWarning->Font()->SetStyle({vcl::TFontStyle::fsBold});
    for (const char* line : {"テンプレート集が見つかりません。", "", "$(AppName)の", "CDを正しくセットしてください。"})
        lblWarning->Lines()->Add(QString::fromUtf8(line));
    shDataNothing = new TStringHolder(this);
    shDataNothing->SetName(QStringLiteral("shDataNothing"));
    shDataNothing->Text()->Add(QStringLiteral("現在のラベルに適合する"));
    shDataNothing->Text()->Add(QStringLiteral("テンプレートはありません"));

    CustomImagePack1 = new TCustomImagePack(this);
    CustomImagePack1->SetName(QStringLiteral("CustomImagePack1"));
    CustomImagePack1->OnGetCount = [this](vcl::TObject*, int& count) { count = FTemplates->GetCount(); };
    CustomImagePack1->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) {
        GetTemplateThumbnail(*FTemplates->GetItem(index), FMark, *picture);
    };
    MatrixImagePack1 = AddPlaceholderPack(this);

    FGroup->Open(CatalogueFile);
    if (FGroup->NotFound()) {
        for (int i = 0; i < lblWarning->Lines()->Count(); ++i)
            lblWarning->Lines()->Put(i, ExpandMacroString(lblWarning->Lines()->Strings(i)));
        pnlWarning->setVisible(true);
    } else {
        QString ids;
        if (AppFrame)
            AppFrame->FindCDFile(IDFile, QString(), ids);
        if (!ids.isEmpty())
            FIDList = std::make_unique<TImageIDList>(ids);
    }
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    FormPanel1->EmbedForm(Browser);
    Browser->SetImagePack(CustomImagePack1);
    Browser->OnGetFileName = [this](int index, QString& fileName) {
        if (index >= 0 && index < FTemplates->GetCount())
            fileName = FTemplates->GetItem(index)->FileName;
    };
    pnlWarning->raise();
    ApplySize();
}

TfrmTemplateBrowser::~TfrmTemplateBrowser()
{
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

void TfrmTemplateBrowser::SetFaceInfo(const TFaceInfo& face)
{
    FFilter->Assign(&face);
    FGroup->Section = face.FacePurpose;
    FGroup->GetNames(*cmbGenre->Items());
    const int count = cmbGenre->Items()->Count();
    cmbGenre->setEnabled(count > 0);
    if (count > 0) {
        cmbGenre->SetItemIndex(LastGroupIndex < count ? LastGroupIndex : 0);
        ShowGroup(cmbGenre->ItemIndex());
    }
    // Without a catalogue its warning stays.
    if (FGroup->NotFound())
        return;
    if (count == 0)
        lblWarning->SetLines(shDataNothing->Text());
    pnlWarning->setVisible(FTemplates->GetCount() == 0);
}

void TfrmTemplateBrowser::ShowGroup(int index)
{
    if (index < 0)
        return;
    const auto cursor = CreateWatchCursor();
    if (FMark.isNull())
        FMark = PlaceholderMark(*MatrixImagePack1);
    CustomImagePack1->NotifyChanging();
    FTemplates->Scan(FGroup->GetFolder(index), FFilter.get());
    CustomImagePack1->Refresh();
    pnlImageID->setVisible(FillTemplateCaptions(*Browser, *FTemplates, FIDList.get()));
    LastGroupIndex = index;
}

TTemplateInfo* TfrmTemplateBrowser::GetSelected() const
{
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
    const TTemplatePlace place = FindTemplatePlace(*FGroup, cmbGenre->Items()->Count(), info, FFilter.get());
    if (place.Entry < 0)
        return false;
    cmbGenre->SetItemIndex(place.Group);
    ShowGroup(place.Group);
    Browser->SetSelectedIndex(place.Entry);
    return true;
}

void TfrmTemplateBrowser::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    if (FPainted)
        return;
    FPainted = true;
    if (FInitialSelection)
        SelectTemplate(*FInitialSelection);
}

void TfrmTemplateBrowser::ApplySize()
{
    static const int sizes[] = {50, 100, 150, 200};
    const int index = rgSize->ItemIndex();
    Browser->SetThumbnailSize(index >= 1 && index <= 3 ? sizes[index] : 50);
}

void TfrmTemplateBrowser::SearchID()
{
    SearchTemplateID(FIDList.get(), edtImageID->Text(),
                     [this](const TTemplateInfo& info) { return SelectTemplate(info); });
}
