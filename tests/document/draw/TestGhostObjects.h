#pragma once
// Test-only objects for the editing ghosts: a rectangle with an angle, one that turns
// through RotateTo, a straight line, a designer that gives rectangles move ghosts and
// no handles, and a fixture with the line designer registered and the move settings
// reset; then rectangles with bounds, curves and bendable texts, and a fixture with
// every editing designer registered.

#include "document/draw/TestDrawObjects.h"

#include "document/draw/UCurveGhost.h"
#include "document/draw/ULineGhost.h"
#include "document/draw/UMoveGhost.h"
#include "document/draw/URectGhost.h"
#include "document/draw/UTextGhost.h"

#include "foundation/UWatchedPtr.h"

#include <QFocusEvent>

#include <algorithm>
#include <vector>

// A test rectangle that stores an angle (its bounds do not turn).
class TTestTurnRect : public TTestRect, public IDORotate {
    VCL_CLASS(TTestTurnRect, TTestRect)

    using TTestRect::TTestRect;

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDORotate>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    int GetAngle() override { return FAngle; }
    void SetAngle(int degrees) override
    {
        FAngle = degrees;
        NotifyChange();
    }

protected:
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* turn = dynamic_cast<TTestTurnRect*>(dest))
            turn->SetAngle(FAngle);
        inherited::AssignTo(dest);
    }

private:
    int FAngle = 0;
};

inline const vcl::TClassInfo& TTestTurnRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestTurnRect>, QStringLiteral("TTestTurnRect"),
                                      [](auto&) {});
    return info;
}

// Turns through RotateTo as a bulged text does, and counts those calls.
class TTestRotateToRect : public TTestTurnRect, public IDORotateTo {
    VCL_CLASS(TTestRotateToRect, TTestTurnRect)

    using TTestTurnRect::TTestTurnRect;

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDORotateTo>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    void RotateTo(int newAngle) override
    {
        ++RotateToCalls;
        SetAngle(newAngle);
    }

    int RotateToCalls = 0;
};

inline const vcl::TClassInfo& TTestRotateToRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestRotateToRect>, QStringLiteral("TTestRotateToRect"),
                                      [](auto&) {});
    return info;
}

// A straight line from Start to End; its enclosing bounds span the two points.
class TTestLine : public TDrawObject, public IDOLine, public IDOEncloseBounds, public IDOOutline {
    VCL_CLASS(TTestLine, TDrawObject)

    explicit TTestLine(vcl::TComponent* owner) : TDrawObject(owner) {}

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDOLine, IDOEncloseBounds, IDOOutline>(this, iid, out)
            || inherited::GetInterface(iid, out);
    }

    vcl::TPoint Start() const { return FStart; }
    vcl::TPoint End() const { return FEnd; }
    void SetPoints(const vcl::TPoint& start, const vcl::TPoint& end)
    {
        FStart = start;
        FEnd = end;
        UpdateBounds();
        NotifyChange();
    }

    // IDOLine
    void GetStartPoint(vcl::TPoint& p) override { p = FStart; }
    void SetStartPoint(const vcl::TPoint& p) override { SetPoints(p, FEnd); }
    void GetEndPoint(vcl::TPoint& p) override { p = FEnd; }
    void SetEndPoint(const vcl::TPoint& p) override { SetPoints(FStart, p); }
    // IDOEncloseBounds
    void MoveBy(int dx, int dy) override { SetPoints({FStart.X + dx, FStart.Y + dy}, {FEnd.X + dx, FEnd.Y + dy}); }
    void SetEncloseSize(int w, int h) override { SetPoints(FStart, {FStart.X + w, FStart.Y + h}); }
    void GetEncloseBounds(vcl::TRect& rect) override
    {
        rect = {std::min(FStart.X, FEnd.X), std::min(FStart.Y, FEnd.Y), std::max(FStart.X, FEnd.X),
                std::max(FStart.Y, FEnd.Y)};
    }
    // IDOOutline
    void DrawTo(vcl::TCanvas& canvas) override { TDrawObject::DrawTo(canvas); }
    void DrawOutline(vcl::TCanvas& canvas) override
    {
        canvas.MoveTo(FStart.X, FStart.Y);
        canvas.LineTo(FEnd.X, FEnd.Y);
    }

    // Within 3 units of the enclosing bounds.
    bool HitTest(const vcl::TPoint& p) override
    {
        vcl::TRect r;
        GetEncloseBounds(r);
        vcl::InflateRect(r, 3, 3);
        return vcl::PtInRect(r, p);
    }
    void CreatePivots() override { DesignerList->CreatePivots(this); }
    void CreateGhost(int pivotIndex) override { DesignerList->CreateGhost(this, pivotIndex); }

