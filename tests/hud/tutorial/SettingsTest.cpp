/*
 * Checks the tutorial settings from two sides: the shared instance filled from the game's content,
 * and a local object filled from a short JSON text. The first side depends on the authored
 * recordings loading; the second shows what is left when keys are absent or name nothing.
 */
#include "hud/tutorial/Settings.h"

#include "engine/core/Json.h"
#include "race/flow/ChapterVariant.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace hud_test {
namespace {

using Module::Tutorial::Settings;

class TutorialSettingsTest : public testing_support::EngineTest {};

TEST_F(TutorialSettingsTest, TheContentNamesTheTrackTheCarsAndTwoRecordingsLongEnoughForTheFilmAndTheHandOver) {
    const Settings& settings = Settings::Instance();
    ASSERT_NE(settings.Chapter(), nullptr);
    EXPECT_EQ(settings.Chapter()->id, 1100);
    EXPECT_EQ(settings.playerCar, 30001);
    EXPECT_EQ(settings.rivalCar, 30002);
    for (const Module::Replay::SnapshotSequence* recording :
         {settings.playerSnaphots.Get(), settings.rivalSnapshots.Get()}) {
        // Stops the test before a recording that did not load is dereferenced below.
        ASSERT_NE(recording, nullptr);
        EXPECT_EQ(recording->snapshots.size(), recording->times.size());
        EXPECT_GT(recording->times.back(), 39.0f);
        EXPECT_FLOAT_EQ(recording->times.front(), 0.1f);
    }
    EXPECT_NE(settings.playerSnaphots->snapshots.front().position, settings.rivalSnapshots->snapshots.front().position)
        << "two places on the grid";
}

TEST_F(TutorialSettingsTest, TheTwoTextsHaveTheirDefaultsAndAMissingRecordingLeavesNone) {
    Settings settings;
    // The text names an unknown recording and leaves out the rival's, the chapter and both
    // messages. Deserialize must still succeed, so neither kind of gap rejects the whole record.
    const std::optional<engine::Json> data = engine::ParseJson(
        R"({"playerSnaphots": "NoSuchRecording", "welcomeMessages": [{"msg": "Host.A", "hold": 2.5}]})");
    ASSERT_TRUE(data);
    ASSERT_TRUE(settings.Deserialize(*data));
    EXPECT_EQ(settings.settingsMsg, "Use Pause menu to change the control settings");
    EXPECT_EQ(settings.turboButtonMsg, "Turbo Button");
    EXPECT_FALSE(settings.playerSnaphots);
    EXPECT_FALSE(settings.rivalSnapshots);
    EXPECT_EQ(settings.Chapter(), nullptr);
    ASSERT_EQ(settings.welcomeMessages.size(), 1u);
    EXPECT_EQ(settings.welcomeMessages[0].msg, "Host.A");
    EXPECT_FLOAT_EQ(settings.welcomeMessages[0].hold, 2.5f);
    // The entry has no delay key, so the field keeps 0 while hold takes its 2.5.
    EXPECT_FLOAT_EQ(settings.welcomeMessages[0].delay, 0.0f);
}

} // namespace
} // namespace hud_test
