/*
 * Turns the genre picked earlier into a list of papers, and the chosen row into a new label
 * document. Attach has to run before the page is used: it takes the service, reads the genre and
 * set purposes, then starts the chain FillSubGenres, SubGenreChanged, FillFilters, FillList, which
 * later combo changes re-enter part-way. Rows carry an index into the paper database, and
 * SelectedPaper turns it into the paper that ShowPaper, CreateLabel and the enabling of the
 * actions work with. The preview shows a private copy of that paper, while CreateLabel hands the
 * database's own paper to the document.
 */
#include "materials/FWizardPaper.h"

#include "materials/FSheetWizard.h"
#include "materials/FWizardDesign.h"
#include "materials/UWizardInfo.h"

#include "printing/CurrentPrinterForms.h"
#include "printing/FPaperSelect.h"
#include "printing/PaperListRows.h"
#include "printing/UPapersUI.h"

#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "document/faces/UFaceInfo.h"
#include "document/faces/UPurpose.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/UBitmapButton.h"
#include "controls/UMiscUtils.h"

#include "foundation/USupportUtil.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Memo.h"
#include "platform/ui/RadioButton.h"

#include <QSet>

#include <algorithm>

namespace {

// The genres in the order of the paper lists' genre numbers.
const char* const GenreNames[] = {"★最近使った用紙★", "CD-R・DVDラベル", "CD・DVDケース", "ダイレクトプリント\\エプソン",
                                  "ダイレクトプリント\\キヤノン", "ダイレクトプリント\\その他", "AV オーディオ",
                                  "AV ビデオ", "AV メモリーカード", "OA", "その他", "ユーザー定義"};
// Captions of the entries that stand for no filter. PassesFilter recognises such an entry by its
// position 0, not by this text.
const QString AllMakers = QStringLiteral("すべてのメーカー");
const QString AllGroups = QStringLiteral("すべての用途");

// The distinct purpose ids of the paper's faces. Four faces of one purpose give a set of one
// entry, so the set's size says nothing about the number of faces.
QSet<QString> FacePurposes(const TPaperInfo& paper)
{
    QSet<QString> purposes;
    for (int n = 0; n < paper.GetFaceCount(); ++n) {
        QString id;
        paper.GetFacePurpose(n, id);
        purposes.insert(id);
    }
    return purposes;
}

// A length in 0.1 mm as millimetres: "128", "128.5".
QString Millimetres(int32_t value)
{
    // 1285 leaves a remainder of 5 and becomes "128.5"; 1280 leaves none and is written without a
    // decimal.
    return value % 10 == 0 ? QString::number(value / 10) : QStringLiteral("%1.%2").arg(value / 10).arg(std::abs(value % 10));
}

QString ShapeName(TFaceShape shape)
{
    switch (shape) {
    case TFaceShape::fsRect: return QStringLiteral("角型");
    case TFaceShape::fsDoughnut: return QStringLiteral("CD型");
    case TFaceShape::fsEllipse: return QStringLiteral("丸型");
    case TFaceShape::fsRoundRect: return QStringLiteral("角丸型");
    case TFaceShape::fsRectCD: return QStringLiteral("名刺型CD");
    case TFaceShape::fsBarrelCD: return QStringLiteral("たる型CD");
    }
    return QString();
}

// Asks the printer's forms for one of the paper's size. With no printer, no such form or a failing
// call it falls back to the measurements: 2100 by 2970 gives "その他(210×297mm)".
QString SheetName(const TPaperInfo& paper, ImPrinterForm* forms)
{
    int index = -1;
    vcl::TIntf<ImFormInfo> form;
    if (forms && vcl::SUCCEEDED(forms->IndexOfSize(paper.GetWidth(), paper.GetHeight(), index)) && index >= 0
        && vcl::SUCCEEDED(forms->GetForm(index, form))) {
        QString name;
        if (vcl::SUCCEEDED(form->GetName(name)))
            return name;
    }
    return QStringLiteral("その他(%1×%2mm)").arg(Millimetres(paper.GetWidth()), Millimetres(paper.GetHeight()));
}

// "サイズN：W×Hmm purpose(shape)" of face N (N empty for a matrix paper's one line).
QString FaceSizeLine(const TPaperInfo& paper, int n, const QString& number, int32_t width, int32_t height,
                     const TPurposeList* purposes)
{
    TFaceInfo face;
    paper.GetFaceInfo(n, face);
    QString id;
    paper.GetFacePurpose(n, id);
    // An id missing from the list, or no list at all, gives -1 and an empty purpose name; the line
    // then reads like "サイズ1：120×120mm (CD型)".
    const int purpose = purposes ? purposes->IndexOfID(id) : -1;
    // All the texts go into one arg call, which replaces the markers in a single pass; chained
    // calls would also replace a "%" marker that happens to stand in a display name.
    return QStringLiteral("サイズ%1：%2×%3mm %4(%5)")
        .arg(number, Millimetres(width), Millimetres(height),
             purpose >= 0 ? purposes->GetItem(purpose)->DisplayName() : QString(), ShapeName(face.FaceShape));
}

// Index 0 is the "all" entry and -1 means nothing is chosen; both let every value through.
// Otherwise the value has to equal the chosen text exactly.
bool PassesFilter(vcl::TComboBox* box, const QString& value)
{
    const int index = box->ItemIndex();
    return index <= 0 || box->Text().isEmpty() || box->Text() == value;
}

} // namespace

