#pragma once
// TSafetyJPEGImage: the JPEG class of the whole system, registered for ".jpg" and
// ".jpeg" files and for JPEG data in picture streams. Drawing decodes without
// announcing a change. TJPEGImage (global namespace, class name "TJPEGImage") is the
// same class under the platform's name, so that picture streams naming "TJPEGImage"
// read back as a safe JPEG and are written again under the name they were read with.

#include "platform/pictures/JPEGImage.h"

class TSafetyJPEGImage : public vcl::TJPEGImage {
    VCL_CLASS(TSafetyJPEGImage, vcl::TJPEGImage)

protected:
    // The platform's drawing, with OnChange held back while the data is decoded.
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) override;
};

class TJPEGImage : public TSafetyJPEGImage {
    VCL_CLASS(TJPEGImage, TSafetyJPEGImage)
};

// Replaces the platform's JPEG registrations: "JPG" for TJPEGImage, then "JPG" and
// "JPEG" for TSafetyJPEGImage, so that lookups (newest first) find the safe class for
// file extensions and the TJPEGImage class for the stored name "TJPEGImage". Nested
// calls count; the last FinalizeSafetyJPEGImage removes all three registrations.
void InitializeSafetyJPEGImage();
void FinalizeSafetyJPEGImage();
