/*
 * Creates the thumbnail pack and the browser over it, and turns a browser index into a file name.
 * Both lookups use the index as a line of the pack's file list, so the two must stay in the same
 * order.
 */
#include "materials/FolderImageBrowsing.h"

#include "materials/FImageBrowser.h"
#include "materials/MaterialServices.h"

#include "imaging/UFileImagePack.h"

#include "controls/UFormPanel.h"

TFolderImagePack* AddFolderImagePack(vcl::TComponent* owner)
{
    auto* pack = new TFolderImagePack(owner);
    pack->SetName(QStringLiteral("FolderImagePack1"));
    pack->OnFileLoad = MaterialServices().LoadThumbnail;
    return pack;
}

TfrmImageBrowser* AddFolderImageBrowser(vcl::TComponent* owner, TFormPanel* host, TFolderImagePack* pack)
{
    auto* browser = new TfrmImageBrowser(owner);
    browser->AfterConstruction();
    host->EmbedForm(browser);
    browser->SetImagePack(pack);
    browser->SetDragEnabled(true);
    browser->OnGetFileName = [pack](int index, QString& fileName) {
        // An index outside the list leaves fileName as the caller passed it. The handler keeps the
        // raw pack pointer, so the pack must outlive its use.
        if (index >= 0 && index < pack->FileList()->Count())
            fileName = pack->FileList()->Strings(index);
    };
    return browser;
}

QString SelectedPackFile(const TfrmImageBrowser& browser, TFolderImagePack& pack)
{
    const int index = browser.GetSelectedIndex();
    return index >= 0 && index < pack.FileList()->Count() ? pack.FileList()->Strings(index) : QString();
}
