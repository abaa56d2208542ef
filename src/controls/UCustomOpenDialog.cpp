/*
 * Runs an open dialog window with the owner form reparented into it as background and the window's
 * widgets moved onto the form's placeholders. Execute builds the window on its stack, connects its
 * callbacks, lends the form, places the parts and only then enters the modal loop; a scope guard
 * undoes the lending on each way out. FWindow is set just for that time, and PartWindow and FileOK
 * depend on it. The slots hold plain pointers that they do not own, so Notification has to clear
 * them when a control goes away.
 */
#include "controls/UCustomOpenDialog.h"

#include "controls/internal/OpenDialogWindow.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace {

struct TSlotProperty {
    int Slot;
    const char* Name;
};
const TSlotProperty SlotProperties[] = {
    {odpLabelLocation, "LabelLocation"}, {odpLabelName, "LabelName"},         {odpLabelKind, "LabelKind"},
    {odpButtonOK, "ButtonOK"},           {odpButtonCancel, "ButtonCancel"},   {odpButtonHelp, "ButtonHelp"},
    {odpComboLocation, "ComboLocation"}, {odpComboKind, "ComboKind"},         {odpEditName, "EditName"},
    {odpCheckReadOnly, "CheckReadOnly"}, {odpListFile, "ListFile"},           {odpToolBar, "ToolBar"},
};

// The order in which the parts go onto their placeholders.
const int PlacementOrder[] = {odpLabelLocation, odpLabelName,   odpLabelKind,   odpListFile,
                              odpComboLocation, odpEditName,    odpComboKind,   odpButtonOK,
                              odpButtonCancel,  odpButtonHelp,  odpCheckReadOnly, odpToolBar};

// The bounds of a placeholder in the coordinates of the form it lies on (of its parent
// when it lies on none).
QRect BoundsOnForm(const QWidget& placeholder, const QWidget* form)
{
    // geometry() is relative to the direct parent, so a placeholder inside a panel needs mapping:
    // at (10, 5) in a panel at (100, 50) it lies at (110, 55) on the form. mapTo requires the form
    // to be an ancestor, hence the test.
    if (form != nullptr && form->isAncestorOf(&placeholder))
        return QRect(placeholder.mapTo(form, QPoint(0, 0)), placeholder.size());
    return placeholder.geometry();
}

// The owner form lent to the dialog as its background, handed back hidden where it was.
class TLentForm {
public:
    TLentForm(vcl::TCustomForm& form, QWidget& dialog)
        : FForm(form), FParent(form.parentWidget()), FFlags(form.windowFlags()), FGeometry(form.geometry())
    {
        // Parent, flags and geometry were saved in the initialiser list, before this call changes
        // them. Reparenting hides a widget, so show() must follow. With the form at (0, 0), form
        // coordinates equal dialog coordinates, which PlacePart relies on when it passes form
        // positions to the dialog's widgets.
        FForm.setParent(&dialog, Qt::Widget);
        FForm.lower();
        FForm.show();
        FForm.move(0, 0);
        dialog.resize(FForm.size());
    }
    ~TLentForm()
    {
        FForm.hide();
        FForm.setParent(FParent, FFlags);
        // Set after the parent is restored, because the saved position is relative to that parent
        // or, for a top-level form, to the screen.
        FForm.setGeometry(FGeometry);
    }
    TLentForm(const TLentForm&) = delete;
    TLentForm& operator=(const TLentForm&) = delete;

private:
    vcl::TCustomForm& FForm;
    QWidget* FParent;
    Qt::WindowFlags FFlags;
    QRect FGeometry;
};

} // namespace

const vcl::TClassInfo& TPlaceHolders::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPlaceHolders>, QStringLiteral("TPlaceHolders"), [](auto& p) {
        for (const TSlotProperty& property : SlotProperties) {
            // Copied into the lambdas by value, since they are called long after the loop has
            // ended.
            const int slot = property.Slot;
            p.template Component<vcl::TComponent>(
                QString::fromLatin1(property.Name), [slot](const TPlaceHolders& h) { return h.Slot(slot); },
                [slot](TPlaceHolders& h, vcl::TComponent* control) { h.SetSlot(slot, control); });
        }
    });
    return info;
}

TPlaceHolders::TPlaceHolders(TCustomOpenDialog* dialog) : FDialog(dialog) {}

void TPlaceHolders::Assign(const vcl::TPersistent* source)
{
    // Goes through SetSlot so that each control also registers with this object's dialog; FDialog
    // itself is not copied.
    if (const auto* other = dynamic_cast<const TPlaceHolders*>(source)) {
        for (int slot = 0; slot < SlotCount; ++slot)
            SetSlot(slot, other->Slot(slot));
        return;
    }
    inherited::Assign(source);
}

void TPlaceHolders::SetSlot(int slot, vcl::TComponent* control)
{
    // at() throws std::out_of_range for a slot outside 0 to 14. Null empties the slot and needs no
    // registration.
    FSlots.at(static_cast<size_t>(slot)) = control;
    if (control != nullptr && FDialog != nullptr)
        control->FreeNotification(FDialog);
}

void TPlaceHolders::Removed(const vcl::TComponent* control)
{
    // Runs through the whole array without stopping at a match, because one control may fill
    // several slots.
    for (vcl::TComponent*& slot : FSlots)
        if (slot == control)
            slot = nullptr;
}

