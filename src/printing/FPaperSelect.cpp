/*
 * Runs a modal dialog that picks a paper from a database which it also edits in place. The genre
 * list and the maker and purpose boxes decide which rows FillList puts in the list view; each row
 * carries a database index, and the preview, the buttons and OK all reach the paper through it.
 * FPapersUI is a view over the same database and has to be rebuilt after papers are stored or
 * deleted, before the lists are filled again. The preview turns the database paper itself, so the
 * first orientation seen is kept by name and FormClose puts it back unless the dialog ended with
 * OK. FSearchText and FSnapshot are shared by the two ways of searching, and a refill starts both
 * from fresh rows.
 */
#include "printing/FPaperSelect.h"

#include "printing/AdvancedPaperMode.h"
#include "printing/CurrentPrinterForms.h"
#include "printing/FEditPaper10.h"
#include "printing/FPaperSelectExFunc.h"
#include "printing/UPapersUI.h"

#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"

#include "imaging/UImagePack.h"
#include "imaging/UResourceImageLoader.h"

#include "foundation/JapaneseStrings.h"
#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"
#include "foundation/USupportUtil.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabControl.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// The genres in the order of their indices.
const char* const GenreNames[] = {"★最近使った用紙★", "CD-R・DVDラベル", "CD・DVDケース", "ダイレクトプリント\\キヤノン",
                                  "ダイレクトプリント\\エプソン", "ダイレクトプリント\\その他", "AV オーディオ",
                                  "AV ビデオ", "AV メモリーカード", "OA", "その他", "ユーザー定義"};
// These three numbers are positions in GenreNames, so inserting or moving a name means changing
// them too. The last name stands at 11, which is UserGenre.
constexpr int HistoryGenre = 0;
constexpr int OtherGenre = 10;
constexpr int UserGenre = 11;
// Equal to the side of the icons DrawGenre paints, which leaves no margin around them.
constexpr int GenreItemHeight = 32;
// A list of exactly 100 candidates is filled without the progress bar; 101 show it.
constexpr int ProgressThreshold = 100;
// The values serve both as tab indices of tpSearch and as page indices of nbSearch, so tabs and
// pages must be added in this order.
enum TSearchPage { spList, spPapers };

const QString AllMakers = QStringLiteral("すべてのメーカー");
const QString AllGroups = QStringLiteral("すべての用途");
// The keys under which a paper's two kinds of extra record are read and stored, together with the
// paper's name.
const QString ExtraInfos = QStringLiteral("ExtraInfos");
const QString PaperImages = QStringLiteral("PaperImages");

// The search page chosen last, for the next dialog of the run.
int LastSearchPage = spList;

// The copy belongs to the caller, so ResolvePaper can regroup it without touching the paper it
// came from.
std::unique_ptr<TPaperInfo> CopyPaper(const TPaperInfo& paper)
{
    return std::unique_ptr<TPaperInfo>(static_cast<TPaperInfo*>(CloneComponent(&paper, nullptr)));
}

// Selects Text in the box when it offers it.
void SelectOffered(vcl::TComboBox* box, const QString& text)
{
    const int index = box->Items()->IndexOf(text);
    // A text the box does not offer leaves the present selection alone, so callers first put the
    // box in the state they want as the fallback.
    if (index >= 0)
        box->SetItemIndex(index);
}

// The selected text, empty when nothing is selected.
QString SelectedText(vcl::TComboBox* box)
{
    const int index = box->ItemIndex();
    return index >= 0 ? box->Items()->Strings(index) : QString();
}

// Whether Value passes the box's filter: item 0 ("all") or nothing chosen passes everything.
bool PassesFilter(vcl::TComboBox* box, const QString& value)
{
    // The index is -1 when nothing is chosen and 0 for the "all" entry, so both pass. From 1 on
    // the value must equal the item exactly, except that an empty item also passes everything.
    const int index = box->ItemIndex();
    return index <= 0 || box->Items()->Strings(index).isEmpty() || box->Items()->Strings(index) == value;
}

} // namespace

// A backslash inside a name marks a line break for DrawGenre; it stays in the text returned here.
QStringList PaperSelectGenreNames()
{
    QStringList names;
    for (const char* genre : GenreNames)
        names << QString::fromUtf8(genre);
    return names;
}

QString NormalizeSearchText(const QString& text)
{
    // Names and typed keys go through the same steps, which is what makes them comparable: "a4"
    // becomes "A4" and then its full-width form, and hiragana becomes katakana.
    return HiraToKataStr(HanToZenStr(text.toUpper()));
}

bool MatchesSearchKey(const QString& name, const QString& key, const vcl::TStrings& extKeys)
{
    // Only the name is normalised here. The key must come in normalised, and the lines of extKeys
    // are used as they are stored. An empty key is contained in every name and so matches them
    // all.
    const QString s = NormalizeSearchText(name);
    if (s.contains(key))
        return true;
    // The first key line decides; a key on the last line has nothing to stand for.
    for (int i = 0; i + 1 < extKeys.Count(); i += 2)
        if (extKeys.Strings(i).compare(key, Qt::CaseInsensitive) == 0)
            return s.contains(extKeys.Strings(i + 1));
    return false;
}

VCL_DEFINE_CLASS(TframeSearchPaper, "TframeSearchPaper")

