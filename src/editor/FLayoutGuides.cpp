// The layout editor's move modes, grid and guides: the strip under the tool bar, the
// guide bar and grid commands, guide drags from the rulers and on the site, the size
// cursor over a guide and the ruler markers.

#include "editor/FLayout.h"

#include "editor/FGrid.h"
#include "editor/FMain.h"
#include "editor/properties/PropertyDialogServices.h"

#include "controls/UFillImage.h"
#include "imaging/UImagePack.h"
#include "controls/URuler.h"
#include "controls/USpinEdit.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/draw/UMoveGhost.h"
#include "document/label/ULabelData.h"
#include "foundation/UAppFrame.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HintWindow.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Shape.h"
#include "platform/ui/SpeedButton.h"
#include "platform/core/StringList.h"
#include "platform/ui/BitBtn.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QMouseEvent>

namespace {

// Lets the user choose how objects move and lets guides be placed with the mouse. Grid and guides
// live in the document, so changing them marks it modified, while the other move options sit in
// MoveSettings; SyncMoveControls brings the controls back into line with both. A guide drag starts
// from a ruler or from a guide on the site and lasts while FGuideIndex is 0 or more. During it the
// mouse events go to GuideDragMove and GuideDragEnd, and EndGuideDrag cleans up whether the guide
// was dropped or cancelled.
const QString SettingCategory = QStringLiteral("設定");
// A guide is caught within this many device pixels.
constexpr int GuideCatchPixels = 2;
// The step box's angles by its items 1 to 3.
constexpr int StepAngles[] = {6, 30, 45};
constexpr vcl::TColor GuideLineColor = 0xFF0000;

// Looked up again on each call, so the handlers below follow the document the main form holds at
// that moment. A document must exist by then.
TGuide& Guides() { return *frmMain->Document()->Guide(); }
TGrid& Grid() { return *frmMain->Document()->Grid(); }

} // namespace

// ActionList1 has to exist already; CreateActions makes it before calling this.
void TfrmLayout::CreateGuideActions()
{
    // The member is passed by reference and filled here, so the handlers set after each call can
    // reach the action through it.
    const auto newAction = [this](vcl::TAction*& action, const QString& name, const QString& caption) {
        action = new vcl::TAction(this);
        action->SetName(name);
        action->SetCaption(caption);
        action->SetCategory(SettingCategory);
        action->SetActionList(ActionList1);
    };
    newAction(actGuideBar, QStringLiteral("actGuideBar"), QStringLiteral("ガイドバーに吸着(&B)"));
    actGuideBar->OnExecute = [this](vcl::TObject*) { GuideBarExecute(); };
    // The check mark is read from the document, so it also follows changes made elsewhere, such as
    // by a guide drag that turns the guides on.
    actGuideBar->OnUpdate = [this](vcl::TObject*) { actGuideBar->SetChecked(Guides().Enabled()); };
    newAction(actSnapToGrid, QStringLiteral("actSnapToGrid"), QStringLiteral("グリッドに吸着(&R)"));
    actSnapToGrid->OnExecute = [this](vcl::TObject*) {
        // Switches the snapping alone and leaves the grid's visibility as it is, unlike
        // MoveModeChange, which sets both.
        Grid().SetEnabled(!Grid().Enabled());
        frmMain->Document()->SetModified(true);
        DrawSite1->update();
    };
    actSnapToGrid->OnUpdate = [this](vcl::TObject*) { actSnapToGrid->SetChecked(Grid().Enabled()); };
    newAction(actGrid, QStringLiteral("actGrid"), QStringLiteral("グリッド設定(&G)..."));
    actGrid->OnExecute = [this](vcl::TObject*) { GridExecute(); };
}

