/*
 * Drives a HUD panel from events and from polled values. Initialize must run first, since the slow
 * update and the checkpoint handler return while car is empty. checkpointInd selects the section;
 * MakeCurrent turns it into a checkpoint and a bar, the slow update fills that bar from
 * prevProgress onward, and a checkpoint event closes the section and moves to the next while one
 * remains. Signs take a separate path: triggers queue pointers into signs and one coroutine plays
 * them in turn, with signsShowing keeping a second from starting.
 */
#include "hud/ingame/modes/Championship_IngameMenu.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "foundation/events/Callbacks.h"
#include "foundation/utils/DebugUtil.h"
#include "hud/controls/OptionalPart.h"
#include "modes/GameMode.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/track/CheckpointTrigger.h"
#include "race/track/ModeSceneObjects.h"
#include "race/types/Championship.h"
#include "ui/localization/StringUtil.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <cmath>
#include <exception>

namespace Module::UI {

namespace {

const std::vector<std::string> DefaultBars = {"Bars/1", "Bars/2", "Bars/3"};
const std::vector<std::string> DefaultTimes = {"Bars/1/Time", "Bars/2/Time", "Bars/3/Time"};
// OnSignTrigger uses the Core::Sign value as an index, so this order has to match that enum; the
// even places are the left-hand signs.
const std::vector<std::string> DefaultSigns = {"Signs/EasyLeft",    "Signs/EasyRight", "Signs/MediumLeft",
                                               "Signs/MediumRight", "Signs/HardLeft",  "Signs/HardRight"};

} // namespace

void Championship_IngameMenu::Deserialize(const engine::Json& data) {
    barPaths = engine::JsonValue(data, "checkpointProgress", DefaultBars);
    timePaths = engine::JsonValue(data, "checkpointTime", DefaultTimes);
    signPaths = engine::JsonValue(data, "signs", DefaultSigns);
    totalTimePath = engine::JsonValue(data, "totalTime", totalTimePath);
    diffTimePath = engine::JsonValue(data, "diffTime", diffTimePath);
}

void Championship_IngameMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    // Falls back when the list is empty, whether Deserialize never ran or the data held an empty
    // list. Each result is added, found or not, so index i here stays section i for the times and
    // checkpoints too.
    for (const std::string& path : barPaths.empty() ? DefaultBars : barPaths) {
        checkpointProgress.emplace_back(FindOptionalPart<UIOstrelSprite>(self, path));
    }
    for (const std::string& path : timePaths.empty() ? DefaultTimes : timePaths) {
        checkpointTime.emplace_back(FindOptionalPart<UIOstrelLabel>(self, path));
    }
    const std::vector<std::string>& signNames = signPaths.empty() ? DefaultSigns : signPaths;
    // With fewer than six paths the remaining signs get no widget, and OnSignTrigger then ignores
    // them.
    for (std::size_t i = 0; i < signs.size() && i < signNames.size(); ++i) {
        signs[i].ui = FindOptionalPart<engine::UIRect>(self, signNames[i]);
        // Even signs point left.
        signs[i].isLeft = i % 2 == 0;
    }
    totalTime = FindOptionalPart<UIOstrelLabel>(self, totalTimePath);
    diffTime = FindOptionalPart<UIOstrelLabel>(self, diffTimePath);
}

void Championship_IngameMenu::OnEnable() {
    Core::GameManager::OnGamePhaseChanged.Add(this, &Championship_IngameMenu::OnGamePhaseChanged);
    Core::Callbacks::onSignTrigger.Add(this, &Championship_IngameMenu::OnSignTrigger);
    Core::Callbacks::onCheckpointTrigger.Add(this, &Championship_IngameMenu::OnCheckpointTrigger);
}

void Championship_IngameMenu::OnDisable() {
    Core::GameManager::OnGamePhaseChanged.Remove(this, &Championship_IngameMenu::OnGamePhaseChanged);
    Core::Callbacks::onSignTrigger.Remove(this, &Championship_IngameMenu::OnSignTrigger);
    Core::Callbacks::onCheckpointTrigger.Remove(this, &Championship_IngameMenu::OnCheckpointTrigger);
}

void Championship_IngameMenu::OnDestroy() {
    engine::Tweens::Kill(SignObj::TweenId);
}

void Championship_IngameMenu::Initialize(Cars::CarController& bound) {
    car = &bound;
    if (UIOstrelLabel* diff = diffTime.Get()) {
        diff->Clear();
    }
    const Core::GameMode* mode = Core::GameMode::Current();
    // May be null; MakeCurrent then yields no checkpoint and the slow update fills no bar. Set
    // before MakeCurrent(0), which reads it.
    championship = mode != nullptr ? mode->AsChampionshipGameType() : nullptr;
    checkpointInd = 0;
    MakeCurrent(0);
    if (UIOstrelLabel* time = totalTime.Get()) {
        time->ToLapTime(0);
    }
    for (std::size_t i = 0; i < checkpointProgress.size(); ++i) {
        if (UIOstrelSprite* bar = checkpointProgress[i].Get()) {
            bar->SetFillAmount(0.0f);
            bar->SetColor(currentColor);
        }
        if (UIOstrelLabel* section = i < checkpointTime.size() ? checkpointTime[i].Get() : nullptr) {
            section->Clear();
        }
    }
    for (SignObj& sign : signs) {
        if (engine::UIRect* widget = sign.ui.Get()) {
            widget->SetAlpha(0.0f);
        }
    }
}

