/*
 * Checks that a label's caption and its list of lines follow one another whichever of the two is
 * set, and that a stream carries the text as lines alone. A framed button is checked from outside,
 * by grabbing its picture and reading pixels just inside its edges while it is up, down and up
 * again.
 */
#include "support/ApplicationFixture.h"

#include "controls/UFramedSpeedButton.h"
#include "controls/ULabelEx.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Color.h"

#include <QImage>

using namespace vcl;

namespace {

using LabelAndButtonTest = ApplicationFixture;

TEST_F(LabelAndButtonTest, ALabelExKeepsItsCaptionAndLinesInStep)
{
    TLabelEx label(nullptr);
    EXPECT_FALSE(label.AutoSize());
    // Through the platform class, as a form's streaming sets it.
    static_cast<TCustomLabel&>(label).SetCaption("一行目\r\n二行目");
    ASSERT_EQ(label.Lines()->Count(), 2);
    EXPECT_EQ(label.Lines()->Strings(1), QStringLiteral("二行目"));
    EXPECT_EQ(label.Caption(), QStringLiteral("一行目\r\n二行目"));

    const struct {
        const char* Lines;
        const char* Caption;
    } cases[] = {
        {"a\r\nb\r\n", "a\r\nb"},   // no line break after the last line
        {"\r\n", "\r\n"},           // one empty line keeps its break
        {"", ""},
    };
    for (const auto& c : cases) {
        label.Lines()->SetText(QString::fromUtf8(c.Lines));
        EXPECT_EQ(label.Caption(), QString::fromUtf8(c.Caption)) << c.Lines;
    }
    label.Lines()->SetText("x");
    // The last case above leaves the caption empty, so "x" is set first to give Clear something to
    // remove.
    label.Lines()->Clear();
    EXPECT_TRUE(label.Caption().isEmpty());
}

TEST_F(LabelAndButtonTest, ALabelExPublishesItsLinesAndNoAutoSizeByDefault)
{
    EXPECT_EQ(GetClass(u"TLabelEx"), &TLabelEx::StaticClassInfo());
    const TPropInfo* lines = TLabelEx::StaticClassInfo().FindProperty(u"Lines");
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->Kind, TPropKind::Object);
    const TPropInfo* autoSize = TLabelEx::StaticClassInfo().FindProperty(u"AutoSize");
    ASSERT_NE(autoSize, nullptr);
    // 0 stands for false and has to agree with AutoSize() of a new label, because streaming leaves
    // out a property that equals its default.
    EXPECT_EQ(autoSize->Default, 0);

    // A caption read from a stream reaches the lines too.
    TLabelEx label(nullptr);
    TLabelEx::StaticClassInfo().FindProperty(u"Caption")->SetStr(label, "上\r\n下");
    EXPECT_EQ(label.Lines()->Count(), 2);
}

TEST_F(LabelAndButtonTest, ALabelExStoresItsTextOnlyAsLines)
{
    TLabelEx stored(nullptr);
    stored.SetName(QStringLiteral("Label1"));
    stored.Lines()->SetText("上\r\n下");
    TMemoryStream stream;
    WriteComponent(stream, stored);
    // Property names lie in the binary stream as plain text, so a byte search shows which
    // properties were written.
    const QByteArray bytes(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    EXPECT_GE(bytes.indexOf("Lines.Strings"), 0);
    EXPECT_LT(bytes.indexOf("Caption"), 0);

    // Writing leaves the position at the end, so without this rewind the reader would find
    // nothing.
    stream.SetPosition(0);
    TLabelEx read(nullptr);
    ReadComponent(stream, read);
    EXPECT_EQ(read.Caption(), QStringLiteral("上\r\n下"));
}

TEST_F(LabelAndButtonTest, AFramedSpeedButtonShowsAnEtchedFrameOnlyWhileUp)
{
    TFramedSpeedButton button(nullptr);
    button.SetFlat(true);
    // In the VCL a speed button with group index 0 does not stay down, and without AllowAllUp the
    // pressed button of a group ignores SetDown(false). The steps below need both.
    button.SetGroupIndex(1);
    button.SetAllowAllUp(true);
    button.resize(30, 24);
    // Reads columns 1 and 28 of a button 30 pixels wide, one pixel in from either side, at half
    // its height.
    const auto inner = [&] {
        const QImage image = button.grab().toImage();
        return std::make_pair(image.pixelColor(1, 12), image.pixelColor(28, 12));
    };
    const auto etched = std::make_pair(ColorToQColor(clBtnHighlight), ColorToQColor(clBtnShadow));
    EXPECT_EQ(inner(), etched);
    button.SetDown(true);
    EXPECT_NE(inner(), etched);
    button.SetDown(false);
    EXPECT_EQ(inner(), etched);
}

} // namespace
