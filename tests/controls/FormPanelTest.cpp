#include "support/ApplicationFixture.h"

#include "controls/UFormPanel.h"
#include "platform/ui/Application.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Counts its alignments.
class TCountingFormPanel : public TFormPanel {
public:
    using TFormPanel::TFormPanel;
    int Alignments = 0;

protected:
    void AlignControls(TRect& rect) override
    {
        ++Alignments;
        TFormPanel::AlignControls(rect);
    }
};

// A host form with a form panel as the system's forms set it up, and two pages.
class FormPanel : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Host = std::make_unique<TForm>(nullptr);
        Host->resize(300, 200);
        Panel = new TCountingFormPanel(Host.get());
        Panel->setParent(Host.get());
        Panel->SetBevelOuter(TBevelCut::bvNone);
        Panel->SetTrapHelp(true);
        Panel->setGeometry(0, 0, 200, 100);
        Host->show();
        for (TForm* page : {&PageA, &PageB}) {
            page->resize(50, 40);
            page->OnClose = [this, page](TObject*, TCloseAction&) { Closed.push_back(page); };
            page->OnActivate = [this, page](TObject*) { Activated.push_back(page); };
        }
    }
    void TearDown() override
    {
        Host.reset();
        ApplicationFixture::TearDown();
    }

    // A focusable widget in Parent holding the focus of the active host.
    QWidget* FocusedField(QWidget* parent)
    {
        auto* field = new QWidget(parent);
        field->setFocusPolicy(Qt::StrongFocus);
        field->show();
        Host->activateWindow();
        field->setFocus();
        RunEventsFor(20);
        return field;
    }
    static void PressF1(QWidget* focus)
    {
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(focus, &f1);
    }

    // The pages outlive the host and its panel.
    TForm PageA{nullptr};
    TForm PageB{nullptr};
    std::unique_ptr<TForm> Host;
    TCountingFormPanel* Panel = nullptr;
    std::vector<TForm*> Closed;
    std::vector<TForm*> Activated;
};

} // namespace

TEST_F(FormPanel, EmbeddingReplacesTheHostedFormOnce)
{
    Panel->EmbedForm(&PageA);
    EXPECT_EQ(Panel->HostedForm(), &PageA);
    EXPECT_EQ(PageA.parentWidget(), Panel);
    EXPECT_TRUE(PageA.isVisible());
    EXPECT_EQ(PageA.geometry(), QRect(0, 0, 200, 100));

    Panel->EmbedForm(&PageB);
    EXPECT_FALSE(PageA.isVisible());
    EXPECT_TRUE(PageA.isWindow());
    EXPECT_TRUE(PageA.windowFlags().testFlag(Qt::FramelessWindowHint)); // the form keeps no border
    EXPECT_EQ(Closed, (std::vector<TForm*>{&PageA}));
    EXPECT_EQ(PageB.parentWidget(), Panel);
    EXPECT_EQ(PageB.geometry(), QRect(0, 0, 200, 100));

    // The form already hosted stays as it is.
    Panel->EmbedForm(&PageB);
    EXPECT_TRUE(PageB.isVisible());
    EXPECT_EQ(Closed, (std::vector<TForm*>{&PageA}));
    EXPECT_EQ(Activated, (std::vector<TForm*>{&PageA, &PageB}));

    Panel->EmbedForm(nullptr);
    EXPECT_EQ(Panel->HostedForm(), nullptr);
    EXPECT_FALSE(PageB.isVisible());
    EXPECT_EQ(Closed, (std::vector<TForm*>{&PageA, &PageB}));
}

TEST_F(FormPanel, TheWindowForgetsTheFocusedChildOfAFormThatLeaves)
{
    Panel->EmbedForm(&PageA);
    QWidget* field = FocusedField(&PageA);
    // Another window holds the focus meanwhile (a dialog), so hiding the form moves none.
    QWidget other;
    auto* otherField = new QWidget(&other);
    otherField->setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    otherField->setFocus();
    RunEventsFor(20);
    ASSERT_EQ(Host->focusWidget(), field);
    Panel->EmbedForm(&PageB);
    EXPECT_NE(Host->focusWidget(), field);
    EXPECT_NE(Panel->focusWidget(), field);
}

