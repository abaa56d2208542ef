/*
 * Shows a palette of colour buttons and reports the one the user picks. BuildCells turns the
 * counts and the size into a list of rectangles, and a cell's index ties its rectangle to its
 * colour and hint. The mouse handlers move the pressed and hot indices through SetStates, which
 * repaints the cells concerned; Click turns a press and release in one cell into a new
 * FDefaultColor and an OnChangeColor call. Painting and hit testing use the stored rectangles, so
 * a change of counts, extra cells or size has to rebuild them.
 */
#include "controls/UColorGrid.h"

#include "foundation/UAppFrame.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Text.h"
#include "platform/ui/ColorDialog.h"
#include "platform/ui/DrawEdge.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool ColGridRegistered = [] {
    vcl::RegisterClass(TColGrid::StaticClassInfo());
    return true;
}();

const QString CustomColorsSetting = QStringLiteral("CustomColors");
constexpr vcl::TColor FramePenColor = 0x808080;
constexpr vcl::TColor PressedFaceColor = 0xE0E0E0;

// Right and Bottom are exclusive, so a point on the line between two neighbouring cells belongs to
// one of them only.
bool Contains(const vcl::TRect& r, int x, int y)
{
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

bool IsEmpty(const vcl::TRect& r)
{
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Text that is no colour gives nullopt instead of an exception, so one bad list item cannot break
// off painting or a click.
std::optional<vcl::TColor> ReadColor(const QString& text)
{
    try {
        return vcl::StringToColor(text.trimmed());
    } catch (const vcl::EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

const vcl::TClassInfo& TColGrid::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TColGrid>, QStringLiteral("TColGrid"), [](auto& p) {
        p.Integer(QStringLiteral("ColCount"), &TColGrid::ColCount, &TColGrid::SetColCount).NoDefault();
        p.Integer(QStringLiteral("RowCount"), &TColGrid::RowCount, &TColGrid::SetRowCount).NoDefault();
        p.template Object<vcl::TStrings>(QStringLiteral("ColorList"), &TColGrid::ColorList, &TColGrid::SetColorList);
        p.template Object<vcl::TStrings>(QStringLiteral("HintList"), &TColGrid::HintList, &TColGrid::SetHintList);
        p.Boolean(QStringLiteral("UseOtherColor"), &TColGrid::UseOtherColor, &TColGrid::SetUseOtherColor).NoDefault();
        p.Boolean(QStringLiteral("UseTransparent"), &TColGrid::UseTransparent, &TColGrid::SetUseTransparent)
            .NoDefault();
        p.Boolean(QStringLiteral("Transparent"), &TColGrid::Transparent, &TColGrid::SetTransparent).NoDefault();
        p.Integer(QStringLiteral("DefaultColor"), &TColGrid::DefaultColor, &TColGrid::SetDefaultColor,
                  &vcl::ColorIdents())
            .NoDefault();
        p.Event(QStringLiteral("OnChangeColor"), &TColGrid::OnChangeColor);
        p.Integer(QStringLiteral("ButtonFrameWidth"), &TColGrid::ButtonFrameWidth, &TColGrid::SetButtonFrameWidth)
            .NoDefault();
    });
    return info;
}

TColGrid::TColGrid(vcl::TComponent* owner)
    : vcl::TCustomPanel(owner),
      FColorList(std::make_unique<vcl::TStringList>()),
      FHintList(std::make_unique<vcl::TStringList>())
{
    // Without tracking, Qt sends moves only while a button is held, and the hot cell could not
    // follow the pointer.
    setMouseTracking(true);
    for (const char* name : {"clBlack", "clRed", "clYellow", "clLime", "clAqua", "clBlue", "clFuchsia", "clWhite",
                             "clGray", "clMaroon", "clOlive", "clGreen", "clTeal", "clNavy", "clPurple", "clSilver"})
        FColorList->Add(QString::fromLatin1(name));
    BuildCells();
}

TColGrid::~TColGrid()
{
    DestroyComponents();
}

void TColGrid::SetColCount(int value)
{
    FColCount = value;
    BuildCells();
}

void TColGrid::SetRowCount(int value)
{
    FRowCount = value;
    BuildCells();
}

void TColGrid::SetUseOtherColor(bool value)
{
    FUseOtherColor = value;
    BuildCells();
}

void TColGrid::SetUseTransparent(bool value)
{
    if (value == FUseTransparent)
        return;
    FUseTransparent = value;
    BuildCells();
}

// Transparency is stored as clNone in FDefaultColor itself. Switching it off therefore has no
// earlier colour to return to and takes black.
void TColGrid::SetTransparent(bool value)
{
    if (value == Transparent())
        return;
    FDefaultColor = value ? vcl::clNone : vcl::clBlack;
    update();
}

// Negative counts are taken as 0, which keeps the array size in BuildCells from going negative.
int TColGrid::ColorCellCount() const
{
    return std::max(FColCount, 0) * std::max(FRowCount, 0);
}

int TColGrid::OtherColorIndex() const
{
    return FUseOtherColor ? ColorCellCount() : -1;
}

// The extra cells follow the colour cells. A 4 x 4 grid with both has the other colour at 16 and
// transparent at 17; without the other colour, transparent moves down to 16. -1 stands for an
// absent cell.
int TColGrid::TransparentIndex() const
{
    return FUseTransparent ? ColorCellCount() + (FUseOtherColor ? 1 : 0) : -1;
}

void TColGrid::BuildCells()
{
    const int width = Width();
    const int height = Height();
    const bool extraRow = FUseOtherColor || FUseTransparent;
    // Every cell starts as an empty rectangle, so those the early returns below leave unplaced are
    // neither hit nor drawn.
    FCells.assign(static_cast<size_t>(ColorCellCount() + (FUseOtherColor ? 1 : 0) + (FUseTransparent ? 1 : 0)),
                  vcl::TRect{});
    const int rows = std::max(FRowCount, 0) + (extraRow ? 1 : 0);
    if (rows == 0)
        return;
    int h = height / rows;
    int y = 0;
    size_t index = 0;
    for (int r = 0; r < FRowCount; ++r) {
        // The division's remainder goes to the lower rows: h grows once here and stays larger. For
        // a height of 103 and 5 rows, h is 20 and the remainder 3, so the step comes at r = 2 and
        // the heights are 20, 20, 21, 21, 21.
        if (height % rows == rows - r)
            ++h;
        // without columns the rows stay empty
        int w = FColCount > 0 ? width / FColCount : 0;
        int x = 0;
        for (int c = 0; c < FColCount; ++c) {
            // Columns share their remainder in the same way: a width of 50 over 4 columns gives
            // 12, 12, 13, 13. w starts afresh in each row, so the columns line up.
            if (width % FColCount == FColCount - c)
                ++w;
            FCells[index++] = vcl::TRect{x, y, x + w, y + h};
            x += w;
        }
        y += h;
    }
    if (FRowCount <= 0 || !extraRow)
        return;
    if (FUseOtherColor && FUseTransparent) {
        // The other colour gets the left 70 percent: a width of 200 splits at 140. One extra cell
        // alone takes the whole row.
        const int split = width * 7 / 10;
        FCells[static_cast<size_t>(OtherColorIndex())] = vcl::TRect{0, y, split, y + h};
        FCells[static_cast<size_t>(TransparentIndex())] = vcl::TRect{split, y, width, y + h};
    } else {
        FCells.back() = vcl::TRect{0, y, width, y + h};
    }
}

int TColGrid::CellAt(int x, int y) const
{
    for (size_t i = 0; i < FCells.size(); ++i)
        if (Contains(FCells[i], x, y))
            return static_cast<int>(i);
    return -1;
}

// Gives nullopt for the extra cells, for cells past the end of the colour list and for unreadable
// items; callers then draw no colour and pick nothing.
std::optional<vcl::TColor> TColGrid::CellColor(int index) const
{
    if (index < 0 || index >= ColorCellCount() || index >= FColorList->Count())
        return std::nullopt;
    return ReadColor(FColorList->Strings(index));
}

// Finds the cell to show as selected, or -1 for none. The first match wins when a colour is listed
// twice.
int TColGrid::CurrentCell() const
{
    if (FDefaultColor == vcl::clNone)
        return TransparentIndex();
    for (int i = 0; i < ColorCellCount(); ++i)
        if (CellColor(i) == FDefaultColor)
            return i;
    // A listed colour without a cell selects nothing rather than the other colour cell. With 4 x 2
    // cells and the 16 default names, clGray is item 8, past the last cell 7, so the result is -1.
    for (int i = 0; i < FColorList->Count(); ++i)
        if (ReadColor(FColorList->Strings(i)) == FDefaultColor)
            return -1;
    return OtherColorIndex();
}

// Lays the cells out again once the stream has been read and the counts have their final values.
void TColGrid::Loaded()
{
    vcl::TCustomPanel::Loaded();
    BuildCells();
}

void TColGrid::resizeEvent(QResizeEvent* event)
{
    vcl::TCustomPanel::resizeEvent(event);
    BuildCells();
}

void TColGrid::DrawFace(vcl::TCanvas& canvas, const vcl::TRect& rect, bool pressed, bool hot)
{
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    // The paler face appears for a pressed cell the pointer has left and for the selected cell,
    // which Paint passes as pressed but not hot.
    canvas.Brush()->SetColor(pressed && !hot ? PressedFaceColor : vcl::clBtnFace);
    canvas.FillRect(rect);
    if (pressed)
        vcl::DrawEdge(canvas, rect, vcl::BDR_SUNKENOUTER);
    else if (hot)
        vcl::DrawEdge(canvas, rect, vcl::BDR_RAISEDINNER);
}

void TColGrid::DrawExtraCell(vcl::TCanvas& canvas, const vcl::TRect& rect, const QString& label,
                             std::optional<vcl::TColor> swatch)
{
    canvas.Pen()->SetColor(FramePenColor);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Rectangle(rect.Left + 2, rect.Top + 2, rect.Right - 2, rect.Bottom - 2);
    if (swatch) {
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(*swatch);
        // The swatch is a square sized by the cell's height: in a cell 20 high it runs from 4 to
        // 16 both ways, counted from the cell's top left.
        const int height = rect.Bottom - rect.Top;
        canvas.Rectangle(rect.Left + 4, rect.Top + 4, rect.Left + height - 4, rect.Bottom - 4);
    }
    canvas.SetFont(Font());
    canvas.Font()->SetSize(9);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    vcl::TRect text = rect;
    vcl::DrawText(canvas.Handle(), label, text,
                  vcl::DT_CENTER | vcl::DT_VCENTER | vcl::DT_SINGLELINE | vcl::DT_NOPREFIX);
}

void TColGrid::DrawCell(vcl::TCanvas& canvas, int index, bool pressed, bool hot)
{
    const vcl::TRect rect = FCells[static_cast<size_t>(index)];
    if (IsEmpty(rect))
        return;
    DrawFace(canvas, rect, pressed, hot);
    if (index == OtherColorIndex()) {
        // The swatch appears only while this cell is the current one, that is, when the chosen
        // colour is not in the list.
        DrawExtraCell(canvas, rect, QStringLiteral("その他の色"),
                      CurrentCell() == index ? std::optional<vcl::TColor>(FDefaultColor) : std::nullopt);
    } else if (index == TransparentIndex()) {
        DrawExtraCell(canvas, rect, QStringLiteral("透過"), std::nullopt);
    } else if (const std::optional<vcl::TColor> color = CellColor(index)) {
        canvas.Pen()->SetColor(FramePenColor);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(*color);
        // The inset leaves the face and its bevel visible around the colour.
        const int inset = FButtonFrameWidth;
        canvas.Rectangle(rect.Left + inset, rect.Top + inset, rect.Right - inset, rect.Bottom - inset);
    }
}

void TColGrid::Paint()
{
    vcl::TCustomPanel::Paint();
    vcl::TCanvas& canvas = *Canvas();
    const int current = CurrentCell();
    for (int i = 0; i < static_cast<int>(FCells.size()); ++i) {
        // The pressed state comes first, then hot, then selected, so a selected cell under the
        // pointer looks raised instead of sunken.
        if (i == FPressedIndex)
            DrawCell(canvas, i, true, i == FHotIndex);
        else if (i == FHotIndex)
            DrawCell(canvas, i, false, true);
        else
            DrawCell(canvas, i, i == current, false);
    }
}

void TColGrid::InvalidateCell(int index)
{
    if (index >= 0 && index < static_cast<int>(FCells.size()))
        InvalidateRect(FCells[static_cast<size_t>(index)]);
}

void TColGrid::SetStates(int pressed, int hot)
{
    if (pressed == FPressedIndex && hot == FHotIndex)
        return;
    // Both the old and the new cells need repainting, the old ones to lose their look.
    // InvalidateCell ignores -1 and indices that a rebuild has put out of range.
    for (int index : {FPressedIndex, FHotIndex, pressed, hot})
        InvalidateCell(index);
    FPressedIndex = pressed;
    FHotIndex = hot;
}

void TColGrid::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseDown(button, shift, x, y);
    if (button == vcl::TMouseButton::mbLeft) {
        const int cell = CellAt(x, y);
        SetStates(cell, cell);
    }
}

void TColGrid::MouseMove(vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseMove(shift, x, y);
    // The pressed cell is kept while the pointer wanders, so coming back to it before the release
    // still counts as a click.
    SetStates(FPressedIndex, CellAt(x, y));
}

void TColGrid::MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y)
{
    vcl::TCustomPanel::MouseUp(button, shift, x, y);
    if (button == vcl::TMouseButton::mbLeft)
        SetStates(-1, CellAt(x, y));
}

