#pragma once
// The folder row the file browsers share: a caption, the path box, the history button
// with its pop-up menu of recent folders (a THistoryManager on RegistryKey) and the folder
// button. The bar only asks; the browser decides what a chosen folder or history entry
// does (list it, add it to the history).

#include <QString>

#include <functional>

class QWidget;
class THistoryManager;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TComponent;
class TEdit;
class TLabel;
class TMenuItem;
class TPopupMenu;
class TSpeedButton;
} // namespace vcl

struct TFolderPathTexts {
    QString Caption;
    QString PathHint;
    QString HistoryHint;
    QString FolderButton;
    QString FolderHint;
    QString RegistryKey;
};

class TFolderPathBar {
public:
    // The controls, owned by Owner, on Parent from its top-left corner, Width wide.
    TFolderPathBar(vcl::TComponent* owner, QWidget* parent, int width, const TFolderPathTexts& texts);

    // The folder dialog at the path box's folder: the chosen file's folder, empty when cancelled.
    QString ChooseFolder() const;
    bool HasHistory() const;
    // The most recent history entry; empty without one.
    QString FirstHistoryEntry() const;

    vcl::TLabel* Label1 = nullptr;
    vcl::TEdit* edtPath = nullptr;
    vcl::TSpeedButton* btnHistory = nullptr;
    vcl::TBitBtn* btnReference = nullptr;
    vcl::TPopupMenu* popupHistory = nullptr;
    vcl::TActionList* ActionList = nullptr;
    vcl::TAction* actHistory = nullptr;
    THistoryManager* HistoryManager1 = nullptr;

    // A history entry was chosen (with its text).
    std::function<void(const QString& entry)> OnHistoryChosen;
    // The folder button, or Enter in the path box.
    std::function<void()> OnFolderButton;

private:
    vcl::TComponent* FOwner;
};
