// The main window's template call: the template dialog for the current face, whose chosen
// face replaces the current one.
#include "editor/FMain.h"

#include "materials/FTemplate2.h"

#include "document/draw/UDOList.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UAppFrame.h"

#include <QScopeGuard>

namespace {

const QString ReplaceQuestion = QStringLiteral("このラベルのデータをすべて削除してからテンプレートを呼出します。\r\nよろしいですか？");
const QString NoTemplateMessage = QStringLiteral("このラベル用のテンプレートはありません");

} // namespace

// A document without changes needs no question, and an answer other than Yes counts as a refusal.
// The explorer's template command asks through here as well.
bool TfrmMain::TemplateReplaceAllowed()
{
    return !IsDocumentModified()
        || AppMessageBox(ReplaceQuestion, {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo}, 0, 1) == vcl::mrYes;
}

void TfrmMain::actTemplateExecute(vcl::TObject*)
{
    const TPaperInfo* paper = FDocument->GetPaperInfo();
    if (!paper || FDocument->CurrentLabelNo() >= paper->GetFaceCount())
        return;
    TFaceInfo face;
    paper->GetFaceInfo(FDocument->CurrentLabelNo(), face);
    TfrmTemplate2 dialog(this);
    dialog.AfterConstruction();
    dialog.SetFaceInfo(face);
    // Tested before the replace question, so nobody agrees to lose data when there is no template
    // to choose.
    if (!dialog.Ready()) {
        AppMessageBox(NoTemplateMessage, {vcl::TBitBtnKind::bkOK}, 0, -1);
        return;
    }
    // The replace question comes first: a refusal means the dialog does not open.
    if (!TemplateReplaceAllowed() || dialog.ShowModal() != vcl::mrOk)
        return;
    TDOList objects;
    // The objects are freed when this method ends, so they are meant to be used within
    // ApplyTemplateObjects and not kept.
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    vcl::TRect source;
    if (dialog.GetTemplateObjects(objects, source))
        ApplyTemplateObjects(source, objects);
}
