/*
 * Takes a picture from a chosen plug-in and puts it on the attached draw site. A click on the
 * button leads from ImportClick, which gets the bitmap, to InsertImportedBitmap, which builds the
 * object, adds it and records the undo step. The site comes from outside through the notify
 * catcher, and an import does nothing until one is attached.
 */
#include "editor/FImageImport.h"

#include "materials/FPluginImprt.h"
#include "materials/MaterialServices.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOAction.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UDSNotifyCatcher.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOImage.h"

#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "controls/FormParts.h"
#include "controls/UFillImage.h"

#include "foundation/UVQAppFrameClient.h"
#include "foundation/UVarnockComponentClient.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"

#include <memory>

VCL_DEFINE_CLASS(TframeImageImport, "TframeImageImport")

TframeImageImport::TframeImageImport(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("frameImageImport"));
    resize(126, 58);
    FillImage1 = AddControl<TFillImage>(this, this, QStringLiteral("FillImage1"), {0, 0, 126, 58});
    FillImage1->SetAlign(vcl::TAlign::alClient);
    cmbPlugins = AddControl<vcl::TComboBox>(this, FillImage1, QStringLiteral("cmbPlugins"), {4, 18, 118, 20});
    cmbPlugins->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    lblPlugin = AddLabel(this, FillImage1, QStringLiteral("lblPlugin"), QStringLiteral("プラグイン名"), {4, 2}, cmbPlugins);
    btnImport = AddCaptionedControl<vcl::TBitBtn>(this, FillImage1, QStringLiteral("btnImport"),
                                                  QStringLiteral("取得"), {70, 38, 52, 18});
    btnImport->OnClick = [this](vcl::TObject*) { ImportClick(); };
    DSNotifyCatcher1 = new TDSNotifyCatcher(this);
    DSNotifyCatcher1->SetName(QStringLiteral("DSNotifyCatcher1"));
    DSNotifyCatcher1->OnDrawSiteAttached = [this](vcl::TObject*) { ListPlugins(); };
    ListPlugins();
}

TframeImageImport::~TframeImageImport()
{
    // Clearing the handler first keeps the detaching below from calling ListPlugins on a frame
    // that is being destroyed.
    DSNotifyCatcher1->OnDrawSiteAttached = nullptr;
    DSNotifyCatcher1->SetDrawSite(nullptr);
}

TDrawSite* TframeImageImport::GetDrawSite() const
{
    return DSNotifyCatcher1->DrawSite();
}

void TframeImageImport::ListPlugins()
{
    // Refilled from scratch, as this runs at construction and again when a site is attached; the
    // choice then goes back to the first plug-in.
    cmbPlugins->Items()->Clear();
    const TPluginList* plugins = MaterialServices().ImportPlugins;
    const int count = plugins ? plugins->Count() : 0;
    for (int i = 0; i < count; ++i)
        cmbPlugins->Items()->Add(plugins->GetName(i));
    if (count > 0)
        cmbPlugins->SetItemIndex(0);
    // With no plug-in there is nothing to create a server for.
    btnImport->setEnabled(count > 0);
}

void TframeImageImport::ImportClick()
{
    const TPluginList* plugins = MaterialServices().ImportPlugins;
    // The combo box holds the names in the plug-in list's order, so its index is also the index in
    // that list; -1 means nothing is chosen.
    const int index = cmbPlugins->ItemIndex();
    if (!plugins || index < 0 || !GetDrawSite())
        return;
    // The picture is read whole before any object is made of it.
    const std::unique_ptr<vcl::TBitmap> bitmap = ImportPluginBitmap(*plugins, index, AppFrameClient().Get());
    if (bitmap)
        InsertImportedBitmap(*bitmap);
}

void TframeImageImport::InsertImportedBitmap(const vcl::TBitmap& bitmap)
{
    TDrawSite* site = GetDrawSite();
    auto* image = new TLOImage(site);
    image->ImageData()->Picture()->Assign(&bitmap);
    // The size follows from the picture, so the picture must be assigned first, and the fitting to
    // the site works on that size.
    image->AdjustSizeToPicture();
    FitObjectToSite(image, site);
    image->SetCursor(vcl::crHandPoint);
    // Deselecting before the object is added leaves it as the only selection once SetSelected
    // runs; the pivots are updated last, when the selection is final.
    site->SelectAll(false);
    site->AddObject(image);
    auto action = std::make_unique<TDOAddAction>(image);
    action->SetCaption(QStringLiteral("インポート"));
    ActionHistory->Add(std::move(action));
    image->SetSelected(true);
    site->UpdatePivots();
}
