#pragma once
// TfrmWizardPaper ("用紙の選択"): the wizard's paper page. It lists the papers of the genre
// the start page chose, filtered by maker, purpose and a search text, with whether each
// suits the label wizard (a face purpose of the sub-genre) and the matching-set wizard
// (several faces, every purpose a set purpose), previews the chosen paper in the chosen
// orientation and builds the label document on it when the frame goes on or finishes.
// "ラベルウイザード" goes on to the design page, "おそろいラベル" to the matching-set
// wizard; "完了" ends the wizard with the empty label.

#include "materials/FWizardBase.h"

#include "printing/PaperListRows.h"

#include "platform/ui/Form.h"

#include "foundation/UPrinterInterfaces.h"

#include <memory>
#include <vector>

class TBitmapButton;
class TPaperInfo;
class TPaperSite;
class TPurposeList;

namespace vcl {
class TAction;
class TBitBtn;
class TComboBox;
class TEdit;
class TListItem;
class TListView;
class TMemo;
class TRadioButton;
class TStringList;
} // namespace vcl

class TfrmWizardPaper : public vcl::TForm, public ImWizPage {
    Q_OBJECT
    VCL_CLASS(TfrmWizardPaper, vcl::TForm)

    explicit TfrmWizardPaper(vcl::TComponent* owner);
    ~TfrmWizardPaper() override;

    void Attach(ImWizService& service) override;
    // The genre the start page chose, -1 for none.
    int Genre() const { return FGenre; }
    // The database paper of the selected row, null when none.
    TPaperInfo* SelectedPaper() const;

    vcl::TListView* ListView1 = nullptr;
    vcl::TComboBox* cmbMaker = nullptr;
    vcl::TComboBox* cmbGroup = nullptr;
    vcl::TComboBox* cmbSubGenre = nullptr;
    vcl::TEdit* edSearchList = nullptr;
    vcl::TRadioButton* rgVerti = nullptr;
    vcl::TRadioButton* rgHoriz = nullptr;
    TPaperSite* PaperSite1 = nullptr;
    vcl::TMemo* memPaperInfo = nullptr;
    TBitmapButton* BitmapButton1 = nullptr;
    TBitmapButton* BitmapButton2 = nullptr;
    TBitmapButton* btnSheetWizard = nullptr;
    TBitmapButton* btnDone = nullptr;
    vcl::TAction* actLabelWizard = nullptr;
    vcl::TAction* actSheetWizard = nullptr;
    vcl::TAction* actEmptySheet = nullptr;
    vcl::TAction* actFinish = nullptr;
    vcl::TAction* actNext = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void FillSubGenres();
    void SubGenreChanged();
    void FillFilters();
    void FillList();
    bool FitsLabelWizard(const TPaperInfo& paper);
    bool FitsSheetWizard(const TPaperInfo& paper) const;
    bool Matches(const QString& caption) const;
    void Search();
    void SelectFirstRow();
    void ShowPaper();
    void CreateLabel();

    ImWizService* FService = nullptr;
    int FGenre = -1;
    QStringList FSheetPurposes;
    vcl::TIntf<ImPrinterForm> FPrinterForms;
    int FSortColumn = -1;
    QString FSearchKey;
    std::unique_ptr<vcl::TStringList> FSearchExtKey;
    std::vector<TPaperRow> FSnapshot;
    std::unique_ptr<TPaperInfo> FPreviewPaper;
    bool FDestroying = false;
};

// The page's genres, by genre number of the paper lists (the two direct-print makers in the
// other order than the paper select dialog's).
QStringList WizardPaperGenreNames();

// The details the page shows of a paper: its group, its sheet (the printer form of exactly its
// size, else "その他" and the size), its faces and each face size with purpose and shape.
// Purposes are named from Purposes (null: unnamed).
QStringList PaperDetailLines(const TPaperInfo& paper, ImPrinterForm* forms, const TPurposeList* purposes);
