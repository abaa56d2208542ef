/*
 * Drives the settings dialog and its Internet page the way a user would: a test stores settings,
 * opens the dialog, changes controls, presses OK or Cancel and reads the settings back. The
 * fixture points the frame's macros at a registry key for these tests, records message boxes and
 * supplies the system's proxy text through a hook. Since the dialog loads the settings as it
 * opens, they have to be written before Open. The hooks are shared by the program and are cleared
 * after each test. The last test checks the scrambling used for the stored password by itself.
 */
#include "controls/FEnvironment.h"
#include "controls/FInternetEnvironment.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/registry/Registry.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"

#include "support/ApplicationFixture.h"

#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Passed as the default when reading, so a value never written can be told from one stored as
// empty text.
const QString Absent = QStringLiteral("<absent>");

// The settings dialog on settings of its own; the system has no proxy unless a test
// gives one, and messages are recorded.
class SettingsDialogs : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\Software\\SettingsDialogsTest"));
        Frame.Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\SettingsDialogsTest"));
        // The history key is built on the macro above, so deleting the tests' key removes the
        // history with it.
        Frame.Macro()->SetValues(QStringLiteral("CDPathHistory"), QStringLiteral("$(SysRegistryKey)\\CDPathHistory"));
        // Records the text and answers OK at once, so no modal box waits for a click.
        Frame.OnMessageBox = [this](const QString& message, const TBitBtnKinds&, int, int) {
            Messages << message;
            return vcl::mrOk;
        };
        // The hook reads the member at each call, so a test may change SystemProxy while the
        // dialog is open.
        SystemProxyText() = [this] { return SystemProxy; };
    }
    void TearDown() override
    {
        // The dialog goes first, while the hooks it may use are still set. The hooks must go too,
        // because they capture this fixture or a test's locals.
        Form.reset();
        SystemProxyText() = nullptr;
        ImageCacheClearer() = nullptr;
        ApplicationFixture::TearDown();
    }
    TfrmEnvironment& Open()
    {
        // The new dialog is complete before the assignment deletes the old one. References from an
        // earlier Open are dead from then on, so callers must take the new one.
        Form = std::make_unique<TfrmEnvironment>(nullptr);
        Form->AfterConstruction();
        return *Form;
    }
    TfrmInternetEnvironment& Proxy() const { return *Form->frmInternetEnvironment; }
    static QString Setting(const QString& name) { return ReadSettingString(name, Absent); }

    TAppFrame Frame{nullptr};
    QString SystemProxy;
    QStringList Messages;
    std::unique_ptr<TfrmEnvironment> Form;
};

} // namespace

