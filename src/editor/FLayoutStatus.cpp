// The layout editor's status bar, idle step, keys and the mouse round the site.

#include "editor/FLayout.h"

#include "editor/FMain.h"

#include "controls/URuler.h"
#include "controls/UScaleScrollBox.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/label/ULabelData.h"
#include "document/draw/ULabelObject.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/StatusBar.h"

#include <QApplication>
#include <QCursor>

#include <cstdlib>

namespace {

// The values are panel positions, so their order must match the order of the panels in the status
// bar.
enum StatusPanel { spMouse, spBounds, spLocked, spNoPrint, spScale, spSheet };

// A bar with fewer panels than the enum drops the text for those it lacks.
void SetPanelText(vcl::TStatusBar& bar, int index, const QString& text)
{
    if (index < bar.Panels()->Count())
        bar.Panels()->Items(index)->SetText(text);
}

} // namespace

// The sign is written separately because integer division would lose it: -5 gives a magnitude of 5
// and the text "-0.5mm", while 1234 gives "123.4mm". Widening to 64 bits first lets even the
// smallest int be negated.
QString TfrmLayout::MillimetreText(int tenthsOfMillimetre)
{
    const int64_t value = tenthsOfMillimetre;
    const int64_t magnitude = std::abs(value);
    return QStringLiteral("%1%2.%3mm")
        .arg(value < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10)
        .arg(magnitude % 10);
}

void TfrmLayout::UpdateStatusBar()
{
    if (!FStatusBar)
        return;
    vcl::TStatusBar& bar = *FStatusBar;
    // The position comes from the global cursor, not from a mouse event, so the panel also follows
    // the mouse outside the site, where coordinates may be negative.
    const QPoint mouse = DrawSite1->mapFromGlobal(QCursor::pos());
    const vcl::TPoint at = DrawSite1->DevToLog(vcl::TPoint{mouse.x(), mouse.y()});
    SetPanelText(bar, spMouse, QStringLiteral("ﾏｳｽ(%1,%2)").arg(MillimetreText(at.X), MillimetreText(at.Y)));

    TDOList selected;
    DrawSite1->GetObjects(selected, true);
    // With several objects selected, the bounds and both flags describe only the first in the
    // list.
    TDrawObject* top = selected.Count() > 0 ? selected.Items(0) : nullptr;
    QString bounds;
    if (vcl::TIntf<IDOLogRect> logRect = GetCapability<IDOLogRect>(top)) {
        vcl::TRect r;
        logRect->GetLogRect(r);
        bounds = QStringLiteral("位置(%1,%2),ｻｲｽﾞ(%3,%4)")
                     .arg(MillimetreText(r.Left), MillimetreText(r.Top), MillimetreText(r.Right - r.Left),
                          MillimetreText(r.Bottom - r.Top));
    }
    SetPanelText(bar, spBounds, bounds);
    // The cast gives null for an empty selection and for objects that aren't labels, which blanks
    // both flag panels.
    auto* label = dynamic_cast<TLabelObject*>(top);
    SetPanelText(bar, spLocked, label && !label->Movable() ? QStringLiteral("固定") : QString());
    SetPanelText(bar, spNoPrint, label && label->DontPrint() ? QStringLiteral("印刷しない") : QString());
    SetPanelText(bar, spScale, QStringLiteral("%1%").arg(Scale()));
    SetPanelText(bar, spSheet, frmMain->Document()->SheetName());
}

// Polls state instead of reacting to events, so whatever it calls runs again on each idle pass and
// should stay cheap. The pivots are brought up to date first, before the status bar and tool bar
// read the selection.
void TfrmLayout::IdleStep()
{
    if (DrawSite1->PivotsDirty())
        DrawSite1->UpdatePivots();
    UpdateStatusBar();
    SyncToolStyle();
    // With no ghosts pending, no object is being placed, so the select button goes down again and
    // the cursor returns to default.
    if (!GhostList || GhostList->Count() == 0) {
        // The size cursor over a guide stays.
        int guide = -1;
        if (!GuideAt(DrawSite1->mapFromGlobal(QCursor::pos()), guide))
            DrawSite1->SetCursor(vcl::crDefault);
        btnSelect->SetDown(true);
    }
}

void TfrmLayout::ActionListUpdate(vcl::TBasicAction*, bool& handled)
{
    // Behind a modal dialog the actions keep the state they had. A modal window up is the
    // active one, and Qt knows it at once, before the window system activates it.
    handled = QApplication::activeModalWidget() != nullptr;
    if (!handled)
        SyncMoveControls();
}

// Setting the key to zero marks it as used. Enter moves the focus to the scroll box, for instance
// out of a font box, after which ShowToolStyle may write to those boxes again.
void TfrmLayout::FormKeyPress(vcl::TObject*, QChar& key)
{
    if (key == QChar(0x1B)) {
        actSelectTool->Execute();
        btnSelect->SetDown(true);
        key = QChar(0);
    } else if (key == QChar(0x0D)) {
        ExScrollBox1->setFocus();
        key = QChar(0);
    }
}

void TfrmLayout::ShadowClick(vcl::TObject*)
{
    DrawSite1->SelectAll(false);
}

// Offsets and scales are copied from the current positions and zoom, so this has to run again
// after either changes.
void TfrmLayout::AdjustRulers(vcl::TObject*)
{
    rlrHorizontal->SetRulerOffset(ExScrollBox1->x() + DrawSite1->x());
    rlrVertical->SetRulerOffset(DrawSite1->y());
    rlrHorizontal->SetScale(Scale());
    rlrVertical->SetScale(Scale());
}
