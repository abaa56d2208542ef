#pragma once
// The window of the custom open dialog: the parts of an Explorer-style file dialog laid
// out as the platform lays them out, each a widget of its own that the dialog may move.

#include "controls/UCustomOpenDialog.h"

#include "platform/ui/FileDialogs.h"

#include <QDialog>
#include <QFileSystemModel>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QToolBar;

class TOpenDialogWindow : public QDialog {
public:
    TOpenDialogWindow(const std::vector<vcl::TFileFilter>& filters, int filterIndex, vcl::TOpenOptions options);

    // The part's widget; null for the parts this dialog does not have.
    QWidget* Part(int part) const { return FParts[static_cast<size_t>(part)]; }

    QString Folder() const { return FFolder; } // native
    void SetFolder(const QString& folder);
    void SetName(const QString& name);
    QString Name() const;
    int FilterIndex() const; // 1-based
    // What OK confirms: the name in the current folder (native).
    QString ChosenFile() const;
    // OK pressed: a name that is a folder opens it; a file or folder that must exist and
    // does not is refused with a message; otherwise the file is offered to FileOK, and an
    // accepted one closes the dialog.
    void Confirm();

    std::function<bool(const QString& file)> FileOK;
    std::function<void()> FolderChanged;
    std::function<void()> SelectionChanged;
    std::function<void()> TypeChanged;
    std::function<void()> HelpClicked;

private:
    void BuildParts(vcl::TOpenOptions options);
    void ApplyFilter();
    void ChooseLocation(int index);
    void Activate(const QModelIndex& index);
    void GoBack();
    // The message refusing File by ofPathMustExist or ofFileMustExist; empty when it may go.
    QString MissingRefusal(const QString& file) const;

    std::array<QWidget*, OpenDialogPartCount> FParts{};
    QLabel* FLabelLocation = nullptr;
    QComboBox* FComboLocation = nullptr;
    QListView* FListFile = nullptr;
    QLineEdit* FEditName = nullptr;
    QComboBox* FComboKind = nullptr;
    QCheckBox* FCheckReadOnly = nullptr;
    QToolBar* FToolBar = nullptr;
    QFileSystemModel FModel;
    std::vector<vcl::TFileFilter> FFilters;
    vcl::TOpenOptions FOptions;
    QString FFolder;
    QStringList FVisited; // folders left, for Back
};