protected:
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* line = dynamic_cast<TTestLine*>(dest))
            line->SetPoints(FStart, FEnd);
        inherited::AssignTo(dest);
    }
    void Paint() override
    {
        vcl::TCanvas& canvas = *GetDrawCanvas();
        canvas.Pen()->SetColor(vcl::clBlack);
        DrawOutline(canvas);
    }

private:
    vcl::TPoint FStart;
    vcl::TPoint FEnd;
};

inline const vcl::TClassInfo& TTestLine::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestLine>, QStringLiteral("TTestLine"), [](auto&) {});
    return info;
}

// Gives test rectangles no handles and a move ghost for a drag on the body.
class TRectMoveDesigner : public TDODesigner {
public:
    bool CreatePivots(TDrawObject* obj) override { return dynamic_cast<TTestRect*>(obj) != nullptr; }
    bool CreateGhost(TDrawObject* obj, int pivotIndex) override
    {
        if (!dynamic_cast<TTestRect*>(obj) || pivotIndex != -1)
            return false;
        (new TMoveGhost(obj, pivotIndex))->AddToList();
        return true;
    }
};

// The draw-site fixture with the line designer and the rectangle move designer
// registered; the move settings start from their start values.
class GhostSiteFixture : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        RegisterLineGhostDesigner();
        DesignerList->RegisterDesigner(new TRectMoveDesigner());
        MoveSettings = TMoveSettings();
        Site->SetBorder(false);
    }
    void TearDown() override
    {
        MoveSettings = TMoveSettings();
        SnapCallback = nullptr;
        DrawSiteFixture::TearDown();
    }

    template <class T>
    T* AddObject(const vcl::TRect& r)
    {
        auto* obj = new T(Site);
        obj->SetRect(r);
        Site->AddObject(obj);
        return obj;
    }
    TTestLine* AddLine(const vcl::TPoint& start, const vcl::TPoint& end)
    {
        auto* line = new TTestLine(Site);
        line->SetPoints(start, end);
        Site->AddObject(line);
        return line;
    }
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        Press(from);
        Move(to, modifiers);
        Release(to, modifiers);
    }
    // Focus goes elsewhere, which cancels a running drag.
    void LoseFocus()
    {
        QFocusEvent focusOut(QEvent::FocusOut);
        QApplication::sendEvent(Site, &focusOut);
    }
    // The work copy of the first ghost of the running drag.
    template <class T>
    T* WorkCopyOfFirstGhost()
    {
        return dynamic_cast<T*>(static_cast<TUniversalGhost*>(GhostList->Ghosts(0))->WorkCopy());
    }
    // A snap hook onto a grid of 10 units on both axes.
    static void SnapToGrid10()
    {
        SnapCallback = [](TUniversalGhost*, const vcl::TPoint& p, vcl::TPoint& d) {
            auto nearest = [](int v) {
                const int down = -(((v % 10) + 10) % 10);
                return down < -5 ? down + 10 : down;
            };
            d = vcl::TPoint{nearest(p.X), nearest(p.Y)};
        };
    }
};

// A test rectangle with the bounds capability; KeepAspect is what it asks of resizing,
// Turnable whether it answers IDORotate, AutoSize its auto-size setting.
class TTestBoundsRect : public TTestTurnRect, public IDOBounds, public IDOAutoSize {
    VCL_CLASS(TTestBoundsRect, TTestTurnRect)

    using TTestTurnRect::TTestTurnRect;

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        if (iid == IDORotate::IID && !Turnable)
            return false;
        return vcl::AnswerInterfaces<IDOBounds, IDOAutoSize>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    // IDOBounds
    int GetLeft() override { return Rect().Left; }
    void SetLeft(int v) override { SetRect({v, Rect().Top, v + GetWidth(), Rect().Bottom}); }
    int GetTop() override { return Rect().Top; }
    void SetTop(int v) override { SetRect({Rect().Left, v, Rect().Right, v + GetHeight()}); }
    int GetWidth() override { return Rect().Right - Rect().Left; }
    void SetWidth(int v) override { SetRect({Rect().Left, Rect().Top, Rect().Left + v, Rect().Bottom}); }
    int GetHeight() override { return Rect().Bottom - Rect().Top; }
    void SetHeight(int v) override { SetRect({Rect().Left, Rect().Top, Rect().Right, Rect().Top + v}); }
    bool KeepAspect() override { return FKeepAspect; }
    // IDOAutoSize
    bool GetAutoSize() override { return FAutoSize; }
    void SetAutoSize(bool value) override { FAutoSize = value; }

