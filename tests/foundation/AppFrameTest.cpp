#include "foundation/Filever.h"
#include "foundation/UAppFrame.h"
#include "foundation/UAppFrameHooks.h"
#include "foundation/UInterfacedObject.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include "support/ApplicationFixture.h"

#include <QMouseEvent>
#include <QStringList>

using vcl::TBitBtnKind;

namespace {

VCL_EXCEPTION_CLASS(ETwain, vcl::Exception);
VCL_EXCEPTION_CLASS(ETwainDevice, ETwain);

const QString SettingsKey = QStringLiteral("Software\\FrameTest\\Settings");

struct TShownBox {
    QString Message;
    TBitBtnKinds Buttons;
    int Default, Cancel;
};

// A frame as the start-up data module sets it up, with its message boxes recorded.
class AppFrameTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry registry;
        registry.DeleteKey(QStringLiteral("\\Software\\FrameTest"));
        Frame = new TAppFrame(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\FrameTest\\$(Leaf)"));
        Frame->Macro()->SetValues(QStringLiteral("Leaf"), QStringLiteral("Settings"));
        Frame->Macro()->SetValues(QStringLiteral("SysMsgUnexpected"), QStringLiteral("予期しないエラー$(CRLF)%s"));
        Frame->Macro()->SetValues(QStringLiteral("SysMsgTwainErr"), QStringLiteral("TWAIN「%s」"));
        Frame->OnMessageBox = [this](const QString& message, const TBitBtnKinds& buttons, int def, int cancel) {
            Shown.push_back({message, buttons, def, cancel});
            return Answer;
        };
        Frame->Loaded();
    }
    void TearDown() override
    {
        delete Frame;
        AppFrameHooks() = TAppFrameHooks();
        ApplicationFixture::TearDown();
    }
    static bool SettingsKeyExists()
    {
        vcl::TRegistry registry;
        return registry.KeyExists(SettingsKey);
    }

    TAppFrame* Frame = nullptr;
    std::vector<TShownBox> Shown;
    vcl::TModalResult Answer = vcl::mrOk;
};

} // namespace

TEST_F(AppFrameTest, LoadingAddsTheBuiltInMacrosAndSetsTheTitle)
{
    const QString exeDir = Frame->Expand(QStringLiteral("$(ExeDir)"));
    EXPECT_TRUE(exeDir.endsWith(u'\\')) << exeDir.toStdString();
    EXPECT_FALSE(exeDir.contains(u'/'));
    EXPECT_EQ(Frame->Expand(QStringLiteral("$(ExeNameNoExt)")), exeDir + QStringLiteral("tests_foundation"));
    EXPECT_EQ(Frame->Expand(QStringLiteral("$(SysKeyFile)|$(SysApplicationFolder)")),
              QStringLiteral("tests_foundation|tests_foundation"));
    EXPECT_EQ(Frame->Expand(QStringLiteral("$(Quote)x$(CRLF)")), QStringLiteral("\"x\r\n"));
    uint16_t major, minor, release, build;
    const bool versioned = TFileVer(vcl::FromNativePath(QApplication::applicationFilePath()))
                               .GetProductVersion(major, minor, release, build);
    const QString shortVer = versioned ? QStringLiteral("%1.%2").arg(major).arg(minor) : QStringLiteral("1.0");
    const QString longVer = versioned ? shortVer + QStringLiteral(".%1.%2").arg(release).arg(build)
                                      : QStringLiteral("1.0.0.0");
    EXPECT_EQ(Frame->Expand(QStringLiteral("$(ShortVer) $(LongVer)")), shortVer + u' ' + longVer);
    EXPECT_TRUE(Frame->Expand(QStringLiteral("$(AppDataDir)")).endsWith(u'\\'));
    EXPECT_EQ(vcl::Application->Title(), QStringLiteral("ラベル"));
    EXPECT_TRUE(vcl::Application->HelpFile().isEmpty()); // no SysHelpFile, and no error either
}

TEST_F(AppFrameTest, TableValuesOfTheKeyFileAndFolderArePreserved)
{
    TAppFrame frame(nullptr);
    frame.Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
    frame.Macro()->SetValues(QStringLiteral("SysHelpFile"), QStringLiteral("$(ExeNameNoExt).chm"));
    frame.Loaded();
    EXPECT_EQ(frame.Expand(QStringLiteral("$(SysKeyFile)")), QStringLiteral("DISC.KEY"));
    EXPECT_TRUE(vcl::Application->HelpFile().endsWith(QStringLiteral("tests_foundation.chm")));
    EXPECT_EQ(AppFrame, &frame); // the frame created last
}

TEST_F(AppFrameTest, ReadingNeverCreatesTheKeyAndWritingDoes)
{
    EXPECT_TRUE(ReadSettingBool(QStringLiteral("StartWizard"), true));
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("Banding"), 1), 1);
    EXPECT_EQ(ReadSettingString(QStringLiteral("CDPath"), QStringLiteral("x")), QStringLiteral("x"));
    EXPECT_FALSE(SettingsKeyExists());

    WriteSettingInteger(QStringLiteral("Banding"), 2);
    EXPECT_TRUE(SettingsKeyExists());
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("Banding"), 1), 2);
    Frame->SetCDPath(QStringLiteral("\\media\\disc\\"));
    EXPECT_EQ(Frame->GetCDPath(), QStringLiteral("\\media\\disc\\"));
}

