/*
 * Checks the links between the application and the printer list: selecting a usable printer at
 * start-up, announcing changes to listeners, and noticing a changed list when the application
 * becomes active. The tests change the fake back end, trigger an announcement or an activation,
 * and then count the calls. Hooks, listeners and the current printer are global, so they are
 * undone at the end of a test.
 */
#include "printing/PrinterHooks.h"
#include "printing/UmPrinterConfiguration.h"

#include "support/FakePrinterBackEnd.h"

#include "foundation/UAppFrameHooks.h"
#include "foundation/USupportUtil.h"
#include "platform/printing/Printer.h"
#include "platform/printing/PrinterListChanges.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScopeGuard>

#include <vector>

using namespace vcl;

TEST(PrinterHooks, StartUpSelectsTheDefaultPrinterThroughTheFrame)
{
    TFakePrinters fake;
    fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Office")));
    fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Photo")));
    fake->Default = QStringLiteral("Photo");
    // Declared after fake, so it runs before the fake back end is destroyed.
    const auto restore = qScopeGuard([] {
        AppFrameHooks().TrySelectUsablePrinter = nullptr;
        SetPrinter(nullptr);
    });
    InstallPrinterHooks();
    // Moves the selection to the first entry, so that ending on "Photo" shows the hook's choice
    // and not the starting state.
    Printer()->SetPrinterIndex(0);
    EXPECT_TRUE(HasUsablePrinter());
    EXPECT_EQ(CurrentPrinterDevice(), QStringLiteral("Photo"));
}

TEST(PrinterHooks, ChangesReachTheListenersStillListening)
{
    TFakePrinters fake;
    std::vector<int> calls;
    // Declared ahead of both listeners because the first one captures it by reference; it gets its
    // value before the announcement.
    int second = 0;
    const int first = AddPrinterListListener([&] {
        calls.push_back(1);
        RemovePrinterListListener(second); // removed while announcing: not called
    });
    second = AddPrinterListListener([&] { calls.push_back(2); });
    fake.AnnounceChange();
    EXPECT_EQ(calls, std::vector<int>{1});
    RemovePrinterListListener(first);
    fake.AnnounceChange();
    EXPECT_EQ(calls, std::vector<int>{1});
}

TEST(PrinterHooks, BecomingActiveAnnouncesAChangedList)
{
    TFakePrinters fake;
    fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Office")));
    WatchPrinterList();
    fake.AnnounceChange(); // the list as seen now
    int calls = 0;
    const int listener = AddPrinterListListener([&] { ++calls; });
    const auto remove = qScopeGuard([listener] { RemovePrinterListListener(listener); });
    const auto becomeActive = [] {
        // A signal can be invoked by name through the meta-object. The direct connection runs the
        // receivers before the call returns, so the counter can be read at once.
        QMetaObject::invokeMethod(qApp, "applicationStateChanged", Qt::DirectConnection,
                                  Q_ARG(Qt::ApplicationState, Qt::ApplicationActive));
    };
    becomeActive();
    EXPECT_EQ(calls, 0); // nothing changed
    fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("Photo")));
    becomeActive();
    EXPECT_EQ(calls, 1);
    fake->Default = QStringLiteral("Photo");
    becomeActive();
    EXPECT_EQ(calls, 2); // another default
    becomeActive();
    EXPECT_EQ(calls, 2);
}
