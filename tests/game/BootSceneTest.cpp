/*
 * Boots the game, loads scene 0 and runs frames until the menu scene is up, then checks that the
 * game manager went through the first launch into preparing the tutorial.
 */
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/time/GameFrame.h"
#include "game/BootGame.h"
#include "race/flow/GameManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using Module::Core::GameManager;
using Module::Core::Phase;

TEST(BootSceneTest, TheGameBootsThroughTheBootSceneIntoTheMenuSceneAndTakesTheTutorialRoadFromTheFirstLaunch) {
    BootGame();
    // Starts after the boot, so the error count covers only the scene loading and the frames.
    testing_support::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    engine::GameFrame::Run(30);

    const GameManager* manager = GameManager::Self();
    ASSERT_NE(manager, nullptr);
    // A new player has not begun the tutorial: its race is being prepared.
    EXPECT_EQ(manager->phase, Phase::PREPARE_TUTORIAL);
    EXPECT_TRUE(GameManager::InMainMenuScene());
    EXPECT_EQ(manager->GetSceneObject().Name(), GameManager::ADDRESS);
    // The manager's phase shows only where it ended; these two lines prove the steps it took to
    // get there.
    EXPECT_TRUE(log.Contains("Game phase NOT_SET -> FIRST_LAUNCH"));
    EXPECT_TRUE(log.Contains("Game phase FIRST_LAUNCH -> PREPARE_TUTORIAL"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ShutdownGame();
}

} // namespace
