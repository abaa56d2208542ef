#pragma once
// Speed buttons of the image browsers' tool strips, each class adding one feature to the
// one before:
//   TExSpeedButton        the platform's speed button under its own class name, publishing
//                         Action and the platform control's settings (anchors, size limits,
//                         hints, pop-up menu, reading order, visibility);
//   TSpeedButtonBase      a caption that an action cannot change: none, or a fixed one;
//   TSpeedButtonExSp      its own picture as the pattern of the button down in its group;
//   TFramedSpeedButtonSp  an etched frame while it is not down;
//   TSpeedButtonSpecial   the class the forms use.

#include "platform/graphics/Bitmap.h"
#include "platform/ui/SpeedButton.h"

#include <memory>

namespace vcl {
class TBasicAction;
} // namespace vcl

class TExSpeedButton : public vcl::TSpeedButton {
    Q_OBJECT
    VCL_CLASS(TExSpeedButton, vcl::TSpeedButton)

    using vcl::TSpeedButton::TSpeedButton;

    vcl::TBasicAction* Action() const;
    void SetAction(vcl::TBasicAction* action);
};

class TSpeedButtonBase : public TExSpeedButton {
    Q_OBJECT
    VCL_CLASS(TSpeedButtonBase, TExSpeedButton)

    using TExSpeedButton::TExSpeedButton;

    // Shows no caption.
    bool DisableCaption() const { return FDisableCaption; }
    void SetDisableCaption(bool value);
    // Shown instead of the caption (an action's included) when not empty.
    const QString& FixedCaption() const { return FFixedCaption; }
    void SetFixedCaption(const QString& value);
    // The caption that is drawn.
    QString CaptionToDraw() const;

protected:
    void Paint() override;

private:
    bool FDisableCaption = false;
    QString FFixedCaption;
};

class TSpeedButtonExSp : public TSpeedButtonBase {
    Q_OBJECT
    VCL_CLASS(TSpeedButtonExSp, TSpeedButtonBase)

    explicit TSpeedButtonExSp(vcl::TComponent* owner);
    ~TSpeedButtonExSp() override;

    // Tiled over the button while it is down in its group; its change repaints.
    vcl::TBitmap* DownGlyph() const { return FDownGlyph.get(); }
    void SetDownGlyph(vcl::TBitmap* value) { FDownGlyph->Assign(value); }

    // Keeps a copy of the platform's down pattern, once in the process, so that painting
    // can put it back after lending the pattern DownGlyph's pixels.
    static void CapturePattern();

protected:
    // The platform pattern holds DownGlyph's pixels only while the button paints.
    void Paint() override;

private:
    std::unique_ptr<vcl::TBitmap> FDownGlyph;
};

class TFramedSpeedButtonSp : public TSpeedButtonExSp {
    Q_OBJECT
    VCL_CLASS(TFramedSpeedButtonSp, TSpeedButtonExSp)

    using TSpeedButtonExSp::TSpeedButtonExSp;

    // The etched frame while the button is not down.
    bool Framed() const { return FFramed; }
    void SetFramed(bool value);

protected:
    void Paint() override;

private:
    bool FFramed = false;
};

class TSpeedButtonSpecial : public TFramedSpeedButtonSp {
    Q_OBJECT
    VCL_CLASS(TSpeedButtonSpecial, TFramedSpeedButtonSp)

    using TFramedSpeedButtonSp::TFramedSpeedButtonSp;
};
