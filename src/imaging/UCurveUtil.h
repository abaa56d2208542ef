#pragma once
// Geometry of bulged lines ("curves") and of text laid along an arc. A curve is
// given by two end points and a signed bulge, the distance of the curve's middle
// from the middle of its chord. Coordinates are logical units (0.1 mm) with y
// growing downward, so an increasing angle runs clockwise on the page; angles are
// radians. The figures come as point lists, where the first point is where the figure
// starts (MoveTo) and every further one is a line to it (LineTo), and drawn on a canvas
// by the Draw routines (inside a path bracket they record the figure).

#include "platform/core/Types.h"

#include <cstdint>
#include <vector>

namespace vcl {
class TCanvas;
}

// A circular arc. It runs from StartAngle to EndAngle with increasing angle, through
// 2 pi when StartAngle > EndAngle. Angles are measured as atan2(y - CentreY, x - CentreX).
struct TArcInfo {
    int32_t CentreX = 0;
    int32_t CentreY = 0;
    int32_t Radius = 0; // 0: there is no arc
    double StartAngle = 0; // 0 <= a < 2 pi
    double EndAngle = 0;   // 0 <= a < 2 pi
};

// X truncated toward zero; values beyond the integer range give its nearest end, a NaN 0.
int TruncOff(double x);

// The point at Angle on the circle of radius R about the arc's centre, rounded half away from zero.
vcl::TPoint ArcPointAt(const TArcInfo& info, double r, double angle);
// The radius of the circle through the three points, and its centre in Centre. Nearly
// collinear points give the points' mean (each coordinate truncated) and its distance from P2.
double CircleCentreFrom3Points(vcl::TPoint& centre, const vcl::TPoint& p1, const vcl::TPoint& p2,
                               const vcl::TPoint& p3);
// The arc from P1 to P3 on the circle through the three points; a radius that rounds
// below 1 gives Radius and both angles 0 (the centre is kept).
TArcInfo ArcFrom3Points(const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// The arc over the chord P1-P2 with the signed bulge; a bulge below 1 in size gives the
// half circle over the chord. False when the bulge is 1 or more on a chord shorter than
// 0.9, where no arc can be formed (Info is then not usable).
bool ArcFromBulge(TArcInfo& info, const vcl::TPoint& p1, const vcl::TPoint& p2, int32_t bulge);
// The middle point of the curve over the chord P1-P2 with the bulge (clamped to
// -4000..4000); P1 for a chord shorter than 0.1. A positive bulge lies to the left
// of the chord's direction on the page.
vcl::TPoint BulgePoint(const vcl::TPoint& p1, const vcl::TPoint& p2, int32_t bulge);
// The signed bulge of the curve through P2 over the chord P1-P3; the inverse of BulgePoint.
int32_t CalcBulge(const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// 1, -1 or 0 as (B.x - A.x)(C.y - A.y) is below, above or equal to (B.y - A.y)(C.x - A.x).
int TurnDirection(const vcl::TPoint& a, const vcl::TPoint& b, const vcl::TPoint& c);
// The points of the arc at its start, its middle angle and its end.
void GetArcPoints(vcl::TPoint& start, vcl::TPoint& middle, vcl::TPoint& end, const TArcInfo& info);
// The bounds of the arc; Right and Bottom are the largest coordinates it reaches.
vcl::TRect GetArcBounds(const TArcInfo& info);

// The arc as a polyline in 2-degree steps.
std::vector<vcl::TPoint> ArcPolyline(const TArcInfo& info);
// The parabola through the three points (P2 at its middle) as 8 line segments.
std::vector<vcl::TPoint> QuadCurvePolyline(const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// Whether the curve through the three points is drawn as the parabola rather than as
// Arc (their ArcFrom3Points): for a bulge of at most 20 in size or a radius above 7999.
bool CurveDrawnAsParabola(const TArcInfo& arc, const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// The curve through the three points: the parabola or the arc from P1 to P3, as
// CurveDrawnAsParabola chooses.
std::vector<vcl::TPoint> BulgeArcPolyline(const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// Half the pen width, at least 1: how far a band's sides lie from its curve.
int32_t BandHalfWidth(int32_t penWidth);
// Where the outline of the arc drawn with a pen of PenWidth starts: at the start angle,
// BandHalfWidth inside the arc.
vcl::TPoint ArcBandStart(const TArcInfo& info, int32_t penWidth);
// Which way a side of an arc band runs: from the start angle to the end angle, or back.
enum class TArcSideDirection { Forward, Backward };
// One side of an arc band at radius R: 90 segments of the full circle for an arc radius
// of 500 and more, else 60; the end points lie at the arc's start and end angles.
std::vector<vcl::TPoint> ArcSidePoints(const TArcInfo& info, double r, TArcSideDirection direction);
// The outline of the arc drawn with a pen of PenWidth, as one closed figure to be filled.
std::vector<vcl::TPoint> ArcBandOutline(const TArcInfo& info, int32_t penWidth);
// The outline of the parabola through the three points drawn with a pen of PenWidth,
// as one closed figure to be filled.
std::vector<vcl::TPoint> QuadBandOutline(const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3,
                                         int32_t penWidth);
// The outline of the curve through the three points drawn with a pen of PenWidth: the
// arc band or the parabola band, chosen as BulgeArcPolyline chooses.
std::vector<vcl::TPoint> BulgeArcOutline(const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3,
                                         int32_t penWidth);

// The drawing forms of the figures above: the first point by MoveTo, the rest by LineTo.
void DrawArc(vcl::TCanvas& canvas, const TArcInfo& info);
void DrawQuadCurve(vcl::TCanvas& canvas, const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
void DrawBulgeArc(vcl::TCanvas& canvas, const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// Lines to every point of the side (ArcSidePoints), continuing the current figure.
void DrawArcSide(vcl::TCanvas& canvas, const TArcInfo& info, double r, TArcSideDirection direction);
// The band outlines (ArcBandOutline, QuadBandOutline) for the canvas's pen width; the
// pen width is 0 while they draw and is restored afterwards. The figure is left open.
void DrawArcBandOutline(vcl::TCanvas& canvas, const TArcInfo& info);
void DrawQuadBandOutline(vcl::TCanvas& canvas, const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
// The outline of the curve through the three points drawn with the canvas's pen, as one
// closed figure to be filled (meant for a path bracket): the band chosen as DrawBulgeArc
// chooses its curve, then CloseFigure.
void DrawBulgeArcOutline(vcl::TCanvas& canvas, const vcl::TPoint& p1, const vcl::TPoint& p2, const vcl::TPoint& p3);
