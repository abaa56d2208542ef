// The layout editor's commands on the selection: grouping, alignment to each other,
// placement on the face, splitting a text, arrow moves and the field texts.

#include "editor/FLayout.h"

#include "editor/FAlign.h"
#include "editor/FLocation.h"
#include "editor/FMain.h"
#include "editor/properties/FField.h"
#include "editor/properties/FProduct.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDSAction.h"
#include "document/draw/UDSOperation.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/ULabelObject.h"
#include "document/draw/UMoveGhost.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULOText.h"
#include "document/text/UTextUtil.h"
#include "platform/graphics/Region.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/ShortCut.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds the operations and actions that work on the objects of the drawing site, and holds the
// code that does their work. A menu action runs an operation on DrawSite1; the operation gathers
// an ObjectList, which OnMakeList may trim, and then OnExecute handles the whole list or
// OnEachObject one object at a time. Where a command has variants, the choice travels in the
// operation's Tag, so Tag must be set before Execute. AlignSelection reads the list of DSOAlign
// and so belongs inside a run of that operation. Arrow keys take a shorter path and move the
// selected objects directly.
const QString ObjectCategory = QStringLiteral("オブジェクト");
// Arrow keys move by one millimetre, or by 0.1 mm with Shift.
constexpr int ArrowStep = 10;

// A missing IDOEncloseBounds is no error here: the interface comes back null and r is returned as
// it was constructed.
vcl::TRect EncloseBounds(TDrawObject* obj)
{
    vcl::TRect r;
    if (vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(obj))
        bounds->GetEncloseBounds(r);
    return r;
}

// Whole-number halves: a span from 0 to 5 has its centre at 2.
int CentreX(const vcl::TRect& r) { return (r.Left + r.Right) / 2; }
int CentreY(const vcl::TRect& r) { return (r.Top + r.Bottom) / 2; }

// Moves Obj by (dx, dy) as one recorded change.
void RecordedMove(TDrawObject* obj, int dx, int dy)
{
    vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(obj);
    if (!bounds)
        return;
    // The action is built before the move and committed after it, so that the two steps enclose
    // the change it has to record.
    auto action = std::make_unique<TDOChangeAction>(obj);
    bounds->MoveBy(dx, dy);
    action->SetForce(true);
    action->SetCaption(QStringLiteral("位置揃え"));
    TDOChangeAction::Commit(std::move(action), *ActionHistory);
}

// The offsets that give Objects equal gaps along one axis: Start and End of each
// object's rectangle along it, Centre to order them.
std::vector<int> EqualGapOffsets(const std::vector<vcl::TRect>& rects, const vcl::TRect& all, bool horizontal)
{
    const auto start = [horizontal](const vcl::TRect& r) { return horizontal ? r.Left : r.Top; };
    const auto extent = [horizontal](const vcl::TRect& r) {
        return horizontal ? r.Right - r.Left : r.Bottom - r.Top;
    };
    const auto centre = [horizontal](const vcl::TRect& r) { return horizontal ? CentreX(r) : CentreY(r); };
    const int n = static_cast<int>(rects.size());
    // Holds indices into rects, sorted by centre, so that the rectangles stay in the caller's
    // order and offsets can be filled by the same index.
    std::vector<int> order(rects.size());
    for (int i = 0; i < n; ++i)
        order[static_cast<size_t>(i)] = i;
    // Stable, so objects with equal centres keep their list order and the result does not vary.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return centre(rects[static_cast<size_t>(a)]) < centre(rects[static_cast<size_t>(b)]);
    });
    int total = 0;
    for (const vcl::TRect& r : rects)
        total += extent(r);
    // The free space to share out. It is negative when the objects together are longer than the
    // span, and they then overlap by equal amounts.
    const int gaps = extent(all) - total;
    std::vector<int> offsets(rects.size(), 0);
    int position = start(all);
    for (int i = 0; i < n; ++i) {
        const vcl::TRect& r = rects[static_cast<size_t>(order[static_cast<size_t>(i)])];
        // The share is computed afresh from i instead of adding up a rounded gap, so rounding
        // errors do not build up. Widths 10, 20 and 10 in a span from 0 to 100 leave 60 free: the
        // targets are 0, 10 + 30 = 40 and 30 + 60 = 90, so the last object ends at 100. The test
        // for n > 1 avoids dividing by zero.
        const int target = position + (n > 1 ? static_cast<int>(std::lround(static_cast<double>(i) * gaps / (n - 1))) : 0);
        offsets[static_cast<size_t>(order[static_cast<size_t>(i)])] = target - start(r);
        // Sums the extents alone; the gaps are added in target.
        position += extent(r);
    }
    return offsets;
}

} // namespace