    void SetKeepAspect(bool value) { FKeepAspect = value; }
    bool Turnable = true;

protected:
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* rect = dynamic_cast<TTestBoundsRect*>(dest)) {
            rect->FKeepAspect = FKeepAspect;
            rect->FAutoSize = FAutoSize;
            rect->Turnable = Turnable;
        }
        inherited::AssignTo(dest);
    }

private:
    bool FKeepAspect = false;
    bool FAutoSize = true;
};

inline const vcl::TClassInfo& TTestBoundsRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestBoundsRect>, QStringLiteral("TTestBoundsRect"),
                                      [](auto&) {});
    return info;
}

// The start, bulge and end points of the test curves.
struct TTestCurvePoints {
    vcl::TPoint Start;
    vcl::TPoint Bulge;
    vcl::TPoint End;
};

// A curve through its start, bulge and end points, drawn as their polyline; its
// enclosing bounds span the three points. It counts its bulge edits.
class TTestCurve : public TDrawObject, public IDOCurve, public IDOEncloseBounds, public IDOOutline {
    VCL_CLASS(TTestCurve, TDrawObject)

    explicit TTestCurve(vcl::TComponent* owner) : TDrawObject(owner) {}

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDOCurve, IDOLine, IDOEncloseBounds, IDOOutline>(this, iid, out)
            || inherited::GetInterface(iid, out);
    }

    const TTestCurvePoints& Points() const { return FPoints; }
    void SetCurve(const vcl::TPoint& start, const vcl::TPoint& bulge, const vcl::TPoint& end)
    {
        FPoints = {start, bulge, end};
        UpdateBounds();
        NotifyChange();
    }

    // IDOLine
    void GetStartPoint(vcl::TPoint& p) override { p = FPoints.Start; }
    void SetStartPoint(const vcl::TPoint& p) override { SetCurve(p, FPoints.Bulge, FPoints.End); }
    void GetEndPoint(vcl::TPoint& p) override { p = FPoints.End; }
    void SetEndPoint(const vcl::TPoint& p) override { SetCurve(FPoints.Start, FPoints.Bulge, p); }
    // IDOCurve
    void BeginBulgeEdit() override { ++BulgeEdits; }
    void EndBulgeEdit() override { --BulgeEdits; }
    void GetBulgePoint(vcl::TPoint& p) override { p = FPoints.Bulge; }
    void SetBulgePoint(const vcl::TPoint& p) override { SetCurve(FPoints.Start, p, FPoints.End); }
    // IDOEncloseBounds
    void MoveBy(int dx, int dy) override
    {
        SetCurve({FPoints.Start.X + dx, FPoints.Start.Y + dy}, {FPoints.Bulge.X + dx, FPoints.Bulge.Y + dy},
                 {FPoints.End.X + dx, FPoints.End.Y + dy});
    }
    void SetEncloseSize(int, int) override {}
    void GetEncloseBounds(vcl::TRect& rect) override
    {
        const auto [left, right] = std::minmax({FPoints.Start.X, FPoints.Bulge.X, FPoints.End.X});
        const auto [top, bottom] = std::minmax({FPoints.Start.Y, FPoints.Bulge.Y, FPoints.End.Y});
        rect = {left, top, right, bottom};
    }
    // IDOOutline
    void DrawTo(vcl::TCanvas& canvas) override { TDrawObject::DrawTo(canvas); }
    void DrawOutline(vcl::TCanvas& canvas) override
    {
        canvas.MoveTo(FPoints.Start.X, FPoints.Start.Y);
        canvas.LineTo(FPoints.Bulge.X, FPoints.Bulge.Y);
        canvas.LineTo(FPoints.End.X, FPoints.End.Y);
    }

    // Within 3 units of the enclosing bounds.
    bool HitTest(const vcl::TPoint& p) override
    {
        vcl::TRect r;
        GetEncloseBounds(r);
        vcl::InflateRect(r, 3, 3);
        return vcl::PtInRect(r, p);
    }
    void CreatePivots() override { DesignerList->CreatePivots(this); }
    void CreateGhost(int pivotIndex) override { DesignerList->CreateGhost(this, pivotIndex); }

    // Begun minus ended bulge edits.
    int BulgeEdits = 0;

protected:
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* curve = dynamic_cast<TTestCurve*>(dest))
            curve->SetCurve(FPoints.Start, FPoints.Bulge, FPoints.End);
        inherited::AssignTo(dest);
    }
    void Paint() override
    {
        vcl::TCanvas& canvas = *GetDrawCanvas();
        canvas.Pen()->SetColor(vcl::clBlack);
        DrawOutline(canvas);
    }

