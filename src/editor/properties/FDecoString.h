#pragma once
// TfrmDecoString ("飾り文字の編集・設定"; "飾り文字の追加" for a new one): the dialog of
// decorated strings. The text (letters, digits, "!", "?" and spaces: what the image fonts
// have glyphs for), its alignment and its image font, chosen from the numbered font folders
// of the material folder "Data\Font" (on disk or on the program disc, asked for as
// "飾り文字データ") in name order, each shown by a sample; and the position page. A string
// whose font is not installed opens with no font chosen and keeps its font until one is.

#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include <memory>
#include <vector>

class TCustomImagePack;
class TLODecoString;
class TPictureEx;
class TfrmPosition;

namespace vcl {
class TComboBox;
class TEdit;
class TGroupBox;
class TListBox;
} // namespace vcl

// What the dialog keeps for the run; a test puts it back with `= {}`.
struct TDecoStringMemory {
    int Page = 0;
};
TDecoStringMemory& DecoStringMemory();

class TfrmDecoString : public TPropertyDialog {
    Q_OBJECT
    VCL_CLASS(TfrmDecoString, TPropertyDialog)

    enum TPage { pgText, pgPosition };

    explicit TfrmDecoString(vcl::TComponent* owner);
    ~TfrmDecoString() override;

    // Whether at least one image font was found.
    bool HasFonts() const { return !FFontNumbers.empty(); }
    bool MaterialFound() const override { return HasFonts(); }
    // The font number of each list item.
    const std::vector<int>& FontNumbers() const { return FFontNumbers; }

    void LoadObject(TLODecoString* str);
    void StoreObject(TLODecoString* str);
    // The copy on the preview site.
    TLODecoString* Preview() const { return FCopy.get(); }

    vcl::TGroupBox* gbText = nullptr;
    vcl::TEdit* edText = nullptr;
    vcl::TGroupBox* gbOption = nullptr;
    vcl::TComboBox* cmbAlign = nullptr;
    vcl::TListBox* lbFont = nullptr;
    TfrmPosition* frmPosition = nullptr;
    TCustomImagePack* SamplePack = nullptr;

protected:
    void CheckOk() override;
    void ActualSizeClicked() override { RefreshPreview(); }

private:
    void BuildTextPage(QWidget* page);
    void ListFonts();
    void MakeSample(TPictureEx& picture, int index) const;
    // The number of the chosen font; the copy's own while none is chosen.
    int ChosenFontNo() const;
    void TextChanged();
    void RefreshPreview();

    std::vector<int> FFontNumbers;
    std::unique_ptr<TLODecoString> FCopy;
    bool FAddMode = false;
    bool FLoading = false;
};

class TDODecoStringEditor : public TPropertyDesigner<TLODecoString, TfrmDecoString> {
    VCL_CLASS(TDODecoStringEditor, TDODesigner)
};

void RegisterDecoStringEditor();
