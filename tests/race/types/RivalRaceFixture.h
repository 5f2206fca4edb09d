#pragma once

#include "ProgressCar.h"
#include "RaceTypeFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIRoot.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerRival.h"

#include <memory>
#include <vector>

namespace race_test {

// The game mode of a race against rivals: its kind, race index and lowest winning rank.
class RivalMode : public TypeMode {
public:
    bool IsCareerGameMode() const override { return career; }
    bool IsEventsGameMode() const override { return events; }
    bool IsVSGameMode() const override { return versus; }
    int RaceIndex() const override { return index; }
    int GetMinWinRank() const override { return minWinRank; }

    bool career = false;
    bool events = false;
    bool versus = false;
    int index = 0;
    int minWinRank = 1;
};

// A race type against rivals in a running game manager, with the player and rivals on cars that report progress.
class RivalRaceFixture : public RaceTypeFixture {
protected:
    void SetUp() override {
        RaceTypeFixture::SetUp();
        Module::Core::RaceModeSeam::current = &rivalMode;
        engine::SceneObject& object = engine::SceneObject::Create("GameManager");
        engine::SceneObject& root = engine::SceneObject::Create("UI Root");
        root.GetTransform().SetParent(&object.GetTransform(), false);
        root.AddComponent<engine::UIRoot>();
        manager = &object.AddComponent<Module::Core::GameManager>();
        RunFrames(1);
        Module::Core::GameManager::OnGamePhaseChanged.Add(
            this, [this](Module::Core::Phase phase) { phases.push_back(phase); });
    }
    void TearDown() override {
        Module::Core::RaceModeSeam::current = nullptr;
        RaceTypeFixture::TearDown();
    }

    void Race(Module::Core::GameType& type) {
        RaceTypeFixture::Race(type);
        rivalMode.type = &type;
    }

    // The player's car, and rivals on cars, in the race type's list after the player.
    void AddRacers(Module::Core::GameType& type, int rivalCount) {
        Module::Core::RacerPlayer& player = Module::Core::RacerPlayer::Current();
        Drive(player);
        type.AddRacer(&player);
        for (int i = 0; i < rivalCount; ++i) {
            rivals.push_back(std::make_unique<Module::Core::RacerRival>());
            Drive(*rivals.back());
            type.AddRacer(rivals.back().get());
        }
    }

    void Drive(Module::Core::Racer& racer) {
        cars.push_back(std::make_unique<ProgressCar>(racer));
        racer.SetIcar(cars.back().get(), nullptr);
        racer.targetLaps = 3;
    }

    ProgressCar& CarOf(const Module::Core::Racer& racer) { return *static_cast<ProgressCar*>(racer.GetIcar()); }

    Module::Core::Racer& RivalAt(int index) { return *rivals[static_cast<std::size_t>(index)]; }

    // Completes the racer's last lap at the race time, as the lap line reports it. The racers' own end of the race
    // (the player's needs a real car to save its state to).
    static void Finish(Module::Core::Racer& racer, float totalTime) {
        racer.totalTime = totalTime;
        racer.lapTimer = 0.0f;
        racer.laps = racer.targetLaps;
        racer.Racer::GameOver();
        racer.LapTriggerEvent(&racer);
    }

    void SetPhase(Module::Core::Phase phase) { manager->phase = phase; }

    // The player and rivals in list order, the player first, at the given progress, racing; the end of the race
    // counted in allFinished.
    void StartField(Module::Core::GameType& type, const std::vector<float>& progress) {
        AddRacers(type, static_cast<int>(progress.size()) - 1);
        std::vector<Module::Core::Racer*>& list = type.GetRacers();
        for (std::size_t i = 0; i < progress.size(); ++i) {
            CarOf(*list[i]).progress = progress[i];
        }
        SetPhase(Module::Core::Phase::START);
        type.OnStart();
        type.OnAllRacersFinished.Add(this, [this] { ++allFinished; });
    }

    RivalMode rivalMode;
    Module::Core::GameManager* manager = nullptr;
    std::vector<std::unique_ptr<ProgressCar>> cars;
    std::vector<std::unique_ptr<Module::Core::RacerRival>> rivals;
    std::vector<Module::Core::Phase> phases;
    int allFinished = 0;
};

} // namespace race_test
