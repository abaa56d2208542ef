#pragma once
// TBitBtn: a push button with a glyph. Its kind gives it the caption, glyph and modal result
// of a standard dialog button; clicking it sets its form's modal result (ending a modal
// loop), and a Close or Help button closes its form or opens its help topic. A default
// button answers Enter and a cancel button Escape anywhere in its window.

#include "platform/core/Component.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

#include <QPushButton>

#include <memory>

class QShortcut;

namespace vcl {

class TBitBtn : public QPushButton, public TComponent {
    Q_OBJECT
    VCL_CLASS(TBitBtn, TComponent)

    // 75 x 25, bkCustom.
    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    void SetName(const QString& name) override;

    // A kind other than bkCustom sets the caption, the glyph, the modal result and for OK
    // Default, for Cancel Cancel.
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Copied; an empty glyph shows none. The first of NumGlyphs images is shown.
    TBitmap* Glyph() const { return FGlyph.get(); }
    void SetGlyph(TBitmap* glyph) { FGlyph->Assign(glyph); }
    int NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int value);
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult value) { FModalResult = value; }
    bool Default() const { return FDefault; }
    void SetDefault(bool value);
    bool Cancel() const { return FCancel; }
    void SetCancel(bool value);
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t value) { FHelpContext = value; }
    bool Visible() const { return !isHidden(); }
    void SetVisible(bool visible) { setVisible(visible); }

    // The form's modal result, closing or help by kind, then OnClick.
    virtual void Click();

    TNotifyEvent OnClick;

private:
    void GlyphChanged();
    // What Enter or Escape in the window does: a click while enabled and visible.
    void ClickByKey();

    TBitBtnKind FKind = TBitBtnKind::bkCustom;
    std::unique_ptr<TBitmap> FGlyph;
    int FNumGlyphs = 1;
    TModalResult FModalResult = mrNone;
    bool FDefault = false;
    bool FCancel = false;
    int32_t FHelpContext = 0;
    QShortcut* FDefaultKey = nullptr;
    QShortcut* FCancelKey = nullptr;
};

} // namespace vcl
