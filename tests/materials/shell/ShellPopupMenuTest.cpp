#include "support/ApplicationFixture.h"

#include "materials/shell/ShellNamespaceFixture.h"
#include "platform/ui/SentInput.h"

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellPopupMenu.h"
#include "materials/shell/ShellVerbs.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QFileInfo>
#include <QMenu>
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

// A popup menu over a temporary namespace whose home holds "a.txt" and the folder "dir";
// the trash goes to the temporary folder too.
class ShellPopupMenuTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Namespace.MakeFolder(QStringLiteral("data")).toLocal8Bit());
        Namespace.MakeFile(QStringLiteral("home/a.txt"), "text");
        Namespace.MakeFolder(QStringLiteral("home/dir"));
        Menu = std::make_unique<TShellPopupMenu>(nullptr);
    }
    void TearDown() override
    {
        Menu.reset();
        qputenv("XDG_DATA_HOME", FOldDataHome);
        ApplicationFixture::TearDown();
    }
    // The list of the named objects of home.
    std::unique_ptr<TShellIDList> ListOf(const QStringList& names) const
    {
        const TItemIDList home = GetIDListFromPath(Namespace.Path(QStringLiteral("home")));
        auto list = std::make_unique<TShellIDList>(home);
        const std::optional<TShellFolder> folder = TShellFolder::Bind(home);
        for (const QString& name : names)
            list->Add(folder->ParseDisplayName(name));
        return list;
    }
    // Once the menu is up: notes its entries ("-" for separators) and clicks the one of
    // Caption (closes the menu when there is none).
    void ChooseWhenShown(const QString& caption)
    {
        WhenModal([this, caption](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                Shown << (action->isSeparator() ? QStringLiteral("-") : action->text());
                if (action->text() == caption)
                    chosen = action;
            }
            if (menu->defaultAction())
                Default = menu->defaultAction()->text();
            if (!chosen) {
                menu->close();
                return;
            }
            const QPoint p = menu->actionGeometry(chosen).center();
            SendMouse(menu, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
            SendMouse(menu, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
        });
    }
    // Waits up to 10 s for Done.
    static bool WaitFor(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 10000)
            RunEventsFor(10);
        return done();
    }
    // The text of the message box that comes up next (closed at once).
    static QString AwaitMessage()
    {
        QString text;
        bool shown = false;
        WhenModalAfter([&](QWidget* box) {
            for (const QLabel* label : box->findChildren<QLabel*>())
                text += label->text();
            shown = true;
            box->close();
        });
        EXPECT_TRUE(WaitFor([&] { return shown; }));
        return text;
    }
    // WhenModal that waits up to 10 s, for a box of work on another thread.
    static void WhenModalAfter(std::function<void(QWidget*)> action)
    {
        auto* poll = new QTimer();
        QElapsedTimer clock;
        clock.start();
        QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action = std::move(action)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal && clock.elapsed() < 10000)
                return;
            poll->stop();
            poll->deleteLater();
            if (modal)
                action(modal);
        });
        poll->start(5);
    }
    int Show(const QStringList& names, const QString& caption)
    {
        const auto list = ListOf(names);
        ChooseWhenShown(caption);
        return Menu->ShowContextMenu(list.get(), vcl::TPoint{10, 10});
    }

    TShellNamespaceFixture Namespace;
    std::unique_ptr<TShellPopupMenu> Menu;
    QStringList Shown;
    QString Default;

private:
    QByteArray FOldDataHome;
};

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
