#include "materials/WizardButtons.h"

#include "controls/ResourceImages.h"
#include "controls/UBitmapButton.h"

#include "imaging/UImagePack.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

// Where the pictogram of a face ends (WizardButtonFaces.py: 6 pixels in, 20 wide, and a gap).
constexpr int PictogramEnd = 32;

struct TStrip {
    const char* ResName;
    int Columns;
    // The cells of the looks.
    int Up;
    int Hot;
    int Down;
    int Disabled;
};

TStrip StripOf(TWizardButton button)
{
    switch (button) {
    case TWizardButton::wbNext: return {"BTNWIZARDNEXTPREVDONE", 12, 0, 1, 2, 3};
    case TWizardButton::wbPrev: return {"BTNWIZARDNEXTPREVDONE", 12, 4, 5, 6, 7};
    case TWizardButton::wbDone: return {"BTNWIZARDNEXTPREVDONE", 12, 8, 9, 10, 11};
    case TWizardButton::wbLabelWizard: return {"BTNWIZARDOROSOROI", 4, 0, 0, 0, 1};
    case TWizardButton::wbSheetWizard: return {"BTNWIZARDOROSOROI", 4, 2, 2, 2, 3};
    case TWizardButton::wbOther: return {"BTNWIZARDOTHER", 3, 0, 1, 2, 0};
    case TWizardButton::wbTab: return {"BTNWIZARDTAB", 3, 0, 1, 2, 0};
    case TWizardButton::wbCurrentTab: return {"BTNWIZARDTAB2", 2, 0, 1, 0, 0};
    case TWizardButton::wbCancel: return {"BTNWIZARDCANCEL", 3, 0, 1, 2, 0};
    case TWizardButton::wbOpen: return {"BTNWIZARDSTART2", 9, 0, 1, 2, 0};
    case TWizardButton::wbExit: return {"BTNWIZARDSTART2", 9, 3, 4, 5, 3};
    }
    return {"BTNWIZARDOTHER", 3, 0, 1, 2, 0};
}

// The owner's pack of the strip, made on first use.
TImagePack* StripPack(vcl::TComponent* owner, const char* resName, int columns, int rows)
{
    const QString name = QStringLiteral("mip") + QLatin1String(resName);
    if (auto* pack = dynamic_cast<TImagePack*>(owner->FindComponent(name)))
        return pack;
    return AddResourceImagePack(owner, name, QLatin1String(resName), columns, rows);
}

// The four looks' cells on the button, its pack set.
void SetLooks(TBitmapButton& control, TImagePack* pack, int up, int hot, int down, int disabled)
{
    control.SetImagePack(pack);
    TButtonIndex& index = *control.ImageIndex();
    index.SetUp(up);
    index.SetHot(hot);
    index.SetDown(down);
    index.SetPush(down);
    index.SetDisable(disabled);
}

TBitmapButton* NewButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds)
{
    auto* control = new TBitmapButton(owner);
    control->SetName(name);
    control->setParent(parent);
    control->SetAutoSize(false);
    control->setGeometry(bounds);
    control->SetFlat(true);
    return control;
}

} // namespace

TImagePack* WizardButtonPack(vcl::TComponent* owner, TWizardButton button)
{
    const TStrip strip = StripOf(button);
    return StripPack(owner, strip.ResName, strip.Columns, 1);
}

void SetWizardButtonImages(TBitmapButton& control, TWizardButton button)
{
    const TStrip strip = StripOf(button);
    SetLooks(control, WizardButtonPack(control.Owner(), button), strip.Up, strip.Hot, strip.Down, strip.Disabled);
}

TBitmapButton* AddWizardButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                               TWizardButton button, const QString& caption, vcl::TBasicAction* action)
{
    TBitmapButton* control = NewButton(owner, parent, name, bounds);
    SetWizardButtonImages(*control, button);
    if (action)
        control->SetAction(action);
    else
        control->SetCaption(caption);
    return control;
}

TBitmapButton* AddWizardGenreButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds,
                                    int row, const QString& caption)
{
    constexpr int looks = 3;
    TBitmapButton* control = NewButton(owner, parent, name, bounds);
    const int up = row * looks;
    SetLooks(*control, StripPack(owner, "BTNWIZARDSTART", looks, 11), up, up + 1, up + 2, up);
    control->SetTextSeparater(QStringLiteral("\n"));
    control->SetCaption(caption);
    // The lines start where the whole caption would: they move right of the pictogram.
    const int start = (bounds.width() - QFontMetrics(control->font()).horizontalAdvance(caption)) / 2;
    const int offset = std::max(PictogramEnd - start, 12);
    control->SetTextOffset(true);
    control->TextPosition()->SetUpHorz(offset);
    control->TextPosition()->SetDownHorz(offset + 1);
    return control;
}
