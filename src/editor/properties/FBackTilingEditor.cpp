/*
 * Shows the picture of an image data object that the caller owns and keeps the view current
 * through a broadcaster listener. SetImageData moves the listener from the old object to the new
 * one and repaints. A picture-changed notice repaints again, and a destroyed notice drops the
 * pointer so that no later call uses it.
 */
#include "editor/properties/FBackTilingEditor.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

VCL_DEFINE_CLASS(TfrmBackTilingEditor, "TfrmBackTilingEditor")

TfrmBackTilingEditor::TfrmBackTilingEditor(vcl::TComponent* owner)
    : vcl::TForm(owner),
      FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          if (id == ImageDataPictureChanged)
              ShowPicture();
          else if (id == NID_Destroyed)
              FImageData = nullptr;
      }))
{
    SetName(QStringLiteral("frmBackTilingEditor"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(380, 320);
    pnlImage = AddControl<TImagePanel>(this, this, QStringLiteral("pnlImage"), {8, 8, 364, 304});
    pnlImage->SetAlign(vcl::TAlign::alClient);
    pnlImage->SetBorder(true);
}

TfrmBackTilingEditor::~TfrmBackTilingEditor()
{
    // Passing null detaches the listener from image data that may outlive the page; ShowPicture
    // then returns at once.
    SetImageData(nullptr);
}

void TfrmBackTilingEditor::SetImageData(TImageData* imageData)
{
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
    FImageData = imageData;
    if (FImageData)
        FListener->Attach(vcl::Supports<IBroadcaster>(FImageData).Get());
    ShowPicture();
}

void TfrmBackTilingEditor::ShowPicture()
{
    if (!FImageData)
        return;
    pnlImage->SetPicture(FImageData->Picture());
    pnlImage->update();
}
