#include "MaterialPropertyFixture.h"

#include "editor/properties/FShadeGalleryBrowser.h"
#include "editor/properties/FShadeSelecter.h"

#include "imaging/UFileImagePack.h"
#include "imaging/UPictureEx.h"
#include "materials/FImageBrowser.h"
#include "materials/UImageIDList.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

namespace {

class ShadeSelecter : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        ShadeGalleryChoice() = {};
    }
    void TearDown() override
    {
        Selecter.reset();
        ShadeGalleryChoice() = {};
        MaterialPropertyFixture::TearDown();
    }
    TfrmShadeSelecter& MakeSelecter()
    {
        Selecter = std::make_unique<TfrmShadeSelecter>(nullptr);
        Selecter->AfterConstruction();
        Gallery().Browser->SetThreaded(false);
        return *Selecter;
    }
    TfrmShadeGalleryBrowser& Gallery() const { return *Selecter->frmGallery; }
    bool OkEnabled() const
    {
        Selecter->actOk->Update();
        return Selecter->actOk->Enabled();
    }
    void ChooseGenre(int genre) const
    {
        Gallery().cmbGenre->SetItemIndex(genre);
        Gallery().cmbGenre->OnChange(Gallery().cmbGenre);
    }
    void Select(int index) const
    {
        Gallery().Browser->SetSelectedIndex(index);
        Gallery().Browser->ClickAction->Execute();
    }
    QStringList Captions() const
    {
        QStringList captions;
        vcl::TListView* list = Gallery().Browser->ListView1;
        for (int i = 0; i < list->Items()->Count(); ++i)
            captions << list->Items()->Item(i)->SubItems()->Strings(0);
        return captions;
    }
    QString Shade(const QString& name) const { return ProgramFile(QStringLiteral("Data\\Shade\\") + name); }

    std::unique_ptr<TfrmShadeSelecter> Selecter;
};

} // namespace

TEST_F(ShadeSelecter, WithoutTheCatalogueTheWarningShowsAndOkStaysDisabled)
{
    TfrmShadeSelecter& selecter = MakeSelecter();
    EXPECT_EQ(selecter.Caption(), QStringLiteral("シェード図形の選択"));
    EXPECT_TRUE(Gallery().pnlWarning->isVisibleTo(&Gallery()));
    EXPECT_EQ(Gallery().lblWarning->Caption(),
              QStringLiteral("シェード図形が見つかりません。\n\nラベルの\nCDを正しくセットしてください。"));
    EXPECT_FALSE(OkEnabled());
    EXPECT_EQ(Prompts, QStringList());
}

TEST_F(ShadeSelecter, TheChosenVariantOfTheSelectedFigureIsLoaded)
{
    MakeShades(false);
    MakeSelecter();
    EXPECT_FALSE(Gallery().pnlWarning->isVisibleTo(&Gallery()));
    EXPECT_FALSE(OkEnabled());
    // Without IDs the figures are numbered and there is no ID search.
    EXPECT_EQ(Captions(), (QStringList{"No.1", "No.2", "No.3"}));
    EXPECT_FALSE(Gallery().edID->isVisibleTo(&Gallery()));
    struct TCase {
        int Index;
        bool Soft;
        bool CanSoftEdge;
        const char* Expected;
    };
    const TCase cases[] = {
        {0, false, true, "Figure\\heartm.bmp"},
        {0, true, true, "Figure\\hearts.bmp"},
        {1, true, false, "Figure\\starm.bmp"},  // no soft-edged variant
        {2, false, true, "Figure\\drop.bmp"},   // no frame picture
        {2, true, true, "Figure\\drops.bmp"},
    };
    for (const TCase& c : cases) {
        Select(c.Index);
        Gallery().cbShade->SetChecked(c.Soft);
        EXPECT_EQ(Gallery().cbShade->isEnabled(), c.CanSoftEdge) << c.Expected;
        EXPECT_EQ(Gallery().GetSelectedFile(), Shade(QString::fromUtf8(c.Expected))) << c.Expected;
        EXPECT_TRUE(OkEnabled());
    }
    // The soft-edge choice is remembered for the run.
    EXPECT_TRUE(ShadeGalleryChoice().SoftEdge);
    Select(0);
    Selecter->actOk->Execute();
    EXPECT_EQ(Selecter->ModalResult(), vcl::mrOk);
    EXPECT_EQ(Selecter->Picture()->ImageID(), Shade(QStringLiteral("Figure\\hearts.bmp")));
    EXPECT_EQ(Selecter->Picture()->Width(), 60);
}

