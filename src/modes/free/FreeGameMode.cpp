/*
 * Carries a free race from setup to pay. Load settles the race type, hands it the track, laps,
 * target and any generated rivals, then shows the versus match or moves the game to level loading.
 * The phase handlers mostly pass their call on to the current race type and use it without a null
 * test, so a type must be set before they run. OnFinish copies the type's result into the mode,
 * SetGameRewards turns it into queued cash and gold, and the end of the reward sequence returns to
 * the main menu.
 */
#include "modes/free/FreeGameMode.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarLivery.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/math/Random.h"
#include "modes/ModeDB.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/UName.h"
#include "modes/free/FreeRacePay.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesHudServices.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/Endurance.h"
#include "race/types/Rallycross.h"
#include "race/types/TimeTrial.h"
#include "race/types/VS.h"
#include "ui/overlays/UITransition.h"

#include <algorithm>

namespace Module::Core {

namespace {

constexpr float MatchTransitionSeconds = 0.3f;
constexpr float MatchTransitionDelay = 0.3f;
constexpr int RallycrossRivals = 2;
constexpr int EnduranceRivals = 3;
// A rival's level lies this far around the player's, within the levels there are.
constexpr int RivalLevelBelow = -5;
constexpr int RivalLevelAbove = 3;
constexpr int LowestLevel = 1;
constexpr int HighestLevel = 999;

// Zero means that the type races no generated rivals; MakeParticipants then returns an empty
// field.
int RivalsOf(const GameType& type) {
    if (dynamic_cast<const Rallycross*>(&type)) {
        return RallycrossRivals;
    }
    return dynamic_cast<const Endurance*>(&type) ? EnduranceRivals : 0;
}

// A car of the group drawn at random, with a random livery of it.
void DrawRivalCar(Cars::CarGroup group, EventParticipant& rival) {
    // A group without cars leaves the rival's car and livery at their defaults, and the race setup
    // goes on.
    const Cars::CarDB::CarList* cars = Cars::CarDB::GetCarsByGroup(group);
    if (!cars || cars->empty()) {
        return;
    }
    engine::Random& random = engine::Random::Shared();
    const Cars::Car& car = *(*cars)[static_cast<std::size_t>(random.Range(0, static_cast<int>(cars->size())))];
    rival.carId = car.id;
    rival.car = car.thumbnail;
    if (const Cars::CarLivery* livery = car.GetRandomLivery()) {
        rival.liveryId = livery->id;
    }
}

} // namespace

bool FreeGameMode::Deserialize(const engine::Json& data) {
    if (!GameMode::Deserialize(data)) {
        return false;
    }
    // Each reward is its own fallback, so a key absent from the data leaves the value it already
    // had.
    championshipCashReward = engine::JsonValue(data, "championshipCashReward", championshipCashReward);
    driftCashReward = engine::JsonValue(data, "driftCashReward", driftCashReward);
    enduranceCashReward = engine::JsonValue(data, "enduranceCashReward", enduranceCashReward);
    rxCashReward = engine::JsonValue(data, "rxCashReward", rxCashReward);
    vsCashReward = engine::JsonValue(data, "vsCashReward", vsCashReward);
    timeTrialCashReward = engine::JsonValue(data, "timeTrialCashReward", timeTrialCashReward);
    return true;
}

FreeGameMode* FreeGameMode::GetInstance() {
    return ModeDB::GetGameMode<FreeGameMode>();
}

FreeGameMode* FreeGameMode::Create() {
    FreeGameMode* mode = GetInstance();
    if (!mode) {
        // The running mode is ended even when the asset is missing, so a caller that gets null
        // cannot count on the earlier run still being there.
        Delete();
        return nullptr;
    }
    mode->Reset();
    mode->BeginRun();
    return mode;
}

void FreeGameMode::Load(GameType* gameType, const Chapters::ChapterVariant* variant, int laps, int score) {
    // The settings come first because everything below works on the type that CurrentGameType
    // returns, not on the argument. When there is none, the track and difficulty stay untouched.
    currentGameTypeSettings = GetGametypeSettings(gameType);
    GameType* type = CurrentGameType();
    if (!type) {
        return;
    }
    SetChapter(variant);
    type->SetTargetLaps(laps);
    type->SetTargetScore(score);
    difficulty = Difficulty::Medium;
    // An empty field is not passed on, so a type without generated rivals keeps the racers it has.
    if (const std::vector<EventParticipant> field = MakeParticipants(*type); !field.empty()) {
        type->SetRacers(field);
    }
    if (VS* versus = AsVSGameType()) {
        if (UITransition* transition = UITransition::Instance()) {
            transition->Transition1_0(MatchTransitionSeconds, MatchTransitionDelay);
        }
        versus->ShowMatch();
    } else if (GameManager* manager = Manager()) {
        manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    }
}

std::vector<EventParticipant> FreeGameMode::MakeParticipants(const GameType& type) {
    const int rivals = RivalsOf(type);
    if (rivals == 0) {
        return {};
    }
    // The player takes slot 0 and the rivals follow in the order they are drawn.
    std::vector<EventParticipant> field(1);
    field[0].id = PlayerParticipantId;
    field[0].isPlayer = true;
    const Cars::Car* playerCar = RacerPlayer::Current().car;
    // Rivals drive the player's car group, with CLASSIC standing in when the player has no car.
    const Cars::CarGroup group = playerCar ? playerCar->group : Cars::CarGroup::CLASSIC;
    const int playerLevel = PlayerDB::User().Level();
    std::vector<Opponent> identities(static_cast<std::size_t>(rivals));
    UName::GetMultiple(identities);
    engine::Random& random = engine::Random::Shared();
    for (int k = 1; k <= rivals; ++k) {
        EventParticipant rival;
        // Two rivals get the ids 4 and 5, three get 5, 6 and 7, all distinct and clear of the
        // player's 1000.
        rival.id = rivals + 1 + k;
        rival.username = identities[static_cast<std::size_t>(k - 1)].name;
        rival.country = identities[static_cast<std::size_t>(k - 1)].flag;
        // The + 1 makes the top offset reachable, as Range leaves out its upper bound. A player at
        // level 2 draws from -3 to 5, clamped to 1 to 5; one at level 998 meets rivals from 993 to
        // 999.
        rival.level =
            std::clamp(playerLevel + random.Range(RivalLevelBelow, RivalLevelAbove + 1), LowestLevel, HighestLevel);
        rival.avatar = Extra::Avatars::GetSpriteByLevel(rival.level);
        DrawRivalCar(group, rival);
        rival.scores.reserve(1);
        field.push_back(std::move(rival));
    }
    return field;
}

// The first matching type decides. A null type fails every dynamic_cast and so ends at the versus
// reward.
std::int32_t FreeGameMode::GetCashReward(const GameType* type) const {
    if (dynamic_cast<const Championship*>(type)) {
        return championshipCashReward;
    }
    if (dynamic_cast<const Drift*>(type)) {
        return driftCashReward;
    }
    if (dynamic_cast<const Rallycross*>(type)) {
        return rxCashReward;
    }
    if (dynamic_cast<const Endurance*>(type)) {
        return enduranceCashReward;
    }
    if (dynamic_cast<const TimeTrial*>(type)) {
        return timeTrialCashReward;
    }
    return vsCashReward;
}

// Works only on the type that is current at the call; a handler left on another type is not
// reached from here.
void FreeGameMode::ForgetAllRacersFinished() {
    if (GameType* type = CurrentGameType()) {
        type->OnAllRacersFinished.Remove(this, &FreeGameMode::OnAllRacersFinished);
    }
}

void FreeGameMode::Reset() {
    ForgetAllRacersFinished();
    GameMode::Reset();
    raceIndex = 0;
    raceResult = RaceResult::Draw;
}

void FreeGameMode::Clear() {
    GameMode::Clear();
    ForgetAllRacersFinished();
    raceResult = RaceResult::Draw;
}

void FreeGameMode::OnCreated() {
    const Cars::Car* car = Player().car;
    // The bar is set by the car the player brings, so any car can enter; without a car it is 0.
    requiredCarLevel = static_cast<std::int8_t>(car ? car->GetUpgradeLevel() : 0);
    if (Drift* drift = AsDriftGameType()) {
        // Set before the type's own OnCreated below, so that the type already sees points as the
        // measure of a win.
        drift->winStateBasedOn = WinStateBasedOn::Points;
    }
    CurrentGameType()->OnCreated();
}

void FreeGameMode::OnLevelLoading() {
    GameMode::OnLevelLoading();
    CurrentGameType()->LevelLoading();
}

void FreeGameMode::OnLevelLoaded() {
    CurrentGameType()->LevelLoaded();
}

void FreeGameMode::OnCountDown() {
    CurrentGameType()->OnCountDown();
}

void FreeGameMode::OnStart() {
    GameType* type = CurrentGameType();
    type->OnStart();
    if (type->waitRivalsForFinish) {
        // Removing before adding keeps a single subscription when OnStart runs again; a second one
        // would stop the race twice.
        ForgetAllRacersFinished();
        type->OnAllRacersFinished.Add(this, &FreeGameMode::OnAllRacersFinished);
    }
}

void FreeGameMode::OnAllRacersFinished() {
    ModesHudServices::Current().AllRacersFinished();
    if (GameManager* manager = Manager()) {
        manager->StopUpdate();
    }
}

void FreeGameMode::OnFinish() {
    GameType* type = CurrentGameType();
    type->OnFinish();
    // Read after the type's OnFinish, so that a result settled there is the one copied.
    raceResult = type->raceResult;
    // A championship is won only by rank 1; in the other types the type's own result decides, and
    // a draw is no win.
    SetIsWinner(IsChampionshipGameType() ? Player().rank == 1 : raceResult == RaceResult::Win);
}

void FreeGameMode::ShowFinishUI() {
    FixTime();
    CurrentGameType()->OnFinishUI();
}

void FreeGameMode::SetGameRewards() {
    const std::int32_t base = GetCashReward(CurrentGameType());
    const Cars::Car* car = Player().car;
    // The 0 used without a car is raised by PriceFactor to its lower bound of 1.01, so the pay is
    // still worked out.
    const float multiplier = car ? Cars::CarDB::GetPriceMultiplier(car->group, car->GetUpgradeLevel()) : 0.0f;
    std::int32_t cash = FreeRacePay::Cash(base, totalGainedXP, FreeRacePay::PriceFactor(multiplier), IsWinner());
    // Stored for premium and other players alike; only the gold below depends on membership.
    PlayerDB::Inventory().SetPremiumMemberCash(cash);
    if (PlayerDB::User().IsPremium()) {
        // The draw is made only for premium players, and gold is queued ahead of the cash. A draw
        // that yields 0 queues nothing.
        if (const std::int32_t gold = FreeRacePay::PremiumGold(engine::Random::Shared().Value()); gold > 0) {
            Rewards::EnqueueCurrency(Currency::Create(FundType::Gold, gold, 0), ModeEventLocation(), nullptr);
        }
    }
    Rewards::EnqueueCurrency(Currency::Create(FundType::Cash, cash, 0), ModeEventLocation(), nullptr);
}

void FreeGameMode::GAME_OVER_REWARDS() {
    // The first flag tells the sequence whether the race earned any experience.
    RaceProgressionServices::Current().OpenRewardSequence(*this, totalGainedXP > 0, false);
}

void FreeGameMode::OnRewardSequenceFinish() {
    GameMode::OnRewardSequenceFinish();
    if (GameManager* manager = Manager()) {
        manager->ChangeGamePhase(Phase::MAIN_MENU);
    }
}

void FreeGameMode::OnUpdate(float deltaTime) {
    GameMode::OnUpdate(deltaTime);
    CurrentGameType()->OnUpdate(deltaTime);
}

void FreeGameMode::LOAD_MENU() {
    GameMode::LOAD_MENU();
    CurrentGameType()->LoadMenu();
}

} // namespace Module::Core
