#pragma once

#include "cars/controller/CarController.h"
#include "cars/modules/TurboModule.h"
#include "cars/race/CarRacer.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/GameFrame.h"
#include "presentation/sound/CarSound.h"
#include "presentation/sound/Sound.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace sound_test {

// A booted game with effects on and a car from the car template carrying a sound set from a template; the car's
// sound module takes the set over. Headless, the audio is the null device: the tests read the sources themselves.
class SoundFixture : public tools_test::FreshGame<> {
protected:
    static constexpr float Frame = engine::GameFrame::Seconds();

    void SetUp() override {
        FreshGame::SetUp();
        PlayerDB::Settings().sfx = true;
    }

    Module::Cars::CarController& MakeCar(const char* setTemplate, bool player, int upgradeLevel = 0,
                                         bool withTurbo = false) {
        engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load("prefab_Car_Template"));
        Module::Cars::CarController& car = *object.GetComponent<Module::Cars::CarController>();
        car.SetIsPlayer(player);
        racer = std::make_unique<Module::Core::CarRacer>();
        racer->carUpgradeLevel = upgradeLevel;
        car.SetRacerData(racer.get());
        if (withTurbo) {
            car.turbo = std::make_unique<Module::Cars::TurboModule>();
        }
        engine::Instantiate(*engine::Prefab::Load(setTemplate), &car.GetTransform());
        Sound(car).Initialize(&car);
        Sound(car).SetEnabled(PlayerDB::Settings().sfx);
        return car;
    }

    static Module::Audio::Sound& Sound(Module::Cars::CarController& car) {
        return static_cast<Module::Audio::Sound&>(*car.sound);
    }
    template <typename Set> static Set& SetOf(Module::Cars::CarController& car) {
        return static_cast<Set&>(*Sound(car).soundModule);
    }
    static void RunSeconds(float seconds) { engine::GameFrame::Run(std::max(1, engine::GameFrame::In(seconds))); }

    std::unique_ptr<Module::Core::CarRacer> racer;
};

} // namespace sound_test