QStringList PaperDetailLines(const TPaperInfo& paper, ImPrinterForm* forms, const TPurposeList* purposes)
{
    QStringList lines{QStringLiteral("用紙グループ：%1").arg(paper.GroupName()),
                      QStringLiteral("台紙：%1").arg(SheetName(paper, forms))};
    // The faces of a matrix paper share one size, so face 0 speaks for all of them and its line
    // has no number. A grid of 2 by 5 gives "横2面×縦5面(10面)" and one size line; with no faces the
    // size line is left out, as there is no face 0 to ask.
    if (const auto* matrix = dynamic_cast<const TMatrixPaperInfo*>(&paper)) {
        lines << QStringLiteral("面数：横%1面×縦%2面(%3面)")
                     .arg(matrix->FaceCountX())
                     .arg(matrix->FaceCountY())
                     .arg(matrix->GetFaceCount());
        if (matrix->GetFaceCount() > 0)
            lines << FaceSizeLine(paper, 0, QString(), matrix->FaceWidth(), matrix->FaceHeight(), purposes);
        return lines;
    }
    lines << QStringLiteral("面数：%1面").arg(paper.GetFaceCount());
    // Other papers can have faces of different sizes, so each gets its own line, measured from its
    // rectangle and numbered from 1.
    for (int n = 0; n < paper.GetFaceCount(); ++n) {
        TFaceInfo face;
        paper.GetFaceInfo(n, face);
        lines << FaceSizeLine(paper, n, QString::number(n + 1), face.FaceRect.Right - face.FaceRect.Left,
                              face.FaceRect.Bottom - face.FaceRect.Top, purposes);
    }
    return lines;
}

// A name's position is its genre number: Attach looks the stored genre up here and FillFilters
// passes the same order to the paper lists. Reordering or inserting names therefore changes which
// papers a genre shows.
QStringList WizardPaperGenreNames()
{
    QStringList names;
    for (const char* genre : GenreNames)
        names << QString::fromUtf8(genre);
    return names;
}

VCL_DEFINE_CLASS(TfrmWizardPaper, "TfrmWizardPaper")

