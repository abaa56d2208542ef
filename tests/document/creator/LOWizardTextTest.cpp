/*
 * Checks that a stored text can be streamed, read back and copied as a wizard text together with
 * its input switch and caption. The fixture runs the shared text set-up first and then registers
 * the layout classes, so both tests read their streams after the registration. An object goes
 * through Written into bytes and through ReadBackAs into a new object, whose settings are read
 * from the object itself or through the IDOWizardInput interface.
 */
#include "document/creator/TestTextObjects.h"

#include "document/objects/ULOField.h"
#include "document/objects/ULOWizardText.h"

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

class LOWizardTextTest : public TextObjectFixture {
protected:
    void SetUp() override
    {
        TextObjectFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
};

} // namespace

TEST_F(LOWizardTextTest, AStoredTextLoadsAsAWizardTextWithoutInput)
{
    TLOText text(nullptr);
    text.Text()->Add(QStringLiteral("お名前"));
    const QByteArray bytes = Written(text);
    // The bytes must name the plain class, or the read below would not show a stored TLOText
    // turning into a TLOWizardText.
    ASSERT_TRUE(bytes.contains(Short("TLOText")));
    const auto read = streamtest::ReadBackAs<TLOWizardText>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Text()->Strings(0), QStringLiteral("お名前"));
    // The wizard sees the capability, with input off and no caption until both are set.
    const vcl::TIntf<IDOWizardInput> wizard = vcl::Supports<IDOWizardInput>(read.get());
    ASSERT_TRUE(wizard);
    EXPECT_FALSE(wizard->GetwizInputEnable());
    EXPECT_TRUE(wizard->GetwizInputCaption().isEmpty());
    wizard->SetwizInputEnable(true);
    wizard->SetwizInputCaption(QStringLiteral("名前を入力"));
    // Set through the interface and read from the object: both must reach the same state.
    EXPECT_TRUE(read->GetwizInputEnable());
    EXPECT_EQ(read->GetwizInputCaption(), QStringLiteral("名前を入力"));
}

TEST_F(LOWizardTextTest, TheWizardSettingsReadBackAndCopy)
{
    TLOWizardText text(nullptr);
    text.Text()->Add(QStringLiteral("住所"));
    text.SetwizInputEnable(true);
    text.SetwizInputCaption(QStringLiteral("住所を入力してください"));
    const QByteArray bytes = Written(text);
    const auto read = streamtest::ReadBackAs<TLOWizardText>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->GetwizInputEnable());
    EXPECT_EQ(read->GetwizInputCaption(), QStringLiteral("住所を入力してください"));
    EXPECT_EQ(read->Text()->Strings(0), QStringLiteral("住所"));
    TLOWizardText copy(nullptr);
    copy.Assign(&text);
    EXPECT_TRUE(copy.GetwizInputEnable());
    EXPECT_EQ(copy.GetwizInputCaption(), text.GetwizInputCaption());
    // Input off is written all the same; an empty caption is not.
    TLOWizardText plain(nullptr);
    const QByteArray off = Written(plain);
    EXPECT_TRUE(off.contains(Short("wizInputEnable") + '\x08'));
    EXPECT_FALSE(off.contains(Short("wizInputCaption")));
}
