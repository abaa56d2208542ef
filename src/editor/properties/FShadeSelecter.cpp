#include "editor/properties/FShadeSelecter.h"

#include "editor/properties/FShadeGalleryBrowser.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/SizeConstraints.h"

namespace {

constexpr int MinWidth = 480;
constexpr int MinHeight = 380;
constexpr int ButtonBarHeight = 44;

} // namespace

VCL_DEFINE_CLASS(TfrmShadeSelecter, "TfrmShadeSelecter")

TfrmShadeSelecter::TfrmShadeSelecter(vcl::TComponent* owner)
    : vcl::TForm(owner), FPicture(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmShadeSelecter"));
    SetCaption(QStringLiteral("シェード図形の選択"));
    SetHelpContext(5056);
    setWindowFlags(Qt::Dialog);
    SetDialogFont(this);
    resize(MinWidth, MinHeight);
    setMinimumSize(MinWidth, MinHeight);

    pnlGallery = AddPlainPanel<TFormPanel>(this, this, QStringLiteral("pnlGallery"),
                                           {0, 0, MinWidth, MinHeight - ButtonBarHeight});
    pnlGallery->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                            vcl::TAnchorKind::akBottom});
    frmGallery = new TfrmShadeGalleryBrowser(this);
    frmGallery->AfterConstruction();
    pnlGallery->EmbedForm(frmGallery);

    ActionList1 = new vcl::TActionList(this);
    actOk = new vcl::TAction(this);
    actOk->SetName(QStringLiteral("actOk"));
    actOk->SetCaption(QStringLiteral("OK"));
    actOk->SetActionList(ActionList1);
    actOk->OnUpdate = [this](vcl::TObject*) { actOk->SetEnabled(frmGallery->HasSelection()); };
    actOk->OnExecute = [this](vcl::TObject*) { LoadChosenFigure(); };
    frmGallery->SetDblClickAction(actOk);

    const vcl::TAnchors corner{vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom};
    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"),
                                     {MinWidth - 200, MinHeight - 36, 92, 28});
    btnOk->SetDefault(true);
    vcl::SetBitBtnAction(btnOk, actOk);
    vcl::SetAnchorsOf(btnOk, corner);
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"),
                                                  QStringLiteral("キャンセル"), {MinWidth - 100, MinHeight - 36, 92, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    vcl::SetAnchorsOf(btnCancel, corner);
    actOk->Update();
}

TfrmShadeSelecter::~TfrmShadeSelecter()
{
    pnlGallery->EmbedForm(nullptr);
}

void TfrmShadeSelecter::SetPicture(const vcl::TPicture* picture)
{
    const auto* figure = dynamic_cast<const TPictureEx*>(picture);
    if (figure && !figure->ImageID().isEmpty())
        frmGallery->SelectFile(figure->ImageID());
    actOk->Update();
}

void TfrmShadeSelecter::LoadChosenFigure()
{
    if (!frmGallery->HasSelection())
        return;
    TPictureEx chosen;
    if (!LoadPictureFromFile(this, &chosen, frmGallery->GetSelectedFile()))
        return;
    FPicture->Assign(&chosen);
    SetModalResult(vcl::mrOk);
}
