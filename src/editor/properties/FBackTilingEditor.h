#pragma once
// TfrmBackTilingEditor: the "イメージ" page of the background image editor. It shows the
// source picture of the editor's working image data, refreshed whenever the image data
// takes a new picture. The background's Tile and TileShift are not edited here: they pass
// through the editor unchanged.

#include "platform/ui/Form.h"

#include <memory>

class TImageData;
class TImagePanel;
class TListener;

class TfrmBackTilingEditor : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmBackTilingEditor, vcl::TForm)

    explicit TfrmBackTilingEditor(vcl::TComponent* owner);
    ~TfrmBackTilingEditor() override;

    TImagePanel* pnlImage = nullptr;

    // Not owned; the page follows its picture.
    void SetImageData(TImageData* imageData);

private:
    void ShowPicture();

    TImageData* FImageData = nullptr;
    std::unique_ptr<TListener> FListener;
};
