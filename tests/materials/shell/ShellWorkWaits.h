#pragma once
// Waits for the work the shell controls do on threads of their own: a condition, and the
// message box that names what a drop or paste skipped. Each wait fails after 10 s.

#include "support/ApplicationFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>

#include <functional>

// Runs events until Done answers true, for 10 s at most; answers Done.
inline bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        RunEventsFor(10);
    return done();
}

// The texts of the message box that comes up next, which is closed at once; the test
// fails when none comes up within 10 s.
inline QString AwaitMessage()
{
    QString text;
    bool shown = false;
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, &text, &shown] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box && clock.elapsed() < 10000)
            return;
        poll->stop();
        poll->deleteLater();
        if (!box)
            return;
        for (const QLabel* label : box->findChildren<QLabel*>())
            text += label->text();
        shown = true;
        box->close();
    });
    poll->start(5);
    EXPECT_TRUE(WaitFor([&shown] { return shown; })) << "no message box came up";
    return text;
}
