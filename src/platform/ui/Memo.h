#pragma once
// TMemo: a multi-line edit box, a host widget whose QPlainTextEdit fills it. Lines is a
// string list that the box shows and that follows what the user types; OnChange follows
// every change of the text, by the user or by code. With WantReturns (the default) Enter
// breaks the line, before a window short cut of the key (a default button) could take it;
// without, it breaks none. ScrollBars chooses the bars
// shown; WordWrap breaks long lines at the box's edge.

#include "platform/core/StringList.h"
#include "platform/ui/Control.h"

class QPlainTextEdit;

namespace vcl {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TMemo, TCustomControl)

    // 185 x 89, word wrap, no scroll bars, returns wanted.
    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    TStrings* Lines() { return &FLines; }
    void SetLines(const TStrings* lines) { FLines.Assign(lines); }
    // The lines joined by CR LF, as the string list gives them.
    QString Text() const { return FLines.Text(); }
    void SetText(const QString& text) { FLines.SetText(text); }
    bool ReadOnly() const;
    void SetReadOnly(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }

    // The edit widget, for focus and key tests.
    QPlainTextEdit* Editor() const { return FEditor; }

    TNotifyEvent OnChange;

protected:
    // Fires OnChange.
    virtual void Change();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The box shows the lines again.
    void LinesChanged();
    // The lines take what the box shows.
    void EditorChanged();

    TStringList FLines;
    QPlainTextEdit* FEditor;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    bool FWantReturns = true;
    // Set while one side follows the other, so that the change does not come back.
    bool FSyncing = false;
};

} // namespace vcl
