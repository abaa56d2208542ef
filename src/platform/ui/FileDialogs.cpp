/*
 * Keeps the settings of the open and save dialogs as published properties and runs a QFileDialog
 * with them. Execute goes to RunPlatformDialog, which lets Prepare copy the settings into a fresh
 * dialog, shows it modally and, on acceptance, has SetChoice write the result back into the same
 * fields. The next run therefore starts from the last choice. Paths are converted to native form
 * on the way in and back on the way out. Both classes are registered during static initialization.
 */
#include "platform/ui/FileDialogs.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NativePath.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vcl {

const TEnumInfo& OpenOptionTypeInfo()
{
    // The names stand in the order of TOpenOption's enumerators, so that a name's position is its
    // value. A new option goes into both lists at the same place.
    static const TEnumInfo info{
        QStringLiteral("TOpenOption"),
        {QStringLiteral("ofReadOnly"), QStringLiteral("ofOverwritePrompt"), QStringLiteral("ofHideReadOnly"),
         QStringLiteral("ofNoChangeDir"), QStringLiteral("ofShowHelp"), QStringLiteral("ofNoValidate"),
         QStringLiteral("ofAllowMultiSelect"), QStringLiteral("ofExtensionDifferent"),
         QStringLiteral("ofPathMustExist"), QStringLiteral("ofFileMustExist"), QStringLiteral("ofCreatePrompt"),
         QStringLiteral("ofShareAware"), QStringLiteral("ofNoReadOnlyReturn"), QStringLiteral("ofNoTestFileCreate"),
         QStringLiteral("ofNoNetworkButton"), QStringLiteral("ofNoLongNames"), QStringLiteral("ofOldStyleDialog"),
         QStringLiteral("ofNoDereferenceLinks"), QStringLiteral("ofEnableIncludeNotify"),
         QStringLiteral("ofEnableSizing"), QStringLiteral("ofDontAddToRecent"), QStringLiteral("ofForceShowHidden")}};
    return info;
}

std::vector<TFileFilter> ParseFileFilter(const QString& filter)
{
    std::vector<TFileFilter> filters;
    const QStringList parts = filter.split(u'|');
    // Takes the parts in pairs. "Text|*.txt;*.log|All|*.*" has four parts and gives two filters,
    // the first with two patterns. A last description without patterns is dropped, and an empty
    // text gives no filter.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters.push_back({parts[i], parts[i + 1].split(u';', Qt::SkipEmptyParts)});
    return filters;
}

const TClassInfo& TOpenDialog::StaticClassInfo()
{
    // The defaults given here repeat the initial values of the members in the class; change both
    // together.
    static const TClassInfo info(std::in_place_type<TOpenDialog>, QStringLiteral("TOpenDialog"), [](auto& p) {
        p.String(QStringLiteral("DefaultExt"), &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
        p.String(QStringLiteral("FileName"), &TOpenDialog::FileName, &TOpenDialog::SetFileName);
        p.String(QStringLiteral("Filter"), &TOpenDialog::Filter, &TOpenDialog::SetFilter);
        p.Integer(QStringLiteral("FilterIndex"), &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex).Default(1);
        p.String(QStringLiteral("InitialDir"), &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
        p.Set(QStringLiteral("Options"), OpenOptionTypeInfo(), &TOpenDialog::Options, &TOpenDialog::SetOptions)
            .Default(TOpenOptions{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing}.Bits());
        p.String(QStringLiteral("Title"), &TOpenDialog::Title, &TOpenDialog::SetTitle);
    });
    return info;
}

const TClassInfo& TSaveDialog::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TSaveDialog>, QStringLiteral("TSaveDialog"), [](auto&) {});
    return info;
}

