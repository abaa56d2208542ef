#pragma once
// TframePaperSelectExFunc: the advanced paper functions of the paper selection dialog, one
// button "拡張機能..." whose menu maintains the paper database: the update information, a
// merge of another database, all papers to system papers, the group, maker and purpose
// lists, the paper order, the purposes of the papers and the export of the group names.
// Functions that replace paper objects first call ReleaseAction (the dialog unbinds its
// preview); ResetAction rebuilds the dialog's lists afterwards.

#include "platform/ui/Frame.h"

#include <functional>

class TPapersV2;

namespace vcl {
class TAction;
class TActionList;
class TBitBtn;
class TOpenDialog;
class TPopupMenu;
class TSaveDialog;
class TStrings;
} // namespace vcl

class TframePaperSelectExFunc : public vcl::TFrame {
    Q_OBJECT
    VCL_CLASS(TframePaperSelectExFunc, vcl::TFrame)

    explicit TframePaperSelectExFunc(vcl::TComponent* owner);
    ~TframePaperSelectExFunc() override;

    // The database the functions work on; not owned.
    void SetDatabase(TPapersV2* papers) { FPapers = papers; }
    std::function<void()> ResetAction;
    std::function<void()> ReleaseAction;

    vcl::TBitBtn* btnExFunc = nullptr;
    vcl::TPopupMenu* PopupMenu1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    vcl::TAction* actUpdateInfo = nullptr;
    vcl::TAction* actMerge = nullptr;
    vcl::TAction* actAllToSystem = nullptr;
    vcl::TAction* actEditGroup = nullptr;
    vcl::TAction* actEditMaker = nullptr;
    vcl::TAction* actEditPurpose = nullptr;
    vcl::TAction* actPaperOrder = nullptr;
    vcl::TAction* actDeletePurposes = nullptr;
    vcl::TAction* actOptimizePurpose = nullptr;
    vcl::TAction* actExportGroups = nullptr;
    vcl::TOpenDialog* OpenDialog1 = nullptr;
    vcl::TSaveDialog* SaveDialog1 = nullptr;

    // Whether the file is the database in use: the same file after links are resolved.
    bool IsDatabaseInUse(const QString& fileName) const;

private:
    vcl::TAction* AddAction(const QString& name, const QString& caption, void (TframePaperSelectExFunc::*handler)());
    void UpdateInfo();
    void Merge();
    void AllToSystem();
    void EditGroups();
    void EditMakers();
    void EditPurposes();
    void ChangeOrder();
    void DeletePurposes();
    void OptimizePurposes();
    void ExportGroups();
    // The group list with every paper's group that it lacks.
    void CollectGroups(vcl::TStrings& groups) const;
    void Reset();
    void Release();

    TPapersV2* FPapers = nullptr;
};