// Creates the operations, then the actions that drive them. The handlers capture this and look the
// members up when they run, while the helper lambdas that set them up are needed just during this
// call.
void TfrmLayout::CreateSelectionCommands()
{
    const auto newOperation = [this](const QString& name) {
        auto* operation = new TDSOperation(this);
        operation->SetName(name);
        return operation;
    };
    // Grouping and aligning need at least two objects, so a lone one is taken off the list. The
    // operation pointer is captured by value because the handler outlives this call.
    const auto emptyWhenSingle = [](TDSOperation* operation) {
        operation->OnMakeList = [operation](vcl::TObject*) {
            if (operation->ObjectList().Count() == 1)
                operation->ObjectList().Clear();
        };
    };
    DSOGrouping = newOperation(QStringLiteral("DSOGrouping"));
    emptyWhenSingle(DSOGrouping);
    DSOGrouping->OnExecute = [this](vcl::TObject*) {
        auto* group = new TDOGroup(DrawSite1);
        group->AddObjects(DSOGrouping->ObjectList());
        group->SetCursor(vcl::crHandPoint);
        group->SetPopupMenu(popupObject);
        DrawSite1->AddObject(group);
        ActionHistory->Add(std::make_unique<TDOAddAction>(group));
        // The group is selected after DSAClear1 has run on the site, so it ends up selected
        // whatever that command does to the selection.
        DSAClear1->ExecuteTarget(DrawSite1);
        group->SetSelected(true);
    };
    DSOUnGrouping = newOperation(QStringLiteral("DSOUnGrouping"));
    DSOUnGrouping->SetTargetClassName(QStringLiteral("TDOGroup"));
    DSOUnGrouping->OnEachObject = [](vcl::TObject*, TDrawObject* obj) {
        auto* group = dynamic_cast<TDOGroup*>(obj);
        if (!group)
            return;
        group->Ungroup();
        auto remove = std::make_unique<TDODelAction>(group);
        // The raw pointer is taken before the move, since remove is null afterwards; the action
        // itself lives on in the history.
        TDODelAction* action = remove.get();
        ActionHistory->Add(std::move(remove));
        // Redo carries out the recorded removal of the group, so the first run and a later redo
        // take the same path.
        action->Redo();
    };
    DSOAlign = newOperation(QStringLiteral("DSOAlign"));
    DSOAlign->SetTargetClassName(QStringLiteral("TLabelObject"));
    emptyWhenSingle(DSOAlign);
    DSOAlign->OnExecute = [this](vcl::TObject*) {
        // The dialog opens inside the operation's run because AlignSelection works on the list
        // this run has gathered.
        TfrmAlign dialog(this);
        dialog.AfterConstruction();
        if (dialog.ShowModal() == vcl::mrOk)
            AlignSelection(dialog.Kind());
    };
    DSOAdjustPos = newOperation(QStringLiteral("DSOAdjustPos"));
    DSOAdjustPos->SetActionType(TDSOActionType::atChange);
    DSOAdjustPos->SetActionString(QStringLiteral("位置合わせ"));
    // The kind is read from Tag for each object; PlaceSelection has put it there. PlaceObject
    // creates no action of its own, unlike RecordedMove.
    DSOAdjustPos->OnEachObject = [this](vcl::TObject*, TDrawObject* obj) { PlaceObject(obj, DSOAdjustPos->Tag()); };
    DSOChangeField = newOperation(QStringLiteral("DSOChangeField"));
    // Field texts must follow the document whether they are selected or not, so the list starts
    // from more than the selection.
    DSOChangeField->SetSelectedOnly(false);
    DSOChangeField->OnMakeList = [this](vcl::TObject*) {
        TDOList& list = DSOChangeField->ObjectList();
        // Runs backwards because Delete shifts the later items down; going forwards would skip the
        // item after each deleted one.
        for (int i = list.Count() - 1; i >= 0; --i)
            if (!dynamic_cast<TLOText*>(list.Items(i)))
                list.Delete(i);
    };
    DSOChangeField->SetActionString(QStringLiteral("設定変更"));
    DSOChangeField->OnExecute = [this](vcl::TObject*) {
        // Tag 1 comes from EditCreatorInfo and refreshes both language versions; EditProductInfo
        // sets 0 for the product texts.
        const TFieldTypes kinds = DSOChangeField->Tag() == 1
                                      ? TFieldTypes{TFieldType::ftCreatorJapanese, TFieldType::ftCreatorEnglish}
                                      : TFieldTypes{TFieldType::ftProduct};
        UpdateFieldTexts(DSOChangeField->ObjectList(), *frmMain->Document(), kinds);
    };

    // Takes the member by reference, so it is already assigned when the handlers below are
    // attached to it.
    const auto newAction = [this](vcl::TAction*& action, const QString& name, const QString& caption) {
        action = new vcl::TAction(this);
        action->SetName(name);
        action->SetCaption(caption);
        action->SetActionList(ActionList1);
    };
    newAction(actGroup, QStringLiteral("actGroup"), QStringLiteral("グループ化(&G)"));
    actGroup->SetShortCut(vcl::scCtrl | 'G');
    actGroup->OnExecute = [this](vcl::TObject*) { GroupExecute(); };
    actGroup->OnUpdate = [this](vcl::TObject*) { actGroup->SetEnabled(DSOGrouping->CanExecute(DrawSite1)); };
    newAction(actUngroup, QStringLiteral("actUngroup"), QStringLiteral("グループ化解除(&N)"));
    actUngroup->SetShortCut(vcl::scCtrl | 'U');
    actUngroup->OnExecute = [this](vcl::TObject*) { UngroupExecute(); };
    actUngroup->OnUpdate = [this](vcl::TObject*) { actUngroup->SetEnabled(DSOUnGrouping->CanExecute(DrawSite1)); };
    newAction(actOrder, QStringLiteral("actOrder"), QStringLiteral("位置揃え(&O)..."));
    actOrder->OnExecute = [this](vcl::TObject*) { DSOAlign->Execute(DrawSite1); };
    actOrder->OnUpdate = [this](vcl::TObject*) { actOrder->SetEnabled(DSOAlign->CanExecute(DrawSite1)); };
    newAction(actAlign, QStringLiteral("actAlign"), QStringLiteral("位置合わせ(&A)..."));
    actAlign->OnExecute = [this](vcl::TObject*) {
        // Here the dialog comes first and the operation runs after OK, the reverse of DSOAlign,
        // because the chosen kind has to be in Tag before Execute.
        TfrmLocation dialog(this);
        dialog.AfterConstruction();
        if (dialog.ShowModal() != vcl::mrOk)
            return;
        PlaceSelection(dialog.Kind());
    };
    actAlign->OnUpdate = [this](vcl::TObject*) { actAlign->SetEnabled(DSOAdjustPos->CanExecute(DrawSite1)); };
    newAction(actCreator, QStringLiteral("actCreator"), QStringLiteral("クリエーター情報の編集(&C)..."));
    actCreator->OnExecute = [this](vcl::TObject*) { EditCreatorInfo(); };
    newAction(actProduct, QStringLiteral("actProduct"), QStringLiteral("プロダクト情報の編集(&P)..."));
    actProduct->OnExecute = [this](vcl::TObject*) { EditProductInfo(); };

    DSASeparateText = new TDrawSiteAction(this);
    DSASeparateText->SetName(QStringLiteral("DSASeparateText"));
    DSASeparateText->SetCaption(QStringLiteral("文字列の分割"));
    DSASeparateText->SetCategory(ObjectCategory);
    // "TLOText" names the class stored texts load as, so the list is cut by the C++ class.
    DSASeparateText->SetActionString(QStringLiteral("文字列の分割"));
    DSASeparateText->SetActionList(ActionList1);
    DSASeparateText->OnMakeList = [this](vcl::TObject*) {
        TDOList& list = DSASeparateText->ObjectList();
        for (int i = list.Count() - 1; i >= 0; --i) {
            auto* text = dynamic_cast<TLOText*>(list.Items(i));
            // The null test comes first and guards the call to Text. Texts of fewer than two lines
            // are dropped, which also keeps SeparateText from dividing by zero.
            if (!text || text->Text()->Count() < 2)
                list.Delete(i);
        }
    };
    DSASeparateText->OnEachObject = [this](vcl::TObject*, TDrawObject* obj) { SeparateText(obj); };

}

