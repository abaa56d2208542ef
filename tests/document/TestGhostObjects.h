#pragma once
// Test-only objects for the editing ghosts: a rectangle with an angle, one that turns
// through RotateTo, a straight line, a designer that gives rectangles move ghosts and
// no handles, and a fixture with the line designer registered and the move settings
// reset.

#include "TestDrawObjects.h"

#include "document/ULineGhost.h"
#include "document/UMoveGhost.h"

#include <QFocusEvent>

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
