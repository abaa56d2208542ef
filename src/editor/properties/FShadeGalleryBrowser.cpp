/*
 * Adds a search by ID to the catalogue browser for shade shapes. CatalogueLoaded opens the ID list
 * if one is found, CaptionThumbnails labels the thumbnails from it and shows the search controls
 * only if a displayed file has an ID, and SearchID goes the other way, from a typed ID to its
 * file.
 */
#include "editor/properties/FShadeGalleryBrowser.h"

#include "controls/FormParts.h"
#include "foundation/UAppFrame.h"
#include "imaging/UFileImagePack.h"
#include "materials/FImageBrowser.h"
#include "materials/UImageIDList.h"
#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

namespace {

const QString IDListFile = QStringLiteral("Data\\Shade\\Shade.ids");

} // namespace

// One static object serves every browser instance, so the choice outlasts a single dialog.
TCatalogueChoice& ShadeGalleryChoice()
{
    static TCatalogueChoice choice;
    return choice;
}

VCL_DEFINE_CLASS(TfrmShadeGalleryBrowser, "TfrmShadeGalleryBrowser")

TfrmShadeGalleryBrowser::TfrmShadeGalleryBrowser(vcl::TComponent* owner)
    : TfrmCatalogueBrowser(owner,
                           {QStringLiteral("Data\\Shade\\Shade.dat"), QStringLiteral("シェード図形のジャンルを選んで下さい"),
                            QStringLiteral("シェード図形が見つかりません。")},
                           ShadeGalleryChoice())
{
    SetName(QStringLiteral("frmShadeGalleryBrowser"));
    edID = AddControl<vcl::TEdit>(this, pnlTop, QStringLiteral("edID"), {370, 6, 52, 20});
    SetInputMethodOff(edID);
    // The length is counted in code page 932 bytes, where a full-width character takes two, not in
    // characters.
    edID->OnChange = [this](vcl::TObject*) {
        btnSearch->setEnabled(vcl::ToCp932(edID->Text()).size() == IDBytes);
    };
    lblID = AddLabel(this, pnlTop, QStringLiteral("lblID"), QStringLiteral("ID"), {354, 10}, edID);
    btnSearch = AddCaptionedControl<vcl::TBitBtn>(this, pnlTop, QStringLiteral("btnSearch"), QStringLiteral("検索"),
                                                  {426, 4, 48, 24});
    btnSearch->setEnabled(false);
    btnSearch->OnClick = [this](vcl::TObject*) { SearchID(); };
    ShowIDSearch(false);
    // Called last, once the controls that ShowIDSearch touches exist.
    Start();
}

TfrmShadeGalleryBrowser::~TfrmShadeGalleryBrowser() = default;

void TfrmShadeGalleryBrowser::CatalogueLoaded(const QString&)
{
    QString found;
    // If nothing is found, FIDList is left as it is; while it is null, the thumbnails get their
    // ordinary captions and the search stays hidden.
    AppFrame->FindCDFile(IDListFile, QString(), found);
    if (!found.isEmpty())
        FIDList = std::make_unique<TImageIDList>(vcl::ToNativePath(found));
}

void TfrmShadeGalleryBrowser::CaptionThumbnails()
{
    bool anyID = false;
    vcl::TStringList ids;
    if (FIDList) {
        const vcl::TStringList* files = ImagePack()->FileList();
        for (int i = 0; i < files->Count(); ++i) {
            // A file without an ID still adds an empty string, which keeps the captions in step
            // with the file list.
            ids.Add(FIDList->FindIDByFile(files->Strings(i)));
            anyID = anyID || !ids.Strings(i).isEmpty();
        }
    }
    if (anyID)
        Browser->FillItemsFromStrings(&ids);
    else
        Browser->FillItems();
    ShowIDSearch(anyID);
}

void TfrmShadeGalleryBrowser::ShowIDSearch(bool visible)
{
    lblID->setVisible(visible);
    edID->setVisible(visible);
    btnSearch->setVisible(visible);
}

void TfrmShadeGalleryBrowser::SearchID()
{
    const QString id = edID->Text();
    // A missing list is treated like an unknown ID: the user gets the not-found message.
    const QString file = FIDList ? FIDList->FindFileByID(id) : QString();
    if (file.isEmpty()) {
        InformMessage(vcl::Format(QStringLiteral("「%s」は見つかりませんでした"), {id}));
        return;
    }
    QString found;
    // The extension becomes a wildcard, so a listed a.bmp is looked up as a.* and may be found
    // under another extension.
    AppFrame->FindCDFile(vcl::ChangeFileExt(file, u".*"), QString(), found);
    if (!found.isEmpty())
        SelectFile(found);
}
