// The explorer's folder and label-document panes over a scratch folder: the pictures and the
// documents they list, the warning for no folder or nothing to list, the picture viewer on a
// double click, and the entry the main window opens.
#include "materials/MaterialFolderFixture.h"
#include "materials/TemplateCatalogue.h"

#include "materials/FIEFolderImageBrowser.h"
#include "materials/FIELabelDataBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FPicViewer.h"
#include "materials/UTemplateList.h"

#include "imaging/UFileImagePack.h"

#include "controls/ULabelEx.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTimer>

namespace {

class IEFolderPanesTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the extension list below is set on the frame it works
        // with.
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.png;.jpg"));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // scratch folder.
        ASSERT_TRUE(Pictures.isValid());
    }
    // The scratch folder as the program names folders.
    QString PictureFolder() const { return vcl::FromNativePath(Pictures.path()); }
    // Saves a plain picture of the given size; Qt takes the file format from the extension in the
    // name. An ASSERT in a helper leaves only the helper, so the calling test is marked as failed
    // but runs on.
    void MakePicture(const QString& name, int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        ASSERT_TRUE(image.save(QDir(Pictures.path()).filePath(name)));
    }
    static QStringList Captions(const TfrmImageBrowser& browser)
    {
        QStringList captions;
        for (int i = 0; i < browser.ListView1->Items()->Count(); ++i)
            captions << browser.ListView1->Items()->Item(i)->Caption();
        return captions;
    }
    template <class TPane>
    static std::unique_ptr<TPane> Pane()
    {
        auto pane = std::make_unique<TPane>(nullptr);
        pane->AfterConstruction();
        // Set before a folder is given, so that the tests can check the pane right after SetFolder
        // without waiting for a worker thread.
        pane->Browser->SetThreaded(false);
        return pane;
    }
    // Runs Action; the modal window it brings up, if any, is closed and its caption returned.
    static QString ModalCaptionDuring(const std::function<void()>& action)
    {
        // Action blocks while a modal window is open, so the window has to be closed from inside
        // its event loop. The timer does this: it fires every 5 ms in that loop, notes the caption
        // and closes the window. If no window comes up, the caption stays empty, which is how the
        // tests recognise that nothing happened.
        QString caption;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&caption] {
            // Once a caption is noted the poll leaves windows alone, so the result is that of the
            // first one.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && caption.isEmpty()) {
                // A modal window of another type gets a suffix, so its caption can't pass for the
                // viewer's.
                caption = modal->windowTitle() + (dynamic_cast<TfrmPicViewer*>(modal) ? QString() : QStringLiteral(" (no viewer)"));
                modal->close();
            }
        });
        poll.start(5);
        action();
        return caption;
    }

    QTemporaryDir Pictures;
};

TEST_F(IEFolderPanesTest, TheFolderPaneListsThePicturesByNameAndWarnsWithoutAny)
{
    MakePicture(QStringLiteral("b.png"), 30, 20);
    MakePicture(QStringLiteral("a.jpg"), 30, 20);
    QFile(QDir(Pictures.path()).filePath(QStringLiteral("notes.txt"))).open(QIODevice::WriteOnly);
    // A folder with a picture's extension: a filter that looks at names alone would list it as a
    // third picture.
    QDir(Pictures.path()).mkdir(QStringLiteral("sub.png"));
    const auto pane = Pane<TfrmIEFolderImageBrowser>();
    pane->SetFolder(PictureFolder());
    // pictures only, captioned by their names without folder
    EXPECT_EQ(Captions(*pane->Browser), (QStringList{"a.jpg", "b.png"}));
    // The pane is not shown, so the test asks for the explicit hidden state; isVisible() would be
    // false with or without a warning.
    EXPECT_TRUE(pane->pnlWarning->isHidden());
    pane->Browser->SetSelectedIndex(1);
    QString selected;
    pane->GetSelectedFileName(selected);
    // The caption is only the name, but the selected file comes with its folder, in the program's
    // backslash form.
    EXPECT_EQ(selected, PictureFolder() + QStringLiteral("\\b.png"));

    // a folder of no pictures, and no folder at all
    QDir(Pictures.path()).mkdir(QStringLiteral("empty"));
    for (const QString& folder : {PictureFolder() + QStringLiteral("\\empty"), QString()}) {
        pane->SetFolder(folder);
        EXPECT_TRUE(Captions(*pane->Browser).isEmpty()) << folder.toStdString();
        EXPECT_FALSE(pane->pnlWarning->isHidden());
        EXPECT_FALSE(pane->HasSelection());
    }
    // Read after the loop, so this is the text left by its last case, the empty folder name.
    EXPECT_EQ(pane->lblWarning->Lines()->Strings(0), QStringLiteral("このフォルダに画像ファイルはありません。"));
}

