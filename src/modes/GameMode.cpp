/*
 * Holds what game modes share: their content data, the counters of a run, the ranking and
 * completion menus, pausing and the lap timer. BeginRun clears the counters, takes the first race
 * type's settings and makes the mode current, which Current() then reports. The menu getters turn
 * a template name from those settings into a menu, with null standing for no menu at each step.
 */
#include "modes/GameMode.h"

#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "engine/render/JsonVectors.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "modes/IRankingMenu.h"
#include "modes/services/ModesProgressionServices.h"
#include "race/flow/GameManager.h"
#include "race/racers/Racer.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"

namespace Module::Core {

namespace {

// An entry without a type name is still kept, with its type left unset; only its ranking menu is
// read.
GameMode::GameTypeSettings ReadGameTypeSettings(const engine::Json& entry) {
    GameMode::GameTypeSettings settings;
    const std::string type = engine::JsonValue(entry, "type", std::string());
    if (!type.empty()) {
        settings.type = GameTypeAssets::Load(type);
    }
    settings.rankingMenu = engine::JsonValue(entry, "rankingMenu", std::string());
    return settings;
}

const engine::Prefab* TemplateNamed(const std::string& name) {
    return name.empty() ? nullptr : engine::Prefab::Load(name);
}

} // namespace

bool GameMode::Deserialize(const engine::Json& data) {
    id = engine::JsonValue(data, "id", id);
    completeMenuTemplate = engine::JsonValue(data, "completeMenuTemplate", completeMenuTemplate);
    completeMenuTemplate_iPhone = engine::JsonValue(data, "completeMenuTemplate_iPhone", completeMenuTemplate_iPhone);
    // Emptied before the check, so data without a proper array leaves no entries from an earlier
    // read. The colors below work the same way.
    gameTypeSettings.clear();
    if (const auto entries = data.find("gameTypeSettings"); entries != data.end() && entries->is_array()) {
        for (const engine::Json& entry : *entries) {
            gameTypeSettings.push_back(ReadGameTypeSettings(entry));
        }
    }
    rivalBodyDirtColors.clear();
    if (const auto colors = data.find("rivalBodyDirtColors"); colors != data.end() && colors->is_array()) {
        for (const engine::Json& color : *colors) {
            // A color that cannot be read is dropped, so later ones move up: with the second of
            // three unreadable, the third ends at index 1.
            if (const auto read = engine::JsonToColor(color)) {
                rivalBodyDirtColors.push_back(*read);
            }
        }
    }
    return true;
}

GameMode* GameMode::Current() {
    // Gives null both when there is no current mode and when the current one is not a GameMode.
    return dynamic_cast<GameMode*>(current);
}

RacerPlayer& GameMode::Player() {
    return RacerPlayer::Current();
}

GameManager* GameMode::Manager() {
    return GameManager::Self();
}

// Puts the run's counters and results back to their start and resets the race type, if there is
// one. The current race type settings stay; Reset is what empties those.
void GameMode::Clear() {
    lapTimer = 0.0f;
    SetIsWinner(false);
    oldTotalXP = 0;
    oldLevel = 0;
    totalGainedXP = 0;
    raceIndex = 0;
    raceResult = RaceResult::Draw;
    showRankUp = false;
    requiredCarLevel = -1;
    difficulty = Difficulty::Easy;
    isLevelUp = false;
    positionBonusXP = 0;
    if (GameType* type = CurrentGameType()) {
        type->Reset();
    }
}

void GameMode::Reset() {
    if (GameType* type = CurrentGameType()) {
        // Done while the current settings are still in place; Clear looks the type up again after
        // they are emptied.
        type->Reset();
    }
    currentGameTypeSettings = {};
    Clear();
}

void GameMode::BeginRun() {
    Delete();
    Clear();
    if (!gameTypeSettings.empty()) {
        currentGameTypeSettings = gameTypeSettings.front();
    }
    // Set last, once the counters are cleared and the first settings are chosen.
    current = this;
}

GameMode::GameTypeSettings GameMode::GetGametypeSettings(const GameType* type) const {
    for (const GameTypeSettings& settings : gameTypeSettings) {
        // The null test keeps a null type from matching an entry whose own type is unset. With
        // several entries for one type, the first wins; without a match the result is empty, which
        // leads GetRankingMenu to null.
        if (type != nullptr && settings.type == type) {
            return settings;
        }
    }
    return {};
}

IRankingMenu* GameMode::GetRankingMenu(const GameType* type) const {
    const engine::Prefab* menu = TemplateNamed(GetGametypeSettings(type).rankingMenu);
    return menu ? ModesProgressionServices::Current().RankingMenu(*menu) : nullptr;
}

IRankingMenu* GameMode::GetCurrentRankingMenu() const {
    // Uses the settings of the running race directly, with no search by type.
    const engine::Prefab* menu = TemplateNamed(currentGameTypeSettings.rankingMenu);
    return menu ? ModesProgressionServices::Current().RankingMenu(*menu) : nullptr;
}

engine::Task<void> GameMode::ShowCurrentRanking() const {
    if (IRankingMenu* menu = GetCurrentRankingMenu()) {
        // Opening may give no menu, and then the task ends at once. Otherwise it lasts until the
        // opened menu is no longer alive, so a caller that awaits it goes on after the ranking is
        // closed.
        if (IRankingMenu* opened = co_await menu->OpenForCurrentRace()) {
            co_await engine::WaitWhile([opened] { return opened->IsAlive(); });
        }
    }
}

const engine::Prefab* GameMode::GetCompleteMenuTemplate() const {
    // The iPhone template needs both a name and an iPhone; failing either, the general one is
    // used.
    if (!completeMenuTemplate_iPhone.empty() && DefaultSettings::IsIPhone()) {
        return TemplateNamed(completeMenuTemplate_iPhone);
    }
    return TemplateNamed(completeMenuTemplate);
}

void GameMode::SetPaused(bool paused, bool smooth, Callback<> onSmoothPauseComplete) {
    std::vector<Racer*>* racers = GetRacers();
    if (!racers) {
        return;
    }
    for (Racer* racer : *racers) {
        if (racer) {
            // Each racer gets the same callback, so it is not one signal for the whole group.
            // Without a racer list nobody receives it.
            racer->SetPaused(paused, smooth, onSmoothPauseComplete);
        }
    }
}

void GameMode::OnCarSelected() {
    // Works on the current mode, which need not be the object this is called on.
    if (GameMode* mode = Current()) {
        mode->SetDifficulty();
    }
}

void GameMode::OnUpdate(float deltaTime) {
    const GameManager* manager = Manager();
    // The timer leaves out the countdown and keeps counting through the finish phase.
    if (manager && (manager->phase == Phase::START || manager->phase == Phase::FINISH)) {
        lapTimer += deltaTime;
    }
}

void GameMode::FixTime() {
    engine::Time::SetTimeScale(1.0f);
    // The scale has to be set first, because it is read back here: 1 times the default gives the
    // default step, while a scale still at 0 would give a step of 0.
    engine::Time::SetFixedDeltaTime(engine::Time::TimeScale() * engine::Time::DefaultFixedDeltaTime);
}

bool GameMode::ForceRepair(int repairGamesNum) {
    (void)repairGamesNum;
    // No repair is forced here, whatever number of games is passed.
    return false;
}

} // namespace Module::Core