// Builds the mode box and a notebook with one page per mode. Box item and page share an index: 0
// normal, 1 grid, 2 circle. MoveModeChange and SyncMoveControls rely on that order. The strip
// fimgUnderToolBar must exist, as it is the parent.
void TfrmLayout::CreateMoveStrip(int left)
{
    cmbMoveMode = new vcl::TComboBox(this);
    cmbMoveMode->SetName(QStringLiteral("cmbMoveMode"));
    cmbMoveMode->setParent(fimgUnderToolBar);
    cmbMoveMode->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    for (const char* item : {"通常移動", "グリッドに沿う", "円周に沿う"})
        cmbMoveMode->Items()->Add(QString::fromUtf8(item));
    cmbMoveMode->setGeometry(left, 1, 110, 22);
    // Chosen before OnChange is attached, so MoveModeChange cannot run while the notebook is still
    // missing.
    cmbMoveMode->SetItemIndex(0);
    cmbMoveMode->OnChange = [this](vcl::TObject*) { MoveModeChange(cmbMoveMode->ItemIndex()); };
    // The box is 110 wide and a gap of 6 follows: a left of 76 puts the notebook at 192.
    left += 116;

    Notebook1 = new vcl::TNotebook(this);
    Notebook1->SetName(QStringLiteral("Notebook1"));
    Notebook1->setParent(fimgUnderToolBar);
    Notebook1->setGeometry(left, 0, 420, 24);
    vcl::TStringList pages;
    for (const char* page : {"Normal", "Grid", "Circumeference"})
        pages.Add(QString::fromLatin1(page));
    Notebook1->SetPages(&pages);
    Notebook1->SetActivePage(QStringLiteral("Normal"));

    // A check button with its label; a click on the label clicks the button.
    const auto checkButton = [this](vcl::TSpeedButton*& button, const QString& name, QWidget* page, int x,
                                    const QString& caption, const QString& hint) {
        button = new vcl::TSpeedButton(this);
        button->SetName(name);
        button->setParent(page);
        button->setGeometry(x, 3, 18, 18);
        button->SetFlat(true);
        // Together with a group index of its own, given after the call, this makes the button work
        // as a check box: one click presses it, the next releases it.
        button->SetAllowAllUp(true);
        button->SetHint(hint);
        SetPackGlyph(button, frmMain->ipCheck, 0, 4);
        auto* label = new vcl::TLabel(this);
        label->setParent(page);
        label->SetCaption(caption);
        label->setGeometry(x + 20, 5, 90, 16);
        // The button parameter refers to a member, so the label's handler keeps the pointer itself
        // and not the reference.
        vcl::TSpeedButton* target = button;
        label->OnClick = [target](vcl::TObject*) { TfrmLayout::ClickButton(target); };
        // Returns where the next control can start, behind button, caption and a gap: at 112 with
        // a caption 48 wide that is 112 + 20 + 48 + 12 = 192.
        return x + 20 + label->fontMetrics().horizontalAdvance(caption) + 12;
    };
    QWidget* normal = Notebook1->Page(0);
    int x = checkButton(btnParallel, QStringLiteral("btnParallel"), normal, 0, QStringLiteral("水平・垂直移動"),
                        QStringLiteral("チェックするとオブジェクトは水平・垂直方向にのみ移動できます"));
    checkButton(btnRotateMove, QStringLiteral("btnRotateMove"), normal, x, QStringLiteral("回転移動"), QString());
    btnParallel->SetGroupIndex(50);
    btnRotateMove->SetGroupIndex(51);
    btnParallel->OnClick = [this](vcl::TObject*) { MoveSettings.Parallel = btnParallel->Down(); };
    // The normal page and the grid page each have a rotate button for the one RotateMove setting,
    // so a click on either sets the other to match.
    const auto rotateMove = [this](vcl::TSpeedButton* clicked, vcl::TSpeedButton* other) {
        MoveSettings.RotateMove = clicked->Down();
        other->SetDown(clicked->Down());
        DrawSite1->update();
    };
    btnRotateMove->OnClick = [this, rotateMove](vcl::TObject*) { rotateMove(btnRotateMove, btnRotateMove2); };

    QWidget* grid = Notebook1->Page(1);
    seGridSize = new TExSpinEdit(this);
    seGridSize->SetName(QStringLiteral("seGridSize"));
    seGridSize->setParent(grid);
    seGridSize->setGeometry(0, 1, 56, 22);
    seGridSize->SetHint(QStringLiteral("グリッドの升目の大きさを指定します"));
    // The value is held in tenths of a millimetre and shown divided by 10: the range 10 to 1000
    // reads as 1 to 100 mm, in steps of 1 mm.
    seGridSize->SetValueRatio(10);
    seGridSize->SetDisplayFormat(QStringLiteral("%g"));
    seGridSize->SetMinValue(10);
    seGridSize->SetMaxValue(1000);
    seGridSize->SetIncrement(10);
    seGridSize->OnChange = [this](vcl::TObject*) {
        // SyncMoveControls writes to this box with the flag set, and that must not count as an
        // edit. Text that is no valid number yet is passed over until it becomes one.
        if (FMoveModeChanging || seGridSize->IsInvalidValue())
            return;
        if (Grid().Size() == seGridSize->Value())
            return;
        Grid().SetSize(seGridSize->Value());
        frmMain->Document()->SetModified(true);
        DrawSite1->update();
    };
    auto* unit = new vcl::TLabel(this);
    unit->setParent(grid);
    unit->SetCaption(QStringLiteral("mm間隔"));
    unit->setGeometry(60, 5, 50, 16);
    x = checkButton(btnDotGrid, QStringLiteral("btnDotGrid"), grid, 112, QStringLiteral("点で表示"), QString());
    checkButton(btnRotateMove2, QStringLiteral("btnRotateMove2"), grid, x, QStringLiteral("回転移動"), QString());
    btnDotGrid->SetGroupIndex(52);
    btnRotateMove2->SetGroupIndex(53);
    btnDotGrid->OnClick = [this](vcl::TObject*) {
        // The button stands for dots and the grid stores lines, hence the negation here and in
        // SyncMoveControls.
        Grid().SetLineShape(!btnDotGrid->Down());
        frmMain->Document()->SetModified(true);
        DrawSite1->update();
    };
    btnRotateMove2->OnClick = [this, rotateMove](vcl::TObject*) { rotateMove(btnRotateMove2, btnRotateMove); };

    QWidget* circle = Notebook1->Page(2);
    auto* step = new vcl::TLabel(this);
    step->setParent(circle);
    step->SetCaption(QStringLiteral("ステップ移動"));
    step->setGeometry(0, 5, 70, 16);
    btnCircumePhased = new vcl::TSpeedButton(this);
    btnCircumePhased->SetName(QStringLiteral("btnCircumePhased"));
    btnCircumePhased->setParent(circle);
    btnCircumePhased->setGeometry(72, 3, 18, 18);
    btnCircumePhased->SetFlat(true);
    // Takes no clicks: the step is chosen in the box beside it, and SyncMoveControls derives
    // CircumPhased from that choice.
    btnCircumePhased->SetEnabled(false);
    SetPackGlyph(btnCircumePhased, frmMain->ipCheck, 0, 4);
    cmbPhasedStep = new vcl::TComboBox(this);
    cmbPhasedStep->SetName(QStringLiteral("cmbPhasedStep"));
    cmbPhasedStep->setParent(circle);
    cmbPhasedStep->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbPhasedStep->SetHint(QStringLiteral("オブジェクトの回転の角度を指定します"));
    // Items 1 to 3 must stay in the order of StepAngles. The box gets no change handler here;
    // SyncMoveControls picks the choice up on its next run.
    for (const char* item : {"ステップなし", "60ステップ(6度)", "12ステップ(30度)", "8ステップ(45度)"})
        cmbPhasedStep->Items()->Add(QString::fromUtf8(item));
    cmbPhasedStep->setGeometry(94, 1, 130, 22);
    checkButton(btnRotateObject, QStringLiteral("btnRotateObject"), circle, 232, QStringLiteral("回転移動"), QString());
    btnRotateObject->SetGroupIndex(54);
    btnRotateObject->OnClick = [this](vcl::TObject*) { MoveSettings.CircumRotate = btnRotateObject->Down(); };
}