TfrmWizardPaper::TfrmWizardPaper(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmWizardPaper"));
    SetCaption(QStringLiteral("用紙の選択"));
    SetHelpContext(1002);
    resize(733, 440);
    setMinimumSize(546, 326);
    SetDialogFont(this);
    BuildControls();
    // Closing the form frees it, so pointers to the page must not be used after that.
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

// The controls are destroyed here, while the members still exist, so the paper site goes before
// the preview paper it shows. The flag is set first because the list may report selection changes
// while it is torn down, and ShowPaper would then touch controls that are already gone.
TfrmWizardPaper::~TfrmWizardPaper()
{
    FDestroying = true;
    DestroyComponents();
}

void TfrmWizardPaper::BuildControls()
{
    AddLabel(this, this, QString(), QStringLiteral("用紙メーカー"), {8, 8});
    cmbMaker = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbMaker"), {8, 24, 200, 21});
    AddLabel(this, this, QString(), QStringLiteral("用途"), {216, 8});
    cmbGroup = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbGroup"), {216, 24, 200, 21});
    cmbGroup->SetHint(QStringLiteral("ラベルの用途やダイレクトプリントに使うプリンタを選んで下さい"));
    cmbSubGenre = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbSubGenre"), {424, 24, 150, 21});
    cmbSubGenre->OnChange = [this](vcl::TObject*) { SubGenreChanged(); };
    for (vcl::TComboBox* box : {cmbMaker, cmbGroup, cmbSubGenre}) {
        box->SetStyle(vcl::TComboBoxStyle::csDropDownList);
        // The sub-genre box keeps the handler set above, since its change also rebuilds the two
        // filters; maker and purpose only need the list filled again.
        if (box != cmbSubGenre)
            box->OnChange = [this](vcl::TObject*) { FillList(); };
    }

    ListView1 = AddControl<vcl::TListView>(this, this, QStringLiteral("ListView1"), {8, 52, 566, 280});
    ListView1->SetViewStyle(vcl::TViewStyle::vsReport);
    // The order has to match the values FillList puts in a row: the name as caption, then the six
    // further texts.
    const std::pair<const char*, int> columns[] = {{"用紙名", 80},       {"面数", 46},           {"用紙サイズ", 100},
                                                   {"用途", 130},         {"メーカー名", 130},    {"ラベルウイザード", 96},
                                                   {"おそろいラベル", 84}};
    for (const auto& [caption, width] : columns) {
        vcl::TListColumn* column = ListView1->AddColumn();
        column->SetCaption(QString::fromUtf8(caption));
        column->SetWidth(width);
    }
    ListView1->OnSelectItem = [this](vcl::TObject*, vcl::TListItem*, bool) {
        if (!FDestroying)
            ShowPaper();
    };
    // The event gives the column object, while sorting needs its number, so the number is found by
    // comparing pointers.
    ListView1->OnColumnClick = [this](vcl::TObject*, vcl::TListColumn* column) {
        for (int i = 0; i < ListView1->ColumnCount(); ++i)
            if (ListView1->Columns(i) == column)
                SortPaperRows(*ListView1, i, FSortColumn);
    };
    ListView1->OnDblClick = [this](vcl::TObject*) {
        // Goes on with the first wizard that suits the paper, the label wizard before the matching
        // set; if neither does, the double click has no effect. Update comes first because the
        // enabled state may still belong to the previously selected row.
        for (vcl::TAction* action : {actLabelWizard, actSheetWizard}) {
            action->Update();
            if (action->Enabled()) {
                action->Execute();
                return;
            }
        }
    };

    auto* search = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QStringLiteral("リストの絞込み"),
                                                       {8, 338, 280, 74});
    edSearchList = AddControl<vcl::TEdit>(this, search, QStringLiteral("edSearchList"), {8, 18, 264, 21});
    edSearchList->OnChange = [this](vcl::TObject*) { Search(); };
    AddLabel(this, search, QString(), QStringLiteral("※入力された文字を含む"), {8, 42});
    AddLabel(this, search, QString(), QStringLiteral("   用紙だけを表示します"), {8, 56});

    auto* direction = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QStringLiteral("用紙方向"),
                                                          {582, 52, 143, 48});
    rgVerti = AddCaptionedControl<vcl::TRadioButton>(this, direction, QStringLiteral("rgVerti"), QStringLiteral("縦長"),
                                                     {8, 20, 60, 20});
    rgHoriz = AddCaptionedControl<vcl::TRadioButton>(this, direction, QStringLiteral("rgHoriz"), QStringLiteral("横長"),
                                                     {72, 20, 60, 20});
    // Checked before the click handlers are attached: ShowPaper uses PaperSite1 and memPaperInfo,
    // which are only created further down.
    rgVerti->SetChecked(true);
    for (vcl::TRadioButton* button : {rgVerti, rgHoriz})
        button->OnClick = [this](vcl::TObject*) { ShowPaper(); };
    auto* preview = AddPlainPanel(this, this, QStringLiteral("pnlPaperSite"), {612, 108, 81, 81});
    PaperSite1 = AddControl<TPaperSite>(this, preview, QStringLiteral("PaperSite1"), {0, 0, 81, 81});
    PaperSite1->SetEnabled(false);
    PaperSite1->SetVisible(false);
    auto* details = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QStringLiteral("詳細情報"),
                                                        {296, 338, 278, 74});
    memPaperInfo = AddControl<vcl::TMemo>(this, details, QStringLiteral("memPaperInfo"), {6, 16, 266, 52});
    memPaperInfo->SetReadOnly(true);
    memPaperInfo->SetVisible(false);

    const auto addAction = [this](const QString& name, vcl::TNotifyEvent execute, vcl::TNotifyEvent update = {}) {
        return AddWizardAction(this, name, std::move(execute), std::move(update));
    };
    // Shared by three actions. The cast relies on the sender being the action itself, so this
    // handler must not be attached to anything else.
    const vcl::TNotifyEvent whileSelected = [this](vcl::TObject* sender) {
        static_cast<vcl::TAction*>(sender)->SetEnabled(SelectedPaper() != nullptr);
    };
    // The user doesn't click these two; Attach hands them to the service as its finish and next
    // actions. Both build the document through CreateLabel, so the buttons below only call
    // ClickFinish or ClickNext and leave the building to them.
    actFinish = addAction(QStringLiteral("actFinish"), [this](vcl::TObject*) { CreateLabel(); }, whileSelected);
    actNext = addAction(QStringLiteral("actNext"), [this](vcl::TObject*) { CreateLabel(); }, whileSelected);
    actEmptySheet = addAction(QStringLiteral("actEmptySheet"), [this](vcl::TObject*) { FService->ClickFinish(); },
                              whileSelected);
    actEmptySheet->SetCaption(QStringLiteral("      完了"));
    actEmptySheet->SetHint(QStringLiteral("ウィザードを完了してラベル編集画面を表示します"));
    actLabelWizard = addAction(
        QStringLiteral("actLabelWizard"), [this](vcl::TObject*) { FService->ClickNext(); },
        [this](vcl::TObject* sender) {
            const TPaperInfo* paper = SelectedPaper();
            static_cast<vcl::TAction*>(sender)->SetEnabled(paper && FitsLabelWizard(*paper));
        });
    actLabelWizard->SetCaption(QStringLiteral("     ラベルウイザード"));
    actLabelWizard->SetHint(QStringLiteral("ラベルにあわせたデザインを選択することができます"));
    actSheetWizard = addAction(
        QStringLiteral("actSheetWizard"),
        [this](vcl::TObject*) {
            // Attach has already pushed the label wizard's design page as the next page; the
            // matching-set page is pushed on top of it just before going on.
            FService->PushNextPage(&NewWizardPage<TfrmSheetWizardDesign>);
            FService->ClickNext();
        },
        [this](vcl::TObject* sender) {
            const TPaperInfo* paper = SelectedPaper();
            static_cast<vcl::TAction*>(sender)->SetEnabled(paper && FitsSheetWizard(*paper));
        });
    actSheetWizard->SetCaption(QStringLiteral("     おそろいラベル"));
    actSheetWizard->SetHint(QStringLiteral("ラベルシートにあわせたデザインを選択することができます"));

    BitmapButton2 = AddWizardButton(this, this, QStringLiteral("BitmapButton2"), {582, 250, 143, 40},
                                    TWizardButton::wbLabelWizard, {}, actLabelWizard);
    btnSheetWizard = AddWizardButton(this, this, QStringLiteral("btnSheetWizard"), {582, 296, 143, 40},
                                     TWizardButton::wbSheetWizard, {}, actSheetWizard);
    BitmapButton1 = AddWizardButton(this, this, QStringLiteral("BitmapButton1"), {582, 372, 68, 40},
                                    TWizardButton::wbPrev, QStringLiteral("      戻る"));
    BitmapButton1->setToolTip(QStringLiteral("用紙ジャンルの選択画面に戻ります"));
    BitmapButton1->OnClick = [this](vcl::TObject*) { FService->ClickPrev(); };
    btnDone = AddWizardButton(this, this, QStringLiteral("btnDone"), {656, 372, 69, 40}, TWizardButton::wbDone, {},
                              actEmptySheet);
}

