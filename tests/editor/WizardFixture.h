#pragma once
// The wizard's tests: the editor's fixture with the steps through the wizard's pages and, on
// request, a program folder of its own (the wizard's catalogue and template folders written
// by the tests, no disc to search) with a disc paper of two faces and a case paper of a
// cover and a tray.

#include "EditorFixture.h"

#include "materials/FWizardBase.h"

#include "document/draw/UDOList.h"

#include "controls/UFormPanel.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <vector>

class TfrmWizardPaper;

class WizardFixture : public EditorFixture {
public:
    static const QString DiscPaperName;
    static const QString CasePaperName;

protected:
    void SetUp() override;
    void TearDown() override;

    // The program folder of the test and the two papers.
    void UseOwnProgramFolder();
    // Writes the wizard's catalogue (UTF-8 here, CP932 with CR LF on disc).
    void WriteWizardInfo(const QString& text) const;
    // A file of the program folder ("\" separated) in the system's path form.
    QString ProgramFile(const QString& relativePath) const;
    // A template document on a paper of one face (purpose, width x height in 0.1 mm) whose
    // objects Make returns, bottom-most first; answers its file name.
    QString WriteTemplate(const QString& relativePath, const QString& purpose, int width, int height,
                          const std::function<std::vector<TDrawObject*>()>& make) const;

    // Runs the event loop until Condition holds (10 s at most); whether it came to hold.
    template <class TCondition>
    static bool RunUntil(TCondition condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        return condition();
    }
    template <class TPage>
    static TPage* PageOf(TfrmWizardBase& wizard)
    {
        return dynamic_cast<TPage*>(wizard.fpnlBase->HostedForm());
    }
    // Waits for the page of the class; null when it does not come.
    template <class TPage>
    static TPage* WaitForPage(TfrmWizardBase& wizard)
    {
        RunUntil([&] { return PageOf<TPage>(wizard) != nullptr; });
        return PageOf<TPage>(wizard);
    }
    // From the genre page, the paper page of the genre button at Index.
    static TfrmWizardPaper* ChooseGenre(TfrmWizardBase& wizard, size_t index);
    static QStringList Rows(const TfrmWizardPaper& page);
    static void SelectRow(TfrmWizardPaper& page, const QString& caption);
    // From the genre page through the paper page with the named paper (genre "その他"), the
    // wizard the paper page's action leads to.
    static bool ChoosePaper(TfrmWizardBase& wizard, const QString& paperName, bool sheetWizard);
};
