#include "platform/ui/Memo.h"

#include "support/ApplicationFixture.h"
#include "platform/ui/SentInput.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

using Memo = ApplicationFixture;

TEST_F(Memo, LinesAndTheBoxFollowEachOther)
{
    vcl::TMemo memo(nullptr);
    int changes = 0;
    memo.OnChange = [&](vcl::TObject*) { ++changes; };
    memo.Lines()->Add(QStringLiteral("一行目"));
    memo.Lines()->Add(QStringLiteral("二行目"));
    EXPECT_EQ(memo.Editor()->toPlainText(), QStringLiteral("一行目\n二行目"));
    EXPECT_EQ(changes, 2);
    memo.Editor()->setPlainText(QStringLiteral("a\nb\nc"));
    ASSERT_EQ(memo.Lines()->Count(), 3);
    EXPECT_EQ(memo.Lines()->Strings(2), QStringLiteral("c"));
    EXPECT_EQ(memo.Text(), QStringLiteral("a\r\nb\r\nc\r\n"));
    EXPECT_EQ(changes, 3);
    memo.Lines()->Clear();
    EXPECT_TRUE(memo.Editor()->toPlainText().isEmpty());
    EXPECT_EQ(memo.Lines()->Count(), 0);
}

TEST_F(Memo, EnterBreaksTheLineOnlyWithWantReturns)
{
    vcl::TMemo memo(nullptr);
    memo.SetText(QStringLiteral("ab"));
    memo.Editor()->moveCursor(QTextCursor::End);
    SendKey(memo.Editor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(memo.Editor()->toPlainText(), QStringLiteral("ab\n"));
    memo.SetWantReturns(false);
    SendKey(memo.Editor(), Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(memo.Editor()->toPlainText(), QStringLiteral("ab\n"));
}

TEST_F(Memo, OptionsReachTheBox)
{
    vcl::TMemo memo(nullptr);
    memo.SetReadOnly(true);
    EXPECT_TRUE(memo.Editor()->isReadOnly());
    memo.SetWordWrap(false);
    EXPECT_EQ(memo.Editor()->lineWrapMode(), QPlainTextEdit::NoWrap);
    memo.SetScrollBars(vcl::TScrollStyle::ssBoth);
    EXPECT_EQ(memo.Editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(memo.Editor()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    memo.SetScrollBars(vcl::TScrollStyle::ssVertical);
    EXPECT_EQ(memo.Editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}
