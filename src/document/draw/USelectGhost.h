#pragma once
// TSelectGhost: the rubber band. The start corner stays, the moving corner follows the
// pointer inside the limit; on release every object whose bounds lie wholly inside the
// band becomes selected.

#include "document/draw/UGhost.h"

class TSelectGhost : public TGhost {
public:
    const vcl::TPoint& StartCorner() const { return FStartCorner; }
    const vcl::TPoint& MovingCorner() const { return FMovingCorner; }

    void BeginDrag(const vcl::TPoint& startPoint) override;
    void Draw() override;
    void DragBy(vcl::TShiftState shift, const vcl::TPoint& offset) override;
    void EndDrag(vcl::TShiftState shift) override;

private:
    vcl::TPoint FStartCorner;
    vcl::TPoint FMovingCorner;
};
