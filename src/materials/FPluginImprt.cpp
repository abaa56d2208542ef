/*
 * Fetches a picture from an image plug-in and shows it on a page that a dialog can embed.
 * CallPlugin takes the combo's row as the index into the plug-in list, ImportPluginBitmap lets the
 * plug-in write its picture into memory and reads it back, ShowBitmap puts it into the panel, and
 * OnImageReady then tells the host. Rows and plug-ins must therefore stay in the same order. The
 * remembered choice is the one state that pages share.
 */
#include "materials/FPluginImprt.h"

#include "materials/MaterialServices.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"

#include "foundation/UPluginStream.h"
#include "foundation/UVQAppFrameClient.h"
#include "foundation/UVarnockComponentClient.h"

#include "platform/core/MemoryStream.h"
#include "platform/core/OleError.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <QStringList>

namespace {

// The plug-in chosen last on any page of the run.
int RememberedPlugin = 0;

} // namespace

std::unique_ptr<vcl::TBitmap> ImportPluginBitmap(const TPluginList& plugins, int index, vq::IVQClientV1* client)
{
    const vq::TComPtr<vq::IVQServerV1> server = plugins.CreateServer(index, client);
    vq::TComPtr<vq::IImageImportPlugin> plugin;
    // A negative result is a COM failure. A success code with a null pointer is treated the same
    // way, so the calls below have an object to work on.
    if (server->QueryInterface(vq::IImageImportPlugin::IID, plugin.Out()) < 0 || !plugin)
        return nullptr;
    int32_t available = 0;
    // Two different outcomes: a failing call raises through OleCheck, while a call that succeeds
    // with 0 just means there is no picture and gives null.
    vcl::OleCheck(plugin->HasImage(&available));
    if (available == 0)
        return nullptr;
    vcl::TMemoryStream stream;
    {
        // The adapter must not outlive the stream it refers to.
        const vq::TComPtr<vq::IStream> adapter(new TPluginStreamAdapter(stream));
        // When this raises, the adapter is released on the way out, still before the stream
        // declared ahead of it.
        vcl::OleCheck(plugin->SaveImage(adapter.Get()));
    }
    // Writing has left the position at the end of the data; without the rewind the bitmap would
    // find nothing to read.
    stream.SetPosition(0);
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->LoadFromStream(stream);
    return bitmap;
}

VCL_DEFINE_CLASS(TfrmPluginImprt, "TfrmPluginImprt")

TfrmPluginImprt::TfrmPluginImprt(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmPluginImprt"));
    // Without a window frame the page can sit inside a host's panel, as TfrmSelectUserImage does
    // through EmbedForm.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(520, 380);
    SetDialogFont(this);

    auto* top = AddPlainPanel(this, this, QString(), {0, 0, 520, 56});
    top->SetAlign(vcl::TAlign::alTop);
    cmbPlugins = AddControl<vcl::TComboBox>(this, top, QStringLiteral("cmbPlugins"), {8, 24, 300, 22});
    cmbPlugins->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    cmbPlugins->SetHint(QStringLiteral("呼び出したいプラグインを選んで下さい"));
    lblPlugins = AddLabel(this, top, QStringLiteral("lblPlugins"), QStringLiteral("組み込まれているプラグイン(&P)"),
                          {8, 6}, cmbPlugins);
    btnCall = AddCaptionedControl<vcl::TBitBtn>(this, top, QStringLiteral("btnCall"), QStringLiteral("呼び出し"),
                                                {316, 22, 84, 26});
    btnCall->OnClick = [this](vcl::TObject*) { CallPlugin(); };

    pnlImage = AddControl<TImagePanel>(this, this, QStringLiteral("pnlImage"), {8, 56, 504, 316});
    pnlImage->SetAlign(vcl::TAlign::alClient);

    pnlWarning = AddPlainPanel(this, this, QStringLiteral("pnlWarning"), {0, 56, 520, 324});
    pnlWarning->SetAlign(vcl::TAlign::alClient);
    auto* warning = AddLabel(this, pnlWarning, QStringLiteral("lblWarning"),
                             QStringList{QStringLiteral("画像生成プラグインが見つかりません"), QString(),
                                         QStringLiteral("「PLUGINS」フォルダに必要なDLLファイル"),
                                         QStringLiteral("があるか確認してください。")}
                                 .join(QLatin1Char('\n')),
                             {0, 0});
    warning->SetAutoSize(false);
    warning->SetAlign(vcl::TAlign::alClient);
    warning->SetAlignment(vcl::TAlignment::taCenter);
    warning->SetLayout(vcl::TTextLayout::tlCenter);

    const TPluginList* plugins = MaterialServices().ImportPlugins;
    // A missing list counts as an empty one and leads to the warning.
    const int count = plugins ? plugins->Count() : 0;
    // Added in list order and without gaps, because CallPlugin passes the row number on as the
    // plug-in's index.
    for (int i = 0; i < count; ++i)
        cmbPlugins->Items()->Add(plugins->GetName(i));
    // The warning and the image panel are both client-aligned and compete for the same area, so
    // exactly one of them is visible.
    pnlWarning->SetVisible(count == 0);
    pnlImage->SetVisible(count > 0);
    cmbPlugins->setEnabled(count > 0);
    btnCall->setEnabled(count > 0);
    // The remembered row may lie beyond a shorter list: 3 remembered with 2 plug-ins selects row
    // 0.
    if (count > 0)
        cmbPlugins->SetItemIndex(RememberedPlugin < count ? RememberedPlugin : 0);
    // Attached after the preselection, so falling back to row 0 cannot overwrite the remembered
    // choice. A row of -1 is not stored either, since it would pass the check against count and
    // leave the next page with nothing selected.
    cmbPlugins->OnChange = [this](vcl::TObject*) {
        if (cmbPlugins->ItemIndex() >= 0)
            RememberedPlugin = cmbPlugins->ItemIndex();
    };
    // The form deletes itself here, so a host must drop its pointer once the page is closed.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmPluginImprt::~TfrmPluginImprt() = default;

bool TfrmPluginImprt::HasImage() const
{
    const vcl::TGraphic* graphic = pnlImage->Picture()->Graphic();
    return graphic && !graphic->Empty();
}

vcl::TPicture* TfrmPluginImprt::GetPicture() const
{
    // The live picture, which the next delivery overwrites in place; a caller that wants to keep
    // it has to copy it.
    return pnlImage->Picture();
}

void TfrmPluginImprt::CallPlugin()
{
    const TPluginList* plugins = MaterialServices().ImportPlugins;
    const int index = cmbPlugins->ItemIndex();
    // The row is negative while nothing is selected, as with an empty combo.
    if (!plugins || index < 0)
        return;
    const std::unique_ptr<vcl::TBitmap> bitmap = ImportPluginBitmap(*plugins, index, AppFrameClient().Get());
    // Nothing delivered: the earlier picture stays and OnImageReady does not fire. A failing
    // plug-in raises out of this method instead.
    if (!bitmap)
        return;
    ShowBitmap(*bitmap);
    // Fired after the panel has the picture, so the handler can already use HasImage and
    // GetPicture. The handler is optional, and calling an empty std::function would throw.
    if (OnImageReady)
        OnImageReady();
}

void TfrmPluginImprt::ShowBitmap(const vcl::TBitmap& bitmap)
{
    pnlImage->Picture()->Assign(&bitmap);
    pnlImage->update();
}
