/*
 * Sets up the paper editor's tests and lets them work modal windows, which block the test until
 * they close. The fixture provides a fake printer, an application frame with its own registry key
 * and a database of three papers. Message boxes take their answers from the script that
 * ExpectMessage fills, and an answer left over fails the test in TearDown. WhenModalIs has to be
 * called before the window is shown, since its timer runs inside the window's own event loop.
 */
#pragma once
// The paper editor's tests: a paper database with purposes, the generic test printer
// (forms A4, B5, Letter) as the current printer, message boxes answered from a script,
// and modal steps driven in turn.

#include "printing/PaperDatabaseFixture.h"

#include "printing/AdvancedPaperMode.h"

#include "document/draw/UAction.h"
#include "document/draw/UGhost.h"
#include "document/faces/UPurpose.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"

#include "platform/printing/Printer.h"
#include "platform/registry/Registry.h"

#include "support/ApplicationFixture.h"
#include "support/FakePrinterBackEnd.h"
#include "support/ScriptedMessageBoxes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>

// Purposes: "CD" (disc shapes only), "CASE" (any shape), "SQ" (rectangles only).
inline void AddTestPurposes(TPapersV2& papers)
{
    TPurposeList list;
    const auto add = [&list](const char* id, const char* name, TFaceShapes mask) {
        auto* item = static_cast<TPurposeInfo*>(list.Add());
        item->SetID(QString::fromUtf8(id));
        item->SetDisplayName(QString::fromUtf8(name));
        item->SetShapeMask(mask);
    };
    add("CD", "CD盤面", {TFaceShape::fsDoughnut, TFaceShape::fsRectCD, TFaceShape::fsBarrelCD});
    add("CASE", "ケース", {});
    add("SQ", "四角", {TFaceShape::fsRect});
    papers.SetPurposeList(list);
}

// Calls Action once the active modal window is a visible T.
template <class T>
void WhenModalIs(std::function<void(T*)> action)
{
    auto* poll = new QTimer();
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, clock, action = std::move(action)] {
        T* modal = dynamic_cast<T*>(QApplication::activeModalWidget());
        // Keeps polling while another window, or none, is on top, for up to 3 seconds.
        if ((!modal || !modal->isVisible()) && clock.elapsed() < 3000)
            return;
        // Stopped before the action runs: an action may open a further modal loop, in which a live
        // timer would fire again and repeat it.
        poll->stop();
        // Deferred, because this very timer's handler is still running.
        poll->deleteLater();
        if (modal && modal->isVisible()) {
            action(modal);
            return;
        }
        ADD_FAILURE() << "the expected modal window did not come up";
        // Ends the modal loop that may be blocking the test, so that a missing window gives a
        // failure and not a hang.
        if (vcl::Application)
            vcl::Application->Terminate();
    });
    poll->start(5);
}

class PaperEditorFixture : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        InitializeGhostList();
        InitializeActionHistory();
        Printers->Printers_.push_back(GenericFakePrinter(QStringLiteral("Generic")));
        Printers->Default = QStringLiteral("Generic");
        // Removes what an interrupted run may have left, so that the histories start empty.
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        Frame = std::make_unique<TAppFrame>(nullptr);
        TMacroString* macro = Frame->Macro();
        // The two history paths below are written in terms of this macro, so they stay under the
        // key that TearDown deletes.
        macro->SetValues(QStringLiteral("SysRegistryKey"), RegistryKey);
        macro->SetValues(QStringLiteral("UsedPaperHistory"), QStringLiteral("$(SysRegistryKey)\\UsedPaperHistory"));
        macro->SetValues(QStringLiteral("FindPaperHistory"), QStringLiteral("$(SysRegistryKey)\\FindPaperHistory"));
        Frame->Loaded();
        // Records each message in Messages and answers it from Answers, so no box waits for a
        // user.
        Frame->OnMessageBox = ScriptedMessageBoxes(Messages, Answers);
        AddTestPurposes(Db.Papers());
        // Two numbered user papers, which make 3 the first free number, and one read-only paper.
        // This one alone has a grid, 2 columns by 3 rows, that tests can recognise later.
        Db.Add({QStringLiteral("ユーザー用紙1"), QStringLiteral("CD-R"), QStringLiteral("メーカーA"), false, 2, 3});
        Db.Add({QStringLiteral("ユーザー用紙2"), QStringLiteral("CD-R"), QStringLiteral("メーカーB"), false});
        Db.Add({QStringLiteral("Label A"), QStringLiteral("OA"), QStringLiteral("メーカーA"), true});
    }
    void TearDown() override
    {
        EXPECT_TRUE(Answers.empty()) << "messages expected but not shown: " << Answers.size();
        // A global switch that a test may have turned on; the next test expects normal mode.
        AdvancedPaperMode = false;
        // The frame goes before its registry key, and the ghost list and action history are
        // released in the reverse order of SetUp.
        Frame.reset();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + RegistryKey);
        vcl::SetPrinter(nullptr);
        FinalizeActionHistory();
        FinalizeGhostList();
        ApplicationFixture::TearDown();
    }
    void ExpectMessage(const QString& text, vcl::TModalResult result) { Answers.emplace_back(text, result); }
    TPaperInfo& DatabasePaper(const QString& name)
    {
        // The name has to be in the database: the index found is used without a check.
        return *Db.Papers().GetPaper(Db.Papers().IndexOfPaper(name));
    }
    // A free paper of an A4 sheet without faces.
    static std::unique_ptr<TFreePaperInfo> EmptyFreePaper()
    {
        auto paper = std::make_unique<TFreePaperInfo>(nullptr);
        paper->SetPaperName(QStringLiteral("フリー"));
        paper->SetGroupName(QStringLiteral("OA"));
        paper->SetWidth(2100);
        paper->SetHeight(2970);
        return paper;
    }

    const QString RegistryKey = QStringLiteral("Software\\PaperEditorTest");
    TFakePrinters Printers;
    TPaperDatabaseFixture Db;
    std::unique_ptr<TAppFrame> Frame;
    QStringList Messages;
    TMessageScript Answers;
};
