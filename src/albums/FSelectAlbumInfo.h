#pragma once
// TfrmSelectAlbumInfo: which album items go into the label text, in which order and with
// which separator, with a live preview of the lines. The choices are remembered for the
// run.

#include "albums/UAlbumInfo.h"

#include "platform/ui/Form.h"

#include <QStringList>

namespace vcl {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TMemo;
class TRadioButton;
} // namespace vcl

class TfrmSelectAlbumInfo : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmSelectAlbumInfo, vcl::TForm)

    explicit TfrmSelectAlbumInfo(vcl::TComponent* owner);

    // Copies the album the preview shows.
    void SetAlbum(const TAlbumInfo& album);
    // The previewed lines.
    const QStringList& Lines() const { return FLines; }
    // The options the controls choose.
    TASOptRec Options() const;

    // Album title, album artist, then No., title, time, artist and album of the tracks.
    vcl::TCheckBox* cbItems[7] = {};
    vcl::TRadioButton* rbOrder[6] = {};
    vcl::TComboBox* cmbSeparator = nullptr;
    vcl::TMemo* memPreview = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

private:
    void ItemClick();
    void UpdatePreview();

    TAlbumInfo FAlbum;
    QStringList FLines;
    bool FSettingUp = false;
};
