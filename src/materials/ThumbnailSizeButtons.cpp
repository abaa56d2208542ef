/*
 * Creates a label and a row of three size buttons from one table, then names them and presses the
 * middle one. Each button carries its thumbnail size both as its tag and inside its click handler,
 * which passes it to the caller's function.
 */
#include "materials/ThumbnailSizeButtons.h"

#include "controls/FormParts.h"
#include "controls/ResourceGlyph.h"

#include "platform/ui/SpeedButton.h"

TThumbnailSizeButtons AddThumbnailSizeButtons(vcl::TComponent* owner, QWidget* parent, QPoint topLeft,
                                              std::function<void(int)> onSize)
{
    TThumbnailSizeButtons buttons;
    buttons.Label = AddLabel(owner, parent, QStringLiteral("lblSize"), QStringLiteral("一覧サイズ"), topLeft);
    // The table points at the fields of the result, so the loop fills the struct directly.
    const std::pair<vcl::TSpeedButton**, std::pair<const char*, int>> sizes[] = {
        {&buttons.Small, {"プレビューサイズ小", 50}},
        {&buttons.Middle, {"プレビューサイズ中", 80}},
        {&buttons.Large, {"プレビューサイズ大", 200}}};
    // Counts glyphs and also places the buttons: 3, 4 and 5 give x offsets 0, 40 and 80, leaving 2
    // pixels between buttons 38 wide.
    int image = 3;
    for (const auto& [button, texts] : sizes) {
        const int size = texts.second;
        *button = AddControl<vcl::TSpeedButton>(owner, parent, QString(),
                                                {topLeft.x() + (image - 3) * 40, topLeft.y() + 16, 38, 26});
        (*button)->SetHint(QString::fromUtf8(texts.first));
        (*button)->SetFlat(true);
        (*button)->SetGroupIndex(1);
        (*button)->SetTag(size);
        // "EXPLORERICON": 34 x 22 cells on aqua, which the button takes as transparent from the
        // glyph's bottom-left pixel.
        SetResourceCellGlyph(*button, QStringLiteral("EXPLORERICON"), image++, 34);
        (*button)->OnClick = [onSize, size](vcl::TObject*) { onSize(size); };
    }
    buttons.Small->SetName(QStringLiteral("btnSmall"));
    buttons.Middle->SetName(QStringLiteral("btnMiddle"));
    buttons.Large->SetName(QStringLiteral("btnLarge"));
    // Must follow the loop, which creates the button and puts it in its group.
    buttons.Middle->SetDown(true);
    return buttons;
}