void TfrmLayout::CreateRulerMarkers()
{
    const auto marker = [this](vcl::TShape*& shape, const QString& name, TRuler* ruler) {
        shape = new vcl::TShape(this);
        shape->SetName(name);
        shape->setParent(ruler);
        shape->SetPenColor(GuideLineColor);
        shape->SetBrushColor(GuideLineColor);
        // A marker lies on top of its ruler and receives the clicks made there, so it is watched
        // as well; RulerMouseEvent treats shpLeft like the vertical ruler.
        shape->installEventFilter(this);
        ruler->installEventFilter(this);
    };
    marker(shpTop, QStringLiteral("shpTop"), rlrHorizontal);
    shpTop->setGeometry(0, 0, 1, rlrHorizontal->height());
    marker(shpLeft, QStringLiteral("shpLeft"), rlrVertical);
    shpLeft->setGeometry(0, 0, rlrVertical->width(), 1);
    DrawSite1->installEventFilter(this);
    FillImage8->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held, and neither the ruler
    // markers nor the size cursor would follow a free pointer.
    DrawSite1->setMouseTracking(true);
    FillImage8->setMouseTracking(true);
    DrawSite1->OnMouseDown = [this](vcl::TObject*, vcl::TMouseButton button, vcl::TShiftState, int x, int y) {
        int guide = -1;
        // A guide can be picked up only while the ghost list is at its rubber band, so a press
        // made for another kind of ghost does not grab a guide by accident.
        if (button == vcl::TMouseButton::mbLeft && GhostList && GhostList->IsRubberBand() && GuideAt({x, y}, guide))
            StartGuideDrag(guide);
    };
    // A drag that ends with nothing selected shows the defaults again.
    DrawSite1->OnMouseUp = [this](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) {
        TDOList selected;
        DrawSite1->GetObjects(selected, true);
        if (selected.Count() == 0)
            ShowToolStyle(FDefaultStyle);
    };
}

