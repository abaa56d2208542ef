/*
 * Keeps one base control placed inside a scroll box and holds the view's centre steady while the
 * scale changes. Setting the edge or the base and aligning the children lead to AdjustBaseControl,
 * which centres the base or offsets it by the scroll positions, then puts the corner marker at its
 * far corner. SetScale derives the new scroll positions from the base's place before and after
 * ScaleBy.
 */
#include "controls/UScaleScrollBox.h"

#include "platform/core/ClassRegistry.h"

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool ExScrollBoxRegistered = [] {
    vcl::RegisterClass(TExScrollBox::StaticClassInfo());
    return true;
}();

} // namespace

const vcl::TClassInfo& TExScrollBox::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TExScrollBox>, QStringLiteral("TExScrollBox"), [](auto& p) {
        p.Integer(QStringLiteral("Edge"), &TExScrollBox::Edge, &TExScrollBox::SetEdge).Default(10);
        p.template Component<vcl::TCustomControl>(QStringLiteral("BaseControl"), &TExScrollBox::BaseControl,
                                                  &TExScrollBox::SetBaseControl);
        p.Integer(QStringLiteral("Scale"), &TExScrollBox::Scale, &TExScrollBox::SetScale).Default(100);
        p.Event(QStringLiteral("OnAdjustBaseControl"), &TExScrollBox::OnAdjustBaseControl);
    });
    return info;
}

TExScrollBox::TExScrollBox(vcl::TComponent* owner) : vcl::TScrollBox(owner), FCornerMarker(new QWidget(this))
{
    FCornerMarker->setObjectName(QStringLiteral("CornerMarker"));
    FCornerMarker->setAttribute(Qt::WA_TransparentForMouseEvents);
    FCornerMarker->setGeometry(0, 0, FEdge, FEdge);
}

TExScrollBox::~TExScrollBox()
{
    DestroyComponents();
}

void TExScrollBox::SetEdge(int value)
{
    FEdge = value;
    AdjustBaseControl();
}

void TExScrollBox::SetBaseControl(vcl::TCustomControl* value)
{
    FBaseControl = value;
    AdjustBaseControl();
    update();
}

void TExScrollBox::SetScale(int value)
{
    // Values below 1 never reach FScale, so old cannot be zero in the divisions below.
    if (value < 1 || value == FScale)
        return;
    const int old = FScale;
    FScale = value;
    if (!FBaseControl) {
        ScaleBy(value, old);
        return;
    }
    // The view's centre relative to the base, and the base's place in the scrolled area.
    const int cx = ClientWidth() / 2 - FBaseControl->x();
    const int cy = ClientHeight() / 2 - FBaseControl->y();
    ScaleBy(value, old);
    // Adding the scroll position gives a place that does not depend on scrolling. Going from 100
    // to 200 with a client 400 wide, the base at x -90 and its place at 10, cx is 290 and the new
    // position 580 + 10 - 200 = 390.
    const int baseLeft = FBaseControl->x() + HorzScrollBar()->Position();
    const int baseTop = FBaseControl->y() + VertScrollBar()->Position();
    HorzScrollBar()->SetPosition(static_cast<int>(int64_t{value} * cx / old) + baseLeft - ClientWidth() / 2);
    VertScrollBar()->SetPosition(static_cast<int>(int64_t{value} * cy / old) + baseTop - ClientHeight() / 2);
}

void TExScrollBox::AlignControls(vcl::TRect& rect)
{
    AdjustBaseControl();
    vcl::TScrollBox::AlignControls(rect);
    // Placed again because the inherited alignment may change the client size or the scroll
    // positions; OnAdjustBaseControl so fires twice for one alignment.
    AdjustBaseControl();
}

void TExScrollBox::AdjustBaseControl()
{
    if (FBaseControl) {
        QWidget& base = *FBaseControl;
        // The test is strict: with a client 400 wide and an edge of 10, a base 380 wide takes the
        // margin branch, while one 300 wide goes to x 50.
        const int left = base.width() + 2 * FEdge < ClientWidth() ? (ClientWidth() - base.width()) / 2
                                                                   : FEdge - HorzScrollBar()->Position();
        const int top = base.height() + 2 * FEdge < ClientHeight() ? (ClientHeight() - base.height()) / 2
                                                                    : FEdge - VertScrollBar()->Position();
        base.move(left, top);
        FCornerMarker->setGeometry(base.x() + base.width(), base.y() + base.height(), FEdge, FEdge);
    }
    if (OnAdjustBaseControl)
        OnAdjustBaseControl(this);
}
