#pragma once
// TfrmPaperSelect ("用紙の選択"): the modal dialog in which the user picks a label's paper
// from the paper database, by genre, maker and purpose, narrowing the list or searching the
// whole database, with a preview of the paper in the chosen orientation.
//
// The database paper chosen keeps the orientation the preview gave it when the dialog ends
// with OK; any other end gives every paper the preview turned its orientation back.

#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"

#include "printing/PaperListRows.h"

#include "foundation/UPrinterInterfaces.h"

#include <QHash>

#include <memory>

class TExPaperInfo;
class TframePaperSelectExFunc;
class THistoryManager;
class TImagePaperInfo;
class TLabelData;
class TMatrixImagePack;
class TPaperInfo;
class TPaperSite;
class TPapersUI;
class TPapersV2;

namespace vcl {
class TBitBtn;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TListBox;
class TListItem;
class TListView;
class TNotebook;
class TProgressBar;
class TRadioButton;
class TStatusBar;
class TStringList;
class TStrings;
class TTabControl;
} // namespace vcl

// The search box of the whole-database page: a combo box that drops down the search
// history and a button that adds its text to the history.
class TframeSearchPaper : public vcl::TFrame {
    Q_OBJECT
    VCL_CLASS(TframeSearchPaper, vcl::TFrame)

    explicit TframeSearchPaper(vcl::TComponent* owner);
    ~TframeSearchPaper() override;

    vcl::TComboBox* cmbSearch = nullptr;
    vcl::TBitBtn* btnSearch = nullptr;
    THistoryManager* hmFindPaperHistory = nullptr;

    // Runs after the frame's own handling of the button.
    vcl::TNotifyEvent OnSearch;
};

class TfrmPaperSelect : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmPaperSelect, vcl::TForm)

    // Papers is the paper database the dialog lists and changes; not owned.
    TfrmPaperSelect(vcl::TComponent* owner, TPapersV2* papers);
    ~TfrmPaperSelect() override;

    // Remembers the document (not owned) and selects its current sheet's paper.
    void SetLabelData(TLabelData* labelData);
    // Shows Paper as the selection; a paper the database does not know is stored in it.
    void SelectPaper(const TPaperInfo& paper);
    // The database's paper of the selected row (not a copy), null when none.
    TPaperInfo* GetSelectedPaper() const;
    // Copies of the selected paper's records, null when it has none.
    std::unique_ptr<TExPaperInfo> GetSelectedExtraInfo() const;
    std::unique_ptr<TImagePaperInfo> GetSelectedPaperImages() const;

    // Ask about label data that will not fit when OK is pressed.
    bool CheckFit = false;
    // Set by OK.
    bool UseDefaultDesign = false;

    vcl::TListBox* lstGenre = nullptr;
    vcl::TComboBox* lstMaker = nullptr;
    vcl::TComboBox* cmbGroup = nullptr;
    vcl::TListView* ListView1 = nullptr;
    vcl::TGroupBox* grpPaperImage = nullptr;
    TPaperSite* PaperSite1 = nullptr;
    vcl::TGroupBox* grpDirection = nullptr;
    vcl::TRadioButton* rgVerti = nullptr;
    vcl::TRadioButton* rgHoriz = nullptr;
    vcl::TCheckBox* chkDefault = nullptr;
    vcl::TTabControl* tpSearch = nullptr;
    vcl::TNotebook* nbSearch = nullptr;
    vcl::TEdit* edSearchList = nullptr;
    TframeSearchPaper* frameSearchPaper1 = nullptr;
    vcl::TBitBtn* btnDelete = nullptr;
    vcl::TBitBtn* btnEdit = nullptr;
    vcl::TBitBtn* btnAdd = nullptr;
    // The advanced paper functions, shown in the advanced paper mode only.
    TframePaperSelectExFunc* framePaperSelectExFunc1 = nullptr;
    vcl::TBitBtn* btnOK = nullptr;
    vcl::TBitBtn* btnCancel = nullptr;
    vcl::TStatusBar* StatusBar1 = nullptr;
    vcl::TProgressBar* ProgressBar1 = nullptr;
    THistoryManager* hmUsePaperHistory = nullptr;
    TMatrixImagePack* mipPaperGroup = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls();
    void ReadGlobalInfos();
    // A copy of Paper matched with the database (renamed and regrouped papers).
    std::unique_ptr<TPaperInfo> ResolvePaper(const TPaperInfo& paper) const;
    QString ConvertPaperName(const QString& name) const;
    QString ConvertGroupName(const QString& group) const;
    void SelectGenreForPaper(const TPaperInfo& paper);
    void SelectGenre(int genre, bool refill);
    void UpdateFilters(bool refill, bool wholeDatabase);
    void FillList();
    TPaperRow RowOf(int paperIndex) const;
    bool MatchSearch(const QString& name) const;
    void SelectFirstRow();
    vcl::TListItem* FindRow(const QString& caption) const;
    void SelectRow(vcl::TListItem* item);
    void ShowPreview();
    void UpdateButtons();
    void ResetLists();
    void DeleteSelectedPaper();
    // The paper editor on Paper (the model of a new paper when IsNew); what it makes is stored.
    void EditPaper(const TPaperInfo& paper, bool isNew);
    void Narrow();
    void Search();
    void OkClick();
    // Whether the user accepts what the chosen paper does to the document's data.
    bool ConfirmFit();
    void FormClose();
    void DrawGenre(int index, const vcl::TRect& rect, bool selected);

    TPapersV2* FPapers;
    std::unique_ptr<TPapersUI> FPapersUI;
    vcl::TIntf<ImPrinterForm> FPrinterForms;
    TLabelData* FLabelData = nullptr;
    QString FSearchText;
    int FSortColumn = -1;
    std::vector<TPaperRow> FSnapshot;
    std::unique_ptr<vcl::TStringList> FSearchExtKey;
    std::unique_ptr<vcl::TStringList> FGenreInfo;
    std::unique_ptr<vcl::TStringList> FV1ToV2Papers;
    std::unique_ptr<vcl::TStringList> FV2ToV3Papers;
    std::unique_ptr<vcl::TStringList> FV2ToV3Groups;
    // The orientation each database paper had before the preview turned it, by name.
    QHash<QString, bool> FOriginalLandscape;
    bool FDestroying = false;
};

// The dialog's genres, by genre number of the paper lists.
QStringList PaperSelectGenreNames();
// The texts the search compares: upper case, full width, katakana.
QString NormalizeSearchText(const QString& text);
// Whether the normalised Name holds Key (normalised), or the text that follows Key when Key
// is a line at an even position of ExtKeys (search keys and what they stand for, by pairs).
bool MatchesSearchKey(const QString& name, const QString& key, const vcl::TStrings& extKeys);
