/*
 * Builds the player's racer from the profile and the garage car, wears its parts down during a
 * race and writes the outcome back to the saved car. SetConditions turns the saved part conditions
 * into a target for each part; UpdateCondition then recomputes the live conditions from the path
 * driven and the crash damage. The part vectors share one index and are sized together in
 * SetConditions, so it has to run before damage is reported. ClearResults empties them and drops
 * the settings callbacks, so it belongs before PrepareForGame, which sets up both again.
 */
#include "race/racers/RacerPlayer.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Assists.h"
#include "cars/modules/DriftModule.h"
#include "cars/modules/HiSpeedModule.h"
#include "cars/modules/TurboModule.h"
#include "cars/presentation/CarSoundSeam.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "cars/services/GameModeServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "data/user/RankDB.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "foundation/input/InputManager.h"
#include "foundation/utils/MathUtil.h"
#include "race/track/TrackSettings.h"

#include <algorithm>
#include <memory>

namespace Module::Core {

namespace math = engine::math;

namespace {

// The floor for a part's live and saved condition; a hit that finds the mean condition down here
// marks the car to explode.
constexpr float MinCondition = 0.25f;
// Used twice: as the goal when a repair is forced, and as the lowest goal for a car being tried.
constexpr float ForcedRepairCondition = 0.35f;
constexpr float TutorialCondition = 0.7f;
constexpr float ExplodeAfterSeconds = 5.0f;
constexpr int ExplodeAfterHits = 5;
// Skidding wears the tyres only once they are this damaged.
constexpr float TyreWearFrom = 0.245f;

float U(float min, float max) {
    return engine::Random::Shared().Range(min, max);
}

// The index of the lowest value below 1 (the first on ties), leaving one index out; -1 when none is.
int WeakestPart(const std::vector<float>& conditions, int skip) {
    int found = -1;
    for (int i = 0; i < static_cast<int>(conditions.size()); ++i) {
        const float value = conditions[static_cast<std::size_t>(i)];
        if (i != skip && value < 1.0f && (found < 0 || value < conditions[static_cast<std::size_t>(found)])) {
            found = i;
        }
    }
    return found;
}

std::unique_ptr<RacerPlayer>& Instance() {
    static std::unique_ptr<RacerPlayer> instance;
    // Being static, this registers the reset once. The reset destroys the player, so the next call
    // of Current makes a new one.
    static const bool resetRegistered = engine::StaticState::AddReset([] { instance.reset(); });
    (void)resetRegistered;
    return instance;
}

} // namespace

RacerPlayer& RacerPlayer::Current() {
    std::unique_ptr<RacerPlayer>& instance = Instance();
    if (!instance) {
        instance = std::make_unique<RacerPlayer>();
        // The car code reaches the player through this base-class pointer, so it is set together
        // with the instance.
        CarRacer::player = instance.get();
    }
    return *instance;
}

RacerPlayer* RacerPlayer::Existing() {
    return Instance().get();
}

RacerPlayer::RacerPlayer() = default;

RacerPlayer::~RacerPlayer() {
    // The callbacks are registered with this object's address, so all of them must go before it
    // does, including the camera angle's, which ClearResults leaves in place.
    ClearListeners();
    duplicated = false;
    ClearEvents();
}

void RacerPlayer::SetRacerData() {
    // Clearing comes first because it sets xp to 0 and the profile's value is written below.
    // Without a car the method ends after clearing, and the profile is not read either.
    ClearResults();
    if (!car) {
        return;
    }
    SetLivery(car->GetSelectedLivery());
    if (Cars::CarController* created = controller.Get()) {
        created->SetIsPlayer(true);
    }
    carPR = car->GetPR();
    carUpgradeLevel = car->GetUpgradeLevel();
    // The saved fill is a whole percentage: 80 becomes 0.8.
    turboFill = static_cast<float>(car->GetTurboFill()) * 0.01f;
    PlayerProfileData& profile = PlayerDB::User();
    username = profile.Username();
    xp = profile.xp;
    level = profile.Level();
    std::string sprite;
    // A rank without a sprite leaves both rank fields as they are.
    if (User::RankDB::Instance().TryGetRankSprite(profile.rank, sprite)) {
        rankSprite = sprite;
        rankNum = profile.rank;
    }
}

void RacerPlayer::SetRacerData(const EventParticipant& participant) {
    ClearResults();
    participantData = participant;
    // Only the entry is stored from the participant; name, level and car data still come from the
    // profile and the garage.
    SetRacerData();
}

void RacerPlayer::CreateCar(engine::Transform* spawnpoint) {
    if (Cars::CarController* existing = controller.Get()) {
        engine::Destroy(&existing->GetSceneObject());
    }
    CreateController(CarCreateType::Garage, spawnpoint);
}

void RacerPlayer::PrepareForGame(const SpawnPlace& spawnpoint) {
    Cars::CarController* created = controller.Get();
    if (!created) {
        created = CreateController(CarCreateType::Ingame, nullptr);
        if (!created) {
            return;
        }
    }
    // A car that already exists is reused, so everything from here on must also work for a car
    // that has raced before.
    created->SetRacerData(this);
    created->SetIsPlayer(true);
    created->InitHierarchy(false);
    SetIcar(created, created);
    const TrackSettings* track = TrackSettings::Instance();
    SetConditions(track ? track->atmosphere : Atmosphere::Sunny);
    // Removing first keeps a repeated preparation from registering the same callbacks twice.
    ClearListeners();
    AddListeners();
    GameModeServices& mode = GameModeServices::Current();
    targetLaps = mode.TargetLaps();
    created->SetPlayerForGame(mode.CarFinishStyle(), spawnpoint, mode.GhostRivals());
    // The callbacks report later changes only, so the current values of these three settings are
    // applied by hand.
    OnControlSchemeChanged();
    OnAssistStateChanged();
    OnHandbrakeStateChanged();
}

void RacerPlayer::SetConditions(Atmosphere atmosphere) {
    // Without a car four parts are assumed; a car counts as having at least one, so the vectors
    // are never empty after this.
    const int n = car ? std::max(car->GetBodyPartsNum(), 1) : 4;
    const auto size = static_cast<std::size_t>(n);
    conditions.assign(size, 1.0f);
    orgPartConditions.assign(size, 1.0f);
    requiredConditions.assign(size, 0.0f);
    partDamages.assign(size, 0.0f);
    GameModeServices& mode = GameModeServices::Current();
    // The overall goal is chosen in order of priority: a forced repair, then the tutorial, then
    // the damage the car works out for itself.
    if (car && mode.ForceRepair(car->GetRepairRequiredGamesNum())) {
        requiredCondition = ForcedRepairCondition;
    } else if (mode.IsTutorial()) {
        requiredCondition = TutorialCondition;
    } else {
        const float damage = car ? car->CalculateDamageAmount() : 0.0f;
        // Damage of 0.4 gives a goal of 1 - 0.4 * 0.65 = 0.74, and full damage gives 0.35.
        // Negative damage means a goal of 1.
        requiredCondition = damage < 0.0f ? 1.0f : 1.0f - std::min(damage, 1.0f) * 0.65f;
    }
    if (!car || !car->IsUnlocked()) {
        // A car being tried has no saved parts: new, and heading for about the required condition.
        for (float& target : requiredConditions) {
            // The target can pass 1, as with 1.2 * 0.9 = 1.08. UpdateCondition clamps the result,
            // so such a part stays new until it is hit.
            target = U(0.95f, 1.2f) * std::max(requiredCondition, ForcedRepairCondition);
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float start = static_cast<float>(car->GetCondition(i)) * 0.01f;
        conditions[static_cast<std::size_t>(i)] = orgPartConditions[static_cast<std::size_t>(i)] = start;
    }
    std::vector<bool> required(size, false);
    const int weakest = WeakestPart(orgPartConditions, -1);
    // Off a sunny track the body is always marked, together with the weakest part. If no part is
    // worn, or the weakest is the body itself, the tyres take the second place, so the two marks
    // never fall on the same part.
    if (atmosphere != Atmosphere::Sunny) {
        const int body = static_cast<int>(Cars::BodyPart::Body);
        const int part = weakest < 0 || weakest == body ? static_cast<int>(Cars::BodyPart::Tires) : weakest;
        for (const int index : {part, body}) {
            // A car with fewer parts may not have this index.
            if (index < n) {
                required[static_cast<std::size_t>(index)] = true;
            }
        }
    } else {
        ChooseDryRequiredParts(weakest, required);
    }
    for (int i = 0; i < n; ++i) {
        SetCondition(i, required[static_cast<std::size_t>(i)]);
    }
}

void RacerPlayer::ChooseDryRequiredParts(int weakest, std::vector<bool>& required) const {
    engine::Random& random = engine::Random::Shared();
    const int n = static_cast<int>(required.size());
    // In about a quarter of the races, when this falls below 0.25, only one part is marked.
    const float v = random.Value();
    const int first = weakest >= 0 ? weakest : random.Range(0, n);
    required[static_cast<std::size_t>(first)] = true;
    // A car of one part has no second part to choose.
    if (v < 0.25f || n < 2) {
        return;
    }
    int second = WeakestPart(orgPartConditions, first);
    // WeakestPart gives -1 when the other parts are all new. The draw then repeats until it
    // differs from the first part, which can only end because there are at least two parts.
    while (second < 0 || second == first) {
        second = random.Range(0, n);
    }
    required[static_cast<std::size_t>(second)] = true;
}

void RacerPlayer::SetCondition(int index, bool required) {
    const auto i = static_cast<std::size_t>(index);
    const float start = orgPartConditions[i];
    const float goal = requiredCondition;
    float target = 0.0f;
    float cap = goal;
    if (start < goal) {
        target = start * U(0.8f, 0.88f);
        cap = 0.8f * goal;
    } else if (required) {
        target = goal * U(0.93f, 0.98f);
    } else {
        // A part that need not wear keeps most of its condition, up to a little above the goal.
        const float r = U(1.1f, 1.28f);
        // With a goal of 0.74 and r = 1.2 the limit is 0.888: a start of 0.85 gives 0.765, a start
        // of 0.95 gives 0.888.
        target = start <= goal * r ? start * 0.9f : goal * r;
        target = target < MinCondition ? MinCondition : std::min(target, 1.28f * goal);
        requiredConditions[i] = target > 1.0f ? U(0.88f, 0.92f) : std::max(target, MinCondition);
        return;
    }
    // std::clamp needs an upper bound no lower than the lower one, hence the max around the cap.
    requiredConditions[i] = std::clamp(target, MinCondition, std::max(cap, MinCondition));
}

void RacerPlayer::UpdateCondition() {
    if (exploded) {
        return;
    }
    // A marked car explodes after more than five seconds, or earlier on its fifth further hit,
    // which Damage counts. Its parts go on wearing until then.
    if (willExplode) {
        explodeTimer += engine::Time::DeltaTime();
        if (explodeTimer > ExplodeAfterSeconds) {
            exploded = true;
            return;
        }
    }
    const Cars::CarController* racing = controller.Get();
    const float speed = racing ? math::Clamp01(racing->SpeedFactor) : 0.0f;
    const float pathRate = racing ? racing->GetPathRate() : 0.0f;
    // Moves towards 0.97 of the path rate by a portion equal to the speed factor, so a standing
    // car does not wear. From 0.4, at path rate 0.5 and speed factor 0.5, it goes to 0.4 + (0.485
    // - 0.4) * 0.5 = 0.4425.
    pathFactor += (0.97f * pathRate - pathFactor) * speed;
    const float share = math::Clamp01(pathFactor);
    for (std::size_t i = 0; i < conditions.size() && i < requiredConditions.size(); ++i) {
        if (math::Approximately(conditions[i], requiredConditions[i])) {
            continue;
        }
        // Worked out from the start condition each time, so crash damage is subtracted once
        // however many frames pass. Start 0.9, target 0.7 and share 0.5 give 0.8; damage of 0.05
        // leaves 0.75.
        const float worn = orgPartConditions[i] + (requiredConditions[i] - orgPartConditions[i]) * share;
        conditions[i] = std::clamp(worn - partDamages[i], MinCondition, 1.0f);
    }
}

// A hit does one of three things: it counts towards the explosion of a marked car, marks a car
// whose mean is at the floor, or adds to the part damages. The live conditions change only at the
// next UpdateCondition.
void RacerPlayer::Damage(bool front, float amount) {
    (void)front;
    if (exploded) {
        return;
    }
    if (willExplode) {
        if (++explodeCounter >= ExplodeAfterHits) {
            Explode();
        }
        return;
    }
    if (GetCondition() <= MinCondition) {
        willExplode = true;
        return;
    }
    // The four fixed indices below need four entries; a car with fewer parts takes no crash
    // damage.
    if (partDamages.size() < 4) {
        return;
    }
    // Each part draws its own factor. A hit of 0.1 costs parts 0 and 1 between 0.105 and 0.134,
    // part 2 only 0.015 to 0.033.
    partDamages[0] += U(1.05f, 1.34f) * amount;
    partDamages[1] += U(1.05f, 1.34f) * amount;
    partDamages[2] += U(0.15f, 0.33f) * amount;
    partDamages[3] += U(1.05f, 1.44f) * amount;
}

void RacerPlayer::Explode() {
    explodeCounter = 0;
    willExplode = false;
    // From here hits, tyre wear and path wear are all ignored until ClearResults.
    exploded = true;
}

void RacerPlayer::DamageWheels(float amount) {
    constexpr auto tyres = static_cast<std::size_t>(Cars::BodyPart::Tires);
    if (!controller || exploded || partDamages.size() <= tyres || partDamages[tyres] <= TyreWearFrom) {
        return;
    }
    // The wear per call is tiny: an amount of 100 adds at most 0.005.
    partDamages[tyres] += U(0.0f, 1.0f) * amount * 0.00005f;
}

void RacerPlayer::GameOver() {
    Cars::CarController* racing = controller.Get();
    // Keeps a second call from counting the race, and saving the car, twice.
    if (!racing || FinishState() || RaceEnded()) {
        return;
    }
    // Must come before the metric below, because the base class moves an open joker penalty into
    // totalTime.
    Racer::GameOver();
    if (car && car->IsUnlocked()) {
        VehicleData& data = car->Data();
        if (racing->turboModuleEnabled && racing->turbo) {
            // Stored as a whole percentage with the fraction cut off: 0.456 becomes 45.
            data.turboFill = static_cast<std::int16_t>(racing->turbo->Fill * 100.0f);
        }
        data.lastRepairTime = 0;
        ++data.played;
        GameModeServices& mode = GameModeServices::Current();
        // A bonus car in a bonus race, or with no mode present, keeps its saved condition and
        // dirt. Its turbo fill and play count have already been written above.
        const bool bonusRun = car->IsBonusCar() && (!mode.Exists() || mode.IsBonusMode());
        if (!bonusRun) {
            SaveCarState();
        }
    }
    // Totals and metrics are also taken for a car that is not unlocked; only the saved car data is
    // skipped.
    CollectTotals();
    PlayerMetricData& metric = PlayerDB::Metric();
    metric.Played();
    // Seconds to milliseconds: 83.5 becomes 83500.
    metric.totalPlayedTime += static_cast<std::int64_t>(totalTime * 1000.0f);
}

void RacerPlayer::SaveCarState() {
    VehicleData& data = car->Data();
    for (std::size_t i = 0; i < conditions.size() && i < data.parts.size(); ++i) {
        conditions[i] = std::clamp(conditions[i], MinCondition, 1.0f);
        // The fraction is cut off, so 0.749 is saved as 74. The clamp keeps the saved value
        // between 25 and 100.
        data.parts[i].value = static_cast<std::uint8_t>(conditions[i] * 100.0f);
    }
    // Without visuals the dirt and wetness saved earlier stay.
    if (const Cars::CarController* racing = controller.Get(); racing && racing->visuals) {
        const Cars::CarVisualsSeam& visuals = *racing->visuals;
        data.dirt = static_cast<std::uint8_t>(std::clamp(visuals.requiredDirtAmount, 0.0f, 1.0f) * 100.0f);
        data.wetness = static_cast<std::uint8_t>(std::clamp(visuals.requiredWetness, 0.0f, 1.0f) * 100.0f);
        data.dirtColor = visuals.requiredDirtColor;
    }
}

// Needs a controller, which GameOver has checked. The drift block must stay first: it assigns
// totalXP while the others add to it, so 100, 50 and 30 make 180.
void RacerPlayer::CollectTotals() {
    const Cars::CarController* racing = controller.Get();
    if (racing->drift) {
        totalDriftPoints = racing->drift->TotalPoints;
        totalXP = racing->drift->TotalXP;
    }
    if (racing->turbo) {
        totalTurboDistance = math::RoundToInt(racing->turbo->TotalDistance);
        totalXP += racing->turbo->TotalXP;
    }
    if (racing->hiSpeed) {
        totalHiSpeedTime = static_cast<int>(racing->hiSpeed->TotalHiSpeedTime * 1000.0f);
        totalXP += racing->hiSpeed->TotalXP;
    }
}

void RacerPlayer::Reset() {
    Racer::Reset();
    ClearResults();
}

// Runs at the start of both SetRacerData overloads, so identity and results have to be filled in
// after it.
void RacerPlayer::ClearResults() {
    Racer::ClearResults();
    InputManager::Clear(true);
    xp = 0;
    conditions.clear();
    explodeTimer = 0.0f;
    exploded = false;
    explodeCounter = 0;
    totalDriftPoints = totalTurboDistance = totalHiSpeedTime = totalXP = 0;
    pathFactor = requiredCondition = 0.0f;
    orgPartConditions.clear();
    requiredConditions.clear();
    partDamages.clear();
    willExplode = false;
    RemoveSettingsListeners();
}

void RacerPlayer::SetTutorialTurboReady() {
    if (Cars::CarController* racing = controller.Get(); racing && racing->turbo) {
        racing->turbo->OnTurboTrigger();
    }
}

void RacerPlayer::RefreshLivery() {
    if (!car) {
        return;
    }
    SetLivery(car->GetSelectedLivery());
    Cars::CarController* shown = controller.Get();
    // The livery fields are updated even with no car in the scene; the texture is loaded only for
    // a car that can show it.
    if (shown && shown->visuals && !liveryTexture.empty()) {
        shown->visuals->ChangeLivery(engine::Resources::Load<engine::Texture2D>(liveryTexture));
    }
}

// Each callback added here needs its counterpart in RemoveSettingsListeners or ClearListeners.
void RacerPlayer::AddListeners() {
    PlayerDB::OnAssistStateChanged.Add(this, &RacerPlayer::OnAssistStateChanged);
    PlayerDB::OnHandbrakeStateChanged.Add(this, &RacerPlayer::OnHandbrakeStateChanged);
    PlayerDB::OnControlSchemeChanged.Add(this, &RacerPlayer::OnControlSchemeChanged);
    PlayerDB::OnSoundSfxStateChanged.Add(this, &RacerPlayer::OnSoundSfxStateChanged);
    PlayerDB::OnQualityChanged.Add(this, &RacerPlayer::OnQualityChanged);
    PlayerDB::OnCamAngleChanged.Add(this, &RacerPlayer::OnCamAngleChanged);
}

void RacerPlayer::RemoveSettingsListeners() {
    PlayerDB::OnAssistStateChanged.Remove(this, &RacerPlayer::OnAssistStateChanged);
    PlayerDB::OnHandbrakeStateChanged.Remove(this, &RacerPlayer::OnHandbrakeStateChanged);
    PlayerDB::OnControlSchemeChanged.Remove(this, &RacerPlayer::OnControlSchemeChanged);
    PlayerDB::OnSoundSfxStateChanged.Remove(this, &RacerPlayer::OnSoundSfxStateChanged);
    PlayerDB::OnQualityChanged.Remove(this, &RacerPlayer::OnQualityChanged);
}

void RacerPlayer::OnAssistStateChanged() {
    // This local is the controller and hides the member car, the catalogue entry. The handlers
    // below do the same.
    if (Cars::CarController* car = controller.Get()) {
        car->assists->SetEnabled(PlayerDB::Settings().assists);
    }
}

void RacerPlayer::OnSoundSfxStateChanged() {
    if (Cars::CarController* car = controller.Get(); car && car->sound) {
        car->sound->SetActive(PlayerDB::Settings().sfx);
    }
}

void RacerPlayer::OnQualityChanged() {
    if (Cars::CarController* car = controller.Get(); car && car->visuals) {
        car->visuals->ChangeQuality();
    }
}

void RacerPlayer::OnCamAngleChanged(int angle) {
    Cars::CarController* car = controller.Get();
    if (car == nullptr) {
        return;
    }
    // The event carries a plain integer, which has to be a CameraAngle value.
    const auto cameraAngle = static_cast<CameraAngle>(angle);
    if (car->visuals) {
        car->visuals->OnCameraAngleChanged(cameraAngle);
    }
    if (car->sound) {
        car->sound->OnCameraAngleChanged(cameraAngle);
    }
}

void RacerPlayer::ClearListeners() {
    RemoveSettingsListeners();
    PlayerDB::OnCamAngleChanged.Remove(this, &RacerPlayer::OnCamAngleChanged);
}

void RacerPlayer::OnHandbrakeStateChanged() {
    // This and the control scheme go to the input manager, so they take effect without a car too.
    InputManager::SetAutoHandbrake(PlayerDB::Settings().autoHandbrake);
}

void RacerPlayer::OnControlSchemeChanged() {
    InputManager::SetControl(PlayerDB::Settings().steeringControl);
}

} // namespace Module::Core