void TColGrid::leaveEvent(QEvent* event)
{
    vcl::TCustomPanel::leaveEvent(event);
    SetStates(FPressedIndex, -1);
}

void TColGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // Stored before the base class handles the release, because Click gets no coordinates and
    // reads the position from here.
    FReleasePos = event->position().toPoint();
    vcl::TCustomPanel::mouseReleaseEvent(event);
}

void TColGrid::Click()
{
    vcl::TCustomPanel::Click();
    const int cell = CellAt(FReleasePos.x(), FReleasePos.y());
    // A release outside the pressed cell picks nothing. The test needs FPressedIndex still set, so
    // Click has to run before MouseUp resets it to -1.
    if (cell < 0 || cell != FPressedIndex)
        return;
    if (cell == OtherColorIndex()) {
        if (ChooseOtherColor())
            ChangeColor(false);
    } else if (cell == TransparentIndex()) {
        FDefaultColor = vcl::clNone;
        update();
        ChangeColor(true);
    } else if (const std::optional<vcl::TColor> color = CellColor(cell)) {
        FDefaultColor = *color;
        update();
        ChangeColor(false);
    }
}

// Returns false on cancel, leaving both the colour and the stored custom colours as they were. On
// acceptance the custom colours are saved for the next time the dialog opens.
bool TColGrid::ChooseOtherColor()
{
    vcl::TColorDialog dialog(nullptr);
    dialog.CustomColors()->SetText(ReadSettingString(CustomColorsSetting, QString()));
    dialog.SetColor(FDefaultColor);
    if (!dialog.Execute())
        return false;
    WriteSettingString(CustomColorsSetting, dialog.CustomColors()->Text());
    FDefaultColor = dialog.Color();
    update();
    return true;
}

void TColGrid::ChangeColor(bool transparent)
{
    if (OnChangeColor)
        OnChangeColor(this, FDefaultColor, transparent);
}

bool TColGrid::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int cell = CellAt(help->pos().x(), help->pos().y());
        // Hints go by cell index, extra cells included: with 16 colour cells, item 16 belongs to
        // the first extra cell. Cells beyond the list fall through to the base class.
        if (cell >= 0 && cell < FHintList->Count()) {
            // Given the cell's rectangle, Qt hides the tip once the pointer leaves that cell, so a
            // neighbour's hint can replace it.
            QToolTip::showText(help->globalPos(), FHintList->Strings(cell), this,
                               vcl::ToQRect(FCells[static_cast<size_t>(cell)]));
            return true;
        }
    }
    return vcl::TCustomPanel::event(event);
}
