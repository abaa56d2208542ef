#include "platform/ui/ToolBar.h"

#include "platform/graphics/Color.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>

#include <algorithm>

namespace vcl {

namespace {

constexpr int SeparatorWidth = 8;
// The arrow part of a drop-down button.
constexpr int DropDownWidth = 12;
// Room around a caption and between glyph and caption.
constexpr int CaptionMargin = 4;

// The caption as drawn: "&&" is one "&", a single "&" only marks the next character.
QString DisplayCaption(const QString& caption)
{
    QString text;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        text += caption[i];
    }
    return text;
}

// The picture a button shows: image ImageIndex of the bar's list, else its glyph.
TSize PictureSize(TToolButton& button)
{
    const TToolBar* bar = button.ToolBar();
    const TImageList* images = bar ? bar->Images() : nullptr;
    if (images && button.ImageIndex() >= 0 && button.ImageIndex() < images->Count())
        return TSize{images->Width(), images->Height()};
    if (button.Glyph()->Empty())
        return TSize{0, 0};
    return TSize{button.Glyph()->Width(), button.Glyph()->Height()};
}

} // namespace

bool IsAccel(int key, const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        ++i;
        if (caption[i] != QLatin1Char('&'))
            return caption[i].toUpper().unicode() == key;
    }
    return false;
}

// ---------------------------------------------------------------------------------------

// The button's link: every change of the action reaches the button's ActionChange.
class TToolButton::TLink : public TActionLink {
public:
    explicit TLink(TToolButton& button)
        : TActionLink({TActionValue::avCaption, TActionValue::avChecked, TActionValue::avEnabled, TActionValue::avHint,
                       TActionValue::avImageIndex, TActionValue::avVisible}),
          FButton(button)
    {
        OnChange = [this](TObject* action) { FButton.ActionChange(action, false); };
    }

protected:
    QVariant ClientValue(TActionValue value) const override
    {
        switch (value) {
        case TActionValue::avCaption: return FButton.Caption();
        case TActionValue::avChecked: return FButton.Down();
        case TActionValue::avEnabled: return FButton.Enabled();
        case TActionValue::avHint: return FButton.Hint();
        case TActionValue::avImageIndex: return FButton.ImageIndex();
        case TActionValue::avVisible: return FButton.Visible();
        default: return {};
        }
    }
    void SetClientValue(TActionValue value, const QVariant& v) override
    {
        switch (value) {
        case TActionValue::avCaption: FButton.SetCaption(v.toString()); break;
        case TActionValue::avChecked: FButton.SetDown(v.toBool()); break;
        case TActionValue::avEnabled: FButton.SetEnabled(v.toBool()); break;
        case TActionValue::avHint: FButton.SetHint(v.toString()); break;
        case TActionValue::avImageIndex: FButton.SetImageIndex(v.toInt()); break;
        case TActionValue::avVisible: FButton.SetVisible(v.toBool()); break;
        default: break;
        }
    }
    bool ClientAtDefault(TActionValue value) const override
    {
        if (value == TActionValue::avCaption && FButton.Caption() == FButton.Name())
            return true;
        return TActionLink::ClientAtDefault(value);
    }

private:
    TToolButton& FButton;
};

VCL_DEFINE_CLASS(TToolButton, "TToolButton")

TToolButton::TToolButton(TComponent* owner) : TControl(owner), FActionLink(std::make_unique<TLink>(*this))
{
    SetBounds(0, 0, 23, 22);
    FGlyph.OnChange = [this](TObject*) { LayoutChanged(); };
}

TToolButton::~TToolButton() = default;

TToolBar* TToolButton::ToolBar() const
{
    return dynamic_cast<TToolBar*>(Parent());
}

void TToolButton::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    LayoutChanged();
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    if (style == TToolButtonStyle::tbsSeparator)
        SetBounds(Left(), Top(), SeparatorWidth, Height());
    if (style != TToolButtonStyle::tbsCheck)
        FDown = false;
    LayoutChanged();
}

void TToolButton::SetGrouped(bool grouped)
{
    if (grouped == FGrouped)
        return;
    FGrouped = grouped;
    if (FGrouped && FDown)
        for (TToolButton* other : Group())
            if (other != this)
                other->SetDown(false);
}

void TToolButton::SetDown(bool down)
{
    if (FStyle != TToolButtonStyle::tbsCheck)
        down = false;
    if (down == FDown)
        return;
    FDown = down;
    if (FDown)
        for (TToolButton* other : Group())
            if (other != this)
                other->SetDown(false);
    Invalidate();
}

