#pragma once
// TfrmResult: the albums one import run found; the user picks one, or checks several
// (check mode), after looking at each album's details.

#include "albums/UmXMLIniFile.h"

#include "platform/ui/Form.h"

#include <vector>

namespace vcl {
class TBitBtn;
class TLabel;
class TListItem;
class TListView;
class TStatusBar;
} // namespace vcl

class TfrmResult : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmResult, vcl::TForm)

    explicit TfrmResult(vcl::TComponent* owner);

    bool CheckMode() const;
    void SetCheckMode(bool on);
    // Every "album" element of the result, in order, as a row (checked in check mode);
    // the first row is selected then.
    void AddAlbums(ImXMLIniSection& result);
    int GetAlbumCount() const;
    // The albums of the checked rows, in row order.
    std::vector<vcl::TIntf<ImXMLIniSection>> GetCheckedAlbums() const;
    // The album of the selected row; empty when none is.
    vcl::TIntf<ImXMLIniSection> GetSelectedAlbum() const;

    vcl::TLabel* lblCaption = nullptr;
    vcl::TListView* lvAlbums = nullptr;
    vcl::TListView* lvDetails = nullptr;
    vcl::TBitBtn* btnOk = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;

private:
    void AlbumSelected(vcl::TListItem* item, bool selected);
    void ShowDetails(ImXMLIniSection& album);
    void UpdateOk();

    std::vector<vcl::TIntf<ImXMLIniSection>> FAlbums;
};
