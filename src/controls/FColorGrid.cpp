/*
 * Shows a small popup for picking a colour and reports the outcome through OnSelect or OnCancel.
 * The form keeps no colour of its own: its getters and setters go straight to ColGrid. Choosing,
 * Escape, deactivation and closing all end in Hide, so one instance serves again and again.
 * CreateColorGrid makes that instance and puts it in frmColorGrid.
 */
#include "controls/FColorGrid.h"

#include "controls/UColorGrid.h"
#include "controls/UMiscUtils.h"

#include "platform/graphics/FontSubstitution.h"
#include "platform/ui/Application.h"

#include <QCloseEvent>
#include <QKeyEvent>

// Null until CreateColorGrid runs, and again once the form it points to is destroyed.
TfrmColorGrid* frmColorGrid = nullptr;

namespace {

// Forty colours for the 8 columns and 5 rows set in the constructor; a change to one needs the
// other changed as well.
constexpr const char* GridColors[] = {
    "clBlack",   "clRed",     "clYellow",  "clLime",    "clAqua",    "clBlue",    "clFuchsia", "clWhite",
    "clGray",    "clMaroon",  "clOlive",   "clGreen",   "clTeal",    "clNavy",    "clPurple",  "clSilver",
    "$003f3f3f", "$007f7fff", "$007fffff", "$007fff7f", "$00ffff7f", "$00ff7f7f", "$00ff7fff", "$00bf3f7f",
    "$00bf7f3f", "$007f7fbf", "$007fbfbf", "$007fbf7f", "$00bfbf7f", "$00bf7f7f", "$00bf7fbf", "$003f7fbf",
    "$007fbf3f", "$007fbfff", "$007fffbf", "$00bfff7f", "$00ffbf7f", "$00ff7fbf", "$00bf7fff", "$007f3fbf",
};

} // namespace

QStringList ColorGridColors()
{
    QStringList colors;
    for (const char* color : GridColors)
        colors << QString::fromLatin1(color);
    return colors;
}

VCL_DEFINE_CLASS(TfrmColorGrid, "TfrmColorGrid")

TfrmColorGrid::TfrmColorGrid(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmColorGrid"));
    // Qt closes a popup when the user clicks outside it, which arrives in closeEvent and counts as
    // a cancel.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    setFixedSize(169, 122);
    QFont font(vcl::FamilyOfFace(QStringLiteral("ＭＳ Ｐゴシック")));
    font.setPixelSize(12);
    setFont(font);

    pnlBase = new vcl::TPanel(this);
    pnlBase->SetName(QStringLiteral("pnlBase"));
    pnlBase->setParent(this);
    pnlBase->SetCaption(QString());
    pnlBase->SetAlign(vcl::TAlign::alClient);

    ColGrid = new TColGrid(this);
    ColGrid->SetName(QStringLiteral("ColGrid"));
    ColGrid->setParent(pnlBase);
    ColGrid->setGeometry(6, 8, 157, 105);
    ColGrid->SetBevelOuter(vcl::TBevelCut::bvNone);
    ColGrid->SetColCount(8);
    ColGrid->SetRowCount(5);
    ColGrid->SetUseOtherColor(true);
    ColGrid->SetUseTransparent(false);
    ColGrid->SetDefaultColor(vcl::clBlack);
    ColGrid->ColorList()->SetText(ColorGridColors().join(QLatin1Char('\n')));
    ColGrid->OnChangeColor = [this](vcl::TObject* sender, vcl::TColor color, bool transparent) {
        ColGridChangeColor(sender, color, transparent);
    };
    OnDeactivate = [this](vcl::TObject* sender) { FormDeactivate(sender); };
    OnCreate = [this](vcl::TObject*) { PrepareForm(this); };
}

TfrmColorGrid::~TfrmColorGrid()
{
    // Another instance may have taken the pointer over, and destroying this one must not clear it.
    if (frmColorGrid == this)
        frmColorGrid = nullptr;
}

vcl::TColor TfrmColorGrid::GetColor() const
{
    return ColGrid->DefaultColor();
}

void TfrmColorGrid::SetColor(vcl::TColor color)
{
    ColGrid->SetDefaultColor(color);
}

bool TfrmColorGrid::GetTransparent() const
{
    return ColGrid->Transparent();
}

void TfrmColorGrid::SetTransparent(bool value)
{
    ColGrid->SetTransparent(value);
}

void TfrmColorGrid::SetAllowTransparent(int value)
{
    FAllowTransparent = value;
    // Zero and negative values take the transparent choice away.
    ColGrid->SetUseTransparent(value > 0);
}

void TfrmColorGrid::SetSelection(vcl::TColor color, bool transparent)
{
    // With transparent set, the colour argument is ignored and the grid's colour is not set.
    if (transparent)
        SetTransparent(true);
    else
        SetColor(color);
}

// The colour is stored before OnSelect runs, so a handler that calls GetColor gets the new one.
void TfrmColorGrid::ColGridChangeColor(vcl::TObject*, vcl::TColor color, bool)
{
    SetColor(color);
    if (OnSelect)
        OnSelect(this);
    Hide();
}

void TfrmColorGrid::FormKeyPress(vcl::TObject*, QChar& key)
{
    if (key != QChar(27))
        return;
    if (OnCancel)
        OnCancel(this);
    Hide();
}

void TfrmColorGrid::FormDeactivate(vcl::TObject*)
{
    // A form already hidden has nothing to cancel. Without this check, a deactivation arriving
    // after a choice would call OnCancel on top of OnSelect.
    if (!isVisible())
        return;
    if (OnCancel)
        OnCancel(this);
    Hide();
}

void TfrmColorGrid::keyPressEvent(QKeyEvent* event)
{
    QChar key = event->text().isEmpty() ? QChar() : event->text().front();
    // Escape is recognised by its character or by its key code, since the event's text may be
    // empty, and reaches FormKeyPress as character 27 either way. Other keys go to the base class.
    if (key == QChar(27) || event->key() == Qt::Key_Escape) {
        key = QChar(27);
        FormKeyPress(this, key);
        return;
    }
    vcl::TForm::keyPressEvent(event);
}

void TfrmColorGrid::closeEvent(QCloseEvent* event)
{
    // Refusing the event keeps the form from really closing; FormDeactivate cancels and hides it
    // instead.
    event->ignore();
    FormDeactivate(this);
}

void CreateColorGrid()
{
    auto* form = new TfrmColorGrid(vcl::Application);
    // Set before AfterConstruction, so code run from there already finds the form through the
    // pointer.
    frmColorGrid = form;
    form->AfterConstruction();
}
