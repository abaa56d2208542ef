/*
 * Runs a file dialog whose parts are separate widgets at fixed places, with no layout to move them
 * on a resize. SetFolder is the one way into a folder: the list, the location combo, the toolbar
 * and a typed folder name all end there, and it keeps the history, the combo and the model's root
 * in step. Files are accepted through Confirm, which the open button, the Return key and an
 * activated file all reach, and there FileOK has the last word. Callbacks left unset are skipped.
 */
#include "controls/internal/OpenDialogWindow.h"

#include "platform/ui/Dialogs.h"

#include <QAbstractFileIconProvider>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>

namespace {

// The platform's layout of the parts in a dialog of 563 x 334.
constexpr int DialogWidth = 563;
constexpr int DialogHeight = 334;
// Part indexes FParts; Bounds is x, y, width and height. The file list at 8, 38 with 547 by 196
// ends at 555, 234, which leaves 8 pixels free at the right of 563.
struct TDefaultPlace {
    int Part;
    QRect Bounds;
};
const TDefaultPlace DefaultPlaces[] = {
    {odpLabelLocation, {8, 12, 96, 14}},   {odpComboLocation, {106, 8, 290, 22}},  {odpToolBar, {402, 6, 100, 26}},
    {odpListFile, {8, 38, 547, 196}},      {odpLabelName, {8, 248, 100, 14}},      {odpEditName, {110, 244, 325, 22}},
    {odpLabelKind, {8, 276, 100, 14}},     {odpComboKind, {110, 272, 325, 22}},    {odpCheckReadOnly, {110, 302, 325, 18}},
    {odpButtonOK, {445, 244, 110, 24}},    {odpButtonCancel, {445, 272, 110, 24}}, {odpButtonHelp, {445, 300, 110, 24}},
};

} // namespace

TOpenDialogWindow::TOpenDialogWindow(const std::vector<vcl::TFileFilter>& filters, int filterIndex,
                                     vcl::TOpenOptions options)
    : FFilters(filters), FOptions(options)
{
    // AllDirs exempts folders from the name filter, so one can still go down a folder when only
    // some file types are listed.
    FModel.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot
                     | (options.Contains(vcl::TOpenOption::ofForceShowHidden) ? QDir::Hidden : QDir::Filters()));
    // Files that fail the name filter are left out instead of shown greyed.
    FModel.setNameFilterDisables(false);
    BuildParts(options);
    for (const vcl::TFileFilter& filter : FFilters)
        FComboKind->addItem(filter.Description);
    // filterIndex counts from 1: with three filters 0 and 1 select the first and 5 the third. The
    // inner max keeps the upper bound at 0 for an empty list, where the combo stays at -1.
    FComboKind->setCurrentIndex(std::clamp(filterIndex - 1, 0, std::max(0, FComboKind->count() - 1)));
    // Needed because selecting the index the combo already has sends no signal.
    ApplyFilter();
    resize(DialogWidth, DialogHeight);
}

void TOpenDialogWindow::BuildParts(vcl::TOpenOptions options)
{
    FParts[odpDialog] = this;
    FLabelLocation = new QLabel(QStringLiteral("ファイルの場所(&I):"), this);
    FComboLocation = new QComboBox(this);
    FLabelLocation->setBuddy(FComboLocation);
    FToolBar = new QToolBar(this);
    FToolBar->setIconSize(QSize(16, 16));
    QAction* back = FToolBar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("戻る"));
    QAction* up =
        FToolBar->addAction(style()->standardIcon(QStyle::SP_FileDialogToParent), QStringLiteral("1 つ上のフォルダへ"));
    FListFile = new QListView(this);
    FListFile->setModel(&FModel);
    FListFile->setViewMode(QListView::ListMode);
    FListFile->setFlow(QListView::TopToBottom);
    FListFile->setWrapping(true);
    FListFile->setResizeMode(QListView::Adjust);
    auto* labelName = new QLabel(QStringLiteral("ファイル名(&N):"), this);
    FEditName = new QLineEdit(this);
    labelName->setBuddy(FEditName);
    auto* labelKind = new QLabel(QStringLiteral("ファイルの種類(&T):"), this);
    FComboKind = new QComboBox(this);
    labelKind->setBuddy(FComboKind);
    FCheckReadOnly = new QCheckBox(QStringLiteral("読み取り専用ファイルとして開く(&R)"), this);
    FCheckReadOnly->setChecked(options.Contains(vcl::TOpenOption::ofReadOnly));
    FCheckReadOnly->setVisible(!options.Contains(vcl::TOpenOption::ofHideReadOnly));
    auto* ok = new QPushButton(QStringLiteral("開く(&O)"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    auto* help = new QPushButton(QStringLiteral("ヘルプ(&H)"), this);
    help->setVisible(options.Contains(vcl::TOpenOption::ofShowHelp));

    FParts[odpLabelLocation] = FLabelLocation;
    FParts[odpLabelName] = labelName;
    FParts[odpLabelKind] = labelKind;
    FParts[odpButtonOK] = ok;
    FParts[odpButtonCancel] = cancel;
    FParts[odpButtonHelp] = help;
    FParts[odpComboLocation] = FComboLocation;
    FParts[odpComboKind] = FComboKind;
    FParts[odpEditName] = FEditName;
    FParts[odpCheckReadOnly] = FCheckReadOnly;
    FParts[odpListFile] = FListFile;
    FParts[odpToolBar] = FToolBar;
    for (const TDefaultPlace& place : DefaultPlaces)
        FParts[static_cast<size_t>(place.Part)]->setGeometry(place.Bounds);

    connect(back, &QAction::triggered, this, [this] { GoBack(); });
    connect(up, &QAction::triggered, this, [this] {
        QDir folder(FFolder);
        if (folder.cdUp())
            SetFolder(folder.absolutePath());
    });
    // The activated signal comes from the user's choice only, so the refill in SetFolder does not
    // lead back here.
    connect(FComboLocation, &QComboBox::activated, this, [this](int index) { ChooseLocation(index); });
    connect(FComboKind, &QComboBox::currentIndexChanged, this, [this] {
        ApplyFilter();
        if (TypeChanged)
            TypeChanged();
    });
    connect(FListFile, &QListView::activated, this, [this](const QModelIndex& index) { Activate(index); });
    // This must follow setModel, which creates the selection model; a later setModel would replace
    // it and lose this connection.
    connect(FListFile->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (index.isValid() && !FModel.isDir(index))
            FEditName->setText(FModel.fileName(index));
        if (SelectionChanged)
            SelectionChanged();
    });
    connect(FEditName, &QLineEdit::returnPressed, this, [this] { Confirm(); });
    connect(ok, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        if (HelpClicked)
            HelpClicked();
    });
}

