#pragma once
// TfrmColorGrid: the borderless pop-up colour grid that the colour buttons of the property
// dialogs share. A button places it, sets the colour, the transparency mode and the two
// events, and shows it; it hides after a choice, on Escape, or when it loses activation.

#include "platform/ui/Form.h"
#include "platform/ui/Panel.h"

#include <QStringList>

class TColGrid;

class TfrmColorGrid : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmColorGrid, vcl::TForm)

    explicit TfrmColorGrid(vcl::TComponent* owner);
    ~TfrmColorGrid() override;

    vcl::TPanel* pnlBase = nullptr;
    TColGrid* ColGrid = nullptr;

    vcl::TColor GetColor() const;
    void SetColor(vcl::TColor color);
    bool GetTransparent() const;
    void SetTransparent(bool value);
    int AllowTransparent() const { return FAllowTransparent; }
    // Above 0 shows the transparent cell.
    void SetAllowTransparent(int value);
    // Transparency when the flag is set, else Color.
    void SetSelection(vcl::TColor color, bool transparent);

    void ColGridChangeColor(vcl::TObject* sender, vcl::TColor color, bool transparent);
    // Escape fires OnCancel and hides.
    void FormKeyPress(vcl::TObject* sender, QChar& key);
    // Fires OnCancel and hides, once: a hidden form has nothing to cancel.
    void FormDeactivate(vcl::TObject* sender);

    // Set by the showing control each time.
    vcl::TNotifyEvent OnSelect;
    vcl::TNotifyEvent OnCancel;

protected:
    // The form sees the keys before its controls.
    void keyPressEvent(QKeyEvent* event) override;
    // Qt closes a pop-up when the user clicks elsewhere: that is the lost activation.
    void closeEvent(QCloseEvent* event) override;

private:
    int FAllowTransparent = 0;
};

// The grid's forty colours, as colour texts, row by row.
QStringList ColorGridColors();

// The one pop-up every colour button shares; null until CreateColorGrid.
extern TfrmColorGrid* frmColorGrid;
// Makes frmColorGrid, owned by the application (never its main form); the start-up calls it.
void CreateColorGrid();
