#include "foundation/UAppFrame.h"

#include "foundation/Filever.h"
#include "foundation/Pathutil.h"
#include "foundation/UAppFrameHooks.h"
#include "foundation/UExecuteCheck.h"
#include "foundation/UFixGDILeak.h"
#include "foundation/USupportUtil.h"

#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <set>

TAppFrame* AppFrame = nullptr;

const vcl::TEnumInfo& ExecuteConditionTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TExecuteConditionItem"),
                                     {QStringLiteral("ecNeedHighColor"), QStringLiteral("ecNeedPrinter"),
                                      QStringLiteral("ecExclusive"), QStringLiteral("ecPowerUsers")}};
    return info;
}

const vcl::TClassInfo& TAppFrame::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TAppFrame>, QStringLiteral("TAppFrame"), [](auto& p) {
        p.Event(QStringLiteral("OnActionExecute"), &TAppFrame::OnActionExecute);
        p.Event(QStringLiteral("OnActionUpdate"), &TAppFrame::OnActionUpdate);
        p.Event(QStringLiteral("OnHelp"), &TAppFrame::OnHelp);
        p.Event(QStringLiteral("OnShowHint"), &TAppFrame::OnShowHint);
        p.Event(QStringLiteral("OnShortCut"), &TAppFrame::OnShortCut);
        p.Event(QStringLiteral("OnException"), &TAppFrame::OnException);
        p.Event(QStringLiteral("OnSendMessage"), &TAppFrame::OnSendMessage);
        p.Event(QStringLiteral("OnPostMessage"), &TAppFrame::OnPostMessage);
        p.Event(QStringLiteral("OnMessageBox"), &TAppFrame::OnMessageBox);
        p.Event(QStringLiteral("OnCDNotFound"), &TAppFrame::OnCDNotFound);
        p.template Object<TMacroString>(QStringLiteral("Macro"), &TAppFrame::Macro, &TAppFrame::SetMacro);
        p.Set(QStringLiteral("ExecuteCondition"), ExecuteConditionTypeInfo(), &TAppFrame::ExecuteCondition,
              &TAppFrame::SetExecuteCondition)
            .Default(0);
    });
    return info;
}

TAppFrame::TAppFrame(vcl::TComponent* owner)
    : vcl::TCustomApplicationEvents(owner), FMacro(std::make_unique<TMacroString>())
{
    vcl::TCustomApplicationEvents::OnIdle = [this](vcl::TObject*, bool&) { IdleStep(); };
    FMacro->SetValues(QStringLiteral("AppName"), QStringLiteral("Project"));
    AppFrame = this;
}

TAppFrame::~TAppFrame()
{
    vcl::TCustomApplicationEvents::OnIdle = nullptr;
    if (AppFrame == this)
        AppFrame = nullptr;
    SendMessageHooks().RemoveHook(this);
    PostMessageHooks().RemoveHook(this);
}

void TAppFrame::SetMacro(TMacroString* macro)
{
    FMacro->Assign(macro);
}

void TAppFrame::Loaded()
{
    inherited::Loaded();
    if (ComponentState().Contains(vcl::TComponentStateFlag::csDesigning))
        return;
    // Critical-error boxes and a replaced memory manager do not exist on this platform.
    AddBuiltInMacros();
    if (ReadSettingBool(QStringLiteral("FixGDILeak"), true))
        InstallFontLeakFix();
    if (vcl::Application) {
        vcl::Application->SetTitle(Expand(QStringLiteral("$(AppName)")));
        vcl::Application->SetHelpFile(Expand(QStringLiteral("$(SysHelpFile:inessential)")));
    }
    vcl::TCustomApplicationEvents::OnException = [this](vcl::TObject* sender, const vcl::Exception& e) {
        ExceptionStep(sender, e);
    };
    if (!FHooksAdded) {
        SendMessageHooks().AddHook(this, [this](vcl::tagMSG& m) {
            if (OnSendMessage)
                OnSendMessage(m);
        });
        PostMessageHooks().AddHook(this, [this](vcl::tagMSG& m) {
            if (OnPostMessage)
                OnPostMessage(m);
        });
        FHooksAdded = true;
    }
}

