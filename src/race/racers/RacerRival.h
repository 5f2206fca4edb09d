#pragma once

#include "cars/race/Difficulty.h"
#include "engine/core/Object.h"
#include "race/racers/Racer.h"

#include <string>

namespace Module::Cars {
class Ghost;
}

namespace Module::Core {

// A computer-driven racer: an identity from a leaderboard entry or generated around the player's profile, a car of
// the player's car group, a level and rating derived from the player's car and the race, and a difficulty. It
// drives a full AI car, or a ghost in endurance ghost races; in rallycross it is told in which lap it takes the
// joker path.
class RacerRival : public Racer {
public:
    // The tutorial rival's name.
    static constexpr const char* TutorialRivalName = "Halden 44";

    // One rival of this race has already been let off the joker lap.
    static inline bool jokerLapIgnored = false;
    // The joker lap drawn for the first rival of this race; -1 = none yet.
    static inline int _forceJokerLap = -1;

    RacerRival();
    ~RacerRival() override;

    Difficulty difficulty = Difficulty::Easy;
    // The lap (0 = first) in which the rival takes the joker path; -1 = never forced.
    int forceUseJokerPathInLap = -1;
    // The ghost car of an endurance ghost race.
    engine::Ref<Cars::Ghost> ghost;
    // The rival's cheaper materials and livery texture, by asset name.
    std::string optimizedBodyMaterial;
    std::string optimizedGlassMaterial;
    std::string optimizedBodyTexture;
    // Raised with true when the rival's turbo starts and false when it ends.
    Callback<bool> TurboStateChangedEvent;

    // The tutorial rival in the car of the id.
    void SetRacerData(int carId);
    // A generated rival, named uname when that is not empty.
    void SetRacerData(const std::string& uname);
    // A generated rival of the versus mode.
    void SetRacerData();
    // A rival from a leaderboard entry.
    void SetRacerData(const EventParticipant& participant) override;

    void SetLivery(const Cars::CarLivery* livery) override;
    void CreateCar(engine::Transform* spawnpoint) override;
    void PrepareForGame(const SpawnPlace& spawnpoint) override;
    // Replaces the car with a ghost made from the template, at the spawn point; index counts the race's ghosts.
    void PrepareGhostForGame(const SpawnPlace& spawnpoint, const std::string& ghostTemplate, int index);
    void SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) override;
    void Destroy() override;
    void Reset() override;
    void ClearResults() override;
    void TurboStateChanged(bool on) override { TurboStateChangedEvent(on); }

    // The AI's, else the ghost's, signed distance to the player along the track; 0 without either.
    float GetSignedDistanceToPlayer() const;
    bool IsVisible() const;
    // The joker trigger sends the rival onto the joker path in its forced lap.
    bool DetermineForceUseJokerPath() const;

    // Level and rank insignia drawn around the player's by the difficulty.
    void SetLevel();
    void SetCarUpgradeLevel();
    void SetXPAndAvatar();
    void SetRankImg();

    static void ResetStatics();

private:
    void GenerateRival(const std::string& uname);
    void SetRankMatchLevel();
    // A random livery of the car other than the player's selected one.
    const Cars::CarLivery* LiveryOtherThanPlayers() const;
    void DrawJokerLap();
};

} // namespace Module::Core