const vcl::TClassInfo& TCustomOpenDialog::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TCustomOpenDialog>, QStringLiteral("TCustomOpenDialog"),
                                      [](auto& p) {
        p.template Object<TPlaceHolders>(QStringLiteral("PlaceHolders"), &TCustomOpenDialog::PlaceHolders,
                                         &TCustomOpenDialog::SetPlaceHolders);
        p.Event(QStringLiteral("OnFileOK"), &TCustomOpenDialog::OnFileOK);
        p.Event(QStringLiteral("OnFolderChange"), &TCustomOpenDialog::OnFolderChange);
        p.Event(QStringLiteral("OnInitDone"), &TCustomOpenDialog::OnInitDone);
        p.Event(QStringLiteral("OnSelChange"), &TCustomOpenDialog::OnSelChange);
        p.Event(QStringLiteral("OnTypeChange"), &TCustomOpenDialog::OnTypeChange);
    });
    return info;
}

namespace {

// Forms read their dialogs from their streams.
[[maybe_unused]] const bool CustomOpenDialogRegistered = [] {
    vcl::RegisterClass(TPlaceHolders::StaticClassInfo());
    vcl::RegisterClass(TCustomOpenDialog::StaticClassInfo());
    return true;
}();

} // namespace

TCustomOpenDialog::TCustomOpenDialog(vcl::TComponent* owner) : vcl::TOpenDialog(owner), FPlaceHolders(std::make_unique<TPlaceHolders>(this)) {}

TCustomOpenDialog::~TCustomOpenDialog() = default;

void TCustomOpenDialog::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    inherited::Notification(component, operation);
    // Without this a slot would keep pointing to a destroyed control, and the next PlacePart would
    // use it.
    if (operation == vcl::TOperation::opRemove)
        FPlaceHolders->Removed(component);
}

QWidget* TCustomOpenDialog::PartWindow(int part) const
{
    return FWindow != nullptr && part >= 0 && part < OpenDialogPartCount ? FWindow->Part(part) : nullptr;
}

bool TCustomOpenDialog::Execute()
{
    FShownPlaceHolders.clear();
    TOpenDialogWindow window(vcl::ParseFileFilter(Filter()), FilterIndex(), Options());
    window.setWindowTitle(Title());
    const QString start = StartFolder();
    window.SetFolder(start.isEmpty() ? QDir::currentPath() : start);
    // The name box gets the last path component only: "/data/a.png" gives "a.png".
    window.SetName(QFileInfo(vcl::ToNativePath(FileName())).fileName());
    window.FileOK = [this](const QString& file) { return FileOK(file); };
    window.FolderChanged = [this] {
        if (OnFolderChange)
            OnFolderChange(this);
    };
    window.SelectionChanged = [this] {
        if (OnSelChange)
            OnSelChange(this);
    };
    window.TypeChanged = [this] {
        if (OnTypeChange)
            OnTypeChange(this);
    };
    window.HelpClicked = [this] {
        auto* form = dynamic_cast<vcl::TCustomForm*>(Owner());
        if (vcl::Application && form)
            vcl::Application->HelpContext(form->HelpContext());
    };

    // Set before InitDialog, so that an OnInitDone handler can already call PartWindow.
    FWindow = &window;
    std::unique_ptr<TLentForm> lent;
    // The form must leave the window before the window is destroyed, as Qt deletes a widget's
    // remaining children with it. The guard is declared after both window and lent, so it runs
    // before either is destroyed. QPointer skips placeholders destroyed while the dialog ran.
    const auto done = qScopeGuard([&] {
        lent.reset();
        FWindow = nullptr;
        for (const QPointer<QWidget>& placeholder : FShownPlaceHolders)
            if (placeholder)
                placeholder->show();
        FShownPlaceHolders.clear();
    });
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(Owner()))
        lent = std::make_unique<TLentForm>(*form, window);
    InitDialog(window);
    if (window.exec() != QDialog::Accepted)
        return false;
    SetChoice({window.ChosenFile()}, window.FilterIndex());
    return true;
}

void TCustomOpenDialog::InitDialog(TOpenDialogWindow& window)
{
    // Each placed part is raised, so where parts overlap, the later one in PlacementOrder lies on
    // top. OnInitDone comes after the loop and can therefore still move parts.
    for (const int part : PlacementOrder)
        PlacePart(window, part);
    if (OnInitDone)
        OnInitDone(this);
}

void TCustomOpenDialog::PlacePart(TOpenDialogWindow& window, int part)
{
    // A component that is not a widget gives null here and is treated like an empty slot.
    auto* placeholder = dynamic_cast<QWidget*>(FPlaceHolders->Slot(part));
    QWidget* widget = window.Part(part);
    if (placeholder == nullptr)
        return;
    if (widget != nullptr) {
        // isHidden() rather than isVisible(): the dialog is not on screen yet, so isVisible()
        // would be false for all placeholders. Nothing in this branch shows the widget, so a part
        // that is already hidden stays so.
        if (!placeholder->isHidden()) {
            FShownPlaceHolders.emplace_back(placeholder);
            widget->setGeometry(BoundsOnForm(*placeholder, dynamic_cast<QWidget*>(Owner())));
            widget->setEnabled(placeholder->isEnabled());
            widget->raise();
        } else {
            widget->hide();
        }
    }
    placeholder->hide();
}

bool TCustomOpenDialog::FileOK(const QString& file)
{
    auto* form = dynamic_cast<vcl::TCustomForm*>(Owner());
    // The choice is stored before OnFileOK, so the handler can examine the file it is asked to
    // accept. The modal result is read again afterwards; without an owner form the handler has no
    // way to refuse.
    SetChoice({file}, FWindow->FilterIndex());
    if (form)
        form->SetModalResult(vcl::mrOk);
    if (OnFileOK)
        OnFileOK(this);
    return form == nullptr || form->ModalResult() != vcl::mrNone;
}
