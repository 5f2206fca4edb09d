/*
 * Starts a scripted drive, puts the camera rig and the HUD on it, runs one second of game frames
 * and then checks what the in-game menu shows and which race-only parts it lacks.
 */
#include "tools/DriveHud.h"

#include "cars/controller/CarController.h"
#include "engine/time/GameFrame.h"
#include "hud/ingame/IngameMenu.h"
#include "hud/ingame/Speedometer.h"
#include "tools/DriveCameraRig.h"
#include "tools/DriveSession.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Module::UI::IngameMenu;

using DriveHudTest = tools_test::FreshGame<>;

TEST_F(DriveHudTest, TheHudShowsOverTheDrivesFirstCarAtOnceWithoutARaceTypesPanelOrAStartGauge) {
    Module::Cars::DriveSession session;
    Module::Cars::DriveSetup setup;
    std::string error;
    ASSERT_TRUE(Module::Cars::DriveScript::Parse("0 1 0 0\n", setup.script, error)) << error;
    ASSERT_TRUE(session.Start(setup, error)) << error;
    // The rig takes the session's first car, so it can be built only after Start has succeeded.
    // Rig and HUD are declared after the session and are therefore destroyed before it.
    const Module::Cars::DriveCameraRig rig(session.Car(0), std::nullopt, std::nullopt);
    const Module::Cars::DriveHud hud;
    session.RunFrames(engine::GameFrame::In(1.0f));

    const IngameMenu* menu = IngameMenu::Instance();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->car.Get(), &session.Car(0));
    EXPECT_FLOAT_EQ(menu->HudAlpha(), 1.0f) << "shown without a start to wait for";
    EXPECT_EQ(menu->modeUI, nullptr) << "no race type's panel";
    EXPECT_EQ(menu->manualRev.Get(), nullptr) << "no start gauge";
    EXPECT_NE(menu->speedometer.Get(), nullptr);
    EXPECT_NE(menu->activeScheme.Get(), nullptr) << "the player's control scheme";
}

} // namespace