// Makes one mode current in the settings, the grid and the strip. Grid and circle exclude each
// other: index 1 turns the grid on and the circle off, 2 does the reverse, and 0 turns both off.
void TfrmLayout::MoveModeChange(int index)
{
    if (FMoveModeChanging)
        return;
    // Setting the box may fire its change handler, which leads back here; the flag ends that
    // second call at once, and the guard lowers it again on leaving.
    FMoveModeChanging = true;
    const auto done = qScopeGuard([this] { FMoveModeChanging = false; });
    cmbMoveMode->SetItemIndex(index);
    MoveSettings.CircumMove = index == 2;
    // Compared before the grid is changed, so the document is marked only for a real difference:
    // going from normal to circle with the grid off and hidden leaves it unmarked.
    if (Grid().Enabled() != (index == 1) || Grid().Visible() != (index == 1))
        frmMain->Document()->SetModified(true);
    Grid().SetEnabled(index == 1);
    Grid().SetVisible(index == 1);
    // Parallel movement is dropped on entering the grid mode and not brought back on leaving it.
    if (index == 1)
        MoveSettings.Parallel = false;
    Notebook1->SetPageIndex(std::clamp(index, 0, 2));
    DrawSite1->update();
}

// Shows the current settings in the strip, and may be called before the strip exists. The step box
// also works the other way: its choice goes into MoveSettings first.
void TfrmLayout::SyncMoveControls()
{
    if (!cmbMoveMode)
        return;
    FMoveModeChanging = true;
    const auto done = qScopeGuard([this] { FMoveModeChanging = false; });
    auto* combo = cmbMoveMode->findChild<QComboBox*>();
    // While the list of the mode box is open, box and page are left alone, so a refresh does not
    // disturb the user's choosing.
    if (!combo || !combo->view()->isVisible()) {
        // The circle mode wins should the grid be enabled as well.
        const int mode = MoveSettings.CircumMove ? 2 : Grid().Enabled() ? 1 : 0;
        if (cmbMoveMode->ItemIndex() != mode)
            cmbMoveMode->SetItemIndex(mode);
        if (Notebook1->PageIndex() != mode)
            Notebook1->SetPageIndex(mode);
    }
    btnParallel->SetDown(MoveSettings.Parallel);
    btnRotateMove->SetDown(MoveSettings.RotateMove);
    btnRotateMove2->SetDown(MoveSettings.RotateMove);
    btnRotateObject->SetDown(MoveSettings.CircumRotate);
    btnDotGrid->SetDown(!Grid().LineShape());
    // A size being typed is not overwritten, as long as the box has the focus.
    if (!seGridSize->hasFocus() && seGridSize->Value() != Grid().Size())
        seGridSize->SetValue(Grid().Size());
    const int chosen = cmbPhasedStep->ItemIndex();
    if (chosen >= 0) {
        MoveSettings.CircumPhased = chosen != 0;
        // Item 2, for example, gives StepAngles[1], which is 30 degrees.
        if (chosen >= 1 && chosen <= 3)
            MoveSettings.PhaseAngle = StepAngles[chosen - 1];
    }
    // Stays -1 if the angle is none of the three, and the box then keeps its state. After a choice
    // was taken over above, shown equals chosen, so this matters when nothing is chosen yet: a
    // phased angle of 45 then selects item 3.
    int shown = -1;
    if (!MoveSettings.CircumPhased)
        shown = 0;
    else
        for (int i = 0; i < 3; ++i)
            if (MoveSettings.PhaseAngle == StepAngles[i])
                shown = i + 1;
    if (shown >= 0 && shown != chosen)
        cmbPhasedStep->SetItemIndex(shown);
    btnCircumePhased->SetDown(MoveSettings.CircumPhased);
}

