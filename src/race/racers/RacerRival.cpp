/*
 * Builds a rival and puts it on the track as a driven car or as a ghost. A SetRacerData overload
 * fills it from a generated opponent, a leaderboard entry or a fixed tutorial setup;
 * PrepareForGame or PrepareGhostForGame then makes the object that races. Generated levels, ranks
 * and cars are drawn relative to the player, so the player's data has to be set first; without a
 * player, level and rank count as 0. Two static fields shared by the rivals spread their joker
 * laps and stay until ResetStatics. Distance and visibility are read from the driving car if there
 * is one, otherwise from the ghost.
 */
#include "race/racers/RacerRival.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarLivery.h"
#include "cars/catalogue/Upgrades.h"
#include "cars/controller/CarController.h"
#include "cars/ghost/Ghost.h"
#include "cars/modules/AI.h"
#include "cars/race/SpawnPlace.h"
#include "cars/services/GameModeServices.h"
#include "data/settings/DefaultSettings.h"
#include "data/user/RankDB.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "foundation/utils/MathUtil.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RaceStoreServices.h"

#include <algorithm>

namespace Module::Core {

namespace {

constexpr int MaxLevel = 999;
// Experience below this is redrawn from the floor.
constexpr std::int64_t XPFloor = 1000;
// Compared with a draw from 0 to 1, so about 4 in 100 draws skip the joker lap.
constexpr float SkipJokerAbove = 0.96f;
// Bounds the redraws, because a race of one lap has no other lap to find.
constexpr int JokerRedraws = 10;

// A uniform integer from min up to max - 1; an empty range gives min.
int Draw(int min, int maxExclusive) {
    return maxExclusive > min ? engine::Random::Shared().Range(min, maxExclusive) : min;
}

// Both ends included.
int DrawInclusive(int min, int max) {
    return Draw(min, max + 1);
}

std::int64_t WithXPFloor(std::int64_t value) {
    if (value >= XPFloor) {
        return value;
    }
    // A low value is replaced, not lifted to the floor: 400 becomes 1000 plus a draw between 300
    // and 800.
    return XPFloor + OstrelLib::Utils::MathUtil::GetRandomInt(300, 800, 5);
}

const RacerPlayer* Player() {
    return RacerPlayer::Existing();
}

// Exists only for its initialiser, which registers the reset; nothing reads the value.
[[maybe_unused]] const bool staticsResetRegistered = engine::StaticState::AddReset(&RacerRival::ResetStatics);

} // namespace

void RacerRival::ResetStatics() {
    jokerLapIgnored = false;
    // -1 means that no rival has drawn a lap yet.
    _forceJokerLap = -1;
}

RacerRival::RacerRival() {
    forceUseJokerPathInLap = -1;
}

RacerRival::~RacerRival() {
    TurboStateChangedEvent.Clear();
    forceUseJokerPathInLap = -1;
    // Clears fields that belong to all rivals, so the next joker draw starts afresh.
    ResetStatics();
    duplicated = false;
    ClearEvents();
}

void RacerRival::SetRacerData(int carId) {
    car = Cars::CarDB::GetCar(carId);
    // No lap is forced for the tutorial rival.
    forceUseJokerPathInLap = -1;
    ClearResults();
    username = TutorialRivalName;
    avatar = RaceModeServices::Current().AvatarSpriteForLevel(1);
    difficulty = Difficulty::Easy;
}

void RacerRival::SetRacerData(const std::string& uname) {
    GenerateRival(uname);
}

void RacerRival::SetRacerData() {
    // Only this overload asks the store about premium; the one taking a name leaves the flag
    // alone. The empty name below asks for a drawn one.
    IsPremium = RaceStoreServices::Current().CanBePremium();
    GenerateRival({});
}

// The order matters: the difficulty decides the level and the upgrade level, the car must be known
// before livery and rating, and the level and rank must be drawn before the avatar, experience and
// insignia that follow from them.
void RacerRival::GenerateRival(const std::string& uname) {
    ClearResults();
    GameModeServices& mode = GameModeServices::Current();
    // A race of one lap has no lap after the first to force: the rival is never sent onto the joker path.
    const int laps = mode.TargetLaps();
    // With three laps this gives 1 or 2.
    forceUseJokerPathInLap = mode.IsRallycrossGameType() && laps > 1 ? Draw(1, laps) : -1;
    difficulty = mode.RaceDifficulty();
    RaceModeServices& names = RaceModeServices::Current();
    const Opponent opponent = names.GenerateOpponent();
    if (opponent.IsValid()) {
        // A name passed in wins over the opponent's, but the flag still comes from the opponent.
        username = uname.empty() ? opponent.name : uname;
        country = opponent.flag.empty() ? names.DefaultCountryFlag() : opponent.flag;
    } else {
        username = uname.empty() ? DefaultSettings::GenerateDefaultUsername() : uname;
        country = names.RandomCountryFlag();
    }
    const RacerPlayer* player = Player();
    const Cars::Car* playerCar = player ? player->car : nullptr;
    // A bonus car meets another draw from the bonus cars, any other car one from its own group.
    // Without a player car the rival keeps the car it had.
    if (playerCar && playerCar->group == Cars::CarGroup::BONUS) {
        car = Cars::CarDB::GetRandomBonusCar(playerCar->id);
    } else if (playerCar) {
        car = Cars::CarDB::GetRandomCar(playerCar->group, mode.IsVSMode());
    }
    // The query also remembers the id, so ask it once per rival: a second call would find the
    // rival's own car.
    duplicated = car && IsDuplicatedCar(car->id);
    if (mode.IsRankMatch()) {
        SetRankMatchLevel();
    } else {
        SetLevel();
    }
    if (car) {
        // A rival in the player's car gets another livery, so the two can be told apart.
        SetLivery(car == playerCar ? LiveryOtherThanPlayers() : car->GetRandomLivery());
    }
    turboFill = engine::Random::Shared().Value();
    SetCarUpgradeLevel();
    SetXPAndAvatar();
    SetRankImg();
}

// With the player at level 10 and r = 3, a hard race gives 13 and any other 7. A result of 0 or
// less becomes one above the player, and 999 or more becomes 900.
void RacerRival::SetRankMatchLevel() {
    const RacerPlayer* player = Player();
    const int playerLevel = player ? player->level : 0;
    const bool hard = GameModeServices::Current().IsHardRace();
    const int r = DrawInclusive(1, 5);
    level = hard ? playerLevel + r : playerLevel - r;
    if (level <= 0) {
        level = playerLevel + 1;
    } else if (level >= MaxLevel) {
        level = 900;
    }
    const int step = DrawInclusive(1, 3);
    // Can go below 0 for a low-ranked player; SetRankImg raises it to 0 afterwards.
    rankNum = (player ? player->rankNum : 0) + (hard ? step : -step);
}

void RacerRival::SetRacerData(const EventParticipant& participant) {
    ClearResults();
    participantData = participant;
    car = Cars::CarDB::GetCar(participant.carId);
    IsPremium = participant.premium;
    // For a ghost the test stops before the query, so its car is not remembered as raced.
    duplicated = !ghost && car && IsDuplicatedCar(car->id);
    const RacerPlayer* player = Player();
    if (car) {
        // Here a car already raced by another rival also calls for a livery other than the
        // player's.
        const bool confusable = car == (player ? player->car : nullptr) || duplicated;
        SetLivery(confusable ? LiveryOtherThanPlayers() : car->GetLiveryById(participant.liveryId));
    }
    GameModeServices& mode = GameModeServices::Current();
    difficulty = mode.RaceDifficulty();
    targetLaps = mode.TargetLaps();
    username = participant.username;
    country = participant.country;
    avatar = participant.avatar;
    level = participant.level;
    // Level 0 counts as missing. SetLevel reads the difficulty set above, and its result can be
    // below 1, which the clamp then corrects.
    if (level == 0) {
        SetLevel();
    }
    // A leaderboard can hold any level; the experience table is read within the levels a player can reach.
    level = std::clamp(level, 1, MaxLevel);
    // Counts back from the table entry of the next level, while a generated rival counts up from
    // the entry of its own.
    xp = WithXPFloor(DefaultSettings::GetXpRamp(level + 1) - DrawInclusive(100, 999));
    // Needs targetLaps, set above.
    DrawJokerLap();
    SetCarUpgradeLevel();
}

void RacerRival::DrawJokerLap() {
    GameModeServices& mode = GameModeServices::Current();
    // At most one rival skips the joker lap until the statics are reset, and none does in a hard
    // race.
    if (!mode.IsHardRace() && !jokerLapIgnored && engine::Random::Shared().Value() > SkipJokerAbove) {
        jokerLapIgnored = true;
        forceUseJokerPathInLap = -1;
        return;
    }
    forceUseJokerPathInLap = Draw(0, targetLaps);
    // The first rival's lap is remembered. Later ones redraw up to ten times to get a different
    // lap: if the first drew 1 of three laps, they look for 0 or 2.
    if (_forceJokerLap == -1) {
        _forceJokerLap = forceUseJokerPathInLap;
        return;
    }
    for (int i = 0; i < JokerRedraws && forceUseJokerPathInLap == _forceJokerLap; ++i) {
        forceUseJokerPathInLap = Draw(0, targetLaps);
    }
}

const Cars::CarLivery* RacerRival::LiveryOtherThanPlayers() const {
    const RacerPlayer* player = Player();
    const Cars::Car* playerCar = player ? player->car : nullptr;
    // Needs a car; both callers check for one.
    return car->GetLiveryExcept(playerCar ? playerCar->GetSelectedLivery() : nullptr);
}

void RacerRival::SetLevel() {
    const RacerPlayer* player = Player();
    const int playerLevel = player ? player->level : 0;
    const int playerRank = player ? player->rankNum : 0;
    // The upper bounds are exclusive. For a player at level 10, Easy gives 6 to 9, Medium 9 to 13,
    // Hard 15 to 19 and Imposible 20 to 29. Levels and ranks below the valid range are left for
    // the callers' later steps to correct.
    switch (difficulty) {
    case Difficulty::Easy:
        rankNum = playerRank - Draw(1, 3);
        level = playerLevel - Draw(1, 5);
        break;
    case Difficulty::Medium:
        rankNum = playerRank;
        level = playerLevel + Draw(-1, 4);
        break;
    case Difficulty::Hard:
        rankNum = playerRank + Draw(1, 3);
        level = playerLevel + Draw(5, 10);
        break;
    case Difficulty::Imposible:
        rankNum = playerRank + Draw(4, 8);
        level = playerLevel + Draw(10, 20);
        break;
    }
}

void RacerRival::SetCarUpgradeLevel() {
    const int required = GameModeServices::Current().RequiredCarLevel();
    const RacerPlayer* player = Player();
    const int playerLevel = player ? player->carUpgradeLevel : 0;
    const int chosen =
        playerLevel > required ? (difficulty == Difficulty::Easy ? playerLevel - 1 : playerLevel) : required;
    carUpgradeLevel = std::clamp(chosen, 0, Cars::Upgrades::MAX_LEVEL);
    if (car) {
        const int total = car->GetTotalUpgradesNum();
        // Whole upgrades per level; the division drops any remainder.
        const int perLevel = total / Cars::Upgrades::MAX_LEVEL;
        carPR = Cars::Car::CalculateSpec(car->PR(), carUpgradeLevel * perLevel, total);
    }
}

void RacerRival::SetXPAndAvatar() {
    // Must come first: the drawn level can be 0 or less, and both the avatar and the experience
    // are looked up by it.
    level = std::clamp(level, 1, MaxLevel);
    avatar = RaceModeServices::Current().AvatarSpriteForLevel(level);
    xp = WithXPFloor(DefaultSettings::GetXpRamp(level) + DrawInclusive(100, 999));
}

void RacerRival::SetRankImg() {
    // Rank 0 means unranked and clears the sprite, so negative draws end there too. Ranks above
    // the table are cut to its last one.
    rankNum = std::max(rankNum, 0);
    if (rankNum == 0) {
        rankSprite.clear();
        return;
    }
    const User::RankDB& ranks = User::RankDB::Instance();
    rankNum = std::min(rankNum, ranks.GetRanksNum());
    std::string sprite;
    if (ranks.TryGetRankSprite(rankNum, sprite)) {
        rankSprite = sprite;
    }
}

void RacerRival::SetLivery(const Cars::CarLivery* livery) {
    Racer::SetLivery(livery);
    std::string glass;
    const Cars::CarOptimizationData* data = car ? Cars::CarDB::GetOptimizationData(car->id, glass) : nullptr;
    // The optimised names below count only while this is set; without data for the car they keep
    // their old values.
    OptimizationEnabled = data != nullptr;
    if (!data) {
        return;
    }
    optimizedBodyMaterial = data->bodyMaterial;
    optimizedGlassMaterial = glass;
    if (const std::string* texture = livery ? data->GetLivery(livery->id) : nullptr) {
        optimizedBodyTexture = *texture;
    }
}

void RacerRival::CreateCar(engine::Transform* spawnpoint) {
    CreateController(CarCreateType::VS, spawnpoint);
}

void RacerRival::PrepareForGame(const SpawnPlace& spawnpoint) {
    Cars::CarController* created = controller.Get();
    if (!created) {
        created = CreateController(CarCreateType::Ingame, nullptr);
        if (!created) {
            return;
        }
    }
    const int laps = GameModeServices::Current().TargetLaps();
    // A target of 0 laps is run as one lap.
    targetLaps = laps == 0 ? 1 : laps;
    created->SetRivalForGame(*this, spawnpoint, difficulty);
}

void RacerRival::PrepareGhostForGame(const SpawnPlace& spawnpoint, const std::string& ghostTemplate, int index) {
    if (Cars::CarController* existing = controller.Get()) {
        engine::Destroy(&existing->GetSceneObject());
    }
    // The distance and visibility queries look at the controller first, so it must be empty for
    // them to reach the ghost.
    controller = nullptr;
    const int laps = GameModeServices::Current().TargetLaps();
    targetLaps = laps == 0 ? 1 : laps;
    const engine::Prefab* prefab = engine::Prefab::Load(ghostTemplate);
    Cars::Ghost* made = prefab ? engine::Instantiate(*prefab).GetComponent<Cars::Ghost>() : nullptr;
    if (!made) {
        // The earlier car is already gone at this point, so a failure leaves the rival without
        // one.
        engine::Log::Error("The ghost template '{}' holds no ghost", ghostTemplate);
        return;
    }
    ghost = made;
    SetIcar(made, made);
    // The template's mesh is replaced by the ghost mesh of the rival's car; without a mesh filter
    // or a car it stays.
    if (engine::MeshFilter* holder = made->GetSceneObject().FindInChildren<engine::MeshFilter>(); holder && car) {
        holder->SetSharedMesh(engine::Resources::Load<engine::Mesh>(car->ghost));
    }
    made->GetSceneObject().GetTransform().SetPositionAndRotation(spawnpoint.position, spawnpoint.rotation);
    // The ghost is told its racer before it is set up for the race.
    made->SetRacerData(this);
    difficulty = GameModeServices::Current().RaceDifficulty();
    made->SetForGame(*this, difficulty, index);
}

void RacerRival::SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) {
    if (Cars::Ghost* running = ghost.Get()) {
        // For a ghost the smooth flag is not used and the completion callback is not called.
        running->Pause(paused);
        return;
    }
    Racer::SetPaused(paused, smooth, std::move(onSmoothPauseComplete));
}