void TOpenDialogWindow::SetFolder(const QString& folder)
{
    const QString path = QDir(folder).absolutePath();
    if (path == FFolder)
        return;
    if (!FFolder.isEmpty())
        FVisited << FFolder;
    FFolder = path;
    FListFile->setRootIndex(FModel.setRootPath(path));
    // The folder on top, then each folder above it.
    FComboLocation->clear();
    // Each item carries its full path for ChooseLocation. A root has no dirName, so its path is
    // shown instead: /home/work gives the items work, home and /.
    for (QDir dir(path);; ) {
        FComboLocation->addItem(FModel.iconProvider()->icon(QFileInfo(dir.absolutePath())),
                                dir.isRoot() ? dir.absolutePath() : dir.dirName(), dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    FComboLocation->setCurrentIndex(0);
    if (FolderChanged)
        FolderChanged();
}

void TOpenDialogWindow::SetName(const QString& name)
{
    FEditName->setText(name);
}

QString TOpenDialogWindow::Name() const
{
    return FEditName->text();
}

int TOpenDialogWindow::FilterIndex() const
{
    return FComboKind->currentIndex() + 1;
}

QString TOpenDialogWindow::ChosenFile() const
{
    // In the folder /work the name a.txt gives /work/a.txt; a name typed with a full path is kept
    // and the folder ignored.
    return QDir(FFolder).absoluteFilePath(FEditName->text());
}

void TOpenDialogWindow::Confirm()
{
    if (FEditName->text().isEmpty())
        return;
    const QString file = ChosenFile();
    // A folder would pass the existence checks below and be offered to FileOK as a file, so it is
    // caught first. Typing ".." goes up a folder this way.
    if (QFileInfo(file).isDir()) {
        FEditName->clear();
        SetFolder(file);
        return;
    }
    if (const QString refusal = MissingRefusal(file); !refusal.isEmpty()) {
        vcl::MessageDlg(refusal, vcl::TMsgDlgType::mtWarning, {vcl::TMsgDlgBtn::mbOK}, 0);
        return;
    }
    if (!FileOK || FileOK(file))
        accept();
}

QString TOpenDialogWindow::MissingRefusal(const QString& file) const
{
    using enum vcl::TOpenOption;
    const bool fileMustExist = FOptions.Contains(ofFileMustExist);
    const QFileInfo info(file);
    // ofFileMustExist covers the folder as well, and the folder is tested first, so a wrong path
    // gets its own message. With ofPathMustExist alone a new name in an existing folder passes.
    if ((fileMustExist || FOptions.Contains(ofPathMustExist)) && !QFileInfo(info.absolutePath()).isDir())
        return Name() + QStringLiteral("\nパスが存在しません。\nパスを確認してください。");
    if (fileMustExist && !info.exists())
        return Name() + QStringLiteral("\nファイルが見つかりません。\nファイル名を確認してください。");
    return QString();
}

void TOpenDialogWindow::ApplyFilter()
{
    const int index = FComboKind->currentIndex();
    // With no filters the index is -1, and the empty pattern list lets every file through.
    FModel.setNameFilters(index >= 0 && index < static_cast<int>(FFilters.size())
                              ? FFilters[static_cast<size_t>(index)].Patterns
                              : QStringList());
}

void TOpenDialogWindow::ChooseLocation(int index)
{
    // The path is copied out of the item before SetFolder clears the combo.
    SetFolder(FComboLocation->itemData(index).toString());
}

void TOpenDialogWindow::Activate(const QModelIndex& index)
{
    if (FModel.isDir(index)) {
        SetFolder(FModel.filePath(index));
        return;
    }
    FEditName->setText(FModel.fileName(index));
    Confirm();
}

void TOpenDialogWindow::GoBack()
{
    if (FVisited.isEmpty())
        return;
    // After folders A, B and C the history is A, B. Back takes B, SetFolder adds C, and dropping
    // that leaves A for the next Back.
    const QString previous = FVisited.takeLast();
    SetFolder(previous);
    FVisited.removeLast(); // SetFolder noted the folder left; going back is no visit
}
