/*
 * Settles a race and leads the player back to the menus. FINISH adds the experience, level
 * rewards, pay and repair state, saves, and opens the finish screen; GAME_ABORTED skips all of
 * that. GAME_OVER_REWARDS opens the reward sequence or goes directly to OnRewardSequenceFinish,
 * which clears the run and then shows an interstitial or checks the car offers. totalGainedXP and
 * the reward queue carry the outcome between these steps, so Clear must wait until the sequence is
 * over.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerAdData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/records/VehicleData.h"
#include "engine/tween/Tweens.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "modes/collections/TrophySet.h"
#include "modes/extra/Avatars.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesGarageServices.h"
#include "modes/services/ModesOnlineServices.h"
#include "modes/services/ModesPresentationServices.h"
#include "modes/services/ModesStoreServices.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceProgressionServices.h"
#include "race/types/GameType.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/services/PresentationServices.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIOstrelButton.h"

#include <cmath>

namespace Module::Core {

namespace {

// Seconds of real time from the finish to the fuel adverts, and from a closed advert to the car offers.
constexpr float FuelAdvertDelay = 1.0f;
constexpr float CarOffersDelay = 1.0f;
constexpr const char* FinishSaveLocation = "FINISH";
constexpr const char* PleaseWaitKey = "Cover.PleaseWait";
constexpr float PleaseWaitAutoHide = 6.0f;

void CheckCarOffers() {
    if (GameManager* manager = GameManager::Self()) {
        manager->CheckCarOffers();
    }
}

} // namespace

void GameMode::FINISH() {
    ModesGarageServices::Current().RaceEnded();
    FixTime();
    RacerPlayer& player = Player();
    player.GameOver();
    // The mode's finish step comes before the experience because it sets positionBonusXP, which
    // AddRaceExperience adds.
    OnFinish();
    AddRaceExperience();
    CalculateLevelUp();
    const Cars::Car* car = player.car;
    const bool carUnlocked = car && car->IsUnlocked();
    if (!IsTutorial() && IsRivalMode() && carUnlocked) {
        CurrentGameType()->SetWinData(raceResult, difficulty);
    }
    UI::TutorialHost::Close();
    SetGameRewards();
    if (carUnlocked) {
        SetUpgradeRepairStates();
    }
    if (!IsTutorial() && PlayerDB::Misc().feedbackStars == 0) {
        ++PlayerMiscData::rateCounter;
    }
    // Saved after the experience, pay and repair counter have been written and before the finish
    // screen opens.
    PlayerDB::Save(true, FinishSaveLocation);
    ShowFinishUI();
    engine::Tweens::DelayedCall(FuelAdvertDelay, [] { PrepareFuelAdverts(); });
    if (raceResult == RaceResult::Win && (IsVS() || IsRX())) {
        ++PlayerDB::Metric().rakipliPlayed;
    }
}

void GameMode::AddRaceExperience() {
    const GameType* type = CurrentGameType();
    const int sum = Player().totalXP + (type ? type->xp : 0);
    totalGainedXP = sum;
    // A multiplier of 0 or less leaves the sum as it is, and the product is cut to a whole number.
    // With 101 from the player, 50 from the type, a multiplier of 1.5 and a bonus of 20, the sum
    // of 151 becomes 226 and the total 246.
    if (type && type->xpMultiplier > 0.0f) {
        totalGainedXP = static_cast<int>(type->xpMultiplier * static_cast<float>(sum));
    }
    // The position bonus comes after the multiplier, so that it reaches the player as it is.
    totalGainedXP += positionBonusXP;
}

void GameMode::CalculateLevelUp() {
    PlayerProfileData& profile = PlayerDB::User();
    // The old experience and level are read before the profile changes; isLevelUp and the level
    // rewards depend on that comparison.
    oldTotalXP = profile.xp;
    oldLevel = profile.Level();
    profile.SetLevel(0);
    profile.xp += totalGainedXP;
    const int level = profile.Level();
    isLevelUp = level > oldLevel;
    if (!isLevelUp) {
        return;
    }
    GrantLevelUps(oldLevel, level);
    HighlightReachedAvatars(oldLevel, level);
    ModesOnlineServices::Current().LogLevelUp(level);
}

// Needs a player car, which FINISH has checked. With 5 races required and the counter at 2, a
// forced repair sets it to 5 at once; otherwise it goes to 3.
void GameMode::SetUpgradeRepairStates() {
    const Cars::Car* car = Player().car;
    VehicleData& data = car->Data();
    const int races = car->GetRepairRequiredGamesNum();
    if (ForceRepair(races)) {
        data.repairCounter = races;
    } else {
        ++data.repairCounter;
    }
}

// In the default rounding mode a capacity of 5 gives 2.5 and so 2, while 7 gives 3.5 and so 4.
int GameMode::FuelAdvertHalf(int fullCapacity) {
    return static_cast<int>(std::nearbyint(static_cast<float>(fullCapacity) * 0.5f));
}

void GameMode::PrepareFuelAdverts() {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    const int fuel = inventory.Fuel();
    // An exact match, so fuel above or below the half loads nothing unless it is 0. With a
    // capacity of 1 the half is 0 too, and this branch goes first.
    if (fuel == FuelAdvertHalf(inventory.FullFuelCapacity())) {
        UiStoreServices::Current().LoadRewardedAd(AdPlacement::Fuel, false);
    } else if (fuel == 0) {
        ModesStoreServices::Current().LoadRewardedInterstitialAd(AdPlacement::Fuel);
    }
}

bool GameMode::FinishJinglePositive() const {
    if (const auto* event = dynamic_cast<const IEventGameMode*>(this)) {
        // In an event mode a lost race still gets the winning jingle when it was the last one and
        // the event is complete all the same.
        if (raceResult != RaceResult::Lost) {
            return true;
        }
        auto* open = const_cast<IEventGameMode*>(event);
        return open->IsLastRace() && open->IsEventComplete();
    }
    return IsTutorial() || raceResult != RaceResult::Lost;
}

void GameMode::PlayFinishAudio() {
    if (!PlayerDB::Settings().music || !UiPresentationServices::Current().AudioControllerExists()) {
        return;
    }
    ModesPresentationServices::Current().PlayFinishAudio(FinishJinglePositive());
}

bool GameMode::RewardsQueued() {
    return Rewards::Exists();
}

void GameMode::GrantLevelUps(int fromLevel, int toLevel) {
    const Collections::TrophySet& trophies = Collections::TrophySet::Instance();
    // The old level is left out and the new one included: from 8 to 11 the trophies are those for
    // 9 (silver), 10 (gold) and 11 (silver). A missing or complete trophy is passed over.
    for (int level = fromLevel + 1; level <= toLevel; ++level) {
        Collections::Trophy* trophy = level % 10 == 0 ? trophies.LevelUpTrophyGold() : trophies.LevelUpTrophySilver();
        if (trophy && !trophy->IsComplete()) {
            Rewards::EnqueueTrophy(trophy, ModeEventLocation(), nullptr);
        }
    }
}

void GameMode::HighlightReachedAvatars(int fromLevel, int toLevel) {
    PlayerProfileData& profile = PlayerDB::User();
    for (const std::shared_ptr<Extra::Avatar>& avatar : Extra::Avatars::Instance().avatars) {
        // The same range as for the trophies: going from 4 to 6 highlights the limits 5 and 6, but
        // not 4.
        if (avatar->levelLimit > fromLevel && avatar->levelLimit <= toLevel) {
            profile.AddHighlightAvatar(avatar->Id);
        }
    }
}

void GameMode::LOAD_MENU() {
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        player->Destroy();
    }
}

void GameMode::GAME_OVER_REWARDS() {
    UI::UIOstrelButton::Locked = false;
    // Queued packs alone are enough to open the sequence; it is then told that no experience was
    // gained.
    if (RewardsQueued() || totalGainedXP >= 1) {
        RaceProgressionServices::Current().OpenRewardSequence(*this, totalGainedXP > 0, showRankUp);
        return;
    }
    OnRewardSequenceFinish();
}

void GameMode::OnRewardSequenceFinish() {
    Clear();
    if (PlayerAdData::IsInterstitialsEnabled() && ModesStoreServices::Current().CanShowInterstitial()) {
        ShowInterstitialAdAsync().Forget();
        return;
    }
    CheckCarOffers();
}

engine::Task<void> GameMode::ShowInterstitialAdAsync() {
    // The mode asset outlives the cover's wait unless the game ends meanwhile.
    const engine::Ref<GameMode> self = this;
    co_await UI::LoadingCover::ShowAsync(PleaseWaitKey, PleaseWaitAutoHide);
    if (GameMode* mode = self.Get()) {
        // The mode itself listens for the advert's end, so it has to be there still after the
        // wait.
        ModesStoreServices::Current().DisplayInterstitialAd(*mode, *mode);
    }
}

void GameMode::OnAdClosed(AdPlacement placement) {
    (void)placement;
    AdvertEnded();
}

void GameMode::OnAdFailToShow(AdPlacement placement) {
    (void)placement;
    AdvertEnded();
}

void GameMode::AdvertEnded() {
    SetAdShowing(false);
    UI::LoadingCover::Hide();
    engine::Tweens::DelayedCall(CarOffersDelay, [] { CheckCarOffers(); });
}

void GameMode::PrepareInterstitialAd() {
    GameMode* mode = Current();
    if (!mode) {
        return;
    }
    // Cleared even when no advert gets loaded, so a flag left from an earlier race does not carry
    // over.
    mode->SetAdShowing(false);
    if (PlayerAdData::IsInterstitialsEnabled() && !mode->IsTutorial()) {
        ModesStoreServices::Current().LoadInterstitialAd();
    }
}

void GameMode::GAME_ABORTED() {
    ModesGarageServices::Current().RaceEnded();
    if (RacerPlayer* player = RacerPlayer::Existing()) {
        // Just the controller goes here; the racer itself is destroyed by LOAD_MENU.
        player->DestroyController();
    }
    if (GameType* type = CurrentGameType()) {
        type->OnGameAborted();
    }
}

} // namespace Module::Core
