/*
 * Offers four thumbnail sizes as radio buttons and passes the chosen one to the browser, on each
 * click or when a caller applies it directly.
 */
#include "materials/ThumbnailSizeGroup.h"

#include "materials/FImageBrowser.h"

#include "controls/FormParts.h"

#include "platform/ui/RadioGroup.h"

vcl::TRadioGroup* AddThumbnailSizeGroup(vcl::TComponent* owner, QWidget* parent, const QRect& bounds,
                                        TfrmImageBrowser*& browser)
{
    auto* group = AddCaptionedControl<vcl::TRadioGroup>(owner, parent, QStringLiteral("rgSize"),
                                                        QStringLiteral("サイズ"), bounds);
    group->SetColumns(4);
    for (const char* size : {"50x50", "100x100", "150x150", "200x200"})
        group->Items()->Add(QString::fromUtf8(size));
    group->SetItemIndex(1);
    // Holds a reference to the caller's pointer, so the browser may be created after the group;
    // clicks before that do nothing.
    group->OnClick = [group, &browser](vcl::TObject*) {
        if (browser)
            ApplyThumbnailSize(*group, *browser);
    };
    return group;
}

void ApplyThumbnailSize(const vcl::TRadioGroup& group, TfrmImageBrowser& browser)
{
    static const int sizes[] = {50, 100, 150, 200};
    const int index = group.ItemIndex();
    // Item 0 and no selection (-1) both take the fallback, so -1 never indexes the array.
    browser.SetThumbnailSize(index >= 1 && index <= 3 ? sizes[index] : 50);
}
