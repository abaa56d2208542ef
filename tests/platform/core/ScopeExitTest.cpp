/*
 * Checks that a scope guard runs its clean-up once on every way out and that the caller receives
 * the first failure. Each table row drives RunScope with one combination of failing body and
 * failing clean-up, then compares the exception caught and the number of critical Qt messages.
 */
#include "platform/core/ScopeExit.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <stdexcept>

namespace {

int CriticalMessages = 0;

// Qt takes a plain function pointer here, which cannot capture, so the count is a global that is
// reset for each row.
void CountCriticalMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtCriticalMsg)
        ++CriticalMessages;
}

// Runs a scope whose body and clean-up may each raise; counts the clean-ups.
void RunScope(bool bodyFails, bool cleanUpFails, int& cleanUps)
{
    // While the exception of the body unwinds the stack, a second one leaving the guard's
    // destructor would end the program. In that case the failure of the clean-up is logged
    // instead.
    const vcl::TScopeExit cleanUp([&] {
        ++cleanUps;
        if (cleanUpFails)
            throw std::runtime_error("clean-up failed");
    });
    if (bodyFails)
        throw vcl::EInvalidOperation(QStringLiteral("body failed"));
}

} // namespace

TEST(ScopeExit, RunsOnEveryExitAndPassesOnTheFirstFailure)
{
    struct TCase {
        bool bodyFails;
        bool cleanUpFails;
        const char* expected; // the exception that reaches the caller
        int reports;
    };
    const TCase cases[] = {
        {false, false, nullptr, 0},
        {true, false, "body failed", 0},
        {false, true, "clean-up failed", 0},
        {true, true, "body failed", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "body fails " << c.bodyFails << ", clean-up fails " << c.cleanUpFails);
        CriticalMessages = 0;
        const QtMessageHandler previous = qInstallMessageHandler(CountCriticalMessages);
        int cleanUps = 0;
        QString caught;
        try {
            RunScope(c.bodyFails, c.cleanUpFails, cleanUps);
        } catch (const std::exception& e) {
            caught = QString::fromUtf8(e.what());
        }
        qInstallMessageHandler(previous);
        EXPECT_EQ(cleanUps, 1);
        // Without an expected exception both sides are empty strings.
        EXPECT_EQ(caught, c.expected ? QString::fromUtf8(c.expected) : QString());
        EXPECT_EQ(CriticalMessages, c.reports);
    }
}