void TfrmLayout::GuideBarExecute()
{
    TGuide& guides = Guides();
    guides.SetEnabled(!guides.Enabled());
    guides.SetVisible(guides.Enabled());
    // Switching on an empty guide bar would show nothing, so it starts with two guides through the
    // middle. The coordinate that is not 0 gives the direction: on a face 500 high, slot 0 gets a
    // horizontal guide at Y 250.
    if (guides.Enabled() && guides.IsEmpty()) {
        guides.SetPos(0, vcl::TPoint{0, DrawSite1->LogHeight() / 2});
        guides.SetPos(1, vcl::TPoint{DrawSite1->LogWidth() / 2, 0});
        guides.SetVisible(true);
    }
    frmMain->Document()->SetModified(true);
    DrawSite1->update();
}

void TfrmLayout::GridExecute()
{
    TfrmGrid dialog(this);
    dialog.AfterConstruction();
    dialog.SetGrid(Grid());
    if (dialog.ShowModal() != vcl::mrOk)
        return;
    // The old values are kept for comparison, so that confirming the dialog without a change does
    // not mark the document modified.
    TGrid before;
    before.Assign(&Grid());
    dialog.GetGrid(Grid());
    if (before.Size() != Grid().Size() || before.Enabled() != Grid().Enabled()
        || before.Visible() != Grid().Visible() || before.LineShape() != Grid().LineShape())
        frmMain->Document()->SetModified(true);
    DrawSite1->update();
}

void TfrmLayout::StartNewGuide(bool vertical)
{
    TGuide& guides = Guides();
    const int index = guides.GetFreeIndex();
    if (index < 0) {
        AppMessageBox(QStringLiteral("ガイドは%1本までです").arg(guides.Count()), {vcl::TBitBtnKind::bkOK}, 0, 0);
        return;
    }
    // Both coordinates at 0 would mean a free slot. The -1 occupies the slot and fixes the
    // direction while still lying outside the face.
    guides.SetPos(index, vertical ? vcl::TPoint{-1, 0} : vcl::TPoint{0, -1});
    // Tells CancelGuideDrag to free the slot again, which it must not do for a guide that was
    // there before.
    FNewGuide = true;
    StartGuideDrag(index);
}

void TfrmLayout::StartGuideDrag(int index)
{
    FGuideIndex = index;
    // With the mouse grabbed, moves and the release reach the site even when the pointer is off
    // it, as at the start of a drag from a ruler.
    DrawSite1->grabMouse();
    if (GhostList)
        GhostList->CancelDrag();
    FGuideHint = new vcl::THintWindow(this);
    // The hint and the line live for one drag; EndGuideDrag deletes both.
    FGuideLine = new vcl::TShape(nullptr);
    FGuideLine->setParent(DrawSite1);
    FGuideLine->SetPenColor(GuideLineColor);
    FGuideLine->SetBrushColor(GuideLineColor);
    const vcl::TPoint pos = Guides().GetPos(index);
    const vcl::TPoint device = DrawSite1->LogToDev(pos);
    if (pos.X != 0)
        FGuideLine->setGeometry(device.X, 0, 1, DrawSite1->height());
    else
        FGuideLine->setGeometry(0, device.Y, DrawSite1->width(), 1);
    FGuideLine->show();
    FGuideHint->SetCaption(GuideHintText(pos));
    FGuideHint->show();
}

