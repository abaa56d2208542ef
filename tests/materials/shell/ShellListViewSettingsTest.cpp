#include "support/ApplicationFixture.h"

#include "materials/shell/ShellNamespaceFixture.h"

#include "materials/shell/ShellIDFunc.h"
#include "materials/shell/ShellListView.h"

#include <QDir>

namespace {

using ShellListViewSettingsTest = ApplicationFixture;

TEST_F(ShellListViewSettingsTest, AfterASettingChangeTheListReadsItsFolderAgain)
{
    const QString oldCurrent = QDir::currentPath();
    TShellNamespaceFixture space;
    space.MakeFile(QStringLiteral("home/a.txt"));
    {
        TShellListView view(nullptr);
        view.resize(400, 300);
        view.SetViewStyle(vcl::TViewStyle::vsReport);
        const TItemIDList home = GetIDListFromPath(space.Path("home"));
        view.SetFolderIDList(home);
        ASSERT_EQ(view.Items()->Count(), 3); // a.txt, Desktop, Documents
        space.MakeFile(QStringLiteral("home/b.txt"));
        QEvent change(QEvent::StyleChange);
        QApplication::sendEvent(&view, &change);
        EXPECT_EQ(view.Items()->Count(), 3) << "made anew once the change is told";
        QCoreApplication::processEvents();
        EXPECT_EQ(view.GetFolderIDList(), home);
        QStringList rows;
        for (int row = 0; row < view.Items()->Count(); ++row)
            rows << view.Items()->Item(row)->Caption();
        EXPECT_EQ(rows, QStringList({"Desktop", "Documents", "a.txt", "b.txt"}));
    }
    QDir::setCurrent(oldCurrent);
}

} // namespace
