/*
 * Holds the one set of services that the property dialogs share, and draws single images of an
 * image pack into button glyphs.
 */
#include "editor/properties/PropertyDialogServices.h"

#include "imaging/UImagePack.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/SpeedButton.h"

TPropertyDialogServices& PropertyDialogServices()
{
    static TPropertyDialogServices services;
    return services;
}

void SetPackGlyph(vcl::TSpeedButton* button, TImagePack* pack, int index, int numGlyphs)
{
    if (!pack || index < 0 || pack->InvalidIndex(index))
        return;
    // Sized from this image, as the pack gives sizes by index.
    vcl::TBitmap glyph;
    glyph.SetSize(pack->GetImageWidth(index), pack->GetImageHeight(index));
    pack->Draw(*glyph.Canvas(), 0, 0, index);
    button->SetGlyph(&glyph);
    button->SetNumGlyphs(numGlyphs);
}
