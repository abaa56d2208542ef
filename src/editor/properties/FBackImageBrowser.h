#pragma once
// TfrmBackImageBrowser: the "背景集" page of the background dialog. The background pictures
// of the catalogue (Data\BackGrnd\BackGrnd.dat) by purpose ("用途") and kind ("種類") as
// thumbnails, the material-ID search "画像ID検索", the thumbnail size and, in the advanced
// paper mode, the conversion frame over the kind's files. The catalogue,
// its folders and the warning panel of a missing catalogue or folder are the background
// pane's (TfrmIEBackImageBrowser), which the page embeds and gives its two lists; the entry
// and kind shown are the pane's run-wide choice.

#include "platform/ui/Form.h"

#include <QString>

class TFormPanel;
class TfrmIEBackImageBrowser;
class TframeSaveImage;
struct TThumbnailSizeButtons;

namespace vcl {
class TBasicAction;
class TBitBtn;
class TComboBox;
class TEdit;
class TLabel;
class TPanel;
class TSpeedButton;
} // namespace vcl

class TfrmBackImageBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmBackImageBrowser, vcl::TForm)

    explicit TfrmBackImageBrowser(vcl::TComponent* owner);
    ~TfrmBackImageBrowser() override;

    // The entry serving the face purpose, else the entry of every purpose; the shown entry
    // stays when there is neither.
    void SelectPurpose(const QString& purposeID);
    // The entry and kind whose folder holds the picture file, with its thumbnail selected.
    void LocateFile(const QString& fileName);
    QString GetSelectedFileName() const;
    bool HasSelection() const;
    void SetDoubleClickAction(vcl::TBasicAction* action);
    void SetSingleClickAction(vcl::TBasicAction* action);
    // Whether the kind shown is meant to be tiled.
    bool GetTileFlag() const;

    vcl::TPanel* pnlTop = nullptr;
    vcl::TComboBox* cmbPurpose = nullptr;
    vcl::TComboBox* cmbKind = nullptr;
    TframeSaveImage* frameSaveImage = nullptr;
    TFormPanel* pnlPictures = nullptr;
    TfrmIEBackImageBrowser* Pane = nullptr;
    vcl::TPanel* pnlBottom = nullptr;
    vcl::TSpeedButton* btnSmall = nullptr;
    vcl::TSpeedButton* btnMiddle = nullptr;
    vcl::TSpeedButton* btnLarge = nullptr;
    vcl::TPanel* pnlIDSearch = nullptr;
    vcl::TEdit* edtID = nullptr;
    vcl::TBitBtn* btnSearch = nullptr;

private:
    void BuildTop();
    void BuildBottom();
};