void TToolButton::SetImageIndex(int imageIndex)
{
    if (imageIndex == FImageIndex)
        return;
    FImageIndex = imageIndex;
    LayoutChanged();
}

void TToolButton::SetDropdownMenu(TPopupMenu* menu)
{
    if (menu == FDropdownMenu)
        return;
    if (FDropdownMenu)
        FDropdownMenu->RemoveFreeNotification(this);
    FDropdownMenu = menu;
    if (FDropdownMenu)
        FDropdownMenu->FreeNotification(this);
}

void TToolButton::Notification(TComponent* component, TOperation operation)
{
    TControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FDropdownMenu)
        FDropdownMenu = nullptr;
}

bool TToolButton::CheckMenuDropdown()
{
    TToolBar* bar = ToolBar();
    if (!FDropdownMenu || !bar)
        return false;
    QMenu* menu = FDropdownMenu->Items()->SubMenu();
    bar->DroppedDown(this);
    // The bar hears of the menu's closing: the button may be gone by then.
    QObject::connect(menu, &QMenu::aboutToHide, bar, [bar, menu] {
        QObject::disconnect(menu, &QMenu::aboutToHide, bar, nullptr);
        bar->DroppedDown(nullptr);
    });
    const QPoint below = bar->mapToGlobal(QPoint(Left(), Top() + Height()));
    FDropdownMenu->Popup(below.x(), below.y());
    return true;
}

bool TToolButton::OpensMenuAt(int x) const
{
    if (!FDropdownMenu)
        return false;
    if (FStyle == TToolButtonStyle::tbsDropDown)
        return x >= Width() - DropDownWidth;
    return FStyle == TToolButtonStyle::tbsButton;
}

void TToolButton::SetGlyph(TBitmap* glyph)
{
    FGlyph.Assign(glyph);
}

TBasicAction* TToolButton::Action() const
{
    return FActionLink->Action();
}

void TToolButton::SetAction(TBasicAction* action)
{
    FActionLink->SetAction(action);
    if (action)
        ActionChange(action, false);
}

void TToolButton::ActionChange(TObject*, bool checkDefaults)
{
    FActionLink->TakeValues(checkDefaults);
}

void TToolButton::Click()
{
    if (FStyle == TToolButtonStyle::tbsButton && FDropdownMenu) {
        if (!FDroppedDown)
            CheckMenuDropdown();
        return;
    }
    if (FStyle == TToolButtonStyle::tbsCheck) {
        const std::vector<TToolButton*> group = Group();
        if (!FDown || group.size() == 1 || FAllowAllUp)
            SetDown(!FDown);
    }
    if (OnClick)
        OnClick(this);
    else
        FActionLink->Execute();
}

std::vector<TToolButton*> TToolButton::Group() const
{
    auto* self = const_cast<TToolButton*>(this);
    TToolBar* bar = ToolBar();
    if (!bar || !FGrouped || FStyle != TToolButtonStyle::tbsCheck)
        return {self};
    const auto inGroup = [](const TToolButton* b) { return b->Grouped() && b->Style() == TToolButtonStyle::tbsCheck; };
    int first = 0;
    while (bar->Buttons(first) != this)
        ++first;
    int last = first;
    while (first > 0 && inGroup(bar->Buttons(first - 1)))
        --first;
    while (last + 1 < bar->ButtonCount() && inGroup(bar->Buttons(last + 1)))
        ++last;
    std::vector<TToolButton*> group;
    for (int i = first; i <= last; ++i)
        group.push_back(bar->Buttons(i));
    return group;
}

void TToolButton::LayoutChanged()
{
    if (TToolBar* bar = ToolBar())
        bar->AdjustButtons();
    Invalidate();
}

void TToolButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft && OpensMenuAt(x)) {
        // The press opens the menu; the release that follows clicks nothing.
        TControlState state = ControlState();
        state.Exclude(TControlStateFlag::csClicked);
        SetControlState(state);
        if (!FDroppedDown)
            CheckMenuDropdown();
        return;
    }
    if (button == TMouseButton::mbLeft && FStyle != TToolButtonStyle::tbsSeparator) {
        FPressed = true;
        Invalidate();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TToolButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (FPressed) {
        FPressed = false;
        Invalidate();
    }
    TControl::MouseUp(button, shift, x, y);
}