// The order matters. The set purposes and printer forms are read before FillSubGenres because
// filling the list already uses them for the fit marks and the sheet sizes. The document's paper
// can be selected only after that, when the rows exist.
void TfrmWizardPaper::Attach(ImWizService& service)
{
    FService = &service;
    service.PushNextPage(&NewWizardPage<TfrmWizardDesign>);
    TWizardInfo& info = *service.GetWizardInfo();
    const QString genre = info.Selections().ReadString(QStringLiteral("PaperGenre"), QStringLiteral("No"), QString());
    // The stored name has to match a genre name exactly; a missing or unknown one gives -1, which
    // is passed to the paper lists as it is.
    FGenre = static_cast<int>(WizardPaperGenreNames().indexOf(genre));
    if (info.WizardFile())
        FSheetPurposes = info.WizardFile()->ReadSection(QStringLiteral("SheetWizard.Purpose"));
    FPrinterForms = CurrentPrinterForms();
    FSortColumn = -1;
    FillSubGenres();
    // If a document with a paper already exists, its row is found by name and replaces the first
    // row that FillList selected. Without one the first row stays.
    if (const TLabelData* document = service.GetLabelData(); document && document->GetPaperInfo()) {
        for (int i = 0; i < ListView1->Items()->Count(); ++i)
            if (ListView1->Items()->Item(i)->Caption() == document->GetPaperInfo()->PaperName()) {
                ListView1->SetSelected(ListView1->Items()->Item(i));
                ListView1->Items()->Item(i)->MakeVisible();
            }
    }
    service.SetFinishAction(actFinish);
    service.SetNextAction(actNext);
}

