#include "controls/FEnvironment.h"

#include "controls/FInternetEnvironment.h"
#include "controls/FSelectDir.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "controls/UTabPanel.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/text/StrUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/Menus.h"

#include <QButtonGroup>
#include <QStackedWidget>

#include <array>

namespace {

enum TPage { pgEnv, pgInternet, pgCache };

constexpr int MinCacheSize = 10;
constexpr int MaxCacheSize = 9999;

// The explanation of each print method, by its tag.
const std::array<QString, 3> PrintExplanations{
    QStringLiteral("プリンタへの転送データを減らし最も高速で印刷します。ただし、\n"
                   "お使いのプリンタやドライバによっては、イラストや装飾文字等が\n"
                   "正しく印刷されなかったり、処理時間が長くなる場合があります。"),
    QStringLiteral("印字品質と印刷速度のバランスの良い印刷方式です。\n"
                   "プリンタの解像度よりも低いDPIで印刷しますが、ほとんどの場合\n"
                   "充分な品質で印字することができます。"),
    QStringLiteral("プリンタの解像度に合わせた、一番きれいな印刷方法です。\n"
                   "高解像度のプリンタをお使いの場合はデータの転送量が\n"
                   "多くなりますので、印刷に時間がかかかることがあります。"),
};

vcl::TBitBtn* AddButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                        const QRect& bounds)
{
    auto* button = AddControl<vcl::TBitBtn>(owner, parent, name, bounds);
    if (!caption.isEmpty())
        button->setText(caption);
    return button;
}

QButtonGroup* GroupButtons(QObject* owner, std::initializer_list<QRadioButton*> buttons)
{
    auto* group = new QButtonGroup(owner);
    int id = 0;
    for (QRadioButton* button : buttons)
        group->addButton(button, id++);
    return group;
}

} // namespace

std::function<void()>& ImageCacheClearer()
{
    static std::function<void()> clearer;
    return clearer;
}

VCL_DEFINE_CLASS(TfrmEnvironment, "TfrmEnvironment")

