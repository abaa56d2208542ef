#pragma once
// TfrmInternetEnvironment: the proxy page of the settings, a form of its own so that any
// dialog can embed it. With no proxy stored it shows the system's; the password is kept
// scrambled by ScrambleText.

#include "platform/ui/Edit.h"
#include "platform/ui/Form.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"

#include <functional>

namespace vcl {
class TCheckBox;
class TGroupBox;
class TRadioButton;
} // namespace vcl

class TfrmInternetEnvironment : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmInternetEnvironment, vcl::TForm)

    explicit TfrmInternetEnvironment(vcl::TComponent* owner);

    vcl::TGroupBox* GroupBox1 = nullptr;
    vcl::TRadioButton* rbProxyNone = nullptr;
    vcl::TRadioButton* rbProxyUse = nullptr;
    vcl::TPanel* pnlProxy = nullptr;
    vcl::TLabel* lblAddress = nullptr;
    vcl::TEdit* edtAddress = nullptr;
    vcl::TLabel* lblColon = nullptr;
    vcl::TLabel* lblPort = nullptr;
    vcl::TEdit* edtPort = nullptr;
    vcl::TCheckBox* cbAccount = nullptr;
    vcl::TLabel* lblAccount = nullptr;
    vcl::TEdit* edtAccount = nullptr;
    vcl::TLabel* lblPassword = nullptr;
    vcl::TEdit* edtPassword = nullptr;

    // The fields from the settings; the system's proxy when none is stored.
    void LoadSettings();
    // The fields into the settings; an untouched system proxy is not copied there.
    void SaveSettings();
    // The proxy fields only while a proxy is chosen, the account fields only while the
    // account is used too.
    void UpdateControls();
    // The system's proxy: the first entry of its proxy text, port 80 when it names none.
    // False when there is none.
    bool GetSystemProxy(QString& address, int& port);

    bool UsingSystemProxy() const { return FUsingSystemProxy; }

private:
    bool FUsingSystemProxy = false;
    QString FSystemProxyAddress;
    int FSystemProxyPort = 0;
};

// The system's proxy text, entries "protocol=host:port" separated by blanks; empty when
// there is no proxy. By default "http=host:port" of the system's proxy for web addresses;
// tests replace it.
std::function<QString()>& SystemProxyText();

// Each UTF-16 unit XOR the unit of the program's key at its place (the key repeated),
// a unit that would become 0 being the key's unit. Applied twice it gives the text back.
QString ScrambleText(const QString& text);
