#pragma once
// TClipPage: what the two clip pages share: the clip editor filling its panel over the
// working image data's picture, the move step with its four arrows, the four edge buttons
// and "リセット". The page follows the image data: every change shows its picture and clip
// rectangle, a picture of another size resets the clip; a drag's end and the buttons store
// the rectangle into the clip filter. Closing the page cancels a drag in progress.

#include "platform/ui/Form.h"

#include <memory>

class TClipEditor;
class TExSpinEdit;
class TImageData;
class TListener;
class TPaintPanel;

namespace vcl {
class TCanvas;
class TLabel;
class TSpeedButton;
} // namespace vcl

class TClipPage : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TClipPage, vcl::TForm)

    enum class TClipMove { Up, Down, Left, Right, ToTop, ToBottom, ToLeft, ToRight };

    ~TClipPage() override;

    TPaintPanel* pnlEditor = nullptr;
    TClipEditor* ClipEditor = nullptr;
    vcl::TLabel* lblMove = nullptr;
    TExSpinEdit* seStep = nullptr;
    vcl::TSpeedButton* btnUp = nullptr;
    vcl::TSpeedButton* btnDown = nullptr;
    vcl::TSpeedButton* btnLeft = nullptr;
    vcl::TSpeedButton* btnRight = nullptr;
    vcl::TLabel* lblEdge = nullptr;
    vcl::TSpeedButton* btnTop = nullptr;
    vcl::TSpeedButton* btnBottom = nullptr;
    vcl::TSpeedButton* btnLeftEdge = nullptr;
    vcl::TSpeedButton* btnRightEdge = nullptr;
    vcl::TSpeedButton* btnReset = nullptr;

    // Not owned; the page follows its changes.
    void SetImageData(TImageData* imageData);
    TImageData* ImageData() const { return FImageData; }
    // Whether the clip filter can process the picture.
    bool CanClip() const;
    // The arrows move by the step (picture pixels); the edge buttons put the rectangle's
    // edge on the picture's; the result is kept inside the editor and stored.
    void MoveClipRect(TClipMove move);

protected:
    // The controls below an editor panel at EditorTop.
    TClipPage(vcl::TComponent* owner, int editorTop);
    // Paints the rectangle's content before its frame (logical coordinates).
    virtual void DrawFrame(vcl::TCanvas& canvas, const vcl::TRect& rect) = 0;
    // Puts the clip rectangle back to the page's default.
    virtual void ResetClip() = 0;
    // Shows the clip filter's rectangle in the editor.
    virtual void ShowClip(const vcl::TRect& clip);
    void closeEvent(QCloseEvent* event) override;

private:
    // Shows the clip rectangle, and with NewPicture the picture (which the editor otherwise
    // takes when the image data announces a new source picture, so that a clip change keeps
    // the decoded picture).
    void ImageDataChanged(bool newPicture);
    void StoreEditorRect();
    void CancelDrag();

    TImageData* FImageData = nullptr;
    std::unique_ptr<TListener> FListener;
};
