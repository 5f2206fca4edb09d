/*
 * Picks a bonus race, makes the bonus mode current and takes the race up to the level load,
 * handing the race stages on to the race type. Both public starts check the series and index
 * first, then go through CreateInstance, which resets the mode, and Begin, which fills in the run.
 * OnCreated then sets up the race type from currentRace and starts the timed loading menu, whose
 * end moves the game to the level. The fields Begin sets are shared by all later stages, so they
 * must be filled after the reset and before the phase change.
 */
#include "modes/bonus/BonusGameMode.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/presentation/CarVisualsSeam.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/Awaiters.h"
#include "modes/ModeDB.h"
#include "modes/services/ModesPresentationServices.h"
#include "modes/services/ModesProgressionServices.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/GameType.h"
#include "race/types/RaceTargets.h"
#include "race/types/TimeTrial.h"
#include "ui/overlays/UITransition.h"

#include <exception>

namespace Module::Core {

namespace {

constexpr float TransitionSeconds = 0.2f;
constexpr float TransitionDelay = 0.1f;
// Must stay shorter than LoadingMilliseconds: the menu opens after 1 second and is closed after
// 5.6, so it shows for about 4.6 seconds. Were it longer, the close would come before the opening.
constexpr float LoadingMenuDelay = 1.0f;
constexpr int LoadingMilliseconds = 5600;

} // namespace

bool BonusGameMode::Deserialize(const engine::Json& data) {
    if (!GameMode::Deserialize(data)) {
        return false;
    }
    // Cleared so that reading the data again does not list a series twice. The order of the names
    // matters, since GetNextBonusGame takes the first unfinished series.
    games.clear();
    for (const std::string& name : engine::JsonValue(data, "games", std::vector<std::string>{})) {
        if (BonusGame* game = engine::Resources::Load<BonusGame>(name)) {
            games.emplace_back(game);
        } else {
            engine::Log::Error("The bonus series \"{}\" cannot be read; the bonus mode goes on without it", name);
        }
    }
    return true;
}

BonusGameMode* BonusGameMode::GetInstance() {
    return ModeDB::GetGameMode<BonusGameMode>();
}

BonusGameMode* BonusGameMode::CreateInstance() {
    BonusGameMode* mode = GetInstance();
    // The running mode is ended even when there is no bonus mode to replace it. The callers here
    // check for the mode beforehand, so they can use the result without a null check.
    Delete();
    if (mode != nullptr) {
        mode->Reset();
        current = mode;
    }
    return mode;
}

bool BonusGameMode::CreateFromLuckyTime(BonusModePlaySource source) {
    const BonusGameMode* mode = GetInstance();
    BonusGame* game = mode ? mode->GetNextBonusGame() : nullptr;
    const int index = game ? game->GetNextRaceIndex() : -1;
    // The index is tested as well because completion and the next index are asked separately: for
    // a series of 5 races not marked completed, a next index of 5 is refused here instead of
    // reading past the list.
    if (game == nullptr || index >= game->GetRacesNum()) {
        engine::Log::Error("The bonus race cannot start: {}",
                           mode ? "no bonus race is left to play" : "the mode database has no bonus mode");
        return false;
    }
    CreateInstance()->Begin(*game, index, source);
    return true;
}

bool BonusGameMode::CreateManualGame(BonusGame* game, int raceIndex) {
    if (GetInstance() == nullptr || game == nullptr || raceIndex < 0 || raceIndex >= game->GetRacesNum()) {
        engine::Log::Error("The bonus race cannot start: the series has no race {}", raceIndex);
        return false;
    }
    CreateInstance()->Begin(*game, raceIndex, BonusModePlaySource::Manual);
    // Counted only once the race has been started, so a refused pick leaves the metric alone.
    PlayerDB::Metric().PlayBonusGameAgain();
    return true;
}

void BonusGameMode::Begin(BonusGame& game, int index, BonusModePlaySource from) {
    currentGame = &game;
    raceIndex = index;
    // Points into the series' own list, so that list must not be reassigned or resized during the
    // run. The callers have already checked the index.
    currentRace = &game.races[static_cast<std::size_t>(index)];
    currentGameTypeSettings = GetGametypeSettings(currentRace->gameType.Get());
    source = from;
    if (UITransition* transition = UITransition::Instance()) {
        transition->Transition1_0(TransitionSeconds, TransitionDelay);
    }
    GameManager* manager = Manager();
    Cars::Car* car = game.GetCar();
    // The race goes on without a car on show when the series' car is not found; only the spawn and
    // the wash are skipped.
    if (manager != nullptr && car != nullptr) {
        manager->SpawnCar(*car, ICarPlatform::EnvironmentType::Bonus);
        const Cars::CarController* shown = Player().controller.Get();
        if (shown != nullptr && shown->visuals) {
            shown->visuals->WashCar();
        }
    }
    if (manager != nullptr) {
        manager->ChangeGamePhase(Phase::MODE_CREATED);
    }
}

BonusGame* BonusGameMode::GetBonusGame(std::int32_t carId) const {
    for (const engine::Ref<BonusGame>& game : games) {
        if (game && game->carId == carId) {
            return game.Get();
        }
    }
    return nullptr;
}

BonusGame* BonusGameMode::GetNextBonusGame() const {
    for (const engine::Ref<BonusGame>& game : games) {
        if (game && !game->IsCompleted()) {
            return game.Get();
        }
    }
    return nullptr;
}

const BonusRace* BonusGameMode::GetNextBonusRace() const {
    const BonusGame* game = GetNextBonusGame();
    const int index = game ? game->GetNextRaceIndex() : -1;
    // Without a series the index is -1, so the range test fails before game is dereferenced.
    return index >= 0 && index < game->GetRacesNum() ? &game->races[static_cast<std::size_t>(index)] : nullptr;
}

int BonusGameMode::GetUnplayedBonusRacesNum() {
    int unplayed = 0;
    for (const engine::Ref<BonusGame>& game : games) {
        if (!game || game->IsCompleted()) {
            continue;
        }
        // A series of 5 races whose next index is 2 adds 3: races 2, 3 and 4. Races already played
        // keep whatever carId they had.
        for (int index = game->GetNextRaceIndex(); index < game->GetRacesNum(); ++index) {
            game->races[static_cast<std::size_t>(index)].carId = game->carId;
            ++unplayed;
        }
    }
    return unplayed;
}

std::uint8_t BonusGameMode::Stars() const {
    if (const Drift* drift = AsDriftGameType()) {
        return drift->stars;
    }
    const TimeTrial* trial = AsTimeTrialGameType();
    return trial ? trial->stars : 0;
}

// Clearing both pointers lets OnCreated and OnFinish recognise a mode for which Begin has not run,
// and stop there.
void BonusGameMode::Reset() {
    GameMode::Reset();
    currentGame = nullptr;
    currentRace = nullptr;
}

void BonusGameMode::OnCreated() {
    GameType* type = CurrentGameType();
    if (type == nullptr || currentRace == nullptr) {
        engine::Log::Error("The bonus race has no race type settings in the bonus mode");
        // Leaving here also skips ShowLoading, so this path never asks for the level.
        return;
    }
    type->chapter = currentRace->chapter;
    type->SetTargetLaps(currentRace->TargetLaps());
    type->OnCreated();
    if (Drift* drift = AsDriftGameType()) {
        // Bonus drift races are won on stars.
        drift->winStateBasedOn = WinStateBasedOn::Stars;
    }
    type->SetTargetScore(TargetScore());
    ShowLoading();
}

int BonusGameMode::TargetScore() const {
    const Chapters::ChapterVariant* track = chapter();
    const Cars::Car* car = Player().car;
    if (track == nullptr || car == nullptr) {
        return 0;
    }
    const int level = car->GetUpgradeLevel();
    // The result is points for a drift and a time for the other race types, so the two must not be
    // compared with each other.
    return IsDriftGameType() ? track->GetBestDriftPts(*car, level)
                             : track->GetBestTime(RaceTargets::PlayerSpeedProfile(), level);
}

// Both tasks are started and left to run side by side; only their delays put the opening of the
// menu before its closing.
void BonusGameMode::ShowLoading() {
    ShowLoadingMenuAsync().Forget();
    ModesPresentationServices& presentation = ModesPresentationServices::Current();
    presentation.PlayBonusModeCamera();
    LoadingRoutineAsync().Forget();
    presentation.LobiMusic(GetMusic(), GetAudioMixer());
}

engine::Task<void> BonusGameMode::ShowLoadingMenuAsync() {
    co_await engine::Delay(LoadingMenuDelay);
    ModesProgressionServices::Current().ShowBonusGameLoadingMenu();
}

engine::Task<void> BonusGameMode::LoadingRoutineAsync() {
    // The mode asset outlives the wait unless the game ends meanwhile.
    const engine::Ref<GameMode> self = this;
    co_await engine::DelayMs(LoadingMilliseconds);
    // Looked up after the wait, as a pointer taken before it could be out of date by now.
    GameManager* manager = Manager();
    if (self.Get() == nullptr || manager == nullptr) {
        co_return;
    }
    try {
        ModesProgressionServices::Current().CloseBonusGameLoadingMenu();
        manager->ChangeGamePhase(Phase::LEVEL_LOADING);
    } catch (const std::exception& error) {
        // Rather than staying in the loading menu, the player goes back to the main menu.
        engine::Log::Error("The bonus race could not load: {}; back to the main menu", error.what());
        // The run is ended before the phase changes, so the main menu does not start with the
        // failed race still current.
        Delete();
        manager->ChangeGamePhase(Phase::MAIN_MENU);
    }
}

// Like the other stage hooks here, this only hands the stage on to the race type and does nothing
// without one. OnFinish is the exception, as it also records the result.
void BonusGameMode::OnLevelLoaded() {
    if (GameType* type = CurrentGameType()) {
        type->LevelLoaded();
    }
}

void BonusGameMode::OnCountDown() {
    if (GameType* type = CurrentGameType()) {
        type->OnCountDown();
    }
}

void BonusGameMode::OnStart() {
    if (GameType* type = CurrentGameType()) {
        type->OnStart();
    }
}

void BonusGameMode::ShowFinishUI() {
    if (GameType* type = CurrentGameType()) {
        type->OnFinishUI();
    }
}

} // namespace Module::Core
