// The background position command of the layout editor: "背景位置" under the tool bar pops
// up the choice of the part of the background picture the face shows, or tiling.

#include "editor/FLayout.h"
#include "editor/FMain.h"
#include "editor/properties/FBackImageEditor.h"

#include "controls/UFillImage.h"
#include "document/creator/ULOCreator.h"
#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/objects/UBackPosition.h"
#include "document/objects/ULOBackImage.h"
#include "foundation/USupportUtil.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

#include <memory>

namespace {

// The %1 is filled with 左端 or 右端 when the menu is made, and again at each popup, where 上端 and 下端
// can take their place.
const QString EndCaption = QStringLiteral("イメージの%1");

// Accepts null, so a lookup result can be passed straight in. True also means that back is not
// null, which the callers rely on when they go on to its ImageData.
bool HasBitmapFill(const TLOBackImage* back)
{
    return back && back->FillColor()->Kind() == TColorSpecKind::cskBitmap;
}

} // namespace

// Walks the site's object list from its end, so with several backgrounds the last one in the list
// wins. Null when the face has none.
TLOBackImage* TfrmLayout::TopmostBackground()
{
    const std::vector<TDrawObject*>& objects = DrawSite1->DrawObjects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (auto* back = dynamic_cast<TLOBackImage*>(*it))
            return back;
    return nullptr;
}

// The same search from the front of the list. It differs from TopmostBackground only when the face
// holds more than one background.
TLOBackImage* TfrmLayout::BottomMostBackground()
{
    for (TDrawObject* obj : DrawSite1->DrawObjects())
        if (auto* back = dynamic_cast<TLOBackImage*>(obj))
            return back;
    return nullptr;
}

// ActionList1, actBackground, fimgUnderToolBar and Notebook1 must exist before this runs: the
// action, the button's parent and its position are taken from them.
void TfrmLayout::CreateBackgroundCommands()
{
    actBackPosAdjust = new vcl::TAction(this);
    actBackPosAdjust->SetName(QStringLiteral("actBackPosAdjust"));
    actBackPosAdjust->SetCaption(QStringLiteral("背景位置"));
    actBackPosAdjust->SetActionList(ActionList1);
    actBackPosAdjust->OnExecute = [this](vcl::TObject*) {
        // The popup wants screen coordinates, so the button's lower left corner is converted. The
        // button is made further down, which works because the handler reads the member only when
        // it runs.
        const QPoint corner = btnBackPosAdjust->mapToGlobal(QPoint(0, btnBackPosAdjust->height()));
        pmBackPosition->Popup(corner.x(), corner.y());
    };
    actBackPosAdjust->OnUpdate = [this](vcl::TObject*) {
        const TLOBackImage* back = BottomMostBackground();
        // The left operand has to come first: it rules out a null background before the fill is
        // read.
        bool enabled = HasBitmapFill(back) && !back->FillColor()->ImageData()->IsEmpty();
        if (enabled) {
            const TImageData& data = *back->FillColor()->ImageData();
            enabled = data.ClipFilter()->CanFilter(*data.Picture());
        }
        actBackPosAdjust->SetEnabled(enabled);
    };

    pmBackPosition = new vcl::TPopupMenu(this);
    pmBackPosition->SetName(QStringLiteral("pmBackPosition"));
    pmBackPosition->SetImages(frmMain->ilBackPosAdjust);
    pmBackPosition->OnPopup = [this](vcl::TObject*) { PrepareBackPositionMenu(); };
    const auto addItem = [this](const QString& name, const QString& caption) {
        auto* item = new vcl::TMenuItem(this);
        item->SetName(name);
        item->SetCaption(caption);
        pmBackPosition->Items()->Add(item);
        return item;
    };
    miCutCenter = addItem(QStringLiteral("miCutCenter"), QStringLiteral("イメージの中央"));
    miCutLeft = addItem(QStringLiteral("miCutLeft"), EndCaption.arg(QStringLiteral("左端")));
    miCutRight = addItem(QStringLiteral("miCutRight"), EndCaption.arg(QStringLiteral("右端")));
    miTiling = addItem(QStringLiteral("miTiling"), QStringLiteral("イメージを並べる"));
    addItem(QStringLiteral("miBackPositionSeparator"), QStringLiteral("-"));
    miBackProperty = addItem(QStringLiteral("miBackProperty"), QStringLiteral("詳細設定..."));
    int kind = 0;
    // Each handler keeps its own copy of the counter, taken as the loop reaches the item: middle
    // 0, start 1, end 2, tiling 3. The order of this list must therefore match the kinds
    // SetBackgroundPosition takes.
    for (vcl::TMenuItem* item : {miCutCenter, miCutLeft, miCutRight, miTiling})
        item->OnClick = [this, position = kind++](vcl::TObject*) { SetBackgroundPosition(position); };
    miBackProperty->OnClick = [this](vcl::TObject*) { EditBackgroundPrintArea(); };
    actBackground->OnExecute = [this](vcl::TObject*) { EditBackground(); };


    btnBackPosAdjust = new vcl::TSpeedButton(this);
    btnBackPosAdjust->SetName(QStringLiteral("btnBackPosAdjust"));
    btnBackPosAdjust->setParent(fimgUnderToolBar);
    btnBackPosAdjust->SetFlat(true);
    // Sits 8 pixels right of the notebook: a notebook at x 100 with width 200 puts the button at
    // 308.
    btnBackPosAdjust->setGeometry(Notebook1->x() + Notebook1->width() + 8, 1, 80, 22);
    vcl::SetSpeedButtonAction(btnBackPosAdjust, actBackPosAdjust);
}

