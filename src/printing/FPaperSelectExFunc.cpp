/*
 * Puts a menu of paper database maintenance commands behind one button. The constructor builds the
 * actions, the menu and the two file dialogs, and a chosen action reaches its member function
 * through a wrapper that does nothing until a database is set. The group, maker and order editors
 * work on a copied string list and write it back only after OK. They then call Reset so that the
 * owner can refresh what it shows. Merge and AllToSystem also call Release before they touch the
 * papers, so the order there is Release, change, Reset.
 */
#include "printing/FPaperSelectExFunc.h"

#include "printing/FEditPaperGroup.h"
#include "printing/FEditPaperMaker.h"
#include "printing/FEditPurpose.h"
#include "printing/FPaperUpdateInfo.h"
#include "printing/FStringsEditor.h"

#include "document/papers/PaperPackages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "controls/FormParts.h"

#include "foundation/UAppFrame.h"

#include "platform/core/NativePath.h"
#include "platform/core/NewInstance.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Menus.h"

#include <QFileInfo>

namespace {

// Names the set of extra records that DeletePurposes reads from and stores to. Both calls must use
// the same name, or the cleared record would not replace the one that was read.
const QString ExtraInfos = QStringLiteral("ExtraInfos");

} // namespace

VCL_DEFINE_CLASS(TframePaperSelectExFunc, "TframePaperSelectExFunc")

TframePaperSelectExFunc::TframePaperSelectExFunc(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("framePaperSelectExFunc"));
    resize(90, 28);
    btnExFunc = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnExFunc"), QStringLiteral("拡張機能..."),
                                                  {0, 0, 90, 28});
    // The menu opens at the button's top right corner: for a button 90 wide that is the local
    // point (90, 0), turned into screen coordinates. PopupMenu1 is created further down, which is
    // fine because it is looked up only at the click.
    btnExFunc->OnClick = [this](vcl::TObject*) {
        const QPoint corner = btnExFunc->mapToGlobal(QPoint(btnExFunc->width(), 0));
        PopupMenu1->Popup(corner.x(), corner.y());
    };
    // The list must exist before the first AddAction call, since AddAction attaches each new
    // action to it.
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actUpdateInfo = AddAction(QStringLiteral("actUpdateInfo"), QStringLiteral("更新情報(&U)..."),
                              &TframePaperSelectExFunc::UpdateInfo);
    actMerge = AddAction(QStringLiteral("actMerge"), QStringLiteral("用紙情報のマージ(&M)..."), &TframePaperSelectExFunc::Merge);
    actAllToSystem = AddAction(QStringLiteral("actAllToSystem"), QStringLiteral("全てをシステム用紙に(&R)..."),
                               &TframePaperSelectExFunc::AllToSystem);
    actEditGroup = AddAction(QStringLiteral("actEditGroup"), QStringLiteral("グループ編集(&G)..."),
                             &TframePaperSelectExFunc::EditGroups);
    actEditMaker = AddAction(QStringLiteral("actEditMaker"), QStringLiteral("用紙メーカー編集(&M).."),
                             &TframePaperSelectExFunc::EditMakers);
    actEditPurpose = AddAction(QStringLiteral("actEditPurpose"), QStringLiteral("用途IDの編集(&P)..."),
                               &TframePaperSelectExFunc::EditPurposes);
    actPaperOrder = AddAction(QStringLiteral("actPaperOrder"), QStringLiteral("用紙順の変更(&O)..."),
                              &TframePaperSelectExFunc::ChangeOrder);
    actDeletePurposes = AddAction(QStringLiteral("actDeletePurposes"), QStringLiteral("すべての用紙用途の削除(&A)..."),
                                  &TframePaperSelectExFunc::DeletePurposes);
    actOptimizePurpose = AddAction(QStringLiteral("actOptimizePurpose"), QStringLiteral("用途情報の最適化"),
                                   &TframePaperSelectExFunc::OptimizePurposes);
    actExportGroups = AddAction(QStringLiteral("actExportGroups"), QStringLiteral("グループ名の出力"),
                                &TframePaperSelectExFunc::ExportGroups);
    PopupMenu1 = new vcl::TPopupMenu(this);
    PopupMenu1->SetName(QStringLiteral("PopupMenu1"));
    // The second merge entry of the list offers the deletion of every paper's purpose.
    for (vcl::TAction* action : {actUpdateInfo, actMerge, actAllToSystem, actEditGroup, actEditMaker, actEditPurpose,
                                 actPaperOrder, actDeletePurposes, actOptimizePurpose, actExportGroups}) {
        // The array order above is the order of the menu entries. An entry takes its text and its
        // click from the action, so a new command needs an action and a place in that array.
        auto* item = new vcl::TMenuItem(this);
        PopupMenu1->Items()->Add(item);
        vcl::SetMenuItemAction(item, action);
    }
    OpenDialog1 = new vcl::TOpenDialog(this);
    OpenDialog1->SetName(QStringLiteral("OpenDialog1"));
    OpenDialog1->SetDefaultExt(QStringLiteral("ppr"));
    OpenDialog1->SetFilter(QStringLiteral("ppr(*.ppr)|*.ppr|All Files|*.*"));
    OpenDialog1->SetTitle(QStringLiteral("用紙情報ファイルの選択"));
    // The file must exist, so Merge gets a name that could be resolved when it was chosen.
    OpenDialog1->SetOptions({vcl::TOpenOption::ofHideReadOnly, vcl::TOpenOption::ofFileMustExist});
    SaveDialog1 = new vcl::TSaveDialog(this);
    SaveDialog1->SetName(QStringLiteral("SaveDialog1"));
    SaveDialog1->SetDefaultExt(QStringLiteral("txt"));
    SaveDialog1->SetFilter(QStringLiteral("テキスト(*.txt)|*.txt|All Files|*.*"));
}