void TToolButton::Paint()
{
    TCanvas* canvas = Canvas();
    const TRect r = ClientRect();
    if (FStyle == TToolButtonStyle::tbsSeparator) {
        const int x = r.Right / 2 - 1;
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(x, r.Top + 2);
        canvas->LineTo(x, r.Bottom - 2);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->MoveTo(x + 1, r.Top + 2);
        canvas->LineTo(x + 1, r.Bottom - 2);
        return;
    }
    const bool sunken = FDown || FPressed || (FDroppedDown && FStyle != TToolButtonStyle::tbsDropDown);
    if (sunken) {
        // Down check buttons show the lighter face of a latched button.
        canvas->Brush()->SetColor(FDown && !FPressed ? clBtnHighlight : clBtnFace);
        canvas->FillRect(TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(r.Left, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Top);
        canvas->LineTo(r.Right - 1, r.Top);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->LineTo(r.Right - 1, r.Bottom - 1);
        canvas->LineTo(r.Left, r.Bottom - 1);
    }
    const int offset = sunken ? 1 : 0;
    // The face: the whole button, or a drop-down button's part left of its arrow.
    const int faceRight = FStyle == TToolButtonStyle::tbsDropDown ? r.Right - DropDownWidth : r.Right;
    const bool captions = ToolBar() && ToolBar()->ShowCaptions() && !FCaption.isEmpty();
    const QString text = DisplayCaption(FCaption);
    const int textHeight = captions ? canvas->TextHeight(text) : 0;
    const TSize picture = PictureSize(*this);
    const int gap = captions && picture.cy > 0 ? CaptionMargin / 2 : 0;
    int y = (r.Bottom - picture.cy - gap - textHeight) / 2 + offset;
    if (picture.cy > 0) {
        const int x = (faceRight - picture.cx) / 2 + offset;
        if (TImageList* images = ToolBar()->Images(); images && FImageIndex >= 0 && FImageIndex < images->Count())
            images->Draw(*canvas, x, y, FImageIndex, Enabled());
        else {
            FGlyph.SetTransparent(true);
            canvas->Draw(x, y, &FGlyph);
        }
        y += picture.cy + gap;
    }
    if (captions) {
        canvas->Brush()->SetStyle(TBrushStyle::bsClear);
        canvas->Font()->SetColor(Enabled() ? clBtnText : clGrayText);
        canvas->TextOut((faceRight - canvas->TextWidth(text)) / 2 + offset, y, text);
    }
    if (FStyle == TToolButtonStyle::tbsDropDown)
        PaintDropDownArrow(r);
}

void TToolButton::PaintDropDownArrow(const TRect& r)
{
    TCanvas* canvas = Canvas();
    const int left = r.Right - DropDownWidth;
    if (FDroppedDown) {
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(left, r.Bottom - 1);
        canvas->LineTo(left, r.Top);
        canvas->LineTo(r.Right - 1, r.Top);
        canvas->Pen()->SetColor(clBtnHighlight);
        canvas->LineTo(r.Right - 1, r.Bottom - 1);
        canvas->LineTo(left, r.Bottom - 1);
    } else {
        canvas->Pen()->SetColor(clBtnShadow);
        canvas->MoveTo(left, r.Top + 3);
        canvas->LineTo(left, r.Bottom - 3);
    }
    const TColor arrow = Enabled() ? clBtnText : clGrayText;
    canvas->Pen()->SetColor(arrow);
    canvas->Brush()->SetColor(arrow);
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    const int cx = left + DropDownWidth / 2 + (FDroppedDown ? 1 : 0);
    const int cy = (r.Top + r.Bottom) / 2 + (FDroppedDown ? 1 : 0);
    canvas->Polygon({TPoint{cx - 2, cy - 1}, TPoint{cx + 2, cy - 1}, TPoint{cx, cy + 1}});
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TToolBar, "TToolBar")

TToolBar::TToolBar(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clBtnFace);
    resize(150, FButtonHeight + 4);
    FImageChangeLink.OnChange = [this](TObject*) {
        AdjustButtons();
        update();
    };
}

TToolBar::~TToolBar()
{
    if (FWatchedWindow)
        FWatchedWindow->removeEventFilter(this);
    DestroyComponents();
}

int TToolBar::ButtonCount() const
{
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TToolButton*>(Controls(i)))
            ++count;
    return count;
}

TToolButton* TToolBar::Buttons(int index) const
{
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && index-- == 0)
            return button;
    return nullptr;
}

