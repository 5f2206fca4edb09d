#pragma once

#include "race/racers/Racer.h"

#include <vector>

namespace Module::Core {

enum class Atmosphere : std::int32_t;

// The player's racer: identity from the profile, car from the garage. During a race it keeps the car in step with
// the player's settings and models the wear and damage of the car's four parts; at the end it writes the car's
// condition, dirt, turbo charge and play count back into the saved data and collects the race's totals.
class RacerPlayer : public Racer {
public:
    // The single instance; made on first use.
    static RacerPlayer& Current();
    // The instance when one exists.
    static RacerPlayer* Existing();

    RacerPlayer();
    ~RacerPlayer() override;

    int totalDriftPoints = 0;
    // Metres driven with turbo.
    int totalTurboDistance = 0;
    // Milliseconds at high speed.
    int totalHiSpeedTime = 0;
    // Experience of drifting, turbo and high speed together.
    int totalXP = 0;
    // Smoothed share of the race driven, 0..0.97.
    float pathFactor = 0.0f;
    // The overall condition the car heads for by the end of the race.
    float requiredCondition = 0.0f;
    std::vector<float> orgPartConditions;
    std::vector<float> requiredConditions;
    // Condition lost by each part in crashes.
    std::vector<float> partDamages;
    bool willExplode = false;
    // Hits since the car was marked to explode.
    int explodeCounter = 0;
    bool exploded = false;
    // Seconds since the car was marked.
    float explodeTimer = 0.0f;

    bool IsPlayer() const override { return true; }

    // The identity from the profile, the car's rating, level and turbo fill from the garage.
    void SetRacerData();
    void SetRacerData(const EventParticipant& participant) override;
    void CreateCar(engine::Transform* spawnpoint) override;
    void PrepareForGame(const SpawnPlace& spawnpoint) override;
    void GameOver() override;
    void Reset() override;
    void ClearResults() override;
    // The versus tutorial's turbo spot was passed.
    void SetTutorialTurboReady();
    void RefreshLivery();

    // The damage model: hits, tyre wear while skidding and the wear along the race, every frame.
    void Damage(bool front, float amount) override;
    void DamageWheels(float amount) override;
    void UpdateCondition() override;

    // The start conditions and the target of each part for this race, on a track of the given weather.
    void SetConditions(Atmosphere atmosphere);
    // Removes all the settings listeners.
    void ClearListeners();

private:
    void SetCondition(int index, bool required);
    // The required parts of a dry track: one, or two different ones.
    void ChooseDryRequiredParts(int weakest, std::vector<bool>& required) const;
    void Explode();
    void SaveCarState();
    void CollectTotals();
    void AddListeners();
    // All but the camera angle's, which stays until the race car is prepared again or the racer goes.
    void RemoveSettingsListeners();
    void OnAssistStateChanged();
    void OnHandbrakeStateChanged();
    void OnControlSchemeChanged();
    void OnSoundSfxStateChanged();
    void OnQualityChanged();
    void OnCamAngleChanged(int angle);
};

} // namespace Module::Core