void TAppFrame::AddBuiltInMacros()
{
    const QString exeName = vcl::FromNativePath(QApplication::applicationFilePath());
    const QString fileName = vcl::ExtractFileName(exeName);
    if (FMacro->Values(QStringLiteral("SysKeyFile")).isEmpty())
        FMacro->SetValues(QStringLiteral("SysKeyFile"), fileName);
    if (FMacro->Values(QStringLiteral("SysApplicationFolder")).isEmpty())
        FMacro->SetValues(QStringLiteral("SysApplicationFolder"), vcl::ChangeFileExt(fileName, QString()));
    FMacro->SetValues(QStringLiteral("CRLF"), QStringLiteral("\r\n"));
    FMacro->SetValues(QStringLiteral("Quote"), QStringLiteral("\""));
    FMacro->SetValues(QStringLiteral("ExeDir"), vcl::ExtractFilePath(exeName));
    FMacro->SetValues(QStringLiteral("ExeNameNoExt"), vcl::ChangeFileExt(exeName, QString()));
    QString appData = GetSpecialFolderPath(CSIDL_APPDATA, false);
    if (appData.isEmpty())
        appData = AddBackslash(GetSpecialFolderPath(CSIDL_WINDOWS, false)) + QStringLiteral("Application Data");
    FMacro->SetValues(QStringLiteral("AppDataDir"), AddBackslash(appData));
    uint16_t major = 1, minor = 0, release = 0, build = 0;
    if (!TFileVer(exeName).GetProductVersion(major, minor, release, build)) {
        major = 1;
        minor = release = build = 0;
    }
    const QString shortVer = QStringLiteral("%1.%2").arg(major).arg(minor);
    FMacro->SetValues(QStringLiteral("ShortVer"), shortVer);
    FMacro->SetValues(QStringLiteral("LongVer"), shortVer + QStringLiteral(".%1.%2").arg(release).arg(build));
}

QString TAppFrame::Expand(const QString& text)
{
    return FMacro->Expand(text);
}

namespace {

vcl::TMsgDlgBtn DialogButtonOf(vcl::TBitBtnKind kind)
{
    using vcl::TBitBtnKind;
    using vcl::TMsgDlgBtn;
    switch (kind) {
    case TBitBtnKind::bkOK: return TMsgDlgBtn::mbOK;
    case TBitBtnKind::bkCancel: return TMsgDlgBtn::mbCancel;
    case TBitBtnKind::bkHelp: return TMsgDlgBtn::mbHelp;
    case TBitBtnKind::bkYes: return TMsgDlgBtn::mbYes;
    case TBitBtnKind::bkNo: return TMsgDlgBtn::mbNo;
    case TBitBtnKind::bkAbort: return TMsgDlgBtn::mbAbort;
    case TBitBtnKind::bkRetry: return TMsgDlgBtn::mbRetry;
    case TBitBtnKind::bkIgnore: return TMsgDlgBtn::mbIgnore;
    case TBitBtnKind::bkAll: return TMsgDlgBtn::mbAll;
    case TBitBtnKind::bkCustom: return TMsgDlgBtn::mbYesToAll;
    case TBitBtnKind::bkClose: return TMsgDlgBtn::mbNoToAll;
    }
    return TMsgDlgBtn::mbOK;
}

// The platform's message dialog with the information icon; default and cancel indices are not used.
vcl::TModalResult FallbackMessageBox(const QString& text, const TBitBtnKinds& buttons)
{
    vcl::TMsgDlgButtons set;
    for (vcl::TBitBtnKind kind : buttons)
        set.Include(DialogButtonOf(kind));
    return vcl::MessageDlg(text, vcl::TMsgDlgType::mtInformation, set, 0);
}

} // namespace

vcl::TModalResult TAppFrame::MessageBox(const QString& text, const TBitBtnKinds& buttons, int defaultIndex,
                                        int cancelIndex)
{
    const QString expanded = Expand(text);
    if (OnMessageBox)
        return OnMessageBox(expanded, buttons, defaultIndex, cancelIndex);
    return FallbackMessageBox(expanded, buttons);
}

bool TAppFrame::CheckExecuteCondition()
{
    return CheckExecuteConditions(FExecuteCondition);
}

QString TAppFrame::SearchCDFile(const QString& fileName)
{
    return ::SearchCDFile(*this, fileName);
}

