#pragma once
// The text operations that edit boxes and editable combo boxes share, on the line edit
// that shows their text: the length limit, selection, undo and the clipboard. Positions
// and lengths count characters; the limit counts CP932 bytes, as the class library's edit
// boxes do. Without a line edit (a drop-down list) there is nothing to select or undo.

#include <QString>

class QLineEdit;

namespace vcl {

class TEditText {
public:
    virtual ~TEditText() = default;

    // What the user may type, in CP932 bytes (0: no limit); text set from code is taken whole.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int maxLength);

    int SelStart() const;
    // Puts the caret at Start and selects nothing.
    void SetSelStart(int start);
    int SelLength() const;
    // Selects Length characters from SelStart.
    void SetSelLength(int length);
    QString SelText() const;
    // Replaces the selection (undoably).
    void SetSelText(const QString& text);
    void SelectAll();
    // Deletes the selection.
    void ClearSelection();

    bool CanUndo() const;
    void Undo();
    // Forgets what could be undone, keeping the text, caret and selection.
    void ClearUndo();

    void CopyToClipboard();
    // The edit's cut and paste keys come here too, so a descendant may refuse them.
    virtual void CutToClipboard();
    virtual void PasteFromClipboard();

protected:
    // The line edit that holds the text; null when there is none.
    virtual QLineEdit* LineEdit() const = 0;
    // Puts the limit on the line edit (again, when it is a new one).
    void ApplyMaxLength();

private:
    int FMaxLength = 0;
};

} // namespace vcl