// Turns a pointer position into a guide position: the coordinate across the guide's direction is
// kept, the other is 0. Positions snap to whole millimetres unless Shift is held.
vcl::TPoint TfrmLayout::GuideDragPos(const QPoint& sitePoint, Qt::KeyboardModifiers modifiers) const
{
    vcl::TPoint p = DrawSite1->DevToLog(vcl::TPoint{sitePoint.x(), sitePoint.y()});
    // Read from the stored guide, since the dragged position may itself reach 0 and would then no
    // longer tell the direction.
    const bool vertical = Guides().GetPos(FGuideIndex).X != 0;
    if (vertical)
        p.Y = 0;
    else
        p.X = 0;
    if (!(modifiers & Qt::ShiftModifier)) {
        // Rounds to the nearest ten, halves away from zero: 124 gives 120, 125 gives 130, -15
        // gives -20. Negative values are mirrored first because integer division cuts toward zero.
        const auto round = [](int v) { return v >= 0 ? (v + 5) / 10 * 10 : -((-v + 5) / 10 * 10); };
        p.X = round(p.X);
        p.Y = round(p.Y);
    }
    return p;
}

QString TfrmLayout::GuideHintText(const vcl::TPoint& pos) const
{
    const vcl::TRect face{0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()};
    // A guide at 0 leaves its slot empty: it counts as outside the face.
    const bool vertical = FGuideIndex >= 0 ? Guides().GetPos(FGuideIndex).X != 0 : pos.X != 0;
    const int at = vertical ? pos.X : pos.Y;
    // Off the face the hint announces that the guide will be deleted. Otherwise it gives the
    // distances to both edges: X 300 on a face 1000 wide is 300 from the left and 700 from the
    // right.
    if (at == 0 || !TGuide::IsPosInRect(vertical ? vcl::TPoint{pos.X, 0} : vcl::TPoint{0, pos.Y}, face))
        return QStringLiteral("ｶﾞｲﾄﾞ削除");
    if (vertical)
        return QStringLiteral("左から%1 右から%2").arg(MillimetreText(pos.X), MillimetreText(face.Right - pos.X));
    return QStringLiteral("上から%1 下から%2").arg(MillimetreText(pos.Y), MillimetreText(face.Bottom - pos.Y));
}

// Moves just the hint and the line. The stored guide stays put until GuideDragEnd, so a cancelled
// drag has nothing to restore for an existing guide.
void TfrmLayout::GuideDragMove(const QPoint& sitePoint, Qt::KeyboardModifiers modifiers)
{
    const vcl::TPoint pos = GuideDragPos(sitePoint, modifiers);
    const QString text = GuideHintText(pos);
    FGuideHint->SetCaption(text);
    const QPoint screen = DrawSite1->mapToGlobal(sitePoint);
    FGuideHint->move(screen.x() - FGuideHint->width() / 2, screen.y() - FGuideHint->height());
    const vcl::TPoint device = DrawSite1->LogToDev(pos);
    if (pos.X != 0 || Guides().GetPos(FGuideIndex).X != 0)
        FGuideLine->move(device.X, 0);
    else
        FGuideLine->move(0, device.Y);
}

void TfrmLayout::GuideDragEnd(const QPoint& sitePoint, Qt::KeyboardModifiers modifiers)
{
    TGuide& guides = Guides();
    vcl::TPoint pos = GuideDragPos(sitePoint, modifiers);
    // A guide released at 0 would read as an empty slot.
    if (pos.X == 0 && pos.Y == 0)
        pos = guides.GetPos(FGuideIndex).X != 0 ? vcl::TPoint{-1, 0} : vcl::TPoint{0, -1};
    // Needs FGuideIndex, which EndGuideDrag resets, so the guide is stored before the drag is
    // closed.
    guides.SetPos(FGuideIndex, pos);
    guides.SetEnabled(true);
    guides.ClipToRect(vcl::TRect{0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()});
    // Read back after the clipping, not taken to be true, so visibility follows whatever state the
    // guides are in by then.
    guides.SetVisible(guides.Enabled());
    frmMain->Document()->SetModified(true);
    FNewGuide = false;
    EndGuideDrag();
    DrawSite1->update();
}

