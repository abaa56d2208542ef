// The common preparation of forms.
#include "controls/UMiscUtils.h"

#include "controls/UFillImage.h"

#include "foundation/UAppFrame.h"
#include "foundation/USupportUtil.h"

#include "platform/core/Component.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SpeedButton.h"

#include <QPalette>

#include <algorithm>

namespace {

// The design-time colours and what prepared forms show instead.
const std::vector<int32_t> DesignColors = {0xAFE7FF, 0x7F9FDF};
// Matched with DesignColors by position: 0xAFE7FF becomes 0xE6E6E6 and 0x7F9FDF becomes 0xB4B4B4.
// An entry added to one list needs its partner at the same index in the other.
const std::vector<int32_t> ShownColors = {0xE6E6E6, 0xB4B4B4};

constexpr vcl::TColor WizardBackgroundColor = 0xEEDECE;

// Read at the moment a form is prepared, so forms prepared earlier keep what they got then. The
// pack is not owned here.
TImagePack* FormBackgroundPack = nullptr;
// Copied into each help button when it is attached; a handler set later does not reach buttons
// that already have theirs.
vcl::TNotifyEvent HelpButtonHandler;

void AddBackground(vcl::TCustomForm* form)
{
    // The form is owner and parent at once, so the background goes with it and no pointer is kept
    // here.
    auto* background = new TFillImage(form);
    background->setParent(form);
    background->lower();
    background->SetAlign(vcl::TAlign::alClient);
    if (form->ClassName() == QLatin1String("TfrmWizardBase"))
        background->Brush()->SetColor(WizardBackgroundColor);
    else
        background->SetImagePack(FormBackgroundPack);
}

// Centred on the main form (on the screen without one), then moved into the screen.
void CenterForm(vcl::TCustomForm* form)
{
    const int screenWidth = vcl::Screen ? vcl::Screen->Width() : form->width();
    const int screenHeight = vcl::Screen ? vcl::Screen->Height() : form->height();
    const vcl::TCustomForm* mainForm = vcl::Application ? vcl::Application->MainForm() : nullptr;
    const QRect area = mainForm && mainForm != form ? mainForm->geometry() : QRect(0, 0, screenWidth, screenHeight);
    // A form 400 wide over a main form at 100 that is 800 wide gets 100 + (800 - 400) / 2 = 300.
    int left = area.left() + (area.width() - form->width()) / 2;
    int top = area.top() + (area.height() - form->height()) / 2;
    if (left + form->width() > screenWidth)
        left = screenWidth - form->width();
    if (top + form->height() > screenHeight)
        top = screenHeight - form->height();
    // The lower bound comes last, so a form larger than the screen keeps its top left corner
    // visible and runs over at the right and bottom instead.
    left = std::max(left, 0);
    top = std::max(top, 0);
    form->move(left, top);
}

} // namespace

void PrepareForm(vcl::TCustomForm* form)
{
    ExpandComponentMacros(form);
    // A form with any other position has only its macros expanded; the main window's branch below
    // also needs poDesigned.
    if (form->Position() != vcl::TPosition::poDesigned)
        return;
    if (form->ClassName() == QLatin1String("TfrmMain")) {
        RestoreWindowPlacement(form, 800, 600);
        return;
    }
    AttachHelpButton(form);
    ClearParentColor(form);
    ReplaceDesignColors(form);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, vcl::ColorToQColor(vcl::clWindow));
    form->setPalette(palette);
    // Qt then fills the form with the palette's Window colour before it paints, so there is a
    // ground even when no background control is added.
    form->setAutoFillBackground(true);
    // A form that paints its own background gets none laid over it.
    if (!form->OnPaint && FormBackgroundPack)
        AddBackground(form);
    CenterForm(form);
}

void SetFormBackgroundPack(TImagePack* pack)
{
    FormBackgroundPack = pack;
}

void SetHelpButtonHandler(vcl::TNotifyEvent handler)
{
    HelpButtonHandler = std::move(handler);
}

void AttachHelpButton(QWidget* control)
{
    for (QObject* child : control->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget)
            continue;
        // The search goes depth first. A widget named btnHelp that is no speed button is neither
        // bound nor searched, and the return ends the walk through this widget's children only.
        if (widget->objectName() != QLatin1String("btnHelp")) {
            AttachHelpButton(widget);
        } else if (auto* button = dynamic_cast<vcl::TSpeedButton*>(widget)) {
            button->OnClick = HelpButtonHandler;
            return;
        }
    }
}

void ClearParentColor(QWidget* control)
{
    if (auto* component = dynamic_cast<vcl::TComponent*>(control)) {
        // Looked up among the published properties, so a class without a writable ParentColor is
        // passed over. A TPage keeps its own setting, but its children are still visited below.
        const vcl::TPropInfo* parentColor = component->ClassType().FindProperty(u"ParentColor");
        if (component->ClassName() != QLatin1String("TPage") && parentColor && parentColor->SetOrd)
            parentColor->SetOrd(*component, 0);
    }
    // Plain widgets that are no components are walked through too, since components may lie
    // beneath them.
    for (QObject* child : control->children())
        if (auto* widget = qobject_cast<QWidget*>(child))
            ClearParentColor(widget);
}

void ReplaceDesignColors(vcl::TComponent* component)
{
    ReplacePropertyValues(component, DesignColors, ShownColors);
}

namespace {

// Saving and restoring both take the name from here, so an empty name leads both to the same
// entry.
QString BoundsName(const vcl::TCustomForm* form, const QString& name)
{
    return name.isEmpty() ? form->Name() : name;
}

} // namespace

void SaveFormBounds(vcl::TCustomForm* form, const QString& name)
{
    SaveWindowPlacementAs(form, BoundsName(form, name));
}

void RestoreFormBounds(vcl::TCustomForm* form, int width, int height, const QString& name)
{
    RestoreWindowPlacementAs(form, width, height, BoundsName(form, name));
}
