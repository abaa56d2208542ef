/*
 * Implements selection, undo, clipboard and length limit on whatever line edit the descendant's
 * LineEdit() returns. The pointer is asked for anew in each call, and a null one makes a setter do
 * nothing and a getter answer 0, false or an empty string. Just the limit is stored here; the rest
 * of the state is the line edit's own.
 */
#include "platform/ui/EditText.h"

#include "platform/core/Cp932.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QValidator>

namespace vcl {

namespace {

// Refuses input longer than a number of CP932 bytes.
class TCp932LengthLimit : public QValidator {
public:
    TCp932LengthLimit(int maxBytes, QObject* parent) : QValidator(parent), FMaxBytes(maxBytes) {}

    State validate(QString& input, int&) const override
    {
        // Invalid makes the line edit refuse the change and keep its former text. With a limit of
        // 2, one kana (2 bytes) fits, but a kana and a Latin letter (3 bytes) do not.
        return Cp932Length(input) <= FMaxBytes ? Acceptable : Invalid;
    }
    // Cuts the text to the limit, never inside a character.
    void fixup(QString& input) const override { input = TruncateToCp932Bytes(input, FMaxBytes); }

private:
    int FMaxBytes;
};

} // namespace

void TEditText::SetMaxLength(int maxLength)
{
    if (maxLength == FMaxLength)
        return;
    // Kept even without a line edit, so that ApplyMaxLength can put it on one that comes later.
    FMaxLength = maxLength;
    ApplyMaxLength();
}

void TEditText::ApplyMaxLength()
{
    QLineEdit* edit = LineEdit();
    if (!edit)
        return;
    // The validator belongs to the edit.
    const QValidator* old = edit->validator();
    // The new validator is set before the old one is deleted, so the edit does not hold a dangling
    // pointer in between. A limit of 0 or less removes it.
    edit->setValidator(FMaxLength > 0 ? new TCp932LengthLimit(FMaxLength, edit) : nullptr);
    delete old;
}

int TEditText::SelStart() const
{
    const QLineEdit* edit = LineEdit();
    if (!edit)
        return 0;
    // Without a selection selectionStart() answers -1, so the caret position stands in.
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TEditText::SetSelStart(int start)
{
    if (QLineEdit* edit = LineEdit())
        edit->setCursorPosition(start);
}

int TEditText::SelLength() const
{
    const QLineEdit* edit = LineEdit();
    return edit ? edit->selectionLength() : 0;
}

void TEditText::SetSelLength(int length)
{
    if (QLineEdit* edit = LineEdit())
        edit->setSelection(SelStart(), length);
}

QString TEditText::SelText() const
{
    const QLineEdit* edit = LineEdit();
    return edit ? edit->selectedText() : QString();
}

void TEditText::SetSelText(const QString& text)
{
    if (QLineEdit* edit = LineEdit())
        edit->insert(text);
}

void TEditText::SelectAll()
{
    if (QLineEdit* edit = LineEdit())
        edit->selectAll();
}

void TEditText::ClearSelection()
{
    // Without a selection del() would delete the character after the caret, hence the test.
    if (QLineEdit* edit = LineEdit(); edit && edit->hasSelectedText())
        edit->del();
}

bool TEditText::CanUndo() const
{
    const QLineEdit* edit = LineEdit();
    return edit && edit->isUndoAvailable();
}

void TEditText::Undo()
{
    if (QLineEdit* edit = LineEdit())
        edit->undo();
}

void TEditText::ClearUndo()
{
    QLineEdit* edit = LineEdit();
    if (!edit)
        return;
    // Setting the text is the line edit's only way to forget its history.
    const int start = SelStart();
    const int length = SelLength();
    const int cursor = edit->cursorPosition();
    const bool modified = edit->isModified();
    {
        // Listeners must not take this for a change of the text.
        const QSignalBlocker blocker(edit);
        edit->setText(edit->text());
    }
    // A negative length puts the caret at the left end. Characters 2 to 5 selected with the caret
    // at 2 give setSelection(5, -3); with the caret at 5, setSelection(2, 3).
    if (length > 0)
        edit->setSelection(cursor == start ? start + length : start, cursor == start ? -length : length);
    else
        edit->setCursorPosition(cursor);
    // setText cleared the flag.
    edit->setModified(modified);
}

void TEditText::CopyToClipboard()
{
    if (QLineEdit* edit = LineEdit())
        edit->copy();
}

void TEditText::CutToClipboard()
{
    if (QLineEdit* edit = LineEdit())
        edit->cut();
}

void TEditText::PasteFromClipboard()
{
    if (QLineEdit* edit = LineEdit())
        edit->paste();
}

} // namespace vcl
