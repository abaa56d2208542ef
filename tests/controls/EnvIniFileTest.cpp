#include "controls/UEnvIniFile.h"

#include "foundation/UAppFrame.h"

#include "platform/registry/RegIniFile.h"
#include "platform/ui/Form.h"

#include "support/ApplicationFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const QString SettingsKey = QStringLiteral("Software\\EnvIniFileTest");

// Settings of their own; the form lies on an owner form at (100, 80), 400 x 300.
class EnvIniIO : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry().DeleteKey(QLatin1Char('\\') + SettingsKey);
        Frame.Macro()->SetValues(QStringLiteral("SysRegistryKey"), SettingsKey);
        Owner.setGeometry(100, 80, 400, 300);
        Form.resize(200, 100);
    }
    void TearDown() override
    {
        vcl::TRegistry().DeleteKey(QLatin1Char('\\') + SettingsKey);
        ApplicationFixture::TearDown();
    }
    // The four values as stored in the album's subkey.
    static void Store(int left, int top, int right, int bottom)
    {
        vcl::TRegIniFile settings(SettingsKey + QStringLiteral("\\Album"));
        settings.WriteInteger(QString(), QStringLiteral("FormLeft"), left);
        settings.WriteInteger(QString(), QStringLiteral("FormTop"), top);
        settings.WriteInteger(QString(), QStringLiteral("FormRight"), right);
        settings.WriteInteger(QString(), QStringLiteral("FormBottom"), bottom);
    }

    TAppFrame Frame{nullptr};
    vcl::TForm Owner{nullptr};
    vcl::TForm& Form = *new vcl::TForm(&Owner);
};

const QRect OnOwner(200, 180, 200, 100);

} // namespace

TEST_F(EnvIniIO, TheBoundsAreStoredAsEdgesInTheSubkey)
{
    Form.setGeometry(30, 40, 250, 120);
    TEnvIniIO(QStringLiteral("Album")).WriteFormBounds(&Form);
    const vcl::TRegIniFile settings(SettingsKey + QStringLiteral("\\Album"));
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("FormLeft"), 0), 30);
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("FormTop"), 0), 40);
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("FormRight"), 0), 280);
    EXPECT_EQ(settings.ReadInteger(QString(), QStringLiteral("FormBottom"), 0), 160);

    Form.setGeometry(0, 0, 10, 10);
    TEnvIniIO(QStringLiteral("Album")).ReadFormBounds(&Form);
    EXPECT_EQ(Form.geometry(), QRect(30, 40, 250, 120));
}

TEST_F(EnvIniIO, AFormStoredOffTheScreenOrNotAtAllIsCentredOnItsOwner)
{
    const int width = vcl::Screen->Width();
    const int height = vcl::Screen->Height();
    struct TCase {
        const char* What;
        std::optional<QRect> Stored; // left, top, right, bottom
        QRect Expected;
    };
    const TCase cases[] = {
        {"nothing stored", std::nullopt, OnOwner},
        {"left within 16 of the right edge", QRect(QPoint(width - 16, 10), QPoint(width + 100, 60)), OnOwner},
        {"left 17 from the right edge", QRect(QPoint(width - 17, 10), QPoint(width + 100, 60)),
         QRect(width - 17, 10, 117, 50)},
        {"top less than 16 above the bottom", QRect(QPoint(10, height - 15), QPoint(60, height + 10)), OnOwner},
        {"top 16 above the bottom", QRect(QPoint(10, height - 16), QPoint(60, height + 10)),
         QRect(10, height - 16, 50, 26)},
        {"a negative edge", QRect(QPoint(-5, 10), QPoint(60, 60)), OnOwner},
        {"no width", QRect(QPoint(50, 10), QPoint(50, 60)), OnOwner},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        vcl::TRegistry().DeleteKey(QLatin1Char('\\') + SettingsKey);
        if (c.Stored)
            Store(c.Stored->left(), c.Stored->top(), c.Stored->right(), c.Stored->bottom());
        Form.setGeometry(0, 0, 200, 100);
        TEnvIniIO(QStringLiteral("Album")).ReadFormBounds(&Form);
        EXPECT_EQ(Form.geometry(), c.Expected);
    }
}

TEST_F(EnvIniIO, AFormWhoseOwnerIsNoFormStaysWhereItIs)
{
    vcl::TComponent owner(nullptr);
    auto* form = new vcl::TForm(&owner);
    form->setGeometry(5, 6, 70, 80);
    TEnvIniIO(QStringLiteral("Album")).ReadFormBounds(form);
    EXPECT_EQ(form->geometry(), QRect(5, 6, 70, 80));
}
