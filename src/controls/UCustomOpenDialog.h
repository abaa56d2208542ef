#pragma once
// TCustomOpenDialog: an open dialog laid out by the form that owns it. The form is
// designed with placeholder controls where the dialog's parts should appear; while the
// dialog runs, the form is its background and each part sits on its placeholder, or is
// hidden when the placeholder is hidden. A slot left empty keeps its part where the dialog
// puts it; parts the Options hide stay hidden. Placeholders are widgets.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/ui/FileDialogs.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class TCustomOpenDialog;
class TOpenDialogWindow;

// The dialog's parts, numbered as the placeholder slots.
enum TOpenDialogPart {
    odpDialog,
    odpHookWindow,
    odpLabelLocation,
    odpLabelName,
    odpLabelKind,
    odpButtonOK,
    odpButtonCancel,
    odpButtonHelp,
    odpComboLocation,
    odpComboKind,
    odpEditName,
    odpCheckReadOnly,
    odpListFile,
    odpSecondList,
    odpToolBar,
    OpenDialogPartCount
};

// The placeholders of the dialog's parts, by slot (the parts of TOpenDialogPart): 0 the
// dialog, 1 its hook window and 13 its second list have no property.
class TPlaceHolders : public vcl::TPersistent {
    VCL_CLASS(TPlaceHolders, vcl::TPersistent)

    static constexpr int SlotCount = OpenDialogPartCount;

    explicit TPlaceHolders(TCustomOpenDialog* dialog = nullptr);

    // Copies every slot of another TPlaceHolders.
    void Assign(const vcl::TPersistent* source) override;

    vcl::TComponent* Slot(int slot) const { return FSlots.at(static_cast<size_t>(slot)); }
    // The control asks for its free notification on behalf of the dialog.
    void SetSlot(int slot, vcl::TComponent* control);
    // Clears every slot that refers to Control.
    void Removed(const vcl::TComponent* control);

private:
    TCustomOpenDialog* FDialog;
    std::array<vcl::TComponent*, SlotCount> FSlots{};
};

class TCustomOpenDialog : public vcl::TOpenDialog {
    VCL_CLASS(TCustomOpenDialog, vcl::TOpenDialog)

    explicit TCustomOpenDialog(vcl::TComponent* owner);
    ~TCustomOpenDialog() override;

    // Runs the dialog modally; True when the user confirmed a file. The owner form is
    // handed back hidden, and the placeholders that were visible are shown again.
    bool Execute() override;

    TPlaceHolders* PlaceHolders() const { return FPlaceHolders.get(); }
    void SetPlaceHolders(TPlaceHolders* value) { FPlaceHolders->Assign(value); }

    // While the dialog runs: the widget of a part (TOpenDialogPart), null for none.
    QWidget* PartWindow(int part) const;

    // When the owner is a form its ModalResult is 1 before OnFileOK; a handler that sets
    // it to 0 refuses the file and the dialog stays open.
    vcl::TNotifyEvent OnFileOK;
    vcl::TNotifyEvent OnFolderChange;
    vcl::TNotifyEvent OnInitDone;
    vcl::TNotifyEvent OnSelChange;
    vcl::TNotifyEvent OnTypeChange;

protected:
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
    void InitDialog(TOpenDialogWindow& window);
    void PlacePart(TOpenDialogWindow& window, int part);
    bool FileOK(const QString& file);

    std::unique_ptr<TPlaceHolders> FPlaceHolders;
    TOpenDialogWindow* FWindow = nullptr;
    std::vector<QPointer<QWidget>> FShownPlaceHolders;
};
