#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "race/racers/RacerPlayer.h"
#include "race/services/GameModeFactory.h"
#include "race/services/RaceOnlineServices.h"
#include "race/services/RaceProgressionServices.h"
#include "ui/overlays/UITransition.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace Module::Core {

namespace {

constexpr float AbortFadeSeconds = 0.25f;
constexpr float SkipEventDelay = 0.2f;
constexpr float SkipClearDelay = 0.4f;
constexpr float SkipClearSeconds = 0.2f;

} // namespace

// What entering a phase does, one step after the other.
enum class PhaseStep : std::uint8_t {
    // The phase field takes the new phase.
    Write,
    // The current game mode hears of the phase.
    Mode,
    // The phase event is raised.
    Listeners,
    // The phase's own work.
    Work,
    // The rest of its own work, where the mode or the listeners hear of the phase in the middle of it.
    MoreWork,
};

// One row of the phase table.
struct PhaseRule {
    using PhaseWork = void (*)(GameManager&);

    Phase phase;
    std::vector<PhaseStep> steps;
    PhaseWork work = nullptr;
    PhaseWork moreWork = nullptr;
    // The only phase this one may be entered from; asked for from any other, it is ignored.
    std::optional<Phase> onlyFrom = std::nullopt;
};

const PhaseRule* GameManager::RuleFor(Phase phase) {
    using enum PhaseStep;
    static const std::array<PhaseRule, 21> rules = {{
        {Phase::FIRST_LAUNCH,
         {Write, Listeners, Work},
         [](GameManager& manager) {
             if (PlayerDB::Misc().IsTutorialComplete()) {
                 manager.SetFirstLaunchSequence();
             } else {
                 manager.PlayTutorialSequence();
             }
         }},
        // Shown before the field is written: what the menu runs synchronously still reads the previous phase.
        {Phase::MAIN_MENU,
         {Work, Write, Listeners},
         [](GameManager& manager) {
             FixTime();
             manager.CreatePlayer(nullptr);
             RaceOnlineServices::Current().ShowMainMenu();
         }},
        {Phase::MODE_CREATED, {Write, Listeners, Work, Mode}, [](GameManager&) { FixTime(); }},
        {Phase::LEVEL_LOADING,
         {Write, Listeners, Mode, Work},
         [](GameManager& manager) { manager.LoadLevelAsync(Phase::LEVEL_LOADED, true).Forget(); }},
        {Phase::LEVEL_LOADED, {Write, Mode, Work, Listeners}, [](GameManager&) { OnSceneChanged.Invoke(true); }},
        {Phase::COUNT_DOWN,
         {Work, Write, Mode, Listeners},
         [](GameManager& manager) {
             manager.ResetSlowUpdates();
             manager.ingameUpdate = true;
         }},
        {Phase::START, {Work, Write, Mode, Listeners}, [](GameManager& manager) { manager.ingameUpdate = true; }},
        {Phase::FINISH,
         {Work, Write, Mode, Listeners},
         [](GameManager& manager) {
             manager.GamePaused = false;
             FixTime();
             manager.ResetSlowUpdates();
         }},
        // The field is written once the menu load has started.
        {Phase::LOAD_MENU,
         {Work, Mode, MoreWork, Write, Listeners},
         [](GameManager& manager) {
             manager.ingameUpdate = false;
             if (UITransition* transition = UITransition::Instance()) {
                 transition->ShowRaw();
             }
             FixTime();
         },
         [](GameManager& manager) { manager.LoadMenuAsync(false).Forget(); }},
        {Phase::GAME_OVER_REWARDS, {Write, Listeners, Work, Mode}, [](GameManager&) { FixTime(); }},
        // The mode that hears of it is the versus mode the work makes current.
        {Phase::PREPARE_TUTORIAL,
         {Write, Work, Mode, Listeners, MoreWork},
         [](GameManager&) {
             RaceModeSeam::Delete();
             GameModeFactory::Current().CreateVSMode();
         },
         [](GameManager& manager) { manager.LoadLevelAsync(Phase::TUTORIAL_CINEMATIC_STARTED, false).Forget(); }},
        {Phase::TUTORIAL_CINEMATIC_STARTED, {Write, Mode, Listeners}},
        {Phase::TUTORIAL_CINEMATIC_COMPLETE, {Write, Mode, Listeners}},
        {Phase::CONTROLS_TUTORIAL_START, {Write, Mode, Listeners}},
        {Phase::CONTROLS_TUTORIAL_COMPLETE, {Write, Mode, Listeners}},
        {Phase::CREATE_PROFILE,
         {Write, Listeners, Work},
         [](GameManager&) { RaceOnlineServices::Current().ShowCreateProfileMenu(); }},
        // The mode hears of it after the listeners, once the cover has faded in.
        {Phase::GAME_ABORTED, {Write, Listeners, Work}, [](GameManager& manager) { manager.FadeOutAbortedRace(); }},
        {Phase::VS_MAIN,
         {Write, Listeners, Work},
         [](GameManager&) {
             FixTime();
             if (RacerPlayer* player = RacerPlayer::Existing()) {
                 player->Reset();
             }
             RaceProgressionServices::Current().ShowVSMenu();
         }},
        {Phase::PODIUM,
         {Work, Write, Mode, Listeners},
         [](GameManager& manager) {
             manager.ingameUpdate = false;
             FixTime();
         }},
        // Shown before the field is written, as the main menu is.
        {Phase::EVENTS_MENU,
         {Work, Write, Listeners},
         [](GameManager& manager) {
             FixTime();
             RaceModeSeam::Delete();
             manager.CreatePlayer(nullptr);
             RaceProgressionServices::Current().ShowEventsMenu();
         }},
        // The mode and then the listeners hear of it a moment later, as the screen clears.
        {Phase::TUTORIAL_CINEMATIC_SKIP,
         {Write, Work},
         [](GameManager& manager) { manager.SkipTutorialCinematic(); },
         nullptr,
         Phase::TUTORIAL_CINEMATIC_STARTED},
    }};
    const auto rule = std::ranges::find(rules, phase, &PhaseRule::phase);
    return rule == rules.end() ? nullptr : &*rule;
}

