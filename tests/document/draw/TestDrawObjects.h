/*
 * Lets tests drive a draw site with synthetic mouse events and objects whose geometry is easy to
 * predict. The fixture sends presses, moves and releases to the site; a rectangle asked for
 * handles or a ghost passes the request on to the global DesignerList, where the test designer is
 * registered. The ghost that designer makes changes a work copy and leaves the rectangle itself
 * alone while dragging. The ghost list, designer list and undo history are global state, so SetUp
 * has to create them before anything uses them and TearDown has to finalize them after each test.
 */
#pragma once
// Test-only draw objects and designers: a plain filled rectangle with stored logical
// bounds and a colour, a rectangle whose painting fails, a designer that gives the
// rectangle four corner handles and a move ghost, and a site fixture with the global
// lists, an application object and a shown draw site.

#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDrawObject.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "document/draw/UPivot.h"
#include "document/draw/UUniversalGhost.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"

#include "support/ApplicationFixture.h"

#include <QMouseEvent>
#include <QPointF>

#include <vector>

// A rectangle in logical units, filled with Color; it answers the enclose-bounds and
// outline capabilities, and the blend capability when BlendRatio is not 100.
class TTestRect : public TDrawObject, public IDOEncloseBounds, public IDOOutline, public IDOBlend {
    VCL_CLASS(TTestRect, TDrawObject)

    explicit TTestRect(vcl::TComponent* owner) : TDrawObject(owner) {}

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        // The query ends here at ratio 100, without asking the base class. After SetBlendRatio(40)
        // the same object answers it.
        if (iid == IDOBlend::IID && FBlendRatio == 100)
            return false;
        return vcl::AnswerInterfaces<IDOEncloseBounds, IDOOutline, IDOBlend>(this, iid, out)
            || inherited::GetInterface(iid, out);
    }

    vcl::TRect Rect() const { return FRect; }
    // The edge setters, MoveBy and SetEncloseSize all end here. An equal rectangle returns early,
    // so it causes no notification; otherwise FRect is stored first, so that whatever the two
    // calls below reach reads the new value.
    void SetRect(const vcl::TRect& rect)
    {
        if (rect == FRect)
            return;
        FRect = rect;
        UpdateBounds();
        NotifyChange();
    }
    int RectLeft() const { return FRect.Left; }
    // Shifts one edge and leaves the other three, so the width changes; MoveBy is the call that
    // keeps the size.
    void SetRectLeft(int v) { SetRect({v, FRect.Top, FRect.Right, FRect.Bottom}); }
    int RectTop() const { return FRect.Top; }
    void SetRectTop(int v) { SetRect({FRect.Left, v, FRect.Right, FRect.Bottom}); }
    int RectRight() const { return FRect.Right; }
    void SetRectRight(int v) { SetRect({FRect.Left, FRect.Top, v, FRect.Bottom}); }
    int RectBottom() const { return FRect.Bottom; }
    void SetRectBottom(int v) { SetRect({FRect.Left, FRect.Top, FRect.Right, v}); }
    vcl::TColor Color() const { return FColor; }
    // Notifies even when the colour is the same, unlike SetRect.
    void SetColor(vcl::TColor color) { FColor = color; NotifyChange(); }
    int PaintCount() const { return FPaintCount; }
    int BlendRatio() const { return FBlendRatio; }

    // IDOEncloseBounds
    void MoveBy(int dx, int dy) override { SetRect({FRect.Left + dx, FRect.Top + dy, FRect.Right + dx, FRect.Bottom + dy}); }
    // The top-left corner stays put: {80, 55, 120, 95} resized to 10 by 20 becomes {80, 55, 90,
    // 75}.
    void SetEncloseSize(int w, int h) override { SetRect({FRect.Left, FRect.Top, FRect.Left + w, FRect.Top + h}); }
    void GetEncloseBounds(vcl::TRect& rect) override { rect = FRect; }
    // IDOOutline
    void DrawTo(vcl::TCanvas& canvas) override { TDrawObject::DrawTo(canvas); }
    // Sets no pen or brush, so the outline takes whatever the caller has selected on the canvas.
    void DrawOutline(vcl::TCanvas& canvas) override
    {
        canvas.Rectangle(FRect.Left, FRect.Top, FRect.Right, FRect.Bottom);
    }
    // IDOBlend
    void SetBlendShade(bool) override {}
    bool GetBlendShade() override { return false; }
    // Going to or from 100 also changes what GetInterface answers for IDOBlend.
    void SetBlendRatio(int percent) override { FBlendRatio = percent; }
    int GetBlendRatio() override { return FBlendRatio; }

    bool HitTest(const vcl::TPoint& p) override { return vcl::PtInRect(FRect, p); }
    void CreatePivots() override { DesignerList->CreatePivots(this); }
    void CreateGhost(int pivotIndex) override { DesignerList->CreateGhost(this, pivotIndex); }

