/*
 * Lays out the start page from a static table of genre buttons and ties each click to the wizard.
 * A genre click stores its text in the wizard's selections and then asks the service for the next
 * page; the open and exit buttons close the wizard instead. The click handlers go through
 * FService, which Attach sets, so the page must be attached before a button can be used.
 */
#include "materials/FWizardStart.h"

#include "materials/FWizardPaper.h"
#include "materials/UWizardInfo.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/UBitmapButton.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/GroupBox.h"

namespace {

// Caption is what the user reads and Genre is what gets stored, and the two may differ: "AVメモリカード"
// is shown while "AV メモリーカード" is written. Rewording a caption therefore leaves the stored
// selection alone.
struct TGenreButton {
    const char* Name;
    const char* Caption;
    const char* Genre;
    // The row of its faces in "BTNWIZARDSTART".
    int Row;
};

struct TButtonGroup {
    const char* Caption;
    std::vector<TGenreButton> Buttons;
};

// The order here becomes the order of GenreButtons, so moving an entry breaks its match with the
// paper page's genres. Row is independent of that order, as the direct print entries 3, 2, 4 show.
const TButtonGroup Groups[] = {
    {"CD/DVDラベル・ケース", {{"btnCD", "CD/DVD", "CD-R・DVDラベル", 0}, {"btnCDCase", "CD/DVDケース", "CD・DVDケース", 1}}},
    {"CDダイレクトプリント",
     {{"btnDirectPrintEpson", "ダイレクトプリント\nエプソン", "ダイレクトプリント\\エプソン", 3},
      {"btnDirectPrintCannon", "ダイレクトプリント\nキヤノン", "ダイレクトプリント\\キヤノン", 2},
      {"btnDirectPrintEtc", "ダイレクトプリント\nその他", "ダイレクトプリント\\その他", 4}}},
    {"その他のラベル",
     {{"btnAVAudio", "AVオーディオ", "AV オーディオ", 7}, {"btnAVVideo", "AVビデオ", "AV ビデオ", 6},
      {"btnMemoryCard", "AVメモリカード", "AV メモリーカード", 8}, {"btnOA", "OA", "OA", 5},
      {"BitmapButton1", "その他", "その他", 9}}},
    {"ユーザー定義", {{"btnUser", "ユーザー定義", "ユーザー定義", 10}}},
};

} // namespace

VCL_DEFINE_CLASS(TfrmWizardStart, "TfrmWizardStart")

TfrmWizardStart::TfrmWizardStart(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmWizardStart"));
    SetCaption(QStringLiteral("ジャンルの選択"));
    SetHelpContext(1001);
    resize(733, 440);
    setMinimumSize(670, 360);
    SetDialogFont(this);
    AddLabel(this, this, QString(), QStringLiteral("作成するラベルのジャンルを選びます"), {16, 8});
    int top = 30;
    for (const TButtonGroup& group : Groups) {
        // Rounds up to rows of five: 5 buttons give 9 / 5 = 1 row, 6 would give 10 / 5 = 2.
        const int rows = (static_cast<int>(group.Buttons.size()) + 4) / 5;
        auto* box = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QString::fromUtf8(group.Caption),
                                                        {16, top, 700, 24 + rows * 44});
        int index = 0;
        for (const TGenreButton& genre : group.Buttons) {
            // Index 4 starts at 12 + 4 * 136 = 556 and ends at 684, inside the 700 wide box; index
            // 5 would wrap to x 12, y 64.
            const QRect bounds(12 + index % 5 * 136, 20 + index / 5 * 44, 128, 40);
            auto* button = AddWizardGenreButton(this, box, QString::fromUtf8(genre.Name), bounds, genre.Row,
                                                QString::fromUtf8(genre.Caption));
            const QString name = QString::fromUtf8(genre.Genre);
            button->OnClick = [this, name](vcl::TObject*) {
                // The genre has to be stored before ClickNext, because the paper page works from
                // it.
                FService->GetWizardInfo()->Selections().WriteString(QStringLiteral("PaperGenre"), QStringLiteral("No"),
                                                                    name);
                FService->ClickNext();
            };
            GenreButtons.push_back(button);
            ++index;
        }
        // Leaves a gap of 4 below the box. Four groups of one row each take top from 30 to 318,
        // where the file box goes.
        top += 28 + rows * 44;
    }
    auto* files = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QStringLiteral("ファイルを開く/終了"),
                                                      {16, top, 700, 66});
    btnOpen = AddWizardButton(this, files, QStringLiteral("btnOpen"), {12, 20, 200, 40}, TWizardButton::wbOpen,
                              QStringLiteral("     ファイルを開く"));
    btnOpen->setToolTip(QStringLiteral("保存されているファイルを開きます"));
    btnOpen->OnClick = [this](vcl::TObject*) { FService->CloseForOpen(); };
    btnExit = AddWizardButton(this, files, QStringLiteral("btnExit"), {224, 20, 200, 40}, TWizardButton::wbExit,
                              QStringLiteral("ヴェクストラの終了"));
    btnExit->setToolTip(QStringLiteral("ヴェクストラを終了します"));
    btnExit->OnClick = [this](vcl::TObject*) { FService->CloseForExit(); };

    actNextPage = new vcl::TAction(this);
    actNextPage->SetName(QStringLiteral("actNextPage"));
    // Nothing is left to commit here, since the genre click has already written the selection.
    actNextPage->OnExecute = [](vcl::TObject*) {};
    actFinishPage = new vcl::TAction(this);
    actFinishPage->SetName(QStringLiteral("actFinishPage"));
    actFinishPage->OnExecute = [](vcl::TObject*) {};
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmWizardStart::~TfrmWizardStart()
{
    DestroyComponents();
}

void TfrmWizardStart::Attach(ImWizService& service)
{
    // Only the address is kept, so the service must live as long as the buttons can be clicked.
    FService = &service;
    service.SetFinishAction(actFinishPage);
    service.SetNextAction(actNextPage);
    service.PushNextPage(&NewWizardPage<TfrmWizardPaper>);
}
