/*
 * Switches a rectangle's anchoring to `from` and schedules the change to `to`. Enabling, and a
 * language change while enabled, both go through Set.
 */
#include "ui/widgets/AnchorModifier.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "ui/localization/Manager.h"

#include <array>

namespace {

// A name is tied to its enumerator by position alone, so the order must match AnchorUpdate.
constexpr std::array<const char*, 3> AnchorUpdateNames{"OnEnable", "OnUpdate", "OnStart"};

} // namespace

void AnchorModifier::Deserialize(const engine::Json& data) {
    from = engine::ReadEnum(data, "from", AnchorUpdateNames, from);
    delay = engine::JsonValue(data, "delay", delay);
}

void AnchorModifier::Set() {
    if (!rect) {
        rect = GetSceneObject().GetComponent<engine::UIRect>();
    }
    if (!rect) {
        return;
    }
    rect->SetAnchorUpdate(from);
    // The callback holds the rectangle's reference, not the modifier, and does nothing once the
    // rectangle is gone. With a delay of 1 s, calls at 0 s and 0.6 s switch at 1 s and 1.6 s.
    engine::Tweens::DelayedCall(
        delay,
        [target = rect] {
            if (target) {
                target->SetAnchorUpdate(to);
            }
        },
        true);
}

void AnchorModifier::OnLocalize() {
    Set();
}

void AnchorModifier::OnEnable() {
    Module::Localization::Manager::OnLocalize.Add(this, &AnchorModifier::OnLocalize);
    Set();
}

void AnchorModifier::OnDisable() {
    Module::Localization::Manager::OnLocalize.Remove(this, &AnchorModifier::OnLocalize);
}