TEST_F(AppFrameTest, SettingsAreStoredAsTexts)
{
    const struct { const char* stored; bool asBool; int asInt; } cases[] = {
        {"0", false, 0}, {"1", true, 1}, {"7", true, 7}, {"abc", true, 99}, {"", true, 99},
    };
    for (const auto& c : cases) {
        WriteSettingString(QStringLiteral("Value"), QString::fromUtf8(c.stored));
        EXPECT_EQ(ReadSettingBool(QStringLiteral("Value"), true), c.asBool) << c.stored;
        EXPECT_EQ(ReadSettingInteger(QStringLiteral("Value"), 99), c.asInt) << c.stored;
    }
    WriteSettingBool(QStringLiteral("Flag"), false);
    EXPECT_EQ(ReadSettingString(QStringLiteral("Flag"), QString()), QStringLiteral("0"));
}

TEST_F(AppFrameTest, WithoutARegistryKeyOrFrameTheDefaultsApply)
{
    Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QString());
    WriteSettingInteger(QStringLiteral("Banding"), 2);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("Banding"), 1), 1);
    delete Frame;
    Frame = nullptr;
    EXPECT_EQ(AppFrame, nullptr);
    EXPECT_EQ(ReadSettingString(QStringLiteral("CDPath"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(ExpandMacroString(QStringLiteral("$(AppName)")), QStringLiteral("$(AppName)"));
}

TEST_F(AppFrameTest, MessageBoxesGoThroughTheFrameExpanded)
{
    Answer = vcl::mrCancel;
    EXPECT_FALSE(ConfirmMessage(QStringLiteral("$(AppName)を終了しますか")));
    Answer = vcl::mrOk;
    EXPECT_TRUE(ConfirmMessage(QStringLiteral("x")));
    InformMessage(QStringLiteral("done"));
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[0].Message, QStringLiteral("ラベルを終了しますか"));
    EXPECT_EQ(Shown[0].Buttons, (TBitBtnKinds{TBitBtnKind::bkOK, TBitBtnKind::bkCancel}));
    EXPECT_EQ(Shown[0].Default, 0);
    EXPECT_EQ(Shown[0].Cancel, 1);
    EXPECT_EQ(Shown[2].Buttons, (TBitBtnKinds{TBitBtnKind::bkOK}));
    EXPECT_EQ(Shown[2].Cancel, 0);
}

TEST_F(AppFrameTest, UnhandledExceptionsAreReportedByClassName)
{
    const auto report = [](const auto& e) {
        try {
            throw e;
        } catch (...) {
            vcl::Application->HandleException(nullptr);
        }
    };
    report(ETwain(QStringLiteral("scanner")));
    report(ETwainDevice(QStringLiteral("device")));
    report(vcl::EConvertError(QStringLiteral("100%")));
    ASSERT_EQ(Shown.size(), 3u);
    EXPECT_EQ(Shown[0].Message, QStringLiteral("TWAIN「scanner」"));
    EXPECT_EQ(Shown[1].Message, QStringLiteral("予期しないエラー\r\ndevice"));
    EXPECT_EQ(Shown[2].Message, QStringLiteral("予期しないエラー\r\n100%"));
    EXPECT_EQ(Shown[0].Buttons, (TBitBtnKinds{TBitBtnKind::bkOK}));

    QString replaced;
    Frame->OnException = [&replaced](vcl::TObject*, const vcl::Exception& e) { replaced = e.Message(); };
    report(vcl::EConvertError(QStringLiteral("own")));
    EXPECT_EQ(replaced, QStringLiteral("own"));
    EXPECT_EQ(Shown.size(), 3u);
}

namespace {

// A component with macro texts in a caption, a string list and an owned child, and a
// reference to a partner that may refer back.
class TCaptioned : public vcl::TComponent {
    VCL_CLASS(TCaptioned, vcl::TComponent)
    using vcl::TComponent::TComponent;
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& v) { FCaption = v; }
    QString Hidden() const { return FHidden; }
    void SetHidden(const QString& v) { FHidden = v; }
    vcl::TStringList* Lines() const { return FLines.get(); }
    void SetLines(vcl::TStringList* v) { FLines->Assign(v); }
    TCaptioned* Partner() const { return FPartner; }
    void SetPartner(TCaptioned* v) { FPartner = v; }

private:
    QString FCaption, FHidden;
    std::unique_ptr<vcl::TStringList> FLines = std::make_unique<vcl::TStringList>();
    TCaptioned* FPartner = nullptr;
};

const vcl::TClassInfo& TCaptioned::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TCaptioned>, QStringLiteral("TCaptioned"), [](auto& p) {
        p.String(QStringLiteral("Caption"), &TCaptioned::Caption, &TCaptioned::SetCaption);
        p.String(QStringLiteral("Hidden"), &TCaptioned::Hidden, &TCaptioned::SetHidden).Stored(false);
        p.template Object<vcl::TStringList>(QStringLiteral("Lines"), &TCaptioned::Lines, &TCaptioned::SetLines);
        p.template Component<TCaptioned>(QStringLiteral("Partner"), &TCaptioned::Partner, &TCaptioned::SetPartner);
    });
    return info;
}

} // namespace

