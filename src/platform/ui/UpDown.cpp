#include "platform/ui/UpDown.h"

#include "platform/ui/Edit.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TUpDown, "TUpDown")

TUpDown::TUpDown(TComponent* owner) : TSpinButton(owner)
{
    resize(17, 21);
    OnUpClick = [this](TObject*) { Step(TUDBtnType::btNext); };
    OnDownClick = [this](TObject*) { Step(TUDBtnType::btPrev); };
}

TUpDown::~TUpDown()
{
    SetAssociate(nullptr);
}

void TUpDown::SetMin(int value)
{
    FMin = value;
    SetPosition(FPosition);
}

void TUpDown::SetMax(int value)
{
    FMax = value;
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int value)
{
    FPosition = std::clamp(value, FMin, std::max(FMin, FMax));
    ShowPosition();
}

void TUpDown::SetAssociate(TCustomEdit* edit)
{
    if (FAssociate) {
        QObject::disconnect(FAssociateGone);
        FAssociate->OnChange = nullptr;
    }
    FAssociate = edit;
    if (!edit)
        return;
    FAssociateGone = connect(edit, &QObject::destroyed, this, [this] { FAssociate = nullptr; });
    if (edit->parentWidget() && parentWidget() != edit->parentWidget())
        setParent(edit->parentWidget());
    setGeometry(edit->x() + edit->width(), edit->y(), width(), edit->height());
    edit->OnChange = [this](TObject*) { EditChanged(); };
    ShowPosition();
}

void TUpDown::Step(TUDBtnType button)
{
    bool allow = true;
    if (OnChanging)
        OnChanging(this, allow);
    if (!allow)
        return;
    SetPosition(FPosition + (button == TUDBtnType::btNext ? FIncrement : -FIncrement));
    if (OnClick)
        OnClick(this, button);
}

void TUpDown::ShowPosition()
{
    if (!FAssociate || FShowing)
        return;
    const QScopedValueRollback showing(FShowing, true);
    FAssociate->SetText(QString::number(FPosition));
}

void TUpDown::EditChanged()
{
    if (FShowing)
        return;
    bool ok = false;
    const int typed = FAssociate->Text().trimmed().toInt(&ok);
    if (!ok)
        return;
    const QScopedValueRollback showing(FShowing, true);
    FPosition = std::clamp(typed, FMin, std::max(FMin, FMax));
}

} // namespace vcl
