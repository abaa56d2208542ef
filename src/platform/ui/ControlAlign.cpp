/*
 * Lays out child widgets by an alignment kept as a dynamic property on each one, so that any
 * QWidget can take part. SetAlignOf stores the value and gives the widget an event filter, which
 * reports later changes to RequestAlign. That hands over to a widget control's Realign, or else
 * lays the children out itself through AlignChildWidgets. The layout moves children and so sets
 * off the same filters again; a shared list of the parents being laid out lets RequestAlign drop
 * those nested requests.
 */
#include "platform/ui/ControlAlign.h"

#include "platform/ui/Control.h"

#include <QEvent>
#include <QScopeGuard>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

namespace vcl {

namespace {

constexpr char AlignProperty[] = "vclAlign";
// The watch classes declare no Q_OBJECT of their own, so findChild sees them as plain QObjects and
// the distinct object names are what tells them apart.
constexpr char AlignWatchName[] = "vclAlignWatch";
constexpr char ParentWatchName[] = "vclAlignParentWatch";

// Watches an aligned widget: its parent realigns when it comes to the parent, shows,
// hides, moves or is resized.
class TAlignWatch : public QObject {
public:
    // The widget owns its watch as a QObject child, so the watch goes with it.
    explicit TAlignWatch(QWidget* widget) : QObject(widget)
    {
        setObjectName(QLatin1String(AlignWatchName));
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Move:
        case QEvent::Resize: {
            auto* widget = static_cast<QWidget*>(watched);
            // A widget that is a window of its own is not laid out, even when it still has a
            // parent.
            if (QWidget* parent = widget->parentWidget(); parent && !widget->isWindow())
                RequestAlign(parent, widget);
            break;
        }
        default:
            break;
        }
        // False lets the widget go on to handle the event itself.
        return false;
    }
};

// Realigns a parent that is no widget control whenever it is resized.
class TParentAlignWatch : public QObject {
public:
    explicit TParentAlignWatch(QWidget* parent) : QObject(parent)
    {
        setObjectName(QLatin1String(ParentWatchName));
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // ChildRemoved is needed because a child that moves away reports only to its new parent;
        // the old parent has to notice the freed strip itself.
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildRemoved)
            RequestAlign(static_cast<QWidget*>(watched));
        return false;
    }
};

// The parents whose alignment is running.
std::vector<const QWidget*>& AligningParents()
{
    // A stack and not a flag: laying out one parent can resize a child that then lays out its own
    // children.
    static std::vector<const QWidget*> parents;
    return parents;
}

bool IsAligning(const QWidget* parent)
{
    const auto& parents = AligningParents();
    return std::find(parents.begin(), parents.end(), parent) != parents.end();
}

bool IsAlignedChild(const QWidget* child, TAlign align)
{
    // Tests isHidden and not isVisible, so a child that is invisible only because its parent is
    // not shown yet still gets its place.
    return !child->isWindow() && !child->isHidden() && AlignOf(child) == align;
}

// Whether A goes before B among children of the same alignment.
bool AlignsBefore(TAlign align, const QRect& a, const QRect& b)
{
    // The comparisons are strict, so children at the same edge count as equal. For alBottom, a
    // child with top 80 and height 20 ends at 100 and goes before one with top 60 and height 30,
    // which ends at 90.
    switch (align) {
    case TAlign::alTop:
        return a.top() < b.top();
    case TAlign::alBottom:
        return a.top() + a.height() > b.top() + b.height();
    case TAlign::alLeft:
        return a.left() < b.left();
    case TAlign::alRight:
        return a.left() + a.width() > b.left() + b.width();
    default:
        return false;
    }
}

