#include "foundation/UGlobalNotify.h"
#include "foundation/UModalPopup.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/Screen.h"

#include "support/ApplicationFixture.h"

#include <QStringList>

namespace {

class GlobalNotifyTest : public ApplicationFixture {
protected:
    void TearDown() override
    {
        TScreenEventDispatcher::FreeInstance();
        ApplicationFixture::TearDown();
    }
};

} // namespace

TEST_F(GlobalNotifyTest, EveryComponentHearsScreenChangesInCreationOrder)
{
    QStringList heard;
    vcl::TComponent owner(nullptr);
    auto* first = new TGlobalNotify(&owner);
    auto* second = new TGlobalNotify(&owner);
    first->OnActiveFormChange = [&heard](vcl::TObject*) { heard << "first form"; };
    second->OnActiveFormChange = [&heard](vcl::TObject*) { heard << "second form"; };
    second->OnActiveControlChange = [&heard, second](vcl::TObject* sender) {
        heard << (sender == second ? "second control" : "wrong sender");
    };
    vcl::Screen->OnActiveFormChange(vcl::Screen);
    vcl::Screen->OnActiveControlChange(vcl::Screen);
    EXPECT_EQ(heard, (QStringList{"first form", "second form", "second control"}));

    delete first; // a freed component hears nothing more
    heard.clear();
    vcl::Screen->OnActiveFormChange(vcl::Screen);
    EXPECT_EQ(heard, (QStringList{"second form"}));
}

TEST_F(GlobalNotifyTest, ComponentsAtDesignTimeHearNothing)
{
    vcl::TComponent designer(nullptr);
    designer.SetDesigning(true);
    auto* notify = new TGlobalNotify(&designer);
    bool heard = false;
    notify->OnActiveFormChange = [&heard](vcl::TObject*) { heard = true; };
    TScreenEventDispatcher::Instance();
    if (vcl::Screen->OnActiveFormChange)
        vcl::Screen->OnActiveFormChange(vcl::Screen);
    EXPECT_FALSE(heard);
}

TEST_F(GlobalNotifyTest, IdleReachesEachComponentWithItselfAsSender)
{
    vcl::TComponent owner(nullptr);
    auto* notify = new TGlobalNotify(&owner);
    vcl::TObject* sender = nullptr;
    notify->OnIdle = [&sender](vcl::TObject* s) { sender = s; };
    bool done = true;
    vcl::TMultiCaster::Instance().DoIdle(nullptr, done);
    EXPECT_EQ(sender, notify);
}

TEST_F(GlobalNotifyTest, FreeingTheDispatcherReturnsTheScreenEvents)
{
    TScreenEventDispatcher::Instance();
    ASSERT_TRUE(vcl::Screen->OnActiveFormChange);
    TScreenEventDispatcher::FreeInstance();
    EXPECT_FALSE(vcl::Screen->OnActiveFormChange);
    EXPECT_FALSE(vcl::Screen->OnActiveControlChange);
}

TEST_F(GlobalNotifyTest, ModalPopupDisablesTheOtherWindowsUntilItIsFreed)
{
    vcl::TForm main(nullptr);
    main.Show();
    vcl::Screen->SetCursor(vcl::crIBeam);
    {
        TModalPopup popup(vcl::TForm::StaticClassInfo(), vcl::crHourGlass, nullptr);
        EXPECT_FALSE(main.isEnabled());
        ASSERT_NE(popup.Form(), nullptr);
        EXPECT_TRUE(popup.Form()->isEnabled());
        EXPECT_TRUE(popup.Form()->isVisible());
        EXPECT_EQ(vcl::Screen->Cursor(), vcl::crHourGlass);
    }
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(vcl::Screen->Cursor(), vcl::crIBeam);
}

TEST_F(GlobalNotifyTest, AFailedPopupRestoresEverything)
{
    vcl::TForm main(nullptr);
    main.Show();
    EXPECT_THROW(TModalPopup(vcl::TComponent::StaticClassInfo(), vcl::crHourGlass, nullptr), vcl::Exception);
    EXPECT_TRUE(main.isEnabled());
    EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
}