// The dialog is filled from the document and written back on OK alone; any other result leaves the
// document as it was.
void TfrmLayout::EditCreatorInfo()
{
    TLabelData& document = *frmMain->Document();
    TfrmField dialog(this);
    dialog.AfterConstruction();
    dialog.SetInfos(document.ProductInfo(), *document.CreatorInfoJ(), *document.CreatorInfoE());
    if (dialog.ShowModal() != vcl::mrOk)
        return;
    dialog.StoreInfos(document.ProductInfo(), *document.CreatorInfoJ(), *document.CreatorInfoE());
    // Must follow StoreInfos, since the refresh reads the new values from the document.
    DSOChangeField->SetTag(1);
    DSOChangeField->Execute(DrawSite1);
}

void TfrmLayout::EditProductInfo()
{
    TLabelData& document = *frmMain->Document();
    TfrmProduct dialog(this);
    dialog.AfterConstruction();
    dialog.SetProduct(*document.ProductInfo(), document.CreatorInfoE());
    const vcl::TModalResult result = dialog.ShowModal();
    // Yes and No both store the product data; Yes also refreshes the texts on the face. Any other
    // result changes nothing.
    if (result != vcl::mrYes && result != vcl::mrNo)
        return;
    dialog.GetProduct(*document.ProductInfo());
    if (result != vcl::mrYes)
        return;
    DSOChangeField->SetTag(0);
    DSOChangeField->Execute(DrawSite1);
}

