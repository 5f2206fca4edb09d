/*
 * Checks how the HUD hint rules turn two counts, how often an action is required and how often its
 * hint is shown, into the answers "required" and "highlighted". The tests set the player's history
 * through PlayerDB and then ask the shared UiHudServices instance, so the stored counts must be
 * reset before each case.
 */
#include "ui/services/HudServices.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class UiHudServicesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        PlayerDB::Misc().requiredActions = {};
    }
    static RequiredAction Rule(std::int8_t requireTimes, std::uint8_t showTimes) {
        RequiredAction rule;
        rule.action = RequiredAction::Action::Race;
        rule.requireTimes = requireTimes;
        rule.showTimes = showTimes;
        return rule;
    }
    // Records the action in the player's data under the same Race action that Rule uses; with a
    // different action the counts would not apply to the rule.
    static void Shown(int times) {
        for (int i = 0; i < times; ++i) {
            PlayerDB::Misc().RequiredActionDone(static_cast<std::int32_t>(RequiredAction::Action::Race));
        }
    }
    UiHudServices& rules = UiHudServices::Current();
};

TEST_F(UiHudServicesTest, IsRequiredFollowsTheRequiredCount) {
    struct Case {
        std::int8_t requireTimes;
        int shown;
        bool required;
    };
    // Zero requires the action however often it was done, a negative count never does, and a
    // positive one does until it is reached: with 2, one time done is still required and two are
    // not.
    const Case cases[] = {{0, 5, true}, {-1, 0, false}, {2, 0, true}, {2, 1, true}, {2, 2, false}};
    for (const Case& c : cases) {
        PlayerDB::Misc().requiredActions = {};
        Shown(c.shown);
        EXPECT_EQ(rules.IsRequired(Rule(c.requireTimes, 0)), c.required)
            << int{c.requireTimes} << " required, shown " << c.shown;
    }
}

TEST_F(UiHudServicesTest, AHintIsHighlightedWhileRequiredOrShownTooFewTimes) {
    struct Case {
        std::int8_t requireTimes;
        std::uint8_t showTimes;
        int shown;
        bool highlight;
    };
    // A zero in either count keeps the highlight on for good. Otherwise the larger demand decides:
    // {1, 3} is no longer required after 2 times, but 2 is below 3, so it stays highlighted until
    // the third. With -1 only showTimes matters.
    const Case cases[] = {
        {0, 0, 9, true}, {3, 0, 9, true},  {0, 2, 9, true},  {1, 3, 0, true},
        {1, 3, 2, true}, {1, 3, 3, false}, {-1, 2, 1, true}, {-1, 2, 2, false},
    };
    for (const Case& c : cases) {
        PlayerDB::Misc().requiredActions = {};
        Shown(c.shown);
        EXPECT_EQ(rules.ShouldHighlightAction(Rule(c.requireTimes, c.showTimes)), c.highlight)
            << int{c.requireTimes} << "/" << int{c.showTimes} << " shown " << c.shown;
    }
}

TEST_F(UiHudServicesTest, DoneCountsACountedHintAndClearsTheCurrentOne) {
    const RequiredAction counted = Rule(1, 0);
    UiHudServices::SetCurrentRule(&counted);
    // One recorded completion meets requireTimes 1, so the rule also stops being required.
    rules.Done(counted);
    EXPECT_EQ(UiHudServices::CurrentRule(), nullptr);
    EXPECT_FALSE(rules.IsRequired(counted));

    const RequiredAction uncounted = Rule(0, 0);
    UiHudServices::SetCurrentRule(&uncounted);
    rules.Done(uncounted);
    EXPECT_EQ(UiHudServices::CurrentRule(), &uncounted) << "a hint without counts is never done";
}

} // namespace
