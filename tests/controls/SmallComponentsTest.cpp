#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "controls/Rdynotfy.h"
#include "controls/UBroadcastCatcher.h"
#include "controls/UComCtrlsEx.h"
#include "controls/UListViewEx.h"
#include "controls/UStringHolder.h"
#include "foundation/UChangeNotify.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Form.h"

using namespace vcl;

namespace {

using SmallComponentsTest = ApplicationFixture;

TEST_F(SmallComponentsTest, AToolBarExClicksByAcceleratorOnlyWithAlt)
{
    TForm form(nullptr);
    auto* bar = new TToolBarEx(&form);
    bar->setParent(&form);
    bar->SetShowCaptions(true);
    auto* button = new TToolButtonEx(&form);
    button->SetCaption("開く(&O)");
    button->SetParent(bar);
    int clicks = 0;
    button->OnClick = [&](TObject*) { ++clicks; };
    form.Show();

    EXPECT_FALSE(SendKey(&form, Qt::Key_O, Qt::NoModifier, "o"));
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(SendKey(&form, Qt::Key_O, Qt::AltModifier));
    EXPECT_EQ(clicks, 1);
}

TEST_F(SmallComponentsTest, AToolButtonExKeepsItsOwnValuesWhenItsActionChanges)
{
    TCustomAction action(nullptr);
    action.SetCaption("太字");
    action.SetHint("太字にします");
    TToolButton plain(nullptr);
    TToolButtonEx ex(nullptr);
    ex.SetName("btnBold");
    for (TToolButton* button : {&plain, static_cast<TToolButton*>(&ex)}) {
        button->SetCaption("自分");
        button->SetAction(&action);
    }
    EXPECT_EQ(plain.Caption(), QStringLiteral("太字"));
    EXPECT_EQ(ex.Caption(), QStringLiteral("自分"));
    EXPECT_EQ(ex.Hint(), QStringLiteral("太字にします"));   // was at its default

    action.SetHint("別のヒント");   // the button shows the old hint: it follows
    EXPECT_EQ(ex.Hint(), QStringLiteral("別のヒント"));
    ex.SetHint("ボタンのヒント");
    action.SetHint("三つ目");
    action.SetEnabled(false);
    EXPECT_EQ(ex.Hint(), QStringLiteral("ボタンのヒント"));
    EXPECT_EQ(plain.Hint(), QStringLiteral("三つ目"));
    EXPECT_FALSE(ex.Enabled());

    // A caption equal to the button's name counts as its default.
    ex.SetCaption("btnBold");
    action.SetCaption("太字(&B)");
    EXPECT_EQ(ex.Caption(), QStringLiteral("太字(&B)"));
}

TEST_F(SmallComponentsTest, AListViewExNamesTheDraggedFileThroughItsHandler)
{
    TListViewEx view(nullptr);
    QString name = "前の名前";
    view.GetDragFileName(name);
    EXPECT_TRUE(name.isEmpty());
    view.OnGetDragFileName = [](QString& fileName) {
        EXPECT_TRUE(fileName.isEmpty());
        fileName = "\\data\\Illust\\a.png";
    };
    view.GetDragFileName(name);
    EXPECT_EQ(name, QStringLiteral("\\data\\Illust\\a.png"));
}

TEST_F(SmallComponentsTest, AStringHolderPublishesItsLinesAndCopiesThoseAssigned)
{
    EXPECT_EQ(GetClass(u"TStringHolder"), &TStringHolder::StaticClassInfo());
    const TPropInfo* text = TStringHolder::StaticClassInfo().FindProperty(u"Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Kind, TPropKind::Object);

    TStringHolder holder(nullptr);
    TStringList lines;
    lines.SetText("$(AppName)のデータが\r\n見つかりません");
    holder.SetText(&lines);
    lines.Clear();
    EXPECT_EQ(holder.Text()->Count(), 2);
    EXPECT_EQ(holder.Text()->Strings(0), QStringLiteral("$(AppName)のデータが"));
}

TEST_F(SmallComponentsTest, AReadyNotifierFiresOnceFromTheEventLoopAfterItsFormIsCreated)
{
    auto form = std::make_unique<TForm>(nullptr);
    auto* notifier = new TReadyNotifier(form.get());
    int ready = 0;
    notifier->OnReady = [&](TObject* sender) {
        EXPECT_EQ(sender, notifier);
        ++ready;
    };
    form->Show();
    EXPECT_EQ(ready, 0);
    Drain();
    EXPECT_EQ(ready, 1);

    // A right click at the form's top left pixel, later events: nothing more.
    SendClick(form.get(), QPoint(0, 0), Qt::RightButton);
    Drain();
    EXPECT_EQ(ready, 1);
}

TEST_F(SmallComponentsTest, AReadyNotifierWithoutAFormOrAtDesignTimeNeverFires)
{
    TComponent plainOwner(nullptr);
    TForm designed(nullptr);
    designed.SetDesigning(true);
    int ready = 0;
    for (TComponent* owner : {static_cast<TComponent*>(&plainOwner), static_cast<TComponent*>(&designed), static_cast<TComponent*>(nullptr)}) {
        auto notifier = std::make_unique<TReadyNotifier>(owner);
        notifier->OnReady = [&](TObject*) { ++ready; };
        Drain();
    }
    // Freed before the loop came round: the posted event goes with it.
    TForm form(nullptr);
    delete new TReadyNotifier(&form);
    Drain();
    EXPECT_EQ(ready, 0);
}

// An object with a broadcaster, as the image data the editors attach their catchers to.
class TSubject : public TObject {
public:
    TSubject() : Broadcaster(this) {}
    bool GetInterface(const TGUID& iid, void** out) override
    {
        return AnswerInterfaces<IBroadcaster>(&Broadcaster, iid, out) || TObject::GetInterface(iid, out);
    }

    TBroadcaster Broadcaster;
};

TEST_F(SmallComponentsTest, ABroadcastCatcherFiresForItsIDOnlyWithTheSenderOfTheNotice)
{
    auto subject = std::make_unique<TSubject>();
    auto catcher = std::make_unique<TBroadcastCatcher>(nullptr);
    std::vector<TObject*> senders;
    catcher->OnCatch = [&](TObject* sender) { senders.push_back(sender); };
    catcher->Attach(&subject->Broadcaster);
    catcher->Attach(nullptr);

    // Empty: only the all-zero ID.
    subject->Broadcaster.Broadcast(subject.get(), NID_Changed);
    subject->Broadcaster.Broadcast(subject.get(), TGUID{});
    EXPECT_EQ(senders, std::vector<TObject*>({subject.get()}));

    senders.clear();
    catcher->SetGUID("{1153ae63-523c-11d3-ad37-00500463098a}");
    EXPECT_EQ(catcher->CatchID(), NID_Changed);
    subject->Broadcaster.Broadcast(subject.get(), NID_Changed);
    subject->Broadcaster.Broadcast(subject.get(), TGUID{});
    subject->Broadcaster.Broadcast(nullptr, NID_Changed);
    EXPECT_EQ(senders, std::vector<TObject*>({subject.get(), nullptr}));

    // The destruction notice passes unless the GUID names it; the listener lets go.
    subject.reset();
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(SmallComponentsTest, ABroadcastCatcherKeepsAMalformedGUIDTextButNotItsID)
{
    TBroadcastCatcher catcher(nullptr);
    catcher.SetGUID("{FF0E0940-2D29-11D3-ACCC-00500463098A}");
    EXPECT_EQ(catcher.CatchID(), NID_Destroyed);
    for (const char* text : {"{FF0E0940-2D29-11D3-ACCC-00500463098}", "FF0E0940-2D29-11D3-ACCC-00500463098A", "{ＦF0E0940-2D29-11D3-ACCC-00500463098A}"}) {
        EXPECT_THROW(catcher.SetGUID(QString::fromUtf8(text)), EConvertError) << text;
        EXPECT_EQ(catcher.GUID(), QString::fromUtf8(text));
        EXPECT_EQ(catcher.CatchID(), NID_Destroyed);
    }
    // The same text again is not parsed again; an empty one clears the ID.
    EXPECT_NO_THROW(catcher.SetGUID(QString::fromUtf8("{ＦF0E0940-2D29-11D3-ACCC-00500463098A}")));
    catcher.SetGUID("");
    EXPECT_EQ(catcher.CatchID(), TGUID{});
}

TEST_F(SmallComponentsTest, ABroadcastCatcherFreedFirstLeavesItsBroadcaster)
{
    TSubject subject;
    auto catcher = std::make_unique<TBroadcastCatcher>(nullptr);
    catcher->Attach(&subject.Broadcaster);
    EXPECT_EQ(subject.Broadcaster.Listeners().size(), 1u);
    catcher.reset();
    EXPECT_TRUE(subject.Broadcaster.Listeners().empty());
}

} // namespace
