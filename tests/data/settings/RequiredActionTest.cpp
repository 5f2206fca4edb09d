/*
 * Checks when a required action must still be done, when its hint is highlighted and when doing it
 * is counted. A rule holds only its limits; the doings are counted per action in the saved misc
 * data of PlayerDB. The tests therefore set that shared count first and then ask the rule.
 */
#include "data/settings/RequiredAction.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

class RequiredActionRulesTest : public testing_support::EngineTest {
protected:
    // The counts live in the static PlayerDB, so they are emptied to keep one test's doings out of
    // the next.
    void SetUp() override {
        EngineTest::SetUp();
        PlayerDB::Misc().requiredActions = {};
    }
    // The action is Race throughout, the same one DoneBefore and Count use; with another, the rule
    // would not see the prepared count.
    static RequiredAction Rule(std::int8_t requireTimes, std::uint8_t showTimes) {
        RequiredAction rule;
        rule.action = RequiredAction::Action::Race;
        rule.requireTimes = requireTimes;
        rule.showTimes = showTimes;
        return rule;
    }
    // Empties the counts first, so the given number is the total and not an addition to earlier
    // doings.
    static void DoneBefore(int times) {
        PlayerDB::Misc().requiredActions = {};
        for (int i = 0; i < times; ++i) {
            PlayerDB::Misc().RequiredActionDone(static_cast<std::int32_t>(RequiredAction::Action::Race));
        }
    }
    // An action that was not done yet has no entry, which reads as 0.
    static int Count() {
        const std::uint8_t* count =
            PlayerDB::Misc().requiredActions.Find(static_cast<std::int32_t>(RequiredAction::Action::Race));
        return count ? *count : 0;
    }
};

TEST_F(RequiredActionRulesTest, ARuleIsRequiredOnceAndHighlightedAlwaysUnlessItsDataSaysOtherwise) {
    const RequiredAction rule;
    EXPECT_EQ(rule.requireTimes, 1);
    EXPECT_EQ(rule.showTimes, 0);
}

// Each rule's answers after the action was done 0, 1, 2 and 3 times ('T' true, 'F' false), and whether Done counts.
TEST_F(RequiredActionRulesTest, TheAnswersFollowBothCountsAndTheSavedDoings) {
    struct Case {
        std::int8_t requireTimes;
        std::uint8_t showTimes;
        std::string required;
        std::string highlighted;
        bool counted;
    };
    // A negative requireTimes requires nothing, 0 requires always, and a positive one requires
    // until the count reaches it. A showTimes of 0 highlights always, another value until the
    // count reaches it or for as long as the action is required. So {2, 3} is required after 0 and
    // 1 doings and highlighted after 0, 1 and 2.
    const Case cases[] = {
        {-1, 0, "FFFF", "TTTT", false}, {-1, 3, "FFFF", "TTTF", true}, {0, 0, "TTTT", "TTTT", false},
        {0, 3, "TTTT", "TTTT", true},   {1, 0, "TFFF", "TTTT", true},  {1, 3, "TFFF", "TTTF", true},
        {2, 0, "TTFF", "TTTT", true},   {2, 3, "TTFF", "TTTF", true},
    };
    for (const Case& c : cases) {
        const RequiredAction rule = Rule(c.requireTimes, c.showTimes);
        for (int done = 0; done < 4; ++done) {
            DoneBefore(done);
            EXPECT_EQ(rule.IsRequired(), c.required[done] == 'T')
                << int{c.requireTimes} << "/" << int{c.showTimes} << " done " << done;
            EXPECT_EQ(rule.ShouldHighlightAction(), c.highlighted[done] == 'T')
                << int{c.requireTimes} << "/" << int{c.showTimes} << " done " << done;
        }
        DoneBefore(0);
        // Done clears current only when it counts the doing; {-1, 0} and {0, 0} have no limit to
        // count towards and leave both untouched.
        RequiredAction::current = &rule;
        rule.Done();
        EXPECT_EQ(Count(), c.counted ? 1 : 0) << int{c.requireTimes} << "/" << int{c.showTimes};
        EXPECT_EQ(RequiredAction::current, c.counted ? nullptr : &rule) << "a rule without counts is never done";
    }
}

TEST_F(RequiredActionRulesTest, IsRequiredFollowsTheRequiredCount) {
    struct Case {
        std::int8_t requireTimes;
        int shown;
        bool required;
    };
    const Case cases[] = {{0, 5, true}, {-1, 0, false}, {2, 0, true}, {2, 1, true}, {2, 2, false}};
    for (const Case& c : cases) {
        DoneBefore(c.shown);
        EXPECT_EQ(Rule(c.requireTimes, 0).IsRequired(), c.required)
            << int{c.requireTimes} << " required, shown " << c.shown;
    }
}

TEST_F(RequiredActionRulesTest, AHintIsHighlightedWhileRequiredOrShownTooFewTimes) {
    struct Case {
        std::int8_t requireTimes;
        std::uint8_t showTimes;
        int shown;
        bool highlight;
    };
    // {0, 2, 9} is past its two showings but still required, so it stays highlighted; {1, 3, 3} is
    // neither required nor short of showings.
    const Case cases[] = {
        {0, 0, 9, true}, {3, 0, 9, true},  {0, 2, 9, true},  {1, 3, 0, true},
        {1, 3, 2, true}, {1, 3, 3, false}, {-1, 2, 1, true}, {-1, 2, 2, false},
    };
    for (const Case& c : cases) {
        DoneBefore(c.shown);
        EXPECT_EQ(Rule(c.requireTimes, c.showTimes).ShouldHighlightAction(), c.highlight)
            << int{c.requireTimes} << "/" << int{c.showTimes} << " shown " << c.shown;
    }
}

TEST_F(RequiredActionRulesTest, TheCountStopsAt255InsteadOfWrappingBackToRequired) {
    DoneBefore(255);
    EXPECT_EQ(Count(), 255);
    const RequiredAction rule = Rule(100, 0);
    // The count is 8 bits wide: one more doing would wrap 255 to 0, and 0 is below 100, so the
    // action would be required again.
    rule.Done();
    EXPECT_EQ(Count(), 255);
    EXPECT_FALSE(rule.IsRequired());
}

} // namespace