TframeSearchPaper::TframeSearchPaper(vcl::TComponent* owner) : vcl::TFrame(owner)
{
    SetName(QStringLiteral("frameSearchPaper"));
    resize(200, 30);
    cmbSearch = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbSearch"), {0, 4, 140, 21});
    cmbSearch->SetDropDownCount(10);
    btnSearch = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnSearch"), QStringLiteral("検索"),
                                                  {146, 2, 52, 25});
    hmFindPaperHistory = new THistoryManager(this);
    hmFindPaperHistory->SetName(QStringLiteral("hmFindPaperHistory"));
    hmFindPaperHistory->SetRegistryKey(QStringLiteral("$(FindPaperHistory)"));
    // The drop-down is filled from the history each time it opens, so a search made a moment ago
    // is already in it. The typed text is saved before the items are replaced and put back
    // afterwards.
    cmbSearch->OnDropDown = [this](vcl::TObject*) {
        const QString text = cmbSearch->Text();
        cmbSearch->Items()->Clear();
        for (const QString& item : hmFindPaperHistory->GetItems())
            cmbSearch->Items()->Add(item);
        cmbSearch->SetText(text);
    };
    btnSearch->OnClick = [this](vcl::TObject* sender) {
        // An empty text is not remembered, but the search below still runs with it.
        if (!cmbSearch->Text().isEmpty())
            hmFindPaperHistory->Add(cmbSearch->Text());
        if (OnSearch)
            OnSearch(sender);
    };
}

TframeSearchPaper::~TframeSearchPaper()
{
    // The owned controls are freed here, while the members their handlers use still exist.
    DestroyComponents();
}

VCL_DEFINE_CLASS(TfrmPaperSelect, "TfrmPaperSelect")

TfrmPaperSelect::TfrmPaperSelect(vcl::TComponent* owner, TPapersV2* papers) : vcl::TForm(owner), FPapers(papers)
{
    const auto watch = CreateWatchCursor();
    SetName(QStringLiteral("frmPaperSelect"));
    SetCaption(QStringLiteral("用紙の選択"));
    SetHelpContext(5026);
    resize(742, 516);
    setMinimumSize(600, 510);
    SetDialogFont(this);
    FPrinterForms = CurrentPrinterForms();
    // The controls come first: the calls below need the genre names in lstGenre and the history
    // held by hmUsePaperHistory, and SetGenres also needs the table ReadGlobalInfos loads.
    BuildControls();
    ReadGlobalInfos();

    FPapersUI = std::make_unique<TPapersUI>(FPapers);
    FPapersUI->SetDefaultGenres(UserGenre, OtherGenre);
    FPapersUI->SetGenres(*lstGenre->Items(), *FGenreInfo);
    vcl::TStringList history;
    for (const QString& name : hmUsePaperHistory->GetItems())
        history.Add(name);
    FPapersUI->SetHistory(history, HistoryGenre);

    // Tab and page are both set, so they agree whether or not setting the tab from code raises
    // OnChange.
    tpSearch->SetTabIndex(LastSearchPage);
    nbSearch->SetPageIndex(LastSearchPage);
    OnClose = [this](vcl::TObject*, vcl::TCloseAction&) { FormClose(); };
    // The list has no rows until a paper is selected or a genre is clicked, so this starts with
    // OK, add, edit and delete disabled.
    UpdateButtons();
    PrepareForm(this);
}

TfrmPaperSelect::~TfrmPaperSelect()
{
    // Set before the components go, because the list view may report a selection change while it
    // is being destroyed, and its handler would then use controls that are already gone.
    FDestroying = true;
    // The tab has to be read before DestroyComponents frees the control.
    LastSearchPage = tpSearch->TabIndex();
    DestroyComponents();
}

