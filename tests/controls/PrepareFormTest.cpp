/*
 * Checks what PrepareForm does to a form, depending on its class name and position: it recolours
 * panels, places the form, puts a tiled or plain background behind the controls and connects help
 * buttons. TFormParts supplies a form with nested panels and a page, on which a test runs
 * PrepareForm and reads the result back. Saving and restoring form bounds through the registry is
 * checked here too. The background pack and the help handler hold for the whole program, so a test
 * sets them before PrepareForm and they are taken back afterwards.
 */
#include "TilePackFixture.h"

#include "controls/UFillImage.h"
#include "controls/UMiscUtils.h"

#include "foundation/UAppFrame.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Color.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Control.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpeedButton.h"
#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// A panel publishing its colour and whether it follows its parent's.
class TTestPanel : public vcl::TCustomControl {
    VCL_CLASS(TTestPanel, vcl::TCustomControl)

    TTestPanel(vcl::TComponent* owner, QWidget* parent, vcl::TColor color) : TCustomControl(owner)
    {
        setParent(parent);
        SetColor(color);
    }
    // PrepareForm can't name this class, so it reaches the flag through the class information
    // below. The setter just records the value and leaves the colour alone, so a test can check
    // the two separately.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value) { FParentColor = value; }

private:
    bool FParentColor = true;
};

const vcl::TClassInfo& TTestPanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestPanel>, QStringLiteral("TTestPanel"), [](auto& b) {
        b.Integer(QStringLiteral("Color"), &TTestPanel::Color, &TTestPanel::SetColor, &vcl::ColorIdents());
        b.Boolean(QStringLiteral("ParentColor"), &TTestPanel::ParentColor, &TTestPanel::SetParentColor);
    });
    return info;
}

// A page of a page control, which keeps following its parent's colour.
class TTestPage : public TTestPanel {
    VCL_CLASS(TTestPage, TTestPanel)
    using TTestPanel::TTestPanel;
};
VCL_DEFINE_CLASS(TTestPage, "TPage")

// Forms of the class names PrepareForm tells apart.
class TTestForm : public vcl::TForm {
    VCL_CLASS(TTestForm, vcl::TForm)
    using TForm::TForm;
};
VCL_DEFINE_CLASS(TTestForm, "TfrmTest")

class TTestWizardForm : public vcl::TForm {
    VCL_CLASS(TTestWizardForm, vcl::TForm)
    using TForm::TForm;
};
VCL_DEFINE_CLASS(TTestWizardForm, "TfrmWizardBase")

class TTestMainForm : public vcl::TForm {
    VCL_CLASS(TTestMainForm, vcl::TForm)
    using TForm::TForm;
};
VCL_DEFINE_CLASS(TTestMainForm, "TfrmMain")

TFillImage* BackgroundOf(const QWidget& form)
{
    // Looks at the form's direct children alone and returns the first fill image, or null when
    // there is none.
    for (QObject* child : form.children())
        if (auto* background = dynamic_cast<TFillImage*>(child))
            return background;
    return nullptr;
}

class PrepareFormTest : public ApplicationFixture {
protected:
    void TearDown() override
    {
        // The pack is a local of the test that set it, while the setting belongs to the program.
        // Clearing it here keeps it from the next test even when a failed assertion ended this one
        // early.
        SetFormBackgroundPack(nullptr);
        ApplicationFixture::TearDown();
    }

    // A form with a panel holding a panel, and a page.
    template <class F>
    struct TFormParts {
        TFormParts()
        {
            Form.resize(200, 100);
            // The form owns all three controls. Outer has to exist before Inner, which takes it as
            // its parent widget.
            Outer = new TTestPanel(&Form, &Form, 0xAFE7FF);
            Inner = new TTestPanel(&Form, Outer, 0x7F9FDF);
            Page = new TTestPage(&Form, &Form, 0xAFE7FF);
        }
        F Form{nullptr};
        TTestPanel* Outer;
        TTestPanel* Inner;
        TTestPanel* Page;
    };

    TSafetyBitmapRegistration FRegistration;
};

} // namespace

