#pragma once

#include "cars/race/Difficulty.h"
#include "cars/race/GamePhase.h"
#include "foundation/Callback.h"

#include <vector>

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class GameType;
class Racer;

// What the race core asks of the current game mode (career, events, versus, free race, bonus game): where a race
// comes from and what it pays. The race core reaches the current mode only through this seam; the game modes' base
// derives from it and fills it in. Every operation answers as a mode without a race type does until a mode overrides
// it.
class RaceModeSeam {
public:
    virtual ~RaceModeSeam();

    // The current game mode, or null outside modes. The mode that makes itself current sets it.
    static RaceModeSeam* current;

    // When a mode is current: resets it and clears current.
    static void Delete();

    // True when a mode is current and it is the versus / events / career mode.
    static bool IsVSMode() { return current != nullptr && current->IsVSGameMode(); }
    static bool IsEventsMode() { return current != nullptr && current->IsEventsGameMode(); }
    static bool IsCareerMode() { return current != nullptr && current->IsCareerGameMode(); }

    // The player car's share of the race route, 0..1; 0 without a current mode, player racer or car.
    static float GetPathRate();

    virtual bool IsVSGameMode() const { return false; }
    virtual bool IsEventsGameMode() const { return false; }
    virtual bool IsCareerGameMode() const { return false; }

    // The mode's reaction to a phase of the game manager.
    virtual void SetGamePhase(Phase phase) { (void)phase; }
    // The per-frame and slow work while a race runs.
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnSlowUpdate(float deltaTime) { (void)deltaTime; }
    // Passes the pause state to every racer of the race.
    virtual void SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) {
        (void)paused;
        (void)smooth;
        (void)onSmoothPauseComplete;
    }
    // Clears what the mode holds of its race once it stops being current.
    virtual void Reset() {}

    // The race type in use; null without one.
    virtual GameType* CurrentGameType() const { return nullptr; }
    // The race type's track variant; null without a race type.
    virtual const Chapters::ChapterVariant* chapter() const;
    // The race clock: seconds since the start, as the cars time their racers.
    virtual float LapTimer() const { return 0.0f; }
    virtual Difficulty RaceDifficulty() const { return Difficulty::Easy; }
    // The car level the race is balanced for; -1 when none.
    virtual int RequiredCarLevel() const { return -1; }
    // The index of the race within the current event.
    virtual int RaceIndex() const { return 0; }
    // The player's car is below the required level.
    virtual bool IsHardRace() const { return false; }
    // A versus mode's rank race.
    virtual bool IsRankMatch() const { return false; }
    virtual bool IsBonusMode() const { return false; }
    // The mode sends the car to the repair, given the car's repair-required games count.
    virtual bool ForceRepair(int repairGamesNum) {
        (void)repairGamesNum;
        return false;
    }
    // The lowest rank that still wins the race.
    virtual int GetMinWinRank() const { return 1; }
    // A versus race shows its explanation overlay: in the career, events and versus modes until the player has
    // seen that mode's versus explanation; never in the other modes.
    virtual bool ShowTutorialForVS() const;
    // The race type is a rallycross race.
    virtual bool IsRallycrossGameType() const { return false; }
    // The fuel a race costs.
    virtual int Fuel() const { return 1; }
    // The current race type needs the network.
    virtual bool NetRequired() const { return false; }
    bool IsOnlineMode() const { return NetRequired(); }
    // The current race type is the tutorial race.
    virtual bool IsTutorial() const { return false; }
    // The versus race type's rival; null when the race type is not a versus race.
    virtual const Racer* VSRival() const { return nullptr; }
    // Destroys the versus race type's rival car; nothing when the race type is not a versus race.
    virtual void DestroyRival() {}
    // The race type's racers, the player's among them; empty without a race type.
    virtual std::vector<Racer*> Racers();
    // Readies the interstitial advert shown after the race.
    virtual void PrepareInterstitial() {}
};

} // namespace Module::Core
