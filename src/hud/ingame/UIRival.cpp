/*
 * Drives the HUD parts of one rival: a pointer with a distance for a rival that is behind and out
 * of view, flashes for turbo and joker, and the name tag, whose calls it passes on. OnCreate looks
 * the parts up, Initialize binds the rival and subscribes to its events, and OnDestroy undoes
 * this. OnUpdate decides whether the pointer shows and records it in `pointerVisible`;
 * OnSlowUpdate relies on that flag to refresh the distance text.
 */
#include "hud/ingame/UIRival.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "hud/controls/OptionalPart.h"
#include "hud/ingame/UIFollowTarget.h"
#include "modes/GameMode.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <algorithm>
#include <cmath>

namespace Module::UI {

namespace {

using JokerState = Core::CarRacer::JokerState;

constexpr float BehindFrom = -1.0f;
constexpr float PointerSpread = 50.0f;
constexpr float PointerFollow = 3.0f;
constexpr float PointerFade = 4.0f;
constexpr float DistanceScale = 0.6f;

// Gives null for an empty path as well as for a missing child, so a flash can be left out of the
// layout.
engine::SceneObject* ObjectAt(const engine::Transform& owner, const std::string& path) {
    engine::Transform* found = path.empty() ? nullptr : owner.Find(path);
    return found != nullptr ? &found->GetSceneObject() : nullptr;
}

} // namespace

void UIRival::Deserialize(const engine::Json& data) {
    pointerPath = engine::JsonValue(data, "pointerWidget", pointerPath);
    arrowPath = engine::JsonValue(data, "rivalPointer", arrowPath);
    distancePath = engine::JsonValue(data, "distance", distancePath);
    turboPath = engine::JsonValue(data, "turboFlash", turboPath);
    jokerPath = engine::JsonValue(data, "joker", jokerPath);
}

void UIRival::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    pointerWidget = FindOptionalPart<engine::UIRect>(self, pointerPath);
    rivalPointer = FindOptionalPart<UIOstrelSprite>(self, arrowPath);
    distance = FindOptionalPart<UIOstrelLabel>(self, distancePath);
    turboFlash = ObjectAt(GetTransform(), turboPath);
    joker = ObjectAt(GetTransform(), jokerPath);
    // The anchors are found by fixed names, unlike the parts above, whose paths come from the
    // data.
    if (engine::Transform* parent = GetTransform().Find("AIPointerLeftAnchor")) {
        anchorL = parent;
    }
    if (engine::Transform* parent = GetTransform().Find("AIPointerRightAnchor")) {
        anchorR = parent;
    }
    followTarget = self.FindInChildren<UIFollowTarget>(true);
}

// Compares addresses without dereferencing the racer, so a pointer to one that is already gone may
// be passed. No racer, no mode or no list gives false, and the callers then skip unsubscribing.
bool UIRival::StillRacing(const Core::Racer* racer) {
    const Core::GameMode* mode = Core::GameMode::Current();
    const std::vector<Core::Racer*>* racers = mode != nullptr ? mode->GetRacers() : nullptr;
    return racer != nullptr && racers != nullptr && std::find(racers->begin(), racers->end(), racer) != racers->end();
}

void UIRival::OnDestroy() {
    for (const engine::Ref<engine::SceneObject>* flash : {&turboFlash, &joker}) {
        if (engine::SceneObject* object = flash->Get()) {
            engine::Tweens::Kill(*object);
        }
    }
    if (StillRacing(rival)) {
        rival->TurboStateChangedEvent.Remove(this, &UIRival::OnTurboStateChanged);
        rival->JokerTriggerEvent.Remove(this, &UIRival::OnJokerStateChanged);
    }
}

void UIRival::Initialize(Core::RacerRival& bound) {
    rival = &bound;
    bound.TurboStateChangedEvent.Add(this, &UIRival::OnTurboStateChanged);
    bound.JokerTriggerEvent.Add(this, &UIRival::OnJokerStateChanged);
    // The anchors' x positions limit the pointer's travel. The left one must not lie right of the
    // right one, as std::clamp needs ordered bounds; with both missing the target is 0.
    pointerMinPos = anchorL ? anchorL->LocalPosition().x : 0.0f;
    pointerMaxPos = anchorR ? anchorR->LocalPosition().x : 0.0f;
    if (engine::UIRect* pointer = pointerWidget.Get()) {
        pointer->SetAlpha(0.0f);
    }
    if (UIFollowTarget* tag = followTarget.Get()) {
        tag->Initialize(bound);
    }
    if (UIOstrelLabel* label = distance.Get()) {
        label->Clear();
    }
    GetSceneObject().SetActive(true);
}

