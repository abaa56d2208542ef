#include "support/ApplicationFixture.h"

#include "materials/shell/ShellPopupMenuFixture.h"
#include "materials/shell/ShellWorkWaits.h"

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellVerbs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace {

// Records the addresses the desktop would open.
class TOpenedUrls : public QObject {
    Q_OBJECT
public:
    TOpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    ~TOpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> Urls;
public slots:
    void Open(const QUrl& url) { Urls << url; }
};

using ShellPopupMenuTest = ShellPopupMenuFixture;

TEST_F(ShellPopupMenuTest, AnOwnItemIsClickedReportedAndAnsweredWithItsCommandNumber)
{
    QStringList clicks;
    for (const char* caption : {"最初", "独自"}) {
        auto* item = new vcl::TMenuItem(Menu.get());
        item->SetCaption(caption);
        item->OnClick = [&clicks, caption](vcl::TObject*) { clicks << caption; };
        Menu->Items()->Add(item);
    }
    Menu->SetInsertPos(1);
    QString after;
    Menu->OnShAfterPopup = [&](vcl::TObject* sender, vcl::TMenuItem* item, TShellIDList* list) {
        EXPECT_EQ(sender, Menu.get());
        EXPECT_EQ(list->Count(), 1);
        after = item->Caption();
    };
    EXPECT_EQ(Show({"a.txt"}, "独自"), 2);
    EXPECT_EQ(clicks, QStringList{"独自"});
    EXPECT_EQ(after, QStringLiteral("独自"));
    EXPECT_EQ(Shown, QStringList({"最初", "-", "開く", "-", "切り取り", "コピー", "-", "削除", "-", "独自"}));
    EXPECT_EQ(Default, QStringLiteral("開く"));
}

TEST_F(ShellPopupMenuTest, RenameIsOfferedOnlyWhenNotReadOnlyAndAnsweredWithoutRenaming)
{
    for (const bool readOnly : {true, false}) {
        Shown.clear();
        Menu->SetReadOnly(readOnly);
        EXPECT_EQ(Show({"a.txt"}, "名前の変更"), readOnly ? 0 : ShellVerbRename) << readOnly;
        EXPECT_EQ(Shown.contains("名前の変更"), !readOnly) << readOnly;
    }
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/a.txt")));
    // Two objects are never renamed at once.
    Menu->SetReadOnly(false);
    Shown.clear();
    EXPECT_EQ(Show({"a.txt", "dir"}, "名前の変更"), 0);
    EXPECT_FALSE(Shown.contains("名前の変更"));
}

TEST_F(ShellPopupMenuTest, CopyAndPasteIntoAFolderNeverReplaceAnExistingFile)
{
    EXPECT_EQ(Show({"a.txt"}, "コピー"), ShellVerbCopy);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QUrl url = QUrl::fromLocalFile(Namespace.Path("home/a.txt"));
    EXPECT_EQ(data->urls(), QList<QUrl>{url});
    EXPECT_EQ(data->data("x-special/gnome-copied-files"), "copy\n" + url.toEncoded());

    EXPECT_EQ(Show({"dir"}, "貼り付け"), ShellVerbPaste);
    EXPECT_TRUE(WaitFor([this] { return QFileInfo::exists(Namespace.Path("home/dir/a.txt")); }));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/a.txt")));

    // The name is taken now: nothing is replaced, and one message names the file.
    Namespace.MakeFile(QStringLiteral("home/dir/a.txt"), "kept");
    EXPECT_EQ(Show({"dir"}, "貼り付け"), ShellVerbPaste);
    const QString message = AwaitMessage();
    EXPECT_TRUE(message.contains("a.txt")) << message.toStdString();
    QFile kept(Namespace.Path("home/dir/a.txt"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "kept");
    // A file is no folder to paste into.
    Shown.clear();
    Show({"a.txt"}, "");
    EXPECT_FALSE(Shown.contains("貼り付け"));
}

TEST_F(ShellPopupMenuTest, CutAndPasteMovesAndAFolderIsNeverPastedIntoItself)
{
    Namespace.MakeFolder(QStringLiteral("home/dir/sub"));
    EXPECT_EQ(Show({"a.txt", "dir"}, "切り取り"), ShellVerbCut);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data("x-special/gnome-copied-files").startsWith("cut\n"));
    const TItemIDList dir = GetIDListFromPath(Namespace.Path(QStringLiteral("home/dir")));
    TShellIDList sub(dir);
    sub.Add(TShellFolder::Bind(dir)->ParseDisplayName(QStringLiteral("sub")));
    ChooseWhenShown("貼り付け");
    EXPECT_EQ(Menu->ShowContextMenu(&sub, vcl::TPoint{0, 0}), ShellVerbPaste);
    // a.txt moves; dir is not moved into itself, which the message says.
    const QString message = AwaitMessage();
    EXPECT_TRUE(message.contains("dir")) << message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/dir/sub/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(Namespace.Path("home/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/dir/sub")));
    // What was cut is pasted once.
    EXPECT_FALSE(ClipboardHasShellFiles());
}

TEST_F(ShellPopupMenuTest, OpenGoesToTheDesktopsHandlerAndDeleteToTheTrash)
{
    TOpenedUrls opened;
    EXPECT_EQ(Show({"a.txt"}, "開く"), ShellVerbOpen);
    EXPECT_EQ(opened.Urls, QList<QUrl>{QUrl::fromLocalFile(Namespace.Path("home/a.txt"))});

    EXPECT_EQ(Show({"a.txt", "dir"}, "削除"), ShellVerbDelete);
    EXPECT_FALSE(QFileInfo::exists(Namespace.Path("home/a.txt")));
    EXPECT_FALSE(QFileInfo::exists(Namespace.Path("home/dir")));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("data/Trash/files/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("data/Trash/files/dir")));
}

TEST_F(ShellPopupMenuTest, DefaultOnlyOffersOpenAndARefusedOrEmptyPopupShowsNothing)
{
    Menu->SetContextType(TShellContextType::shctDefaultOnly);
    Menu->SetReadOnly(false);
    EXPECT_EQ(Show({"a.txt"}, ""), 0);
    EXPECT_EQ(Shown, QStringList{"開く"});

    Menu->SetContextType(TShellContextType::shctNormal);
    Menu->OnShBeforPopup = [](vcl::TObject*, TShellIDList* list, const vcl::TPoint& pt, bool& allowPopup) {
        EXPECT_EQ(list->Count(), 1);
        EXPECT_EQ(pt.X, 10);
        allowPopup = false;
    };
    const auto list = ListOf({"a.txt"});
    EXPECT_EQ(Menu->ShowContextMenu(list.get(), vcl::TPoint{10, 10}), 0);
    EXPECT_EQ(Menu->ShowContextMenu(nullptr, vcl::TPoint{10, 10}), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

} // namespace

#include "ShellPopupMenuTest.moc"
