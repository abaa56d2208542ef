/*
 * Follows a data module from construction through loading to destruction and checks the order of
 * its events. The module and its parts append to one log that the test owns, so a single
 * comparison at the end shows the whole sequence. The other tests let the events throw: with an
 * Application the exceptions arrive at its OnException, without one they reach the caller.
 */
#include "support/ApplicationFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/DataModule.h"

using namespace vcl;

namespace {

class TPart : public TComponent {
public:
    TPart(TComponent* owner, std::vector<QString>& log, QString name)
        : TComponent(owner), FLog(log), FName(std::move(name))
    {
        // Sampled in the constructor because the flag is gone once the owner has loaded.
        LoadingWhileBuilt = ComponentState().Contains(TComponentStateFlag::csLoading);
    }
    ~TPart() override { FLog.push_back(FName + QStringLiteral(" freed")); }
    void Loaded() override
    {
        TComponent::Loaded();
        FLog.push_back(FName + QStringLiteral(" loaded"));
    }
    bool LoadingWhileBuilt = false;

private:
    // Belongs to the test and must outlive the part, whose destructor still writes to it.
    std::vector<QString>& FLog;
    QString FName;
};

class TModule : public TDataModule {
public:
    TModule(TComponent* owner, std::vector<QString>& log) : TDataModule(owner), FLog(log)
    {
        // The module owns its parts and frees them last created first: late, notify, frame.
        Frame = new TPart(this, log, QStringLiteral("frame"));
        new TPart(this, log, QStringLiteral("notify"));
        OnCreate = [this](TObject*) {
            FLog.push_back(QStringLiteral("OnCreate"));
            // Created by OnCreate, after loading: not loading.
            Late = new TPart(this, FLog, QStringLiteral("late"));
        };
        OnDestroy = [this](TObject*) { FLog.push_back(QStringLiteral("OnDestroy")); };
    }
    // The handler uses FLog, a member of this class.
    ~TModule() override { BeforeDestruction(); }
    void Loaded() override
    {
        TDataModule::Loaded();
        FLog.push_back(QStringLiteral("module loaded"));
    }
    TPart* Frame = nullptr;
    TPart* Late = nullptr;

private:
    std::vector<QString>& FLog;
};

using DataModuleTest = ApplicationFixture;

} // namespace

TEST_F(DataModuleTest, LoadsItsComponentsInCreationOrderThenItselfThenCallsOnCreate)
{
    std::vector<QString> log;
    auto* module = new TModule(nullptr, log);
    EXPECT_TRUE(module->Frame->LoadingWhileBuilt);
    EXPECT_TRUE(module->ComponentState().Contains(TComponentStateFlag::csLoading));
    // A plain new does not run this step, so the test calls it. It ends the loading state first
    // and then calls OnCreate, which is why Late is built without csLoading.
    module->AfterConstruction();
    EXPECT_FALSE(module->ComponentState().Contains(TComponentStateFlag::csLoading));
    ASSERT_NE(module->Late, nullptr);
    EXPECT_FALSE(module->Late->LoadingWhileBuilt);
    EXPECT_EQ(module->ClassName(), QStringLiteral("TDataModule"));
    delete module;
    // Compared only after the delete, so that OnDestroy and the freeing are in the log too.
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("frame loaded"), QStringLiteral("notify loaded"),
                                         QStringLiteral("module loaded"), QStringLiteral("OnCreate"),
                                         QStringLiteral("OnDestroy"), QStringLiteral("late freed"),
                                         QStringLiteral("notify freed"), QStringLiteral("frame freed")}));
}

TEST_F(DataModuleTest, ExceptionsOfItsEventsGoToTheApplication)
{
    std::vector<QString> reported;
    Application->OnException = [&](TObject* sender, const Exception& e) {
        EXPECT_NE(dynamic_cast<TDataModule*>(sender), nullptr);
        reported.push_back(e.Message());
    };
    auto* module = new TDataModule(nullptr);
    module->OnCreate = [](TObject*) { throw EFOpenError(QStringLiteral("開けません")); };
    // An exception that left a destructor would end the program, so this one has to be caught and
    // reported during the delete.
    module->OnDestroy = [](TObject*) { throw EInvalidOperation(QStringLiteral("終われません")); };
    module->AfterConstruction();
    delete module;
    EXPECT_EQ(reported, (std::vector<QString>{QStringLiteral("開けません"), QStringLiteral("終われません")}));
}

TEST(DataModuleWithoutApplication, OnCreateExceptionsPassOn)
{
    // Precondition of the test: it uses no fixture, so there is no Application to take the
    // exception.
    ASSERT_EQ(Application, nullptr);
    TDataModule module(nullptr);
    module.OnCreate = [](TObject*) { throw EFOpenError(QStringLiteral("開けません")); };
    EXPECT_THROW(module.AfterConstruction(), EFOpenError);
}
