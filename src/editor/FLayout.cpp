#include "editor/FLayout.h"

#include "document/UDrawSiteEx.h"
#include "document/UPaperSite.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/TabControl.h"

TfrmLayout::TfrmLayout(vcl::TComponent* owner)
    : vcl::TForm(owner)
    , FFaceInfo(std::make_unique<TFaceInfo>())
{
    SetName(QStringLiteral("frmLayout"));
    TabControl1 = new vcl::TTabControl(this);
    TabControl1->SetName(QStringLiteral("TabControl1"));
    TabControl1->setParent(this);
    DrawSite1 = new TDrawSiteEx(this);
    DrawSite1->SetName(QStringLiteral("DrawSite1"));
    DrawSite1->setParent(TabControl1);
    PaperSite1 = new TPaperSite(this);
    PaperSite1->SetName(QStringLiteral("PaperSite1"));
    PaperSite1->setParent(this);
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    popupObject = new vcl::TPopupMenu(this);
    popupObject->SetName(QStringLiteral("popupObject"));
}

TfrmLayout::~TfrmLayout() = default;

void TfrmLayout::ShowDocument() {}
void TfrmLayout::LoadFace() {}
void TfrmLayout::StoreFace() {}
bool TfrmLayout::IsFaceModified() { return DrawSite1->Modified(); }
void TfrmLayout::SetFaceModified(bool value) { DrawSite1->SetModified(value); }
void TfrmLayout::SnapPoint(TUniversalGhost*, const vcl::TPoint&, vcl::TPoint& delta) { delta = vcl::TPoint{0, 0}; }
QString TfrmLayout::MillimetreText(int) { return {}; }
void TfrmLayout::IdleStep() {}
void TfrmLayout::UpdateStatusBar() {}
void TfrmLayout::ResizeStep() {}
bool TfrmLayout::IsAutoScale() const { return FAutoScale; }
int TfrmLayout::Scale() const { return 100; }
void TfrmLayout::DoClose(vcl::TCloseAction& action) { vcl::TForm::DoClose(action); }
void TfrmLayout::showEvent(QShowEvent* event) { vcl::TForm::showEvent(event); }
void TfrmLayout::resizeEvent(QResizeEvent* event) { vcl::TForm::resizeEvent(event); }
