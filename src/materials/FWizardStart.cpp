#include "materials/FWizardStart.h"

#include "materials/FWizardPaper.h"
#include "materials/UWizardInfo.h"

#include "controls/FormParts.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/GroupBox.h"

namespace {

struct TGenreButton {
    const char* Name;
    const char* Caption;
    const char* Genre;
};

struct TButtonGroup {
    const char* Caption;
    std::vector<TGenreButton> Buttons;
};

const TButtonGroup Groups[] = {
    {"CD/DVDラベル・ケース", {{"btnCD", "CD/DVD", "CD-R・DVDラベル"}, {"btnCDCase", "CD/DVDケース", "CD・DVDケース"}}},
    {"CDダイレクトプリント",
     {{"btnDirectPrintEpson", "ダイレクトプリント\nエプソン", "ダイレクトプリント\\エプソン"},
      {"btnDirectPrintCannon", "ダイレクトプリント\nキヤノン", "ダイレクトプリント\\キヤノン"},
      {"btnDirectPrintEtc", "ダイレクトプリント\nその他", "ダイレクトプリント\\その他"}}},
    {"その他のラベル",
     {{"btnAVAudio", "AVオーディオ", "AV オーディオ"}, {"btnAVVideo", "AVビデオ", "AV ビデオ"},
      {"btnMemoryCard", "AVメモリカード", "AV メモリーカード"}, {"btnOA", "OA", "OA"},
      {"BitmapButton1", "その他", "その他"}}},
    {"ユーザー定義", {{"btnUser", "ユーザー定義", "ユーザー定義"}}},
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
        const int rows = (static_cast<int>(group.Buttons.size()) + 4) / 5;
        auto* box = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QString::fromUtf8(group.Caption),
                                                        {16, top, 700, 24 + rows * 44});
        int index = 0;
        for (const TGenreButton& genre : group.Buttons) {
            const QRect bounds(12 + index % 5 * 136, 20 + index / 5 * 44, 128, 40);
            auto* button = AddCaptionedControl<vcl::TBitBtn>(this, box, QString::fromUtf8(genre.Name),
                                                             QString::fromUtf8(genre.Caption), bounds);
            const QString name = QString::fromUtf8(genre.Genre);
            button->OnClick = [this, name](vcl::TObject*) {
                FService->GetWizardInfo()->Selections().WriteString(QStringLiteral("PaperGenre"), QStringLiteral("No"),
                                                                    name);
                FService->ClickNext();
            };
            GenreButtons.push_back(button);
            ++index;
        }
        top += 28 + rows * 44;
    }
    auto* files = AddCaptionedControl<vcl::TGroupBox>(this, this, QString(), QStringLiteral("ファイルを開く/終了"),
                                                      {16, top, 700, 66});
    btnOpen = AddCaptionedControl<vcl::TBitBtn>(this, files, QStringLiteral("btnOpen"),
                                                QStringLiteral("     ファイルを開く"), {12, 20, 200, 40});
    btnOpen->setToolTip(QStringLiteral("保存されているファイルを開きます"));
    btnOpen->OnClick = [this](vcl::TObject*) { FService->CloseForOpen(); };
    btnExit = AddCaptionedControl<vcl::TBitBtn>(this, files, QStringLiteral("btnExit"),
                                                QStringLiteral("ヴェクストラの終了"), {224, 20, 200, 40});
    btnExit->setToolTip(QStringLiteral("ヴェクストラを終了します"));
    btnExit->OnClick = [this](vcl::TObject*) { FService->CloseForExit(); };

    actNextPage = new vcl::TAction(this);
    actNextPage->SetName(QStringLiteral("actNextPage"));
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
    FService = &service;
    service.SetFinishAction(actFinishPage);
    service.SetNextAction(actNextPage);
    service.PushNextPage(&NewWizardPage<TfrmWizardPaper>);
}
