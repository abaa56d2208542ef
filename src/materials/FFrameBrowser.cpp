/*
 * Sets up the catalogue browser for frames: its data file, texts, transparent colour and a genre
 * choice shared between instances.
 */
#include "materials/FFrameBrowser.h"

#include "materials/FImageBrowser.h"

VCL_DEFINE_CLASS(TfrmFrameBrowser, "TfrmFrameBrowser")

TCatalogueChoice& FrameBrowserChoice()
{
    // Lives until the program ends, so a new browser continues from the last choice.
    static TCatalogueChoice choice;
    return choice;
}

TfrmFrameBrowser::TfrmFrameBrowser(vcl::TComponent* owner)
    : TfrmCatalogueBrowser(owner,
                           {QStringLiteral("Data\\Illust\\IlstFram.dat"), QStringLiteral("フレームのジャンルを選んで下さい"),
                            QStringLiteral("フレームデータが見つかりません。")},
                           FrameBrowserChoice())
{
    SetName(QStringLiteral("frmFrameBrowser"));
    Browser->TransparentColor = OutsideColor;
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
    // Comes last, once name, colour and close handler are set.
    Start();
}