void TfrmLayout::GroupExecute()
{
    DrawSite1->FreePivots();
    // The scope object lives until the method returns, so whatever the operation adds to the
    // history falls inside one named group.
    TActionGroupScope group(*ActionHistory, QStringLiteral("グループ化"));
    DSOGrouping->Execute(DrawSite1);
}

void TfrmLayout::UngroupExecute()
{
    DrawSite1->FreePivots();
    TActionGroupScope group(*ActionHistory, QStringLiteral("グループ化解除"));
    DSOUnGrouping->Execute(DrawSite1);
}

// Measures first and moves second: all offsets come from the positions before the command, so an
// object already moved cannot affect the next one.
void TfrmLayout::AlignSelection(int kind)
{
    TDOList& list = DSOAlign->ObjectList();
    if (list.Count() < 2)
        return;
    TActionGroupScope group(*ActionHistory, QStringLiteral("位置揃え"));
    std::vector<TDrawObject*> objects;
    std::vector<vcl::TRect> rects;
    vcl::TRect all;
    for (TDrawObject* obj : list) {
        objects.push_back(obj);
        rects.push_back(EncloseBounds(obj));
        const vcl::TRect& r = rects.back();
        // The first rectangle starts the union. Merging it with a default rectangle instead could
        // pull in a point where no object lies.
        all = rects.size() == 1 ? r
                                : vcl::TRect{std::min(all.Left, r.Left), std::min(all.Top, r.Top),
                                             std::max(all.Right, r.Right), std::max(all.Bottom, r.Bottom)};
    }
    std::vector<int> gaps;
    if (kind == 6 || kind == 7)
        gaps = EqualGapOffsets(rects, all, kind == 6);
    for (size_t i = 0; i < objects.size(); ++i) {
        const vcl::TRect& b = rects[i];
        int dx = 0;
        int dy = 0;
        // Each offset is the target minus the present position: with all.Left at 10 and b.Left at
        // 35, kind 0 gives dx = -25. Kinds 0 to 5 use edges or centres of the union; 6 and 7 use
        // the equal gaps computed above. An unknown kind leaves both offsets at 0.
        switch (kind) {
        case 0: dx = all.Left - b.Left; break;
        case 1: dx = all.Right - b.Right; break;
        case 2: dy = all.Top - b.Top; break;
        case 3: dy = all.Bottom - b.Bottom; break;
        case 4: dx = CentreX(all) - CentreX(b); break;
        case 5: dy = CentreY(all) - CentreY(b); break;
        case 6: dx = gaps[i]; break;
        case 7: dy = gaps[i]; break;
        default: break;
        }
        RecordedMove(objects[i], dx, dy);
    }
}

