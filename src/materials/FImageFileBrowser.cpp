#include "materials/FImageFileBrowser.h"

#include "materials/FImageBrowser.h"
#include "materials/FolderPathBar.h"
#include "materials/MaterialServices.h"

#include "imaging/UFileImagePack.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"
#include "foundation/USupportUtil.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioGroup.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString ViewStyleSetting = QStringLiteral("ImageFileViewStyle");

} // namespace

QStringList ListImageFolder(const QString& folder)
{
    const QString extensions = vcl::AnsiUpperCase(ExpandMacroString(QStringLiteral("$(ImageFileExtentions)"))) + u';';
    const QString path = AddBackslash(folder);
    QStringList files;
    if (path.isEmpty())
        return files;
    const QDir dir(vcl::ToNativePath(path), QStringLiteral("*"), QDir::Unsorted,
                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : dir.entryList()) {
        const QString extension = vcl::AnsiUpperCase(vcl::ExtractFileExt(name));
        if (extensions.contains((extension.isEmpty() ? QStringLiteral(".") : extension) + u';'))
            files << path + name;
    }
    return files;
}

QString UserImageStartFolder()
{
    QString folder = GetSpecialFolderPath(CSIDL_MYPICTURES, false);
    if (!folder.isEmpty())
        return folder;
    folder = GetSpecialFolderPath(CSIDL_PERSONAL, false);
    if (!folder.isEmpty()) {
        const QString pictures = CombinePath(folder, QStringLiteral("My Pictures"));
        return IsDirectory(pictures) ? pictures : folder;
    }
    return ExpandMacroString(QStringLiteral("$(ExeDir)"));
}

VCL_DEFINE_CLASS(TfrmImageFileBrowser, "TfrmImageFileBrowser")

TfrmImageFileBrowser::TfrmImageFileBrowser(vcl::TComponent* owner) : vcl::TForm(owner)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(480, 360);
    SetDialogFont(this);
    auto* top = AddPlainPanel(this, this, QString(), {0, 0, 480, 32});
    top->SetAlign(vcl::TAlign::alTop);
    PathBar = std::make_unique<TFolderPathBar>(
        this, top, 480,
        TFolderPathTexts{QStringLiteral("フォルダ"), QStringLiteral("読み込みたいイメージのあるフォルダパスを入力して下さい"),
                         QStringLiteral("過去に使ったフォルダの履歴を表示します"), QStringLiteral("参照"), QString(),
                         QStringLiteral("$(UserImageHistory)")});
    PathBar->OnFolderButton = [this] { FolderButton(); };
    PathBar->OnHistoryChosen = [this](const QString& entry) {
        if (entry == PathBar->edtPath->Text())
            return;
        PathBar->edtPath->SetText(entry);
        ListFolder();
    };

    auto* bottom = AddPlainPanel(this, this, QString(), {0, 304, 480, 56});
    bottom->SetAlign(vcl::TAlign::alBottom);
    rgSize = AddCaptionedControl<vcl::TRadioGroup>(this, bottom, QStringLiteral("rgSize"), QStringLiteral("サイズ"),
                                                   {8, 2, 330, 50});
    rgSize->SetColumns(4);
    for (const char* size : {"50x50", "100x100", "150x150", "200x200"})
        rgSize->Items()->Add(QString::fromUtf8(size));
    rgSize->SetItemIndex(1);
    rgSize->OnClick = [this](vcl::TObject*) { ApplySize(); };
    gbViewStyle = AddCaptionedControl<vcl::TGroupBox>(this, bottom, QStringLiteral("gbViewStyle"),
                                                      QStringLiteral("表示形式"), {346, 2, 126, 50});
    cbViewReport = AddCaptionedControl<vcl::TCheckBox>(this, gbViewStyle, QStringLiteral("cbViewReport"),
                                                       QStringLiteral("詳細表示"), {12, 20, 100, 20});
    cbViewReport->SetChecked(ReadSettingBool(ViewStyleSetting, false));
    rgSize->setEnabled(!cbViewReport->Checked());
    cbViewReport->OnClick = [this](vcl::TObject*) {
        rgSize->setEnabled(!cbViewReport->Checked());
        ListFolder();
    };

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 32, 480, 272});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    FileImagePack1 = new TFileImagePack(this);
    FileImagePack1->SetName(QStringLiteral("FileImagePack1"));
    FileImagePack1->OnFileLoad = MaterialServices().LoadThumbnail;
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    FormPanel1->EmbedForm(Browser);
    Browser->SetImagePack(FileImagePack1);
    Browser->OnGetFileName = [this](int index, QString& fileName) {
        fileName = FileImagePack1->FileList()->Strings(index);
    };
    ApplySize();

    const QString first = PathBar->FirstHistoryEntry();
    PathBar->edtPath->SetText(first.isEmpty() ? UserImageStartFolder() : first);
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmImageFileBrowser::~TfrmImageFileBrowser()
{
    WriteSettingBool(ViewStyleSetting, cbViewReport->Checked());
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

bool TfrmImageFileBrowser::HasSelection() const
{
    return Browser->GetSelectedIndex() >= 0;
}

QString TfrmImageFileBrowser::GetSelectedFileName() const
{
    const int index = Browser->GetSelectedIndex();
    return index >= 0 ? FileImagePack1->FileList()->Strings(index) : QString();
}

void TfrmImageFileBrowser::SetDoubleClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

void TfrmImageFileBrowser::ListFolder()
{
    FListedFolder = AddBackslash(PathBar->edtPath->Text());
    const QStringList files = ListImageFolder(FListedFolder);
    vcl::TStringList names;
    for (const QString& file : files)
        names.Add(vcl::ExtractFileName(file));
    vcl::TStringList paths;
    for (const QString& file : files)
        paths.Add(file);
    FileImagePack1->SetFileList(&paths);
    Browser->SetReportView(cbViewReport->Checked());
    Browser->FillItemsFromStrings(&names);
}

void TfrmImageFileBrowser::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    if (FShown)
        return;
    FShown = true;
    ListFolder();
}

void TfrmImageFileBrowser::FolderButton()
{
    const QString folder = PathBar->ChooseFolder();
    if (folder.isEmpty())
        return;
    PathBar->edtPath->SetText(folder);
    if (folder.compare(FListedFolder, Qt::CaseInsensitive) == 0)
        return;
    PathBar->HistoryManager1->Add(folder);
    ListFolder();
}

void TfrmImageFileBrowser::ApplySize()
{
    static const int sizes[] = {50, 100, 150, 200};
    const int index = rgSize->ItemIndex();
    Browser->SetThumbnailSize(index >= 0 && index < 4 ? sizes[index] : 50);
}
