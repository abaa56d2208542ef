/*
 * Builds the catalogue page of the background dialog around an embedded pane and passes selection,
 * search and click actions on to it. The constructor lays out the bars first, then creates the
 * pane and hands it the lists and search controls, so the order of these steps matters. Button
 * handlers created earlier reach the pane through the member when they run. The public methods
 * simply forward to the pane, which holds the selection.
 */
#include "editor/properties/FBackImageBrowser.h"

#include "editor/properties/PropertyDialogServices.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FSaveImage.h"
#include "materials/ThumbnailSizeButtons.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "imaging/UFileImagePack.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

VCL_DEFINE_CLASS(TfrmBackImageBrowser, "TfrmBackImageBrowser")

TfrmBackImageBrowser::TfrmBackImageBrowser(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmBackImageBrowser"));
    // No window frame, since the form is shown as a page inside another dialog.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(547, 422);
    SetDialogFont(this);
    BuildTop();
    frameSaveImage = AddControl<TframeSaveImage>(this, this, QStringLiteral("frameSaveImage"), {0, 36, 140, 66});
    frameSaveImage->SetAlign(vcl::TAlign::alTop);
    // The service may be unset, so it is tested before the call; without it the conversion frame
    // stays hidden.
    frameSaveImage->SetVisible(PropertyDialogServices().AdvancedMode && PropertyDialogServices().AdvancedMode());
    // Pane is still null here. The handler captures this and reads the member on the click, when
    // the constructor has set it.
    frameSaveImage->btnConvert->OnClick = [this](vcl::TObject*) {
        frameSaveImage->ConvertFiles(Pane->IDList(), Pane->FolderImagePack1->FileList());
    };
    BuildBottom();
    pnlPictures = AddPlainPanel<TFormPanel>(this, this, QStringLiteral("pnlPictures"), {0, 36, 547, 330});
    pnlPictures->SetAlign(vcl::TAlign::alClient);
    Pane = new TfrmIEBackImageBrowser(this);
    Pane->AfterConstruction();
    pnlPictures->EmbedForm(Pane);
    // Needs the controls from BuildTop and BuildBottom, so both have to run before this.
    Pane->SetIDSearchControls(btnSearch, edtID);
    Pane->SetGenreControls(cmbPurpose, cmbKind);
    Pane->SetThumbnailSize(80);
}

TfrmBackImageBrowser::~TfrmBackImageBrowser()
{
    // The panel lets go of the pane before it is deleted, so that it does not keep a pointer to a
    // destroyed form.
    pnlPictures->EmbedForm(nullptr);
    delete Pane;
}

void TfrmBackImageBrowser::BuildTop()
{
    pnlTop = AddPlainPanel(this, this, QStringLiteral("pnlTop"), {0, 0, 547, 36});
    pnlTop->SetAlign(vcl::TAlign::alTop);
    // Places a label at left and its list 36 pixels further on. With left 260 the list spans 296
    // to 496, inside the form's width of 547.
    const auto addList = [this](const QString& name, const QString& caption, const QString& hint, int left) {
        auto* list = AddControl<vcl::TComboBox>(this, pnlTop, name, {left + 36, 8, 200, 20});
        list->SetStyle(vcl::TComboBoxStyle::csDropDownList);
        list->SetDropDownCount(20);
        list->setToolTip(hint);
        AddLabel(this, pnlTop, QString(), caption, {left, 12}, list);
        return list;
    };
    cmbPurpose = addList(QStringLiteral("cmbPurpose"), QStringLiteral("用途"), QStringLiteral("背景柄の用途を選んで下さい"), 8);
    cmbKind = addList(QStringLiteral("cmbKind"), QStringLiteral("種類"), QStringLiteral("背景柄のジャンルを選んで下さい"), 260);
}

void TfrmBackImageBrowser::BuildBottom()
{
    pnlBottom = AddPlainPanel(this, this, QStringLiteral("pnlBottom"), {0, 366, 547, 56});
    pnlBottom->SetAlign(vcl::TAlign::alBottom);
    // The size handler also uses Pane, which the constructor creates after this method, so it must
    // not be called during the building.
    const TThumbnailSizeButtons sizes =
        AddThumbnailSizeButtons(this, pnlBottom, {8, 4}, [this](int size) { Pane->SetThumbnailSize(size); });
    btnSmall = sizes.Small;
    btnMiddle = sizes.Middle;
    btnLarge = sizes.Large;

    pnlIDSearch = AddPlainPanel(this, pnlBottom, QStringLiteral("pnlIDSearch"), {300, 0, 247, 56});
    pnlIDSearch->SetAlign(vcl::TAlign::alRight);
    AddLabel(this, pnlIDSearch, QString(), QStringLiteral("画像ID検索"), {8, 4});
    edtID = AddControl<vcl::TEdit>(this, pnlIDSearch, QStringLiteral("edtID"), {8, 24, 80, 21});
    edtID->SetMaxLength(4);
    // Switches the input method off, so that the ID is typed directly without composition.
    edtID->setAttribute(Qt::WA_InputMethodEnabled, false);
    edtID->SetHint(QStringLiteral("素材マニュアルの検索IDを入力して下さい"));
    btnSearch = AddCaptionedControl<vcl::TBitBtn>(this, pnlIDSearch, QStringLiteral("btnSearch"), QStringLiteral("検索"),
                                                  {96, 22, 60, 25});
    // Starts disabled; the constructor hands the button to the pane together with edtID.
    btnSearch->setEnabled(false);
}

void TfrmBackImageBrowser::SelectPurpose(const QString& purposeID)
{
    Pane->SelectPurpose(purposeID);
}

void TfrmBackImageBrowser::LocateFile(const QString& fileName)
{
    Pane->SelectFile(fileName);
}

// The pane fills the name through a reference; the result is empty if it leaves the name
// untouched.
QString TfrmBackImageBrowser::GetSelectedFileName() const
{
    QString name;
    Pane->GetSelectedFileName(name);
    return name;
}

bool TfrmBackImageBrowser::HasSelection() const
{
    return Pane->HasSelection();
}

void TfrmBackImageBrowser::SetDoubleClickAction(vcl::TBasicAction* action)
{
    Pane->SetDblClickAction(action);
}

void TfrmBackImageBrowser::SetSingleClickAction(vcl::TBasicAction* action)
{
    Pane->SetClickAction(action);
}

bool TfrmBackImageBrowser::GetTileFlag() const
{
    // Any arrangement other than 0 counts as tiled.
    return Pane->GetArrangement() != 0;
}
