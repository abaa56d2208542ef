#include "controls/USpinEdit.h"

#include "platform/ui/MessageBeep.h"
#include "platform/ui/SpinButton.h"

#include <QApplication>

#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class SpinEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MessageBeepSound() = [this](uint32_t type) {
            EXPECT_EQ(type, 0u);
            ++Beeps;
        };
    }
    void TearDown() override { MessageBeepSound() = nullptr; }
    QLineEdit* Line() const { return Edit.findChild<QLineEdit*>(); }
    // Types Keys into an empty edit; answers the text.
    QString TypeInto(const char* keys)
    {
        Edit.SetText(QString());
        QTest::keyClicks(Line(), QString::fromLatin1(keys));
        return Edit.Text();
    }

    TExSpinEdit Edit{nullptr};
    int Beeps = 0;
};

} // namespace

TEST_F(SpinEditTest, TheValueIsTheTextTimesTheRatioWithinTheLimits)
{
    struct TCase {
        int Ratio, Min, Max;
        const char* Text;
        int Value;
        bool Invalid;
    };
    const TCase cases[] = {
        {10, 0, 0, "12.5", 125, false}, {1, 0, 100, "150", 100, true}, {1, 0, 100, "-3", 0, true},
        {1, 0, 0, "-3", -3, false},     {1, 0, 0, "", 0, true},        {1, 0, 0, "1x", 0, true},
        {0, 0, 0, "7", 7, false},       {-4, 0, 0, "7.4", 7, false},   {100, 0, 0, "1e12", 2126221433, false},
    };
    for (const TCase& c : cases) {
        Edit.SetValueRatio(c.Ratio);
        Edit.SetMinValue(c.Min);
        Edit.SetMaxValue(c.Max);
        Edit.SetText(QString::fromLatin1(c.Text));
        EXPECT_EQ(Edit.Value(), c.Value) << c.Text;
        EXPECT_EQ(Edit.IsInvalidValue(), c.Invalid) << c.Text;
    }
}

TEST_F(SpinEditTest, SettingTheValueShowsItInTheDisplayFormat)
{
    EXPECT_EQ(Edit.Text(), QStringLiteral("0"));
    Edit.SetValueRatio(10);
    Edit.SetValue(37);
    EXPECT_EQ(Edit.Text(), QStringLiteral("3.7"));
    Edit.SetDisplayFormat(QStringLiteral("+%g"));
    EXPECT_EQ(Edit.Text(), QStringLiteral("+3.7"));
    Edit.SetValue(-50);
    EXPECT_EQ(Edit.Text(), QStringLiteral("-5"));
    Edit.SetValueRatio(0); // counts as 1
    Edit.SetValue(5);
    EXPECT_EQ(Edit.Text(), QStringLiteral("+5"));
}

TEST_F(SpinEditTest, RefusedCharactersBeepAndAreDropped)
{
    struct TCase {
        int Ratio, Min, Max;
        const char* Keys;
        const char* Text;
        int Beeps;
    };
    const TCase cases[] = {
        {10, 0, 0, "1.5", "1.5", 0}, {1, 0, 0, "1.5", "15", 1},   {1, 0, 100, "-5", "5", 1},
        {1, 0, 100, "+5", "+5", 0},  {1, 0, 0, "+-5", "+-5", 0}, {1, -10, 0, "+-5", "-5", 1},
        {1, 0, 0, "a5b", "5", 2},
    };
    for (const TCase& c : cases) {
        Edit.SetValueRatio(c.Ratio);
        Edit.SetMinValue(c.Min);
        Edit.SetMaxValue(c.Max);
        Beeps = 0;
        EXPECT_EQ(TypeInto(c.Keys), QString::fromLatin1(c.Text)) << c.Keys;
        EXPECT_EQ(Beeps, c.Beeps) << c.Keys;
    }

    Edit.SetEditorEnabled(false);
    Beeps = 0;
    Edit.SetText(QStringLiteral("12"));
    Line()->end(false);
    QTest::keyClick(Line(), Qt::Key_Backspace);
    QTest::keyClick(Line(), Qt::Key_3);
    EXPECT_EQ(Edit.Text(), QStringLiteral("12"));
    EXPECT_EQ(Beeps, 2);
}

TEST_F(SpinEditTest, TheArrowKeysStepTheValueUnlessReadOnly)
{
    Edit.SetIncrement(5);
    Edit.SetMaxValue(7);
    QTest::keyClick(Line(), Qt::Key_Up);
    EXPECT_EQ(Edit.Text(), QStringLiteral("5"));
    QTest::keyClick(Line(), Qt::Key_Up);
    EXPECT_EQ(Edit.Text(), QStringLiteral("7"));
    QTest::keyClick(Line(), Qt::Key_Down);
    EXPECT_EQ(Edit.Text(), QStringLiteral("2"));
    EXPECT_EQ(Beeps, 0);

    Edit.SetReadOnly(true);
    QTest::keyClick(Line(), Qt::Key_Down);
    Edit.DownClick();
    EXPECT_EQ(Edit.Text(), QStringLiteral("2"));
    EXPECT_EQ(Beeps, 2);
}

TEST_F(SpinEditTest, TheButtonsStepAndLeavingWritesTheLimitedValueBack)
{
    Edit.resize(80, 10);
    Edit.show();
    EXPECT_EQ(Edit.height(), Edit.MinHeight());
    EXPECT_EQ(Edit.Button()->geometry(), QRect(65, 0, 15, Edit.MinHeight()));
    QTest::mouseClick(Edit.Button(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 2));
    EXPECT_EQ(Edit.Text(), QStringLiteral("1"));
    QTest::mouseClick(Edit.Button(), Qt::LeftButton, Qt::NoModifier, QPoint(7, Edit.height() - 2));
    EXPECT_EQ(Edit.Text(), QStringLiteral("0"));

    Edit.SetMaxValue(100);
    Edit.SetText(QStringLiteral("150"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(Line(), &out);
    EXPECT_EQ(Edit.Text(), QStringLiteral("100"));
}
