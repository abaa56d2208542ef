/*
 * Checks how a filter text is parsed and how the settings of the open and save dialogs are carried
 * over to a QFileDialog. Prepare does the carrying over, so the tests can inspect the Qt dialog
 * without showing it.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/core/NativePath.h"

#include "support/ApplicationFixture.h"

#include <QFileDialog>
#include <QTemporaryDir>

using namespace vcl;

namespace {

class FileDialogsTest : public ApplicationFixture {};

} // namespace

TEST_F(FileDialogsTest, FilterTextsSplitIntoDescriptionsAndPatterns)
{
    // Splitting at the bars gives five parts, which make two pairs. The fifth has no pattern after
    // it and is dropped, hence a size of 2.
    const std::vector<TFileFilter> filters = ParseFileFilter(QStringLiteral("画像|*.bmp;*.png|すべて|*.*|unpaired"));
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].Description, QStringLiteral("画像"));
    EXPECT_EQ(filters[0].Patterns, (QStringList{"*.bmp", "*.png"}));
    EXPECT_EQ(filters[1].Patterns, (QStringList{"*.*"}));
    EXPECT_TRUE(ParseFileFilter(QString()).empty());
}

TEST_F(FileDialogsTest, TheSettingsGoOntoThePlatformsDialog)
{
    QTemporaryDir folder;
    TOpenDialog open(nullptr);
    EXPECT_EQ(open.Options(), (TOpenOptions{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing}));
    open.SetTitle(QStringLiteral("開く"));
    open.SetFilter(QStringLiteral("画像|*.bmp;*.png|すべて|*.*"));
    // The index counts from one, so 2 selects the second filter.
    open.SetFilterIndex(2);
    open.SetFileName(FromNativePath(folder.filePath(QStringLiteral("a.bmp"))));
    open.SetOptions({TOpenOption::ofFileMustExist});
    QFileDialog dialog;
    open.Prepare(dialog, false);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("開く"));
    EXPECT_EQ(dialog.nameFilters(), (QStringList{"画像 (*.bmp *.png)", "すべて (*.*)"}));
    EXPECT_EQ(dialog.selectedNameFilter(), QStringLiteral("すべて (*.*)"));
    EXPECT_EQ(dialog.directory().absolutePath(), folder.path()); // the folder of FileName
    EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);

    TSaveDialog save(nullptr);
    // No file name is set here, so the folder has to come from the initial directory.
    save.SetInitialDir(FromNativePath(folder.path()));
    save.SetOptions({TOpenOption::ofOverwritePrompt});
    QFileDialog saving;
    save.Prepare(saving, true);
    EXPECT_EQ(saving.acceptMode(), QFileDialog::AcceptSave);
    // Qt's option is the negative one: asking before overwriting means that it stays unset.
    EXPECT_FALSE(saving.testOption(QFileDialog::DontConfirmOverwrite));
    EXPECT_EQ(saving.directory().absolutePath(), folder.path());
}
