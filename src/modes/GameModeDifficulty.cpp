/*
 * Sets the rivals' difficulty from the required car level and the player's car, and supplies the
 * opponent's name and a dirt colour. SetDifficulty stores the level first, then settles on Easy
 * for the special cases or hands the inputs it gathers to RivalDifficulty::Decide. IsHardRace
 * later compares the car with that same stored level.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "engine/math/Random.h"
#include "foundation/utils/DebugUtil.h"
#include "modes/GameMode.h"
#include "modes/RivalDifficulty.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"

namespace Module::Core {

namespace {

const Cars::Car* PlayerCar() {
    const RacerPlayer* player = RacerPlayer::Existing();
    return player ? player->car : nullptr;
}

} // namespace

void GameMode::SetDifficulty() {
    SetDifficulty(requiredCarLevel);
}

void GameMode::SetDifficulty(std::int8_t level) {
    // Stored ahead of the early returns, so that IsHardRace and the overload without a level use
    // it even when the difficulty falls back to Easy.
    requiredCarLevel = level;
    if (current == nullptr) {
        OstrelLib::Utils::DebugUtil::Error("Daha mod olusmadi");
        difficulty = Difficulty::Easy;
        return;
    }
    const Cars::Car* car = PlayerCar();
    if (level == -1 || IsTutorial() || car == nullptr) {
        difficulty = Difficulty::Easy;
        return;
    }
    DifficultyInputs inputs;
    inputs.requiredCarLevel = level;
    inputs.upgradeLevel = car->GetUpgradeLevel();
    const bool rivalMode = IsRivalMode();
    // A run without a race type also counts as a rival mode, hence the null checks: it enters with
    // streak 0 and last difficulty 0. In the other modes these inputs keep their defaults.
    if (rivalMode) {
        GameType* type = CurrentGameType();
        inputs.winStreak = type ? type->GetWinData() : 0;
        inputs.lastDifficulty = static_cast<Difficulty>(type ? type->GetDifficultyData() : 0);
        inputs.careerStart = IsCareerGameMode() && PlayerDB::Games().completedSeasons == 0;
        inputs.lowPart = car->HasLowPart();
    }
    difficulty = RivalDifficulty::Decide(rivalMode, inputs);
}

bool GameMode::IsHardRace() const {
    const Cars::Car* car = PlayerCar();
    // Strictly below: with a required level of 5, a car at 4 makes the race hard and a car at 5
    // does not.
    return car != nullptr && car->GetUpgradeLevel() < requiredCarLevel;
}

std::string GameMode::GetOpponentName() const {
    if (const std::vector<Racer*>* racers = GetRacers()) {
        for (const Racer* racer : *racers) {
            if (racer && !racer->IsPlayer()) {
                return racer->username;
            }
        }
    }
    return "the opponent";
}

engine::Color GameMode::GetRandomBodyDirtColor() {
    const GameMode* mode = Current();
    if (mode == nullptr || mode->rivalBodyDirtColors.empty()) {
        return engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    }
    const auto count = static_cast<int>(mode->rivalBodyDirtColors.size());
    return mode->rivalBodyDirtColors[static_cast<std::size_t>(engine::Random::Shared().Range(0, count))];
}

} // namespace Module::Core