TfrmEnvironment::TfrmEnvironment(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmEnvironment"));
    SetCaption(QStringLiteral("環境設定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(582, 457);
    SetPosition(vcl::TPosition::poOwnerFormCenter);
    SetDialogFont(this);

    TabbedPanel1 = new TTabbedPanel(this);
    TabbedPanel1->SetName(QStringLiteral("TabbedPanel1"));
    TabbedPanel1->setParent(this);
    TabbedPanel1->setGeometry(8, 8, 566, 24);
    TabbedPanel1->SetStartMargin(4);
    TabbedPanel1->SetUnSelectedColor(vcl::clBtnFace);
    for (const char* tab : {"環境設定", "インターネット設定", "キャッシュ設定"})
        TabbedPanel1->Tabs()->Add(QString::fromUtf8(tab));
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->setCurrentIndex(TabbedPanel1->TabIndex()); };

    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    Notebook1->setGeometry(8, 32, 566, 374);
    for (const char* name : {"Env", "Internet", "Cache"}) {
        auto* page = new QWidget(Notebook1);
        page->setObjectName(QString::fromUtf8(name));
        Notebook1->addWidget(page);
    }
    BuildEnvPage(Notebook1->widget(pgEnv));
    BuildInternetPage(Notebook1->widget(pgInternet));
    BuildCachePage(Notebook1->widget(pgCache));

    btnOk = AddButton(this, this, QStringLiteral("btnOk"), QString(), {380, 418, 92, 28});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    btnOk->OnClick = [this](vcl::TObject* sender) { btnOkClick(sender); };
    btnCancel = AddButton(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"), {480, 418, 92, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);

    OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
}

TfrmEnvironment::~TfrmEnvironment()
{
    FormPanel1->EmbedForm(nullptr);
}

void TfrmEnvironment::BuildEnvPage(QWidget* page)
{
    grpProgramPath = AddGroupBox(page, QStringLiteral("grpProgramPath"), QStringLiteral("プログラムパス"),
                                 {8, 8, 550, 108});
    rbAutoSearch = AddRadioButton(grpProgramPath, QStringLiteral("rbAutoSearch"), QStringLiteral("自動検索(&A)"),
                                  {16, 22, 200, 20});
    rbManualSearch = AddRadioButton(grpProgramPath, QStringLiteral("rbManualSearch"), QStringLiteral("指定(&S)"),
                                    {16, 46, 200, 20});
    GroupButtons(this, {rbAutoSearch, rbManualSearch});
    for (QRadioButton* button : {rbAutoSearch, rbManualSearch})
        connect(button, &QRadioButton::toggled, this, [this] { UpdatePathControls(); });
    pnlCDPath = AddPlainPanel(this, grpProgramPath, QStringLiteral("pnlCDPath"), {36, 70, 500, 28});
    edtCDPath = AddControl<vcl::TEdit>(this, pnlCDPath, QStringLiteral("edtCDPath"), {0, 3, 360, 21});
    btnBrowse = AddButton(this, pnlCDPath, QStringLiteral("btnBrowse"), QStringLiteral("参照(&R)..."),
                          {366, 1, 96, 25});
    btnBrowse->OnClick = [this](vcl::TObject* sender) { btnBrowseClick(sender); };
    btnHistory = AddButton(this, pnlCDPath, QStringLiteral("btnHistory"), QStringLiteral("▼"), {466, 1, 25, 25});
    btnHistory->OnClick = [this](vcl::TObject* sender) { btnHistoryClick(sender); };
    pmHistory = new vcl::TPopupMenu(this);
    pmHistory->SetName(QStringLiteral("pmHistory"));
    HistoryManager1 = new THistoryManager(this);
    HistoryManager1->SetName(QStringLiteral("HistoryManager1"));
    HistoryManager1->SetRegistryKey(QStringLiteral("$(CDPathHistory)"));
    HistoryManager1->SetClearHistoryCaption(QStringLiteral("履歴の消去"));
    HistoryManager1->SetMenuItem(pmHistory->Items());
    HistoryManager1->OnMenuClick = [this](vcl::TObject*, const QString& path) { edtCDPath->SetText(path); };

    grpHint = AddGroupBox(page, QStringLiteral("grpHint"), QStringLiteral("ヒント表示"), {8, 124, 550, 76});
    rbShowHint = AddRadioButton(grpHint, QStringLiteral("rbShowHint"), QStringLiteral("ヒントを表示する(&H)"),
                                {16, 22, 300, 20});
    rbHideHint = AddRadioButton(grpHint, QStringLiteral("rbHideHint"), QStringLiteral("ヒントを表示しない(&O)"),
                                {16, 46, 300, 20});
    GroupButtons(this, {rbShowHint, rbHideHint});

    grpPrint = AddGroupBox(page, QStringLiteral("grpPrint"), QStringLiteral("印刷方式"), {8, 208, 550, 110});
    rbPrtSpeed = AddRadioButton(grpPrint, QStringLiteral("rbPrtSpeed"), QStringLiteral("高速印刷(&F)"),
                                {16, 24, 130, 20});
    rbPrtNormal = AddRadioButton(grpPrint, QStringLiteral("rbPrtNormal"), QStringLiteral("標準印刷(&N)"),
                                 {16, 50, 130, 20});
    rbPrtQuality = AddRadioButton(grpPrint, QStringLiteral("rbPrtQuality"), QStringLiteral("高精細印刷(&Q)"),
                                  {16, 76, 130, 20});
    FPrintButtons = GroupButtons(this, {rbPrtSpeed, rbPrtNormal, rbPrtQuality});
    nbPrint = new QStackedWidget(grpPrint);
    nbPrint->setObjectName(QStringLiteral("nbPrint"));
    nbPrint->setGeometry(150, 22, 392, 80);
    for (const QString& explanation : PrintExplanations) {
        auto* explanationPage = new QWidget(nbPrint);
        AddLabel(this, explanationPage, QString(), explanation, {4, 4});
        nbPrint->addWidget(explanationPage);
    }
    connect(FPrintButtons, &QButtonGroup::idToggled, this, [this](int tag, bool checked) {
        if (!checked)
            return;
        nbPrint->setCurrentIndex(tag);
        FPrintMode = nbPrint->currentIndex();
    });
}

void TfrmEnvironment::BuildInternetPage(QWidget* page)
{
    FormPanel1 = AddPlainPanel<TFormPanel>(this, page, QStringLiteral("FormPanel1"), {8, 8, 550, 310});
}

void TfrmEnvironment::BuildCachePage(QWidget* page)
{
    grpCache = AddGroupBox(page, QStringLiteral("grpCache"), QStringLiteral("キャッシュ設定"), {8, 8, 550, 136});
    rbCacheEnable = AddRadioButton(grpCache, QStringLiteral("rbCacheEnable"),
                                   QStringLiteral("キャッシュ機能を使用する(&U)"), {16, 22, 300, 20});
    rbCacheDisable = AddRadioButton(grpCache, QStringLiteral("rbCacheDisable"),
                                    QStringLiteral("キャッシュ機能を使用しない(&N)"), {16, 106, 300, 20});
    rbCacheUnlimit = AddRadioButton(grpCache, QStringLiteral("rbCacheUnlimit"), QStringLiteral("無制限(&M)"),
                                    {40, 48, 200, 20});
    rbCacheLimit = AddRadioButton(grpCache, QStringLiteral("rbCacheLimit"),
                                  QStringLiteral("最大サイズを指定する(&L)"), {40, 74, 180, 20});
    GroupButtons(this, {rbCacheEnable, rbCacheDisable});
    GroupButtons(this, {rbCacheUnlimit, rbCacheLimit});
    for (QRadioButton* button : {rbCacheEnable, rbCacheDisable, rbCacheUnlimit, rbCacheLimit})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateCacheControls(); });
    spnCacheSize = AddControl<TExSpinEdit>(this, grpCache, QStringLiteral("spnCacheSize"), {224, 73, 72, 22});
    spnCacheSize->SetMinValue(MinCacheSize);
    spnCacheSize->SetMaxValue(MaxCacheSize);
    spnCacheSize->SetIncrement(10);
    spnCacheSize->setToolTip(QStringLiteral("10～9999までの値を指定してください"));
    lblCacheSize = AddLabel(this, grpCache, QStringLiteral("lblCacheSize"), QStringLiteral("MB(&B)"), {302, 77},
                            spnCacheSize);

    grpCacheClear = AddGroupBox(page, QStringLiteral("grpCacheClear"), QStringLiteral("キャッシュのクリア"),
                                {8, 152, 550, 88});
    lblCacheClear = AddLabel(this, grpCacheClear, QStringLiteral("lblCacheClear"),
                             QStringLiteral("キャッシュに格納されている現在までの情報をすべて削除します"), {16, 26});
    btnClearCache = AddButton(this, grpCacheClear, QStringLiteral("btnClearCache"), QStringLiteral("クリア"),
                              {440, 50, 96, 25});
    btnClearCache->OnClick = [this](vcl::TObject* sender) { btnClearCacheClick(sender); };
}

