/*
 * Puts a QLineEdit inside a host widget and turns its events into the overridable methods and
 * On... events of an edit box. The host is the line edit's focus proxy target in reverse: focus
 * given to the host lands on the line edit, and an event filter on the line edit sees its keys and
 * focus changes before it does. A filter answer of true keeps the event from the line edit. Text,
 * read-only state and the modified flag live in the line edit itself, so the accessors simply pass
 * through.
 */
#include "platform/ui/Edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>

namespace vcl {

namespace {

// The line edit's style with the masking character of its edit box.
class TPasswordCharStyle : public QProxyStyle {
public:
    explicit TPasswordCharStyle(QChar passwordChar) : FPasswordChar(passwordChar) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return FPasswordChar.unicode();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QChar FPasswordChar;
};

} // namespace

VCL_DEFINE_CLASS(TCustomEdit, "TCustomEdit")

TCustomEdit::TCustomEdit(TComponent* owner) : TCustomControl(owner), FEdit(new QLineEdit(this))
{
    setFocusProxy(FEdit);
    FEdit->installEventFilter(this);
    resize(121, 21);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { Change(); });
}

TCustomEdit::~TCustomEdit()
{
    // Runs here, while the object is still a whole TCustomEdit, and not in the base destructors,
    // when its members are already gone.
    DestroyComponents();
}

QString TCustomEdit::Text() const
{
    return FEdit->text();
}

void TCustomEdit::SetText(const QString& text)
{
    FEdit->setText(text);
}

bool TCustomEdit::ReadOnly() const
{
    return FEdit->isReadOnly();
}

void TCustomEdit::SetReadOnly(bool value)
{
    FEdit->setReadOnly(value);
}

bool TCustomEdit::Modified() const
{
    return FEdit->isModified();
}

void TCustomEdit::SetModified(bool value)
{
    FEdit->setModified(value);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value)
{
    FEdit->setFrame(value != TBorderStyle::bsNone);
}

void TCustomEdit::SetInputMethodEnabled(bool value)
{
    setAttribute(Qt::WA_InputMethodEnabled, value);
    // The focus rests on the line edit through the proxy, so setting the host's attribute alone
    // would not reach the widget being typed into.
    FEdit->setAttribute(Qt::WA_InputMethodEnabled, value);
}

void TCustomEdit::SetPasswordChar(QChar value)
{
    // An unchanged character returns early, so that no further style object is made for it.
    if (value == FPasswordChar)
        return;
    FPasswordChar = value;
    if (value.isNull()) {
        FEdit->setEchoMode(QLineEdit::Normal);
        // A null style puts the line edit back on the application's style.
        FEdit->setStyle(nullptr);
    } else {
        FEdit->setEchoMode(QLineEdit::Password);
        auto* style = new TPasswordCharStyle(value);
        style->setParent(this); // freed after the line edit, which does not own it
        FEdit->setStyle(style);
    }
}

void TCustomEdit::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomEdit::KeyPress(QChar& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TCustomEdit::DoEnter()
{
    // With the left button down the focus came from a click, which places the caret itself;
    // selecting everything would get in its way.
    if (FAutoSelect && !(QApplication::mouseButtons() & Qt::LeftButton))
        FEdit->selectAll();
    if (OnEnter)
        OnEnter(this);
}

void TCustomEdit::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TCustomEdit::keyPressEvent(QKeyEvent* event)
{
    // QWidget's handler ignores the key, so it travels on to the parent widget.
    QWidget::keyPressEvent(event);
}

void TCustomEdit::keyReleaseEvent(QKeyEvent* event)
{
    QWidget::keyReleaseEvent(event);
}

bool TCustomEdit::FilterKeyPress(QKeyEvent& event)
{
    int key = event.key();
    KeyDown(key, ShiftStateOf(event.modifiers()));
    // KeyDown takes the key by reference, and 0 afterwards means a handler took it. The second
    // test lets through events that had no key code to begin with: there 0 is the starting value,
    // not an answer.
    if (key == 0 && event.key() != 0)
        return true;
    // Cut and paste are caught before the line edit acts on them and go through the virtual
    // methods, so an override decides. KeyPress is not called for them.
    if (event.matches(QKeySequence::Cut)) {
        CutToClipboard();
        return true;
    }
    if (event.matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        return true;
    }
    const QString text = event.text();
    // Keys without text, such as the arrows, have no character to offer and go on to the line
    // edit.
    if (text.isEmpty())
        return false;
    QChar typed = text.front();
    KeyPress(typed);
    return typed.isNull();
}

bool TCustomEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FEdit) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (FilterKeyPress(static_cast<QKeyEvent&>(*event)))
                return true;
            break;
        case QEvent::KeyRelease: {
            const auto& release = static_cast<QKeyEvent&>(*event);
            int key = release.key();
            KeyUp(key, ShiftStateOf(release.modifiers()));
            if (key == 0 && release.key() != 0)
                return true;
            break;
        }
        case QEvent::FocusIn:
            // The case ends in break, not in true: the line edit still needs the focus event for
            // its own caret handling.
            DoEnter();
            break;
        case QEvent::FocusOut:
            DoExit();
            break;
        default:
            break;
        }
    }
    return TCustomControl::eventFilter(watched, event);
}

void TCustomEdit::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FEdit->setGeometry(rect());
}

VCL_DEFINE_CLASS(TEdit, "TEdit")

} // namespace vcl
