#pragma once
// The form of the alignment and placement dialogs: a group of eight radio buttons, one
// per kind, a sample notebook whose page is the kind, OK and Cancel. The kind the user
// ticks is remembered in the caller's variable at every click, also when the dialog is
// then cancelled.

#include "platform/ui/Form.h"

#include <array>
#include <functional>

namespace vcl {
class TBitBtn;
class TCanvas;
class TGroupBox;
class TNotebook;
class TRadioButton;
} // namespace vcl

struct TKindEntry {
    const char* Name;
    const char* Caption;
    const char* Hint;
    const char* Page;
};

class TKindChooser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TKindChooser, vcl::TForm)

    using TDrawSample = std::function<void(vcl::TCanvas& canvas, int kind, int width, int height)>;

    // Remembered lives for the run; Draw paints the sample page of a kind.
    TKindChooser(vcl::TComponent* owner, const QString& groupCaption, const std::array<TKindEntry, 8>& entries,
                 int& remembered, TDrawSample draw);

    // The kind of the ticked button, read after OK.
    int Kind() const;

    vcl::TGroupBox* gbButtonBase = nullptr;
    std::array<vcl::TRadioButton*, 8> Buttons{};
    vcl::TGroupBox* gbSample = nullptr;
    vcl::TNotebook* Notebook = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Choose(int kind);

    int& FRemembered;
};
