/*
 * Checks which messages explain a race type in a given mode, and what the overlay does with them.
 * Explaining sets the race type and the kind of mode, then Explain picks the messages and marks
 * them as seen in the player's misc data, so a repeated call moves on to the next stage or returns
 * an empty list. StartTutorial acts on the same choice: it stops the game for an explanation, or
 * calls back at once when there is none.
 */
#include "hud/tutorial/GameTypeTutorialMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "modes/ModesFixture.h"
#include "race/types/GameTypeAssets.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace hud_test {
namespace {

using Module::Tutorial::GameTypeTutorialMenu;
using Message = GameTypeTutorialMenu::Message;

// The probe mode as the career, the events or another mode.
class ExplainedMode : public modes_test::ProbeMode {
public:
    // The answer comes from a plain field so that one mode object can change its kind between
    // cases.
    bool IsEventsGameMode() const override { return events; }
    bool events = false;
};

class GameTypeTutorialMenuTest : public race_test::RaceTypeFixture {
protected:
    void SetUp() override {
        RaceTypeFixture::SetUp();
        // Explain takes no arguments and finds the mode through this pointer. While it is null
        // there is nothing to say, whatever the race type.
        Module::Core::GameMode::current = &mode;
        // The colour markup splits the name on purpose: only when it is removed does the text
        // contain "Rita".
        PlayerDB::User().SetUsername("Ri[ff0000]ta");
    }
    void Explaining(const char* type, bool career = false, bool events = false) {
        // A null type runs the mode without a race type, which is the case that has no
        // explanation.
        mode.Run(type ? Module::Core::GameTypeAssets::Load(type) : nullptr);
        mode.career = career;
        mode.events = events;
    }
    // Keeps only the texts, so that a whole list can be compared without spelling out hold times
    // and raw marks.
    static std::vector<std::string> Texts(const std::vector<Message>& messages) {
        std::vector<std::string> texts;
        for (const Message& message : messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    ExplainedMode mode;
};

TEST_F(GameTypeTutorialMenuTest, TheCareerRallycrossIsExplainedThreeWaysByItsTwoFlags) {
    Explaining("GameType_Rallycross", true);
    PlayerMiscData& misc = PlayerDB::Misc();
    // Nothing is reset between the three calls. Each one finds the flags left by the calls before
    // it, which is what moves the explanation on.
    auto first = GameTypeTutorialMenu::Explain();
    ASSERT_TRUE(first);
    EXPECT_EQ(Texts(*first), (std::vector<std::string>{"Host.RX_m1", "Host.Career_RX_r1_m2"}));
    EXPECT_TRUE(misc.tutorial_CareerRX1);

    auto second = GameTypeTutorialMenu::Explain();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->size(), 1u);
    // This message is raw because it is composed text containing the player's name, where the
    // first call returned keys.
    EXPECT_TRUE((*second)[0].raw);
    EXPECT_FLOAT_EQ((*second)[0].hold, 7.0f);
    EXPECT_NE((*second)[0].text.find("Rita"), std::string::npos) << (*second)[0].text;
    EXPECT_EQ((*second)[0].text.find("[ff0000]"), std::string::npos) << "the name's own markup is taken out";
    EXPECT_NE((*second)[0].text.find("the opponent"), std::string::npos) << (*second)[0].text;
    EXPECT_TRUE(misc.tutorial_CareerRX2);

    auto later = GameTypeTutorialMenu::Explain();
    ASSERT_TRUE(later);
    EXPECT_EQ(Texts(*later), (std::vector<std::string>{"Host.Career_RX_r3"}));
    EXPECT_TRUE(misc.tutorial_CareerRX3);
}

TEST_F(GameTypeTutorialMenuTest, EachCaseSaysItsMessagesOrNothing) {
    struct Case {
        const char* type;
        bool career;
        bool events;
        std::vector<std::string> texts;
        // A pointer to member lets a row name the field that must be set afterwards; it is null
        // where no messages are expected.
        bool PlayerMiscData::*flag;
    };
    // The order of the rows matters because the misc data lives on through the loop. The first
    // career endurance row sets tutorial_CareerEndurance1, so the next one gets the follow-up
    // message and sets tutorial_CareerEndurance2, and the third has nothing left to say.
    const std::vector<Case> cases = {
        {"GameType_Championship",
         false,
         false,
         {"Host.Championship1", "Host.Championship2"},
         &PlayerMiscData::tutorialChampMode},
        {"GameType_Rallycross", false, true, {"Host.RX_m1", "Host.Ev_RX_m2"}, &PlayerMiscData::tutorial_EventsRX},
        {"GameType_Rallycross", false, false, {}, nullptr},
        {"GameType_Endurance",
         false,
         true,
         {"Host.Endurance_m1", "Host.Ev_Endurance_m2"},
         &PlayerMiscData::tutorial_EventsEndurance},
        {"GameType_Endurance",
         true,
         false,
         {"Host.Endurance_m1", "Host.Career_Endurance_m2"},
         &PlayerMiscData::tutorial_CareerEndurance1},
        {"GameType_Endurance", true, false, {"Host.Career_RX_r3"}, &PlayerMiscData::tutorial_CareerEndurance2},
        {"GameType_Endurance", true, false, {}, nullptr},
        {"GameType_Endurance", false, false, {}, nullptr},
    };
    for (const Case& c : cases) {
        Explaining(c.type, c.career, c.events);
        const auto messages = GameTypeTutorialMenu::Explain();
        ASSERT_TRUE(messages) << c.type;
        EXPECT_EQ(Texts(*messages), c.texts) << c.type << (c.career ? " career" : "") << (c.events ? " events" : "");
        // A null member pointer must not be applied to the object, so rows without a flag skip
        // this check.
        if (c.flag) {
            EXPECT_TRUE(PlayerDB::Misc().*c.flag) << c.type;
        }
    }
}

TEST_F(GameTypeTutorialMenuTest, AVersusRaceIsExplainedOnceInEachModeKind) {
    // Each kind of mode has its own flag. With a shared one, the first row would silence the other
    // two.
    for (const auto& [career, events, flag] : {std::tuple{false, false, &PlayerMiscData::tutorial_vsModeFirstRace},
                                               std::tuple{true, false, &PlayerMiscData::tutorial_CareerVS},
                                               std::tuple{false, true, &PlayerMiscData::tutorial_EventsVS}}) {
        Explaining("GameType_VS", career, events);
        const auto first = GameTypeTutorialMenu::Explain();
        ASSERT_TRUE(first);
        ASSERT_EQ(first->size(), 1u);
        EXPECT_FLOAT_EQ((*first)[0].hold, 4.0f);
        EXPECT_TRUE(PlayerDB::Misc().*flag);
        EXPECT_TRUE(GameTypeTutorialMenu::Explain()->empty()) << "the second race says nothing";
    }
}

TEST_F(GameTypeTutorialMenuTest, TheOverlayGoesAndTheCallbackRunsAtOnceWhenThereIsNothingToSay) {
    // Endurance outside the career and the events has no messages, as the table of cases above
    // also expects.
    Explaining("GameType_Endurance");
    GameTypeTutorialMenu& overlay = engine::SceneObject::Create("Overlay").AddComponent<GameTypeTutorialMenu>();
    EXPECT_EQ(GameTypeTutorialMenu::Instance(), &overlay);
    bool completed = false;
    // The callback captures a local by reference, which works because it has run by the time
    // StartTutorial returns.
    overlay.StartTutorial(true, [&completed] { completed = true; });
    EXPECT_TRUE(completed);
    // The instance is cleared at once, while the scene object is looked up only after a frame has
    // run.
    EXPECT_EQ(GameTypeTutorialMenu::Instance(), nullptr);
    RunFrames(1);
    EXPECT_EQ(engine::SceneObject::Find("Overlay"), nullptr);
}

TEST_F(GameTypeTutorialMenuTest, WithoutACurrentModeThereIsNothingToSay) {
    Module::Core::GameMode::current = nullptr;
    const auto messages = GameTypeTutorialMenu::Explain();
    // The result still holds a value here: an empty list, so this case is not treated as an
    // unknown race type.
    ASSERT_TRUE(messages);
    EXPECT_TRUE(messages->empty());
}

TEST_F(GameTypeTutorialMenuTest, TheDriftExplanationStopsTheGameForTheCountdownToRestart) {
    Explaining("GameType_Drift");
    GameTypeTutorialMenu& overlay = engine::SceneObject::Create("Overlay").AddComponent<GameTypeTutorialMenu>();
    overlay.StartTutorial(false, nullptr);
    // The game stands still as soon as StartTutorial returns. The scale is global, so the test
    // puts it back at its end.
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(PlayerDB::Misc().tutorialDriftMode);
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(GameTypeTutorialMenuTest, ARaceTypeWithoutAnExplanationLogsAndGoesOn) {
    Explaining(nullptr);
    GameTypeTutorialMenu& overlay = engine::SceneObject::Create("Overlay").AddComponent<GameTypeTutorialMenu>();
    // The capture has to exist before StartTutorial, or the message would be missed.
    testing_support::LogCapture log;
    bool completed = false;
    overlay.StartTutorial(false, [&completed] { completed = true; });
    // The text must match the logged one letter for letter.
    EXPECT_TRUE(log.Contains("Bilinmenmeyen bir tip icin tutorial"));
    // The callback runs even without an explanation, so whatever waits for the tutorial can
    // continue.
    EXPECT_TRUE(completed);
}

} // namespace
} // namespace hud_test