// The index comes from the row and not from its position, since sorting, filtering and searching
// move rows. Gives null before Attach and when no row is selected, so callers have to check.
TPaperInfo* TfrmWizardPaper::SelectedPaper() const
{
    const vcl::TListItem* item = ListView1->Selected();
    return item && FService ? FService->GetPapers()->GetPaper(PaperIndexOfRow(item)) : nullptr;
}

void TfrmWizardPaper::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    ListView1->setFocus();
    // A row that Attach selected (the paper of the document) stays selected.
    if (!ListView1->Selected())
        SelectFirstRow();
}

void TfrmWizardPaper::FillSubGenres()
{
    TWizardInfo& info = *FService->GetWizardInfo();
    cmbSubGenre->Items()->Assign(info.GetList(QStringLiteral("SubGenre")));
    const int count = cmbSubGenre->Items()->Count();
    // A remembered index beyond the end of this list falls back to the first entry: index 3 in a
    // list of two becomes 0. With fewer than two sub-genres there is nothing to choose, so the box
    // is hidden but its index is still applied.
    cmbSubGenre->SetItemIndex(info.SubIndex() < count ? info.SubIndex() : 0);
    cmbSubGenre->SetVisible(count > 1);
    SubGenreChanged();
}

void TfrmWizardPaper::SubGenreChanged()
{
    // Stored before the list is filled, because FitsLabelWizard asks the wizard info for its
    // purposes while the rows are made. The max turns "nothing selected" (-1) into 0.
    FService->GetWizardInfo()->SetSubIndex(std::max(0, cmbSubGenre->ItemIndex()));
    // Read before FillFilters replaces the items. The maker is chosen again if the new list still
    // has it; otherwise IndexOf gives -1 and max makes it the "all" entry. The purpose filter
    // starts over at "all" each time.
    const QString maker = cmbMaker->Text();
    FillFilters();
    cmbMaker->SetItemIndex(std::max(0, cmbMaker->Items()->IndexOf(maker)));
    cmbGroup->SetItemIndex(0);
    FillList();
}

