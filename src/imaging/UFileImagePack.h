#pragma once
// File image packs: cached packs whose image N is the picture of the file on line N of
// a list of full paths.
//   TFileImagePackBase  the file list, the transparency every loaded picture gets and
//                       the optional loader event;
//   TFileImagePack      publishes the file list and the cache limit;
//   TFolderImagePack    lists a folder's files, or the entries of a list file, by a mask.

#include "imaging/UImagePack.h"

#include "platform/core/StringList.h"
#include "platform/graphics/Color.h"

#include <functional>
#include <memory>

namespace vcl {
class TPicture;
}

// Produces the picture of FileName into Picture (for instance a preview from a cache);
// a picture the handler leaves empty is loaded from the file itself.
using TOnFileLoadEvent = std::function<void(vcl::TObject* sender, const QString& fileName, vcl::TPicture* picture)>;

class TFileImagePackBase : public TCachedImagePack {
    VCL_CLASS(TFileImagePackBase, TCachedImagePack)

    // An empty list; not transparent, transparent colour $F0F0F0.
    explicit TFileImagePackBase(vcl::TComponent* owner);
    ~TFileImagePackBase() override;

    // One full path per image. Any change of it first broadcasts the pack's "changing",
    // then empties the cache and broadcasts "changed".
    vcl::TStringList* FileList() const { return FFileList.get(); }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value) { FTransparent = value; }
    vcl::TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(vcl::TColor value) { FTransparentColor = value; }

    // The number of lines of the file list.
    int GetCount() override;
    // Removes every file whose extension is not listed: Extensions holds them with their
    // dots, separated by ";" (".bmp;.jpg"), any case; a lone "." keeps names without one.
    void FilterByExtensions(const QString& extensions);
    // OnFileLoad first (a handler that raises leaves the error picture); a picture still
    // empty is loaded from the file, and a failure there passes on. The picture then
    // gets the pack's transparency.
    void LoadImage(TPictureEx& picture, int index) override;

    TOnFileLoadEvent OnFileLoad;

private:
    std::unique_ptr<vcl::TStringList> FFileList;
    bool FTransparent = false;
    vcl::TColor FTransparentColor = 0xF0F0F0;
};

class TFileImagePack : public TFileImagePackBase {
    VCL_CLASS(TFileImagePack, TFileImagePackBase)

    explicit TFileImagePack(vcl::TComponent* owner);

    // Copies the lines of Value.
    void SetFileList(const vcl::TStrings* value) { FileList()->Assign(value); }
};

class TFolderImagePack : public TFileImagePackBase {
    VCL_CLASS(TFolderImagePack, TFileImagePackBase)

    // A sorted, empty list.
    explicit TFolderImagePack(vcl::TComponent* owner);

    const QString& FileMask() const { return FFileMask; }
    // A changed mask lists again (an empty one lists nothing). With "*" or "?" it names
    // the files of its folder ("*.*" also those without a dot), in name order without
    // regard to case, leaving out sub-folders and names beginning with "."; otherwise a
    // list file, read in its order: empty lines and ";" comments are skipped, a line
    // "FOLDER=sub" makes the following lines relative to the mask's folder plus sub, a
    // line in "[...]" is taken as it stands, any other line is a file relative to the
    // current folder. A list file that cannot be read raises EFOpenError.
    void SetFileMask(const QString& mask);

private:
    void ListFolder(const QString& folder, const QString& pattern);
    void ReadListFile(const QString& folder);

    QString FFileMask;
};