void TfrmLayout::PlaceSelection(int kind)
{
    DSOAdjustPos->SetTag(kind);
    DSOAdjustPos->Execute(DrawSite1);
}

// Kinds 0 to 3 push the object against an edge of the face region, 4 and 5 centre it on one axis,
// and 6 and 7 turn it according to its direction from the centre, without moving it.
void TfrmLayout::PlaceObject(TDrawObject* obj, int kind)
{
    vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(obj);
    if (!bounds)
        return;
    vcl::TRect b;
    bounds->GetEncloseBounds(b);
    const int width = DrawSite1->LogWidth();
    const int height = DrawSite1->LogHeight();
    if (kind >= 0 && kind <= 3) {
        vcl::TRect margin;
        FFaceInfo->GetMarginRect(margin);
        const vcl::HRGN region = FFaceInfo->CreateRegion(nullptr, false);
        // Shifts the region so that the corner of the margin rectangle becomes the origin, the
        // frame in which the object's bounds are measured here.
        vcl::OffsetRgn(region, -margin.Left, -margin.Top);
        // Starts as the present bounds, so a helper that leaves it untouched results in a move of
        // 0, 0.
        vcl::TRect placed = b;
        switch (kind) {
        case 0: AlignRectLeftInRegion(region, b, placed); break;
        case 1: AlignRectRightInRegion(region, b, placed); break;
        case 2: AlignRectTopInRegion(region, b, placed); break;
        default: AlignRectBottomInRegion(region, b, placed); break;
        }
        bounds->MoveBy(placed.Left - b.Left, placed.Top - b.Top);
    } else if (kind == 4) {
        // With height 1000 and bounds from 100 to 300 this is 400 - 100 = 300, which puts the
        // object at 400 to 600.
        bounds->MoveBy(0, (height - (b.Bottom - b.Top)) / 2 - b.Top);
    } else if (kind == 5) {
        bounds->MoveBy((width - (b.Right - b.Left)) / 2 - b.Left, 0);
    } else if (kind == 6 || kind == 7) {
        const double dx = CentreX(b) - width / 2;
        const double dy = CentreY(b) - height / 2;
        // The y axis points down, so an object straight above the centre has -90 degrees: kind 6
        // makes that 0, upright, and kind 7 keeps -90. One to the right gets 90 and 0.
        const int degrees = static_cast<int>(std::lround(std::atan2(dy, dx) * 180.0 / M_PI));
        const int angle = kind == 6 ? degrees + 90 : degrees;
        // RotateTo is preferred; SetAngle serves objects that offer just IDORotate.
        if (vcl::TIntf<IDORotateTo> turn = GetCapability<IDORotateTo>(obj))
            turn->RotateTo(angle);
        else if (vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(obj))
            rotate->SetAngle(angle);
    }
}

