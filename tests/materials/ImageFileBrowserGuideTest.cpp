// The multiple-selection guide of the image file browser fits whole in the page at the
// widths it is shown at: alone (520 pixels) and in the background dialog (476 pixels).
#include "materials/UserImageFolderFixture.h"

#include "materials/FImageFileBrowser2004.h"

#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

using ImageFileBrowserGuide = UserImageFolderFixture;

TEST_F(ImageFileBrowserGuide, TheGuideFitsWholeInThePageAtBothWidths)
{
    const QString guide = QStringLiteral("キーボードのControl(CTRL)を押しながら画像を選択します。");
    for (int width : {520, 476}) {
        TfrmImageFileBrowser2004 browser(nullptr);
        browser.AfterConstruction();
        browser.SetMultiSelect(true);
        browser.resize(width, 392);
        browser.show();
        const QRect page = browser.rect();
        const auto labels = browser.pnlMultiSelect->findChildren<vcl::TLabel*>();
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&](vcl::TLabel* label) { return label->Caption() == guide; });
        ASSERT_NE(found, labels.end());
        const vcl::TLabel* label = *found;
        const auto children = browser.pnlMultiSelect->findChildren<QWidget*>();
        for (QWidget* child : children) {
            const QRect inPage(child->mapTo(&browser, QPoint(0, 0)), child->size());
            EXPECT_TRUE(page.contains(inPage)) << width << " px: " << child->objectName().toStdString()
                                               << " lies at " << inPage.x() << "," << inPage.y() << " "
                                               << inPage.width() << "x" << inPage.height();
            for (QWidget* other : children)
                EXPECT_TRUE(other == child || !other->geometry().intersects(child->geometry()))
                    << width << " px: " << child->objectName().toStdString() << " covers "
                    << other->objectName().toStdString();
        }
        // Wrapped at the label's width, the text takes no more room than the label has.
        const QRect text = QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 1000),
                                                                    Qt::TextWordWrap, guide);
        EXPECT_LE(text.width(), label->width()) << width << " px";
        EXPECT_LE(text.height(), label->height()) << width << " px";

        // Without the guide the bottom panel has its usual height again.
        browser.SetMultiSelect(false);
        EXPECT_EQ(browser.pnlMultiSelect->parentWidget()->height(), 50);
    }
}

} // namespace
