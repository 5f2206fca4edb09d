#pragma once

#include "cars/controller/CarController.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/time/GameFrame.h"
#include "modes/TestGameMode.h"
#include "presentation/cameras/CarFollowCamera.h"
#include "presentation/cameras/GameCamera.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"
#include "tools/race/GameRaceFixture.h"
#include "ui/widgets/UIRootAspect.h"

#include <gtest/gtest.h>

#include <string>

namespace presentation_test {

using Module::Cameras::CarFollowCamera;
using Module::Cameras::GameCamera;
using Module::Core::Phase;

// A booted game with a game manager, the developers' mode on the championship race type, the player's car from the car
// template and, once Rig() is called, the race camera rig from its template, on a screen of the aspect class chosen.
class RigFixture : public tools_test::FreshGame<> {
protected:
    using Aspect = UIRootAspect::AspectRatio;

    void SetUp() override {
        FreshGame::SetUp();
        SetAspect(Aspect::R_18_9);
        type = Module::Core::GameTypeAssets::Load("GameType_Championship");
        Run(*type);
        Module::Core::GameManager::Init();
    }

    void TearDown() override {
        Module::Core::GameMode::current = nullptr;
        FreshGame::TearDown();
    }

    // A fresh game again, for a test's next case.
    void Restart() {
        TearDown();
        car = nullptr;
        camera = nullptr;
        SetUp();
    }

    // The developers' mode runs the race type.
    static void Run(Module::Core::GameType& raceType) {
        Module::Core::TestGameMode::Create().currentGameTypeSettings.type = &raceType;
    }

    static void SetAspect(Aspect aspect) {
        UIRootAspect::aspectRatio = aspect;
        UIRootAspect::ready = true;
    }

    // The player's car, standing at the origin heading along +z.
    Module::Cars::CarController& Car() {
        if (!car) {
            engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load("prefab_Car_Template"));
            car = object.GetComponent<Module::Cars::CarController>();
            Module::Core::RacerPlayer::Current().controller = car.Get();
        }
        return *car;
    }

    GameCamera& Rig() {
        if (!camera) {
            engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load("prefab_RaceCameraRig"));
            camera = object.GetComponent<GameCamera>();
        }
        return *camera;
    }
    CarFollowCamera& Follow() { return *Rig().GetSceneObject().GetComponent<CarFollowCamera>(); }
    engine::Camera& Lens() { return *Rig().cam; }

    // The game manager moves to the phase and raises it.
    static void Phase(Module::Core::Phase phase) {
        Module::Core::GameManager::Self()->phase = phase;
        Module::Core::GameManager::OnGamePhaseChanged.Invoke(phase);
    }

    // The rig bound to the car: the game manager in a race phase, the car made, a frame run.
    GameCamera& BoundRig() {
        Module::Core::GameManager::Self()->phase = Phase::MODE_CREATED;
        Car();
        GameCamera& rig = Rig();
        engine::GameFrame::Run(2);
        return rig;
    }

    static void RunSeconds(float seconds) { engine::GameFrame::Run(engine::GameFrame::In(seconds)); }

    Module::Core::GameType* type = nullptr;
    engine::Ref<Module::Cars::CarController> car;
    engine::Ref<GameCamera> camera;
};

} // namespace presentation_test
