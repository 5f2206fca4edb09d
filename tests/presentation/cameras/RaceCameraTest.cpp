/*
 * Runs a whole championship race through the race core, without the camera fixture, and records
 * the order of the director's shots. The camera is sampled after each step, first until the race
 * finishes and then through the finish shot, and the list must match the expected order exactly.
 */
#include "engine/time/GameFrame.h"
#include "engine/tween/TweenSelector.h"
#include "engine/tween/Tweens.h"
#include "hud/finish/FinishMenu.h"
#include "presentation/cameras/GameCamera.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {
namespace {

using Module::Cameras::GameCamera;
using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Cars::RaceTypeKind;
using CamState = GameCamera::CamState;

class RaceCameraTest : public tools_test::FreshGame<> {};

TEST_F(RaceCameraTest, AChampionshipThroughTheRaceCoreIsShownFromTheIntroToTheGameOver) {
    GameRaceSetup setup;
    setup.type = RaceTypeKind::Championship;
    setup.track = "VellmarRidge";
    GameRace race;
    std::string error;
    ASSERT_TRUE(race.Start(setup, error)) << error;
    std::vector<CamState> states = {CamState::None};
    // Adds a state only when it differs from the last one, and skips steps in which no camera
    // exists. A state that came and went within one step would not be recorded.
    const auto follow = [&states] {
        if (const GameCamera* camera = GameCamera::Instance(); camera != nullptr && camera->camState != states.back()) {
            states.push_back(camera->camState);
        }
    };
    // The limit of 600 seconds turns a race that never ends into a failed assertion instead of an
    // endless loop.
    while (!race.Finished() && race.Time() < 600.0f) {
        race.Step();
        follow();
    }
    ASSERT_TRUE(race.Finished());
    // Seven seconds cover the finish shot, which gives way to the game over after six and a half.
    for (int frame = 0; frame < engine::GameFrame::In(7.0f); ++frame) {
        // The finish menu's wait is held, so the race scene stays for the whole finish shot.
        if (const Module::UI::FinishMenu* menu = Module::UI::FinishMenu::Instance()) {
            engine::Tweens::Kill(engine::TweenSelector(*menu));
        }
        race.Step();
        follow();
    }
    EXPECT_EQ(states,
              (std::vector{CamState::None, CamState::Intro, CamState::Game, CamState::Finish, CamState::GameOver}));
}

} // namespace
} // namespace presentation_test
