/*
 * Drives radio buttons by code, mouse and arrow keys and checks which are checked, who has the
 * focus and which OnClick calls were made. Exclusion works per parent widget, so the fixture puts
 * the fourth button on a nested widget, where it must stay unaffected by the other three. Tests
 * compare the state of all buttons at once through Checked and the order of events through Clicks.
 */
#include "platform/ui/RadioButton.h"

#include "SentInput.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace vcl;

namespace {

// Three radio buttons on one parent and one on a child widget of it; every button
// records its clicks.
class RadioButtons : public ::testing::Test {
protected:
    RadioButtons()
    {
        for (QWidget* parent : {&Parent, &Parent, &Parent, Nested}) {
            auto* button = new TRadioButton(nullptr);
            button->setParent(parent);
            button->OnClick = [this](TObject* sender) { Clicks.push_back(sender); };
            Buttons.push_back(button);
        }
    }
    ~RadioButtons() override
    {
        // Runs before the members are destroyed, so each button leaves its parent here and Parent
        // does not delete it a second time.
        for (TRadioButton* button : Buttons)
            delete button;
    }
    std::vector<bool> Checked() const
    {
        std::vector<bool> checked;
        for (TRadioButton* button : Buttons)
            checked.push_back(button->Checked());
        return checked;
    }

    QWidget Parent;
    // Needs Parent constructed first, so it has to stay declared after it. Parent owns and deletes
    // this widget.
    QWidget* Nested = new QWidget(&Parent);
    std::vector<TRadioButton*> Buttons;
    std::vector<TObject*> Clicks;
};

} // namespace

TEST_F(RadioButtons, CheckingOneTurnsOffTheOthersOfItsParent)
{
    Buttons[3]->SetChecked(true);
    Buttons[0]->SetChecked(true);
    Buttons[1]->SetChecked(true);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false, true}));
    Parent.show();
    SendClick(Buttons[2], QPoint(6, 8));
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, true, true}));
    // Each became checked once; nothing fired for the buttons turned off.
    EXPECT_EQ(Clicks, (std::vector<TObject*>{Buttons[3], Buttons[0], Buttons[1], Buttons[2]}));
}

TEST_F(RadioButtons, ACheckedButtonStaysCheckedWhenClickedAndGoesOffOnlyByCode)
{
    Buttons[0]->SetChecked(true);
    // Forgets the event of the set-up line, so that anything recorded from here on comes from the
    // calls under test.
    Clicks.clear();
    Buttons[0]->click();
    Buttons[0]->SetChecked(true);
    EXPECT_TRUE(Buttons[0]->Checked());
    EXPECT_TRUE(Clicks.empty());

    Buttons[0]->SetChecked(false);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, false, false, false}));
    EXPECT_TRUE(Clicks.empty());
    // Still exclusive afterwards.
    Buttons[0]->SetChecked(true);
    Buttons[1]->SetChecked(true);
    EXPECT_EQ(Checked(), (std::vector<bool>{false, true, false, false}));
}

TEST_F(RadioButtons, TheArrowKeysCheckTheNextEnabledButtonOfTheParent)
{
    Buttons[0]->SetChecked(true);
    Buttons[3]->SetChecked(true);
    Buttons[1]->setEnabled(false);
    Parent.show();
    Buttons[0]->setFocus();
    struct TCase {
        int Key;
        // Index in Buttons of the button that should have the focus and be checked after the key.
        size_t Checked;
    };
    // Each key starts from where the last one led. Down goes from 0 past the disabled 1 to 2,
    // Right wraps from 2 to 0, Up wraps back to 2 and Left passes 1 again to reach 0.
    for (const TCase& c : {TCase{Qt::Key_Down, 2}, TCase{Qt::Key_Right, 0}, TCase{Qt::Key_Up, 2}, TCase{Qt::Key_Left, 0}}) {
        SendKey(Parent.focusWidget(), c.Key);
        EXPECT_EQ(Parent.focusWidget(), Buttons[c.Checked]) << c.Key;
        EXPECT_TRUE(Buttons[c.Checked]->Checked()) << c.Key;
    }
    EXPECT_TRUE(Buttons[3]->Checked());
    // Only the checked button of a parent is reached by the tab key.
    EXPECT_EQ(Buttons[0]->focusPolicy(), Qt::StrongFocus);
    // Button 0 is the checked one after the last key, so button 2 can take the focus by click but
    // not by tab.
    EXPECT_EQ(Buttons[2]->focusPolicy(), Qt::ClickFocus);
}
