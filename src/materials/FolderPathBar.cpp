/*
 * Builds the folder row and reports the user's wishes through two callbacks, OnFolderButton and
 * OnHistoryChosen. It neither changes the path nor adds to the history itself; the owner of the
 * bar does that, typically with ChooseFolder. An unset callback makes the matching control do
 * nothing.
 */
#include "materials/FolderPathBar.h"

#include "controls/FSelectDir.h"
#include "controls/FormParts.h"

#include "foundation/UHistoryManager.h"

#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SpeedButton.h"

// The handlers capture this, while the controls belong to owner. The bar must therefore stay at
// the same address, neither moved nor destroyed, for as long as the controls can fire.
TFolderPathBar::TFolderPathBar(vcl::TComponent* owner, QWidget* parent, int width, const TFolderPathTexts& texts)
    : FOwner(owner)
{
    Label1 = AddLabel(owner, parent, QStringLiteral("Label1"), texts.Caption, {8, 10});
    // Laid out from the right edge: at width 400 the box spans 80 to 290, the history button 294
    // to 312 and the folder button 316 to 392, leaving a margin of 8.
    edtPath = AddControl<vcl::TEdit>(owner, parent, QStringLiteral("edtPath"), {80, 6, width - 80 - 8 - 18 - 84, 21});
    edtPath->SetHint(texts.PathHint);
    edtPath->OnKeyPress = [this](vcl::TObject*, QChar& key) {
        if (key != u'\r')
            return;
        // Uses up the Enter key, then takes the same path as the folder button.
        key = QChar();
        if (OnFolderButton)
            OnFolderButton();
    };
    btnHistory = AddControl<vcl::TSpeedButton>(owner, parent, QStringLiteral("btnHistory"),
                                               {width - 8 - 18 - 80, 7, 18, 18});
    btnReference = AddCaptionedControl<vcl::TBitBtn>(owner, parent, QStringLiteral("btnReference"), texts.FolderButton,
                                                     {width - 8 - 76, 4, 76, 24});
    btnReference->setToolTip(texts.FolderHint);
    btnReference->OnClick = [this](vcl::TObject*) {
        if (OnFolderButton)
            OnFolderButton();
    };

    ActionList = new vcl::TActionList(owner);
    actHistory = new vcl::TAction(owner);
    actHistory->SetName(QStringLiteral("actHistory"));
    actHistory->SetCaption(QStringLiteral("▼"));
    actHistory->SetHint(texts.HistoryHint);
    actHistory->SetActionList(ActionList);
    // Checked at each update, so the button follows the history as it fills or is cleared.
    actHistory->OnUpdate = [this](vcl::TObject*) { actHistory->SetEnabled(HasHistory()); };
    actHistory->OnExecute = [this](vcl::TObject*) {
        // Popup takes screen coordinates; the menu opens from the button's top right corner.
        const QPoint corner = btnHistory->mapToGlobal(QPoint(btnHistory->width(), 0));
        popupHistory->Popup(corner.x(), corner.y());
    };
    vcl::SetSpeedButtonAction(btnHistory, actHistory);
    edtPath->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    btnHistory->SetAnchors({vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});
    vcl::SetAnchorsOf(btnReference, {vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight});

    popupHistory = new vcl::TPopupMenu(owner);
    popupHistory->SetName(QStringLiteral("popupHistory"));
    auto* entries = new vcl::TMenuItem(owner);
    entries->SetName(QStringLiteral("History"));
    entries->SetCaption(QStringLiteral("History"));
    popupHistory->Items()->Add(entries);
    HistoryManager1 = new THistoryManager(owner);
    HistoryManager1->SetName(QStringLiteral("HistoryManager1"));
    HistoryManager1->SetRegistryKey(texts.RegistryKey);
    HistoryManager1->SetUseAccelerator(true);
    HistoryManager1->SetClearHistoryCaption(QStringLiteral("履歴の消去"));
    HistoryManager1->SetMenuItem(entries);
    HistoryManager1->OnMenuClick = [this](vcl::TObject*, const QString& entry) {
        if (OnHistoryChosen)
            OnHistoryChosen(entry);
    };
}

// Opens at the folder in the path box and returns only the folder part of the chosen file. The
// path box is not changed, so the caller has to apply the result.
QString TFolderPathBar::ChooseFolder() const
{
    TfrmSelectDir chooser(FOwner);
    chooser.AfterConstruction();
    chooser.CustomOpenDialog1->SetInitialDir(edtPath->Text());
    if (!chooser.CustomOpenDialog1->Execute())
        return QString();
    return vcl::ExtractFilePath(chooser.CustomOpenDialog1->FileName());
}

bool TFolderPathBar::HasHistory() const
{
    return !HistoryManager1->GetItems().isEmpty();
}

QString TFolderPathBar::FirstHistoryEntry() const
{
    const QStringList items = HistoryManager1->GetItems();
    // Calling first() on an empty list is not allowed, hence the check.
    return items.isEmpty() ? QString() : items.first();
}
