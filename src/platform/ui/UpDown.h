#pragma once
// TUpDown: a spin button that holds a position between Min and Max and steps it by
// Increment. With an associated edit box it sits at the edit's right, the edit shows the
// position, and a number typed into the edit becomes the position (kept within the range;
// a text that is no number leaves it). OnChanging may refuse a step; OnClick follows each.

#include "platform/ui/SpinButton.h"

namespace vcl {

class TCustomEdit;

enum class TUDBtnType { btNext, btPrev };

class TUpDown : public TSpinButton {
    Q_OBJECT
    VCL_CLASS(TUpDown, TSpinButton)

    // 17 x 21, Min 0, Max 100, Position 0, Increment 1.
    explicit TUpDown(TComponent* owner);
    ~TUpDown() override;

    int Min() const { return FMin; }
    void SetMin(int value);
    int Max() const { return FMax; }
    void SetMax(int value);
    int Increment() const { return FIncrement; }
    void SetIncrement(int value) { FIncrement = value; }
    int Position() const { return FPosition; }
    // Kept within Min and Max; the associated edit shows it.
    void SetPosition(int value);
    TCustomEdit* Associate() const { return FAssociate; }
    // Not owned; null ends the association.
    void SetAssociate(TCustomEdit* edit);

    std::function<void(TObject* sender, bool& allowChange)> OnChanging;
    std::function<void(TObject* sender, TUDBtnType button)> OnClick;

private:
    void Step(TUDBtnType button);
    void ShowPosition();
    void EditChanged();

    int FMin = 0;
    int FMax = 100;
    int FIncrement = 1;
    int FPosition = 0;
    TCustomEdit* FAssociate = nullptr;
    QMetaObject::Connection FAssociateGone;
    bool FShowing = false;
};

} // namespace vcl