private:
    TTestCurvePoints FPoints;
};

inline const vcl::TClassInfo& TTestCurve::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestCurve>, QStringLiteral("TTestCurve"), [](auto&) {});
    return info;
}

// A text with a rectangle that can be laid along an arc: its curve points are stored
// beside the rectangle; it records every BulgeSnap value it is given.
class TTestText : public TTestBoundsRect, public IDOCurve, public IDOBulgeSnap {
    VCL_CLASS(TTestText, TTestBoundsRect)

    using TTestBoundsRect::TTestBoundsRect;

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDOCurve, IDOLine, IDOBulgeSnap>(this, iid, out)
            || inherited::GetInterface(iid, out);
    }

    const TTestCurvePoints& Points() const { return FPoints; }
    void SetCurve(const vcl::TPoint& start, const vcl::TPoint& bulge, const vcl::TPoint& end)
    {
        FPoints = {start, bulge, end};
        NotifyChange();
    }

    // IDOLine
    void GetStartPoint(vcl::TPoint& p) override { p = FPoints.Start; }
    void SetStartPoint(const vcl::TPoint& p) override { SetCurve(p, FPoints.Bulge, FPoints.End); }
    void GetEndPoint(vcl::TPoint& p) override { p = FPoints.End; }
    void SetEndPoint(const vcl::TPoint& p) override { SetCurve(FPoints.Start, FPoints.Bulge, p); }
    // IDOCurve
    void BeginBulgeEdit() override {}
    void EndBulgeEdit() override {}
    void GetBulgePoint(vcl::TPoint& p) override { p = FPoints.Bulge; }
    void SetBulgePoint(const vcl::TPoint& p) override
    {
        BulgeSnapWhenBent.push_back(FBulgeSnap);
        SetCurve(FPoints.Start, p, FPoints.End);
    }
    // IDOBulgeSnap
    void SetBulgeSnap(bool value) override { FBulgeSnap = value; }

    bool BulgeSnap() const { return FBulgeSnap; }
    // The BulgeSnap value at each SetBulgePoint.
    std::vector<bool> BulgeSnapWhenBent;

protected:
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* text = dynamic_cast<TTestText*>(dest))
            text->SetCurve(FPoints.Start, FPoints.Bulge, FPoints.End);
        inherited::AssignTo(dest);
    }

private:
    TTestCurvePoints FPoints;
    bool FBulgeSnap = false;
};

inline const vcl::TClassInfo& TTestText::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestText>, QStringLiteral("TTestText"), [](auto&) {});
    return info;
}

// The ghost fixture with the rectangle, curve and text designers registered after the
// others, as the program registers them.
class EditGhostFixture : public GhostSiteFixture {
protected:
    void SetUp() override
    {
        GhostSiteFixture::SetUp();
        RegisterRectGhostDesigner();
        RegisterCurveGhostDesigner();
        RegisterTextGhostDesigner();
    }

    // The site's handles by pivot index (several rotate handles share one).
    std::vector<TPivot*> PivotsWithIndex(int pivotIndex) const
    {
        std::vector<TPivot*> pivots;
        for (int i = 0; i < Site->ControlCount(); ++i)
            if (auto* pivot = dynamic_cast<TPivot*>(Site->Controls(i)); pivot && pivot->PivotIndex() == pivotIndex)
                pivots.push_back(pivot);
        return pivots;
    }
    // The logical centre of a handle (one pixel per unit).
    static QPoint CentreOf(const TPivot* pivot)
    {
        const vcl::TRect r = pivot->BoundsRect();
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    // An object the object creator put on the site hidden, with its create ghost prepared.
    template <class T>
    T* PrepareNewObject()
    {
        auto* obj = new T(Site);
        obj->SetVisible(false);
        Site->AddObject(obj);
        DesignerList->CreateGhost(obj, -2);
        return obj;
    }
    // A new T released where it was pressed, and one whose drag is cancelled, leave no
    // object, undo step or ghost behind.
    template <class T>
    void ExpectUnplacedNewObjectsLeaveNothing()
    {
        for (bool cancel : {false, true}) {
            const TWatchedPtr<TDrawObject> created(PrepareNewObject<T>());
            Press({50, 50});
            if (cancel) {
                Move({80, 80});
                LoseFocus();
            }
            Release(cancel ? QPoint(80, 80) : QPoint(50, 50));
            EXPECT_FALSE(created) << cancel;
            EXPECT_TRUE(Site->DrawObjects().empty());
            EXPECT_EQ(ActionHistory->Count(), 0);
            EXPECT_EQ(GhostList->Count(), 0);
        }
    }
};
