/*
 * Opens the plug-in settings dialog, alone and from the import dialog, and checks what it stores
 * and how it treats a plug-in's page. The first test links no plug-in and covers the proxy
 * settings. The second follows a page through its life: it is put on a tab, shown, used, applied
 * and detached, and it is freed once the import dialog has gone.
 */
#include "albums/MusicDiscFixture.h"

#include "albums/FMusicDiscImport.h"
#include "albums/FMusicDiscImporterEnv.h"

#include "controls/FInternetEnvironment.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/RadioButton.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using MusicDiscSettingsTest = MusicDiscFixture;

} // namespace

TEST_F(MusicDiscSettingsTest, WithoutPluginsOnlyTheProxyTabShowsAndOkStoresTheProxy)
{
    auto dialog = Make<TfrmMusicDiscImporterEnv>();
    ASSERT_EQ(dialog->PageControl1->PageCount(), 1);
    EXPECT_EQ(dialog->PageControl1->Pages(0)->Caption(), QStringLiteral("インターネット"));
    dialog->frmInternetEnvironment->rbProxyUse->SetChecked(true);
    dialog->frmInternetEnvironment->edtAddress->SetText(QStringLiteral("proxy.example"));
    dialog->frmInternetEnvironment->edtPort->SetText(QStringLiteral("3128"));
    dialog->btnOk->click();
    EXPECT_EQ(dialog->ModalResult(), vcl::mrOk);
    // Choosing the proxy stores ProxyUse as false. The default passed here is true, so a value
    // that was never written fails the check.
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("ProxyUse"), true));
    EXPECT_EQ(ReadSettingString(QStringLiteral("ProxyAddress"), QString()), QStringLiteral("proxy.example"));
}

TEST_F(MusicDiscSettingsTest, APluginPageGrowsTheDialogTakesItsShortcutsAppliesAndOutlivesIt)
{
    Link(9, QStringLiteral("a"));
    Link(2, QStringLiteral("b"));
    auto import = Make<TfrmMusicDiscImport>();
    import->clbSource->SetChecked(1, false); // 二枚
    // Turns null when the widget is deleted, which lets the test follow the window's lifetime
    // beyond the dialog.
    QPointer<QWidget> pageWindow;
    // Runs inside the click on btnSetting below; pageWindow is captured by reference so that the
    // checks after the click can use it.
    WhenModalOf<TfrmMusicDiscImporterEnv>([this, &pageWindow](TfrmMusicDiscImporterEnv* dialog) {
        ASSERT_EQ(dialog->PageControl1->PageCount(), 2) << "the importer without a page adds no tab";
        vcl::TTabSheet* sheet = dialog->PageControl1->Pages(1);
        EXPECT_EQ(sheet->Caption(), QStringLiteral("ページ"));
        auto* button = dialog->findChild<QPushButton*>(QStringLiteral("btnTest"));
        ASSERT_NE(button, nullptr);
        pageWindow = button->parentWidget();
        EXPECT_EQ(pageWindow->parentWidget(), sheet);
        dialog->PageControl1->SetActivePage(sheet);
        // The change handler is called by hand, and pending events are processed before the sizes
        // are read, so that the layout has caught up.
        dialog->PageControl1->OnChange(dialog->PageControl1);
        QApplication::processEvents();
        EXPECT_GE(sheet->width(), 700);
        EXPECT_GE(sheet->height(), 520);
        EXPECT_EQ(pageWindow->size(), sheet->size());
        QApplication::setActiveWindow(dialog);
        // Qt matches shortcuts in the active window, hence the activation first. The key goes to
        // the dialog, not to the page, and must still reach the page's button.
        QTest::keyClick(dialog, Qt::Key_X, Qt::AltModifier);
        RunEventsFor(300); // a mnemonic clicks the button after its animation
        EXPECT_TRUE(Calls({QStringLiteral("Shortcut")}).contains(QStringLiteral("ページ|Shortcut")));
        dialog->btnOk->click();
    });
    import->btnSetting->click();
    EXPECT_TRUE(import->clbSource->Checked(0));
    EXPECT_FALSE(import->clbSource->Checked(1)) << "the source list is rebuilt with the unchecked texts kept";
    ASSERT_TRUE(pageWindow) << "the plug-in's window outlives the dialog";
    // A Qt parent deletes its children, so the page must have been taken off its sheet before the
    // dialog was destroyed.
    EXPECT_EQ(pageWindow->parentWidget(), nullptr);
    // Both plug-ins are asked for a page, but the later calls go to the one that has it. Apply
    // comes before Deactivate.
    EXPECT_EQ(Calls({QStringLiteral("GetSettingsPage"), QStringLiteral("Activate"), QStringLiteral("Deactivate"),
                     QStringLiteral("Apply"), QStringLiteral("Shortcut")}),
              (QStringList{"ページ|GetSettingsPage", "二枚|GetSettingsPage", "ページ|Activate", "ページ|Shortcut",
                           "ページ|Apply", "ページ|Deactivate"}));
    import.reset();
    EXPECT_FALSE(pageWindow) << "the plug-in frees its window with its page";
}
