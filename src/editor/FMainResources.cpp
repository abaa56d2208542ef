// The main window's image lists and image packs: the glyphs and panel pictures the
// hosted views and the menus take from the main window.
#include "editor/FMain.h"

#include "editor/FEditInputList.h"
#include "editor/properties/PropertyDialogServices.h"

#include "materials/FSelectUserImage.h"

#include "controls/ResourceImages.h"

#include "imaging/UImagePack.h"

#include "platform/ui/ImageList.h"

namespace {

vcl::TImageList* AddImageList(vcl::TComponent* owner, const QString& name, const QString& resName, int width,
                              int height)
{
    return AddResourceImageList(owner, name, resName, width, height);
}

// Columns and rows say how many cells the picture is cut into; the defaults leave it as one single
// cell.
TMatrixImagePack* AddImagePack(vcl::TComponent* owner, const QString& name, const QString& resName, int columns = 1,
                               int rows = 1)
{
    return AddResourceImagePack(owner, name, resName, columns, rows);
}

} // namespace

// Has to run before a hosted view is built, because the sheet view takes ilCommand, mipCommand,
// ipShrinkPanelSheet and mipBtnSheetBrowser from the main window while it is constructed. Lists
// and packs are created with this window as owner.
void TfrmMain::CreateImages()
{
    ilCommand = AddImageList(this, QStringLiteral("ilCommand"), QStringLiteral("ILCOMMANDON"), 36, 22);
    ilStyle = AddImageList(this, QStringLiteral("ilStyle"), QStringLiteral("ILSTYLEON"), 18, 16);
    ilBackPosAdjust = AddImageList(this, QStringLiteral("ilBackPosAdjust"), QStringLiteral("ILBACKPOSADJUST"), 22, 22);

    ipDialogPattern = AddImagePack(this, QStringLiteral("ipDialogPattern"), QStringLiteral("DIALOGBASEPATTERN"));
    // The same picture as ilCommand, but divided by count instead of by pixel width. With 20
    // columns the glyph indexes run from 0 to 19, and the sheet view uses 19, so the count cannot
    // shrink without changing that button.
    mipCommand = AddImagePack(this, QStringLiteral("mipCommand"), QStringLiteral("ILCOMMANDON"), 20);
    mipStyle = AddImagePack(this, QStringLiteral("mipStyle"), QStringLiteral("ILSTYLEON"), 18);
    mipUnderToolBar = AddImagePack(this, QStringLiteral("mipUnderToolBar"), QStringLiteral("UNDERTOOLBAR"), 2);
    ipAutoScale = AddImagePack(this, QStringLiteral("ipAutoScale"), QStringLiteral("BTNAUTOSCALE"));
    // The whole strip is one glyph of four looks: up and disabled unticked, pressed and down ticked.
    ipCheck = AddImagePack(this, QStringLiteral("ipCheck"), QStringLiteral("CHECKBUTTON"));
    // Three by three gives the indexes 0 to 8; the sheet view's button uses 6, 7 and 8 for its
    // looks.
    mipBtnSheetBrowser =
        AddImagePack(this, QStringLiteral("mipBtnSheetBrowser"), QStringLiteral("BTNSHEETBROWSER"), 3, 3);
    ipShrinkPanelLayout = AddImagePack(this, QStringLiteral("ipShrinkPanelLayout"), QStringLiteral("SHRINKPANELL"));
    ipShrinkPanelSheet = AddImagePack(this, QStringLiteral("ipShrinkPanelSheet"), QStringLiteral("SHRINKPANELS"));
    ipShrinkPnlLayout = AddImagePack(this, QStringLiteral("ipShrinkPnlLayout"), QStringLiteral("SHRINKPNLLAYOUT"));
    ipTool00 = AddImagePack(this, QStringLiteral("ipTool00"), QStringLiteral("TOOL00"));
    ipTool01 = AddImagePack(this, QStringLiteral("ipTool01"), QStringLiteral("TOOL01"));
    ipTool02 = AddImagePack(this, QStringLiteral("ipTool02"), QStringLiteral("TOOL02"));
    ipTool03 = AddImagePack(this, QStringLiteral("ipTool03"), QStringLiteral("TOOL03"));
    ipPnlLayoutRight01 =
        AddImagePack(this, QStringLiteral("ipPnlLayoutRight01"), QStringLiteral("PNLLAYOUTRIGHT01"));
    ipPnlLayoutRight02 =
        AddImagePack(this, QStringLiteral("ipPnlLayoutRight02"), QStringLiteral("PNLLAYOUTRIGHT02"));
    ipPnlLayoutRight03 =
        AddImagePack(this, QStringLiteral("ipPnlLayoutRight03"), QStringLiteral("PNLLAYOUTRIGHT03"));
    // The property dialogs share this pack, so it must have been created above before it is handed
    // over.
    PropertyDialogServices().StyleImages = mipStyle;
    // A function is stored instead of a pointer, so a dialog gets the document that is current
    // when it asks. This lambda and the next capture the window and must not be called after it is
    // gone.
    PropertyDialogServices().Document = [this] { return Document(); };
    PropertyDialogServices().AdvancedMode = [this] { return IsAdvancedPaperMode(); };
    // These two are plain functions that need no window.
    PropertyDialogServices().EditInputList = EditInputLines;
    PropertyDialogServices().SelectUserImage = SelectUserImage;
}