protected:
    // Copies from this object into dest. It goes through the setters so that dest updates its
    // bounds and notifies its own change; a dest of another class gets only the inherited part.
    void AssignTo(vcl::TPersistent* dest) const override
    {
        if (auto* rect = dynamic_cast<TTestRect*>(dest)) {
            rect->SetRect(FRect);
            rect->SetColor(FColor);
        }
        inherited::AssignTo(dest);
    }
    void Paint() override
    {
        // Counts the runs of this method, so a test can tell whether the object was painted again.
        ++FPaintCount;
        vcl::TCanvas& canvas = *GetDrawCanvas();
        canvas.Pen()->SetStyle(vcl::TPenStyle::psClear);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(FColor);
        canvas.FillRect(FRect);
    }

private:
    vcl::TRect FRect;
    vcl::TColor FColor = vcl::clRed;
    int FPaintCount = 0;
    int FBlendRatio = 100;
};

// Built once, on the first call, and shared by every source file that includes this header. Each
// named edge is a separate SetRect, so setting the four in this order from {0, 0, 0, 0} to {10,
// 10, 20, 20} passes through {10, 0, 0, 0}.
inline const vcl::TClassInfo& TTestRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestRect>, QStringLiteral("TTestRect"), [](auto& p) {
        p.Integer(QStringLiteral("RectLeft"), &TTestRect::RectLeft, &TTestRect::SetRectLeft);
        p.Integer(QStringLiteral("RectTop"), &TTestRect::RectTop, &TTestRect::SetRectTop);
        p.Integer(QStringLiteral("RectRight"), &TTestRect::RectRight, &TTestRect::SetRectRight);
        p.Integer(QStringLiteral("RectBottom"), &TTestRect::RectBottom, &TTestRect::SetRectBottom);
        p.Integer(QStringLiteral("Color"), &TTestRect::Color, &TTestRect::SetColor);
    });
    return info;
}

// A rectangle whose Paint raises while Fail is set.
class TFailingRect : public TTestRect {
    VCL_CLASS(TFailingRect, TTestRect)

    using TTestRect::TTestRect;
    // Set from the start, so a new object raises on its first paint unless the test clears this
    // beforehand.
    bool Fail = true;

protected:
    void Paint() override
    {
        // Raised before the base Paint runs, so a failed paint does not add to PaintCount.
        if (Fail)
            throw vcl::EInvalidOperation(QStringLiteral("paint failed"));
        TTestRect::Paint();
    }
};

inline const vcl::TClassInfo& TFailingRect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TFailingRect>, QStringLiteral("TFailingRect"), [](auto&) {});
    return info;
}

// A test rectangle that also answers the bounds capability, keeping its aspect ratio
// when KeepAspectRatio is set.
class TTestFitRect : public TTestRect, public IDOBounds {
public:
    using TTestRect::TTestRect;

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<IDOBounds>(this, iid, out) || TTestRect::GetInterface(iid, out);
    }

    int GetLeft() override { return Rect().Left; }
    // Moves the whole rectangle where SetRectLeft would stretch it: on {10, 10, 20, 20},
    // SetLeft(15) gives {15, 10, 25, 20}. SetWidth and SetHeight keep the top-left corner instead.
    void SetLeft(int v) override { MoveBy(v - Rect().Left, 0); }
    int GetTop() override { return Rect().Top; }
    void SetTop(int v) override { MoveBy(0, v - Rect().Top); }
    int GetWidth() override { return Rect().Right - Rect().Left; }
    void SetWidth(int v) override { SetEncloseSize(v, GetHeight()); }
    int GetHeight() override { return Rect().Bottom - Rect().Top; }
    void SetHeight(int v) override { SetEncloseSize(GetWidth(), v); }
    bool KeepAspect() override { return KeepAspectRatio; }

    bool KeepAspectRatio = true;
};

