#pragma once
// THintWindow: a small frameless tool-tip window that shows one line of text where its
// owner puts it, without taking the focus (Qt::ToolTip).

#include "platform/core/Types.h"

#include <QString>
#include <QWidget>

namespace vcl {

class THintWindow : public QWidget {
    Q_OBJECT

public:
    explicit THintWindow(QWidget* parent = nullptr);

    const QString& Caption() const { return FCaption; }
    // Sets the text and sizes the window to it.
    void SetCaption(const QString& text);
    // The window's size for Text: the text's extent plus a margin on every side.
    QSize SizeFor(const QString& text) const;
    // Shows the window at Rect (screen coordinates).
    void ActivateHint(const TRect& rect, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString FCaption;
};

} // namespace vcl
