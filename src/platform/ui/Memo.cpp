#include "platform/ui/Memo.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace vcl {

VCL_DEFINE_CLASS(TMemo, "TMemo")

TMemo::TMemo(TComponent* owner) : TCustomControl(owner), FEditor(new QPlainTextEdit(this))
{
    setFocusProxy(FEditor);
    resize(185, 89);
    SetScrollBars(TScrollStyle::ssNone);
    FEditor->installEventFilter(this);
    FLines.OnChange = [this](TObject*) { LinesChanged(); };
    connect(FEditor, &QPlainTextEdit::textChanged, this, [this] { EditorChanged(); });
}

TMemo::~TMemo()
{
    DestroyComponents();
}

bool TMemo::ReadOnly() const
{
    return FEditor->isReadOnly();
}

void TMemo::SetReadOnly(bool value)
{
    FEditor->setReadOnly(value);
}

void TMemo::SetWordWrap(bool value)
{
    FWordWrap = value;
    FEditor->setLineWrapMode(value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetScrollBars(TScrollStyle value)
{
    FScrollBars = value;
    const bool horizontal = value == TScrollStyle::ssHorizontal || value == TScrollStyle::ssBoth;
    const bool vertical = value == TScrollStyle::ssVertical || value == TScrollStyle::ssBoth;
    FEditor->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    FEditor->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::Change()
{
    if (OnChange)
        OnChange(this);
}

bool TMemo::eventFilter(QObject* watched, QEvent* event)
{
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == FEditor && keyEvent) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Wanted, the key is the memo's before any window short cut (a default button's);
            // else it breaks no line and the window's short cuts may take it.
            if (FWantReturns) {
                event->accept();
                return event->type() == QEvent::ShortcutOverride;
            }
            event->ignore();
            return true;
        }
    }
    return TCustomControl::eventFilter(watched, event);
}

void TMemo::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FEditor->setGeometry(rect());
}

void TMemo::LinesChanged()
{
    if (FSyncing)
        return;
    {
        const QScopedValueRollback syncing(FSyncing, true);
        QStringList lines;
        for (int i = 0; i < FLines.Count(); ++i)
            lines.append(FLines.Strings(i));
        FEditor->setPlainText(lines.join(QLatin1Char('\n')));
    }
    Change();
}

void TMemo::EditorChanged()
{
    if (FSyncing)
        return;
    {
        const QScopedValueRollback syncing(FSyncing, true);
        FLines.SetText(FEditor->toPlainText());
    }
    Change();
}

} // namespace vcl