void TToolBar::SetShowCaptions(bool showCaptions)
{
    if (showCaptions == FShowCaptions)
        return;
    FShowCaptions = showCaptions;
    AdjustButtons();
}

void TToolBar::SetButtonWidth(int width)
{
    if (width == FButtonWidth)
        return;
    FButtonWidth = width;
    AdjustButtons();
}

void TToolBar::SetButtonHeight(int height)
{
    if (height == FButtonHeight)
        return;
    FButtonHeight = height;
    AdjustButtons();
}

void TToolBar::SetImages(TImageList* images)
{
    if (!ChangeImageList(*this, FImageChangeLink, FImages, images))
        return;
    AdjustButtons();
    update();
}

void TToolBar::Notification(TComponent* component, TOperation operation)
{
    TCustomControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == FImages) {
        FImages = nullptr;
        if (!ComponentState().Contains(TComponentStateFlag::csDestroying)) {
            AdjustButtons();
            update();
        }
    }
}

void TToolBar::SetTransparent(bool transparent)
{
    if (transparent == FTransparent)
        return;
    FTransparent = transparent;
    update();
}

void TToolBar::AdjustButtons()
{
    int width = FButtonWidth;
    int height = FButtonHeight;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* button = Buttons(i);
        if (button->Style() == TToolButtonStyle::tbsSeparator)
            continue;
        const TSize picture = PictureSize(*button);
        int contentWidth = picture.cx;
        int contentHeight = picture.cy;
        if (FShowCaptions && !button->Caption().isEmpty()) {
            const TSize text = Canvas()->TextExtent(DisplayCaption(button->Caption()));
            contentWidth = std::max(contentWidth, text.cx);
            contentHeight += text.cy + (picture.cy > 0 ? CaptionMargin / 2 : 0);
        }
        width = std::max(width, contentWidth + 2 * CaptionMargin);
        height = std::max(height, contentHeight + 2 * CaptionMargin);
    }
    int x = 0;
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* button = Buttons(i);
        if (!button->Visible())
            continue;
        int w = button->Style() == TToolButtonStyle::tbsSeparator ? button->Width() : width;
        if (button->Style() == TToolButtonStyle::tbsDropDown)
            w += DropDownWidth;
        button->SetBounds(x, 0, w, height);
        x += w;
    }
}

bool TToolBar::DialogChar(int key, TShiftState)
{
    if (!isEnabled() || !isVisible() || !FShowCaptions)
        return false;
    TToolButton* button = FindButtonFromAccel(key);
    if (!button)
        return false;
    if (!button->CheckMenuDropdown())
        button->Click();
    return true;
}

TToolButton* TToolBar::FindButtonFromAccel(int key) const
{
    for (int i = 0; i < ButtonCount(); ++i) {
        TToolButton* button = Buttons(i);
        if (button->Visible() && button->Enabled() && IsAccel(key, button->Caption()))
            return button;
    }
    return nullptr;
}

void TToolBar::InsertControl(TControl* control)
{
    TCustomControl::InsertControl(control);
    AdjustButtons();
}

void TToolBar::DroppedDown(TToolButton* button)
{
    if (FDroppedButton) {
        FDroppedButton->FDroppedDown = false;
        FDroppedButton->Invalidate();
    }
    FDroppedButton = button;
    if (FDroppedButton) {
        FDroppedButton->FDroppedDown = true;
        FDroppedButton->Invalidate();
    }
}

void TToolBar::RemoveControl(TControl* control)
{
    if (control == FDroppedButton)
        FDroppedButton = nullptr;
    TCustomControl::RemoveControl(control);
    if (!ComponentState().Contains(TComponentStateFlag::csDestroying))
        AdjustButtons();
}

void TToolBar::Paint()
{
    if (FTransparent)
        return;
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

void TToolBar::WatchWindow()
{
    QWidget* top = window();
    if (top == FWatchedWindow)
        return;
    if (FWatchedWindow)
        FWatchedWindow->removeEventFilter(this);
    FWatchedWindow = top == this ? nullptr : top;
    if (FWatchedWindow)
        FWatchedWindow->installEventFilter(this);
}

bool TToolBar::event(QEvent* event)
{
    // The window may change with the bar's parent or with one of its ancestors'.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        WatchWindow();
    return TCustomControl::event(event);
}

bool TToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched == FWatchedWindow) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (DialogChar(key->key(), ShiftStateOf(key->modifiers()))) {
            key->accept();
            return true;
        }
    }
    return TCustomControl::eventFilter(watched, event);
}

} // namespace vcl