TEST_F(PrepareFormTest, AFormAtItsDesignedPositionTakesTheProgramsColoursAndIsCentred)
{
    TFormParts<TTestForm> parts;
    PrepareForm(&parts.Form);
    EXPECT_EQ(parts.Outer->Color(), 0xE6E6E6);
    EXPECT_EQ(parts.Inner->Color(), 0xB4B4B4);
    EXPECT_EQ(parts.Page->Color(), 0xE6E6E6);
    EXPECT_FALSE(parts.Outer->ParentColor());
    EXPECT_FALSE(parts.Inner->ParentColor());
    EXPECT_TRUE(parts.Page->ParentColor());
    EXPECT_EQ(parts.Form.palette().color(QPalette::Window), vcl::ColorToQColor(vcl::clWindow));
    EXPECT_EQ(BackgroundOf(parts.Form), nullptr); // no background pack
    ASSERT_NE(vcl::Screen, nullptr);
    // The form is 200 x 100, so on a screen of 800 x 600 it would stand at (300, 250).
    EXPECT_EQ(parts.Form.pos(), QPoint((vcl::Screen->Width() - 200) / 2, (vcl::Screen->Height() - 100) / 2));
}

TEST_F(PrepareFormTest, AFormLargerThanTheScreenStartsAtItsTopLeft)
{
    TFormParts<TTestForm> parts;
    // Plain centring would give (-25, -10) and push the top left corner off the screen; both
    // coordinates are expected to stop at 0.
    parts.Form.resize(vcl::Screen->Width() + 50, vcl::Screen->Height() + 20);
    PrepareForm(&parts.Form);
    EXPECT_EQ(parts.Form.pos(), QPoint(0, 0));
}

TEST_F(PrepareFormTest, OtherPositionsAndTheMainWindowKeepTheirColours)
{
    TFormParts<TTestForm> placed;
    placed.Form.SetPosition(vcl::TPosition::poScreenCenter);
    TFormParts<TTestMainForm> main;
    // With a pack set, a missing background shows that PrepareForm passed these forms over, and
    // not that there was nothing to tile.
    TTilePack pack;
    SetFormBackgroundPack(&pack);
    PrepareForm(&placed.Form);
    PrepareForm(&main.Form);
    for (const TTestPanel* panel : {placed.Outer, main.Outer}) {
        EXPECT_EQ(panel->Color(), 0xAFE7FF);
        EXPECT_TRUE(panel->ParentColor());
    }
    EXPECT_EQ(BackgroundOf(placed.Form), nullptr);
    EXPECT_EQ(BackgroundOf(main.Form), nullptr);
    // The main window takes its saved placement, by default 800 x 600 within the screen.
    const vcl::TRect placement = DefaultWindowPlacement(vcl::Screen->Width(), vcl::Screen->Height(), 800, 600);
    EXPECT_EQ(main.Form.size(), QSize(placement.Right - placement.Left, placement.Bottom - placement.Top));
}

TEST_F(PrepareFormTest, TheBackgroundTilesThePackBehindTheControls)
{
    TTilePack pack;
    SetFormBackgroundPack(&pack);
    TFormParts<TTestForm> parts;
    PrepareForm(&parts.Form);
    auto* background = BackgroundOf(parts.Form);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->ImagePack(), &pack);
    EXPECT_EQ(background->Owner(), &parts.Form);
    EXPECT_EQ(background->geometry(), parts.Form.rect());
    EXPECT_EQ(parts.Form.children().indexOf(background), 0); // below its siblings

    // The panels could cover the sampled points. Tiles are 4 x 3 pixels, so (5, 4) shows tile
    // pixel (1, 1), and (198, 98), near the far corner, shows (2, 2).
    parts.Outer->hide();
    parts.Page->hide();
    const QImage shown = parts.Form.grab().toImage();
    for (const QPoint p : {QPoint(0, 0), QPoint(5, 4), QPoint(198, 98)})
        EXPECT_EQ(vcl::ColorToQColor(TileColor(p.x() % 4, p.y() % 3)).rgb(), shown.pixel(p)) << p.x() << "," << p.y();

    // The background follows its form's size, and its pack to the end.
    parts.Form.show();
    parts.Form.resize(300, 120);
    EXPECT_EQ(background->geometry(), parts.Form.rect());
    SetFormBackgroundPack(nullptr);
    {
        // The pack dies at the end of this scope while the background lives on, so the background
        // has to let go of its pointer by then.
        TTilePack shortLived;
        background->SetImagePack(&shortLived);
    }
    EXPECT_EQ(background->ImagePack(), nullptr);
}