// A test rectangle that refuses the enclose-bounds capability.
class TTestBareRect : public TTestRect {
public:
    using TTestRect::TTestRect;

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        // Only the query is refused; the methods are still there for a caller holding the concrete
        // type.
        return iid != IDOEncloseBounds::IID && TTestRect::GetInterface(iid, out);
    }
};

// Moves the work copy by the pointer offset; its write-back is captioned "移動".
class TTestMoveGhost : public TUniversalGhost {
public:
    TTestMoveGhost(TTestRect* obj, int pivotIndex) : TUniversalGhost(obj, pivotIndex)
    {
        SetCaption(QStringLiteral("移動"));
        // Remembers where the rectangle stood at the start, because DragBy works from this and not
        // from the last position.
        FOrigin = obj->Rect();
    }
    void DragBy(vcl::TShiftState, const vcl::TPoint& offset) override
    {
        // The offset is taken as the total since the drag began. Offsets of 5 and then 8 end 8
        // units away; adding them to the current rectangle would give 13. The unchecked cast
        // relies on the work copy being a TTestRect, like the object given to the constructor.
        static_cast<TTestRect*>(WorkCopy())
            ->SetRect({FOrigin.Left + offset.X, FOrigin.Top + offset.Y, FOrigin.Right + offset.X,
                       FOrigin.Bottom + offset.Y});
    }

private:
    vcl::TRect FOrigin;
};

// Gives test rectangles four corner handles (0 top-left, 1 top-right, 2 bottom-right,
// 3 bottom-left) and a move ghost; records what it was asked in Log.
class TTestDesigner : public TDODesigner {
public:
    // With accepts false every request is still logged and then refused. The log belongs to the
    // caller and must outlive the designer; null turns logging off.
    explicit TTestDesigner(QString name, std::vector<QString>* log = nullptr, bool accepts = true)
        : FName(std::move(name)), FLog(log), FAccepts(accepts)
    {
    }