void GameManager::RaisePhase(Phase raised) {
    OnGamePhaseChanged.Invoke(raised);
}

void GameManager::TellMode(Phase told) {
    if (RaceModeSeam::current != nullptr) {
        RaceModeSeam::current->SetGamePhase(told);
    }
}

void GameManager::ResetSlowUpdates() {
    slowUpdateTime = 0.0f;
    slowUpdateUITime = 0.0f;
}

void GameManager::ChangeGamePhase(Phase newPhase) {
    if (newPhase == phase) {
        if (newPhase == Phase::MAIN_MENU) {
            RaceOnlineServices::Current().ShowMainMenu();
        }
        return;
    }
    const PhaseRule* rule = RuleFor(newPhase);
    if (rule == nullptr || (rule->onlyFrom && phase != *rule->onlyFrom)) {
        return;
    }
    engine::Log::Info("Game phase {} -> {}", PhaseName(phase), PhaseName(newPhase));
    for (const PhaseStep step : rule->steps) {
        switch (step) {
        case PhaseStep::Write:
            phase = newPhase;
            break;
        case PhaseStep::Mode:
            TellMode(newPhase);
            break;
        case PhaseStep::Listeners:
            RaisePhase(newPhase);
            break;
        case PhaseStep::Work:
            rule->work(*this);
            break;
        case PhaseStep::MoreWork:
            rule->moreWork(*this);
            break;
        }
    }
}

void GameManager::FadeOutAbortedRace() {
    FixTime();
    if (UITransition* transition = UITransition::Instance()) {
        const engine::Ref<GameManager> self = this;
        transition->Transition0_1(AbortFadeSeconds, 0.0f, [self] {
            if (GameManager* manager = self.Get()) {
                manager->OnGameAbortFaded();
            }
        });
    } else {
        // Without the transition overlay there is no fade to wait for.
        OnGameAbortFaded();
    }
}

void GameManager::SkipTutorialCinematic() {
    if (UITransition* transition = UITransition::Instance()) {
        transition->Transition1_0(SkipClearSeconds, SkipClearDelay);
    }
    engine::Tweens::DelayedCall(SkipEventDelay, [this] {
        TellMode(Phase::TUTORIAL_CINEMATIC_SKIP);
        RaisePhase(Phase::TUTORIAL_CINEMATIC_SKIP);
    }).SetTarget(*this);
    engine::Tweens::DelayedCall(SkipClearDelay, [this] {
        ChangeGamePhase(Phase::CONTROLS_TUTORIAL_START);
    }).SetTarget(*this);
}

void GameManager::OnGameAbortFaded() {
    TellMode(Phase::GAME_ABORTED);
    DestroyAll();
    if (GamePaused) {
        GamePaused = false;
        SetResumed();
    }
    FixTime();
    LoadMenuAsync(true).Forget();
}

} // namespace Module::Core