TEST_F(IEFolderPanesTest, ADoubleClickShowsTheSelectedPictureInTheModalViewerAndNothingWithoutASelection)
{
    MakePicture(QStringLiteral("a.png"), 40, 30);
    const auto pane = Pane<TfrmIEFolderImageBrowser>();
    pane->SetFolder(PictureFolder());
    // The browser's double click is wired to this action, so executing the action below stands for
    // the double click itself.
    EXPECT_EQ(pane->Browser->DblClickAction, pane->actDoubleClick);
    // Filling the pane selects nothing, and without a selection the action must return without
    // opening a window.
    EXPECT_TRUE(ModalCaptionDuring([&pane] { pane->actDoubleClick->Execute(); }).isEmpty());

    pane->Browser->SetSelectedIndex(0);
    // The viewer's caption is the file name with the width and height in pixels.
    EXPECT_EQ(ModalCaptionDuring([&pane] { pane->actDoubleClick->Execute(); }), QStringLiteral("a.png (40x30)"));
    // the viewer was freed after it closed
    EXPECT_EQ(pane->findChild<TfrmPicViewer*>(), nullptr);
}

TEST_F(IEFolderPanesTest, TheLabelDataPaneListsEveryFaceOfEveryPaperAndEachDocumentOnceInTheFileViews)
{
    const auto path = [this](const char* name) { return QDir(Pictures.path()).filePath(QString::fromLatin1(name)); };
    // One paper with two labels, which gives two entries, "two.vxt 0,0" and "two.vxt 0,1". The
    // single label of blank.vxf below is written without a fourth value and is listed as "whole".
    WriteTemplateDocument(path("two.vxt"), {{{"CD", 1200, 1200, 100}, {"CDCover", 1300, 1000, 110}}});
    WriteTemplateDocument(path("one.vxg"), {{{"FD", 900, 900, 200}}});
    WriteTemplateDocument(path("blank.vxf"), {{{"CD", 1200, 1200}}});
    MakePicture(QStringLiteral("a.png"), 10, 10);
    const auto pane = Pane<TfrmIELabelDataBrowser>();
    pane->SetFolder(PictureFolder());
    // This pane keeps its folder with a trailing backslash, unlike the folder pane.
    EXPECT_EQ(pane->Folder(), PictureFolder() + u'\\');
    EXPECT_EQ(TemplateEntries(pane->Templates()),
              (QStringList{"blank.vxf 0,0 whole", "one.vxg 0,0", "two.vxt 0,0", "two.vxt 0,1"}));
    EXPECT_EQ(Captions(*pane->Browser), (QStringList{"blank.vxf", "one.vxg", "two.vxt", "two.vxt"}));
    EXPECT_TRUE(pane->pnlWarning->isHidden());

    // Styles 0 and 1 list one entry for each face; styles 2 to 5 list one for each document. Going
    // from style 1 to 2 the four entries become three: two.vxt is left with its first face and
    // blank.vxf loses the "whole" mark. The list has to be rebuilt when the style changes, since
    // no folder is set in between.
    for (uint8_t style = 0; style < 6; ++style) {
        pane->SetViewStyle(style);
        const QStringList expected = style < 2
                                         ? QStringList{"blank.vxf 0,0 whole", "one.vxg 0,0", "two.vxt 0,0", "two.vxt 0,1"}
                                         : QStringList{"blank.vxf 0,0", "one.vxg 0,0", "two.vxt 0,0"};
        // The cast makes the message show a number; a uint8_t would be streamed as a character.
        EXPECT_EQ(TemplateEntries(pane->Templates()), expected) << int(style);
    }
}

TEST_F(IEFolderPanesTest, TheLabelDataPaneGivesItsSelectedEntryAndWarnsWithoutDocuments)
{
    WriteTemplateDocument(QDir(Pictures.path()).filePath(QStringLiteral("two.vxt")),
                          {{{"CD", 1200, 1200, 100}, {"CD", 1200, 1200, 110}}});
    const auto pane = Pane<TfrmIELabelDataBrowser>();
    pane->SetFolder(PictureFolder());
    EXPECT_EQ(pane->GetSelectedTemplateInfo(), nullptr);
    pane->Browser->SetSelectedIndex(1);
    // Fatal, because the next line dereferences the pointer. Row 1 is the second face of the same
    // document, and faces count from 0.
    ASSERT_NE(pane->GetSelectedTemplateInfo(), nullptr);
    EXPECT_EQ(pane->GetSelectedTemplateInfo()->FaceNo, 1);
    QString selected;
    pane->GetSelectedFileName(selected);
    EXPECT_EQ(selected, PictureFolder() + QStringLiteral("\\two.vxt"));

    // no folder: nothing listed (not the working folder), the warning
    pane->SetFolder(QString());
    // The trailing backslash must not be added here: an empty folder has to stay empty instead of
    // becoming a root path.
    EXPECT_TRUE(pane->Folder().isEmpty());
    EXPECT_EQ(pane->Templates().GetCount(), 0);
    EXPECT_FALSE(pane->pnlWarning->isHidden());
    EXPECT_EQ(pane->lblWarning->Lines()->Strings(0), QStringLiteral("このフォルダにラベルデータはありません。"));
    EXPECT_EQ(pane->GetSelectedTemplateInfo(), nullptr);
}

} // namespace