TEST_F(SettingsDialogs, OKWritesWhatEachControlEditsAndCancelWritesNothing)
{
    struct TCase {
        const char* Setting;
        std::function<void(TfrmEnvironment&)> Change;
        QString Expected;
    };
    // Each case gives the value watched, the change made and the text expected in storage.
    // ProxyUse runs against its button's name: choosing rbProxyUse stores 0. The CDPath case has
    // to stay last, because each pass starts by deleting the key together with the history, which
    // is checked after the loop.
    const TCase cases[] = {
        {"DefaultShowHint", [](TfrmEnvironment& f) { f.rbHideHint->setChecked(true); }, "0"},
        {"Banding", [](TfrmEnvironment& f) { f.rbPrtQuality->setChecked(true); }, "2"},
        {"Banding", [](TfrmEnvironment& f) { f.rbPrtSpeed->setChecked(true); }, "0"},
        {"CacheEnabl", [](TfrmEnvironment& f) { f.rbCacheDisable->setChecked(true); }, "0"},
        {"CacheLimit",
         [](TfrmEnvironment& f) {
             f.rbCacheLimit->setChecked(true);
             f.spnCacheSize->SetText("500");
         },
         "500"},
        {"ProxyUse", [](TfrmEnvironment& f) { f.frmInternetEnvironment->rbProxyUse->setChecked(true); }, "0"},
        {"ProxyAddress", [](TfrmEnvironment& f) { f.frmInternetEnvironment->edtAddress->SetText("proxy.example"); },
         "proxy.example"},
        {"ProxyPort", [](TfrmEnvironment& f) { f.frmInternetEnvironment->edtPort->SetText("8080"); }, "8080"},
        {"ProxyUseAccount", [](TfrmEnvironment& f) { f.frmInternetEnvironment->cbAccount->setChecked(true); }, "1"},
        {"ProxyAccount", [](TfrmEnvironment& f) { f.frmInternetEnvironment->edtAccount->SetText("ユーザー"); },
         "ユーザー"},
        {"ProxyPassword", [](TfrmEnvironment& f) { f.frmInternetEnvironment->edtPassword->SetText("pass"); },
         ScrambleText("pass")},
        {"CDPath",
         [](TfrmEnvironment& f) {
             f.rbManualSearch->setChecked(true);
             f.edtCDPath->SetText("\\media\\disc\\");
         },
         "\\media\\disc\\"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Setting);
        const QString setting = QString::fromUtf8(c.Setting);
        vcl::TRegistry().DeleteKey(QStringLiteral("\\Software\\SettingsDialogsTest"));
        c.Change(Open());
        // Cancel is tried first, while the key is still empty, so a value found here could only
        // come from this dialog.
        Form->btnCancel->Click();
        EXPECT_EQ(Form->ModalResult(), vcl::mrCancel);
        EXPECT_EQ(Setting(setting), Absent);

        c.Change(Open());
        Form->btnOk->Click();
        EXPECT_EQ(Form->ModalResult(), vcl::mrOk);
        EXPECT_EQ(Setting(setting), c.Expected);
    }
    // The path chosen (the last case) went into its history.
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(CDPathHistory)"));
    EXPECT_EQ(history.GetItems(), QStringList{"\\media\\disc\\"});
}

TEST_F(SettingsDialogs, TheDialogShowsTheStoredSettings)
{
    WriteSettingBool("DefaultShowHint", false);
    WriteSettingInteger("Banding", 0);
    WriteSettingString("CDPath", "\\media\\disc\\");
    WriteSettingBool("CacheEnabl", false);
    WriteSettingInteger("CacheLimit", 300);
    // False stands for using the proxy, so rbProxyUse is expected to be checked below.
    WriteSettingBool("ProxyUse", false);
    WriteSettingString("ProxyAddress", "stored.example");
    WriteSettingBool("ProxyUseAccount", true);
    // ScrambleText undoes itself, so scrambling the stored text again gives the password that the
    // field must show.
    WriteSettingString("ProxyPassword", ScrambleText("秘密"));
    SystemProxy = "http=system.example:3128";
    TfrmEnvironment& f = Open();
    EXPECT_TRUE(f.rbHideHint->isChecked());
    EXPECT_TRUE(f.rbPrtSpeed->isChecked());
    EXPECT_EQ(f.PrintMode(), 0);
    EXPECT_TRUE(f.rbManualSearch->isChecked());
    EXPECT_EQ(f.edtCDPath->Text(), "\\media\\disc\\");
    EXPECT_TRUE(f.pnlCDPath->isVisibleTo(&f));
    // These are two separate choices, cache on or off and limited or not. The limit stays chosen
    // while the cache is off, so turning the cache on is enough to enable the size field.
    EXPECT_TRUE(f.rbCacheDisable->isChecked());
    EXPECT_TRUE(f.rbCacheLimit->isChecked());
    EXPECT_EQ(f.spnCacheSize->Value(), 300);
    // The limit buttons wait for the cache to be used, the size for a limit.
    EXPECT_FALSE(f.rbCacheLimit->isEnabled());
    EXPECT_FALSE(f.spnCacheSize->isEnabled());
    f.rbCacheEnable->setChecked(true);
    EXPECT_TRUE(f.spnCacheSize->isEnabled());
    f.rbCacheUnlimit->setChecked(true);
    EXPECT_FALSE(f.spnCacheSize->isEnabled());
    // A stored address keeps the system's proxy out.
    EXPECT_TRUE(Proxy().rbProxyUse->isChecked());
    EXPECT_EQ(Proxy().edtAddress->Text(), "stored.example");
    EXPECT_FALSE(Proxy().UsingSystemProxy());
    EXPECT_EQ(Proxy().edtPassword->Text(), "秘密");
    EXPECT_EQ(Proxy().edtPassword->PasswordChar(), u'*');
    EXPECT_TRUE(Proxy().edtAccount->isEnabled());
    // The proxy fields follow the choices.
    Proxy().cbAccount->click();
    EXPECT_FALSE(Proxy().edtPassword->isEnabled());
    EXPECT_TRUE(Proxy().edtAddress->isEnabled());
    Proxy().rbProxyNone->click();
    EXPECT_FALSE(Proxy().edtAddress->isEnabled());
    EXPECT_FALSE(Proxy().cbAccount->isEnabled());
}

