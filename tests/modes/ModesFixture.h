#pragma once

#include "engine/resources/Resources.h"
#include "modes/GameMode.h"
#include "race/racers/Racer.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"
#include "race/types/RaceTypeFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace modes_test {

// A game mode that records its abstract steps.
class ProbeMode : public Module::Core::GameMode {
public:
    std::string ModeEventLocation() const override { return "probe"; }
    bool IsCareerGameMode() const override { return career; }

    // Runs the mode with the race type as its current one.
    void Run(Module::Core::GameType* type) { currentGameTypeSettings.type = type; }

    std::vector<std::string> steps;
    bool career = false;

protected:
    void OnCreated() override { steps.push_back("created"); }
    void OnLevelLoaded() override { steps.push_back("loaded"); }
    void OnCountDown() override { steps.push_back("countdown"); }
    void OnStart() override { steps.push_back("start"); }
    void OnFinish() override { steps.push_back("finish"); }
    void ShowFinishUI() override { steps.push_back("finish ui"); }
    void SetGameRewards() override { steps.push_back("rewards"); }
};

// A racer that records what the mode asks of it.
class RecordingRacer : public Module::Core::Racer {
public:
    void PrepareForGame(const Module::Core::SpawnPlace&) override {}
    void CreateCar(engine::Transform*) override {}
    void SetPaused(bool paused, bool, Callback<> onSmoothPauseComplete) override {
        pausedAs = paused;
        pauseCallback = std::move(onSmoothPauseComplete);
    }
    void Destroy() override { ++destroyed; }

    std::optional<bool> pausedAs;
    Callback<> pauseCallback;
    int destroyed = 0;
};

// The race type fixture with a probe mode made current.
class ModesFixture : public race_test::RaceTypeFixture {
protected:
    void SetUp() override {
        RaceTypeFixture::SetUp();
        Module::Core::GameMode::current = &mode;
    }

    static Module::Core::GameType& Type(const char* name) { return *Module::Core::GameTypeAssets::Load(name); }

    ProbeMode mode;
};

} // namespace modes_test
