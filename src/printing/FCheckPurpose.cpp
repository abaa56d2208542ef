#include "printing/FCheckPurpose.h"

#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/Memo.h"
#include "platform/ui/ProgressBar.h"

#include <QCoreApplication>
#include <QScopeGuard>

VCL_DEFINE_CLASS(TfrmCheckPurpose, "TfrmCheckPurpose")

TfrmCheckPurpose::TfrmCheckPurpose(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmCheckPurpose"));
    SetCaption(QStringLiteral("使用用途IDのチェック"));
    resize(400, 330);
    SetDialogFont(this);
    lblInfo = AddLabel(this, this, QStringLiteral("lblInfo"), QStringLiteral("情報"), {8, 8});
    Memo1 = AddControl<vcl::TMemo>(this, this, QStringLiteral("Memo1"), {8, 28, 384, 224});
    Memo1->SetScrollBars(vcl::TScrollStyle::ssBoth);
    Memo1->SetReadOnly(true);
    btnCheck = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCheck"), QStringLiteral("チェック"),
                                                 {118, 262, 86, 28});
    btnCheck->SetDefault(true);
    btnCheck->OnClick = [this](vcl::TObject*) { Check(); };
    btnAbort = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnAbort"), QStringLiteral("中断"),
                                                 {212, 262, 86, 28});
    btnAbort->setEnabled(false);
    btnAbort->OnClick = [this](vcl::TObject*) { FAbort = true; };
    btnClose = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnClose"), QStringLiteral("閉じる"),
                                                 {306, 262, 86, 28});
    btnClose->SetModalResult(vcl::mrCancel);
    btnClose->SetCancel(true);
    ProgressBar1 = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("ProgressBar1"), {0, 306, 400, 16});
    ProgressBar1->SetVisible(false);
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmCheckPurpose::SetDatabase(TPapersV2* papers)
{
    FPapers = papers;
    FIDs.Clear();
    const TPurposeList& purposes = *papers->PurposeList();
    for (int i = 0; i < purposes.Count(); ++i)
        FIDs.Add(purposes.GetItem(i)->ID());
}

void TfrmCheckPurpose::CheckID(const QString& paperName, const QString& id)
{
    const QString text = QStringLiteral("%1:[%2]").arg(paperName, id);
    lblInfo->SetCaption(text);
    for (int i = 0; i < FIDs.Count(); ++i)
        if (FIDs.Strings(i).compare(id, Qt::CaseInsensitive) == 0)
            return;
    Memo1->Lines()->Add(text);
}

void TfrmCheckPurpose::Check()
{
    if (!FPapers)
        return;
    const QString caption = lblInfo->Caption();
    FAbort = false;
    btnAbort->setEnabled(true);
    btnCheck->setEnabled(false);
    ProgressBar1->SetVisible(true);
    Memo1->Lines()->Clear();
    ProgressBar1->SetMax(FPapers->GetCount());
    const auto restore = qScopeGuard([&] {
        lblInfo->SetCaption(caption);
        btnAbort->setEnabled(false);
        btnCheck->setEnabled(true);
        ProgressBar1->SetVisible(false);
    });
    for (int i = 0; i < FPapers->GetCount() && !FAbort; ++i) {
        ProgressBar1->SetPosition(i + 1);
        const TPaperInfo& paper = *FPapers->GetPaper(i);
        if (const auto* matrix = dynamic_cast<const TMatrixPaperInfo*>(&paper)) {
            CheckID(paper.PaperName(), matrix->FacePurpose());
        } else if (dynamic_cast<const TFreePaperInfo*>(&paper)) {
            for (int face = 0; face < paper.GetFaceCount(); ++face) {
                QString id;
                paper.GetFacePurpose(face, id);
                CheckID(paper.PaperName(), id);
            }
        }
        // "中断" is pressed between two papers.
        QCoreApplication::processEvents();
    }
}