// Creates the controls and wires their events. Handlers reach other controls through the members,
// so one may name a control that is created further down.
void TfrmPaperSelect::BuildControls()
{
    hmUsePaperHistory = new THistoryManager(this);
    hmUsePaperHistory->SetName(QStringLiteral("hmUsePaperHistory"));
    hmUsePaperHistory->SetRegistryKey(QStringLiteral("$(UsedPaperHistory)"));
    hmUsePaperHistory->SetLimit(20);
    mipPaperGroup = new TMatrixImagePack(this);
    mipPaperGroup->SetName(QStringLiteral("mipPaperGroup"));
    mipPaperGroup->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    mipPaperGroup->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
    mipPaperGroup->ImageLoader()->SetResName(QStringLiteral("PAPERGROUP"));
    mipPaperGroup->ImageLoader()->LoadImage();
    // Two columns by 13 rows give 26 cells, numbered 0 to 25. DrawGenre's highest cell is 2 * (11
    // + 1) + 1 = 25, so another genre needs another row in the picture.
    mipPaperGroup->SetCountCol(2);
    mipPaperGroup->SetCountRow(13);

    lstGenre = AddControl<vcl::TListBox>(this, this, QStringLiteral("lstGenre"), {8, 8, 200, 392});
    lstGenre->SetStyle(vcl::TListBoxStyle::lbOwnerDrawFixed);
    lstGenre->SetItemHeight(GenreItemHeight);
    lstGenre->SetHint(QStringLiteral("用紙の検索や履歴の表示もできます"));
    for (const QString& genre : PaperSelectGenreNames())
        lstGenre->Items()->Add(genre);
    lstGenre->OnDrawItem = [this](vcl::TObject*, int index, const vcl::TRect& rect, vcl::TOwnerDrawState state) {
        DrawGenre(index, rect,
                  state.Contains(vcl::TOwnerDrawStateFlag::odSelected) || state.Contains(vcl::TOwnerDrawStateFlag::odFocused));
    };
    // The search text is dropped first; otherwise, with the whole-database tab open, FillList
    // would go on searching all papers instead of listing the clicked genre.
    lstGenre->OnClick = [this](vcl::TObject*) {
        FSearchText.clear();
        UpdateFilters(true, false);
    };

    tpSearch = AddControl<vcl::TTabControl>(this, this, QStringLiteral("tpSearch"), {8, 404, 200, 24});
    tpSearch->Tabs()->Add(QStringLiteral("リスト絞込み"));
    tpSearch->Tabs()->Add(QStringLiteral("用紙全体"));
    // Changing the tab only swaps the input page; the rows stay until the next search, filter
    // change or genre click.
    tpSearch->OnChange = [this](vcl::TObject*) { nbSearch->SetPageIndex(tpSearch->TabIndex()); };
    nbSearch = AddControl<vcl::TNotebook>(this, this, QStringLiteral("nbSearch"), {8, 428, 200, 60});
    nbSearch->Pages()->SetCommaText(QStringLiteral("searchList,searchPapers"));
    QWidget* listPage = nbSearch->Page(spList);
    edSearchList = AddControl<vcl::TEdit>(this, listPage, QStringLiteral("edSearchList"), {4, 4, 192, 21});
    edSearchList->OnChange = [this](vcl::TObject*) { Narrow(); };
    AddLabel(this, listPage, QString(), QStringLiteral("※入力された文字を含む"), {4, 30});
    AddLabel(this, listPage, QString(), QStringLiteral("   用紙を検索します"), {4, 44});
    frameSearchPaper1 = AddControl<TframeSearchPaper>(this, nbSearch->Page(spPapers), QStringLiteral("frameSearchPaper1"),
                                                      {0, 0, 200, 30});
    frameSearchPaper1->OnSearch = [this](vcl::TObject*) { Search(); };

    AddLabel(this, this, QString(), QStringLiteral("用紙メーカー(&M)"), {216, 8});
    lstMaker = AddControl<vcl::TComboBox>(this, this, QStringLiteral("lstMaker"), {216, 24, 250, 21});
    AddLabel(this, this, QString(), QStringLiteral("用途(&G)"), {474, 8});
    cmbGroup = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbGroup"), {474, 24, 260, 21});
    lstMaker->SetHint(QStringLiteral("CD-Rメディアメーカーも用紙メーカーに含みます"));
    cmbGroup->SetHint(QStringLiteral("ラベルの用途やダイレクトプリントに使うプリンタを選んで下さい"));
    // Both boxes filter alike. After a whole-database search no genre is selected, so FillList
    // reads the search text again from the frame and a change here narrows the hits instead of
    // losing them.
    for (vcl::TComboBox* box : {lstMaker, cmbGroup}) {
        box->SetStyle(vcl::TComboBoxStyle::csDropDownList);
        box->SetDropDownCount(24);
        box->OnChange = [this](vcl::TObject*) {
            FSearchText.clear();
            FillList();
            SelectFirstRow();
        };
    }

    AddLabel(this, this, QString(), QStringLiteral("用紙名(&N)"), {216, 52});
    ListView1 = AddControl<vcl::TListView>(this, this, QStringLiteral("ListView1"), {216, 68, 518, 196});
    ListView1->SetViewStyle(vcl::TViewStyle::vsReport);
    const std::pair<const char*, int> columns[] = {
        {"用紙名", 80}, {"面数", 46}, {"用紙サイズ", 100}, {"用途", 130}, {"メーカー名", 130}};
    // The order of the columns must match the texts RowOf delivers: the name as the caption, then
    // faces, size, purpose and maker.
    for (const auto& [caption, width] : columns) {
        vcl::TListColumn* column = ListView1->AddColumn();
        column->SetCaption(QString::fromUtf8(caption));
        column->SetWidth(width);
    }
    ListView1->OnSelectItem = [this](vcl::TObject*, vcl::TListItem*, bool) {
        if (FDestroying)
            return;
        ShowPreview();
        UpdateButtons();
    };
    // The event hands over the column object while SortPaperRows wants an index, so the index is
    // found by comparing pointers.
    ListView1->OnColumnClick = [this](vcl::TObject*, vcl::TListColumn* column) {
        for (int i = 0; i < ListView1->ColumnCount(); ++i)
            if (ListView1->Columns(i) == column)
                SortPaperRows(*ListView1, i, FSortColumn);
    };
    // Goes through the button, so a double click gets the same checks as OK, and nothing happens
    // while the button is disabled.
    ListView1->OnDblClick = [this](vcl::TObject*) {
        if (ListView1->Selected())
            btnOK->click();
    };

    grpPaperImage = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("grpPaperImage"),
                                                        QStringLiteral("用紙イメージ"), {216, 270, 232, 232});
    // The site fits itself into its parent: a panel inside the group's frame.
    auto* preview = AddPlainPanel(this, grpPaperImage, QStringLiteral("pnlPaperImage"), {9, 16, 214, 208});
    preview->SetColor(vcl::clWhite);
    PaperSite1 = AddControl<TPaperSite>(this, preview, QStringLiteral("PaperSite1"), {0, 0, 214, 208});
    // The preview is for looking only; disabled, it takes no mouse or keyboard input.
    PaperSite1->SetEnabled(false);

    grpDirection = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("grpDirection"),
                                                       QStringLiteral("用紙方向(&D)"), {456, 270, 278, 48});
    rgVerti = AddCaptionedControl<vcl::TRadioButton>(this, grpDirection, QStringLiteral("rgVerti"),
                                                     QStringLiteral("縦長"), {16, 20, 100, 20});
    rgHoriz = AddCaptionedControl<vcl::TRadioButton>(this, grpDirection, QStringLiteral("rgHoriz"),
                                                     QStringLiteral("横長"), {140, 20, 100, 20});
    rgVerti->SetChecked(true);
    // ShowPreview writes the chosen direction into the selected paper, so a click here changes the
    // paper as well as the picture.
    for (vcl::TRadioButton* button : {rgVerti, rgHoriz})
        button->OnClick = [this](vcl::TObject*) { ShowPreview(); };
    chkDefault = AddCaptionedControl<vcl::TCheckBox>(this, this, QStringLiteral("chkDefault"),
                                                     QStringLiteral("標準の用紙にする(&S)"), {460, 326, 270, 20});

    btnDelete = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnDelete"), QStringLiteral("用紙削除"),
                                                  {460, 356, 86, 25});
    // Hidden until SelectPaper has run; after that UpdateButtons decides whether it can be
    // pressed.
    btnDelete->SetVisible(false);
    btnDelete->OnClick = [this](vcl::TObject*) { DeleteSelectedPaper(); };
    btnEdit = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnEdit"), QStringLiteral("用紙編集"),
                                                {554, 356, 86, 25});
    btnAdd = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnAdd"), QStringLiteral("新規登録"),
                                               {648, 356, 86, 25});
    btnEdit->setEnabled(false);
    btnAdd->setEnabled(false);
    btnEdit->OnClick = [this](vcl::TObject*) {
        if (TPaperInfo* paper = GetSelectedPaper())
            EditPaper(*paper, false);
    };
    btnAdd->OnClick = [this](vcl::TObject*) {
        if (TPaperInfo* paper = GetSelectedPaper())
            EditPaper(*paper, true);
    };
    btnOK = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOK"), {554, 450, 86, 28});
    btnOK->SetKind(vcl::TBitBtnKind::bkOK);
    btnOK->OnClick = [this](vcl::TObject*) { OkClick(); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {648, 450, 86, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    framePaperSelectExFunc1 = AddControl<TframePaperSelectExFunc>(this, this, QStringLiteral("framePaperSelectExFunc1"),
                                                                  {460, 450, 90, 28});
    framePaperSelectExFunc1->SetDatabase(FPapers);
    framePaperSelectExFunc1->ResetAction = [this] { ResetLists(); };
    // The functions that replace papers free the one the preview shows.
    framePaperSelectExFunc1->ReleaseAction = [this] { SelectRow(nullptr); };

    StatusBar1 = AddControl<vcl::TStatusBar>(this, this, QStringLiteral("StatusBar1"), {0, 496, 742, 20});
    StatusBar1->SetAlign(vcl::TAlign::alBottom);
    // Lies over the status bar, 3 pixels below its top and 4 pixels lower in height; resizeEvent
    // repeats these offsets.
    ProgressBar1 = AddControl<vcl::TProgressBar>(this, this, QStringLiteral("ProgressBar1"), {0, 499, 742, 16});
    ProgressBar1->SetVisible(false);
}

void TfrmPaperSelect::ReadGlobalInfos()
{
    // Each table is a list of lines. GenreInfo goes to FPapersUI, the three conversion tables are
    // looked up by name to get a value, and the search keys are read as pairs of lines.
    const auto read = [this](const QString& name) {
        auto lines = std::make_unique<vcl::TStringList>();
        FPapers->ReadGlobalInfo(name, *lines);
        return lines;
    };
    FSearchExtKey = read(QStringLiteral("SearchExtKeyInfo"));
    FGenreInfo = read(QStringLiteral("GenreInfo"));
    FV1ToV2Papers = read(QStringLiteral("V1ToV2PaperInfo"));
    FV2ToV3Papers = read(QStringLiteral("V2ToV3PaperInfo"));
    FV2ToV3Groups = read(QStringLiteral("V2ToV3GroupInfo"));
}

void TfrmPaperSelect::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    // A resize can arrive before BuildControls has run. The progress bar is created after the
    // status bar, so testing it covers both.
    if (ProgressBar1)
        ProgressBar1->setGeometry(0, StatusBar1->Top() + 3, StatusBar1->Width(), StatusBar1->Height() - 4);
}

