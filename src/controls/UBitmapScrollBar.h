#pragma once
// TBitmapScrollBar: a scroll bar drawn from the images of an image pack: two arrow
// buttons with released and pressed images, a track tiled from a bar image (with end caps,
// or moving with the position), and a thumb that may alternate with a second image on odd
// positions. Arrows and track step by SmallChange and LargeChange, repeating while held;
// dragging the thumb sets the position in proportion. The top or left arrow lowers the
// position.

#include "controls/UBitmapControl.h"
#include "controls/UIntegerList.h"
#include "platform/ui/ScrollBar.h"

#include <QTimer>

#include <memory>

// The pack's image of each part; -1 or an index outside the pack for none.
class TBSBImageIndex : public TIntegerList {
    VCL_CLASS(TBSBImageIndex, TIntegerList)

    // Item N is image N.
    TBSBImageIndex();

    int TopLeftUp() const { return GetValue(0); }
    void SetTopLeftUp(int value) { SetValue(0, value); }
    int Bar() const { return GetValue(1); }
    void SetBar(int value) { SetValue(1, value); }
    int Thumb() const { return GetValue(2); }
    void SetThumb(int value) { SetValue(2, value); }
    int BottomRightUp() const { return GetValue(3); }
    void SetBottomRightUp(int value) { SetValue(3, value); }
    int TopLeftDown() const { return GetValue(4); }
    void SetTopLeftDown(int value) { SetValue(4, value); }
    int BottomRightDown() const { return GetValue(5); }
    void SetBottomRightDown(int value) { SetValue(5, value); }
    // Shown instead of the thumb on odd positions.
    int Erase() const { return GetValue(6); }
    void SetErase(int value) { SetValue(6, value); }
    // The caps of a vertical track that does not move with the position.
    int BarTopLft() const { return GetValue(7); }
    void SetBarTopLft(int value) { SetValue(7, value); }
    int BarBtmRit() const { return GetValue(8); }
    void SetBarBtmRit(int value) { SetValue(8, value); }
};

enum class TBSBPart { TopLeftButton, BottomRightButton, Track, Thumb, None };

class TBitmapScrollBar : public TBitmapControl {
    Q_OBJECT
    VCL_CLASS(TBitmapScrollBar, TBitmapControl)

    // Vertical, 16 x 121, range 0..100, steps 1, BarAnime.
    explicit TBitmapScrollBar(vcl::TComponent* owner);
    // Stops the repeat.
    ~TBitmapScrollBar() override;

    TBSBImageIndex* ImageIndex() const { return FImageIndex.get(); }
    void SetImageIndex(TBSBImageIndex* value) { FImageIndex->Assign(value); }
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int value) { FLargeChange = value; }
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int value) { FSmallChange = value; }
    int Max() const { return FMax; }
    // Moves a position beyond the new limit onto it.
    void SetMax(int value);
    int Min() const { return FMin; }
    void SetMin(int value);
    int Position() const { return FPosition; }
    // Kept within Min..Max; a change repaints and fires OnChange.
    void SetPosition(int value);
    vcl::TScrollBarKind Kind() const { return FKind; }
    // Turns the bar a quarter when its shape does not fit the new kind.
    void SetKind(vcl::TScrollBarKind value);
    // Whether the track pattern moves with the position.
    bool BarAnime() const { return FBarAnime; }
    void SetBarAnime(bool value) { FBarAnime = value; }

    // A part's place; empty without a pack, without the part's image, and for the
    // thumb while Max equals Min.
    vcl::TRect GetPartRect(TBSBPart part);
    TBSBPart PressedPart() const { return FPressedPart; }
    TBSBPart HotPart() const { return FHotPart; }
    bool TimerActive() const { return FTimer.isActive(); }
    // One tick of the repeat (every 50 ms while an arrow or the track is held): the
    // first six only count down, each later one steps.
    void TimerTick();

    // Reads and drops the properties of older versions: Shadow, BorderLine, BorderColor
    // and BarWidth.
    void DefineProperties(vcl::TFiler& filer) override;

    vcl::TNotifyEvent OnChange;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

private:
    bool ImageValid(int index) const;
    vcl::TSize ImageSize(int index) const;
    bool Vertical() const { return FKind == vcl::TScrollBarKind::sbVertical; }
    // Draws the image at the rectangle's top left and keeps it out of the clip; nothing
    // for an invalid image or a rectangle out of sight.
    void DrawPart(const vcl::TRect& rect, int image);
    void DrawTrack(const vcl::TRect& track);
    // The step a press on the part starts with (the position moves by minus the step).
    int StepOf(TBSBPart part, int x, int y);
    void DragThumb(int x, int y);

    std::unique_ptr<TBSBImageIndex> FImageIndex;
    int FLargeChange = 1;
    int FSmallChange = 1;
    int FMax = 100;
    int FMin = 0;
    int FPosition = 0;
    vcl::TScrollBarKind FKind = vcl::TScrollBarKind::sbVertical;
    bool FBarAnime = true;
    TBSBPart FPressedPart = TBSBPart::None;
    TBSBPart FHotPart = TBSBPart::None;
    int FStep = 0;
    vcl::TPoint FDragStart;
    int FDragStartPosition = 0;
    int FRepeatDelay = 0;
    QTimer FTimer;
};