// Places one child and takes its strip off rect. With rect 0, 0, 200, 100, a top child of height
// 30 gets the full width and moves Top to 30; a left child of width 50 placed next gets height 70
// and moves Left to 50.
void Position(QWidget* child, TAlign align, TRect& rect)
{
    const int width = std::max(0, rect.Right - rect.Left);
    const int height = std::max(0, rect.Bottom - rect.Top);
    switch (align) {
    case TAlign::alTop:
        child->setGeometry(rect.Left, rect.Top, width, child->height());
        // The height is read again after setGeometry, since the widget's size limits may have
        // changed it. The min stops Top at Bottom, so strips that don't fit leave an empty
        // rectangle and not an inverted one.
        rect.Top = std::min(rect.Bottom, rect.Top + child->height());
        break;
    case TAlign::alBottom:
        child->setGeometry(rect.Left, rect.Bottom - child->height(), width, child->height());
        rect.Bottom = std::max(rect.Top, rect.Bottom - child->height());
        break;
    case TAlign::alLeft:
        child->setGeometry(rect.Left, rect.Top, child->width(), height);
        rect.Left = std::min(rect.Right, rect.Left + child->width());
        break;
    case TAlign::alRight:
        child->setGeometry(rect.Right - child->width(), rect.Top, child->width(), height);
        rect.Right = std::max(rect.Left, rect.Right - child->width());
        break;
    case TAlign::alClient:
        // rect is not reduced here, so the caller gets the client area back.
        child->setGeometry(rect.Left, rect.Top, width, height);
        break;
    case TAlign::alNone:
        break;
    }
}

} // namespace

const TEnumInfo& AlignTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TAlign"),
                                {QStringLiteral("alNone"), QStringLiteral("alTop"), QStringLiteral("alBottom"),
                                 QStringLiteral("alLeft"), QStringLiteral("alRight"), QStringLiteral("alClient")}};
    return info;
}

TAlign AlignOf(const QWidget* widget)
{
    const QVariant value = widget->property(AlignProperty);
    return value.isValid() ? static_cast<TAlign>(value.toInt()) : TAlign::alNone;
}

void SetAlignOf(QWidget* widget, TAlign align)
{
    // Setting alNone on a widget that never had an alignment ends here too, so it gets neither
    // property nor watch.
    if (AlignOf(widget) == align)
        return;
    // Stored before the request below, because the layout reads the value back through AlignOf.
    widget->setProperty(AlignProperty, static_cast<int>(align));
    if (!widget->findChild<TAlignWatch*>(QLatin1String(AlignWatchName), Qt::FindDirectChildrenOnly))
        new TAlignWatch(widget);
    if (QWidget* parent = widget->parentWidget())
        RequestAlign(parent, widget);
}

void RequestAlign(QWidget* parent, QWidget* changed)
{
    // Without this check, each child that a layout moves would start the same layout again from
    // inside its loop.
    if (IsAligning(parent))
        return;
    if (auto* control = dynamic_cast<TCustomControl*>(parent)) {
        control->Realign(changed);
        return;
    }
    // A plain parent gets its watch at the first request and from then on realigns by itself when
    // resized.
    if (!parent->findChild<TParentAlignWatch*>(QLatin1String(ParentWatchName), Qt::FindDirectChildrenOnly))
        new TParentAlignWatch(parent);
    TRect rect{0, 0, parent->width(), parent->height()};
    AlignChildWidgets(parent, rect, changed);
}

void AlignChildWidgets(QWidget* parent, TRect& rect, const QWidget* changed)
{
    AligningParents().push_back(parent);
    // The guard also pops when the layout throws; otherwise this parent would be ignored from then
    // on. Nested layouts end before outer ones, so the last entry is the right one.
    const auto done = qScopeGuard([] { AligningParents().pop_back(); });
    constexpr std::array order{TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    for (const TAlign align : order) {
        // Collected into a list of its own, so that sorting leaves the parent's child order alone.
        std::vector<QWidget*> children;
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            if (child && IsAlignedChild(child, align))
                children.push_back(child);
        }
        // The changed child goes first among equals.
        std::stable_partition(children.begin(), children.end(), [changed](const QWidget* c) { return c == changed; });
        // Stability keeps the changed child first only among children at the same edge. If two top
        // children both have top 0 and the second one changed, it stays at 0 and the other goes
        // below it.
        std::stable_sort(children.begin(), children.end(), [align](const QWidget* a, const QWidget* b) {
            return AlignsBefore(align, a->geometry(), b->geometry());
        });
        for (QWidget* child : children)
            Position(child, align, rect);
    }
}

} // namespace vcl
