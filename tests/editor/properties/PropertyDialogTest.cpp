/*
 * Follows an edit from DesignerList->EditObject through a modal property dialog and back into the
 * object, with a small rectangle dialog registered for the purpose. EditObject does not return
 * until the dialog closes, so each test first hands WhenModal the action to perform on it. The
 * outcome is then read from the object, the return value and ActionHistory. The remaining tests
 * check how the preview is scaled and placed, and that embedded objects and groups are refused.
 */
#include "PropertyFixture.h"

#include "editor/properties/FOLEProperty.h"
#include "editor/properties/PropertyDesigner.h"
#include "editor/properties/PropertyDialog.h"

#include "controls/FMessage.h"
#include "controls/ULabelEx.h"
#include "controls/UTabPanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOGroup.h"
#include "document/objects/ULOOLE.h"
#include "document/objects/ULORect.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/ScrollBox.h"
#include "platform/ui/SentInput.h"

#include <QLineEdit>
#include <QTest>

namespace {

// The dialogs get its address and keep the last page index here, so it outlives each of them;
// SetUp puts it back to 0 to keep the tests independent.
int TestPageMemory = 0;

// A key typed into the window's focus widget, or into the window while none of its widgets
// has the focus; a default or cancel button's key clicks it a moment later.
void SendKeyToForm(QWidget& window, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    // The focus widget can be null or belong to another window, and in both cases the key goes to
    // the window itself.
    QTest::keyClick(focus && focus->window() == &window ? focus : &window, key);
    RunEventsFor(300);
}

// A dialog of two pages that edits a rectangle's left edge; storing can fail after it
// wrote the edge.
class TTestRectDialog : public TPropertyDialog {
public:
    explicit TTestRectDialog(vcl::TComponent* owner)
        : TPropertyDialog(owner, {QStringLiteral("一"), QStringLiteral("二")}, 1)
    {
        edLeft = new QLineEdit(Notebook1->Page(0));
    }

    void LoadObject(TLORect* rect)
    {
        // A new object opens on page 0 whatever page is remembered.
        UsePageMemory(&TestPageMemory, IsAddMode(rect));
        edLeft->setText(QString::number(rect->LogRect().Left));
    }
    void StoreObject(TLORect* rect)
    {
        vcl::TRect r = rect->LogRect();
        // Moves the rectangle by the difference instead of setting one edge, so its width stays.
        // With 150 typed, {100, 100, 300, 200} is shifted by 50 to {150, 100, 350, 200}.
        OffsetRect(r, edLeft->text().toInt() - r.Left, 0);
        rect->SetLogRect(r);
        // Thrown after the rectangle was changed, so the test can tell whether the caller puts the
        // old state back.
        if (FailStore)
            throw vcl::Exception(QStringLiteral("書き込めません"));
    }

    // Static because the designer creates the dialog itself: a test has to set these before there
    // is an instance. SetUp clears both.
    static inline bool FailStore = false;
    static inline bool Refuses = false;
    QLineEdit* edLeft;

protected:
    void CheckOk() override
    {
        // The refusal names page 1, while the dialog is open on page 0, so the test can see the
        // page change.
        if (Refuses)
            Refuse(QStringLiteral("入力が足りません"), 1);
    }
};

// Ties the object class to its dialog; loading, running and storing come from the template.
class TTestRectEditor : public TPropertyDesigner<TLORect, TTestRectDialog> {};

class PropertyDesigner : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        TestPageMemory = 0;
        TTestRectDialog::FailStore = false;
        TTestRectDialog::Refuses = false;
        DesignerList->RegisterDesigner(new TTestRectEditor());
        Rect = new TLORect(Site);
        Rect->SetLogRect({100, 100, 300, 200});
        Site->AddObject(Rect);
    }

    // Edits the rectangle through the registry; Action gets the dialog once it is up.
    bool Edit(std::function<void(TTestRectDialog&)> action)
    {
        WhenModal([action](QWidget* modal) { action(*dynamic_cast<TTestRectDialog*>(modal)); });
        return DesignerList->EditObject(Rect);
    }

    TLORect* Rect = nullptr;
};