void TfrmPaperSelect::SetLabelData(TLabelData* labelData)
{
    // The pointer is kept for ConfirmFit, so the document must outlive the dialog's use. Neither
    // it nor its paper may be null, as both are used at once.
    FLabelData = labelData;
    SelectPaper(*labelData->GetPaperInfo());
}

// Works on a resolved copy and finds the row by name. When no row shows the paper, it is either
// stored as new or looked for in the genre the database gives it. If there is still no row, the
// selection ends up empty.
void TfrmPaperSelect::SelectPaper(const TPaperInfo& paper)
{
    const auto p = ResolvePaper(paper);
    (p->Landscape() ? rgHoriz : rgVerti)->SetChecked(true);
    SelectGenreForPaper(*p);
    vcl::TListItem* row = FindRow(p->PaperName());
    if (!row) {
        const int known = FPapers->IndexOfPaper(p->PaperName());
        if (known < 0) {
            FPapers->StorePaper(*p);
            // A new paper also gets an extra record holding just its name, unless one is already
            // stored under that name.
            if (!FPapers->GetExtraPaperInfo(ExtraInfos, p->PaperName())) {
                TExPaperInfo info(nullptr);
                info.SetPaperName(p->PaperName());
                FPapers->StoreExtraPaperInfo(ExtraInfos, info);
            }
            // The view must learn of the stored paper before the genre is selected again, or the
            // refilled list would not contain it.
            FPapersUI->Rebuild();
            SelectGenreForPaper(*p);
        } else if (const int genre = FPapersUI->GetPaperInfo(known)->Genre; genre != HistoryGenre) {
            // The database holds a paper of this name in another genre, or in none: it stays,
            // shown in its genre when it has one.
            SelectGenre(genre, false);
            FillList();
        }
        row = FindRow(p->PaperName());
    }
    SelectRow(row);
    btnDelete->SetVisible(true);
    UpdateButtons();
}