TEST_F(AppFrameTest, ComponentMacrosExpandThroughTheTreeAndSurviveCycles)
{
    TCaptioned form(nullptr);
    auto* label = new TCaptioned(&form);
    TCaptioned outsider(nullptr);
    form.SetCaption(QStringLiteral("$(AppName) $(Quote)"));
    form.SetHidden(QStringLiteral("$(AppName)"));
    form.Lines()->SetText(QStringLiteral("a $(AppName)\r\nb\r\n"));
    label->SetCaption(QStringLiteral("broken $(AppName"));
    outsider.SetCaption(QStringLiteral("$(Leaf)"));
    form.SetPartner(&outsider);
    outsider.SetPartner(&form); // a cycle of references

    ExpandComponentMacros(&form);
    EXPECT_EQ(form.Caption(), QStringLiteral("ラベル \""));
    EXPECT_EQ(form.Hidden(), QStringLiteral("$(AppName)")); // not stored, not touched
    EXPECT_EQ(form.Lines()->Strings(0), QStringLiteral("a ラベル"));
    EXPECT_EQ(label->Caption(), QStringLiteral("broken $(AppName")); // a broken macro stays
    EXPECT_EQ(outsider.Caption(), QStringLiteral("Settings"));        // reached by reference
}

TEST(WindowPlacement, DefaultsAreClippedToTheScreenAndCentred)
{
    const struct { int sw, sh, w, h; vcl::TRect expected; } cases[] = {
        {640, 480, 800, 600, {0, 0, 640, 480}},
        {1024, 768, 800, 600, {112, 84, 912, 684}},
        {1025, 769, 800, 600, {112, 84, 912, 684}}, // half the remaining space, truncated
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultWindowPlacement(c.sw, c.sh, c.w, c.h), c.expected) << c.sw << "x" << c.sh;
}

TEST_F(AppFrameTest, WindowPlacementIsStoredUnderTheFormsName)
{
    vcl::TForm form(nullptr);
    form.SetName(QStringLiteral("frmMain"));
    form.setGeometry(30, 40, 300, 200);
    SaveWindowPlacement(&form);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("frmMainLeft"), 0), 30);
    EXPECT_EQ(ReadSettingInteger(QStringLiteral("frmMainHeight"), 0), 200);

    vcl::TForm other(nullptr);
    other.SetName(QStringLiteral("frmMain"));
    RestoreWindowPlacement(&other, 800, 600);
    EXPECT_EQ(other.geometry(), QRect(30, 40, 300, 200));
}

namespace {

// Tells when the guard it stands for is released.
class TGuard : public TAutoFreeInterface {
public:
    explicit TGuard(QStringList& log) : FLog(log) { FLog << "acquire"; }
    ~TGuard() override { FLog << "release"; }

private:
    QStringList& FLog;
};

} // namespace

TEST_F(AppFrameTest, EachIdleMomentRenewsTheCanvasGuard)
{
    QStringList log;
    AppFrameHooks().FreeMemoryContexts = [&log] { log << "free"; };
    AppFrameHooks().ProtectBitmapCanvases = [&log] {
        return vcl::TIntf<vcl::IUnknown>(static_cast<vcl::IUnknown*>(new TGuard(log)));
    };
    bool done = true;
    vcl::TMultiCaster::Instance().DoIdle(nullptr, done);
    vcl::TMultiCaster::Instance().DoIdle(nullptr, done);
    delete Frame;
    Frame = nullptr;
    EXPECT_EQ(log, (QStringList{"free", "acquire", "release", "free", "acquire", "release"}));
}

TEST_F(AppFrameTest, TheLoadedFramePassesOnTheHookListsMessagesUntilItGoes)
{
    std::vector<uint32_t> posted, sent;
    Frame->OnPostMessage = [&posted](vcl::tagMSG& m) { posted.push_back(m.message); };
    Frame->OnSendMessage = [&sent](vcl::tagMSG& m) { sent.push_back(m.message); };
    vcl::TForm form(nullptr);
    const auto deliver = [&form] {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&form, &press);
        vcl::THelpMessageEvent help{vcl::HELPINFO()};
        QApplication::sendEvent(&form, &help);
    };
    deliver();
    EXPECT_EQ(posted, std::vector<uint32_t>{vcl::WM_LBUTTONDOWN});
    EXPECT_EQ(sent, std::vector<uint32_t>{vcl::WM_HELP});

    delete Frame;
    Frame = nullptr;
    deliver(); // the frame's steps are gone with it
    EXPECT_EQ(posted.size(), 1u);
    EXPECT_EQ(sent.size(), 1u);
}