// EditObject answers whether the dialog was confirmed, not whether something changed: an unchanged
// OK returns true but leaves no undo step.
TEST_F(PropertyDesigner, OkWithAChangeIsOneUndoStepCancelAndUnchangedOkNone)
{
    struct {
        const char* Name;
        QString Left;
        bool Ok;
        bool Edited;
        int Steps;
    } const cases[] = {
        {"cancel", QStringLiteral("150"), false, false, 0},
        {"unchanged ok", QStringLiteral("100"), true, true, 0},
        {"changed ok", QStringLiteral("150"), true, true, 1},
    };
    for (const auto& c : cases) {
        // Each case starts from the same edge, an empty history and an unmodified site, so the
        // counts do not add up across cases.
        ActionHistory->Clear();
        Rect->SetLogRect({100, 100, 300, 200});
        Site->SetModified(false);
        const bool edited = Edit([&](TTestRectDialog& dialog) {
            dialog.edLeft->setText(c.Left);
            (c.Ok ? dialog.btnOk : dialog.btnCancel)->Click();
        });
        EXPECT_EQ(edited, c.Edited) << c.Name;
        EXPECT_EQ(ActionHistory->Count(), c.Steps) << c.Name;
        if (c.Steps) {
            EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));
        }
    }
    // Relies on the changed OK being the last case: the rectangle still stands at 150 and the one
    // undo step is its own.
    EXPECT_EQ(Rect->LogRect().Left, 150);
    ActionHistory->Undo();
    EXPECT_EQ(Rect->LogRect(), (vcl::TRect{100, 100, 300, 200}));
}