// Checkpoint and bar are looked up separately, so either may come out null: at index 3 with three
// bars and four checkpoints there is a checkpoint but no bar. The index must be zero or more.
void Championship_IngameMenu::MakeCurrent(int index) {
    const std::vector<Core::CheckpointTrigger*>* checkpoints =
        championship != nullptr && championship->sceneObjects ? &championship->sceneObjects->checkpoints : nullptr;
    const auto at = static_cast<std::size_t>(index);
    currentCheckpoint = checkpoints != nullptr && at < checkpoints->size() ? (*checkpoints)[at] : nullptr;
    currentProgress = at < checkpointProgress.size() ? checkpointProgress[at] : nullptr;
}

void Championship_IngameMenu::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    if (!car) {
        return;
    }
    if (UIOstrelLabel* time = totalTime.Get()) {
        time->ToLapTime(Core::RacerPlayer::Current().lapTimer);
    }
    UIOstrelSprite* bar = currentProgress.Get();
    // Share of the section driven: with 1000 at the last checkpoint, a progress of 1300 and a
    // section distance of 400, the fill is 300 / 400 = 0.75. The test on distance prevents a
    // division by zero.
    if (currentCheckpoint != nullptr && bar != nullptr && currentCheckpoint->distance > 0) {
        bar->SetFillAmount((car->GetProgressDistance() - prevProgress) /
                           static_cast<float>(currentCheckpoint->distance));
    }
}

void Championship_IngameMenu::OnCheckpointTrigger(float score, float diff) {
    if (!car) {
        return;
    }
    const engine::Color& colour = diff >= 0.0f ? positiveColor : negatveColor;
    if (UIOstrelSprite* bar = currentProgress.Get()) {
        bar->SetColor(colour);
        bar->SetFillAmount(1.0f);
    }
    const auto index = static_cast<std::size_t>(checkpointInd);
    if (UIOstrelLabel* section = index < checkpointTime.size() ? checkpointTime[index].Get() : nullptr) {
        section->ToLapTime(score);
    }
    // Fill is measured from this point on, so the next bar starts at zero rather than with the
    // distance already driven.
    prevProgress = car->GetProgressDistance();
    if (UIOstrelLabel* gain = diffTime.Get()) {
        gain->SetColor(colour);
        // The sign is written by hand and the time formatted from the absolute value: -1.5 gives
        // "- " and the text for 1.5, while 0 counts as a gain.
        gain->SetTextRaw((diff >= 0.0f ? "+ " : "- ") + StringUtil::ToStopWatchTime(std::abs(diff)));
        const engine::Ref<UIOstrelLabel> shown = gain;
        engine::Tweens::DelayedCall(DiffSeconds, [shown] {
            if (UIOstrelLabel* label = shown.Get()) {
                label->Clear();
            }
        }).SetTarget(*this);
    }
    const std::size_t count =
        championship != nullptr && championship->sceneObjects ? championship->sceneObjects->checkpoints.size() : 0;
    // At the last checkpoint there is no advance and no sound: with three checkpoints, index 2
    // gives 3 < 3, which fails. Without a championship count is 0, and the section stays at the
    // first.
    if (index + 1 < count) {
        checkpointSound.Play();
        MakeCurrent(++checkpointInd);
        if (UIOstrelSprite* next = currentProgress.Get()) {
            next->SetColor(currentColor);
        }
    }
}

void Championship_IngameMenu::OnGamePhaseChanged(Core::Phase phase) {
    if (phase == Core::Phase::FINISH) {
        if (UIOstrelLabel* time = totalTime.Get()) {
            time->ToLapTime(Core::RacerPlayer::Current().bestLapTime);
        }
    }
}

void Championship_IngameMenu::OnSignTrigger(Core::Sign sign) {
    const auto index = static_cast<std::size_t>(sign);
    if (index >= signs.size() || !signs[index].ui) {
        return;
    }
    signQueue.push_back(&signs[index]);
    if (!signsShowing) {
        ShowSigns().Forget();
    }
}

// Plays queued signs one after another, waiting as long as Play returns for each; signs triggered
// meanwhile join the same queue. The wait uses scaled time, so it stretches in slow motion.
engine::Task<void> Championship_IngameMenu::ShowSigns() {
    const engine::Ref<Championship_IngameMenu> self = this;
    const engine::CancellationToken token = GetCancellationTokenOnDestroy();
    signsShowing = true;
    try {
        while (!signQueue.empty()) {
            SignObj* next = signQueue.front();
            signQueue.pop_front();
            const float wait = next->Play();
            signSound.Play();
            if (wait <= 0.0f) {
                break;
            }
            co_await engine::Delay(wait, engine::DelayType::Scaled, token);
        }
    } catch (const engine::OperationCanceledException&) {
        // Cancellation comes from the panel's destruction, so this leaves without touching a
        // member.
        co_return;
    } catch (const std::exception& error) {
        // After logging, dropping the queue and falling through to reset signsShowing lets the
        // next trigger start afresh.
        OstrelLib::Utils::DebugUtil::Log(std::string("Championship signs: ") + error.what());
        signQueue.clear();
    }
    if (self) {
        signsShowing = false;
    }
}

} // namespace Module::UI