TframePaperSelectExFunc::~TframePaperSelectExFunc()
{
    // This runs in the destructor body, while the members of this class, such as the callbacks,
    // are still alive.
    DestroyComponents();
}

// Creates an action whose execution calls the given member function. The database is tested at
// each execution and not here, because the constructor makes the actions before SetDatabase can
// have been called. The handlers therefore use FPapers without testing it again.
vcl::TAction* TframePaperSelectExFunc::AddAction(const QString& name, const QString& caption,
                                                 void (TframePaperSelectExFunc::*handler)())
{
    auto* action = new vcl::TAction(this);
    action->SetName(name);
    action->SetCaption(caption);
    action->SetActionList(ActionList1);
    action->OnExecute = [this, handler](vcl::TObject*) {
        if (FPapers)
            (this->*handler)();
    };
    return action;
}

// The callback is optional; without one the commands still change the database, but nobody is
// told.
void TframePaperSelectExFunc::Reset()
{
    if (ResetAction)
        ResetAction();
}

void TframePaperSelectExFunc::Release()
{
    if (ReleaseAction)
        ReleaseAction();
}

bool TframePaperSelectExFunc::IsDatabaseInUse(const QString& fileName) const
{
    // The file system tells names apart by case, and a link names the same file.
    const QString chosen = QFileInfo(vcl::ToNativePath(fileName)).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist. Without the first test, a missing
    // chosen file and a database not yet saved would both give an empty path and count as the same
    // file. FPapers must be set.
    return !chosen.isEmpty() && chosen == QFileInfo(vcl::ToNativePath(FPapers->FileName())).canonicalFilePath();
}

// The dialog writes to the database itself on OK, so its result is not read here and no Reset
// follows.
void TframePaperSelectExFunc::UpdateInfo()
{
    TfrmPaperUpdateInfo dialog(this);
    dialog.AfterConstruction();
    dialog.SetPapers(FPapers);
    dialog.ShowModal();
}

void TframePaperSelectExFunc::Merge()
{
    if (!OpenDialog1->Execute())
        return;
    // A merge from the current storage file is refused before Release, so the owner keeps its
    // bindings when nothing is going to change.
    if (IsDatabaseInUse(OpenDialog1->FileName())) {
        AppMessageBox(QStringLiteral("このファイルは、現在の保存先です"), {vcl::TBitBtnKind::bkOK}, 0, 0);
        return;
    }
    Release();
    UpdatePaperDatabase(*FPapers, OpenDialog1->FileName(), nullptr);
    Reset();
}

void TframePaperSelectExFunc::AllToSystem()
{
    if (ConfirmMessage(QStringLiteral("すべての用紙をシステム用紙にします"))) {
        Release();
        for (int i = 0; i < FPapers->GetCount(); ++i) {
            // The stored paper is only read. Papers already read-only need no change, and those
            // that are neither matrix nor free papers, nor derived from them, are left as they
            // are.
            const TPaperInfo& paper = *FPapers->GetPaper(i);
            if (paper.ReadOnly() || (!dynamic_cast<const TMatrixPaperInfo*>(&paper) &&
                                     !dynamic_cast<const TFreePaperInfo*>(&paper)))
                continue;
            // The copy is created with the concrete type of the original, so Assign has the right
            // kind of object to fill. The unique_ptr keeps ownership after StorePaper and frees
            // the copy at the end of each pass.
            std::unique_ptr<TPaperInfo> copy = vcl::NewInstanceLike(paper);
            copy->Assign(&paper);
            copy->SetReadOnly(true);
            FPapers->StorePaper(*copy);
        }
    }
    Reset();
}

