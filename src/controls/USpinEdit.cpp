/*
 * Keeps the value of a numeric edit in its text alone. Value parses the text, scales it by the
 * ratio, rounds and limits it; SetValue limits a number, divides it by the ratio and formats it
 * back. Stepping, leaving the control and changing the format all use that pair. Typed characters
 * are judged singly, so a text such as "1-2" can still arise and shows itself only when parsed.
 * Setting a limit or the ratio leaves the shown text alone until the next write.
 */
#include "controls/USpinEdit.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/text/Format.h"
#include "platform/text/MathUtil.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/MessageBeep.h"
#include "platform/ui/SpinButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool SpinEditRegistered = [] {
    vcl::RegisterClass(TExSpinEdit::StaticClassInfo());
    return true;
}();

constexpr int SpinButtonWidth = 15;
// The Japanese locale's decimal separator, which the texts use too.
constexpr QChar DecimalSeparator = u'.';

// Turns the conversion's exception into an empty result, so callers can tell no number from the
// number 0: Value takes 0, IsInvalidValue reports true.
std::optional<double> ParseNumber(const QString& text)
{
    try {
        return vcl::StrToFloat(text);
    } catch (const vcl::EConvertError&) {
        return std::nullopt;
    }
}

} // namespace

const vcl::TClassInfo& TExSpinEdit::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TExSpinEdit>, QStringLiteral("TExSpinEdit"), [](auto& p) {
        p.Boolean(QStringLiteral("AutoSelect"), &TExSpinEdit::AutoSelect, &TExSpinEdit::SetAutoSelect).Default(1);
        p.Boolean(QStringLiteral("EditorEnabled"), &TExSpinEdit::EditorEnabled, &TExSpinEdit::SetEditorEnabled)
            .Default(1);
        p.Integer(QStringLiteral("Increment"), &TExSpinEdit::Increment, &TExSpinEdit::SetIncrement).Default(1);
        p.Integer(QStringLiteral("MaxLength"), &TExSpinEdit::MaxLength, &TExSpinEdit::SetMaxLength).Default(0);
        p.Integer(QStringLiteral("MaxValue"), &TExSpinEdit::MaxValue, &TExSpinEdit::SetMaxValue).NoDefault();
        p.Integer(QStringLiteral("MinValue"), &TExSpinEdit::MinValue, &TExSpinEdit::SetMinValue).NoDefault();
        p.Boolean(QStringLiteral("ReadOnly"), &TExSpinEdit::ReadOnly, &TExSpinEdit::SetReadOnly).Default(0);
        p.Integer(QStringLiteral("Value"), &TExSpinEdit::Value, &TExSpinEdit::SetValue).NoDefault();
        p.Integer(QStringLiteral("ValueRatio"), &TExSpinEdit::ValueRatio, &TExSpinEdit::SetValueRatio).NoDefault();
        p.String(QStringLiteral("DisplayFormat"), &TExSpinEdit::DisplayFormat, &TExSpinEdit::SetDisplayFormat);
        p.Event(QStringLiteral("OnChange"), &TExSpinEdit::OnChange);
        p.Event(QStringLiteral("OnClick"), &TExSpinEdit::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TExSpinEdit::OnDblClick);
        p.Event(QStringLiteral("OnEnter"), &TExSpinEdit::OnEnter);
        p.Event(QStringLiteral("OnExit"), &TExSpinEdit::OnExit);
        p.Event(QStringLiteral("OnKeyDown"), &TExSpinEdit::OnKeyDown);
        p.Event(QStringLiteral("OnKeyPress"), &TExSpinEdit::OnKeyPress);
        p.Event(QStringLiteral("OnKeyUp"), &TExSpinEdit::OnKeyUp);
        p.Event(QStringLiteral("OnMouseDown"), &TExSpinEdit::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TExSpinEdit::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TExSpinEdit::OnMouseUp);
    });
    return info;
}

TExSpinEdit::TExSpinEdit(vcl::TComponent* owner) : vcl::TCustomEdit(owner), FButton(new vcl::TSpinButton(nullptr))
{
    FButton->setParent(this);
    // The handlers call the virtual methods, so overriding UpClick or DownClick changes the
    // buttons as well as the arrow keys.
    FButton->OnUpClick = [this](vcl::TObject*) { UpClick(); };
    FButton->OnDownClick = [this](vcl::TObject*) { DownClick(); };
    LineEdit()->setAttribute(Qt::WA_InputMethodEnabled, false);
    SetText(QStringLiteral("0"));
}

TExSpinEdit::~TExSpinEdit()
{
    DestroyComponents();
}

int TExSpinEdit::Ratio() const
{
    // Keeps the divisor in SetValue at 1 or more, so a ratio of 0 cannot divide by zero.
    return std::max(FValueRatio, 1);
}

int TExSpinEdit::Limited(int value) const
{
    // std::clamp needs an upper bound no smaller than the lower one, hence the inner max: MinValue
    // 10 with MaxValue 0 gives the range 10 to 10.
    return HasLimits() ? std::clamp(value, FMinValue, std::max(FMinValue, FMaxValue)) : value;
}

