#include "platform/ui/Splitter.h"

#include "platform/core/ClassRegistry.h"

#include <algorithm>

namespace vcl {

namespace {

constexpr int DefaultThickness = 3;

} // namespace

const TClassInfo& TSplitter::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSplitter>, QStringLiteral("TSplitter"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TSplitter::Align, &TSplitter::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alLeft));
        p.Integer(QStringLiteral("MinSize"), &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
        p.Event(QStringLiteral("OnMoved"), &TSplitter::OnMoved);
    });
    return info;
}

TSplitter::TSplitter(TComponent* owner) : TCustomControl(owner)
{
    setFocusPolicy(Qt::NoFocus);
    resize(DefaultThickness, 100);
    SetAlign(TAlign::alLeft);
}

TSplitter::~TSplitter() = default;

void TSplitter::SetAlign(TAlign align)
{
    // The thickness stays across the turn; the aligner sets the length.
    const int thickness = Horizontal() ? width() : height();
    const bool horizontal = align != TAlign::alTop && align != TAlign::alBottom;
    resize(horizontal ? thickness : width(), horizontal ? height() : thickness);
    TCustomControl::SetAlign(align);
    SetCursor(horizontal ? crHSplit : crVSplit);
}

bool TSplitter::Horizontal() const
{
    return Align() != TAlign::alTop && Align() != TAlign::alBottom;
}

int TSplitter::SizeOf(const QWidget* widget) const
{
    return Horizontal() ? widget->width() : widget->height();
}

QWidget* TSplitter::FindControl() const
{
    const QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (sibling == this || sibling->isHidden() || AlignOf(sibling) != Align())
            continue;
        const QRect g = sibling->geometry();
        const bool touches = (Align() == TAlign::alLeft && g.x() + g.width() == x())
                          || (Align() == TAlign::alRight && g.x() == x() + width())
                          || (Align() == TAlign::alTop && g.y() + g.height() == y())
                          || (Align() == TAlign::alBottom && g.y() == y() + height());
        if (touches)
            return sibling;
    }
    return nullptr;
}

int TSplitter::MaxSize() const
{
    const QWidget* parent = parentWidget();
    const QList<QWidget*> siblings = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // The control filling the rest gives up its room but MinSize.
    for (const QWidget* sibling : siblings)
        if (AlignOf(sibling) == TAlign::alClient && !sibling->isHidden())
            return FDownSize + SizeOf(sibling) - FMinSize;
    int room = Horizontal() ? parent->width() : parent->height();
    for (const QWidget* sibling : siblings) {
        const TAlign align = AlignOf(sibling);
        const bool sameAxis = Horizontal() ? align == TAlign::alLeft || align == TAlign::alRight
                                           : align == TAlign::alTop || align == TAlign::alBottom;
        if (sameAxis && sibling != FControl && !sibling->isHidden())
            room -= SizeOf(sibling);
    }
    return room - FMinSize;
}

void TSplitter::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft)
        return;
    FControl = FindControl();
    FDownPos = mapToParent(QPoint(x, y));
    FDownSize = FControl ? SizeOf(FControl) : 0;
    FMoved = false;
}

void TSplitter::MouseMove(TShiftState shift, int x, int y)
{
    TCustomControl::MouseMove(shift, x, y);
    if (!FControl || !MouseCapture())
        return;
    const QPoint delta = mapToParent(QPoint(x, y)) - FDownPos;
    const int along = Horizontal() ? delta.x() : delta.y();
    const bool grows = Align() == TAlign::alLeft || Align() == TAlign::alTop;
    const int wanted = FDownSize + (grows ? along : -along);
    const int size = std::max(FMinSize, std::min(wanted, MaxSize()));
    if (size == SizeOf(FControl))
        return;
    if (Horizontal())
        FControl->resize(size, FControl->height());
    else
        FControl->resize(FControl->width(), size);
    FMoved = true;
    RequestAlign(parentWidget(), FControl);
}

void TSplitter::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomControl::MouseUp(button, shift, x, y);
    const bool moved = FMoved && FControl;
    FControl = nullptr;
    FMoved = false;
    if (moved && OnMoved)
        OnMoved(this);
}

void TSplitter::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas()->FillRect(ClientRect());
}

namespace {

[[maybe_unused]] const bool SplitterRegistered = [] {
    RegisterClass(TSplitter::StaticClassInfo());
    return true;
}();

} // namespace

} // namespace vcl
