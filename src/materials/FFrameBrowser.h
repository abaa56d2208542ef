#pragma once
// TfrmFrameBrowser: the frame picker that the background frame page and the frame picker
// embed, over the frame catalogue "Data\Illust\IlstFram.dat". Thumbnails draw the frames'
// outside colour $607090 transparent. The form frees itself when it is closed.

#include "materials/CatalogueBrowser.h"

class TfrmFrameBrowser : public TfrmCatalogueBrowser {
    Q_OBJECT
    VCL_CLASS(TfrmFrameBrowser, TfrmCatalogueBrowser)

    explicit TfrmFrameBrowser(vcl::TComponent* owner);

    // The colour of a frame picture's outside.
    static constexpr vcl::TColor OutsideColor = 0x607090;

    QString GetSelectedFileName() const { return GetSelectedFile(); }
};

// The genre and the soft-edge choice every frame browser of the run starts from.
TCatalogueChoice& FrameBrowserChoice();
