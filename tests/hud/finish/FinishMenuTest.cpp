/*
 * Puts a race into its finish phase, opens the finish menu over it with a chosen close delay and
 * lets real seconds pass. What the menu did is read from the journal, where a load of the menus
 * leaves an entry, and from the menu's own fields. A plain test beside these checks how a penalty
 * is written on a result row.
 */
#include "hud/menus/RaceMenuFixture.h"

#include "hud/finish/FinishMenu.h"
#include "hud/finish/FinishResultRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using game_manager_test::Phase;
using Module::UI::FinishMenu;

class FinishMenuTest : public race_menu_test::RaceMenuFixture {
protected:
    int MenuLoads() const {
        // Matches the beginning of an entry, so a load counts whatever follows the event's name.
        return static_cast<int>(std::count_if(journal.entries.begin(), journal.entries.end(),
                                              [](const std::string& e) { return e.rfind("event:LOAD_MENU", 0) == 0; }));
    }
    // The finish menu over a race without a game mode of its own, so without a panel.
    FinishMenu& ShowWithoutPanel(float closeDelay) {
        Enter(Phase::FINISH);
        FinishMenu::Show();
        Wait(0.1);
        FinishMenu& menu = *FinishMenu::Instance();
        menu.ShowUI(closeDelay);
        return menu;
    }
};

TEST_F(FinishMenuTest, WithoutAPanelTheMenuClosesItselfAfterTheRaceTypesDelayAndTwoAndAHalfSeconds) {
    ShowWithoutPanel(1.0f);
    EXPECT_EQ(FinishMenu::Instance()->modeUI, nullptr);
    // The delay of 1 s and the 2.5 s wait end at 3.5 s after ShowUI: nothing at 3.4 s, one load by
    // 3.6 s.
    Wait(3.4);
    EXPECT_EQ(MenuLoads(), 0);
    Wait(0.2);
    EXPECT_EQ(MenuLoads(), 1) << "the race still returns to the menus";
}

TEST_F(FinishMenuTest, CloseActsOnceHoweverOftenItIsAsked) {
    FinishMenu& menu = ShowWithoutPanel(0.0f);
    Wait(1.0);
    menu.Close();
    Wait(1.0);
    menu.Close();
    // The delay began at 0, so after one Close it equals CloseWait exactly; a second growth would
    // show here.
    EXPECT_FLOAT_EQ(menu.closeDelay, FinishMenu::CloseWait) << "the wait grew once";
    Wait(4.0);
    EXPECT_EQ(MenuLoads(), 1);
}

TEST_F(FinishMenuTest, TheBackKeyDoesNothing) {
    FinishMenu& menu = ShowWithoutPanel(5.0f);
    menu.OnBackPressed();
    Wait(0.5);
    EXPECT_NE(FinishMenu::Instance(), nullptr);
}

TEST(FinishResultRowTest, APenaltyShowsItsSecondsInTheFloatsShortestForm) {
    EXPECT_EQ(Module::UI::FinishResultRow::PenaltyText(1.5f), "-1.5s");
    EXPECT_EQ(Module::UI::FinishResultRow::PenaltyText(2.0f), "-2s");
    EXPECT_EQ(Module::UI::FinishResultRow::PenaltyText(0.25f), "-0.25s");
}

} // namespace
