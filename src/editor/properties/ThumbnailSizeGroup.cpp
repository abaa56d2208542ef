/*
 * Builds the radio group of thumbnail sizes and turns its item index into a size; captions and
 * formula must change together.
 */
#include "editor/properties/ThumbnailSizeGroup.h"

#include "controls/FormParts.h"
#include "platform/ui/RadioGroup.h"

#include <algorithm>

vcl::TRadioGroup* AddThumbnailSizeGroup(vcl::TComponent* owner, QWidget* parent, const QRect& bounds)
{
    auto* group = AddCaptionedControl<vcl::TRadioGroup>(owner, parent, QStringLiteral("rgSize"), QStringLiteral("サイズ"),
                                                        bounds);
    group->SetColumns(4);
    group->Items()->SetCommaText(QStringLiteral("50x50,100x100,150x150,200x200"));
    group->SetItemIndex(1);
    return group;
}

int ThumbnailSizeOf(int index)
{
    // Index 2 gives 50 * 3 = 150; -1 clamps to 0 and gives 50.
    return 50 * (std::clamp(index, 0, 3) + 1);
}