    bool CreatePivots(TDrawObject* obj) override
    {
        Note(QStringLiteral("pivots"));
        auto* rect = dynamic_cast<TTestRect*>(obj);
        // The handles are placed on the site, so a rectangle without one is refused.
        if (!FAccepts || !rect || !rect->Site())
            return false;
        const vcl::TRect r = rect->Rect();
        const vcl::TPoint corners[4] = {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
        for (int i = 0; i < 4; ++i)
            rect->Site()->PlacePivot(new TPivot(rect, vcl::crSizeNWSE, i), corners[i]);
        return true;
    }
    bool CreateGhost(TDrawObject* obj, int pivotIndex) override
    {
        // The index goes only to the log and the ghost's constructor; the drag moves the rectangle
        // whichever handle was taken.
        Note(QStringLiteral("ghost %1").arg(pivotIndex));
        auto* rect = dynamic_cast<TTestRect*>(obj);
        if (!FAccepts || !rect)
            return false;
        (new TTestMoveGhost(rect, pivotIndex))->AddToList();
        return true;
    }
    // The return value says whether the designer took the request, and canceled whether the edit
    // was then abandoned. A refusal leaves canceled untouched.
    bool EditObject(TDrawObject*, bool& canceled) override
    {
        Note(QStringLiteral("edit"));
        if (!FAccepts)
            return false;
        canceled = CancelEdit;
        return true;
    }
    bool CreateObject(TDrawSite* site, const QString& kindName) override
    {
        Note(QStringLiteral("create ") + kindName);
        if (!FAccepts || kindName != QStringLiteral("TTestRect"))
            return false;
        auto* rect = new TTestRect(site);
        // Gives the object a visible size before the site receives it.
        rect->SetRect({10, 10, 20, 20});
        site->AddObject(rect);
        return true;
    }

    bool CancelEdit = false;

private:
    void Note(const QString& what)
    {
        if (FLog)
            FLog->push_back(FName + QStringLiteral(": ") + what);
    }

    QString FName;
    std::vector<QString>* FLog;
    bool FAccepts;
};

// The global lists and the undo history, an application object and a shown 200 x 150 site at one pixel per
// logical unit, with the test designer registered.
class DrawSiteFixture : public ApplicationFixture {
protected:
    // The base fixture comes first because FApplication is used below, and the lists come before
    // the designer is registered in one of them.
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        InitializeGhostList();
        InitializeDesignerList();
        InitializeActionHistory();
        vcl::RegisterClass(TTestRect::StaticClassInfo());
        vcl::RegisterClass(TFailingRect::StaticClassInfo());
        // Collects the messages of exceptions that reach the application, so a test can check a
        // failed paint by its text.
        FApplication->OnException = [this](vcl::TObject*, const vcl::Exception& e) {
            Reported.push_back(e.Message());
        };
        Designer = new TTestDesigner(QStringLiteral("test"));
        DesignerList->RegisterDesigner(Designer);
        Site = new TDrawSite(nullptr);
        // Matching the screen's DPI makes one logical unit one pixel, so mouse positions in tests
        // can be read as logical coordinates.
        Site->Scaler()->SetUnitDPI(vcl::ScreenLogPixels());
        Site->SetLogSize(200, 150);
        Site->show();
        Drain();
    }
    void TearDown() override
    {
        // The site goes while the global lists still exist; these are then finalized in the
        // reverse of the order SetUp made them.
        delete Site;
        FinalizeActionHistory();
        FinalizeDesignerList();
        FinalizeGhostList();
        vcl::UnRegisterClass(TFailingRect::StaticClassInfo());
        vcl::UnRegisterClass(TTestRect::StaticClassInfo());
        ApplicationFixture::TearDown();
    }

    TTestRect* AddRect(const vcl::TRect& r, vcl::TColor color = vcl::clRed, int layerGroup = 0)
    {
        auto* rect = new TTestRect(Site);
        rect->SetRect(r);
        rect->SetColor(color);
        rect->SetLayerGroup(layerGroup);
        // Added last, so the site receives the rectangle with its bounds, colour and layer group
        // already set.
        Site->AddObject(rect);
        return rect;
    }

    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent event(type, QPointF(p), Site->mapToGlobal(QPointF(p)), button, buttons, modifiers);
        // Delivered directly and not queued: the site has handled the event when this returns, and
        // the test can check the result on its next line.
        QApplication::sendEvent(Site, &event);
    }
    void Press(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Send(QEvent::MouseButtonPress, p, button, button, modifiers);
    }
    void DoublePress(QPoint p)
    {
        // Sends the double-click event alone; the press and release that precede it with a real
        // mouse are left to the test.
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    }
    void Move(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // No button causes a move, but the left one is reported as held, which makes it a drag and
        // not a hover.
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, modifiers);
    }
    void Release(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 Qt::MouseButton button = Qt::LeftButton)
    {
        // The button is named as the cause but is no longer among those held.
        Send(QEvent::MouseButtonRelease, p, button, Qt::NoButton, modifiers);
    }
    void Click(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton)
    {
        Press(p, modifiers, button);
        Release(p, modifiers, button);
    }
    // The site as the screen shows it now.
    QImage Shot()
    {
        // Paints at once without waiting for the event loop, so changes still pending are in the
        // picture.
        Site->repaint();
        return Site->grab().toImage();
    }
    int PivotCount() const
    {
        int n = 0;
        // Handles are child controls of the site, so they are told from its other controls by
        // type.
        for (int i = 0; i < Site->ControlCount(); ++i)
            if (dynamic_cast<TPivot*>(Site->Controls(i)))
                ++n;
        return n;
    }

    TDrawSite* Site = nullptr;
    TTestDesigner* Designer = nullptr;
    // Messages in the order they arrived; empty when nothing was raised.
    std::vector<QString> Reported;
};