void TAppFrame::FindCDFile(const QString& fileName, const QString& displayName, QString& found)
{
    const QString shownName = displayName == u'@' ? QStringLiteral("必要なファイル") : displayName;
    found = SearchCDFile(fileName);
    while (found.isEmpty() && !displayName.isEmpty()) {
        bool retry = true;
        if (OnCDNotFound)
            OnCDNotFound(shownName, retry);
        else
            // Only Yes looks again: Cancel, and a box that could not be shown (mrNone), give up.
            retry = AppMessageBox(vcl::Format(Expand(QStringLiteral("$(SysMsgCDNotFound)")), {shownName}),
                                  {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkCancel}, 0, 1)
                 == vcl::mrYes;
        if (!retry)
            break;
        found = SearchCDFile(fileName);
    }
}

QString TAppFrame::GetCDPath()
{
    return ReadSettingString(QStringLiteral("CDPath"), QString());
}

void TAppFrame::SetCDPath(const QString& path)
{
    WriteSettingString(QStringLiteral("CDPath"), path);
}

std::unique_ptr<vcl::TRegIniFile> TAppFrame::OpenSettings(bool forWrite)
{
    if (FMacro->Values(QStringLiteral("SysRegistryKey")).isEmpty())
        return nullptr;
    const QString key = Expand(QStringLiteral("$(SysRegistryKey)"));
    if (key.isEmpty())
        return nullptr;
    if (!forWrite) {
        vcl::TRegistry registry;
        registry.SetRootKey(vcl::HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(key))
            return nullptr;
    }
    return std::make_unique<vcl::TRegIniFile>(key);
}

void TAppFrame::IdleStep()
{
    TAppFrameHooks& hooks = AppFrameHooks();
    FCanvasGuard.Reset();
    if (hooks.FreeMemoryContexts)
        hooks.FreeMemoryContexts();
    if (hooks.ProtectBitmapCanvases)
        FCanvasGuard = hooks.ProtectBitmapCanvases();
}

void TAppFrame::ExceptionStep(vcl::TObject* sender, const vcl::Exception& e)
{
    if (OnException) {
        OnException(sender, e);
        return;
    }
    const QString templ = e.ClassName() == QStringLiteral("ETwain") ? QStringLiteral("$(SysMsgTwainErr)")
                                                                      : QStringLiteral("$(SysMsgUnexpected)");
    AppMessageBox(vcl::Format(Expand(templ), {e.Message()}), {vcl::TBitBtnKind::bkOK}, 0, 0);
}

QString ExpandMacroString(const QString& text)
{
    return AppFrame ? AppFrame->Expand(text) : text;
}

namespace {

bool HasMacro(const QString& text)
{
    return text.contains(QStringLiteral("$("));
}

// Expands the macros in the stored published string properties of Object, and of the
// objects its published object properties hold. Visited guards against reference cycles.
void ExpandObjectMacros(vcl::TObject& object, std::set<const vcl::TObject*>& visited)
{
    if (!visited.insert(&object).second)
        return;
    for (const vcl::TPropInfo* prop : object.ClassType().Properties()) {
        if (!prop->IsStored(object) || !prop->HasGetter())
            continue;
        if (prop->Kind == vcl::TPropKind::String) {
            const QString value = prop->GetStr(object);
            if (HasMacro(value) && prop->SetStr) {
                try {
                    prop->SetStr(object, ExpandMacroString(value));
                } catch (const EMacroString&) {
                    // a broken macro leaves the property as it was
                }
            }
        } else if (prop->Kind == vcl::TPropKind::Object || prop->Kind == vcl::TPropKind::Component) {
            vcl::TObject* held = prop->GetObj(object);
            if (!held)
                continue;
            ExpandObjectMacros(*held, visited);
            if (auto* strings = dynamic_cast<vcl::TStrings*>(held)) {
                const QString text = strings->Text();
                if (HasMacro(text)) {
                    try {
                        strings->SetText(ExpandMacroString(text));
                    } catch (const EMacroString&) {
                    }
                }
            }
        }
    }
}

void ExpandComponentTree(vcl::TComponent& component, std::set<const vcl::TObject*>& visited)
{
    ExpandObjectMacros(component, visited);
    for (int i = 0; i < component.ComponentCount(); ++i)
        ExpandComponentTree(*component.Components(i), visited);
}

} // namespace

void ExpandComponentMacros(vcl::TComponent* component)
{
    if (!AppFrame || !component)
        return;
    std::set<const vcl::TObject*> visited;
    ExpandComponentTree(*component, visited);
}