TEST_F(FormPanel, ThePanelForgetsTheFocusedChildOfAFormThatLeavesAfterTheFocusMovedOn)
{
    Panel->EmbedForm(&PageA);
    QWidget* field = FocusedField(&PageA);
    // The focus moves to the host outside the panel: the panel still remembers the field.
    QWidget* outside = FocusedField(Host.get());
    ASSERT_EQ(Host->focusWidget(), outside);
    ASSERT_EQ(Panel->focusWidget(), field);
    Panel->EmbedForm(nullptr);
    EXPECT_EQ(Panel->focusWidget(), nullptr);
    EXPECT_EQ(Host->focusWidget(), outside);
}

TEST_F(FormPanel, TheOffsetShrinksTheFormsAreaAndTheBaseControlTakesAll)
{
    TCustomControl base(nullptr);
    base.setParent(Panel);
    base.show();
    Panel->SetBaseControl(&base);
    Panel->AlignOffset()->SetLeft(10);
    Panel->AlignOffset()->SetTop(5);
    Panel->AlignOffset()->SetRight(10);
    Panel->AlignOffset()->SetBottom(5);
    Panel->EmbedForm(&PageA);
    EXPECT_EQ(PageA.geometry(), QRect(QPoint(10, 5), QPoint(189, 94)));
    EXPECT_EQ(base.geometry(), QRect(0, 0, 200, 100));

    const int alignments = Panel->Alignments;
    Panel->AlignOffset()->SetTop(5);
    EXPECT_EQ(Panel->Alignments, alignments);
    Panel->AlignOffset()->SetTop(0);
    EXPECT_GT(Panel->Alignments, alignments);
    EXPECT_EQ(PageA.geometry(), QRect(QPoint(10, 0), QPoint(189, 94)));
    base.setParent(nullptr);
}

TEST_F(FormPanel, AFreedBaseControlIsForgotten)
{
    auto base = std::make_unique<TCustomControl>(nullptr);
    base->setParent(Panel);
    Panel->SetBaseControl(base.get());
    base.reset();
    EXPECT_EQ(Panel->BaseControl(), nullptr);
}

TEST_F(FormPanel, FreeingThePanelLeavesTheHostedFormClosedButWhole)
{
    Panel->EmbedForm(&PageA);
    Host.reset();
    EXPECT_EQ(PageA.parentWidget(), nullptr);
    EXPECT_FALSE(PageA.isVisible());
    EXPECT_EQ(Closed, (std::vector<TForm*>{&PageA}));
}

TEST_F(FormPanel, F1OpensTheHostedFormsTopicWhenTheHostHasNone)
{
    std::vector<int32_t> topics;
    Application->OnHelp = [&](uint16_t, int32_t data, bool& callHelp) {
        topics.push_back(data);
        callHelp = false;
        return true;
    };
    PageA.SetHelpContext(120);
    Panel->EmbedForm(&PageA);
    // the focus on the host, outside the hosted form
    QWidget* field = FocusedField(Host.get());
    ASSERT_EQ(QApplication::focusWidget(), field);
    const auto pressF1 = [field] { PressF1(field); };
    pressF1();
    EXPECT_EQ(topics, (std::vector<int32_t>{120}));

    Host->SetHelpContext(7); // the host's own topic
    pressF1();
    EXPECT_EQ(topics, (std::vector<int32_t>{120, 7}));
    Panel->SetTrapHelp(false);
    Host->SetHelpContext(0);
    pressF1();
    EXPECT_EQ(topics, (std::vector<int32_t>{120, 7}));
}

TEST_F(FormPanel, F1OverAHostedPageOpensItsTopicOnce)
{
    std::vector<int32_t> opened;
    Application->SetHelpFile(QStringLiteral("\\help\\program.chm"));
    Application->HelpOpener = [&](const QString&, uint16_t, int32_t data) {
        opened.push_back(data);
        return true;
    };
    PageA.SetHelpContext(120);
    Panel->EmbedForm(&PageA);
    QWidget* field = FocusedField(&PageA);
    ASSERT_EQ(QApplication::focusWidget(), field);
    PressF1(field);
    EXPECT_EQ(opened, (std::vector<int32_t>{120}));
}