void TfrmWizardPaper::FillFilters()
{
    TPapersUI& papers = *FService->GetPapersUI();
    TPapersV2& database = *FService->GetPapers();
    // Read once and kept for the life of the page; Search dereferences it, so this method has to
    // run before the first search.
    if (!FSearchExtKey) {
        FSearchExtKey = std::make_unique<vcl::TStringList>();
        database.ReadGlobalInfo(QStringLiteral("SearchExtKeyInfo"), *FSearchExtKey);
    }
    // The paper lists belong to the service, so genres they already have are kept. The two default
    // numbers are positions in GenreNames, 11 being the last name and 10 the one before it, and
    // have to follow any change to that list.
    if (!papers.HasGenres()) {
        vcl::TStringList genreInfo;
        database.ReadGlobalInfo(QStringLiteral("GenreInfo"), genreInfo);
        vcl::TStringList genres;
        for (const QString& name : WizardPaperGenreNames())
            genres.Add(name);
        papers.SetDefaultGenres(11, 10);
        papers.SetGenres(genres, genreInfo);
    }
    vcl::TStringList makers;
    vcl::TStringList groups;
    papers.GetMakerList(makers, AllMakers, FGenre);
    papers.GetGroupList(groups, AllGroups, FGenre);
    cmbMaker->Items()->Assign(&makers);
    cmbGroup->Items()->Assign(&groups);
}

void TfrmWizardPaper::FillList()
{
    const auto watch = CreateWatchCursor();
    TPapersUI& papers = *FService->GetPapersUI();
    // The old snapshot has to go along with the rows; otherwise the next search would bring back
    // papers of the previous filter.
    FSnapshot.clear();
    ListView1->Items()->Clear();
    for (int i = 0; i < papers.GetGenrePaperCount(FGenre); ++i) {
        const TPaperInfoUI& entry = *papers.GetGenrePaper(FGenre, i);
        if (!PassesFilter(cmbMaker, entry.Maker) || !PassesFilter(cmbGroup, entry.Group))
            continue;
        const TPaperInfo& paper = *FService->GetPapers()->GetPaper(entry.PaperIndex);
        const QString fitsLabel = FitsLabelWizard(paper) ? QStringLiteral("○") : QString();
        const QString fitsSheet = FitsSheetWizard(paper) ? QStringLiteral("○") : QString();
        AddPaperRow(*ListView1, {entry.PaperIndex, entry.PaperName,
                {FaceCountText(paper), PaperFormCaptionOrSize(FPrinterForms.Get(), paper), entry.Group, entry.Maker,
                 fitsLabel, fitsSheet}});
    }
    // The new list shows all its papers, so a search text left from before would no longer
    // describe it.
    edSearchList->SetText(QString());
    SelectFirstRow();
}

// One face with a purpose from the list is enough. A paper without faces doesn't fit, as any_of
// over an empty set is false.
bool TfrmWizardPaper::FitsLabelWizard(const TPaperInfo& paper)
{
    const vcl::TStringList& purposes = *FService->GetWizardInfo()->GetList(QStringLiteral("Purpose"));
    const QSet<QString> faces = FacePurposes(paper);
    return std::any_of(faces.begin(), faces.end(), [&](const QString& id) { return purposes.IndexOf(id) >= 0; });
}