void TfrmEnvironment::FormCreate(vcl::TObject*)
{
    frmInternetEnvironment = new TfrmInternetEnvironment(this);
    frmInternetEnvironment->AfterConstruction();
    FormPanel1->EmbedForm(frmInternetEnvironment);
    SelectTab(pgEnv);

    const bool showHint = ReadSettingBool(QStringLiteral("DefaultShowHint"), true);
    rbShowHint->setChecked(showHint);
    rbHideHint->setChecked(!showHint);

    FPrintMode = ReadSettingInteger(QStringLiteral("Banding"), 1);
    if (QAbstractButton* printButton = FPrintButtons->button(FPrintMode))
        printButton->setChecked(true);

    const QString path = AppFrame ? AppFrame->GetCDPath() : QString();
    edtCDPath->SetText(path);
    rbAutoSearch->setChecked(path.isEmpty());
    rbManualSearch->setChecked(!path.isEmpty());
    UpdatePathControls();
    btnHistory->setEnabled(!HistoryManager1->GetItems().isEmpty());

    const bool cacheEnabled = ReadSettingBool(QStringLiteral("CacheEnabl"), true);
    rbCacheEnable->setChecked(cacheEnabled);
    rbCacheDisable->setChecked(!cacheEnabled);
    const int limit = ReadSettingInteger(QStringLiteral("CacheLimit"), 0);
    rbCacheUnlimit->setChecked(limit == 0);
    rbCacheLimit->setChecked(limit != 0);
    spnCacheSize->SetValue(limit);
    UpdateCacheControls();

    frmInternetEnvironment->LoadSettings();
    PrepareForm(this);
}

