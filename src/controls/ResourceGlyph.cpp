/*
 * Loads a strip of glyphs from a resource into a temporary picture and gives one cell of it to a
 * speed button.
 */
#include "controls/ResourceGlyph.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/SpeedButton.h"

void SetResourceCellGlyph(vcl::TSpeedButton* button, const QString& resName, int index, int cellWidth)
{
    TPictureEx strip;
    TResourceImageLoader loader(&strip);
    loader.SetResType(QStringLiteral("RT_BITMAP"));
    loader.SetResName(resName);
    loader.LoadImage();
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(strip.Graphic());
    if (!bitmap || bitmap->Empty())
        return;
    vcl::TBitmap glyph;
    // With cells 16 wide, index 2 copies columns 32 to 47. QImage::copy fills what lies outside
    // the strip with zero pixels.
    glyph.AssignImage(bitmap->Image().copy(index * cellWidth, 0, cellWidth, bitmap->Height()));
    button->SetGlyph(&glyph);
}