void TfrmLayout::CancelGuideDrag()
{
    if (FGuideIndex < 0)
        return;
    // A new guide that was never placed gives its slot back.
    if (FNewGuide)
        Guides().SetPos(FGuideIndex, vcl::TPoint{0, 0});
    FNewGuide = false;
    EndGuideDrag();
    DrawSite1->update();
}

void TfrmLayout::EndGuideDrag()
{
    FGuideIndex = -1;
    // The grab is released only if the site holds it, so one taken by another widget stays
    // untouched.
    if (QWidget::mouseGrabber() == DrawSite1)
        DrawSite1->releaseMouse();
    delete FGuideHint;
    FGuideHint = nullptr;
    delete FGuideLine;
    FGuideLine = nullptr;
}

bool TfrmLayout::GuideAt(const QPoint& sitePoint, int& index)
{
    if (!DrawSite1->rect().contains(sitePoint))
        return false;
    const vcl::TPoint p = DrawSite1->DevToLog(vcl::TPoint{sitePoint.x(), sitePoint.y()});
    // The catch distance is fixed in pixels and converted at the current scale. Strongly
    // magnified, two pixels may come to 0 units, so at least 1 is used.
    const int tolerance = DrawSite1->GetScaler()->DevToLog(*DrawSite1->Canvas(), vcl::TPoint{GuideCatchPixels, 0}).X;
    index = Guides().FindGuide(p.X, p.Y, std::max(tolerance, 1));
    return index >= 0;
}

void TfrmLayout::MoveRulerMarkers(const QPoint& globalPoint)
{
    const QPoint local = DrawSite1->mapFromGlobal(globalPoint);
    vcl::TPoint p = DrawSite1->DevToLog(vcl::TPoint{local.x(), local.y()});
    // The markers stop at the edges of the face: a pointer left of it puts the top marker at X 0.
    // The clamped point then goes through screen coordinates, as site and rulers each count from
    // their own corner.
    p.X = std::clamp(p.X, 0, DrawSite1->LogWidth());
    p.Y = std::clamp(p.Y, 0, DrawSite1->LogHeight());
    const vcl::TPoint device = DrawSite1->LogToDev(p);
    const QPoint screen = DrawSite1->mapToGlobal(QPoint(device.X, device.Y));
    shpTop->move(rlrHorizontal->mapFromGlobal(screen).x(), 0);
    shpLeft->move(0, rlrVertical->mapFromGlobal(screen).y());
}

// Expects mouse events only, as the cast is unchecked. True means the event is used up, false lets
// it go on to the widget.
bool TfrmLayout::SiteMouseEvent(QEvent* event)
{
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Taken from the global position, because RulerMouseEvent also passes on events whose local
    // coordinates belong to a ruler or marker.
    const QPoint sitePoint = DrawSite1->mapFromGlobal(mouse->globalPosition().toPoint());
    if (FGuideIndex >= 0) {
        if (event->type() == QEvent::MouseMove) {
            GuideDragMove(sitePoint, mouse->modifiers());
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            GuideDragEnd(sitePoint, mouse->modifiers());
            return true;
        }
        return event->type() == QEvent::MouseButtonPress;
    }
    if (event->type() == QEvent::MouseMove) {
        MoveRulerMarkers(mouse->globalPosition().toPoint());
        int guide = -1;
        // With the left button held the guide cursor is not offered, as something may be being
        // dragged. Away from a guide only the two size cursors are reset, so cursors set for other
        // reasons survive.
        if (!(mouse->buttons() & Qt::LeftButton) && GuideAt(sitePoint, guide))
            DrawSite1->SetCursor(Guides().GetPos(guide).X != 0 ? vcl::crSizeWE : vcl::crSizeNS);
        else if (DrawSite1->Cursor() == vcl::crSizeWE || DrawSite1->Cursor() == vcl::crSizeNS)
            DrawSite1->SetCursor(vcl::crDefault);
    }
    return false;
}

bool TfrmLayout::RulerMouseEvent(QObject* watched, QEvent* event)
{
    // A drag in progress has priority, so its moves and release work over the rulers too.
    if (FGuideIndex >= 0)
        return SiteMouseEvent(event);
    if (event->type() != QEvent::MouseButtonPress
        || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return false;
    // The vertical ruler yields vertical guides, the horizontal one horizontal guides.
    StartNewGuide(watched == rlrVertical || watched == shpLeft);
    return true;
}