TEST_F(PrepareFormTest, TheWizardsBackgroundIsItsOwnColour)
{
    TTilePack pack;
    SetFormBackgroundPack(&pack);
    TFormParts<TTestWizardForm> parts;
    PrepareForm(&parts.Form);
    auto* background = BackgroundOf(parts.Form);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->ImagePack(), nullptr);
    // A TColor keeps red in its low byte, so this is red 0xCE, green 0xDE and blue 0xEE.
    EXPECT_EQ(background->Brush()->Color(), 0xEEDECE);
}

TEST_F(PrepareFormTest, FormBoundsAreStoredUnderTheGivenName)
{
    vcl::TRegistry registry;
    registry.DeleteKey(QStringLiteral("\\Software\\MiscUtilsTest"));
    // The settings functions find their registry key through the frame's SysRegistryKey macro, so
    // the frame must exist and the macro be set before the first save.
    TAppFrame frame(nullptr);
    frame.Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\MiscUtilsTest"));
    TTestForm form(nullptr);
    form.SetName(QStringLiteral("frmPrint"));
    form.setGeometry(30, 40, 300, 200);
    SaveFormBounds(&form, QStringLiteral("PrintDialog"));
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("PrintDialogLeft"), 0), 30);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("PrintDialogHeight"), 0), 200);
    // The default comes back: the name given replaces the form's own as the prefix of the stored
    // values.
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("frmPrintLeft"), -1), -1);

    TTestForm other(nullptr);
    other.SetName(QStringLiteral("frmOther"));
    RestoreFormBounds(&other, 800, 600, QStringLiteral("PrintDialog"));
    EXPECT_EQ(other.geometry(), QRect(30, 40, 300, 200));
    // An empty name makes the form's own name the prefix, hence frmOtherTop.
    SaveFormBounds(&other, QString());
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("frmOtherTop"), 0), 40);
    registry.DeleteKey(QStringLiteral("\\Software\\MiscUtilsTest"));
}

TEST_F(PrepareFormTest, TheFirstHelpSpeedButtonOfEachParentGetsTheHelpHandler)
{
    std::vector<vcl::TObject*> clicks;
    // The handler refers to the local clicks, so it is taken back at the end of the test.
    SetHelpButtonHandler([&clicks](vcl::TObject* sender) { clicks.push_back(sender); });
    TFormParts<TTestForm> parts;
    // Names as objects carry them (component names are unique within their owner).
    const auto button = [&](QWidget* parent, const char* name) {
        auto* speedButton = new vcl::TSpeedButton(&parts.Form);
        speedButton->setParent(parent);
        speedButton->setObjectName(QString::fromLatin1(name));
        return speedButton;
    };
    // This panel lies inside Inner, which lies inside Outer, so the search has to go down three
    // levels to find its buttons.
    auto* deepest = new TTestPanel(&parts.Form, parts.Inner, vcl::clWhite);
    vcl::TSpeedButton* help = button(deepest, "btnHelp");
    vcl::TSpeedButton* second = button(deepest, "btnHelp");
    vcl::TSpeedButton* onPage = button(parts.Page, "btnHelp");
    // A help control that is no speed button is passed over, and not descended into.
    auto* notAButton = new TTestPanel(&parts.Form, parts.Outer, vcl::clWhite);
    notAButton->setObjectName(QStringLiteral("btnHelp"));
    vcl::TSpeedButton* inside = button(notAButton, "btnHelp");

    PrepareForm(&parts.Form);
    ASSERT_TRUE(help->OnClick);
    ASSERT_TRUE(onPage->OnClick);
    help->OnClick(help);
    onPage->OnClick(onPage);
    // Under deepest, help comes before second and is the one connected; the page is another parent
    // and gets a button of its own.
    EXPECT_EQ(clicks, (std::vector<vcl::TObject*>{help, onPage}));
    EXPECT_FALSE(second->OnClick);
    EXPECT_FALSE(inside->OnClick);
    SetHelpButtonHandler(nullptr);
}
