#pragma once
// TPNGImage: a PNG picture (class name "TPNGImage"). It keeps the PNG file as read and
// writes it back unchanged; its stream form is the file itself, read chunk by chunk
// up to IEND. Pixels with alpha or a transparency chunk are blended when drawn. A
// bitmap assigned to it is encoded as a new PNG file.

#include "platform/pictures/EncodedPicture.h"

namespace vcl {

class TPNGImage : public TEncodedPicture {
    VCL_CLASS(TPNGImage, TEncodedPicture)

    TPNGImage();
    ~TPNGImage() override;

    // From a TBitmap: its pixels encoded as PNG; otherwise as TEncodedPicture.
    void Assign(const TPersistent* source) override;

protected:
    TDecodedPicture ReadPicture(TStream& stream) const override;
    QString Kind() const override { return QStringLiteral("PNG"); }
};

} // namespace vcl