bool ReadSettingBool(const QString& name, bool defaultValue)
{
    auto settings = AppFrame ? AppFrame->OpenSettings(false) : nullptr;
    return settings ? settings->ReadBool(QString(), name, defaultValue) : defaultValue;
}

int ReadSettingInteger(const QString& name, int defaultValue)
{
    auto settings = AppFrame ? AppFrame->OpenSettings(false) : nullptr;
    return settings ? settings->ReadInteger(QString(), name, defaultValue) : defaultValue;
}

QString ReadSettingString(const QString& name, const QString& defaultValue)
{
    auto settings = AppFrame ? AppFrame->OpenSettings(false) : nullptr;
    return settings ? settings->ReadString(QString(), name, defaultValue) : defaultValue;
}

void WriteSettingBool(const QString& name, bool value)
{
    if (auto settings = AppFrame ? AppFrame->OpenSettings(true) : nullptr)
        settings->WriteBool(QString(), name, value);
}

void WriteSettingInteger(const QString& name, int value)
{
    if (auto settings = AppFrame ? AppFrame->OpenSettings(true) : nullptr)
        settings->WriteInteger(QString(), name, value);
}

void WriteSettingString(const QString& name, const QString& value)
{
    if (auto settings = AppFrame ? AppFrame->OpenSettings(true) : nullptr)
        settings->WriteString(QString(), name, value);
}

void SaveWindowPlacement(vcl::TCustomForm* form)
{
    SaveWindowPlacementAs(form, form->Name());
}

void SaveWindowPlacementAs(vcl::TCustomForm* form, const QString& name)
{
    const QRect bounds = form->isWindow() && !form->normalGeometry().isNull() ? form->normalGeometry()
                                                                              : form->geometry();
    WriteSettingInteger(name + QStringLiteral("Left"), bounds.left());
    WriteSettingInteger(name + QStringLiteral("Top"), bounds.top());
    WriteSettingInteger(name + QStringLiteral("Width"), bounds.width());
    WriteSettingInteger(name + QStringLiteral("Height"), bounds.height());
}

vcl::TRect DefaultWindowPlacement(int screenWidth, int screenHeight, int width, int height)
{
    width = std::min(width, screenWidth);
    height = std::min(height, screenHeight);
    const int left = (screenWidth - width) / 2;
    const int top = (screenHeight - height) / 2;
    return vcl::TRect{left, top, left + width, top + height};
}

void RestoreWindowPlacement(vcl::TCustomForm* form, int width, int height)
{
    RestoreWindowPlacementAs(form, width, height, form->Name());
}

void RestoreWindowPlacementAs(vcl::TCustomForm* form, int width, int height, const QString& name)
{
    const int screenWidth = vcl::Screen ? vcl::Screen->Width() : width;
    const int screenHeight = vcl::Screen ? vcl::Screen->Height() : height;
    const vcl::TRect fallback = DefaultWindowPlacement(screenWidth, screenHeight, width, height);
    const int left = ReadSettingInteger(name + QStringLiteral("Left"), fallback.Left);
    const int top = ReadSettingInteger(name + QStringLiteral("Top"), fallback.Top);
    const int w = ReadSettingInteger(name + QStringLiteral("Width"), fallback.Right - fallback.Left);
    const int h = ReadSettingInteger(name + QStringLiteral("Height"), fallback.Bottom - fallback.Top);
    const Qt::WindowStates state = form->windowState();
    if (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) {
        form->setWindowState(Qt::WindowNoState);
        form->setGeometry(left, top, w, h);
        form->setWindowState(state);
    } else {
        form->setGeometry(left, top, w, h);
    }
}

vcl::TModalResult AppMessageBox(const QString& text, const TBitBtnKinds& buttons, int defaultIndex, int cancelIndex)
{
    if (QWidget* window = QApplication::activeWindow()) {
        window->raise();
        window->activateWindow();
    }
    if (AppFrame)
        return AppFrame->MessageBox(text, buttons, defaultIndex, cancelIndex);
    return FallbackMessageBox(text, buttons);
}

bool ConfirmMessage(const QString& text)
{
    return AppMessageBox(text, {vcl::TBitBtnKind::bkOK, vcl::TBitBtnKind::bkCancel}, 0, 1) == vcl::mrOk;
}

void InformMessage(const QString& text)
{
    AppMessageBox(text, {vcl::TBitBtnKind::bkOK}, 0, 0);
}