void TfrmEnvironment::ShowInternetPage(bool flag)
{
    SelectTab(flag ? pgInternet : pgEnv);
}

void TfrmEnvironment::SelectTab(int index)
{
    TabbedPanel1->SetTabIndex(index);
    Notebook1->setCurrentIndex(index);
}

void TfrmEnvironment::UpdatePathControls()
{
    const bool manual = rbManualSearch->isChecked();
    pnlCDPath->setEnabled(manual);
    pnlCDPath->setVisible(manual);
}

void TfrmEnvironment::UpdateCacheControls()
{
    const bool enabled = rbCacheEnable->isChecked();
    rbCacheUnlimit->setEnabled(enabled);
    rbCacheLimit->setEnabled(enabled);
    const bool sized = enabled && rbCacheLimit->isChecked();
    spnCacheSize->setEnabled(sized);
    lblCacheSize->setEnabled(sized);
}

void TfrmEnvironment::btnOkClick(vcl::TObject*)
{
    WriteSettingInteger(QStringLiteral("Banding"), FPrintMode);

    const QString path = rbAutoSearch->isChecked() ? QString() : edtCDPath->Text();
    if (!path.isEmpty())
        HistoryManager1->Add(path);
    if (AppFrame)
        AppFrame->SetCDPath(path);

    const bool showHint = rbShowHint->isChecked();
    WriteSettingBool(QStringLiteral("DefaultShowHint"), showHint);
    if (vcl::Application)
        vcl::Application->SetShowHint(showHint);

    WriteSettingBool(QStringLiteral("CacheEnabl"), rbCacheEnable->isChecked());
    if (rbCacheUnlimit->isChecked())
        WriteSettingInteger(QStringLiteral("CacheLimit"), 0);
    else if (!spnCacheSize->IsInvalidValue())
        WriteSettingInteger(QStringLiteral("CacheLimit"), spnCacheSize->Value());

    frmInternetEnvironment->SaveSettings();
}

void TfrmEnvironment::btnClearCacheClick(vcl::TObject*)
{
    if (ImageCacheClearer())
        ImageCacheClearer()();
    InformMessage(QStringLiteral("キャッシュの内容をクリアしました"));
}

void TfrmEnvironment::btnBrowseClick(vcl::TObject*)
{
    TfrmSelectDir chooser(this);
    chooser.AfterConstruction();
    chooser.CustomOpenDialog1->SetInitialDir(edtCDPath->Text());
    if (chooser.CustomOpenDialog1->Execute())
        edtCDPath->SetText(vcl::ExtractFilePath(chooser.CustomOpenDialog1->FileName()));
}

void TfrmEnvironment::btnHistoryClick(vcl::TObject*)
{
    if (HistoryManager1->GetItems().isEmpty())
        return;
    const QPoint corner = btnHistory->mapToGlobal(QPoint(btnHistory->width(), 0));
    pmHistory->Popup(corner.x(), corner.y());
}