TEST_F(SettingsDialogs, AnInvalidCacheSizeKeepsTheStoredLimit)
{
    // 5 is too small and 10000 too large, while 9999 is accepted further down, so the range ends
    // there. Empty text and letters are refused as well, and in each case OK leaves the stored 300
    // alone.
    for (const char* text : {"", "5", "10000", "abc"}) {
        SCOPED_TRACE(text);
        WriteSettingInteger("CacheLimit", 300);
        TfrmEnvironment& f = Open();
        f.spnCacheSize->SetText(QString::fromUtf8(text));
        f.btnOk->Click();
        EXPECT_EQ(ReadSettingInteger("CacheLimit", 0), 300);
    }
    TfrmEnvironment& f = Open();
    f.spnCacheSize->SetText("9999");
    f.btnOk->Click();
    EXPECT_EQ(ReadSettingInteger("CacheLimit", 0), 9999);
}

TEST_F(SettingsDialogs, AutomaticSearchClearsThePathAndAddsNoHistory)
{
    WriteSettingString("CDPath", "\\media\\disc\\");
    TfrmEnvironment& f = Open();
    f.rbAutoSearch->setChecked(true);
    // The dialog itself isn't shown, so isVisibleTo asks whether the panel would appear if it
    // were.
    EXPECT_FALSE(f.pnlCDPath->isVisibleTo(&f));
    f.btnOk->Click();
    EXPECT_EQ(Setting("CDPath"), "");
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(CDPathHistory)"));
    EXPECT_TRUE(history.GetItems().isEmpty());
}

TEST_F(SettingsDialogs, TheHistoryButtonOffersTheStoredPathsUntilTheHistoryIsCleared)
{
    THistoryManager history(nullptr);
    history.SetRegistryKey(QStringLiteral("$(CDPathHistory)"));
    history.Add("\\media\\old\\");
    history.Add("\\media\\new\\");
    WriteSettingString("CDPath", "\\media\\disc\\");
    TfrmEnvironment& f = Open();
    f.show();
    EXPECT_TRUE(f.btnHistory->isEnabled());
    EXPECT_EQ(f.btnHistory->Caption(), "▼");

    f.btnHistory->Click();
    QMenu* popup = f.pmHistory->Items()->SubMenu();
    EXPECT_TRUE(popup->isVisible());
    vcl::TMenuItem* menu = f.pmHistory->Items();
    QStringList shown;
    for (int i = 0; i < menu->Count(); ++i)
        if (menu->Items(i)->Visible())
            shown << menu->Items(i)->Caption();
    // The path added last comes first. The stored CDPath is missing because opening the dialog
    // doesn't add it to the history.
    EXPECT_EQ(shown, (QStringList{"\\media\\new\\", "\\media\\old\\", "-", "履歴の消去"}));
    // Index 0 is that hidden item, 1 the newer path and 2 the older one.
    menu->Items(2)->Click(); // after the hidden place of the entries
    popup->hide();
    EXPECT_EQ(f.edtCDPath->Text(), "\\media\\old\\");

    f.btnHistory->Click();
    menu->Items(menu->Count() - 1)->Click();
    // The popup must be closed here, or the last check couldn't tell whether the click on the
    // disabled button opened it.
    popup->hide();
    EXPECT_TRUE(history.GetItems().isEmpty());
    // The button follows the history when the actions are updated, which the test triggers by hand
    // instead of waiting for an idle application.
    vcl::UpdateActionLists(); // the idle step
    EXPECT_FALSE(f.btnHistory->isEnabled());
    f.btnHistory->Click();
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SettingsDialogs, OKSwitchesTheHintDisplayAtOnce)
{
    vcl::Application->SetShowHint(true);
    Open().rbHideHint->setChecked(true);
    Form->btnOk->Click();
    EXPECT_FALSE(vcl::Application->ShowHint());
}

