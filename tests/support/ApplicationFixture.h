#pragma once
// The shared set-up of the tests of the application layer: an application object per
// test on the test program's QApplication, and helpers that drive modal loops.

#include "platform/ui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

class ApplicationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Drain();
        FApplication = std::make_unique<vcl::TApplication>(nullptr);
    }
    void TearDown() override
    {
        FApplication.reset();
        Drain();
    }
    // Handles everything waiting, deferred deletions included.
    static void Drain()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<vcl::TApplication> FApplication;
};

// Runs an event loop for Ms milliseconds.
inline void RunEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Calls Action with the active modal window, or else the active pop-up (a menu waiting
// for its choice), as soon as one is up. When none comes up within two seconds the test
// fails and the application terminates, which ends a modal loop of ours.
inline void WhenModal(std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            modal = QApplication::activePopupWidget();
        if (!modal && clock.elapsed() < 2000)
            return;
        poll->stop();
        poll->deleteLater();
        if (modal) {
            action(modal);
            return;
        }
        ADD_FAILURE() << "no modal window came up";
        if (vcl::Application)
            vcl::Application->Terminate();
    });
    poll->start(5);
}
