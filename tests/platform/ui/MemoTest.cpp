#include "platform/ui/Memo.h"

#include "support/ApplicationFixture.h"
#include "platform/ui/SentInput.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QTest>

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

TEST_F(Memo, EnterBreaksTheLineOnlyWithWantReturnsBeforeTheWindowsShortCut)
{
    QWidget window;
    auto* memo = new vcl::TMemo(nullptr);
    memo->setParent(&window);
    int defaults = 0;
    auto* defaultKey = new QShortcut(QKeySequence(Qt::Key_Return), &window, [&] { ++defaults; });
    defaultKey->setContext(Qt::WindowShortcut);
    window.show();
    window.activateWindow();
    memo->Editor()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    memo->SetText(QStringLiteral("ab"));
    memo->Editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(memo->Editor(), Qt::Key_Return);
    EXPECT_EQ(memo->Editor()->toPlainText(), QStringLiteral("ab\n"));
    EXPECT_EQ(defaults, 0);
    memo->SetWantReturns(false);
    QTest::keyClick(memo->Editor(), Qt::Key_Return);
    EXPECT_EQ(memo->Editor()->toPlainText(), QStringLiteral("ab\n"));
    EXPECT_EQ(defaults, 1);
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