TEST_F(SettingsDialogs, ClearingTheCacheGoesThroughTheProgramsHookWhateverTheOutcome)
{
    int clears = 0;
    ImageCacheClearer() = [&] { ++clears; };
    Open().btnClearCache->click();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(Messages, QStringList{"キャッシュの内容をクリアしました"});
    Form->btnCancel->Click();
    EXPECT_EQ(clears, 1);
}

TEST_F(SettingsDialogs, EachPrintMethodShowsItsExplanation)
{
    WriteSettingInteger("Banding", 2);
    TfrmEnvironment& f = Open();
    EXPECT_TRUE(f.rbPrtQuality->Checked());
    // The explanation pages are numbered like the print methods: 2 for quality and 0 for speed.
    EXPECT_EQ(f.nbPrint->PageIndex(), 2);
    f.show();
    QTest::mouseClick(f.rbPrtSpeed, Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
    EXPECT_EQ(f.nbPrint->PageIndex(), 0);
    EXPECT_EQ(f.PrintMode(), 0);
    EXPECT_FALSE(f.rbPrtQuality->Checked());
    // The other sets of the dialog keep their choices.
    EXPECT_TRUE(f.rbShowHint->Checked());
    EXPECT_TRUE(f.rbAutoSearch->Checked());
}

TEST_F(SettingsDialogs, TheHelpPanelsButtonCallsTheProgramsHelp)
{
    std::vector<vcl::TObject*> calls;
    SetHelpButtonHandler([&calls](vcl::TObject* sender) { calls.push_back(sender); });
    TfrmEnvironment& f = Open();
    // The program's handler is already gone here and the click below still arrives, so the button
    // must have received it while the dialog was opening.
    SetHelpButtonHandler(nullptr);
    ASSERT_EQ(f.btnHelp->parentWidget(), f.pnlHelp);
    EXPECT_EQ(f.btnHelp->Caption(), "ヘルプ");
    EXPECT_EQ(f.btnHelp->toolTip(), "この項目のヘルプを呼び出します");
    f.show();
    QTest::mouseClick(f.btnHelp, Qt::LeftButton);
    EXPECT_EQ(calls, std::vector<vcl::TObject*>{f.btnHelp});
}

TEST_F(SettingsDialogs, TheInternetPageIsTheSecondTab)
{
    TfrmEnvironment& f = Open();
    f.ShowInternetPage(true);
    EXPECT_EQ(f.Notebook1->ActivePage(), "Internet");
    EXPECT_EQ(f.FormPanel1->HostedForm(), f.frmInternetEnvironment);
    f.ShowInternetPage(false);
    EXPECT_EQ(f.Notebook1->ActivePage(), "Env");
}

TEST_F(SettingsDialogs, TheSystemProxyIsTheFirstEntryOfItsText)
{
    struct TCase {
        QString Text;
        bool Found;
        QString Address;
        int Port;
    };
    // Only the first entry counts: a leading http= is dropped and the port is what follows the
    // colon. A port that is missing or no number becomes 80, and an empty text reports that there
    // is no proxy.
    const TCase cases[] = {
        {"http=proxy.example:8080 https=secure.example:8443 ftp=files.example:21", true, "proxy.example", 8080},
        {"http=proxy.example", true, "proxy.example", 80},
        {"http=proxy.example:port", true, "proxy.example", 80},
        {"proxy.example:3128", true, "proxy.example", 3128},
        {"", false, "", 0},
    };
    Open();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        SystemProxy = c.Text;
        QString address;
        int port = 0;
        ASSERT_EQ(Proxy().GetSystemProxy(address, port), c.Found);
        EXPECT_EQ(address, c.Address);
        EXPECT_EQ(port, c.Port);
    }
}