int TExSpinEdit::Value() const
{
    // Keeps the scaled number within int before the cast: with ratio 100 the limit is about
    // 21262214.3, and 100 times that is about 2126221433, below 2147483647.
    const double limit = 2147483647.0 / (Ratio() + 1);
    const double number = std::clamp(ParseNumber(Text()).value_or(0), -limit, limit);
    return Limited(static_cast<int>(vcl::Round(number * Ratio())));
}

void TExSpinEdit::SetValue(int value)
{
    QString text = vcl::Format(FDisplayFormat, {static_cast<double>(Limited(value)) / Ratio()});
    // A format such as "+%g" puts its plus before negative numbers too, so -5 would read "+-5";
    // dropping the first character leaves "-5".
    if (Limited(value) < 0 && FDisplayFormat.startsWith(u'+'))
        text.remove(0, 1);
    SetText(text);
}

bool TExSpinEdit::IsInvalidValue() const
{
    // Works on the number before limiting: with limits 1 to 10 the text "50" is invalid here,
    // while Value returns 10.
    const std::optional<double> number = ParseNumber(Text());
    if (!number)
        return true;
    const double value = std::round(*number * Ratio());
    return HasLimits() && (value < FMinValue || value > FMaxValue);
}

void TExSpinEdit::SetDisplayFormat(const QString& value)
{
    if (value == FDisplayFormat)
        return;
    FDisplayFormat = value;
    // An invalid text stays as typed, since rewriting it would replace it with a limited value or
    // 0.
    if (!IsInvalidValue())
        SetValue(Value());
}

bool TExSpinEdit::IsValidChar(QChar key) const
{
    const bool noLimits = !HasLimits();
    bool valid;
    if (key == u'+')
        valid = noLimits || FMaxValue > 0;
    else if (key == u'-')
        valid = noLimits || FMinValue < 0;
    else if (key == DecimalSeparator)
        valid = Ratio() > 1;
    else
        valid = (key >= u'0' && key <= u'9') || (key.unicode() < 32 && key != u'\r');
    // With the editor off, printable characters and backspace are refused; other control
    // characters keep the answer found above, so Ctrl+C arriving as character 3 still passes.
    if (!FEditorEnabled && (key.unicode() >= 32 || key == u'\b'))
        valid = false;
    return valid;
}

void TExSpinEdit::StepBy(int delta)
{
    // EditorEnabled is not asked here: it blocks typing, cutting and pasting, but stepping still
    // works.
    if (ReadOnly())
        vcl::MessageBeep(0);
    else
        SetValue(Value() + delta);
}

void TExSpinEdit::UpClick()
{
    StepBy(FIncrement);
}

void TExSpinEdit::DownClick()
{
    StepBy(-FIncrement);
}

void TExSpinEdit::CutToClipboard()
{
    if (FEditorEnabled && !ReadOnly())
        vcl::TCustomEdit::CutToClipboard();
}

void TExSpinEdit::PasteFromClipboard()
{
    if (FEditorEnabled && !ReadOnly())
        vcl::TCustomEdit::PasteFromClipboard();
}

void TExSpinEdit::KeyPress(QChar& key)
{
    if (!IsValidChar(key)) {
        key = QChar();
        vcl::MessageBeep(0);
        return;
    }
    vcl::TCustomEdit::KeyPress(key);
}

void TExSpinEdit::KeyDown(int& key, vcl::TShiftState shift)
{
    if (key == Qt::Key_Up)
        UpClick();
    else if (key == Qt::Key_Down)
        DownClick();
    vcl::TCustomEdit::KeyDown(key, shift);
}

void TExSpinEdit::DoExit()
{
    // With limits 1 to 10 the text "abc" counts as 0, is raised to 1 and is shown as "1" before
    // the base runs.
    SetValue(Value());
    vcl::TCustomEdit::DoExit();
}

int TExSpinEdit::MinHeight() const
{
    const int textHeight = QFontMetrics(LineEdit()->font()).height();
    // Text height 12 and system height 16 give 12 + 12 / 4 + 6 = 21.
    const int systemHeight = QFontMetrics(QApplication::font()).height();
    // the four borders of one pixel each, and two pixels more
    return textHeight + std::min(systemHeight, textHeight) / 4 + 4 + 2;
}

void TExSpinEdit::resizeEvent(QResizeEvent* event)
{
    vcl::TCustomEdit::resizeEvent(event);
    const int h = std::max(height(), MinHeight());
    // Growing leads to another resizeEvent, but the chain ends there, as the height is then no
    // longer below MinHeight.
    if (h != height())
        resize(width(), h);
    LineEdit()->setGeometry(0, 0, std::max(0, width() - SpinButtonWidth), h);
    LineEdit()->setTextMargins(0, 0, 2, 0);
    FButton->setGeometry(width() - SpinButtonWidth, 0, SpinButtonWidth, h);
}
