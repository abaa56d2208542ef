#pragma once
// Drives the scanner source's window (platform/scanning) as a user would: its option
// editors are named as the SANE options, its buttons "Scan" and "Close".

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

// The source's window while it is shown; null when none is.
inline QWidget* SourceWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("SourceWindow") && widget->isVisible())
            return widget;
    return nullptr;
}

// Picks Text in the option's list, as a user's choice (the device then answers).
inline void ChooseOption(const char* option, const char* text)
{
    auto* combo = SourceWindow()->findChild<QComboBox*>(QString::fromLatin1(option));
    ASSERT_NE(combo, nullptr) << option;
    const int index = combo->findText(QString::fromLatin1(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    ASSERT_EQ(combo->currentText(), QString::fromLatin1(text)) << "the device took " << text;
}

inline void SetNumberOption(const char* option, double value)
{
    auto* spin = SourceWindow()->findChild<QDoubleSpinBox*>(QString::fromLatin1(option));
    ASSERT_NE(spin, nullptr) << option;
    spin->setValue(value);
    ASSERT_DOUBLE_EQ(spin->value(), value) << option;
}

// "Scan" or "Close".
inline void ClickSourceButton(const char* button)
{
    SourceWindow()->findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
}

// Calls Action once the source's window is up (from the event loop, e.g. inside a modal
// dialog); fails the test when none comes within two seconds.
inline void WhenSourceWindow(std::function<void()> action)
{
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action = std::move(action)] {
        if (!SourceWindow() && clock.elapsed() < 2000)
            return;
        poll->stop();
        poll->deleteLater();
        if (SourceWindow())
            action();
        else
            ADD_FAILURE() << "the source's window did not come up";
    });
    poll->start(5);
}
