/*
 * Decides what the player sees first after launch, and lets a tapped notification change that. The
 * tap is stored in currentPushData, which the launch sequence turns into a target phase before it
 * works through pending rewards, daily rewards and offers one after another. A tap made in the
 * main menu reaches the same sequence by relaunching the game. New players follow a separate
 * tutorial path driven by their saved progress, which grants the starting money and resumes when
 * the reward sequence reports that it has finished.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/IVSGame.h"
#include "data/records/PlayerAdData.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerRewardsData.h"
#include "data/records/TimedOffer.h"
#include "data/services/StoreServices.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Log.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "race/flow/GameManager.h"
#include "race/services/GameModeFactory.h"
#include "race/services/RaceHudServices.h"
#include "race/services/RaceModeServices.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RaceStoreServices.h"
#include "ui/overlays/LoadingScreen.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/PopupBase.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/overlays/UITransition.h"
#include "ui/services/GarageServices.h"
#include "ui/services/StoreServices.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIOstrelButton.h"

#include <exception>

namespace Module::Core {

namespace {

// A put-forward offer runs at least this long from now.
constexpr std::int64_t OfferShowSeconds = 900;
constexpr int ChallengeStepFrames = 2;
constexpr float ChallengeClearSeconds = 0.3f;
constexpr float ChallengeClearDelay = 0.35f;
constexpr const char* TutorialRewardLocation = "tutorial_game_over";
constexpr const char* GiftBoxLocation = "giftbox_push";

void SetButtonsLocked(bool locked) {
    UI::UIOstrelButton::Locked = locked;
}

// The offer is kept in the player's offers table; the copy the table handed out is found there again.
void PrepareOfferToShow(const TimedOffer& chosen) {
    // An offer that is invalid or long expired is left alone, so that it is not brought back by
    // the extension below.
    if (!chosen.IsValid() || chosen.IsVeryExpired()) {
        return;
    }
    for (auto& [kind, list] : PlayerDB::Inventory().offers) {
        for (TimedOffer& stored : list) {
            // Three fields have to agree because the argument is a copy and cannot be compared by
            // address. The first match is prepared and the search stops; changing the copy would
            // not alter the stored offer.
            if (stored.id == chosen.id && stored.dataId == chosen.dataId && stored.expires == chosen.expires) {
                stored.PrepareOfferToShow(OfferShowSeconds);
                return;
            }
        }
    }
}

SkuType OfferKindOf(Category category) {
    switch (category) {
    case Category::CarOffer:
        return SkuType::Car;
    case Category::CarBundleOffer:
        return SkuType::CarBundle;
    // Plain bundle offers end up here, as ActOnPushData passes just the three offer categories.
    default:
        return SkuType::Bundle;
    }
}

// Waits until the menu given the source cancels it; ends early, throwing, when the manager goes.
engine::Task<void> UntilCancelled(const engine::CancellationTokenSource& done, engine::CancellationToken life) {
    // The token is copied into the lambda, so the condition does not refer back to the source
    // itself.
    const engine::CancellationToken token = done.Token();
    co_await engine::WaitUntil([token] { return token.IsCancellationRequested(); }, life);
}

} // namespace

void GameManager::SetFirstLaunchSequence() {
    engine::Time::SetTimeScale(1.0f);
    CheckCarOffers();
    PlayFirstLaunchSequence().Forget();
}

// Runs the launch steps in order and ends with a single phase change. The steps wait for one
// another so that two menus never open together, and buttons are unlocked just while a menu needs
// them or when the sequence is done.
engine::Task<void> GameManager::PlayFirstLaunchSequence() {
    const engine::Ref<GameManager> self = this;
    const engine::CancellationToken life = GetCancellationTokenOnDestroy();
    try {
        for (auto& [id, record] : PlayerDB::Cars().cars) {
            if (Cars::Car* car = record.GetDBData()) {
                car->FinishRepairIfComplete();
            }
        }
        // These are the defaults for a launch without a notification; ActOnPushData changes the
        // ones that its category affects.
        Phase target = Phase::MAIN_MENU;
        bool dailyRewards = true;
        bool offerStep = true;
        const Cars::Car* vsCar = nullptr;
        const IVSGame* vsGame = nullptr;
        if (currentPushData.IsValid()) {
            SetButtonsLocked(true);
            // Comes before the reward steps because its result decides whether they open menus at
            // all.
            ActOnPushData(target, dailyRewards, offerStep, vsCar, vsGame);
        }
        RaceModeServices& modes = RaceModeServices::Current();
        if (modes.RewardsExist()) {
            if (target != Phase::MODE_CREATED) {
                // The menu signals that it has closed by cancelling this source, which therefore
                // has to stay alive until the wait below returns.
                engine::CancellationTokenSource done;
                SetButtonsLocked(false);
                RaceProgressionServices::Current().OpenRewardSequenceAsync(done, false);
                co_await UntilCancelled(done, life);
                SetButtonsLocked(true);
            } else {
                // A tapped challenge should lead straight to the race, so the rewards are claimed
                // without a menu.
                modes.ClaimRewardsInBackground();
            }
        }
        // Daily rewards wait until the player has got past the introduction, shown by either of
        // two saved flags. A pushed challenge skips them.
        if (dailyRewards && (PlayerDB::Misc().tutorialVsPlay || PlayerDB::Games().pathToGloryPlayed) &&
            PlayerDB::Rewards().IsDailyRewardTimeExpired()) {
            SetButtonsLocked(false);
            engine::CancellationTokenSource done;
            RaceProgressionServices::Current().OpenDailyRewardsAsync(done);
            co_await UntilCancelled(done, life);
        }
        SetButtonsLocked(false);
        if (offerStep) {
            PrepareOfferToShow(PlayerDB::Inventory().GetLatestOffer());
        }
        if (target == Phase::MODE_CREATED) {
            // Both pointers are set here: ActOnPushData chooses MODE_CREATED after it has found a
            // car and a game, and nothing else in this sequence chooses it.
            co_await StartPushedChallenge(*vsCar, *vsGame);
        }
        if (GameManager* live = self.Get()) {
            live->ChangeGamePhase(target);
        }
    } catch (const engine::OperationCanceledException&) {
        // The game manager went while a menu was open.
    } catch (const std::exception& error) {
        // A stuck lock would leave every button dead for the rest of the run.
        SetButtonsLocked(false);
        engine::Log::Error("GameManager: the first-launch sequence stopped: {}", error.what());
    }
    // Cleared after success and failure alike, so the same tap is not acted on again at the next
    // launch sequence. It cannot be cleared sooner, since StartPushedChallenge still reads its
    // text.
    if (GameManager* live = self.Get()) {
        live->currentPushData.Clear();
    }
}

// Turns the tapped category into changes to the caller's plan. Whatever a category does not
// mention keeps its default, so an event tap changes the target but still allows daily rewards and
// the offer step.
void GameManager::ActOnPushData(Phase& target, bool& dailyRewards, bool& offerStep, const Cars::Car*& vsCar,
                                const IVSGame*& vsGame) {
    const Category category = currentPushData.GetCategory();
    switch (category) {
    case Category::EventBegins:
        target = Phase::EVENTS_MENU;
        break;
    case Category::VSChallenge:
        // A challenge needs one unit of fuel, a suitable car and a game for it. If any is missing,
        // the plan is untouched and the player arrives in the main menu as usual.
        if (PlayerDB::Inventory().OwnFuel(1)) {
            vsCar = PlayerDB::Cars().GetVSCarForPush();
            vsGame = vsCar ? RaceModeServices::Current().GetVSGame(*vsCar) : nullptr;
            if (vsGame != nullptr) {
                dailyRewards = false;
                target = Phase::MODE_CREATED;
            }
        }
        break;
    case Category::CarOffer:
    case Category::BundleOffer:
    case Category::CarBundleOffer:
        // The tapped offer replaces the latest one; without this the later step would put a second
        // offer forward.
        offerStep = false;
        PrepareOfferToShow(PlayerDB::Inventory().GetActiveOfferFor(OfferKindOf(category)));
        break;
    case Category::GiftBox:
        CreateNotificationGiftBox();
        break;
    case Category::Fuel:
    case Category::Repair:
    case Category::Welcome:
    case Category::ComeBack:
        break;
    }
}

// Builds the challenge behind a raw cover: first the player with the car, then the mode. The gaps
// of two frames let each step settle before the next, and if the manager is destroyed in one of
// them, the cancellation ends the calling sequence too.
engine::Task<void> GameManager::StartPushedChallenge(const Cars::Car& car, const IVSGame& game) {
    const engine::CancellationToken life = GetCancellationTokenOnDestroy();
    HideBgImmediately();
    if (UITransition* transition = UITransition::Instance()) {
        transition->ShowRaw();
    }
    co_await engine::DelayFrame(ChallengeStepFrames, life);
    if (GameManager* manager = Self()) {
        manager->CreatePlayer(&car);
    }
    co_await engine::DelayFrame(ChallengeStepFrames, life);
    GameModeFactory::Current().CreateVSModeFromPush(game, currentPushData.strVal);
    co_await engine::DelayFrame(ChallengeStepFrames, life);
    if (UITransition* transition = UITransition::Instance()) {
        // The fade is started but not awaited, so the caller changes the phase while the screen is
        // still covered. The delay of 0.35 plus the fade of 0.3 clears it after about 0.65
        // seconds.
        transition->Transition1_0(ChallengeClearSeconds, ChallengeClearDelay);
    }
}

// Picks up the tutorial where the saved progress left it, so quitting halfway does not start it
// over. Progress values without a case need no action here.
void GameManager::PlayTutorialSequence() {
    switch (PlayerDB::Misc().GetTutorialProgress()) {
    case TutorialProgress::Cinematic:
        ChangeGamePhase(Phase::PREPARE_TUTORIAL);
        break;
    case TutorialProgress::CreateProfile:
        ChangeGamePhase(Phase::CREATE_PROFILE);
        break;
    case TutorialProgress::Rewards:
        // Has to come before the RewardsExist test, because the starting money is itself queued as
        // a prize box and would otherwise be missed.
        GrantTutorialStartingMoney();
        if (RaceModeServices::Current().RewardsExist()) {
            // Set before the sequence opens, so that OnRewardSequenceFinish recognises it as the
            // tutorial's own.
            wasTutorialSeq = true;
            RaceProgressionServices::Current().OpenRewardSequence(*this, false, false);
        } else if (PlayerDB::User().ProfileExists()) {
            PlayerDB::Misc().TutorialEnd();
            ChangeGamePhase(Phase::MAIN_MENU);
        } else {
            PlayerDB::Misc().SetTutorialProgress(TutorialProgress::CreateProfile);
            ChangeGamePhase(Phase::CREATE_PROFILE);
        }
        break;
    default:
        break;
    }
}

void GameManager::GrantTutorialStartingMoney() {
    const std::vector<std::string> locations{"first_default", TutorialRewardLocation};
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    RaceModeServices& modes = RaceModeServices::Current();
    const DefaultSettings& defaults = DefaultSettings::Instance();
    auto startingReward = [&](FundType type, std::int32_t held, std::int32_t amount) -> std::optional<Currency> {
        // Three tests keep the grant from being paid twice. A player who has spent everything
        // holds 0 but has earned it before, and one who quit before opening the box has it queued;
        // both get nothing. Holding 0 with neither record brings the default amount.
        if (held != 0 || inventory.HasEarned(type, locations) || modes.RewardQueued(type, locations)) {
            return std::nullopt;
        }
        return Currency::Create(type, amount);
    };
    const std::optional<Currency> cash = startingReward(FundType::Cash, inventory.cash, defaults.defaultCash);
    const std::optional<Currency> gold = startingReward(FundType::Gold, inventory.gold, defaults.defaultGold);
    const std::optional<Currency> credits =
        defaults.defaultCredits > 0 ? startingReward(FundType::Credits, inventory.credits, defaults.defaultCredits)
                                    : std::nullopt;
    // One box carries whichever funds are still due, and none is created when nothing is.
    if (cash || gold || credits) {
        modes.CreatePrizeBox(credits, gold, cash, TutorialRewardLocation);
    }
}

void GameManager::OnRewardSequenceFinish() {
    // Reward sequences opened elsewhere finish here too; without the flag they would push the
    // tutorial forward.
    if (!wasTutorialSeq) {
        return;
    }
    wasTutorialSeq = false;
    PlayerMiscData& misc = PlayerDB::Misc();
    misc.TutorialProgressComplete();
    // Progress was advanced just above, so this reads the new step: either the profile is still to
    // be created or the tutorial leads to the main menu.
    ChangeGamePhase(misc.GetTutorialProgress() == TutorialProgress::CreateProfile ? Phase::CREATE_PROFILE
                                                                                  : Phase::MAIN_MENU);
}

void GameManager::OnNotificationClicked(const std::string& intentDataJson) {
    if (intentDataJson.empty()) {
        return;
    }
    const std::optional<NotificationIntentData> tapped = NotificationIntentData::Parse(intentDataJson);
    GameManager* manager = Self();
    if (!tapped || manager == nullptr) {
        return;
    }
    // The launch sequence has yet to run, so storing the tap is enough and any category is
    // accepted.
    if (InIntroScene()) {
        manager->currentPushData = *tapped;
        return;
    }
    // From the main menu a relaunch is worthwhile just for a challenge; other taps are ignored
    // there, as are taps in other scenes.
    if (!InMainMenuScene() || tapped->GetCategory() != Category::VSChallenge) {
        return;
    }
    UiStoreServices& store = UiStoreServices::Current();
    // ReloadGameAsync makes the store tests as well, but checking first avoids storing a tap that
    // no relaunch would follow. Fuel is tested here to spare the player a relaunch that could not
    // start the challenge.
    if (!store.AdShowing() && !store.IsPurchasing() && PlayerDB::Inventory().OwnFuel(1)) {
        manager->currentPushData = *tapped;
        ReloadGameAsync();
    }
}

void GameManager::CreateNotificationGiftBox() {
    // The placement is released before a new rewarded ad is requested for it, and the box is
    // created last.
    PlayerDB::Ad().ReleaseAdType(AdPlacement::PremiumBox, AdType::Rewarded, false);
    UiStoreServices::Current().LoadRewardedAd(AdPlacement::PremiumBox, false);
    RaceModeServices::Current().CreateDoubleGiftBox(
        {Currency::Create(FundType::Gold, 20, 25), Currency::Create(FundType::Cash, 14000, 15000)}, GiftBoxLocation, 0);
}

// More than a query: when nothing blocks the event, it also closes the tutorial hint, notices and
// popup menu to clear the screen. Call it just before acting on the result. When it returns false,
// everything on screen stays as it was.
bool GameManager::CanPerformNotificationEvent() {
    RaceProgressionServices& progression = RaceProgressionServices::Current();
    RaceOnlineServices& online = RaceOnlineServices::Current();
    if (UI::LoadingScreen::current() != nullptr || progression.BonusSpinRunning() || progression.RewardSequenceOpen() ||
        UI::PopupBase::Active() || RaceStoreServices::Current().SpecialOfferScreenOpen() ||
        online.CreateProfileMenuOpen() || progression.BonusGameLoadingOpen() || progression.VSMatchSearchOpen() ||
        online.ProfileSyncMenuOpen() || RaceHudServices::Current().ControlSchemeEditorOpen() ||
        UiGarageServices::Current().FuelRefillOpen()) {
        return false;
    }
    UI::TutorialHost::Close();
    UI::Notify::Close(true);
    if (UI::PopupMenu::Instance() != nullptr) {
        UI::PopupMenu::Close(false);
    }
    return true;
}

} // namespace Module::Core
