#pragma once

#include "cars/controller/Driver.h"
#include "cars/controller/RaceState.h"
#include "cars/race/CarRacer.h"
#include "cars/race/ManualRevStatus.h"
#include "data/records/EventParticipant.h"
#include "foundation/Callback.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

namespace engine {
class Transform;
}

namespace Module::UI {
template <typename MType> class UISound;
class Ingame;
} // namespace Module::UI

namespace Module::Cars {
class CarController;
class CarLivery;
class ICar;
} // namespace Module::Cars

namespace Module::Core {

struct SpawnPlace;
class CheckpointTrigger;

// How a racer's car is made: for the garage, the versus screen or a race.
enum class CarCreateType : std::uint8_t { Undefined = 0, Garage = 1, VS = 2, Ingame = 3 };

// One participant of a race run by a race type: its identity as the racer cards show it, its car, and its results.
// It counts laps on loop tracks, follows the joker lap and ends its own race; the race types and the HUD follow it
// through its lap, checkpoint and joker events. The player and the rivals derive from it.
class Racer : public CarRacer {
public:
    Racer();
    ~Racer() override;

    bool IsPremium = false;
    std::string username;
    std::int64_t xp = 0;
    int level = 0;
    // The rank insignia's sprite; empty when unranked.
    std::string rankSprite;
    // 0 = unranked.
    int rankNum = 0;
    // Sprite names of the flag and the avatar.
    std::string country;
    std::string avatar;
    // The leaderboard entry the racer was built from; none for generated rivals.
    std::optional<EventParticipant> participantData;
    // The car's performance rating as raced.
    int carPR = 0;
    bool IsEliminated = false;
    bool isPaused = false;
    // lapTimer as it stood at the last pass of the lap line.
    float currentLapTime = 0.0f;
    // Fastest completed lap; 0 = none yet.
    float bestLapTime = 0.0f;
    // The joker penalty still pending.
    float penaltyTime = 0.0f;

    Callback<JokerState, Racer*> JokerTriggerEvent;
    Callback<Racer*> LapTriggerEvent;
    Callback<CheckpointTrigger*> CheckpointTriggerEvent;

    // The car interface: the driving car or a ghost; every progress and race-state query goes through it. Null
    // before the car exists and once the engine has destroyed it.
    Cars::ICar* GetIcar() const;
    // The owner is the car's engine object; without one the car lives as long as the racer uses it.
    void SetIcar(Cars::ICar* car, const engine::Object* owner);

    // Race time so far: finished laps, the running lap and the joker penalty, which counts once: GameOver moves an
    // open penalty into totalTime.
    float CurrentTime() const { return totalTime + lapTimer + (penaltyApplied ? 0.0f : penaltyTime); }
    bool FinishState() const { return GetRaceState() == Cars::RaceState::Finished; }
    // The racer's race has been ended since its results were last cleared; a car set racing again after its finish
    // does not end it twice.
    bool RaceEnded() const { return raceEnded; }
    virtual bool IsPlayer() const { return false; }

    // Whether a racer of this run already raced the car; remembers the id. The player's car always counts.
    static bool IsDuplicatedCar(int carId);

    virtual void SetLivery(const Cars::CarLivery* livery);
    // Puts the car on its spawn point for a race.
    virtual void PrepareForGame(const SpawnPlace& spawnpoint) = 0;
    // The car for a menu scene.
    virtual void CreateCar(engine::Transform* spawnpoint) = 0;
    virtual void SetRacerData(const EventParticipant& participant);
    virtual void SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete);
    // Ends the racer's race, once.
    virtual void GameOver();
    // Destroys the car.
    virtual void Destroy();
    virtual void SetSpawnWaypointInd(int ind);
    // The lap line was passed.
    virtual void LapTriggered();
    void JokerPathStateChanged(JokerState state) override;
    // Forgets the participant.
    virtual void Reset();
    // Readies the car for a new scene: its reflection cube map goes.
    void Clear();
    virtual void ClearResults();

    // The mean condition of the parts; 0 without conditions.
    float GetCondition() const;
    using CarRacer::GetCondition;
    // Creates the car from its template, as a child of the spawn point when one is given; null, with the error
    // logged, without a catalogue car or without a car template.
    Cars::CarController* CreateController(CarCreateType type, engine::Transform* spawnpoint);
    // Keeps the car alive across the next scene load.
    void DontDestroy();
    void SetActive(bool active, Cars::Driver driver);
    void StartTutorial();
    void EndTutorial();
    void TutorialComplete();
    float GetRealProgress() const;
    float GetProgress() const;
    void SetRaceState(Cars::RaceState state);
    // None without a car.
    Cars::RaceState GetRaceState() const;
    // Written to the racer the car names as its own.
    void SetRank(int value);
    void DestroyController();
    engine::Transform* GetUsernamePivot() const;
    void PlayIntro(int delayStartMs, int delayCompleteMs);
    // Pauses or resumes the car's sounds.
    void SetSoundPaused(bool paused);
    // The player's launch result at the start, passed on as this racer's own.
    void SetManualRevStatus(ManualRevStatus playerStatus);
    // Destroys the car's object and forgets the duplicate mark.
    void ResetCar();

protected:
    // The in-race trigger sound; heard by the player only.
    virtual void PlayTriggerSound();
    void ClearEvents();

private:
    static std::unordered_set<int>& RacedCars();

    bool raceEnded = false;
    // The joker penalty is part of totalTime.
    bool penaltyApplied = false;
    Cars::ICar* icar = nullptr;
    std::shared_ptr<const engine::ObjectLife> icarLife;
    // Found in the in-race sound table on the first trigger.
    std::unique_ptr<UI::UISound<UI::Ingame>> triggerSound;
};

} // namespace Module::Core
