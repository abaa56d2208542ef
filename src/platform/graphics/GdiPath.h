#pragma once
// The path a device context records between BeginPath and EndPath: device-space
// points, each with the point type of the GDI path model.

#include <QPainterPath>
#include <QPointF>

#include <cstdint>
#include <vector>

namespace vcl {

inline constexpr uint8_t PT_CLOSEFIGURE = 0x01;
inline constexpr uint8_t PT_LINETO = 0x02;
inline constexpr uint8_t PT_BEZIERTO = 0x04;
inline constexpr uint8_t PT_MOVETO = 0x06;

class TGdiPath {
public:
    enum class TState { None, Recording, Closed };

    TState State = TState::None;
    std::vector<QPointF> Points; // device units
    std::vector<uint8_t> Types;
    // A widened outline: its figures overlap where the pen's band folds over itself, and the
    // path fills by the non-zero rule whatever the DC's fill mode, so that the band is whole.
    bool Winding = false;

    bool Recording() const { return State == TState::Recording; }
    void Clear();
    // Starts a figure at P unless the last figure is open and ends at P.
    void MoveTo(QPointF p);
    void LineTo(QPointF p);
    // Control points C1, C2 and end point E of a cubic Bezier from the current point.
    void BezierTo(QPointF c1, QPointF c2, QPointF e);
    void CloseFigure();
    // Appends a closed figure through the points (the first becomes a move-to).
    void AddPolygon(const std::vector<QPointF>& points);
    // Appends a QPainterPath (move, line and cubic elements).
    void AddPainterPath(const QPainterPath& path);
    // The path as a QPainterPath; every figure is closed when CloseAll is set (filling).
    QPainterPath ToPainterPath(bool closeAll) const;
    // Replaces the curves by line segments.
    void Flatten();
    // Replaces the path by points of a flattened QPainterPath, each figure closed;
    // points are rounded to whole device units and repeated points dropped.
    void AssignOutline(const QPainterPath& outline);

private:
    bool FFigureOpen = false;
    size_t FFigureStart = 0;
};

} // namespace vcl