TPaperInfo* TfrmPaperSelect::GetSelectedPaper() const
{
    const vcl::TListItem* item = ListView1->Selected();
    if (!item)
        return nullptr;
    // Rows hold indices into the database, so rows made before a deletion must not be used after
    // it; the lists are refilled first.
    return FPapers->GetPaper(PaperIndexOfRow(item));
}

std::unique_ptr<TExPaperInfo> TfrmPaperSelect::GetSelectedExtraInfo() const
{
    const TPaperInfo* paper = GetSelectedPaper();
    if (!paper)
        return nullptr;
    auto info = FPapers->GetExtraPaperInfo(ExtraInfos, paper->PaperName());
    return std::unique_ptr<TExPaperInfo>(dynamic_cast<TExPaperInfo*>(info.release()));
}

std::unique_ptr<TImagePaperInfo> TfrmPaperSelect::GetSelectedPaperImages() const
{
    const TPaperInfo* paper = GetSelectedPaper();
    if (!paper)
        return nullptr;
    auto info = FPapers->GetExtraPaperInfo(PaperImages, paper->PaperName());
    return std::unique_ptr<TImagePaperInfo>(dynamic_cast<TImagePaperInfo*>(info.release()));
}

// Tries three matches in order. A known name keeps the given paper's data but takes the database's
// group. A read-only paper whose converted name is known is replaced by a copy of the database's
// paper. Anything else keeps its name and gets only its group converted.
std::unique_ptr<TPaperInfo> TfrmPaperSelect::ResolvePaper(const TPaperInfo& paper) const
{
    auto copy = CopyPaper(paper);
    const int same = FPapers->IndexOfPaper(paper.PaperName());
    if (same >= 0) {
        copy->SetGroupName(FPapers->GetPaper(same)->GroupName());
        return copy;
    }
    if (paper.ReadOnly()) {
        const int converted = FPapers->IndexOfPaper(ConvertPaperName(paper.PaperName()));
        if (converted >= 0)
            return CopyPaper(*FPapers->GetPaper(converted));
    }
    copy->SetGroupName(ConvertGroupName(paper.GroupName()));
    return copy;
}

// The tables are chained: a name found in the first is replaced, and the result is looked up in
// the second. If the second has no entry, everything up to the first blank is dropped, so "AB 123"
// becomes "123", while a name without a blank is returned whole.
QString TfrmPaperSelect::ConvertPaperName(const QString& name) const
{
    QString n = name;
    if (FV1ToV2Papers->IndexOfName(n) >= 0)
        n = FV1ToV2Papers->Values(n);
    if (FV2ToV3Papers->IndexOfName(n) >= 0)
        return FV2ToV3Papers->Values(n);
    const int blank = n.indexOf(QLatin1Char(' '));
    return blank < 0 ? n : n.mid(blank + 1);
}

QString TfrmPaperSelect::ConvertGroupName(const QString& group) const
{
    return FV2ToV3Groups->IndexOfName(group) >= 0 ? FV2ToV3Groups->Values(group) : group;
}

// Recent use wins over everything else, so a paper in the history is shown there whatever its own
// genre. Otherwise papers that are not read-only go to the user genre, and read-only ones to the
// genre of their group.
void TfrmPaperSelect::SelectGenreForPaper(const TPaperInfo& paper)
{
    int genre = UserGenre;
    if (hmUsePaperHistory->GetItems().contains(paper.PaperName())) {
        genre = HistoryGenre;
    } else if (paper.ReadOnly()) {
        genre = FPapersUI->GetGenreOfGroup(paper.GroupName());
        // Only 1 to 10 are accepted for a read-only paper; a result of 0 or 11, for example,
        // becomes 10.
        if (genre < 1 || genre > OtherGenre)
            genre = OtherGenre;
    }
    // The list is not filled yet: the two boxes are set to the paper's own group and maker first,
    // and one FillList at the end uses them.
    SelectGenre(genre, false);
    SelectOffered(cmbGroup, paper.GroupName());
    const auto info = FPapers->GetExtraPaperInfo(ExtraInfos, paper.PaperName());
    const auto* extra = dynamic_cast<const TExPaperInfo*>(info.get());
    // A paper without an extra record is looked up under the same text as one with an empty maker.
    SelectOffered(lstMaker, TextOrNotSet(extra ? extra->Company() : QString()));
    FillList();
}

