#include "materials/FImageFileBrowser2004.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageFileBrowser.h"
#include "materials/FMPSelect.h"
#include "materials/FolderPathBar.h"
#include "materials/ThumbnailSizeButtons.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SpeedButton.h"

#include <QFileInfo>

#include <algorithm>

namespace {

const QString ViewStyleSetting = QStringLiteral("ImageFileViewStyle");
// The frames a movie gives at most.
constexpr int MaxMovieFrames = 16;
// The height of the bottom panel, which grows when the multiple-selection guide needs more.
constexpr int BottomHeight = 50;
// The room the guide leaves at the right edge.
constexpr int GuideMargin = 4;

// Whether the history entry names a movie file (an existing ".avi" file, any letter case).
bool IsMovieEntry(const QString& entry)
{
    QString path = entry;
    while (path.endsWith(u'\\'))
        path.chop(1);
    const QFileInfo info(vcl::ToNativePath(path));
    return info.isFile() && info.suffix().compare(QStringLiteral("avi"), Qt::CaseInsensitive) == 0;
}

} // namespace

VCL_DEFINE_CLASS(TfrmImageFileBrowser2004, "TfrmImageFileBrowser2004")

TfrmImageFileBrowser2004::TfrmImageFileBrowser2004(vcl::TComponent* owner) : vcl::TForm(owner)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(520, 380);
    SetDialogFont(this);
    auto* top = AddPlainPanel(this, this, QString(), {0, 0, 520, 32});
    top->SetAlign(vcl::TAlign::alTop);
    PathBar = std::make_unique<TFolderPathBar>(
        this, top, 440,
        TFolderPathTexts{QStringLiteral("フォルダ/動画"), QStringLiteral("読み込みたいイメージのあるフォルダパスを入力して下さい"),
                         QStringLiteral("過去に使ったフォルダの履歴を表示します"), QStringLiteral("フォルダ..."),
                         QStringLiteral("一覧するフォルダを選択します"), QStringLiteral("$(UserImageHistory)")});
    btnMovie = AddCaptionedControl<vcl::TBitBtn>(this, top, QStringLiteral("btnMovie"), QStringLiteral("動画..."),
                                                 {440, 4, 72, 24});
    btnMovie->setToolTip(QStringLiteral("画像を一覧する動画ファイルを選択します"));
    vcl::SetAnchorsOf(btnMovie, {vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    btnMovie->OnClick = [this](vcl::TObject*) { OpenMovie(QString(), true); };
    PathBar->OnFolderButton = [this] {
        const QString folder = PathBar->ChooseFolder();
        if (!folder.isEmpty())
            OpenFolder(folder);
    };
    PathBar->OnHistoryChosen = [this](const QString& entry) {
        if (entry == PathBar->edtPath->Text())
            return;
        if (IsMovieEntry(entry)) {
            OpenMovie(entry, false);
            return;
        }
        PathBar->edtPath->SetText(entry);
        ListFolder();
    };

    auto* bottom = AddPlainPanel(this, this, QString(), {0, 330, 520, BottomHeight});
    bottom->SetAlign(vcl::TAlign::alBottom);
    FBottomPanel = bottom;
    const TThumbnailSizeButtons sizes =
        AddThumbnailSizeButtons(this, bottom, {8, 4}, [this](int size) { Browser->SetThumbnailSize(size); });
    lblSize = sizes.Label;
    btnSmall = sizes.Small;
    btnMiddle = sizes.Middle;
    btnLarge = sizes.Large;
    cbViewReport = AddCaptionedControl<vcl::TCheckBox>(this, bottom, QStringLiteral("cbViewReport"),
                                                       QStringLiteral("詳細表示"), {140, 24, 90, 20});
    cbViewReport->OnClick = [this](vcl::TObject*) { ViewReportClick(); };
    pnlMultiSelect = AddPlainPanel(this, bottom, QStringLiteral("pnlMultiSelect"), {236, 0, 284, BottomHeight});
    pnlMultiSelect->setVisible(false);
    FGuideLabel = AddLabel(this, pnlMultiSelect, QString(),
                           QStringLiteral("キーボードのControl(CTRL)を押しながら画像を選択します。"), {0, 2});
    FGuideLabel->SetWordWrap(true);
    btnSelectAll = AddCaptionedControl<vcl::TBitBtn>(this, pnlMultiSelect, QStringLiteral("btnSelectAll"),
                                                     QStringLiteral("全選択"), {0, 20, 64, 24});
    btnSelectAll->OnClick = [this](vcl::TObject*) { SelectAll(true); };
    btnClearAll = AddCaptionedControl<vcl::TBitBtn>(this, pnlMultiSelect, QStringLiteral("btnClearAll"),
                                                    QStringLiteral("全解除"), {70, 20, 64, 24});
    btnClearAll->OnClick = [this](vcl::TObject*) { SelectAll(false); };
    lblCount = AddLabel(this, pnlMultiSelect, QStringLiteral("lblCount"), QStringLiteral("数：%1").arg(0), {144, 25});
    bottom->installEventFilter(this);

    FormPanel1 = AddControl<TFormPanel>(this, this, QStringLiteral("FormPanel1"), {0, 32, 520, 298});
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    CustomImagePack1 = new TCustomImagePack(this);
    CustomImagePack1->SetName(QStringLiteral("CustomImagePack1"));
    CustomImagePack1->OnGetCount = [this](vcl::TObject*, int& count) {
        count = static_cast<int>(IsFolderMode() ? FFiles.size() : FMovieFrames.size());
    };
    CustomImagePack1->OnGetImage = [this](vcl::TObject*, TPictureEx* picture, int index) {
        if (IsFolderMode())
            picture->LoadFromFile(FFiles.at(index));
        else
            picture->Assign(FMovieFrames.at(static_cast<size_t>(index)).get());
    };
    Browser = new TfrmImageBrowser(this);
    Browser->AfterConstruction();
    FormPanel1->EmbedForm(Browser);
    Browser->SetImagePack(CustomImagePack1);
    Browser->SetThumbnailSize(80);
    Browser->OnGetFileName = [this](int index, QString& fileName) {
        if (index >= 0 && index < FFiles.size())
            fileName = FFiles.at(index);
    };
    // Every click counts the selection, then runs the host's single-click action.
    Browser->ListView1->OnClick = [this](vcl::TObject*) { SelectionClick(); };

    cbViewReport->SetChecked(ReadSettingBool(ViewStyleSetting, false));
    for (vcl::TSpeedButton* button : {btnSmall, btnMiddle, btnLarge})
        button->SetEnabled(!cbViewReport->Checked());
    lblSize->setEnabled(!cbViewReport->Checked());
    const QString first = PathBar->FirstHistoryEntry();
    PathBar->edtPath->SetText(first.isEmpty() ? UserImageStartFolder() : first);
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmImageFileBrowser2004::~TfrmImageFileBrowser2004()
{
    WriteSettingBool(ViewStyleSetting, cbViewReport->Checked());
    Browser->StopLoader();
    FormPanel1->EmbedForm(nullptr);
    DestroyComponents();
}

bool TfrmImageFileBrowser2004::GetSelectedPicture(vcl::TComponent* ownerForm, vcl::TPicture* picture)
{
    if (!IsFolderMode()) {
        const TPictureEx* frame = GetMovieFrame(GetSelectedIndex());
        if (frame)
            picture->Assign(frame);
        return frame != nullptr;
    }
    const QString fileName = GetSelectedFileName();
    return !fileName.isEmpty() && LoadPictureFromFile(ownerForm, picture, fileName);
}

bool TfrmImageFileBrowser2004::LoadImage(int index, vcl::TPicture* picture)
{
    const vcl::TListItem* item = GetItem(index);
    const int file = item ? static_cast<int>(reinterpret_cast<intptr_t>(item->Data())) : -1;
    if (!IsFolderMode()) {
        const TPictureEx* frame = GetMovieFrame(file);
        if (frame)
            picture->Assign(frame);
        return frame != nullptr;
    }
    return file >= 0 && file < FFiles.size() && LoadPictureFromFile(this, picture, FFiles.at(file));
}

int TfrmImageFileBrowser2004::GetSelCount() const
{
    return Browser->ListView1->SelCount();
}

void TfrmImageFileBrowser2004::SetMultiSelect(bool multiSelect)
{
    Browser->ListView1->SetMultiSelect(multiSelect);
    pnlMultiSelect->setVisible(multiSelect);
    LayOutMultiSelect();
    if (cbViewReport->Checked())
        ListFolder();
}

int TfrmImageFileBrowser2004::GetItemCount() const
{
    return Browser->ListView1->Items()->Count();
}

vcl::TListItem* TfrmImageFileBrowser2004::GetItem(int index) const
{
    return Browser->ListView1->Items()->Item(index);
}

int TfrmImageFileBrowser2004::GetSelectedIndex() const
{
    return Browser->GetSelectedIndex();
}

bool TfrmImageFileBrowser2004::HasSelection() const
{
    return Browser->GetSelectedIndex() >= 0;
}

QString TfrmImageFileBrowser2004::GetSelectedFileName() const
{
    const int index = Browser->GetSelectedIndex();
    return index >= 0 && index < FFiles.size() ? FFiles.at(index) : QString();
}

void TfrmImageFileBrowser2004::ShowFolderOfFile(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(vcl::ToNativePath(path)).isFile())
        return;
    const QString folder = vcl::ExtractFilePath(path);
    QString spelled = folder;
    for (const QString& entry : PathBar->HistoryManager1->GetItems())
        if (vcl::LowerCase(AddBackslash(entry)) == vcl::LowerCase(folder)) {
            spelled = AddBackslash(entry);
            break;
        }
    PathBar->HistoryManager1->Add(spelled);
    PathBar->edtPath->SetText(spelled);
    FPendingFile = path;
    if (FPainted) {
        ListFolder();
        SelectPendingFile();
    }
}

void TfrmImageFileBrowser2004::SetDoubleClickAction(vcl::TBasicAction* action)
{
    Browser->DblClickAction = action;
}

const TPictureEx* TfrmImageFileBrowser2004::GetMovieFrame(int index) const
{
    return index >= 0 && index < static_cast<int>(FMovieFrames.size()) ? FMovieFrames[static_cast<size_t>(index)].get()
                                                                       : nullptr;
}

void TfrmImageFileBrowser2004::OpenMovie(const QString& movie, bool addToHistory)
{
    TfrmMPSelect picker(this);
    picker.AfterConstruction();
    if (!movie.isEmpty())
        picker.SetMovie(movie);
    if (picker.ShowModal() == vcl::mrOk)
        ListMovieFrames(picker, addToHistory);
}

bool TfrmImageFileBrowser2004::ListMovie(const QString& movie)
{
    TfrmMPSelect picker(this);
    picker.AfterConstruction();
    if (!picker.SetMovie(movie))
        return false;
    ListMovieFrames(picker, false);
    return true;
}

void TfrmImageFileBrowser2004::ListMovieFrames(const TfrmMPSelect& picker, bool addToHistory)
{
    CustomImagePack1->NotifyChanging();
    cbViewReport->SetChecked(false);
    cbViewReport->setEnabled(false);
    const QString path = picker.GetMovieFileName();
    PathBar->edtPath->SetText(path);
    if (addToHistory)
        PathBar->HistoryManager1->Add(path);
    FFiles.clear();
    FMovieFrames.clear();
    const int count = std::min(picker.PictureCount(), MaxMovieFrames);
    vcl::TStringList captions;
    for (int i = 0; i < count; ++i) {
        auto frame = std::make_unique<TPictureEx>();
        picker.ipThumbnail->GetImage(*frame, i);
        FMovieFrames.push_back(std::move(frame));
        captions.Add(QStringLiteral("No.%1").arg(i + 1));
    }
    Browser->SetReportView(false);
    Browser->FillItemsFromStrings(&captions);
    CustomImagePack1->Refresh();
}

void TfrmImageFileBrowser2004::ListFolder()
{
    CustomImagePack1->NotifyChanging();
    FMovieFrames.clear();
    cbViewReport->setEnabled(true);
    FListedFolder = AddBackslash(PathBar->edtPath->Text());
    FFiles = ListImageFolder(FListedFolder);
    vcl::TStringList names;
    for (const QString& file : FFiles)
        names.Add(vcl::ExtractFileName(file));
    Browser->SetReportView(cbViewReport->Checked());
    Browser->FillItemsFromStrings(&names);
    CustomImagePack1->Refresh();
    lblCount->SetCaption(QStringLiteral("数：%1").arg(GetSelCount()));
}

void TfrmImageFileBrowser2004::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    if (FPainted)
        return;
    FPainted = true;
    const QString path = PathBar->edtPath->Text();
    if (!IsMovieEntry(path) || !ListMovie(path))
        ListFolder();
    SelectPendingFile();
}

