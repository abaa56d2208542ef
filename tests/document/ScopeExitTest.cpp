/*
 * Checks that TScopeExit runs its clean-up once however the scope ends, and which failure the
 * caller sees. RunScope raises on demand in the body, the clean-up or both; the table gives the
 * exception expected and the number of critical messages. A clean-up failure reaches the caller by
 * itself, but with the body's exception already under way it is only reported, since C++ ends the
 * program when a second exception leaves a destructor during unwinding.
 */
#include "document/UScopeExit.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <stdexcept>

namespace {

// Collects the critical messages issued while it lives.
class TCriticalMessages {
public:
    TCriticalMessages()
    {
        Messages().clear();
        // Qt takes a plain function here, so the lambda cannot capture and the texts go to a
        // static list, emptied for each new instance. Other message types are dropped meanwhile.
        FPrevious = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg)
                Messages() << text;
        });
    }
    ~TCriticalMessages() { qInstallMessageHandler(FPrevious); }
    static QStringList& Messages()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler FPrevious;
};

// Runs a scope whose body and clean-up may each raise; counts the clean-ups.
void RunScope(bool bodyFails, bool cleanUpFails, int& cleanUps)
{
    const TScopeExit cleanUp([&] {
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
        const TCriticalMessages critical;
        int cleanUps = 0;
        QString caught;
        try {
            RunScope(c.bodyFails, c.cleanUpFails, cleanUps);
        } catch (const std::exception& e) {
            caught = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(cleanUps, 1);
        EXPECT_EQ(caught, c.expected ? QString::fromUtf8(c.expected) : QString());
        // Fatal on a mismatch, because front() below needs an entry.
        ASSERT_EQ(TCriticalMessages::Messages().size(), c.reports);
        if (c.reports > 0) {
            EXPECT_TRUE(TCriticalMessages::Messages().front().contains(QStringLiteral("clean-up failed")));
        }
    }
}
