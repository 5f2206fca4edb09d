#pragma once

#include "data/records/EventParticipant.h"
#include "modes/GameMode.h"

#include <cstdint>
#include <vector>

namespace Module::Core {

// The free race: the player picks the race type, the track, the laps and the target and drives any car; any number
// of races, each paying a fixed cash per race type scaled by the car's price class and the result.
// Data: the mode's fields and {"championshipCashReward", "driftCashReward", "enduranceCashReward", "rxCashReward",
// "vsCashReward", "timeTrialCashReward"}.
class FreeGameMode : public GameMode {
public:
    static constexpr const char* TypeName = "FreeGameMode";
    static constexpr std::int32_t PlayerParticipantId = 1000;

    std::int32_t championshipCashReward = 0;
    std::int32_t driftCashReward = 0;
    std::int32_t enduranceCashReward = 0;
    std::int32_t rxCashReward = 0;
    std::int32_t vsCashReward = 0;
    std::int32_t timeTrialCashReward = 0;

    bool Deserialize(const engine::Json& data) override;

    // The mode's asset from the mode database; null when the database lists none.
    static FreeGameMode* GetInstance();
    static bool IsLoaded() { return GetInstance() != nullptr; }
    // Ends the current mode run and makes the free race current with its first race type; null without the asset.
    static FreeGameMode* Create();
    // Sets up the race and starts it: a versus race shows its match, any other loads its level.
    void Load(GameType* gameType, const Chapters::ChapterVariant* variant, int laps, int score);
    // The race type's base cash; the versus one for another or no type.
    std::int32_t GetCashReward(const GameType* type) const;
    // The field of a race type that races generated rivals: the player, then two rivals in rallycross and three in
    // endurance; none in the other types.
    static std::vector<EventParticipant> MakeParticipants(const GameType& type);

    std::string ModeEventLocation() const override { return "free_game_over"; }
    bool ShowTutorialForVS() const override { return false; }
    void Reset() override;
    void OnRewardSequenceFinish() override;
    void OnUpdate(float deltaTime) override;
    void LOAD_MENU() override;
    void OnAllRacersFinished();

protected:
    void Clear() override;
    void OnCreated() override;
    void OnLevelLoading() override;
    void OnLevelLoaded() override;
    void OnCountDown() override;
    void OnStart() override;
    void OnFinish() override;
    void ShowFinishUI() override;
    void SetGameRewards() override;
    void GAME_OVER_REWARDS() override;

private:
    void ForgetAllRacersFinished();
};

} // namespace Module::Core