// A number outside the list is ignored. With refill false the rows stay as they were, and the
// caller has to call FillList.
void TfrmPaperSelect::SelectGenre(int genre, bool refill)
{
    if (genre < 0 || genre >= lstGenre->Count())
        return;
    lstGenre->SetItemIndex(genre);
    UpdateFilters(refill, false);
}

void TfrmPaperSelect::UpdateFilters(bool refill, bool wholeDatabase)
{
    const int genre = lstGenre->ItemIndex();
    // Both choices are read before the items are replaced, so they can be selected again in the
    // new lists.
    const QString maker = SelectedText(lstMaker);
    const QString group = SelectedText(cmbGroup);
    vcl::TStringList makers;
    vcl::TStringList groups;
    if (wholeDatabase || genre < 0) {
        FPapersUI->GetAllMakers(makers, AllMakers);
        FPapersUI->GetAllGroups(groups, AllGroups);
    } else {
        FPapersUI->GetMakerList(makers, AllMakers, genre);
        FPapersUI->GetGroupList(groups, AllGroups, genre);
    }
    const auto refillBox = [](vcl::TComboBox* box, const vcl::TStrings& items, const QString& remembered) {
        box->Items()->Assign(&items);
        box->SetEnabled(items.Count() > 0);
        // A remembered text that is no longer offered gives -1, which max turns into 0, the "all"
        // entry. An empty list leaves the box disabled instead.
        if (items.Count() > 0)
            box->SetItemIndex(std::max(0, items.IndexOf(remembered)));
    };
    refillBox(lstMaker, makers, maker);
    refillBox(cmbGroup, groups, group);
    if (refill) {
        FillList();
        SelectFirstRow();
    }
}

// Rebuilds the rows from the genre, the two filter boxes and, on the whole-database tab, the
// search text. It selects no row itself; callers do that afterwards.
void TfrmPaperSelect::FillList()
{
    const auto watch = CreateWatchCursor();
    int genre = lstGenre->ItemIndex();
    // No genre is selected after a whole-database search, so the text is read again from the
    // search frame. If that text is empty or the other tab is open, the recently used papers are
    // listed instead.
    if (genre < 0) {
        FSearchText = NormalizeSearchText(frameSearchPaper1->cmbSearch->Text());
        genre = HistoryGenre;
    }
    const bool whole = !FSearchText.isEmpty() && tpSearch->TabIndex() == spPapers;
    const int count = whole ? FPapersUI->GetPaperCount() : FPapersUI->GetGenrePaperCount(genre);
    const bool showProgress = count > ProgressThreshold;
    if (showProgress) {
        ProgressBar1->SetMax(count);
        ProgressBar1->SetPosition(0);
        ProgressBar1->SetVisible(true);
    }
    // Hides the bar on every way out of the function, including an exception.
    const auto hideProgress = qScopeGuard([this] { ProgressBar1->SetVisible(false); });
    // Cleared before the edit box is emptied below: that can run Narrow, which would otherwise
    // bring back rows of the previous list.
    FSnapshot.clear();
    ListView1->Items()->Clear();
    for (int i = 0; i < count; ++i) {
        const TPaperInfoUI* entry = whole ? FPapersUI->GetPaperInfo(i) : FPapersUI->GetGenrePaper(genre, i);
        if (showProgress)
            ProgressBar1->SetPosition(i + 1);
        // A recently used paper keeps its own genre number, so the history is recognised by the
        // flag and not by the number.
        const bool inGenre = whole || (genre == HistoryGenre ? entry->RecentlyUsed : entry->Genre == genre);
        // The search text is tested only for the whole database; within a genre, Narrow filters
        // the finished rows.
        if (inGenre && PassesFilter(lstMaker, entry->Maker) && PassesFilter(cmbGroup, entry->Group)
            && (!whole || MatchSearch(entry->PaperName)))
            AddPaperRow(*ListView1, RowOf(entry->PaperIndex));
    }
    edSearchList->SetText(QString());
}

TPaperRow TfrmPaperSelect::RowOf(int paperIndex) const
{
    const TPaperInfo& paper = *FPapers->GetPaper(paperIndex);
    TPaperInfoUI* entry = FPapersUI->GetPaperInfo(paperIndex);
    // The size text depends on the current printer's forms, while group and maker come from the
    // view, the same source as the filter boxes.
    return TPaperRow{paperIndex, paper.PaperName(),
                {FaceCountText(paper), PaperFormCaptionOrSize(FPrinterForms.Get(), paper), entry->Group, entry->Maker}};
}

bool TfrmPaperSelect::MatchSearch(const QString& name) const
{
    return MatchesSearchKey(name, FSearchText, *FSearchExtKey);
}

void TfrmPaperSelect::SelectFirstRow()
{
    SelectRow(ListView1->Items()->Count() > 0 ? ListView1->Items()->Item(0) : nullptr);
}