TEST_F(SettingsDialogs, AnUntouchedSystemProxyIsShownButNotStored)
{
    SystemProxy = "http=system.example https=other.example:443";
    Open();
    // With no address stored, the fields show the system's proxy while the choice stays on no
    // proxy. OK then stores that choice as 1 and leaves address and port unwritten, so a later
    // change of the system's proxy can still show through.
    EXPECT_TRUE(Proxy().UsingSystemProxy());
    EXPECT_EQ(Proxy().edtAddress->Text(), "system.example");
    EXPECT_EQ(Proxy().edtPort->Text(), "80");
    EXPECT_TRUE(Proxy().rbProxyNone->isChecked());
    Form->btnOk->Click();
    EXPECT_EQ(Setting("ProxyAddress"), Absent);
    EXPECT_EQ(Setting("ProxyPort"), Absent);
    EXPECT_EQ(Setting("ProxyUse"), "1");

    // Chosen, it is stored.
    Open();
    // The first OK stored no address, so this dialog shows the system's proxy again, and choosing
    // it is enough to store both fields.
    Proxy().rbProxyUse->setChecked(true);
    Form->btnOk->Click();
    EXPECT_EQ(Setting("ProxyAddress"), "system.example");
    EXPECT_EQ(Setting("ProxyPort"), "80");
}

TEST(ScrambleText, GivesEveryTextBackAndKeepsItsLength)
{
    EXPECT_EQ(ScrambleText(QString()), QString());
    // A text of zero units scrambles to the key itself, repeated.
    const QString key = ScrambleText(QString(28, QChar(0)));
    ASSERT_EQ(key.left(14), key.mid(14));
    for (QChar unit : key)
        EXPECT_LT(unit.unicode(), 0x80);
    // The fourth text has 3 + 2 + 4 + 1 + 6 = 16 units, and 13 of them equal the key's unit at the
    // same place, where a plain exclusive-or would give 0. In the last text the key starts at unit
    // 100, two past a multiple of 14, so it is out of step with its own places.
    const QString texts[] = {
        "pass",
        "パスワード日本語",
        key.left(14),                                       // the key itself
        key.left(3) + "日本" + key.mid(5, 4) + "x" + key.mid(10, 6), // key units at their places
        QString::fromUtf8("\xF0\x9F\x94\x91 secret \xF0\xA0\xAE\xB7"), // beyond the basic plane
        QString(100, u'a') + key,
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString scrambled = ScrambleText(text);
        EXPECT_EQ(scrambled.size(), text.size());
        // A zero unit would cut the text short in any storage that ends strings at a zero.
        EXPECT_FALSE(scrambled.contains(QChar(0)));
        EXPECT_EQ(ScrambleText(scrambled), text);
    }
    EXPECT_NE(ScrambleText("pass"), "pass");
    // An exclusive-or with key units below 0x80 changes just the low seven bits, so the surrogate
    // 0xD83D stays between 0xD800 and 0xDBFF and the pair remains valid.
    EXPECT_TRUE(ScrambleText(QString::fromUtf8("\xF0\x9F\x94\x91")).isValidUtf16());
}