void TframePaperSelectExFunc::CollectGroups(vcl::TStrings& groups) const
{
    // The stored list goes in first, so its entries are present before the names used by papers
    // are merged in.
    groups.Assign(&FPapers->GetGroupList());
    FPapers->GetGroupNames(groups);
}

void TframePaperSelectExFunc::EditGroups()
{
    vcl::TStringList groups;
    CollectGroups(groups);
    TfrmEditPaperGroup editor(this);
    editor.AfterConstruction();
    editor.SetGroups(groups);
    if (editor.ShowModal() != vcl::mrOk)
        return;
    editor.GetGroups(groups);
    // The edited list replaces the stored one as a whole; Cancel has returned before this, leaving
    // the database untouched.
    FPapers->GetGroupList().Assign(&groups);
    Reset();
}

void TframePaperSelectExFunc::EditMakers()
{
    vcl::TStringList makers;
    vcl::TStringList purposes;
    // The call fills two lists at once; only the makers are used here.
    CollectCompaniesAndPurposes(*FPapers, makers, purposes);
    TfrmEditPaperMaker editor(this);
    editor.AfterConstruction();
    editor.SetMakers(makers);
    if (editor.ShowModal() != vcl::mrOk)
        return;
    editor.GetMakers(makers);
    FPapers->GetCompanyList().Assign(&makers);
    Reset();
}

void TframePaperSelectExFunc::EditPurposes()
{
    TfrmEditPurpose editor(this);
    editor.AfterConstruction();
    editor.SetPurposes(*FPapers->PurposeList());
    // Besides the purposes the editor gets the database itself. For that reason the lists are
    // refreshed below after Cancel as well as after OK.
    editor.SetDatabase(FPapers);
    if (editor.ShowModal() == vcl::mrOk)
        FPapers->SetPurposeList(editor.Purposes());
    Reset();
}

void TframePaperSelectExFunc::ChangeOrder()
{
    // The order is edited as a plain list of paper names, and Reorder gets nothing else to find
    // the papers by.
    vcl::TStringList names;
    for (int i = 0; i < FPapers->GetCount(); ++i)
        names.Add(FPapers->GetPaper(i)->PaperName());
    TfrmStringsEditor editor(this);
    editor.AfterConstruction();
    editor.SetLines(names);
    if (editor.ShowModal() != vcl::mrOk)
        return;
    editor.GetLines(names);
    FPapers->Reorder(names);
    Reset();
}

void TframePaperSelectExFunc::DeletePurposes()
{
    if (!ConfirmMessage(QStringLiteral("すべての用紙用途を削除します")))
        return;
    for (int i = 0; i < FPapers->GetCount(); ++i) {
        const auto info = FPapers->GetExtraPaperInfo(ExtraInfos, FPapers->GetPaper(i)->PaperName());
        auto* ex = dynamic_cast<TExPaperInfo*>(info.get());
        // A missing record and a record of another type both end here, because dynamic_cast gives
        // null for either.
        if (!ex)
            continue;
        ex->SetPurpose(QString());
        // The record is written back explicitly after its purpose is emptied. The pointer ex
        // refers to the object held by info, so info must live until this call is done.
        FPapers->StoreExtraPaperInfo(ExtraInfos, *ex);
    }
}

// Hands every paper the database's own purpose list; the work on a paper happens in its setter.
// Reset runs even when the question is declined.
void TframePaperSelectExFunc::OptimizePurposes()
{
    if (ConfirmMessage(QStringLiteral("用途を最適化します")))
        for (int i = 0; i < FPapers->GetCount(); ++i)
            FPapers->GetPaper(i)->SetPurposeList(FPapers->PurposeList());
    Reset();
}

// Writes the same combined list that EditGroups shows, so names used only by papers are exported
// too. The database is not changed.
void TframePaperSelectExFunc::ExportGroups()
{
    if (!SaveDialog1->Execute())
        return;
    vcl::TStringList groups;
    CollectGroups(groups);
    groups.SaveToFile(SaveDialog1->FileName());
}