// Finds the first row with exactly this caption. Null also means that the paper exists but the
// current genre or filters hide it.
vcl::TListItem* TfrmPaperSelect::FindRow(const QString& caption) const
{
    for (int i = 0; i < ListView1->Items()->Count(); ++i)
        if (ListView1->Items()->Item(i)->Caption() == caption)
            return ListView1->Items()->Item(i);
    return nullptr;
}

void TfrmPaperSelect::SelectRow(vcl::TListItem* item)
{
    ListView1->SetSelected(item);
    if (item)
        item->MakeVisible();
    // Called directly as well as from the list's event, so preview and buttons are right even when
    // the selection did not change, as when the same row is selected again.
    ShowPreview();
    UpdateButtons();
}

void TfrmPaperSelect::ShowPreview()
{
    TPaperInfo* paper = GetSelectedPaper();
    PaperSite1->SetVisible(paper != nullptr);
    if (!paper) {
        // Takes the paper away from the site, which matters when that paper is about to be freed
        // by a deletion or by the extra functions.
        PaperSite1->SetPaper(nullptr);
        return;
    }
    // Only the first orientation is recorded. A portrait paper previewed as landscape stores
    // false; recording again on the next preview would store true and lose the original.
    if (!FOriginalLandscape.contains(paper->PaperName()))
        FOriginalLandscape.insert(paper->PaperName(), paper->Landscape());
    // Changes the database's own paper, not a copy. OkClick reads the orientation back from it.
    paper->SetLandscape(rgHoriz->Checked());
    PaperSite1->SetPaper(paper);
    if (const auto images = GetSelectedPaperImages()) {
        PlacePaperImages(PaperSite1, *paper, *images);
        BringPaperImagesToFront(PaperSite1);
    }
}

void TfrmPaperSelect::UpdateButtons()
{
    const TPaperInfo* paper = GetSelectedPaper();
    btnOK->setEnabled(paper != nullptr);
    btnAdd->setEnabled(paper != nullptr);
    // Read-only papers can be edited and deleted in the advanced paper mode only, but any selected
    // paper can serve as the model for a new one.
    const bool editable = paper && (!paper->ReadOnly() || AdvancedPaperMode);
    btnEdit->setEnabled(editable);
    btnDelete->setEnabled(editable);
    framePaperSelectExFunc1->SetVisible(AdvancedPaperMode);
}

void TfrmPaperSelect::EditPaper(const TPaperInfo& paper, bool isNew)
{
    TfrmEditPaper10 editor(this);
    editor.AfterConstruction();
    editor.Init(paper, FPapers, isNew);
    Hide();
    // Brings the dialog back after cancelling as well as after storing.
    const auto showAgain = qScopeGuard([this] { Show(); });
    if (editor.ShowModal() != vcl::mrOk)
        return;
    // The paper belongs to the editor, which lives until this function returns, so it can still be
    // used after the rebuild.
    TPaperInfo& edited = *editor.GetPaper();
    FPapers->StorePaper(edited);
    FPapers->StoreExtraPaperInfo(ExtraInfos, editor.GetExtraInfo());
    // Outside the editor's advanced mode the stored images are left as they are.
    if (editor.AdvancedMode())
        FPapers->StoreExtraPaperInfo(PaperImages, editor.GetPaperImages());
    FPapersUI->Rebuild();
    SelectGenreForPaper(edited);
    SelectRow(FindRow(edited.PaperName()));
}

void TfrmPaperSelect::ResetLists()
{
    FPapersUI->Rebuild();
    UpdateFilters(true, false);
}

void TfrmPaperSelect::DeleteSelectedPaper()
{
    const vcl::TListItem* item = ListView1->Selected();
    if (!item || !ConfirmMessage(QStringLiteral("「%1」を削除します。よろしいですか？").arg(item->Caption())))
        return;
    // The filters, the row number and the paper index are all taken now, because the refill
    // replaces the boxes' items and frees the row.
    const QString maker = SelectedText(lstMaker);
    const QString group = SelectedText(cmbGroup);
    const int row = item->Index();
    const int paperIndex = PaperIndexOfRow(item);
    // Deselecting first makes the preview let go of the paper before it is deleted.
    ListView1->SetSelected(nullptr);
    // Without this, FormClose could apply the old orientation to another paper stored later under
    // the same name. The name has to be read while the paper still exists.
    FOriginalLandscape.remove(FPapers->GetPaper(paperIndex)->PaperName());
    FPapers->DeletePaper(paperIndex);
    ResetLists();
    // If the deleted paper was the last of its maker or group, that filter is gone, and the
    // selection ResetLists made is kept.
    if (lstMaker->Items()->IndexOf(maker) >= 0 && cmbGroup->Items()->IndexOf(group) >= 0) {
        SelectOffered(lstMaker, maker);
        SelectOffered(cmbGroup, group);
        FillList();
        const int count = ListView1->Items()->Count();
        // The row that moved up into the gap is selected, or the new last one: deleting row 4 of
        // rows 0 to 4 leaves a count of 4 and selects row 3.
        SelectRow(count > 0 ? ListView1->Items()->Item(std::min(row, count - 1)) : nullptr);
    }
}

void TfrmPaperSelect::Narrow()
{
    FSearchText = NormalizeSearchText(edSearchList->Text());
    // The full rows are saved at the first keystroke after a fill. Each later keystroke filters
    // that copy and not the rows on display, so deleting a character brings rows back.
    if (FSnapshot.empty())
        FSnapshot = PaperRowsOf(*ListView1);
    ShowMatchingPaperRows(*ListView1, FSnapshot, FSearchText, *FSearchExtKey);
    SelectFirstRow();
}