// Starts from the left and right wording on every popup, so captions left by an earlier picture
// that was cut vertically do not stay.
void TfrmLayout::PrepareBackPositionMenu()
{
    QString start = QStringLiteral("左端");
    QString end = QStringLiteral("右端");
    int firstImage = 0;
    const TLOBackImage* back = TopmostBackground();
    const bool enabled = HasBitmapFill(back) && !IsPictureEmpty(back->FillColor()->ImageData()->Picture());
    if (enabled && IsClipCutVertically(*back->FillColor()->ImageData(), *FFaceInfo)) {
        start = QStringLiteral("上端");
        end = QStringLiteral("下端");
        firstImage = 3;
    }
    miCutLeft->SetCaption(EndCaption.arg(start));
    miCutRight->SetCaption(EndCaption.arg(end));
    int image = firstImage;
    // Numbers the three pictures in a row from firstImage: 0, 1, 2 for a cut at left and right, 3,
    // 4, 5 for one at top and bottom. The image list must keep that order.
    for (vcl::TMenuItem* item : {miCutCenter, miCutLeft, miCutRight})
        item->SetImageIndex(image++);
    for (vcl::TMenuItem* item : {miCutCenter, miCutLeft, miCutRight, miTiling, miBackProperty})
        item->SetEnabled(enabled);
}

// Kind is cast to TBackPosition without a range check, so callers must pass 0 to 3. Without a
// picture background it returns before an undo action is made.
void TfrmLayout::SetBackgroundPosition(int kind)
{
    TLOBackImage* back = TopmostBackground();
    if (!HasBitmapFill(back))
        return;
    // The action is made before the fill changes and goes to the history only after the change;
    // keep that order.
    auto action = std::make_unique<TDOChangeAction>(back);
    action->SetForce(true);
    action->SetCaption(QStringLiteral("背景変更"));
    // The new position is worked out on a copy of the fill, and the background itself changes only
    // through SetFillColor.
    TColorSpec fill;
    fill.Assign(back->FillColor());
    PlaceBackgroundFill(fill, *FFaceInfo, static_cast<TBackPosition>(kind));
    back->SetFillColor(&fill);
    TDOChangeAction::Commit(std::move(action), *ActionHistory);
}

void TfrmLayout::EditBackgroundPrintArea()
{
    TLOBackImage* back = BottomMostBackground();
    if (!back)
        return;
    const std::unique_ptr<TfrmBackImageEditor> editor(new TfrmBackImageEditor(frmMain));
    editor->AfterConstruction();
    editor->EditFill = true;
    editor->SetBackImage(back);
    editor->SetPrintAreaMode(true);
    editor->SetHelpContext(6005);
    // Until OK the face's background has not been assigned to, so leaving here needs no undoing
    // and adds no history entry.
    if (editor->ShowModal() != vcl::mrOk)
        return;
    auto action = std::make_unique<TDOChangeAction>(back);
    action->SetForce(true);
    action->SetCaption(QStringLiteral("背景変更"));
    // Must happen while the editor is alive, since the image read here comes from it and the
    // editor is destroyed on return.
    back->Assign(editor->GetBackImage());
    TDOChangeAction::Commit(std::move(action), *ActionHistory);
}

void TfrmLayout::EditBackground()
{
    if (TLOBackImage* back = BottomMostBackground()) {
        auto action = std::make_unique<TDOChangeAction>(back);
        action->SetCaption(QStringLiteral("背景変更"));
        // The designer works on the face's own object. When it returns false the action is simply
        // destroyed and the history stays as it was.
        if (DesignerList->EditObject(back))
            TDOChangeAction::Commit(std::move(action), *ActionHistory);
        return;
    }
    // The new background belongs to this method until release, so a cancelled dialog or a
    // background left blank deletes it without touching the face.
    auto back = std::make_unique<TLOBackImage2004>(nullptr);
    back->SetFaceInfo(FFaceInfo.get());
    // Covers the whole logical area of the site, from its origin to its full width and height.
    back->SetLogRect({0, 0, DrawSite1->LogWidth(), DrawSite1->LogHeight()});
    back->SetEnabled(false);
    back->SetSelectable(false);
    if (DesignerList->EditObject(back.get()) && !back->IsBlank())
        InsertNewObject(DrawSite1, back.release(), false, false);
}