// Stricter than the label wizard: every purpose has to be a set purpose, compared without regard
// to case. The face count is tested separately because the purposes are distinct: four faces of
// one set purpose fit, a single face doesn't.
bool TfrmWizardPaper::FitsSheetWizard(const TPaperInfo& paper) const
{
    const QSet<QString> faces = FacePurposes(paper);
    return paper.GetFaceCount() > 1 &&
           std::all_of(faces.begin(), faces.end(), [this](const QString& id) {
               return FSheetPurposes.contains(id, Qt::CaseInsensitive);
           });
}

void TfrmWizardPaper::Search()
{
    FSearchKey = NormalizeSearchText(edSearchList->Text());
    // Taken at the first search after FillList, while all the rows are still there. Later searches
    // filter this copy and not the visible rows, so shortening "CD" to "C" brings back rows that
    // the longer text had hidden.
    if (FSnapshot.empty())
        FSnapshot = PaperRowsOf(*ListView1);
    ShowMatchingPaperRows(*ListView1, FSnapshot, FSearchKey, *FSearchExtKey);
    SelectFirstRow();
}

void TfrmWizardPaper::SelectFirstRow()
{
    // Clears the selection when the list is empty, for instance after a search without a match.
    ListView1->SetSelected(ListView1->Items()->Count() > 0 ? ListView1->Items()->Item(0) : nullptr);
}

void TfrmWizardPaper::ShowPaper()
{
    const TPaperInfo* paper = SelectedPaper();
    PaperSite1->SetVisible(paper != nullptr);
    memPaperInfo->SetVisible(paper != nullptr);
    // The site lets go of the old copy before it is destroyed; in the other order it would be left
    // pointing at a deleted paper.
    PaperSite1->SetPaper(nullptr);
    FPreviewPaper.reset();
    if (!paper)
        return;
    memPaperInfo->Lines()->SetText(
        PaperDetailLines(*paper, FPrinterForms.Get(), FService->GetPapers()->PurposeList()).join(QStringLiteral("\n")));
    // The preview turns a copy; the database's paper keeps its orientation.
    FPreviewPaper.reset(static_cast<TPaperInfo*>(CloneComponent(paper, nullptr)));
    FPreviewPaper->SetLandscape(rgHoriz->Checked());
    PaperSite1->SetPaper(FPreviewPaper.get());
    // The smart pointer has to outlive the placing of the images, as record only points into it. A
    // paper without an image record is shown plain.
    const auto images = FService->GetPapers()->GetExtraPaperInfo(QStringLiteral("PaperImages"), paper->PaperName());
    if (const auto* record = dynamic_cast<const TImagePaperInfo*>(images.get())) {
        PlacePaperImages(PaperSite1, *FPreviewPaper, *record);
        BringPaperImagesToFront(PaperSite1);
    }
}

// Builds a new document each time it runs, so going on again after coming back to this page starts
// from an empty label on the selected paper.
void TfrmWizardPaper::CreateLabel()
{
    const TPaperInfo* paper = SelectedPaper();
    if (!paper)
        return;
    // Has to come before GetLabelData, so that the reference below is to the new document and not
    // to the one it replaces.
    FService->NewLabelData();
    TLabelData& document = *FService->GetLabelData();
    document.ChangePaper(paper);
    // The orientation is set on the document's paper after ChangePaper, because the selected paper
    // doesn't carry the choice of the radio buttons.
    document.GetPaperInfo()->SetLandscape(rgHoriz->Checked());
    const TPapersV2& papers = *FService->GetPapers();
    const auto extra = papers.GetExtraPaperInfo(QStringLiteral("ExtraInfos"), paper->PaperName());
    const auto images = papers.GetExtraPaperInfo(QStringLiteral("PaperImages"), paper->PaperName());
    // If the database has no such record for the paper, or one of another type, the cast gives
    // null and the document is told so explicitly.
    document.SetExPaperInfo(dynamic_cast<const TExPaperInfo*>(extra.get()));
    document.SetImagePaperInfo(dynamic_cast<const TImagePaperInfo*>(images.get()));
}
