#pragma once
// TScrollBox: a widget control whose children may reach beyond its client area; a scroll
// bar appears on a side where they do, and scrolling moves the children. Child positions
// are client positions, as they are shown; the range of each side is the children's far
// edge plus the scroll position.

#include "platform/ui/Control.h"

#include <QPointer>

class QScrollBar;

namespace vcl {

class TScrollBox;

class TControlScrollBar {
public:
    int Position() const { return FPosition; }
    // Clamped into 0..Range less the client extent; the children move by the change.
    void SetPosition(int value);
    // How far the children reach in scrolled coordinates.
    int Range() const { return FRange; }
    bool IsScrollBarVisible() const;

private:
    friend class TScrollBox;
    TControlScrollBar(TScrollBox& box, Qt::Orientation orientation) : FBox(box), FOrientation(orientation) {}
    // The scroll bar widget, made once the box is whole.
    void CreateBar();
    int MaxPosition() const;

    TScrollBox& FBox;
    Qt::Orientation FOrientation;
    QScrollBar* FBar = nullptr;
    int FPosition = 0;
    int FRange = 0;
};

class TScrollBox : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TScrollBox, TCustomControl)

    // 185 x 41.
    explicit TScrollBox(TComponent* owner);
    ~TScrollBox() override;

    TControlScrollBar* HorzScrollBar() { return &FHorz; }
    TControlScrollBar* VertScrollBar() { return &FVert; }
    // The client area less the scroll bars shown.
    int ClientWidth() const;
    int ClientHeight() const;
    // Scales the positions and sizes of the children, and the scroll positions, by M / D,
    // with alignment disabled meanwhile; then realigns.
    void ScaleBy(int m, int d);

protected:
    friend class TControlScrollBar;

    // Without the scroll bars.
    void AdjustClientRect(TRect& rect) override;
    // Aligns, then fits the scroll bars to the children.
    void AlignControls(TRect& rect) override;
    // Moves every child by the change of a scroll position.
    void ScrollChildren(int dx, int dy);
    // Ranges, visibility and places of the scroll bars from the children's extent.
    void UpdateScrollBars();

    void childEvent(QChildEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The children other than the scroll bars.
    std::vector<QWidget*> ContentChildren() const;
    void FitScrollBars();

    TControlScrollBar FHorz;
    TControlScrollBar FVert;
    bool FUpdatingBars = false;
    bool FBarsStale = false;
};

} // namespace vcl
