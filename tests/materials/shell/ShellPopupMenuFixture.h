#pragma once
// A shell popup menu over a temporary namespace, with the objects to show it for and the
// entries it showed.

#include "support/ApplicationFixture.h"

#include "materials/shell/PopupMenuChoice.h"
#include "materials/shell/ShellNamespaceFixture.h"

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellPopupMenu.h"

#include <memory>

// A popup menu over a temporary namespace whose home holds "a.txt" and the folder "dir";
// the trash goes to the temporary folder too.
class ShellPopupMenuFixture : public ApplicationFixture {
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
    void ChooseWhenShown(const QString& caption) { ::ChooseWhenShown(caption, &Shown, &Default); }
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
