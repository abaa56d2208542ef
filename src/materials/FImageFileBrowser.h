#pragma once
// TfrmImageFileBrowser: the image files of one folder as thumbnails (or a file list), with
// the path box, the folder history and the thumbnail size. The listing follows the path
// box on the first show, a folder chosen and a history entry.

#include "platform/ui/Form.h"

#include <QStringList>

#include <memory>

class TFileImagePack;
class TFolderPathBar;
class TFormPanel;
class TfrmImageBrowser;

namespace vcl {
class TBasicAction;
class TCheckBox;
class TGroupBox;
class TRadioGroup;
} // namespace vcl

// The files of Folder (a system path) whose extension is listed in "$(ImageFileExtentions)":
// the upper-case extension with ";" appended (".;" without one) found anywhere in the
// upper-case list with ";" appended. Full paths, in directory order; none for a folder
// that does not exist.
QStringList ListImageFolder(const QString& folder);
// Where a user-image browser starts without history: the pictures folder, else the
// documents folder (its "My Pictures" when that exists), else the program's folder.
QString UserImageStartFolder();

class TfrmImageFileBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmImageFileBrowser, vcl::TForm)

    explicit TfrmImageFileBrowser(vcl::TComponent* owner);
    // Writes "ImageFileViewStyle".
    ~TfrmImageFileBrowser() override;

    bool HasSelection() const;
    // The full path of the selected file; empty without a selection.
    QString GetSelectedFileName() const;
    void SetDoubleClickAction(vcl::TBasicAction* action);
    // Lists the folder of the path box.
    void ListFolder();
    // The folder listed last, with its trailing backslash.
    const QString& ListedFolder() const { return FListedFolder; }

    std::unique_ptr<TFolderPathBar> PathBar;
    TFormPanel* FormPanel1 = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TGroupBox* gbViewStyle = nullptr;
    vcl::TCheckBox* cbViewReport = nullptr;
    TFileImagePack* FileImagePack1 = nullptr;
    TfrmImageBrowser* Browser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FolderButton();
    void ApplySize();

    QString FListedFolder;
    bool FShown = false;
};