namespace {

// Forms read their dialogs from their streams.
[[maybe_unused]] const bool FileDialogsRegistered = [] {
    RegisterClass(TOpenDialog::StaticClassInfo());
    RegisterClass(TSaveDialog::StaticClassInfo());
    return true;
}();

// "Description (pattern pattern)" as Qt's name filters read them.
QStringList NameFilters(const std::vector<TFileFilter>& filters)
{
    QStringList names;
    // Patterns *.txt and *.log under "Text" become "Text (*.txt *.log)".
    for (const TFileFilter& filter : filters)
        names << filter.Description + QStringLiteral(" (") + filter.Patterns.join(u' ') + QStringLiteral(")");
    return names;
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

QString TOpenDialog::StartFolder() const
{
    if (!FInitialDir.isEmpty())
        return ToNativePath(FInitialDir);
    const QFileInfo file(ToNativePath(FFileName));
    // A bare file name names no folder; absolutePath() would answer the current directory for it,
    // so the result is left empty.
    return FFileName.contains(u'\\') ? file.absolutePath() : QString();
}

void TOpenDialog::Prepare(QFileDialog& dialog, bool save) const
{
    // Comes first because Qt wants this option set before the dialog's other properties.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // When opening, ofAllowMultiSelect is tested first and already requires existing files, with
    // or without ofFileMustExist. Without either option a name that does not exist may be entered.
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (FOptions.Contains(TOpenOption::ofAllowMultiSelect))
        dialog.setFileMode(QFileDialog::ExistingFiles);
    else
        dialog.setFileMode(FOptions.Contains(TOpenOption::ofFileMustExist) ? QFileDialog::ExistingFile
                                                                         : QFileDialog::AnyFile);
    // Qt's option is the opposite of ours: it switches the question off, so it is set when
    // ofOverwritePrompt is absent.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !FOptions.Contains(TOpenOption::ofOverwritePrompt));
    dialog.setOption(QFileDialog::DontResolveSymlinks, FOptions.Contains(TOpenOption::ofNoDereferenceLinks));
    if (FOptions.Contains(TOpenOption::ofForceShowHidden))
        dialog.setFilter(dialog.filter() | QDir::Hidden);
    dialog.setWindowTitle(FTitle);
    dialog.setDefaultSuffix(FDefaultExt);
    const QStringList names = NameFilters(ParseFileFilter(FFilter));
    if (!names.isEmpty()) {
        dialog.setNameFilters(names);
        // FilterIndex counts from 1 and the list from 0: index 2 picks names[1]. An index outside
        // the list, such as 0 or 5 of 2, falls back to the first filter.
        dialog.selectNameFilter(names.value(FFilterIndex - 1, names.first()));
    }
    const QString folder = StartFolder();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    // Just the name is selected, as the folder was settled above; an InitialDir thus wins over the
    // folder in FileName.
    if (!FFileName.isEmpty())
        dialog.selectFile(QFileInfo(ToNativePath(FFileName)).fileName());
}

void TOpenDialog::SetChoice(const QStringList& files, int filterIndex)
{
    FFiles.clear();
    for (const QString& file : files)
        FFiles << FromNativePath(file);
    // value(0) gives an empty name when the list is empty.
    FFileName = FFiles.value(0);
    FFilterIndex = filterIndex;
}

bool TOpenDialog::RunPlatformDialog(bool save)
{
    QFileDialog dialog;
    Prepare(dialog, save);
    // The connection is made only if a handler is set before the dialog runs. The captured dialog
    // is also the sender, so the reference holds whenever the slot is called.
    if (OnTypeChange)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog](const QString& filter) {
            FFilterIndex = static_cast<int>(dialog.nameFilters().indexOf(filter)) + 1;
            OnTypeChange(this);
            // The handler may have changed DefaultExt, which Prepare copied before the dialog was
            // shown.
            dialog.setDefaultSuffix(FDefaultExt);
        });
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const int filter = static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    // A dialog without name filters gives -1 here, and the former FilterIndex stays. Otherwise the
    // position becomes 1-based: 0 is stored as 1.
    SetChoice(dialog.selectedFiles(), filter < 0 ? FFilterIndex : filter + 1);
    return true;
}

bool TOpenDialog::Execute()
{
    return RunPlatformDialog(false);
}

bool TSaveDialog::Execute()
{
    return RunPlatformDialog(true);
}

} // namespace vcl
