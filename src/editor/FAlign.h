#pragma once
// TfrmAlign: the alignment dialog ("位置揃え") of several selected objects: one of eight
// kinds, remembered for the run.

#include "editor/KindChooser.h"

class TfrmAlign : public TKindChooser {
    Q_OBJECT
    VCL_CLASS(TfrmAlign, TKindChooser)

    explicit TfrmAlign(vcl::TComponent* owner);

    // The last chosen kind (0 at program start).
    static int& Remembered();
};
