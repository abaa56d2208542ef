#pragma once
// Calls Action with the modal window once it is a TWindow: for a window that comes up
// after another modal one (an acquisition, a selection) has closed.

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

template <class TWindow>
void WhenModalOf(std::function<void(TWindow&)> action, int timeoutMs = 5000)
{
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, timeoutMs, action = std::move(action)] {
        auto* window = dynamic_cast<TWindow*>(QApplication::activeModalWidget());
        if (!window && clock.elapsed() < timeoutMs)
            return;
        poll->stop();
        poll->deleteLater();
        if (window)
            action(*window);
        else
            ADD_FAILURE() << "the awaited modal window did not come up";
    });
    poll->start(5);
}
