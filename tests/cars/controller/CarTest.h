#pragma once

#include "cars/CarsComponents.h"
#include "cars/controller/CarController.h"
#include "cars/controller/CarControllerProbe.h"
#include "cars/race/CarRacer.h"
#include "cars/race/TrackView.h"
#include "cars/services/GameManagerServices.h"
#include "cars/services/GameModeServices.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "foundation/input/InputManager.h"
#include "race/RaceComponents.h"
#include "support/EngineTest.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace cars_test {

// The game manager's phase as a race would set it; no phase means no game manager.
class FakeGameManager : public Module::Core::GameManagerServices {
public:
    std::optional<Module::Core::Phase> phase;
    std::optional<Module::Core::Phase> GamePhase() override { return phase; }
    // Moves to the phase and raises the phase event, as the game manager does.
    void SetPhase(Module::Core::Phase value) {
        phase = value;
        OnGamePhaseChanged.Invoke(value);
    }
};

// The current game mode's answers, set by each test.
class FakeGameMode : public Module::Core::GameModeServices {
public:
    bool exists = true;
    bool tutorial = false;
    bool rallycross = false;
    bool driftType = false;
    bool driftModule = false;
    bool hiSpeedModule = false;
    bool turboModule = false;
    float lapTimer = 0.0f;
    Module::Cars::IntroMode introMode = Module::Cars::IntroMode::StartLine;

    bool Exists() override { return exists; }
    float LapTimer() override { return lapTimer; }
    bool IsTutorial() override { return tutorial; }
    bool IsRallycrossGameType() override { return rallycross; }
    bool IsDriftType() override { return driftType; }
    bool DriftModuleEnabled() override { return driftModule; }
    bool HiSpeedModuleEnabled() override { return hiSpeedModule; }
    bool TurboModuleEnabled() override { return turboModule; }
    Module::Cars::IntroMode CarIntroMode() override { return introMode; }
};

// The cars' components, and the race core's that the test scenes carry (their track settings).
inline void RegisterComponents() {
    Module::Cars::RegisterCarsComponents();
    Module::Core::RegisterRaceComponents();
}

// The loaded track's view as a copy the test may change, in force from now on; an empty track's without one.
inline Module::Cars::TrackView& EditTrack() {
    const Module::Cars::TrackView* current = Module::Cars::TrackView::Current();
    auto copy = std::make_shared<Module::Cars::TrackView>(current ? *current : Module::Cars::TrackView{});
    Module::Cars::TrackView::Publish(copy);
    return *copy;
}

// A booted engine on the flat test ground, with the race core's and the game modes' answers under the test's
// control and the input layer fresh.
class CarTest : public testing_support::EngineTest {
protected:
    static constexpr const char* Template = "prefab_Car_Template";

    void SetUp() override {
        EngineTest::SetUp();
        RegisterComponents();
        InputManager::ResetState();
        ASSERT_TRUE(engine::SceneManager::LoadScene("TestGround"));
    }

    void TearDown() override {
        Module::Cars::CarController::OnHalfPathComplete.Clear();
        Module::Core::CarRacer::player = nullptr;
        InputManager::ResetState();
        EngineTest::TearDown();
    }

    // The car template, built at the pose given.
    static Module::Cars::CarController& SpawnCar(const engine::Vector3& position = {0, 0.6f, 0},
                                                 const engine::Quaternion& rotation = engine::Quaternion::Identity()) {
        const engine::Prefab* prefab = engine::Prefab::Load(Template);
        EXPECT_NE(prefab, nullptr);
        engine::SceneObject& car = engine::Instantiate(*prefab, position, rotation);
        return *car.GetComponent<Module::Cars::CarController>();
    }

    // A car model from data, for models that lack parts.
    static Module::Cars::CarController& SpawnModel(const char* data) {
        auto parsed = engine::ParseJson(data);
        EXPECT_TRUE(parsed);
        engine::SceneObject& car = engine::InstantiateData(*parsed, nullptr, nullptr);
        return *car.GetComponent<Module::Cars::CarController>();
    }

    FakeGameManager gameManager;
    FakeGameMode gameMode;

private:
    testing_support::ScopedService<Module::Core::GameManagerServices> installedManager{gameManager};
    testing_support::ScopedService<Module::Core::GameModeServices> installedMode{gameMode};
};

} // namespace cars_test