// Zero up to a distance of 1, full from 5 on: a distance of 3 gives (0.6 - 0.2) / 0.8 = 0.5.
float UIRival::PointerAlpha(float d) {
    return engine::math::Clamp01((0.2f * std::abs(d) - 0.2f) / 0.8f);
}

// Negative distances mean the rival is behind, and only those give a number: -10 becomes -6 and
// shows as 6, while a rival ahead gives 0.
int UIRival::ShownDistance(float d) {
    const int v = engine::math::RoundToInt(DistanceScale * d);
    return v < 0 ? -v : 0;
}

void UIRival::OnUpdate(float deltaTime) {
    engine::UIRect* pointer = pointerWidget.Get();
    if (rival == nullptr || !rivalPointer || pointer == nullptr) {
        return;
    }
    const float d = rival->GetSignedDistanceToPlayer();
    const Cars::CarController* rivalCar = rival->controller.Get();
    const Core::RacerPlayer* player = Core::RacerPlayer::Existing();
    const Cars::CarController* playerCar = player != nullptr ? player->controller.Get() : nullptr;
    // The limit of -1 is also where PointerAlpha starts from 0, so a rival dropping behind brings
    // the pointer in without a jump.
    if (d < BehindFrom && !rival->IsVisible() && rivalCar != nullptr && playerCar != nullptr) {
        pointerVisible = true;
        // In the player's own space x is the sideways offset, so the pointer follows the rival's
        // side whatever way the car faces.
        const float x = playerCar->GetTransform().InverseTransformPoint(rivalCar->GetTransform().Position()).x;
        const float targetX = std::clamp(PointerSpread * x, pointerMinPos, pointerMaxPos);
        engine::Vector3 at = pointer->GetTransform().LocalPosition();
        // Covers a share of the gap, 6 percent at 0.02 seconds; the clamp keeps a long frame from
        // passing the target.
        at.x += (targetX - at.x) * engine::math::Clamp01(PointerFollow * deltaTime);
        pointer->GetTransform().SetLocalPosition(at);
        pointer->SetAlpha(PointerAlpha(d));
        return;
    }
    pointerVisible = false;
    // Takes off a share of the current alpha, so the fade slows as it nears 0. The text is not
    // refreshed meanwhile and fades with its last number.
    pointer->SetAlpha(pointer->Alpha() - pointer->Alpha() * engine::math::Clamp01(PointerFade * deltaTime));
}

void UIRival::OnSlowUpdate() {
    if (!pointerVisible || rival == nullptr) {
        return;
    }
    const int shown = ShownDistance(rival->GetSignedDistanceToPlayer());
    // `lastDistance` holds the number negated, so the comparison and the assignment must keep the
    // same sign. The label is rewritten only when the rounded number changes.
    if (shown > 0 && -shown != lastDistance) {
        lastDistance = -shown;
        if (UIOstrelLabel* label = distance.Get()) {
            label->SetTextRaw(shown);
        }
    }
}

void UIRival::FollowTargetUpdate() {
    if (UIFollowTarget* tag = followTarget.Get()) {
        tag->OnLateUpdate();
    }
}

// Killing the old tween first makes a repeated trigger play from a fresh start instead of on top
// of it.
void UIRival::Restart(engine::SceneObject* flash) {
    if (flash == nullptr) {
        return;
    }
    engine::Tweens::Kill(*flash);
    engine::TweenAnimation::PlayOn(*flash);
}

// The call holds its own copy of the reference, because the flash may be destroyed during the
// delay. Rewinding must come before killing: a killed tween can no longer return the flash to its
// starting look.
void UIRival::RewindLater(const engine::Ref<engine::SceneObject>& flash) {
    const engine::Ref<engine::SceneObject> target = flash;
    engine::Tweens::DelayedCall(FlashRewindDelay, [target] {
        if (engine::SceneObject* object = target.Get()) {
            engine::Tweens::Rewind(*object);
            engine::Tweens::Kill(*object);
        }
    }).SetTarget(*this);
}

void UIRival::OnTurboStateChanged(bool state) {
    if (state) {
        Restart(turboFlash.Get());
    } else {
        RewindLater(turboFlash);
    }
}

void UIRival::OnJokerStateChanged(JokerState state, Core::Racer* racer) {
    // The event names the racer it concerns, and those for other racers are ignored.
    if (racer != rival) {
        return;
    }
    if (state == JokerState::Enter) {
        Restart(joker.Get());
    } else if (state == JokerState::Complete) {
        RewindLater(joker);
    }
}

} // namespace Module::UI
