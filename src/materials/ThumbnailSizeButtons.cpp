#include "materials/ThumbnailSizeButtons.h"

#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "controls/FormParts.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/SpeedButton.h"

namespace {

// Cell Index of "EXPLORERICON" (34 x 22 cells on aqua, which the button takes as transparent
// from the glyph's bottom-left pixel).
void SetExplorerGlyph(vcl::TSpeedButton* button, int index)
{
    TPictureEx strip;
    TResourceImageLoader loader(&strip);
    loader.SetResType(QStringLiteral("RT_BITMAP"));
    loader.SetResName(QStringLiteral("EXPLORERICON"));
    loader.LoadImage();
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(strip.Graphic());
    if (!bitmap || bitmap->Empty())
        return;
    const QImage cell = bitmap->Image().copy(index * 34, 0, 34, 22);
    vcl::TBitmap glyph;
    glyph.AssignImage(cell);
    button->SetGlyph(&glyph);
}

} // namespace

TThumbnailSizeButtons AddThumbnailSizeButtons(vcl::TComponent* owner, QWidget* parent, QPoint topLeft,
                                              std::function<void(int)> onSize)
{
    TThumbnailSizeButtons buttons;
    buttons.Label = AddLabel(owner, parent, QStringLiteral("lblSize"), QStringLiteral("一覧サイズ"), topLeft);
    const std::pair<vcl::TSpeedButton**, std::pair<const char*, int>> sizes[] = {
        {&buttons.Small, {"プレビューサイズ小", 50}},
        {&buttons.Middle, {"プレビューサイズ中", 80}},
        {&buttons.Large, {"プレビューサイズ大", 200}}};
    int image = 3;
    for (const auto& [button, texts] : sizes) {
        const int size = texts.second;
        *button = AddControl<vcl::TSpeedButton>(owner, parent, QString(),
                                                {topLeft.x() + (image - 3) * 40, topLeft.y() + 16, 38, 26});
        (*button)->SetHint(QString::fromUtf8(texts.first));
        (*button)->SetFlat(true);
        (*button)->SetGroupIndex(1);
        (*button)->SetTag(size);
        SetExplorerGlyph(*button, image++);
        (*button)->OnClick = [onSize, size](vcl::TObject*) { onSize(size); };
    }
    buttons.Small->SetName(QStringLiteral("btnSmall"));
    buttons.Middle->SetName(QStringLiteral("btnMiddle"));
    buttons.Large->SetName(QStringLiteral("btnLarge"));
    buttons.Middle->SetDown(true);
    return buttons;
}
