#pragma once
// The file-open and file-save dialogs: components holding the dialog's settings and,
// after Execute, the user's choice. Names are in the system's path form.

#include "platform/core/Component.h"
#include "platform/core/Events.h"
#include "platform/core/Set.h"
#include "platform/core/TypeInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

class QFileDialog;

namespace vcl {

enum class TOpenOption {
    ofReadOnly,
    ofOverwritePrompt,
    ofHideReadOnly,
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
    ofDontAddToRecent,
    ofForceShowHidden,
};
using TOpenOptions = TSet<TOpenOption>;
const TEnumInfo& OpenOptionTypeInfo();

// One entry of a filter text "Description|Patterns|Description|Patterns...": the
// patterns are separated by ";".
struct TFileFilter {
    QString Description;
    QStringList Patterns;
};
std::vector<TFileFilter> ParseFileFilter(const QString& filter);

class TOpenDialog : public TComponent {
    VCL_CLASS(TOpenDialog, TComponent)

    explicit TOpenDialog(TComponent* owner);

    // Shows the dialog modally; True when the user chose a file (FileName, Files and
    // FilterIndex then hold the choice).
    virtual bool Execute();

    const QString& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& value) { FFileName = value; }
    // Every name chosen (more than one only with ofAllowMultiSelect).
    const QStringList& Files() const { return FFiles; }
    const QString& Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    // 1-based.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    const QString& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

    // While the dialog is shown, the user chose another filter (FilterIndex holds it); a
    // DefaultExt set here applies to the name being typed.
    TNotifyEvent OnTypeChange;

    // The folder the dialog opens in: InitialDir, else the folder of FileName (native;
    // empty for neither).
    QString StartFolder() const;
    // Applies the settings to the platform's dialog in open or save mode.
    void Prepare(QFileDialog& dialog, bool save) const;

protected:
    // Runs the platform's dialog; on acceptance takes its choice.
    bool RunPlatformDialog(bool save);
    // The chosen native paths and the 1-based filter become FileName, Files and FilterIndex.
    void SetChoice(const QStringList& files, int filterIndex);

private:
    QString FDefaultExt;
    QString FFileName;
    QStringList FFiles;
    QString FFilter;
    int FFilterIndex = 1;
    QString FInitialDir;
    TOpenOptions FOptions{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};
    QString FTitle;
};

class TSaveDialog : public TOpenDialog {
    VCL_CLASS(TSaveDialog, TOpenDialog)

    using TOpenDialog::TOpenDialog;

    bool Execute() override;
};

} // namespace vcl