void TfrmPaperSelect::Search()
{
    // With no genre selected, FillList takes its text from the search frame, and later filter
    // changes stay within the search.
    lstGenre->SetItemIndex(-1);
    FSearchText = NormalizeSearchText(frameSearchPaper1->cmbSearch->Text());
    UpdateFilters(false, true);
    // UpdateFilters keeps the earlier choices when they are still offered, so both boxes are set
    // back to "all" and the search starts unfiltered.
    for (vcl::TComboBox* box : {lstMaker, cmbGroup})
        if (box->Enabled())
            box->SetItemIndex(0);
    FillList();
    SelectFirstRow();
}

void TfrmPaperSelect::OkClick()
{
    const TPaperInfo* paper = GetSelectedPaper();
    if (!paper || !ConfirmFit()) {
        // The button's kind has already asked for the dialog to close with OK; this takes the
        // request back and keeps the dialog open.
        SetModalResult(vcl::mrNone);
        return;
    }
    UseDefaultDesign = true;
    if (chkDefault->Checked()) {
        WriteSettingString(QStringLiteral("DefaultPaperName"), paper->PaperName());
        WriteSettingBool(QStringLiteral("DefaultDesign"), true);
        // The paper already has the direction chosen in the dialog, because the preview turned it.
        WriteSettingBool(QStringLiteral("DefaultLandScape"), paper->Landscape());
    }
    hmUsePaperHistory->Add(paper->PaperName());
}

bool TfrmPaperSelect::ConfirmFit()
{
    // Without a document, or when the caller did not ask for the check, any paper is accepted.
    if (!FLabelData || !CheckFit)
        return true;
    // The selection must not be null here; OkClick tests it before calling.
    const int chosen = GetSelectedPaper()->GetFaceCount();
    const int current = FLabelData->GetPaperInfo()->GetFaceCount();
    bool lost = false;
    // Faces count from 0. Going from 10 faces to 8 checks faces 8 and 9, and data on either would
    // be lost. With 12 chosen the loop does not run at all.
    for (int n = chosen; n < current && !lost; ++n)
        lost = FLabelData->FaceHasData(n);
    bool moved = false;
    // When nothing is lost, data on any face still raises the milder question about positions,
    // even if the face counts are equal. An empty document is never asked about.
    for (int n = 0; n < current && !lost && !moved; ++n)
        moved = FLabelData->FaceHasData(n);
    if (!lost && !moved)
        return true;
    const QString question = lost ? QStringLiteral("選択された用紙に入りきらないラベルデータは削除されます\r\nよろしいですか？")
                                  : QStringLiteral("選択されたラベルに入りきらないデータは位置関係が変わります\r\nよろしいですか？");
    // Only an explicit yes accepts; any other answer returns false, and the dialog stays open.
    return AppMessageBox(question, {vcl::TBitBtnKind::bkYes, vcl::TBitBtnKind::bkNo}, 0, 1) == vcl::mrYes;
}

void TfrmPaperSelect::FormClose()
{
    // After OK the turned papers stay as the preview left them.
    if (ModalResult() == vcl::mrOk)
        return;
    for (auto it = FOriginalLandscape.cbegin(); it != FOriginalLandscape.cend(); ++it) {
        // Looked up by name, since indices may have shifted through deletions. A paper no longer
        // in the database is skipped.
        const int index = FPapers->IndexOfPaper(it.key());
        if (index >= 0)
            FPapers->GetPaper(index)->SetLandscape(it.value());
    }
}

void TfrmPaperSelect::DrawGenre(int index, const vcl::TRect& rect, bool selected)
{
    vcl::TCanvas& canvas = *lstGenre->Canvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(selected ? vcl::RGB(0, 0, 128) : vcl::clWhite);
    canvas.FillRect(rect);
    canvas.Font()->SetColor(selected ? vcl::clWhite : vcl::clBlack);
    const int iconLeft = rect.Left + (lstGenre->ItemHeight() - 32) / 2;
    int textLeft = iconLeft;
    // The history entry has no icon, so its text starts at the left edge; the others leave 32
    // pixels for the icon and 4 for the gap.
    if (index > 0) {
        textLeft += 32 + 4;
        const int top = rect.Top + (rect.Bottom - rect.Top - 32) / 2;
        // Each genre has a pair of cells, normal and then selected: genre 3 uses cell 8, or 9 when
        // selected.
        mipPaperGroup->StretchDraw(canvas, vcl::TRect{iconLeft, top, iconLeft + 32, top + 32},
                                   2 * (index + 1) + (selected ? 1 : 0));
    }
    const QStringList lines = lstGenre->Items()->Strings(index).split(QLatin1Char('\\'));
    const int lineHeight = canvas.TextHeight(lines.first());
    // Centres the block of lines in the item: with an item 32 high and two lines of 12, the first
    // starts 4 below the top.
    int y = rect.Top + (rect.Bottom - rect.Top - lineHeight * static_cast<int>(lines.size())) / 2;
    // Keeps the text from painting a background over the colour already filled in.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    for (const QString& line : lines) {
        canvas.TextOut(textLeft, y, line);
        y += lineHeight;
    }
}