TEST_F(PropertyDesigner, AFailingStoreRestoresTheObjectAndPassesTheFailureOn)
{
    TTestRectDialog::FailStore = true;
    EXPECT_THROW(Edit([](TTestRectDialog& dialog) {
                     dialog.edLeft->setText(QStringLiteral("150"));
                     dialog.btnOk->Click();
                 }),
                 vcl::Exception);
    // The store had already moved the edge to 150, so the old rectangle can only be there because
    // it was put back, and the failed edit leaves no undo step.
    EXPECT_EQ(Rect->LogRect(), (vcl::TRect{100, 100, 300, 200}));
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(PropertyDesigner, EnterClicksOkEscCancelsAndARefusalKeepsTheDialogOnItsPage)
{
    TTestRectDialog::Refuses = true;
    ExpectMessage(QStringLiteral("入力が足りません"));
    bool refused = false;
    const bool edited = Edit([&](TTestRectDialog& dialog) {
        dialog.edLeft->setFocus();
        SendKeyToForm(dialog, Qt::Key_Return);
        // Read while the dialog is up, since it is gone once EditObject returns. The refused OK
        // must leave no modal result and must switch both the page and its tab.
        refused = dialog.isVisible() && dialog.ModalResult() == vcl::mrNone && dialog.PageIndex() == 1 &&
                  dialog.TabbedPanel1->TabIndex() == 1;
        SendKeyToForm(dialog, Qt::Key_Escape);
    });
    EXPECT_TRUE(refused);
    EXPECT_FALSE(edited);
    TTestRectDialog::Refuses = false;
    // Key_Enter is the keypad's key, distinct from the Key_Return sent above; both have to click
    // OK.
    EXPECT_TRUE(Edit([](TTestRectDialog& dialog) { SendKeyToForm(dialog, Qt::Key_Enter); }));
}

TEST_F(PropertyDesigner, TheDialogOpensOnItsLastPageExceptInAddMode)
{
    Edit([](TTestRectDialog& dialog) {
        EXPECT_EQ(dialog.PageIndex(), 0);
        // The page is remembered even though this dialog is then cancelled.
        dialog.ChoosePage(1);
        dialog.btnCancel->Click();
    });
    EXPECT_EQ(TestPageMemory, 1);
    Edit([](TTestRectDialog& dialog) {
        EXPECT_EQ(dialog.PageIndex(), 1);
        dialog.btnCancel->Click();
    });
    // a new object, not on a site yet: page 0, and no undo step
    auto fresh = std::make_unique<TLORect>(nullptr);
    fresh->SetLogRect({0, 0, 100, 100});
    // Calls WhenModal directly because Edit works on the fixture's own rectangle.
    WhenModal([](QWidget* modal) {
        auto& dialog = *dynamic_cast<TTestRectDialog*>(modal);
        EXPECT_EQ(dialog.PageIndex(), 0);
        dialog.edLeft->setText(QStringLiteral("20"));
        dialog.btnOk->Click();
    });
    EXPECT_TRUE(DesignerList->EditObject(fresh.get()));
    EXPECT_EQ(fresh->LogRect().Left, 20);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(PropertyDesigner, ThePreviewFitsTheBoxOrShowsActualSizeFromTheAreasCorner)
{
    TTestRectDialog dialog(nullptr);
    dialog.AfterConstruction();
    const int inset = TPropertyDialog::PreviewEdge + 2;
    const QRect area = dialog.ScrollBox1->rect().adjusted(inset, inset, -inset, -inset);
    struct {
        int LogWidth, LogHeight;
        // The sizes cover a square, a very wide strip, and at actual size one site expected to be
        // small and one much larger.
        bool Actual;
    } const cases[] = {{300, 300, false}, {3000, 200, false}, {300, 300, true}, {3000, 3000, true}};
    for (const auto& c : cases) {
        dialog.dsPreview->SetLogSize(c.LogWidth, c.LogHeight);
        dialog.cbActualSize->SetChecked(c.Actual);
        dialog.FitPreview();
        const QRect site = dialog.dsPreview->geometry();
        if (c.Actual) {
            EXPECT_EQ(dialog.dsPreview->Scaler()->Scale(), 100);
            EXPECT_GE(site.left(), area.left());
            EXPECT_GE(site.top(), area.top());
            // Centring is required only where the site fits the area; a larger one just must not
            // start left of it or above it.
            if (site.width() <= area.width()) {
                EXPECT_NEAR(site.center().x(), area.center().x(), 1);
            }
        } else {
            // QRect's right() and bottom() name the last pixel inside, while TRect's edges lie one
            // past it. An area starting at 0 and 100 wide has right() 99, so the fit rectangle
            // needs 100.
            const vcl::TRect fit{area.left(), area.top(), area.right() + 1, area.bottom() + 1};
            EXPECT_EQ(dialog.dsPreview->Scaler()->Scale(),
                      dialog.dsPreview->GetFitScale(*dialog.dsPreview->Canvas(), fit, true, true));
            // Allows two percent over the area: with 200 pixels available, up to 204 pass.
            EXPECT_LE(site.width(), area.width() * 102 / 100) << c.LogWidth;
            EXPECT_LE(site.height(), area.height() * 102 / 100) << c.LogHeight;
            EXPECT_NEAR(site.center().x(), area.center().x(), 1);
            EXPECT_NEAR(site.center().y(), area.center().y(), 1);
        }
    }
}

using OLEDesigner = PropertyFixture;

TEST_F(OLEDesigner, AnEmbeddedObjectIsRefusedWithoutUndoAndAGroupByEveryDesigner)
{
    RegisterOLEEditor();
    auto* ole = new TLOOLE(Site);
    Site->AddObject(ole);
    QString shown;
    WhenModal([&](QWidget* modal) {
        auto* message = dynamic_cast<TfrmMessage*>(modal);
        ASSERT_NE(message, nullptr);
        shown = message->Label1->Caption();
        // Closes the message so that EditObject can return; its text was copied before that
        // because the window does not outlive the call.
        message->SetModalResult(vcl::mrOk);
    });
    EXPECT_FALSE(DesignerList->EditObject(ole));
    EXPECT_EQ(shown, QStringLiteral("この環境では、他のアプリケーションの埋め込みオブジェクトを編集することはできません。"));
    EXPECT_EQ(ActionHistory->Count(), 0);
    auto* group = new TDOGroup(Site);
    Site->AddObject(group);
    // With a group the edit is turned down quietly: false comes back and no modal window is up.
    EXPECT_FALSE(DesignerList->EditObject(group));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
