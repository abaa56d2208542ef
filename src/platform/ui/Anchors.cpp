/*
 * Keeps child widgets at their anchored sides when a parent is resized. SetAnchorsOf stores a
 * widget's anchors as a dynamic property and gives the parent one TAnchorWatch, an event filter
 * that remembers the parent's last size. On a resize the watch passes the old and new size to
 * AnchoredBounds for each child it has to move, and AnchoredBounds applies Follow once across and
 * once down. The parent must be set before the anchors, because the watch is only installed on a
 * parent that exists at that moment.
 */
#include "platform/ui/Anchors.h"

#include "platform/ui/ControlAlign.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vcl {

namespace {

constexpr char AnchorsProperty[] = "vclAnchors";
constexpr char AnchorWatchName[] = "vclAnchorWatch";

// Moves a parent's anchored children when it is resized, from the size it had when it
// last placed them (or when the first of them was anchored).
class TAnchorWatch : public QObject {
public:
    explicit TAnchorWatch(QWidget* parent) : QObject(parent), FSize(parent->size())
    {
        setObjectName(QLatin1String(AnchorWatchName));
        parent->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        auto* parent = static_cast<QWidget*>(watched);
        // The remembered size is replaced even when no child moves, so the next resize counts only
        // its own growth.
        const QSize oldSize = FSize;
        FSize = parent->size();
        if (oldSize == FSize)
            return false;
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // Child windows have a position of their own on the screen, and aligned children are
            // placed by their alignment.
            if (!child || child->isWindow() || AlignOf(child) != TAlign::alNone)
                continue;
            const TAnchors anchors = AnchorsOf(child);
            if (anchors != DefaultAnchors)
                child->setGeometry(AnchoredBounds(child->geometry(), anchors, oldSize, FSize));
        }
        // False lets the parent handle its resize as usual.
        return false;
    }

private:
    QSize FSize;
};

// One direction: the start and length of a widget after its parent's length grew by Growth.
void Follow(int& start, int& length, bool nearSide, bool farSide, int growth)
{
    // With a growth of 60, both sides add 60 to the length, the far side alone adds 60 to the
    // start, and neither side adds 30 to the start. The near side alone changes nothing.
    if (nearSide && farSide)
        length += growth;
    else if (farSide)
        start += growth;
    else if (!nearSide)
        start += growth / 2;
}

} // namespace

const TEnumInfo& AnchorKindTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TAnchorKind"),
                                {QStringLiteral("akLeft"), QStringLiteral("akTop"), QStringLiteral("akRight"),
                                 QStringLiteral("akBottom")}};
    return info;
}

TAnchors AnchorsOf(const QWidget* widget)
{
    const QVariant value = widget->property(AnchorsProperty);
    return value.isValid() ? TAnchors::FromBits(value.toUInt()) : DefaultAnchors;
}

void SetAnchorsOf(QWidget* widget, TAnchors anchors)
{
    // Stored for the default too: setting it again takes the widget out of the watch's moves,
    // though the watch stays.
    widget->setProperty(AnchorsProperty, anchors.Bits());
    QWidget* parent = widget->parentWidget();
    // Only direct children are searched, so a watch belonging to a nested widget is not taken for
    // this parent's own. A second watch would move the children twice.
    if (anchors != DefaultAnchors && parent
        && !parent->findChild<TAnchorWatch*>(QLatin1String(AnchorWatchName), Qt::FindDirectChildrenOnly))
        new TAnchorWatch(parent);
}

QRect AnchoredBounds(const QRect& bounds, TAnchors anchors, const QSize& oldSize, const QSize& newSize)
{
    int left = bounds.left();
    int width = bounds.width();
    int top = bounds.top();
    int height = bounds.height();
    Follow(left, width, anchors.Contains(TAnchorKind::akLeft), anchors.Contains(TAnchorKind::akRight),
           newSize.width() - oldSize.width());
    Follow(top, height, anchors.Contains(TAnchorKind::akTop), anchors.Contains(TAnchorKind::akBottom),
           newSize.height() - oldSize.height());
    // A width of 50 stretched while the parent shrinks by 80 would be -30; it becomes 0.
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

} // namespace vcl
