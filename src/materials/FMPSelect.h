#pragma once
// TfrmMPSelect ("動画の切出し"): cuts still pictures out of a movie. The user picks the movie,
// the number of pictures (1 to 16) and the frame of each picture; the positions start evenly
// spread between the first and the last frame. The pictures come through three image packs:
// the full-size frames (grabbed on demand and cached), the thumbnails shown in the browser
// (the frames again) and the preview of the selected thumbnail. After OK the caller reads
// GetMovieFileName, PictureCount and the images 0 .. PictureCount - 1 of ipThumbnail.

#include "platform/ui/Form.h"

#include <memory>
#include <vector>

class TAVIFrameInfo;
class TCustomImagePack;
class TExSpinEdit;
class TImageEx;
class TPictureEx;
class TfrmImageBrowser;

namespace vcl {
class TAction;
class TApplicationEvents;
class TBitBtn;
class TEdit;
class TGroupBox;
class TLabel;
class TOpenDialog;
class TPanel;
class TScrollBar;
} // namespace vcl

// The frames of Count pictures spread evenly from frame A to frame B (either way round):
// the first at A, the last at B, the others rounded to the nearest frame, halves to even.
std::vector<int> SpreadFramePositions(int count, int a, int b);
// The positions after the number of pictures changed: the pictures before the old last one
// keep theirs, the old last one is dropped and each added picture repeats the one before
// it; the first picture always keeps the old first position.
std::vector<int> ResizedFramePositions(const std::vector<int>& old, int count);

class TfrmMPSelect : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmMPSelect, vcl::TForm)

    explicit TfrmMPSelect(vcl::TComponent* owner);
    ~TfrmMPSelect() override;

    // Opens the movie before the picker is shown; false, changing nothing, when it cannot be read.
    bool SetMovie(const QString& path);
    // The full name of the open movie; empty when none is open.
    QString GetMovieFileName() const;
    bool MovieOpen() const;
    int PictureCount() const { return FPictureCount; }
    const std::vector<int>& Positions() const { return FPositions; }
    // What the picker does when the application falls idle: the first time without a movie
    // it asks for one and closes with cancel when none is chosen; a moved scroll bar gives
    // the selected picture its frame; the preview follows the selection.
    void ApplicationIdle();
    // The number of pictures a new picker starts with: 4, then what the last OK stored.
    static int PictureCountMemory();

    vcl::TGroupBox* gbMovieFile = nullptr;
    vcl::TEdit* edtFileName = nullptr;
    vcl::TBitBtn* btnChangeMovie = nullptr;
    vcl::TGroupBox* gbScene = nullptr;
    TfrmImageBrowser* frmImageBrowser = nullptr;
    vcl::TGroupBox* gbFrames = nullptr;
    vcl::TLabel* lblStartFrame = nullptr;
    vcl::TLabel* lblEndFrame = nullptr;
    vcl::TScrollBar* sbFrame = nullptr;
    vcl::TPanel* pnlCurrentFrame = nullptr;
    vcl::TLabel* lblCurrentFrame = nullptr;
    TExSpinEdit* sePictureCount = nullptr;
    vcl::TBitBtn* btnEvenly = nullptr;
    vcl::TBitBtn* btnInitial = nullptr;
    vcl::TGroupBox* gbPreview = nullptr;
    vcl::TLabel* lblFrameSize = nullptr;
    TImageEx* imgPreview = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;
    TCustomImagePack* ipThumbnail = nullptr;
    TCustomImagePack* ipFrame = nullptr;
    TCustomImagePack* ipPreview = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static void StorePictureCountMemory(int count);
    void CreateControls();
    void CreatePacks();
    void SetPictureCount(int count);
    void SpreadPositions(int a, int b);
    void RefreshPacks();
    void UpdateCaptions();
    // Up to 11 attempts; a frame that never comes becomes a 10 by 10 picture.
    void GrabFrame(TPictureEx& picture, int frame);
    // The selection, or the scroll bar's minimum without one, then the scroll change.
    void ReturnToSelection();
    void SelectThumbnail(int index);
    void ChangeMovieClick();
    void ScrollChange();
    void ThumbnailClick();
    void InitialClick();
    void EvenlyClick();
    void PictureCountChange();
    void RefreshPreview();
    void CentreCurrentFrame();

    std::unique_ptr<TAVIFrameInfo> FFrameInfo;
    vcl::TApplicationEvents* FApplicationEvents = nullptr;
    vcl::TAction* actThumbnailClick = nullptr;
    QString FMovieName;
    int FFirst = 0;
    int FLast = -1;
    int FPictureCount = 0;
    std::vector<int> FPositions;
    bool FMoved = false;
    bool FFirstIdle = true;
    bool FSettingCount = false;
    bool FSettingScroll = false;
    int FPreviewed = -1; // the picture the preview shows
};
