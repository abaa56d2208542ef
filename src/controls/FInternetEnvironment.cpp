/*
 * Shows and stores the proxy settings, and fills in the system's proxy when no address and no port
 * are stored. LoadSettings reads the fields, asks GetSystemProxy if needed and remembers what it
 * offered. SaveSettings compares the fields with that offer, so a proxy merely shown is not stored
 * as the user's own. SystemProxyText supplies the text that GetSystemProxy takes apart, and
 * ScrambleText converts the password in both directions.
 */
#include "controls/FInternetEnvironment.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "foundation/UAppFrame.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioButton.h"

#include <QNetworkProxyFactory>
#include <QUrl>

namespace {

// The program's own key: 14 single-byte characters, the same for writing and reading.
const QString ScrambleKey = QStringLiteral("Vx7#qLm2Rt9%Kp");

// Used when the proxy text has no port or one that is not a number.
constexpr int DefaultProxyPort = 80;

// Asks Qt for the proxies of a web address and takes the first HTTP one with a host name, skipping
// direct connections and other kinds. Host proxy1 with port 8080 gives "http=proxy1:8080", the
// form GetSystemProxy reads.
QString QuerySystemProxyText()
{
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(QUrl(QStringLiteral("http://www.example.com/"))));
    for (const QNetworkProxy& proxy : proxies)
        if (proxy.type() == QNetworkProxy::HttpProxy && !proxy.hostName().isEmpty())
            return QStringLiteral("http=%1:%2").arg(proxy.hostName()).arg(proxy.port());
    return QString();
}

} // namespace

std::function<QString()>& SystemProxyText()
{
    // The default query runs only when the hook is called, not when it is created.
    static std::function<QString()> text = QuerySystemProxyText;
    return text;
}

QString ScrambleText(const QString& text)
{
    QString result(text.size(), QChar());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The key starts over after its last character, so text of any length is covered.
        const char16_t key = ScrambleKey[i % ScrambleKey.size()].unicode();
        const char16_t unit = text[i].unicode() ^ key;
        // A unit equal to its key unit would give 0, so the key unit is kept, and the second pass
        // keeps it again. Other units return by XOR: with a key unit of 0x30, 0x41 becomes 0x71
        // and then 0x41.
        result[i] = QChar(unit == 0 ? key : unit);
    }
    return result;
}

VCL_DEFINE_CLASS(TfrmInternetEnvironment, "TfrmInternetEnvironment")

TfrmInternetEnvironment::TfrmInternetEnvironment(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmInternetEnvironment"));
    SetCaption(QStringLiteral("インターネット設定"));
    resize(540, 300);
    SetDialogFont(this);

    GroupBox1 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox1"),
                                                    QStringLiteral("インターネット設定"), {8, 8, 524, 284});
    rbProxyNone = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox1, QStringLiteral("rbProxyNone"),
                                                         QStringLiteral("プロキシ サーバーを使用しない(&P)"),
                                                         {16, 24, 300, 20});
    rbProxyUse = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox1, QStringLiteral("rbProxyUse"),
                                                        QStringLiteral("プロキシ サーバーを使用する(&X)"),
                                                        {16, 50, 300, 20});

    pnlProxy = AddPlainPanel(this, GroupBox1, QStringLiteral("pnlProxy"), {32, 76, 476, 196});

    edtAddress = AddControl<vcl::TEdit>(this, pnlProxy, QStringLiteral("edtAddress"), {0, 20, 300, 21});
    edtAddress->setToolTip(QStringLiteral("プロキシサーバーのアドレスを入力して下さい"));
    lblAddress = AddLabel(this, pnlProxy, QStringLiteral("lblAddress"), QStringLiteral("プロキシのアドレス(&A)"),
                          {0, 4}, edtAddress);
    lblColon = AddLabel(this, pnlProxy, QStringLiteral("lblColon"), QStringLiteral("："), {306, 24});
    edtPort = AddControl<vcl::TEdit>(this, pnlProxy, QStringLiteral("edtPort"), {324, 20, 80, 21});
    lblPort = AddLabel(this, pnlProxy, QStringLiteral("lblPort"), QStringLiteral("ポート(&O)"), {324, 4}, edtPort);

    cbAccount = AddCaptionedControl<vcl::TCheckBox>(this, pnlProxy, QStringLiteral("cbAccount"),
                                                    QStringLiteral("アカウント名とパスワードを使用する(&U)"),
                                                    {0, 56, 360, 20});
    cbAccount->setToolTip(QStringLiteral("認証が必要なプロキシサーバーを使用する場合チェックしてください"));
    edtAccount = AddControl<vcl::TEdit>(this, pnlProxy, QStringLiteral("edtAccount"), {120, 86, 240, 21});
    edtAccount->setToolTip(QStringLiteral("アカウント名を入力して下さい"));
    lblAccount = AddLabel(this, pnlProxy, QStringLiteral("lblAccount"), QStringLiteral("アカウント名(&C)"),
                          {16, 90}, edtAccount);
    edtPassword = AddControl<vcl::TEdit>(this, pnlProxy, QStringLiteral("edtPassword"), {120, 116, 240, 21});
    edtPassword->setToolTip(QStringLiteral("パスワードを入力して下さい"));
    edtPassword->SetPasswordChar(u'*');
    lblPassword = AddLabel(this, pnlProxy, QStringLiteral("lblPassword"), QStringLiteral("パスワード(&S)"),
                           {16, 120}, edtPassword);

    const vcl::TNotifyEvent update = [this](vcl::TObject*) { UpdateControls(); };
    rbProxyNone->OnClick = update;
    rbProxyUse->OnClick = update;
    cbAccount->OnClick = update;
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