// Makes one new text per line, laid out as strips of the old bounds moved to the middle of the
// site. Expects at least two lines, which the list filter of DSASeparateText ensures.
void TfrmLayout::SeparateText(TDrawObject* obj)
{
    auto* text = dynamic_cast<TLOText*>(obj);
    if (!text)
        return;
    const int lines = text->Text()->Count();
    vcl::TRect r;
    text->GetTextBounds(r);
    const int cx = DrawSite1->LogWidth() / 2;
    const int cy = DrawSite1->LogHeight() / 2;
    const int w = r.Right - r.Left;
    const int h = r.Bottom - r.Top;
    // The far edges are the near edges plus the full size, so an odd size is kept: w = 5 gives cx
    // - 2 to cx + 3.
    r = vcl::TRect{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
    // Division drops the remainder: a height of 100 with 3 lines gives strips of 33 and leaves 1
    // unit over at the bottom.
    const int lineHeight = h / lines;
    const int lineWidth = w / lines;
    const bool vertical = text->Vertical();
    // Vertical writing runs from right to left, so the first line takes the rightmost column;
    // horizontal lines start at the top.
    vcl::TRect line = vertical ? vcl::TRect{r.Right - lineWidth, r.Top, r.Right, r.Bottom}
                               : vcl::TRect{r.Left, r.Top, r.Right, r.Top + lineHeight};
    // Clears the selection first, so that the parts selected in the loop are what remains
    // selected.
    DrawSite1->SelectAll(false);
    for (int i = 0; i < lines; ++i) {
        auto* part = new TLOText(DrawSite1);
        part->SetVertical(vertical);
        part->SetOutline(text->Outline());
        part->SetOutlineColor(text->OutlineColor());
        part->SetOutLineWidth(text->OutLineWidth());
        part->SetShadow(text->Shadow());
        part->SetShadowColor(text->ShadowColor());
        part->SetHanToZen(text->HanToZen());
        part->SetNumToKnj(text->NumToKnj());
        part->SetMinusExc(text->MinusExc());
        part->SetBulge(text->Bulge());
        vcl::TStringList single;
        single.Add(text->Text()->Strings(i));
        part->SetText(&single);
        part->SetLeft(line.Left);
        part->SetTop(line.Top);
        part->SetWidth(line.Right - line.Left);
        part->SetHeight(line.Bottom - line.Top);
        if (vertical)
            line = vcl::TRect{line.Left - lineWidth, line.Top, line.Right - lineWidth, line.Bottom};
        else
            line = vcl::TRect{line.Left, line.Top + lineHeight, line.Right, line.Bottom + lineHeight};
        StyleNewObject(part);
        part->SetCursor(vcl::crHandPoint);
        DrawSite1->AddObject(part);
        ActionHistory->Add(std::make_unique<TDOAddAction>(part));
        part->SetSelected(true);
    }
    DrawSite1->UpdatePivots();
    MoveSettings.CircumMove = false;
    MoveSettings.RotateMove = false;
    MoveSettings.Parallel = false;
}

void TfrmLayout::DrawSiteKeyDown(int& key, vcl::TShiftState shift)
{
    int dx = 0;
    int dy = 0;
    switch (key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Down: dy = 1; break;
    // Other keys leave before anything is touched.
    default: return;
    }
    const int step = shift.Contains(vcl::TShiftStateFlag::ssShift) ? 1 : ArrowStep;
    TDOList selected;
    DrawSite1->GetObjects(selected, true);
    for (TDrawObject* obj : selected) {
        // The Movable test applies to label objects; an object of another class is moved if it
        // offers IDOEncloseBounds.
        auto* label = dynamic_cast<TLabelObject*>(obj);
        if (label && !label->Movable())
            continue;
        if (vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(obj))
            bounds->MoveBy(dx * step, dy * step);
    }
    // Runs once after all moves, on the whole selection, so the limit is applied to final
    // positions.
    KeepObjectsInside(selected, DrawSite1->GetLogClientRect());
}
