/*
 * Runs the versus mode from choosing a series to the screen after its rewards. Creating the mode
 * opens a run, binds the series and sets up its next race; the race phases are then handed to the
 * VS game type, which plays them. OnFinish must run before SetGameRewards, because it settles the
 * race index, the winner and the rank-up that the pay depends on. The queued rewards are shown
 * next, and OnRewardSequenceFinish picks where the player goes. isCompletedGame is a snapshot from
 * binding, while IsCompleted reads the live record; the two differ exactly when this run completed
 * the series.
 */
#include "modes/versus/VSGameMode.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "foundation/utils/DebugUtil.h"
#include "modes/MenuFlags.h"
#include "modes/ModeDB.h"
#include "modes/collections/TrophySet.h"
#include "modes/extra/UName.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesHudServices.h"
#include "modes/services/ModesProgressionServices.h"
#include "modes/versus/PushedRivalName.h"
#include "modes/versus/VSPay.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/types/VS.h"
#include "ui/menus/MenuSystem.h"
#include "ui/overlays/UITransition.h"
#include "ui/services/StoreServices.h"

#include <string>

namespace Module::Core {

namespace {

using OstrelLib::Utils::DebugUtil;

constexpr const char* TutorialLocation = "tutorial_game_over";
constexpr const char* VersusLocation = "vs_game_over";
constexpr const char* FrameRateProbeName = "_Benchmark";
// The positions of the race's rewards.
constexpr std::size_t CreditsEntry = 0;
constexpr std::size_t GoldEntry = 1;
constexpr std::size_t CashEntry = 2;
// Indexed by the positions above, so both must keep the same order.
constexpr const char* EntryNames[] = {"credits", "gold", "cash"};

void ChangePhase(Phase phase) {
    if (GameManager* manager = GameManager::Self()) {
        manager->ChangeGamePhase(phase);
    }
}

Currency PremiumAdjusted(const Currency& currency) {
    return PlayerDB::Inventory().SetPremiumMemberCurrency(currency);
}

} // namespace

bool VSGameMode::Deserialize(const engine::Json& data) {
    if (!GameMode::Deserialize(data)) {
        return false;
    }
    // Cleared first so that reading the data again replaces the list. A series that fails to load
    // is logged and left out, so later ones move up and an index into games may differ from the
    // position in the data.
    games.clear();
    for (const std::string& name : engine::JsonValue(data, "games", std::vector<std::string>{})) {
        if (VSGame* game = engine::Resources::Load<VSGame>(name)) {
            games.emplace_back(game);
        } else {
            engine::Log::Error("VSGameMode: the versus series \"{}\" is missing or unreadable", name);
        }
    }
    return true;
}

VSGameMode* VSGameMode::GetInstance() {
    return ModeDB::GetGameMode<VSGameMode>();
}

// The creators all start here and must stop on null, before they bind a series or set up a race.
VSGameMode* VSGameMode::Open() {
    VSGameMode* mode = GetInstance();
    if (!mode) {
        Delete();
        return nullptr;
    }
    mode->BeginRun();
    return mode;
}

VSGameMode* VSGameMode::Prepare() {
    return Open();
}

void VSGameMode::Bind(VSGame& game) {
    currentGame = &game;
    // The spins left on the car may have changed since the last race, so the jackpot marks are
    // worked out anew for each run.
    game.CheckJackpotRaces();
    PlayerDB::Cars().CurrentVsCarId(game.carId);
    // Taken before the race is driven, so that a win which completes the series can still be told
    // from a repeat of a finished one.
    isCompletedGame = game.IsCompleted();
}

VSGameMode* VSGameMode::Create(VSGame* game) {
    VSGameMode* mode = Open();
    if (!mode) {
        return nullptr;
    }
    if (game) {
        mode->Bind(*game);
    }
    mode->CreateRace();
    return mode;
}

VSGameMode* VSGameMode::Create(Cars::Car& car) {
    VSGameMode* mode = Open();
    if (!mode) {
        return nullptr;
    }
    VSGame* game = mode->GetVSGame(car.id);
    PlayerDB::Cars().CurrentVsCarId(car.id);
    // Keeps the chosen car even when it has no series. With a series, CreateRace takes the car
    // from the series instead.
    Player().car = &car;
    if (game) {
        mode->Bind(*game);
    }
    mode->CreateRace();
    return mode;
}

VSGameMode* VSGameMode::CreateFromPush(VSGame* game, const std::string& rivalName) {
    // Checked before the fuel is spent, so a challenge without a series costs nothing.
    if (!game) {
        engine::Log::Error("VSGameMode: a challenge without a versus series cannot be raced");
        return nullptr;
    }
    PlayerDB::Inventory().SpendFuel(1);
    VSGameMode* mode = Open();
    if (!mode) {
        return nullptr;
    }
    mode->Bind(*game);
    std::string name = PushedRivalName::Clean(rivalName);
    // Cleaning can leave nothing of the name, for example when it was all markup, and the rival
    // then gets a generated one.
    if (name.empty()) {
        name = UName::GetOne().name;
    }
    // The rival is set before CreateRace, which ends by telling the type that it has been created.
    if (VS* versus = mode->Type()) {
        versus->SetRival(name);
    }
    mode->CreateRace();
    return mode;
}

// Sets up the next race of the bound series: car, difficulty and laps. Without a series it uses
// difficulty 0 and one lap. When the race index lies past the list, GetRace answers an empty race,
// whose upgrade level and laps are used.
void VSGameMode::CreateRace() {
    int laps = 1;
    if (currentGame && !IsTutorial()) {
        raceIndex = currentGame->GetNextRaceIndex();
        // A car whose group is open but which is still locked is given free here, before it
        // becomes the player's car below.
        if (Cars::Car* car = currentGame->GetCar(); car && car->IsCarGroupUnlocked() && !car->IsUnlocked()) {
            car->UnlockFree();
        }
    }
    if (currentGame) {
        raceIndex = currentGame->GetNextRaceIndex();
        const VSRace race = currentGame->GetRace(raceIndex);
        Player().car = currentGame->GetCar();
        SetDifficulty(race.upgradeLevel);
        laps = race.Laps();
    } else {
        SetDifficulty(0);
    }
    if (VS* versus = Type()) {
        // The laps must be in place before OnCreated is called.
        versus->SetTargetLaps(laps);
        versus->OnCreated();
    }
}

// Null means no series is bound; an index outside the list gives a shared empty race instead.
// Otherwise the pointer leads into the series' own list, so it must not be kept across a change to
// that list.
const VSRace* VSGameMode::GetCurrentRace() const {
    if (!currentGame) {
        return nullptr;
    }
    static const VSRace empty;
    return raceIndex >= 0 && raceIndex < currentGame->GetRacesNum()
               ? &currentGame->races[static_cast<std::size_t>(raceIndex)]
               : &empty;
}

bool VSGameMode::IsRankRace() const {
    const VSRace* race = GetCurrentRace();
    return !IsTutorial() && race && race->IsRankRace();
}

bool VSGameMode::AutoLose() const {
    const VS* versus = Type();
    return versus && versus->autoLose;
}

RacerRival* VSGameMode::Rival() const {
    const VS* versus = Type();
    return versus ? versus->Rival : nullptr;
}

VSGame* VSGameMode::GetVSGame(std::int32_t carId) const {
    for (const engine::Ref<VSGame>& game : games) {
        if (game && game->carId == carId) {
            return game.Get();
        }
    }
    return nullptr;
}

int VSGameMode::GetVSGameIndex(std::int32_t carId) const {
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i] && games[i]->carId == carId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

VSGame* VSGameMode::GetVSGameByIndex(int index) const {
    return index >= 0 && index < GetGamesCount() ? games[static_cast<std::size_t>(index)].Get() : nullptr;
}

void VSGameMode::GetVSProgress(int& done, int& total) const {
    done = 0;
    total = 0;
    for (const engine::Ref<VSGame>& game : games) {
        if (!game) {
            continue;
        }
        // A complete series counts in full, whatever its saved index. With two series of ten
        // races, one complete and one with three wins, the result is 13 of 20.
        done += game->IsCompleted() ? game->GetRacesNum() : game->GetNextRaceIndex();
        total += game->GetRacesNum();
    }
}

std::string VSGameMode::ModeEventLocation() const {
    return IsTutorial() ? TutorialLocation : VersusLocation;
}

bool VSGameMode::ShowTutorialForVS() const {
    return !PlayerDB::Misc().tutorial_vsModeFirstRace;
}

void VSGameMode::Reset() {
    GameMode::Reset();
    currentGame = nullptr;
    isCompletedGame = false;
}

void VSGameMode::PREPARE_TUTORIAL() {
    if (VS* versus = Type()) {
        versus->PrepareTutorial();
    }
}

void VSGameMode::TUTORIAL_CINEMATIC_STARTED() {
    if (UITransition* transition = UITransition::Instance()) {
        transition->Reset();
    }
    const UI::MenuSystem* menus = UI::MenuSystem::Instance();
    if (const engine::Prefab* menu = RaceHudServices::Current().TutorialSettings().menu; menu && menus) {
        engine::Instantiate(*menu, menus->RootTransform());
    }
    GameMode::TUTORIAL_CINEMATIC_STARTED();
    if (VS* versus = Type()) {
        versus->TutorialCinematicStarted();
    }
    engine::SceneObject& probe = engine::SceneObject::Create(FrameRateProbeName);
    if (!ModesHudServices::Current().AddFrameRateProbe(probe)) {
        // Nothing was attached, so the empty object is removed again.
        engine::Destroy(&probe);
    }
}

void VSGameMode::TUTORIAL_START() {
    GameMode::TUTORIAL_START();
    if (VS* versus = Type()) {
        versus->TutorialStart();
    }
}

void VSGameMode::CONTROLS_TUTORIAL_COMPLETE() {
    if (VS* versus = Type()) {
        versus->ControlsTutorialComplete();
    }
}

void VSGameMode::OnCreated() {
    if (currentGame) {
        raceIndex = currentGame->GetNextRaceIndex();
    }
    if (VS* versus = Type()) {
        versus->ShowMatch();
    }
}

void VSGameMode::OnLevelLoading() {
    GameMode::OnLevelLoading();
    CurrentGameType()->LevelLoading();
}

void VSGameMode::OnLevelLoaded() {
    CurrentGameType()->LevelLoaded();
}

void VSGameMode::OnCountDown() {
    CurrentGameType()->OnCountDown();
}

void VSGameMode::OnStart() {
    CurrentGameType()->OnStart();
}

void VSGameMode::OnFinish() {
    if (currentGame) {
        // Fixed here, before PayWin saves the win, so that it goes on naming the race just driven
        // throughout the payout.
        raceIndex = currentGame->GetNextRaceIndex();
    }
    GameType* type = CurrentGameType();
    // The type settles its result in this call, so raceResult can be read only afterwards.
    type->OnFinish();
    raceResult = type->raceResult;
    // First place in an already completed series does not count as a win here, which also rules
    // out the rank-up and the position bonus below.
    SetIsWinner(raceResult == RaceResult::Win && !isCompletedGame);
    showRankUp = IsWinner() && IsRankRace();
    if (showRankUp) {
        PlayerDB::User().RankUp();
    }
    if (IsWinner()) {
        positionBonusXP = DefaultSettings::Instance().posXP;
    }
    if (IsTutorial() || !currentGame) {
        return;
    }
    MenuFlags::vsLastWinRaceIndex = raceIndex;
    // A won rank race is paid as a double gift box, so the advert for the premium box is requested
    // now, ahead of the reward screens.
    if (const VSRace* race = GetCurrentRace(); race && IsWinner() && race->rankRace) {
        UiStoreServices::Current().LoadRewardedAd(AdPlacement::PremiumBox, false);
    }
}

void VSGameMode::ShowFinishUI() {
    CurrentGameType()->OnFinishUI();
}

// Queues the pay for the finished race, by the first case that fits: the tutorial's fixed prizes,
// repeat cash for a series completed earlier, experience cash for a loss, or the full win.
void VSGameMode::SetGameRewards() {
    // Clears what an earlier race left behind. GiveSpins sets the car again only for a jackpot,
    // and ContinueNormal opens the bonus-spin screen whenever it is set.
    LuckyTimeSettings::car = nullptr;
    MenuFlags::vsAnimateProgress = false;
    MenuFlags::vsAnimateUpgrade = false;
    if (IsTutorial()) {
        SetTutorialRewards();
        return;
    }
    const std::int32_t maxCash = currentGame ? currentGame->maxCashPerRace : VSGame::DefaultMaxCashPerRace;
    const std::int32_t xpCash = VSPay::ExperienceCash(totalGainedXP, maxCash);
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (isCompletedGame) {
        showRankUp = false;
        std::int32_t cash = VSPay::RepeatCash(maxCash, xpCash);
        // The premium adjustment has to come before the pack is queued, since Enqueue keeps a pack
        // as it is at that moment.
        inventory.SetPremiumMemberCash(cash);
        Rewards::EnqueueCurrency(Currency(FundType::Cash, cash, 0), ModeEventLocation(), nullptr);
        return;
    }
    if (const Cars::Car* car = Player().car) {
        PlayerDB::Cars().CurrentVsCarId(car->id);
    }
    if (!IsWinner()) {
        // A loss that earned no experience cash queues nothing at all.
        if (xpCash >= 1) {
            std::int32_t cash = xpCash;
            inventory.SetPremiumMemberCash(cash);
            Rewards::EnqueueCurrency(Currency(FundType::Cash, cash, 0), ModeEventLocation(), nullptr);
        }
        return;
    }
    PayWin(xpCash);
}

void VSGameMode::PayWin(std::int32_t xpCash) {
    if (!currentGame) {
        return;
    }
    // Saved before the pay is worked out, because WonCurrencies asks the live record whether the
    // series is now complete. raceIndex is not read again, so the next line still fetches the race
    // just won.
    PlayerDB::Games().SaveVSGame(*currentGame);
    const VSRace race = currentGame->GetRace(raceIndex);
    const std::vector<Currency> currencies = WonCurrencies(race, xpCash);
    const std::int32_t carId = Player().car ? Player().car->id : currentGame->carId;
    if (race.rankRace) {
        Rewards::CreateDoubleGiftBox(currencies, ModeEventLocation(), carId, nullptr);
    } else {
        Rewards::EnqueueCurrencies(currencies, ModeEventLocation(), carId);
    }
    // Queued last, so the spins are shown after the currencies.
    GiveSpins(race);
}

// Builds the pay in the order of the race's reward list, because the steps below find credits,
// gold and cash by position. The listed cash amount is ignored: cash entries stay blank in the
// first loop, and the one at CashEntry is computed at the end.
std::vector<Currency> VSGameMode::WonCurrencies(const VSRace& race, std::int32_t xpCash) const {
    std::vector<Currency> currencies(race.rewards.size());
    for (std::size_t i = 0; i < race.rewards.size(); ++i) {
        const Currency& reward = race.rewards[i];
        if (reward.type != FundType::Cash) {
            DebugUtil::Log("normal ödül " + std::to_string(reward.value));
            currencies[i] = PremiumAdjusted(Currency::Create(reward.type, reward.value, reward.premiumValue));
        }
    }
    // A race that lists fewer than credits, gold and cash pays what it lists.
    for (std::size_t i = currencies.size(); i <= CashEntry; ++i) {
        // Only reported: each step below checks the list's length, so a race listing two rewards
        // pays credits and gold but no cash.
        engine::Log::Error("VSGameMode: race {} of the series of car {} lists no {} reward; none is paid", raceIndex,
                           currentGame->carId, EntryNames[i]);
    }
    const DefaultSettings& defaults = DefaultSettings::Instance();
    if (currencies.size() > CreditsEntry) {
        Currency& credits = currencies[CreditsEntry];
        if (credits.value >= 1) {
            const Cars::Car* car = Player().car;
            // Credits are limited by what the car may still pay out in races; without a car that
            // limit is 0.
            credits = VSPay::CapCredits(credits, car ? car->GetRemainingRaceCredits() : 0);
        } else if (currentGame->IsCompleted()) {
            DebugUtil::Log("vs oyun bitti!");
            // Reached when the race lists no credits and this win completed the series. Premium
            // members then get the series-end credits, while others keep the entry as it is.
            if (PlayerDB::User().IsPremium()) {
                credits = PremiumAdjusted(
                    Currency(credits.type, SeriesEndCredits, SeriesEndPremiumCredits, credits.debt, credits.pdebt));
            }
        }
    }
    if (currencies.size() > GoldEntry) {
        currencies[GoldEntry] = VSPay::ScaleGold(currencies[GoldEntry], defaults.vsGoldPercent);
    }
    if (currencies.size() > CashEntry) {
        const std::int32_t maxCash = currentGame->maxCashPerRace;
        // The random extra is added before the premium adjustment, so the adjustment is applied to
        // the sum.
        std::int32_t cash =
            VSPay::WinCash(maxCash, xpCash, defaults.vsCashPercent) + engine::Random::Shared().Range(0, 101);
        DebugUtil::Log("normal cash " + std::to_string(cash));
        PlayerDB::Inventory().SetPremiumMemberCash(cash);
        // The premium amount builds on the adjusted cash: at 1200, a rank race offers 1200 plus
        // RankRacePremiumCash. Other races carry 0 there.
        currencies[CashEntry] = Currency::Create(FundType::Cash, cash, race.rankRace ? cash + RankRacePremiumCash : 0);
    }
    return currencies;
}

void VSGameMode::GiveSpins(const VSRace& race) {
    Cars::Car* car = Player().car ? Cars::CarDB::GetCar(Player().car->id) : nullptr;
    if (race.spins < 1 || !car) {
        return;
    }
    // Never more than the car has left: a race of 10 spins with 4 remaining gives 4. With none
    // remaining, the method ends without touching the lucky-time car, so no bonus-spin screen
    // follows.
    const std::int32_t spins = std::min(race.spins, car->LuckyTime().GetRemainingSpins());
    if (spins < 1) {
        return;
    }
    PlayerDB::Misc().tutorialNoFirstSpins = true;
    // The spins are granted here because claiming a SpinReward does nothing; the queued pack below
    // only shows them. Dropping this call would show spins the player never gets.
    PlayerDB::Cars().AddSpins(car->id, spins);
    Rewards::EnqueueSpins(spins);
    // The mark was copied from the series together with the race and dates from Bind. Setting the
    // car sends the player to the bonus-spin screen after the rewards.
    if (race.IsJackpot) {
        MenuFlags::rewardSpinsKeepPlayHost = false;
        LuckyTimeSettings::car = car;
    } else {
        MenuFlags::rewardSpinsKeepPlayHost = true;
    }
}

// The tutorial pays the same default amounts whether the race was won or lost, in one prize box.
void VSGameMode::SetTutorialRewards() {
    PlayerDB::Misc().SetTutorialProgress(TutorialProgress::Rewards);
    const DefaultSettings& defaults = DefaultSettings::Instance();
    Rewards::CreatePrizeBox(
        CurrencyReward::Create(Currency(FundType::Credits, defaults.defaultCredits), TutorialLocation),
        CurrencyReward::Create(Currency(FundType::Gold, defaults.defaultGold), TutorialLocation),
        CurrencyReward::Create(Currency(FundType::Cash, defaults.defaultCash), TutorialLocation));
}

// Chooses the next screen once the rewards have been shown. Every path calls the base method once,
// with ContinueNormal and ContinueToVSMenu doing so themselves, so a new branch must do the same.
void VSGameMode::OnRewardSequenceFinish() {
    VS* versus = Type();
    if (!versus || !versus->isTutorialGame) {
        ContinueNormal();
        return;
    }
    // Cleared at once, so that the next reward sequence takes the normal path.
    versus->isTutorialGame = false;
    PlayerMiscData& misc = PlayerDB::Misc();
    // Completing the step comes first, because the progress read next decides whether a profile is
    // to be created.
    misc.TutorialProgressComplete();
    if (misc.GetTutorialProgress() == TutorialProgress::CreateProfile) {
        GameMode::OnRewardSequenceFinish();
        ChangePhase(Phase::CREATE_PROFILE);
    } else if (currentGame && currentGame->IsCompleted()) {
        GameMode::OnRewardSequenceFinish();
        ChangePhase(Phase::MAIN_MENU);
    } else {
        ContinueToVSMenu();
    }
}

void VSGameMode::ContinueNormal() {
    if (LuckyTimeSettings::car) {
        GameMode::OnRewardSequenceFinish();
        // Set before the menu opens, so that it is already in place when the menu is shown.
        LuckyTimeSettings::source = LuckyTimeSource::VSGame;
        ModesProgressionServices::Current().ShowLuckyTimeMenu();
        return;
    }
    ContinueToVSMenu();
}

void VSGameMode::ContinueToVSMenu() {
    GameMode::OnRewardSequenceFinish();
    // True only when this run completed the series. The check must stay ahead of Create, where
    // Bind takes a new snapshot and the difference is lost.
    if (!isCompletedGame && currentGame && currentGame->IsCompleted()) {
        MenuFlags::vsAnimateGameComplete = true;
        // The reward sequence has already ended here, so the trophy waits in the saved queue until
        // the queue is next shown or claimed.
        Rewards::EnqueueTrophy(Collections::TrophySet::Instance().VSRacesCompleteCup(), ModeEventLocation(), nullptr);
    }
    // Prepares the next race before the versus menu is entered. The pointer is passed by value, so
    // the series is still known even if opening the run clears the member.
    Create(currentGame);
    ChangePhase(Phase::VS_MAIN);
}

void VSGameMode::OnUpdate(float deltaTime) {
    GameMode::OnUpdate(deltaTime);
    CurrentGameType()->OnUpdate(deltaTime);
}

void VSGameMode::OnSlowUpdate(float deltaTime) {
    CurrentGameType()->OnSlowUpdate(deltaTime);
}

void VSGameMode::LOAD_MENU() {
    GameMode::LOAD_MENU();
    CurrentGameType()->LoadMenu();
}

std::string VSGameMode::GetMusic() const {
    const VS* versus = Type();
    if (!versus) {
        return {};
    }
    // Rank races have music of their own; the tutorial counts as an ordinary race here.
    return IsRankRace() ? versus->rankMusic : versus->music;
}

} // namespace Module::Core
