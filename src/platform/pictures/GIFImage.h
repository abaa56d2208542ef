#pragma once
// TGIFImage: a GIF picture (class name "TGIFImage"), drawn as a still image of its
// first frame on the logical screen. It keeps the GIF file as read and writes it back
// unchanged; its stream form is the file itself, read block by block up to the
// trailer. Pixels of the first frame's transparent colour are left out when drawing
// with goTransparent, and show that colour of the palette without it.

#include "platform/core/Set.h"
#include "platform/pictures/EncodedPicture.h"

namespace vcl {

// The draw options of GIF pictures. Drawing is always at once and of the first frame
// on a true-colour canvas, so only goTransparent changes what is drawn; the others
// are kept so that callers can state the set they want.
enum class TGIFDrawOption { goAsync, goTransparent, goAnimate, goLoop, goDither, goAutoDither };
using TGIFDrawOptions = TSet<TGIFDrawOption>;

class TGIFImage : public TEncodedPicture {
    VCL_CLASS(TGIFImage, TEncodedPicture)

    TGIFImage();
    ~TGIFImage() override;

    // From a TGIFImage: its file, pixels and draw options; otherwise as TEncodedPicture
    // (a bitmap is refused: GIF pictures are only read).
    void Assign(const TPersistent* source) override;

    // The options new GIF pictures start with; at first every option.
    static TGIFDrawOptions DefaultDrawOptions();
    static void SetDefaultDrawOptions(TGIFDrawOptions options);

    TGIFDrawOptions DrawOptions() const { return FDrawOptions; }
    void SetDrawOptions(TGIFDrawOptions options);
    // The colour the first frame's transparent index stands for (white when it has none).
    TColor TransparentIndexColor() const;

protected:
    TDecodedPicture ReadPicture(TStream& stream) const override;
    QString Kind() const override { return QStringLiteral("GIF"); }
    bool DrawTransparent() const override { return FDrawOptions.Contains(TGIFDrawOption::goTransparent); }

private:
    TGIFDrawOptions FDrawOptions;
};

} // namespace vcl
