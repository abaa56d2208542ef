#pragma once
// The application frame: the one component that turns a data module into the
// application's frame. It owns the macro table, adds the built-in macros when it is
// loaded, sets the application title and help file, reports unhandled exceptions,
// reads and writes the registry settings, keeps window placements, funnels every
// message box through one event, passes on the messages of the hook lists and locates
// the material files.

#include "foundation/Mcrstr.h"
#include "foundation/UHookComponent.h"

#include "platform/core/Interface.h"
#include "platform/core/Set.h"
#include "platform/registry/RegIniFile.h"
#include "platform/ui/ApplicationEvents.h"
#include "platform/ui/Dialogs.h"

#include <memory>
#include <vector>

enum class TExecuteConditionFlag { ecNeedHighColor, ecNeedPrinter, ecExclusive, ecPowerUsers };
using TExecuteCondition = vcl::TSet<TExecuteConditionFlag>;
const vcl::TEnumInfo& ExecuteConditionTypeInfo();

using TBitBtnKinds = std::vector<vcl::TBitBtnKind>;
// Shows a message box: the buttons from left to right; the default and cancel
// buttons are indices into them (outside 0..2: none).
using TOnMessageBox = std::function<vcl::TModalResult(const QString& message, const TBitBtnKinds& buttons,
                                                      int defaultIndex, int cancelIndex)>;
using TOnCDNotFound = std::function<void(const QString& displayName, bool& retry)>;

class TAppFrame : public vcl::TCustomApplicationEvents {
    VCL_CLASS(TAppFrame, vcl::TCustomApplicationEvents)

    explicit TAppFrame(vcl::TComponent* owner);
    ~TAppFrame() override;

    void Loaded() override;

    QString Expand(const QString& text);
    // Expands Text and shows it through OnMessageBox, or the platform's message dialog.
    vcl::TModalResult MessageBox(const QString& text, const TBitBtnKinds& buttons, int defaultIndex, int cancelIndex);
    // Whether the program may start; shows the refusal itself.
    bool CheckExecuteCondition();
    // The full path of a material file (see SearchCDFile of UExecuteCheck). While it is
    // missing and DisplayName is not empty, OnCDNotFound, or else a message box, asks
    // whether to look again (only Yes does); DisplayName "@" is shown as "必要なファイル".
    // Found is empty when the user gives up.
    void FindCDFile(const QString& fileName, const QString& displayName, QString& found);
    QString SearchCDFile(const QString& fileName);
    QString GetCDPath();
    void SetCDPath(const QString& path);
    // The settings key (none when the macro table names none, or, for reading, when the key does not exist).
    std::unique_ptr<vcl::TRegIniFile> OpenSettings(bool forWrite);

    TMacroString* Macro() const { return FMacro.get(); }
    void SetMacro(TMacroString* macro);
    TExecuteCondition ExecuteCondition() const { return FExecuteCondition; }
    void SetExecuteCondition(TExecuteCondition condition) { FExecuteCondition = condition; }

    using vcl::TCustomApplicationEvents::OnActionExecute;
    using vcl::TCustomApplicationEvents::OnActionUpdate;
    using vcl::TCustomApplicationEvents::OnHelp;
    using vcl::TCustomApplicationEvents::OnShowHint;
    using vcl::TCustomApplicationEvents::OnShortCut;
    // Replaces the built-in exception report when assigned.
    vcl::TExceptionEvent OnException;
    TOnMessageBox OnMessageBox;
    THookEvent OnSendMessage;
    THookEvent OnPostMessage;
    TOnCDNotFound OnCDNotFound;

    // The folder where material files were last found on a disc.
    QString LastCDPath;

private:
    void IdleStep();
    void ExceptionStep(vcl::TObject* sender, const vcl::Exception& e);
    void AddBuiltInMacros();

    std::unique_ptr<TMacroString> FMacro;
    TExecuteCondition FExecuteCondition;
    vcl::TIntf<vcl::IUnknown> FCanvasGuard;
    bool FHooksAdded = false;
};

// The frame created last; null when there is none.
extern TAppFrame* AppFrame;

// The free functions of the frame; each works, with its defaults, when no frame exists.
QString ExpandMacroString(const QString& text);
void ExpandComponentMacros(vcl::TComponent* component);
bool ReadSettingBool(const QString& name, bool defaultValue);
int ReadSettingInteger(const QString& name, int defaultValue);
QString ReadSettingString(const QString& name, const QString& defaultValue);
void WriteSettingBool(const QString& name, bool value);
void WriteSettingInteger(const QString& name, int value);
void WriteSettingString(const QString& name, const QString& value);
// The form's bounds saved under its name and restored (Width x Height centred on the
// screen when none are stored).
void SaveWindowPlacement(vcl::TCustomForm* form);
void RestoreWindowPlacement(vcl::TCustomForm* form, int width, int height);
// The same under the settings named Prefix + "Left", "Top", "Width" and "Height".
void SaveWindowPlacementAs(vcl::TCustomForm* form, const QString& prefix);
void RestoreWindowPlacementAs(vcl::TCustomForm* form, int width, int height, const QString& prefix);
// The rectangle a form without stored placement gets: the size clipped to the screen, centred on it.
vcl::TRect DefaultWindowPlacement(int screenWidth, int screenHeight, int width, int height);
vcl::TModalResult AppMessageBox(const QString& text, const TBitBtnKinds& buttons, int defaultIndex, int cancelIndex);
bool ConfirmMessage(const QString& text);
void InformMessage(const QString& text);
