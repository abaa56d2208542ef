#pragma once
// TFocusFrame: the frame that marks the chosen one of a row of pictures: a rectangle
// outline of its pen width, see-through inside and to the mouse. Hidden until placed.

#include <QWidget>

class TFocusFrame : public QWidget {
public:
    TFocusFrame(QWidget* parent, int penWidth);

    // Shows the frame Margin pixels outside Target's bounds on every side (Target is a
    // sibling of the frame).
    void Surround(const QWidget& target, int margin);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int FPenWidth;
};
