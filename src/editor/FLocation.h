#pragma once
// TfrmLocation: the placement dialog ("位置合わせ") of the selected objects on the face:
// one of eight kinds, remembered for the run.

#include "editor/KindChooser.h"

class TfrmLocation : public TKindChooser {
    Q_OBJECT
    VCL_CLASS(TfrmLocation, TKindChooser)

    explicit TfrmLocation(vcl::TComponent* owner);

    // The last chosen kind (0 at program start).
    static int& Remembered();
};
