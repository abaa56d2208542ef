#pragma once
// TfrmShadeGalleryBrowser: the shade figures of the shade catalogue "Data\Shade\Shade.dat"
// as a borderless picker, a genre at a time, each figure hard-edged or "フチをぼかす". With
// the material-ID list "Data\Shade\Shade.ids" the thumbnails are captioned by their IDs and
// a figure is found by its ID (four CP932 bytes).

#include "materials/CatalogueBrowser.h"

#include <memory>

class TImageIDList;

namespace vcl {
class TBitBtn;
class TEdit;
} // namespace vcl

class TfrmShadeGalleryBrowser : public TfrmCatalogueBrowser {
    Q_OBJECT
    VCL_CLASS(TfrmShadeGalleryBrowser, TfrmCatalogueBrowser)

    static constexpr int IDBytes = 4;

    explicit TfrmShadeGalleryBrowser(vcl::TComponent* owner);
    ~TfrmShadeGalleryBrowser() override;

    void SetDblClickAction(vcl::TBasicAction* action) { SetDoubleClickAction(action); }
    // Null when "Data\Shade\Shade.ids" was not found.
    TImageIDList* IDList() const { return FIDList.get(); }
    // Looks the ID of the ID edit up and selects its figure; tells when no figure has it.
    void SearchID();

    vcl::TLabel* lblID = nullptr;
    vcl::TEdit* edID = nullptr;
    vcl::TBitBtn* btnSearch = nullptr;

protected:
    // The IDs of the figures when any has one, else numbers; the ID search shows with IDs.
    void CaptionThumbnails() override;
    void CatalogueLoaded(const QString& catalogueFile) override;

private:
    void ShowIDSearch(bool visible);

    std::unique_ptr<TImageIDList> FIDList;
};

// The genre and the soft-edge choice every shade gallery of the run starts from.
TCatalogueChoice& ShadeGalleryChoice();
