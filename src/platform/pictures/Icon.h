#pragma once
// TIcon: an icon (class name "TIcon"). It keeps the icon file (ICO) as read and writes
// it back unchanged; its stream form is the file itself, whose end the directory
// gives (the furthest end of its images). Of several images the one nearest the
// standard icon size (32 x 32) is shown, the one with more colours among equals; the
// AND mask and alpha leave their pixels out when drawn. A bitmap assigned to it
// becomes a one-image icon file.

#include "platform/pictures/EncodedPicture.h"

namespace vcl {

class TIcon : public TEncodedPicture {
    VCL_CLASS(TIcon, TEncodedPicture)

    TIcon();
    ~TIcon() override;

    // From a TBitmap: its pixels as a one-image icon; otherwise as TEncodedPicture.
    void Assign(const TPersistent* source) override;

protected:
    TDecodedPicture ReadPicture(TStream& stream) const override;
    QString Kind() const override { return QStringLiteral("アイコン"); }
};

} // namespace vcl