bool TfrmImageFileBrowser2004::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FBottomPanel && event->type() == QEvent::Resize)
        LayOutMultiSelect();
    return vcl::TForm::eventFilter(watched, event);
}

void TfrmImageFileBrowser2004::LayOutMultiSelect()
{
    const int width = std::max(FBottomPanel->width() - pnlMultiSelect->x(), GuideMargin);
    FGuideLabel->setGeometry(0, 2, width - GuideMargin, FGuideLabel->height());
    FGuideLabel->AdjustBounds();
    const int buttonsTop = FGuideLabel->geometry().bottom() + 3;
    btnSelectAll->move(0, buttonsTop);
    btnClearAll->move(70, buttonsTop);
    lblCount->move(144, buttonsTop + 5);
    const int height = std::max(BottomHeight, btnSelectAll->geometry().bottom() + 3);
    pnlMultiSelect->setGeometry(pnlMultiSelect->x(), 0, width, height);
    const int bottomHeight = pnlMultiSelect->isVisibleTo(this) ? height : BottomHeight;
    if (FBottomPanel->height() != bottomHeight)
        FBottomPanel->resize(FBottomPanel->width(), bottomHeight);
}

void TfrmImageFileBrowser2004::OpenFolder(const QString& folder)
{
    PathBar->HistoryManager1->Add(folder);
    PathBar->edtPath->SetText(folder);
    ListFolder();
}

void TfrmImageFileBrowser2004::SelectPendingFile()
{
    if (FPendingFile.isEmpty())
        return;
    for (int i = 0; i < FFiles.size(); ++i)
        if (FFiles.at(i).compare(FPendingFile, Qt::CaseInsensitive) == 0) {
            Browser->SetSelectedIndex(i);
            break;
        }
    FPendingFile.clear();
}

void TfrmImageFileBrowser2004::ViewReportClick()
{
    const bool report = cbViewReport->Checked();
    for (vcl::TSpeedButton* button : {btnSmall, btnMiddle, btnLarge})
        button->SetEnabled(!report);
    lblSize->setEnabled(!report);
    ListFolder();
}

void TfrmImageFileBrowser2004::SelectionClick()
{
    lblCount->SetCaption(QStringLiteral("選択画像枚数：%1").arg(GetSelCount()));
    btnClearAll->setEnabled(GetSelCount() > 0);
    if (FSingleClickAction)
        FSingleClickAction->Execute();
}

void TfrmImageFileBrowser2004::SelectAll(bool selected)
{
    for (int i = 0; i < GetItemCount(); ++i)
        GetItem(i)->SetSelected(selected);
    SelectionClick();
}
