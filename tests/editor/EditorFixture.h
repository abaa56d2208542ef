#pragma once
// The editor's tests: the program's units, a frame with the macros the windows read,
// settings of their own, a paper database built in code (a 2 x 1 matrix paper and a
// free paper of a disc and a card), and the main window created on them. Message boxes
// are answered from a script; one the script does not expect fails the test.

#include "editor/FMain.h"

#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"

#include "support/ApplicationFixture.h"
#include "support/ScriptedMessageBoxes.h"

#include "platform/ui/Form.h"

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <utility>


class EditorFixture : public ApplicationFixture {
public:
    static const QString MatrixPaperName;
    static const QString FreePaperName;

    // Columns x Rows faces of 60 x 40 mm (FaceMargin inside each), 10 mm apart, on an A4 sheet.
    static std::unique_ptr<TMatrixPaperInfo> MatrixPaper(const QString& name, int columns, int rows,
                                                         int faceMargin = 0);

protected:
    void SetUp() override;
    void TearDown() override;

    // The next message box is expected to show Text and is answered Result.
    void ExpectMessage(const QString& text, vcl::TModalResult result = vcl::mrOk);
    // A file of the scratch folder, in the system's path form.
    QString File(const QString& name) const;
    // The native path of a file of the scratch folder.
    QString NativeFile(const QString& name) const;

    // The main window built on the fixture's data; the last one is freed at the end.
    TfrmMain& CreateMainWindow();
    // Writes a document of Sheets sheets on the matrix paper, each face holding one
    // rectangle whose left edge tells sheet and face; answers its file name.
    QString WriteDocument(const QString& name, int sheets);
    // A file that is no label document.
    QString WriteTextFile(const QString& name);

    QTemporaryDir Folder;
    std::unique_ptr<TAppFrame> Frame;
    std::unique_ptr<TPapersV2> Papers;
    TfrmMain* Main = nullptr;
    // Every message shown, and the answers still to give.
    QStringList Messages;
    TMessageScript Answers;
};
