#pragma once
// TAVIFrameInfo: one movie file and its frames as bitmaps. Open reads the file with exact
// frame numbers (every frame its own, the first and the last must decode) and, when that
// fails, with key-frame seeking (the range from the duration and the frame rate; a frame
// comes from the key frame before it).

#include <QString>

#include <memory>

namespace vcl {
class TBitmap;
class TMovieFile;
} // namespace vcl

class TAVIFrameInfo {
public:
    TAVIFrameInfo();
    ~TAVIFrameInfo();
    TAVIFrameInfo(const TAVIFrameInfo&) = delete;
    TAVIFrameInfo& operator=(const TAVIFrameInfo&) = delete;

    void SetFileName(const QString& name) { FFileName = name; }
    const QString& FileName() const { return FFileName; }
    // False when the file opens neither way; the frame fields are then as before opening.
    bool Open();
    // Closes the movie; the frame fields stay.
    void Release();

    // Before opening: first 0, last -1, count -1, width -1, height -1.
    int FirstFrame() const { return FFirstFrame; }
    int LastFrame() const { return FLastFrame; }
    int FrameCount() const { return FFrameCount; }
    int FrameWidth() const { return FFrameWidth; }
    int FrameHeight() const { return FFrameHeight; }
    // Exact frame numbers (true) or key-frame seeking.
    bool AVIFileMode() const { return FAVIFileMode; }

    // Frame N as a 24-bit bitmap; an empty bitmap outside FirstFrame .. LastFrame or when
    // the frame cannot be decoded.
    void GetFrame(vcl::TBitmap& bitmap, int n);

private:
    bool OpenAVIFile();
    bool OpenDirectShow();
    void ClearFrameFields();

    QString FFileName;
    std::unique_ptr<vcl::TMovieFile> FMovie;
    int FFirstFrame = 0;
    int FLastFrame = -1;
    int FFrameCount = -1;
    int FFrameWidth = -1;
    int FFrameHeight = -1;
    bool FAVIFileMode = false;
};