TEST_F(ShadeSelecter, AFigureFileThatDoesNotLoadChangesNothing)
{
    MakeShades(false);
    MakeFile(QStringLiteral("Data\\Shade\\Figure\\heartm.bmp"), "broken");
    MakeSelecter();
    Select(0);
    EXPECT_THROW(Selecter->actOk->Execute(), vcl::Exception);
    EXPECT_EQ(Selecter->ModalResult(), vcl::mrNone);
    EXPECT_TRUE(Selecter->Picture()->ImageID().isEmpty());
}

TEST_F(ShadeSelecter, AMaskFromASoftEdgedFileSelectsItsFigureInItsGenre)
{
    MakeShades(false);
    MakeSelecter();
    TPictureEx mask;
    mask.SetImageID(Shade(QStringLiteral("Nature\\leafs.bmp")));
    Selecter->SetPicture(&mask);
    EXPECT_EQ(Gallery().cmbGenre->ItemIndex(), 1);
    EXPECT_EQ(ShadeGalleryChoice().Genre, 1);
    EXPECT_EQ(Gallery().Browser->GetSelectedIndex(), 0);
    EXPECT_TRUE(OkEnabled());
    // A picture that names no file selects nothing new.
    ChooseGenre(0);
    const TPictureEx unnamed;
    Selecter->SetPicture(&unnamed);
    EXPECT_FALSE(OkEnabled());
}

TEST_F(ShadeSelecter, FiguresAreCaptionedByTheirIDsAndFoundByThem)
{
    MakeShades(true);
    MakeSelecter();
    ASSERT_NE(Gallery().IDList(), nullptr);
    EXPECT_EQ(Captions(), (QStringList{"S001", "S002", "S003"}));
    EXPECT_TRUE(Gallery().edID->isVisibleTo(&Gallery()));
    EXPECT_FALSE(Gallery().edID->testAttribute(Qt::WA_InputMethodEnabled));
    struct TCase {
        const char* ID;
        bool Enabled;
    };
    // Exactly four CP932 bytes: a full-width character counts two.
    for (const TCase& c : {TCase{"S01", false}, TCase{"S004", true}, TCase{"S0004", false}, TCase{"ＳＡ", true},
                           TCase{"ＳＡ1", false}}) {
        Gallery().edID->SetText(QString::fromUtf8(c.ID));
        EXPECT_EQ(Gallery().btnSearch->isEnabled(), c.Enabled) << c.ID;
    }
    Gallery().edID->SetText(QStringLiteral("S004"));
    Gallery().btnSearch->Click();
    EXPECT_EQ(Gallery().cmbGenre->ItemIndex(), 1);
    EXPECT_EQ(Gallery().Browser->GetSelectedIndex(), 0);
    EXPECT_EQ(Captions(), QStringList{"S004"});
    Gallery().edID->SetText(QStringLiteral("S999"));
    ExpectMessage(QStringLiteral("「S999」は見つかりませんでした"));
    Gallery().btnSearch->Click();
    EXPECT_EQ(Gallery().Browser->GetSelectedIndex(), 0);
}

TEST_F(ShadeSelecter, ADoubleClickOnAFigureClosesWithOk)
{
    MakeShades(false);
    TfrmShadeSelecter& selecter = MakeSelecter();
    WhenModal([this](QWidget* modal) {
        EXPECT_EQ(modal, Selecter.get());
        Gallery().Browser->SetSelectedIndex(1);
        Gallery().Browser->ListView1->OnDblClick(Gallery().Browser->ListView1);
    });
    EXPECT_EQ(selecter.ShowModal(), vcl::mrOk);
    EXPECT_EQ(selecter.Picture()->ImageID(), Shade(QStringLiteral("Figure\\starm.bmp")));
}
