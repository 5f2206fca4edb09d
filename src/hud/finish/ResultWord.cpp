/*
 * Picks the localisation key for a race's result and animates the label that shows it.
 * TableResultKey reads the current mode afresh on each call, so the race result must be set before
 * it is asked. Move chains two delayed calls: the first starts the shrink, fade and move, the
 * second fades the word back in and hands control to the caller. Both hold the label by reference
 * and stop quietly if it has gone.
 */
#include "hud/finish/ResultWord.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "modes/GameMode.h"
#include "modes/IEventGameMode.h"
#include "modes/career/CareerGameMode.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <utility>

namespace Module::UI {

const char* ResultWord::TableResultKey() {
    Core::GameMode* mode = Core::GameMode::Current();
    auto* eventMode = dynamic_cast<Core::IEventGameMode*>(mode);
    const bool won = mode != nullptr && mode->raceResult == Core::RaceResult::Win;
    // A null mode also lands here, since the cast of null gives null, and reads as a loss.
    if (eventMode == nullptr) {
        return won ? "Ingame.WIN" : "Ingame.LOSE";
    }
    if (won) {
        return eventMode->IsLastRace() ? "Ingame.EventCompleted" : "Ingame.WIN";
    }
    // Failed goals are named at a career's last race alone; a loss in an earlier race is a plain
    // loss even if goals have already failed.
    if (dynamic_cast<Core::CareerGameMode*>(mode) != nullptr && eventMode->IsLastRace()) {
        return eventMode->GoalsFailed() ? "Ingame.GoalsFail" : "Ingame.LOSE";
    }
    return "Ingame.LOSE";
}

void ResultWord::Move(UIOstrelLabel& word, const engine::Transform* place, float scale,
                      std::function<void()> onPlaced) {
    const engine::Ref<UIOstrelLabel> label = &word;
    // The target is read now, not when the move starts, so later shifts of the place are not
    // followed. Without a place the word shrinks and fades where it stands.
    const engine::Vector3 target = place != nullptr ? place->LocalPosition() : word.GetTransform().LocalPosition();
    engine::Tweens::DelayedCall(
        StartDelay,
        [label, target, scale, onPlaced = std::move(onPlaced)] {
            UIOstrelLabel* shown = label.Get();
            if (shown == nullptr) {
                return;
            }
            WidgetTweenExtensions::DOScale(*shown, scale, MoveSeconds, true);
            WidgetTweenExtensions::DOFade(*shown, FadedAlpha, FadeSeconds, true);
            if (engine::Tweener<engine::Vector3>* move =
                    WidgetTweenExtensions::DOLocalMove(shown, target, MoveSeconds)) {
                move->SetUpdate(engine::UpdateType::Unscaled);
            }
            engine::Tweens::DelayedCall(
                PlacedDelay,
                [label, onPlaced] {
                    if (UIOstrelLabel* placed = label.Get()) {
                        WidgetTweenExtensions::DOFade(*placed, 1.0f, FadeSeconds, true);
                        if (onPlaced) {
                            onPlaced();
                        }
                    }
                },
                true)
                .SetTarget(*shown);
        },
        true)
        .SetTarget(word);
}

} // namespace Module::UI
