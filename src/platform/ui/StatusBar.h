#pragma once
// TStatusBar: the strip along the bottom of a window that shows short texts in panels.
// The panels sit side by side from the left, each of its own width, the last reaching to
// the right edge; each draws its bevel and its text aligned within it. With SimplePanel
// the bar shows SimpleText alone across its whole width instead.

#include "platform/core/Collection.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlTypes.h"

namespace vcl {

class TStatusBar;

enum class TStatusPanelBevel { pbNone, pbLowered, pbRaised };

const TEnumInfo& StatusPanelBevelTypeInfo();

class TStatusPanel : public TCollectionItem {
    VCL_CLASS(TStatusPanel, TCollectionItem)

    using TCollectionItem::TCollectionItem;

    void Assign(const TPersistent* source) override;

    const QString& Text() const { return FText; }
    void SetText(const QString& text);
    // 50 pixels unless set.
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TStatusPanelBevel Bevel() const { return FBevel; }
    void SetBevel(TStatusPanelBevel bevel);

private:
    template <class T>
    void Change(T& field, const T& value);

    QString FText;
    int FWidth = 50;
    TAlignment FAlignment = TAlignment::taLeftJustify;
    TStatusPanelBevel FBevel = TStatusPanelBevel::pbLowered;
};

class TStatusPanels : public TCollection {
    VCL_CLASS(TStatusPanels, TCollection)

    explicit TStatusPanels(TStatusBar* statusBar = nullptr);

    TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
    TStatusPanel* Items(int index) const { return static_cast<TStatusPanel*>(TCollection::Items(index)); }

protected:
    // Repaints the bar.
    void Update(TCollectionItem* item) override;

private:
    TStatusBar* FStatusBar;
};

class TStatusBar : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TStatusBar, TCustomControl)

    // Bottom-aligned, 19 pixels high, clBtnFace, no panels.
    explicit TStatusBar(TComponent* owner);
    ~TStatusBar() override;

    TStatusPanels* Panels() { return &FPanels; }
    void SetPanels(TStatusPanels* panels) { FPanels.Assign(panels); }
    bool SimplePanel() const { return FSimplePanel; }
    void SetSimplePanel(bool simplePanel);
    const QString& SimpleText() const { return FSimpleText; }
    void SetSimpleText(const QString& text);
    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }

    // Where panel Index lies in the bar's client area (the last one reaches the right edge).
    TRect PanelRect(int index) const;

protected:
    void Paint() override;

private:
    TStatusPanels FPanels;
    bool FSimplePanel = false;
    QString FSimpleText;
    TFont FFont;
};

} // namespace vcl
