/*
 * Checks that a frame frees the components it owns, leaves its parent widget when deleted, and
 * paints its background in its own colour.
 */
#include "platform/ui/Frame.h"

#include "support/ApplicationFixture.h"
#include "platform/ui/CheckBox.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <gtest/gtest.h>

using Frame = ApplicationFixture;

TEST_F(Frame, OwnsAndFreesItsComponentsWhileAWidgetOfItsParent)
{
    QWidget host;
    // The frame has no owner, only a parent widget set below, so the test deletes it itself.
    auto* frame = new vcl::TFrame(nullptr);
    frame->setParent(&host);
    auto* check = new vcl::TCheckBox(frame);
    check->setParent(frame);
    QPointer<QWidget> watched(check);
    EXPECT_EQ(frame->ComponentCount(), 1);
    EXPECT_EQ(frame->Color(), vcl::clBtnFace);
    delete frame;
    // The check box went with its frame, and the host has no child left.
    EXPECT_TRUE(watched.isNull());
    EXPECT_TRUE(host.children().isEmpty());
}

TEST_F(Frame, FillsItselfWithItsColour)
{
    vcl::TFrame frame(nullptr);
    frame.resize(20, 10);
    frame.SetColor(vcl::clRed);
    const QImage image = frame.grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
}
