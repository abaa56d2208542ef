#pragma once
// TfrmDecoLineProperty ("飾り罫線の選択"): the dialog of decorated lines. The pattern is one
// of the pictures of the material folder "ILLUST\DecoLine" (on disk or on the program disc,
// asked for as "飾り罫線データ"), picked from a list of four visible at a time; the position
// page edits the end points, the switches and the width. There is no preview.
//
// A line keeps its own pattern: the dialog opens on the folder's picture equal to it (none
// when the folder has no such picture) and stores a pattern only when the user picked one,
// or for a new line, which takes the last pattern chosen and is laid out from it. OK needs
// a pattern that loads whenever one is to be stored.

#include "editor/properties/LinePointControls.h"
#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include <memory>

class TFolderImagePack;
class TLODecoLine;
class TLoadedSpinEdit;
class TPanelList;
class TPictureEx;

namespace vcl {
class TCustomControl;
class TPaintBox;
class TPanel;
class TPicture;
class TScrollBar;
} // namespace vcl

// What the dialog keeps for the run; a test puts it back with `= {}`.
struct TDecoLineMemory {
    // The pattern chosen at the last OK.
    int Selected = 0;
};
TDecoLineMemory& DecoLineMemory();

class TfrmDecoLineProperty : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmDecoLineProperty, TPropertyDialog)

    enum TPage { pgPattern, pgPosition };

    explicit TfrmDecoLineProperty(vcl::TComponent* owner);
    ~TfrmDecoLineProperty() override;

    // Whether the pattern folder was found when the dialog was made.
    bool FolderFound() const { return FFolderFound; }
    bool MaterialFound() const override { return FFolderFound; }

    void LoadObject(TLODecoLine* line);
    void StoreObject(TLODecoLine* line);

    // Selects the pattern as a click on its picture does.
    void PickPattern(int index);

    TFolderImagePack* ImagePack = nullptr;
    TPanelList* PanelList1 = nullptr;
    vcl::TPanel* pnlReference = nullptr;
    vcl::TScrollBar* ScrollBar1 = nullptr;
    TLinePointControls Points;
    TLoadedSpinEdit* seLineWidth = nullptr;

protected:
    void CheckOk() override;

private:
    void BuildPatternPage(QWidget* page);
    void BuildPositionPage(QWidget* page);
    void CreatePanel(vcl::TCustomControl* panel);
    void SetupPanel(vcl::TCustomControl* panel, int index, bool selected);
    void PaintPattern(vcl::TPaintBox& picture);
    // The folder's picture equal to Image, -1 for none.
    int IndexOfPattern(const vcl::TPicture& image);
    // Whether OK stores a pattern: a new line, or one the user picked a pattern for.
    bool StoresPattern() const { return FAddMode || FPicked; }
    void UpdateOk();
    // Reads the pattern's file into the pattern OK stores; false when it gives no picture.
    bool LoadPattern(int index);

    bool FFolderFound = false;
    bool FAddMode = false;
    bool FPicked = false;
    // The pattern OK stores, loaded by OK's check.
    std::unique_ptr<TPictureEx> FPattern;
};

class TDODecoLineEditor : public TPropertyDesigner<TLODecoLine, TfrmDecoLineProperty> {
    VCL_CLASS(TDODecoLineEditor, TDODesigner)
};

void RegisterDecoLineEditor();
