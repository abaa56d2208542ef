#include "controls/FSelectDir.h"
#include "controls/UCustomOpenDialog.h"

#include "platform/core/NativePath.h"
#include "platform/ui/Form.h"

#include "support/ApplicationFixture.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A scratch folder with a sub-folder "sub" and a file "a.txt".
class CustomOpenDialogTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("sub")));
        QFile file(Folder.filePath(QStringLiteral("a.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Runs Step once the dialog is set up and running.
    static void WhenRunning(TCustomOpenDialog& dialog, std::function<void()> step)
    {
        dialog.OnInitDone = [step = std::move(step)](vcl::TObject*) { QTimer::singleShot(0, step); };
    }
    static QPushButton* Button(const TCustomOpenDialog& dialog, int part)
    {
        return static_cast<QPushButton*>(dialog.PartWindow(part));
    }
    // Types Name and presses OK.
    static void ConfirmName(const TCustomOpenDialog& dialog, const QString& name)
    {
        static_cast<QLineEdit*>(dialog.PartWindow(odpEditName))->setText(name);
        Button(dialog, odpButtonOK)->click();
    }

    QTemporaryDir Folder;
};

} // namespace

TEST_F(CustomOpenDialogTest, TheFolderChooserShowsItsPartsOnThePlaceholdersAndAnswersTheFolderWithTtt)
{
    TfrmSelectDir form(nullptr);
    TCustomOpenDialog& dialog = *form.CustomOpenDialog1;
    dialog.SetInitialDir(vcl::FromNativePath(Folder.filePath(QStringLiteral("sub"))));
    int folderChanges = 0;
    dialog.OnFolderChange = [&](vcl::TObject*) { ++folderChanges; };
    bool checked = false;
    WhenRunning(dialog, [&] {
        QWidget* window = dialog.PartWindow(odpDialog);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("パスの選択"));
        EXPECT_EQ(window->size(), QSize(507, 256));
        EXPECT_EQ(form.parentWidget(), window);
        EXPECT_EQ(dialog.PartWindow(odpListFile)->geometry(), QRect(7, 33, 485, 128));
        EXPECT_EQ(dialog.PartWindow(odpComboLocation)->geometry(), QRect(114, 5, 219, 22));
        EXPECT_EQ(dialog.PartWindow(odpToolBar)->geometry(), QRect(338, 3, 151, 26));
        EXPECT_EQ(Button(dialog, odpButtonOK)->geometry(), QRect(397, 168, 88, 21));
        for (int part : {odpLabelLocation, odpComboLocation, odpToolBar, odpListFile, odpButtonOK, odpButtonCancel,
                         odpButtonHelp})
            EXPECT_TRUE(dialog.PartWindow(part)->isVisible()) << part;
        // Hidden placeholders hide their parts; the Options hide the read-only box.
        for (int part : {odpLabelName, odpEditName, odpLabelKind, odpComboKind, odpCheckReadOnly})
            EXPECT_FALSE(dialog.PartWindow(part)->isVisible()) << part;
        EXPECT_TRUE(form.phListFile1->isHidden());
        EXPECT_EQ(dialog.PartWindow(odpSecondList), nullptr);
        // The folder above the start, chosen in the location combo; then OK.
        auto* location = static_cast<QComboBox*>(dialog.PartWindow(odpComboLocation));
        EXPECT_EQ(location->itemText(0), QStringLiteral("sub"));
        emit location->activated(1);
        EXPECT_EQ(folderChanges, 1);
        Button(dialog, odpButtonOK)->click();
        checked = true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.FileName(), vcl::FromNativePath(Folder.path()) + QStringLiteral("\\ttt"));
    // The form is handed back hidden, with the placeholders as they were.
    EXPECT_EQ(form.parentWidget(), nullptr);
    EXPECT_TRUE(form.isHidden());
    EXPECT_FALSE(form.phListFile1->isHidden());
    EXPECT_TRUE(form.phLabelName1->isHidden());
    EXPECT_EQ(dialog.PartWindow(odpDialog), nullptr);
}

TEST_F(CustomOpenDialogTest, AFileOKHandlerThatClearsTheModalResultKeepsTheDialogOpen)
{
    vcl::TForm form(nullptr);
    form.resize(300, 200);
    auto* dialog = new TCustomOpenDialog(&form);
    dialog->SetInitialDir(vcl::FromNativePath(Folder.path()));
    dialog->SetFilter(QStringLiteral("テキスト|*.txt|すべて|*.*"));
    dialog->SetOptions(dialog->Options() - vcl::TOpenOptions{vcl::TOpenOption::ofHideReadOnly});
    QStringList offered;
    int typeChanges = 0;
    dialog->OnTypeChange = [&](vcl::TObject*) { ++typeChanges; };
    dialog->OnFileOK = [&](vcl::TObject*) {
        offered << dialog->FileName();
        EXPECT_EQ(form.ModalResult(), vcl::mrOk);
        if (offered.size() == 1)
            form.SetModalResult(vcl::mrNone);
    };
    WhenRunning(*dialog, [&] {
        // No placeholders: the parts stay where the dialog puts them, the read-only box shows.
        EXPECT_EQ(dialog->PartWindow(odpListFile)->geometry(), QRect(8, 38, 547, 196));
        EXPECT_TRUE(dialog->PartWindow(odpCheckReadOnly)->isVisible());
        EXPECT_FALSE(dialog->PartWindow(odpButtonHelp)->isVisible());
        auto* kind = static_cast<QComboBox*>(dialog->PartWindow(odpComboKind));
        kind->setCurrentIndex(1);
        EXPECT_EQ(typeChanges, 1);
        static_cast<QLineEdit*>(dialog->PartWindow(odpEditName))->setText(QStringLiteral("a.txt"));
        Button(*dialog, odpButtonOK)->click();
        EXPECT_TRUE(dialog->PartWindow(odpDialog)->isVisible()); // refused: still open
        Button(*dialog, odpButtonOK)->click();
    });
    ASSERT_TRUE(dialog->Execute());
    const QString chosen = vcl::FromNativePath(Folder.filePath(QStringLiteral("a.txt")));
    EXPECT_EQ(offered, (QStringList{chosen, chosen}));
    EXPECT_EQ(dialog->FileName(), chosen);
    EXPECT_EQ(dialog->FilterIndex(), 2);

    // Cancel answers False and leaves the name.
    WhenRunning(*dialog, [&] { Button(*dialog, odpButtonCancel)->click(); });
    EXPECT_FALSE(dialog->Execute());
    EXPECT_EQ(dialog->FileName(), chosen);
}

TEST_F(CustomOpenDialogTest, SlotsAreCopiedAndClearedWhenTheirControlGoes)
{
    vcl::TForm form(nullptr);
    auto* dialog = new TCustomOpenDialog(&form);
    auto* shape = new vcl::TShape(&form);
    TPlaceHolders other;
    other.SetSlot(odpListFile, shape);
    other.SetSlot(odpToolBar, shape);
    dialog->SetPlaceHolders(&other);
    EXPECT_EQ(dialog->PlaceHolders()->Slot(odpListFile), shape);
    EXPECT_EQ(dialog->PlaceHolders()->Slot(odpButtonOK), nullptr);
    delete shape;
    EXPECT_EQ(dialog->PlaceHolders()->Slot(odpListFile), nullptr);
    EXPECT_EQ(dialog->PlaceHolders()->Slot(odpToolBar), nullptr);
}

TEST_F(CustomOpenDialogTest, ANameThatMustExistAndDoesNotIsRefusedWithAMessage)
{
    using enum vcl::TOpenOption;
    const QString noFile = QStringLiteral("\nファイルが見つかりません。\nファイル名を確認してください。");
    const QString noPath = QStringLiteral("\nパスが存在しません。\nパスを確認してください。");
    struct Case {
        vcl::TOpenOptions Options;
        QString Name;     // typed first
        QString Message;  // the refusal; empty when the name is taken
        QString Accepted; // typed after a refusal
    };
    const Case cases[] = {
        {{ofFileMustExist}, QStringLiteral("missing.txt"), QStringLiteral("missing.txt") + noFile, QStringLiteral("a.txt")},
        {{ofFileMustExist}, QStringLiteral("nowhere/a.txt"), QStringLiteral("nowhere/a.txt") + noPath, QStringLiteral("a.txt")},
        {{ofPathMustExist}, QStringLiteral("nowhere/new.txt"), QStringLiteral("nowhere/new.txt") + noPath,
         QStringLiteral("sub/new.txt")},
        {{ofPathMustExist}, QStringLiteral("new.txt"), QString(), QString()},
        {{}, QStringLiteral("nowhere/new.txt"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        vcl::TForm form(nullptr);
        auto* dialog = new TCustomOpenDialog(&form);
        dialog->SetInitialDir(vcl::FromNativePath(Folder.path()));
        dialog->SetOptions(c.Options);
        int offers = 0;
        dialog->OnFileOK = [&](vcl::TObject*) { ++offers; };
        QString shown;
        WhenRunning(*dialog, [&] {
            if (!c.Message.isEmpty())
                WhenModal([&](QWidget* modal) {
                    auto* box = qobject_cast<QMessageBox*>(modal);
                    ASSERT_NE(box, nullptr);
                    shown = box->text();
                    box->buttons().first()->click();
                });
            ConfirmName(*dialog, c.Name);
            if (c.Message.isEmpty())
                return;
            EXPECT_TRUE(dialog->PartWindow(odpDialog)->isVisible()); // refused: still open
            EXPECT_EQ(offers, 0);
            ConfirmName(*dialog, c.Accepted);
        });
        ASSERT_TRUE(dialog->Execute());
        EXPECT_EQ(shown, c.Message);
        EXPECT_EQ(offers, 1);
        const QString taken = c.Message.isEmpty() ? c.Name : c.Accepted;
        EXPECT_EQ(dialog->FileName(), vcl::FromNativePath(Folder.filePath(taken)));
    }
}
