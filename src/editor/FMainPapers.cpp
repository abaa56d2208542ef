// The main window's file commands beside the document: the current face exported as a
// picture, and the backup and restore of the user's own papers. Files are written beside
// their destination and take its place only once they are complete, so a failure keeps
// the file that was there.
#include "editor/FMain.h"

#include "printing/PrintingServices.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/storage/PosixFile.h"
#include "platform/ui/FileDialogs.h"

#include <QFile>
#include <QScopeGuard>

#include <functional>
#include <memory>

namespace {

const QString PaperBackupFilter = QStringLiteral("用紙情報のバックアップ(*.ppb)|*.ppb|すべてのファイル(*.*)|*.*");

// Writes FileName through Write into a new file beside it, which then replaces it.
void WriteBeside(const QString& fileName, const std::function<void(const QString& sibling)>& write)
{
    // The sibling lies in the destination's directory, so the final replacement stays on one
    // volume. For "a.bmp" it is "a.bmp.new".
    const QString sibling = fileName + QStringLiteral(".new");
    const QString nativeSibling = vcl::ToNativePath(sibling);
    // A sibling left behind by an interrupted run is removed, so that write starts with no file
    // under that name.
    QFile::remove(nativeSibling);
    // The guard is armed before write runs: if write throws or the replacement fails, the partial
    // file is deleted and the destination keeps its old content.
    auto removeSibling = qScopeGuard([&nativeSibling] { QFile::remove(nativeSibling); });
    write(sibling);
    vcl::OleCheck(vcl::ReplaceFile(nativeSibling, vcl::ToNativePath(fileName)));
    // After the replacement the sibling's content lives under the destination's name, so there is
    // nothing left to clean up.
    removeSibling.dismiss();
}

// The database's own papers and their records move through a database of their own.
std::unique_ptr<TPapersV2> OpenBackup(const QString& fileName, bool readOnly)
{
    // Export and import both open their file here, so the two directions work with the same pair
    // of extra stores. These are attached before the database goes into a merge.
    auto backup = std::make_unique<TPapersV2>(fileName, readOnly, false);
    backup->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
    backup->AddExtraInfo(std::make_unique<TImageInfoBase>(QStringLiteral("PaperImages")));
    return backup;
}

} // namespace

void TfrmMain::CreateFileDialogs()
{
    SavePictureDialog1 = new vcl::TSaveDialog(this);
    SavePictureDialog1->SetName(QStringLiteral("SavePictureDialog1"));
    SavePictureDialog1->SetFilter(QStringLiteral("ビットマップ (*.bmp)|*.bmp|JPEG イメージファイル (*.jpg)|*.jpg"));
    SavePictureDialog1->SetDefaultExt(QStringLiteral("bmp"));
    SavePictureDialog1->SetOptions(
        {vcl::TOpenOption::ofOverwritePrompt, vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofEnableSizing});
    // Filter indexes count from 1, so 2 is the JPEG entry. Without this step a name typed with no
    // extension would get "bmp" even after the user switched to JPEG.
    SavePictureDialog1->OnTypeChange = [this](vcl::TObject*) {
        SavePictureDialog1->SetDefaultExt(SavePictureDialog1->FilterIndex() == 2 ? QStringLiteral("jpg")
                                                                                   : QStringLiteral("bmp"));
    };
    SaveUserPaperDialog = new vcl::TSaveDialog(this);
    SaveUserPaperDialog->SetName(QStringLiteral("SaveUserPaperDialog"));
    SaveUserPaperDialog->SetTitle(QStringLiteral("ユーザー用紙情報の保存"));
    SaveUserPaperDialog->SetFilter(PaperBackupFilter);
    SaveUserPaperDialog->SetDefaultExt(QStringLiteral("ppb"));
    SaveUserPaperDialog->SetOptions(
        {vcl::TOpenOption::ofOverwritePrompt, vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofPathMustExist});
    OpenUserPaperDialog = new vcl::TOpenDialog(this);
    OpenUserPaperDialog->SetName(QStringLiteral("OpenUserPaperDialog"));
    OpenUserPaperDialog->SetTitle(QStringLiteral("ユーザー用紙情報の選択"));
    OpenUserPaperDialog->SetFilter(PaperBackupFilter);
    OpenUserPaperDialog->SetDefaultExt(QStringLiteral("ppb"));
    OpenUserPaperDialog->SetOptions({vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofFileMustExist});
}

void TfrmMain::RenderCurrentFace(vcl::TBitmap& bitmap)
{
    // The face is read from the document below, so changes still held by the open editor have to
    // be stored first.
    StoreEditor();
    const TPaperInfo* paper = FDocument->GetPaperInfo();
    // With no paper or no faces the bitmap is left just as the caller passed it.
    if (!paper || paper->GetFaceCount() == 0)
        return;
    const int faceNo = FDocument->CurrentLabelNo();
    TDOList objects;
    // Frees the objects that ReadFace puts into the list, also when the drawing throws.
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    FDocument->ReadFace(faceNo, objects);
    TFaceInfo face;
    paper->GetFaceInfo(faceNo, face);
    DrawFaceToBitmap(face, objects, bitmap, 100);
}

void TfrmMain::actExportExecute(vcl::TObject*)
{
    if (!SavePictureDialog1->Execute())
        return;
    const int filter = SavePictureDialog1->FilterIndex();
    // Just the two picture formats have a writer below; any other index ends the command before
    // something is drawn or written.
    if (filter != 1 && filter != 2)
        return;
    vcl::TBitmap bitmap;
    // Drawing comes before WriteBeside, so a failure here touches no file.
    RenderCurrentFace(bitmap);
    WriteBeside(SavePictureDialog1->FileName(), [&](const QString& sibling) {
        if (filter == 1) {
            bitmap.SaveToFile(sibling);
            return;
        }
        vcl::TJPEGImage jpeg;
        jpeg.Assign(&bitmap);
        jpeg.SaveToFile(sibling);
    });
}

void TfrmMain::actExportPaperExecute(vcl::TObject*)
{
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers || !SaveUserPaperDialog->Execute())
        return;
    WriteBeside(SaveUserPaperDialog->FileName(), [papers](const QString& sibling) {
        // The backup is local to the lambda and therefore destroyed before WriteBeside moves the
        // sibling into place. Holding it longer would leave the database object alive during the
        // replacement.
        const std::unique_ptr<TPapersV2> backup = OpenBackup(sibling, false);
        // The first argument receives and the second gives: here the user's papers go into the
        // backup, while the import passes the two the other way round.
        MergePaperDatabase(*backup, *papers, true, nullptr, false);
        backup->Save();
    });
    // Reached only if writing and replacing both succeeded, because either failure leaves through
    // an exception.
    InformMessage(QStringLiteral("ユーザー用紙情報を保存しました"));
}

void TfrmMain::actImportPaperExecute(vcl::TObject*)
{
    TPapersV2* papers = PrintingServices().Papers;
    if (!papers || !OpenUserPaperDialog->Execute())
        return;
    {
        // The backup is opened read-only, and the inner block closes it before the message box
        // waits for the user.
        const std::unique_ptr<TPapersV2> backup = OpenBackup(OpenUserPaperDialog->FileName(), true);
        MergePaperDatabase(*papers, *backup, true, nullptr, false);
    }
    InformMessage(QStringLiteral("ユーザー用紙情報を取り込みました"));
}
