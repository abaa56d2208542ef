#pragma once
// TColGrid: a palette of colour cells drawn as flat buttons, row by row, with an optional
// last row holding "その他の色" (another colour, from the colour dialog) and "透過"
// (transparent). The cell showing the current colour is drawn pressed.

#include "platform/core/StringList.h"
#include "platform/ui/Panel.h"

#include <optional>
#include <vector>

// The user chose Color, or transparency.
using TOnChangeEvent = std::function<void(vcl::TObject* sender, vcl::TColor color, bool transparent)>;

class TColGrid : public vcl::TCustomPanel {
    Q_OBJECT
    VCL_CLASS(TColGrid, vcl::TCustomPanel)

    // 8 x 2 cells of the sixteen named colours, no extra cells, black, frame width 2.
    explicit TColGrid(vcl::TComponent* owner);
    ~TColGrid() override;

    // Counts below 1 give no colour cells.
    int ColCount() const { return FColCount; }
    void SetColCount(int value);
    int RowCount() const { return FRowCount; }
    void SetRowCount(int value);
    // The current colour; clNone is transparency.
    vcl::TColor DefaultColor() const { return FDefaultColor; }
    void SetDefaultColor(vcl::TColor value) { SetAndRepaint(FDefaultColor, value); }
    bool Transparent() const { return FDefaultColor == vcl::clNone; }
    // True makes the current colour clNone, False black.
    void SetTransparent(bool value);
    // One colour text per colour cell, row by row; a cell without a readable one is empty.
    vcl::TStrings* ColorList() const { return FColorList.get(); }
    void SetColorList(vcl::TStrings* value) { FColorList->Assign(value); }
    // One hint per cell.
    vcl::TStrings* HintList() const { return FHintList.get(); }
    void SetHintList(vcl::TStrings* value) { FHintList->Assign(value); }
    bool UseOtherColor() const { return FUseOtherColor; }
    void SetUseOtherColor(bool value);
    bool UseTransparent() const { return FUseTransparent; }
    void SetUseTransparent(bool value);
    int ButtonFrameWidth() const { return FButtonFrameWidth; }
    void SetButtonFrameWidth(int value) { SetAndRepaint(FButtonFrameWidth, value); }

    // The cells by index: the colour cells, then the other-colour cell, then the
    // transparent cell (empty rectangles where there is no row for them).
    const std::vector<vcl::TRect>& Cells() const { return FCells; }
    // The first cell containing the point, or -1.
    int CellAt(int x, int y) const;
    int OtherColorIndex() const;
    int TransparentIndex() const;
    // The colour of a colour cell, none when its entry is missing or unreadable.
    std::optional<vcl::TColor> CellColor(int index) const;
    // The cell drawn pressed at rest, or -1.
    int CurrentCell() const;
    int PressedIndex() const { return FPressedIndex; }
    int HotIndex() const { return FHotIndex; }

    void Loaded() override;

    TOnChangeEvent OnChangeColor;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    // Chooses the pressed cell when the release lies on it.
    void Click() override;

    bool event(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int ColorCellCount() const;
    void BuildCells();
    // Invalidates the cells whose state changes from the old pressed and hot cells.
    void SetStates(int pressed, int hot);
    void InvalidateCell(int index);
    void DrawFace(vcl::TCanvas& canvas, const vcl::TRect& rect, bool pressed, bool hot);
    void DrawCell(vcl::TCanvas& canvas, int index, bool pressed, bool hot);
    void DrawExtraCell(vcl::TCanvas& canvas, const vcl::TRect& rect, const QString& label,
                       std::optional<vcl::TColor> swatch);
    // The other-colour cell's dialog; True when a colour was taken.
    bool ChooseOtherColor();
    void ChangeColor(bool transparent);

    int FColCount = 8;
    int FRowCount = 2;
    vcl::TColor FDefaultColor = vcl::clBlack;
    std::unique_ptr<vcl::TStringList> FColorList;
    std::unique_ptr<vcl::TStringList> FHintList;
    bool FUseOtherColor = false;
    bool FUseTransparent = false;
    std::vector<vcl::TRect> FCells;
    int FPressedIndex = -1;
    int FHotIndex = -1;
    int FButtonFrameWidth = 2;
    QPoint FReleasePos;
};