void TfrmInternetEnvironment::LoadSettings()
{
    // The stored flag is true when no proxy is used, which is also the default. SaveSettings
    // writes it in the same sense, so the two have to change together.
    const bool noProxy = ReadSettingBool(QStringLiteral("ProxyUse"), true);
    rbProxyNone->SetChecked(noProxy);
    rbProxyUse->SetChecked(!noProxy);
    edtAddress->SetText(ReadSettingString(QStringLiteral("ProxyAddress"), QString()));
    edtPort->SetText(ReadSettingString(QStringLiteral("ProxyPort"), QString()));
    cbAccount->SetChecked(ReadSettingBool(QStringLiteral("ProxyUseAccount"), false));
    edtAccount->SetText(ReadSettingString(QStringLiteral("ProxyAccount"), QString()));
    // The stored text is scrambled; the same function turns it back.
    edtPassword->SetText(ScrambleText(ReadSettingString(QStringLiteral("ProxyPassword"), QString())));

    // Cleared first, so that a second load does not keep the answer of an earlier one.
    FUsingSystemProxy = false;
    // The system is asked only when both fields are empty; a stored address or port alone prevents
    // it.
    if (edtAddress->Text().isEmpty() && edtPort->Text().isEmpty()
        && GetSystemProxy(FSystemProxyAddress, FSystemProxyPort)) {
        edtAddress->SetText(FSystemProxyAddress);
        edtPort->SetText(QString::number(FSystemProxyPort));
        FUsingSystemProxy = true;
    }
    UpdateControls();
}

void TfrmInternetEnvironment::SaveSettings()
{
    WriteSettingBool(QStringLiteral("ProxyUse"), rbProxyNone->Checked());
    // The offer counts as untouched only while no proxy is chosen and both fields still hold it.
    // The stored fields then stay empty, and the next load asks the system again. Choosing to use
    // the proxy stores it as the user's own.
    const bool untouchedSystemProxy = FUsingSystemProxy && rbProxyNone->Checked()
                                      && edtAddress->Text() == FSystemProxyAddress
                                      && edtPort->Text() == QString::number(FSystemProxyPort);
    if (!untouchedSystemProxy) {
        WriteSettingString(QStringLiteral("ProxyAddress"), edtAddress->Text());
        WriteSettingString(QStringLiteral("ProxyPort"), edtPort->Text());
    }
    WriteSettingBool(QStringLiteral("ProxyUseAccount"), cbAccount->Checked());
    WriteSettingString(QStringLiteral("ProxyAccount"), edtAccount->Text());
    WriteSettingString(QStringLiteral("ProxyPassword"), ScrambleText(edtPassword->Text()));
}

void TfrmInternetEnvironment::UpdateControls()
{
    const bool useProxy = rbProxyUse->Checked();
    // This pass sets every direct child of the panel, the account fields included. The account
    // pass has to follow it, or those fields would be enabled without the check mark.
    for (QWidget* control : pnlProxy->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(useProxy);
    if (useProxy) { // the check box is enabled
        const bool useAccount = cbAccount->Checked();
        for (QWidget* control : {static_cast<QWidget*>(lblAccount), static_cast<QWidget*>(edtAccount),
                                 static_cast<QWidget*>(lblPassword), static_cast<QWidget*>(edtPassword)})
            control->setEnabled(useAccount);
    }
}

// Turns "http=proxy1:8080 https=proxy2:8081" into proxy1 and 8080. When there is no text, it
// returns false and leaves both arguments unchanged.
bool TfrmInternetEnvironment::GetSystemProxy(QString& address, int& port)
{
    QString text = SystemProxyText() ? SystemProxyText()() : QString();
    if (text.isEmpty())
        return false;
    // Without an equals sign indexOf gives -1, so 0 characters are removed and a plain
    // "proxy1:8080" works too.
    text.remove(0, text.indexOf(u'=') + 1);
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text.truncate(blank);
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0) {
        address = text;
        port = DefaultProxyPort;
        return true;
    }
    address = text.left(colon);
    bool isNumber = false;
    port = text.mid(colon + 1).toInt(&isNumber);
    // A failed conversion leaves 0 in port, so "proxy1:" ends up with 80.
    if (!isNumber)
        port = DefaultProxyPort;
    return true;
}
