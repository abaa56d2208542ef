#pragma once
// Transformers bend vector paths point by point. TTransformer is their abstract
// base; TRotator turns points about a centre and serves every rotated layout
// object, ghost and grab handle.

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <span>

class TTransformer : public vcl::TPersistent {
    VCL_CLASS(TTransformer, vcl::TPersistent)

    // Applies TransformPoint to every point in place, in point order (a stroke's
    // points are handed over as they are stored).
    virtual void Transform(std::span<vcl::TPoint> points);
    virtual void TransformPoint(vcl::TPoint& point) = 0;
};

// Turns points by whole degrees about Center; on the y-down page a positive angle
// turns clockwise. Results are rounded half away from zero.
class TRotator : public TTransformer {
    VCL_CLASS(TRotator, TTransformer)

    int32_t Angle() const { return FAngle; }
    // Stores the angle with its sine and cosine.
    void SetAngle(int32_t degrees);

    void TransformPoint(vcl::TPoint& point) override;

    // The point turned about; assigned directly by the owner.
    vcl::TPoint Center;

private:
    int32_t FAngle = 0;
    double FSin = 0;
    double FCos = 1;
};
