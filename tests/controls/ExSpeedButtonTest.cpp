#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include "controls/UExSpeedButton.h"
#include "platform/graphics/Color.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SizeConstraints.h"
#include "platform/ui/PatternBitmap.h"

#include <QImage>

using namespace vcl;

namespace {

using ExSpeedButtonTest = ApplicationFixture;

constexpr QRgb Ground = 0xFF123456; // what a transparent button leaves

QImage Rendered(QWidget& button)
{
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(Ground);
    button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

TColor At(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    return RGB(c.red(), c.green(), c.blue());
}

TEST_F(ExSpeedButtonTest, AnActionsCaptionGivesWayToAFixedOneOrToNone)
{
    TCustomAction action(nullptr);
    action.SetCaption(QStringLiteral("アクション"));
    TSpeedButtonSpecial button(nullptr);
    button.resize(80, 22);
    button.SetAction(&action);
    EXPECT_EQ(button.Action(), &action);
    EXPECT_EQ(button.Caption(), QStringLiteral("アクション"));

    TSpeedButtonSpecial plain(nullptr);
    plain.resize(80, 22);
    const auto looksLike = [&](const QString& caption) {
        plain.SetCaption(caption);
        return Rendered(button) == Rendered(plain);
    };
    EXPECT_TRUE(looksLike(QStringLiteral("アクション")));
    EXPECT_FALSE(looksLike(QString()));

    button.SetFixedCaption(QStringLiteral("固定"));
    EXPECT_EQ(button.CaptionToDraw(), QStringLiteral("固定"));
    EXPECT_TRUE(looksLike(QStringLiteral("固定")));
    // No caption wins over a fixed one.
    button.SetDisableCaption(true);
    EXPECT_TRUE(looksLike(QString()));
    action.SetCaption(QStringLiteral("別"));
    EXPECT_TRUE(looksLike(QString()));
}

TEST_F(ExSpeedButtonTest, EachDownButtonShowsItsOwnPictureAndThePlatformPatternStays)
{
    QWidget parent;
    TSpeedButtonSpecial* buttons[2] = {new TSpeedButtonSpecial(nullptr), new TSpeedButtonSpecial(nullptr)};
    const TColor pictures[2] = {clRed, clBlue};
    for (int i = 0; i < 2; ++i) {
        buttons[i]->setParent(&parent);
        buttons[i]->SetGroupIndex(1);
        buttons[i]->SetDownGlyph(Filled(8, 8, pictures[i]).get());
    }
    TBitmap* pattern = AllocPatternBitmap(clBtnFace, clBtnHighlight);
    const std::vector<std::string> before = PixelPicture(*pattern, ColorToRGB(clBtnFace));

    for (int i = 0; i < 2; ++i) {
        buttons[i]->SetDown(true);
        EXPECT_EQ(buttons[i]->State(), TButtonState::bsExclusive);
        EXPECT_EQ(At(Rendered(*buttons[i]), 10, 10), pictures[i]) << i;
        EXPECT_FALSE(buttons[1 - i]->Down());
        EXPECT_EQ(PixelPicture(*pattern, ColorToRGB(clBtnFace)), before);
    }

    // A plain speed button down in its group is dithered in face and highlight.
    TSpeedButton plain(nullptr);
    plain.SetGroupIndex(2);
    plain.SetDown(true);
    const QImage image = Rendered(plain);
    const TColor first = At(image, 10, 10);
    const TColor second = At(image, 11, 10);
    EXPECT_NE(first, second);
    for (TColor c : {first, second})
        EXPECT_TRUE(c == ColorToRGB(clBtnFace) || c == ColorToRGB(clBtnHighlight)) << std::hex << c;
}

TEST_F(ExSpeedButtonTest, AFramedFlatButtonIsEtchedOnlyWhileIdle)
{
    TSpeedButtonSpecial button(nullptr);
    button.resize(30, 24);
    button.SetFlat(true);
    button.SetGroupIndex(1);
    button.SetAllowAllUp(true);
    const auto edges = [&] {
        const QImage image = Rendered(button);
        return std::make_pair(At(image, 1, 12), At(image, 28, 12));
    };
    const auto etched = std::make_pair(ColorToRGB(clBtnHighlight), ColorToRGB(clBtnShadow));
    // Flat and transparent: without the frame the ground shows.
    EXPECT_EQ(edges().first, RGB(0x12, 0x34, 0x56));
    button.SetFramed(true);
    EXPECT_EQ(edges(), etched);
    button.SetDown(true);
    EXPECT_NE(edges(), etched);
    button.SetDown(false);
    EXPECT_EQ(edges(), etched);
}

} // namespace

TEST_F(ExSpeedButtonTest, ItPublishesTheControlSettingsThroughThePlatformsAccessors)
{
    QWidget parent;
    parent.resize(100, 50);
    parent.show();
    TExSpeedButton button(nullptr);
    button.setParent(&parent);
    button.setGeometry(10, 10, 23, 22);
    const auto property = [](const char16_t* name) {
        const TPropInfo* info = TExSpeedButton::StaticClassInfo().FindProperty(name);
        EXPECT_NE(info, nullptr) << QString::fromUtf16(name).toStdString();
        return info;
    };
    const struct {
        const char16_t* Name;
        int64_t Default;
    } defaults[] = {
        {u"Anchors", TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop}.Bits()}, {u"BiDiMode", 0}, {u"Enabled", 1},
        {u"ParentBiDiMode", 1}, {u"ParentFont", 1}, {u"ParentShowHint", 1}, {u"Visible", 1},
    };
    for (const auto& d : defaults) {
        const TPropInfo* info = property(d.Name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->Default, d.Default);
        EXPECT_EQ(info->GetOrd(button), d.Default);
    }
    EXPECT_FALSE(property(u"ShowHint")->IsStored(button)); // it follows the parent

    property(u"Anchors")->SetOrd(button, TAnchors{TAnchorKind::akTop, TAnchorKind::akRight}.Bits());
    parent.resize(150, 50);
    EXPECT_EQ(button.x(), 60);
    static_cast<TSizeConstraints*>(property(u"Constraints")->GetObj(button))->SetMaxWidth(20);
    EXPECT_EQ(button.width(), 20);
    button.SetHint("ヒント");
    property(u"ShowHint")->SetOrd(button, 0);
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_TRUE(property(u"ShowHint")->IsStored(button));
    TPopupMenu menu(nullptr);
    property(u"PopupMenu")->SetObj(button, &menu);
    EXPECT_EQ(button.PopupMenu(), &menu);
    property(u"BiDiMode")->SetOrd(button, static_cast<int64_t>(TBiDiMode::bdRightToLeft));
    EXPECT_EQ(button.BiDiMode(), TBiDiMode::bdRightToLeft);
    property(u"Enabled")->SetOrd(button, 0);
    EXPECT_FALSE(button.isEnabled());
    property(u"Visible")->SetOrd(button, 0);
    EXPECT_TRUE(button.isHidden());
}