void RacerRival::Destroy() {
    DestroyController();
}

void RacerRival::Reset() {
    Racer::Reset();
    OptimizationEnabled = false;
    ResetStatics();
    forceUseJokerPathInLap = -1;
    TurboStateChangedEvent.Clear();
}

void RacerRival::ClearResults() {
    // Drops the subscribers too, so subscribe to the turbo event after SetRacerData, which runs
    // through here.
    TurboStateChangedEvent.Clear();
    Racer::ClearResults();
}

float RacerRival::GetSignedDistanceToPlayer() const {
    if (const Cars::CarController* racing = controller.Get()) {
        // 0 also stands for a car without AI and, below, for a rival with neither car nor ghost.
        return racing->ai ? racing->ai->signedDistanceToPlayer : 0.0f;
    }
    const Cars::Ghost* running = ghost.Get();
    return running ? running->signedDistanceToPlayer : 0.0f;
}

bool RacerRival::IsVisible() const {
    if (const Cars::CarController* racing = controller.Get()) {
        // A car without a body mesh counts as not visible.
        return racing->BodyMesh && racing->BodyMesh->IsVisible();
    }
    const Cars::Ghost* running = ghost.Get();
    return running && running->IsVisible();
}

bool RacerRival::DetermineForceUseJokerPath() const {
    // With a forced lap of 2 this holds only while laps is 2, and ends as soon as the joker path
    // is complete.
    return jokerState != JokerState::Complete && laps == forceUseJokerPathInLap;
}

} // namespace Module::Core
