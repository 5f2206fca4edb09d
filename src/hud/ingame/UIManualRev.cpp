/*
 * Turns holding the gas into a needle angle and, once Hide is called, into a start result for the
 * car and the game mode. Init must run first: it picks the zone from the chapter's atmosphere and
 * the car's upgrade level. Each update then goes through Step, which moves `pressTime`, drives the
 * car's throttle, sound and dust, and revs the rivals unless they are ghosts. Angles shrink as the
 * revs grow, so the zone's lower angle is its high-rev end. Hide stops the updates, judges the
 * last angle and destroys the object after the leaving animation.
 */
#include "hud/ingame/UIManualRev.h"

#include "cars/catalogue/Car.h"
#include "cars/controller/CarController.h"
#include "cars/modules/Arcade.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/presentation/CarSoundSeam.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UpdateType.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITweens.h"
#include "hud/controls/OptionalPart.h"
#include "modes/GameMode.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/Racer.h"
#include "race/types/GameType.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <algorithm>

namespace Module::UI {

namespace {

using Core::ManualRevStatus;
using engine::math::Clamp01;

constexpr float ThrottleRate = 3.0f;
constexpr float RevUpRate = 5.0f;
constexpr float RevDownRate = 1.5f;
constexpr float DustDownRate = 2.0f;
constexpr float RivalPressAfter = 1.2f;
constexpr float RivalReleaseAfter = 2.0f;
constexpr float LeaveRise = 100.0f;
constexpr float LeaveSeconds = 0.4f;
constexpr float LeaveFadeDelay = 0.3f;

// A table is taken whole or not at all: a missing key or a wrong number of entries returns the
// fallback unchanged. The fallback is a copy, so it can double as the result.
std::array<float, UIManualRev::Levels> ReadTable(const engine::Json& data, const char* key,
                                                 std::array<float, UIManualRev::Levels> fallback) {
    const std::vector<float> read = engine::JsonValue(data, key, std::vector<float>{});
    if (read.size() != fallback.size()) {
        return fallback;
    }
    std::copy(read.begin(), read.end(), fallback.begin());
    return fallback;
}

// The step is a share of the remaining gap, not a fixed amount: 1000 toward 5000 with a step of
// 0.1 gives 1400. Clamping it keeps a long frame from overshooting the target.
float MoveToward(float value, float target, float step) {
    return value + (target - value) * Clamp01(step);
}

} // namespace

void UIManualRev::Deserialize(const engine::Json& data) {
    PlayerLoopMono::Deserialize(data);
    sunny.position = engine::JsonValue(data, "sunnyZonePos", sunny.position);
    sunny.max = ReadTable(data, "sunnyMax", sunny.max);
    rainy.position = engine::JsonValue(data, "rainyPos", rainy.position);
    rainy.max = ReadTable(data, "rainyMax", rainy.max);
    snowy.position = engine::JsonValue(data, "snowyPos", snowy.position);
    snowy.max = ReadTable(data, "snowyMax", snowy.max);
    zoneFill = ReadTable(data, "zoneFill", zoneFill);
    tutorialPath = engine::JsonValue(data, "gasButtonTutorial", tutorialPath);
    zonePath = engine::JsonValue(data, "zone", zonePath);
    dialPath = engine::JsonValue(data, "dial", dialPath);
}

void UIManualRev::OnCreate() {
    PlayerLoopMono::OnCreate();
    const engine::SceneObject& self = GetSceneObject();
    // An empty path leaves the part unset, which the later uses check for.
    if (engine::Transform* hint = tutorialPath.empty() ? nullptr : GetTransform().Find(tutorialPath)) {
        gasButtonTutorial = &hint->GetSceneObject();
    }
    zone = FindOptionalPart<UIOstrelSprite>(self, zonePath);
    if (engine::Transform* needle = dialPath.empty() ? nullptr : GetTransform().Find(dialPath)) {
        dial = needle;
    }
}

void UIManualRev::OnStart() {
    PlayerLoopMono::OnStart();
    SetNeedle(0.0f);
}

void UIManualRev::OnDestroy() {
    PlayerLoopMono::OnDestroy();
    if (engine::SceneObject* hint = gasButtonTutorial.Get()) {
        engine::Tweens::Kill(*hint);
    }
}

const UIManualRev::Zone& UIManualRev::ZoneOf(Core::Atmosphere atmosphere) const {
    switch (atmosphere) {
    case Core::Atmosphere::Rainy:
        return rainy;
    case Core::Atmosphere::Snowy:
        return snowy;
    default:
        return sunny;
    }
}

// A straight line from 125 at 0 to -80 at 1. The sunny zone of level 0, from -62 to -41, therefore
// matches a press of about 0.81 to 0.91.
float UIManualRev::Angle(float press) {
    return LowAngle * (1.0f - press) + HighAngle * press;
}

void UIManualRev::SetNeedle(float angle) {
    if (engine::Transform* needle = dial.Get()) {
        needle->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
}

void UIManualRev::Init(Cars::CarController& bound) {
    if (auto* widget = GetSceneObject().GetComponent<engine::UIRect>()) {
        widget->SetAlpha(0.0f);
        // Unscaled time lets the gauge fade in at the same pace whatever the game's time scale is.
        engine::UITweens::Alpha(*widget, 1.0f, FadeInSeconds).SetUpdate(engine::UpdateType::Unscaled);
    }
    car = &bound;
    const Core::GameMode* mode = Core::GameMode::Current();
    const Chapters::ChapterVariant* variant = mode != nullptr ? mode->chapter() : nullptr;
    // Without a mode or a chapter the sunny zone applies.
    const Zone& table = ZoneOf(variant != nullptr ? variant->atmosphere : Core::Atmosphere::Sunny);
    minLimit = table.position;
    if (engine::Transform* zoneTransform = zone ? &zone->GetTransform() : nullptr) {
        zoneTransform->SetLocalEulerAngles({0.0f, 0.0f, minLimit});
    }
    // Indexes the tables of four entries, so a car without data counts as level 0 and a level
    // above 3 uses the last entry.
    level = std::clamp(bound.Data != nullptr ? bound.Data->GetUpgradeLevel() : 0, 0, Levels - 1);
    maxLimit = table.max[level];
    if (UIOstrelSprite* zoneSprite = zone.Get()) {
        // The fill only draws the zone; Judge uses the two limits. A change to a `max` table
        // therefore needs a matching fill, such as about 0.058 for the 21 degrees from -62 to -41.
        zoneSprite->SetFillAmount(zoneFill[level]);
    }
    // The angle stays 0 until the first Step; a released first frame then puts it near 43, the
    // angle for a press of 0.4.
    val = 0.0f;
    pressTime = StartPressTime;
    SetNeedle(0.0f);
    gasButton = GetSceneObject().FindInChildren<UIOstrelButton>(true);
    GetSceneObject().SetActive(true);
    bound.manualRevRunning = true;
    if (engine::SceneObject* hint = gasButtonTutorial.Get()) {
        if (!PlayerDB::Misc().tutorialHeadStart) {
            hint->SetActive(true);
            engine::TweenAnimation::PlayOn(*hint);
        } else {
            // Once the tutorial is done the hint is removed and its reference cleared, so ShowHint
            // cannot switch it on again.
            engine::Destroy(hint);
            gasButtonTutorial = nullptr;
        }
    }
    Core::GameType* type = mode != nullptr ? mode->CurrentGameType() : nullptr;
    // Points at the game type's own list, so later changes to the list are seen, and the game type
    // must stay alive while the gauge uses it.
    racers = type != nullptr ? &type->GetRacers() : nullptr;
    ghostRivals = type != nullptr && type->ghostRivals;
    inited = true;
}

// The car's own input or the on-screen button is enough. `car` is used unchecked here, so the
// caller must have tested it, as OnUpdate does.
bool UIManualRev::GasHeld() const {
    const UIOstrelButton* button = gasButton.Get();
    return (car->inputs && car->inputs->RevGasHeld()) ||
           (button != nullptr && engine::UICamera::IsPressed(button->GetSceneObject()));
}

void UIManualRev::OnUpdate() {
    if (!inited || !car) {
        return;
    }
    const float deltaTime = engine::Time::DeltaTime();
    const bool pressed = GasHeld();
    Step(pressed, deltaTime);
}

// The player is told apart by controller. Racers without a controller are left out, which lets the
// callers dereference it without a check.
std::vector<Core::Racer*> UIManualRev::OtherRacers() const {
    std::vector<Core::Racer*> others;
    if (racers == nullptr) {
        return others;
    }
    for (Core::Racer* racer : *racers) {
        if (racer != nullptr && racer->controller && racer->controller.Get() != car.Get()) {
            others.push_back(racer);
        }
    }
    return others;
}

void UIManualRev::BlipRivals(float deltaTime) {
    // The blips move the rivals' throttles at the line: the race's own stream, so a race repeats.
    engine::Random& random = engine::Random::Simulation();
    tim += deltaTime;
    // A new threshold is drawn on each call while the gas is up, so the press comes at an
    // irregular moment. Draws come from a shared stream: adding, removing or reordering them
    // changes the values that follow.
    if (!aiPressed && tim > RivalPressAfter * random.Value()) {
        aiPressed = true;
    }
    // One flag serves all rivals, so they rev and release together.
    for (Core::Racer* racer : OtherRacers()) {
        Cars::CarController& rival = *racer->controller;
        rival.arcade->ManualRevEffect(aiPressed);
        rival.inputs->gasPressed = aiPressed;
        rival.ParticleFactor = aiPressed ? 1.0f : 0.0f;
        rival.manualRevRunning = true;
    }
    // `tim` is not reset by the press, so this time counts from the last release, not from the
    // press.
    if (tim > RivalReleaseAfter * random.Value()) {
        tim = 0.0f;
        aiPressed = false;
    }
}

void UIManualRev::Step(bool pressed, float deltaTime) {
    Cars::CarController& player = *car;
    player.inputs->gasPressed = pressed;
    player.sound->SetManualRevStatus(pressed, deltaTime);
    if (!ghostRivals) {
        BlipRivals(deltaTime);
    }
    Cars::Inputs& inputs = *player.inputs;
    const float throttleStep = ThrottleRate * deltaTime;
    // Unlike the engine sound, the throttle moves at a constant rate, going from 0 to full in a
    // third of a second.
    inputs.accelInput =
        pressed ? std::min(1.0f, inputs.accelInput + throttleStep) : std::max(0.0f, inputs.accelInput - throttleStep);
    Cars::Engine& engine = *player.engine;
    pressTime = Advance(pressTime, pressed, deltaTime);
    if (pressed) {
        engine.SetSoundRPM(MoveToward(engine.SoundRPM(), engine.maxRPM, RevUpRate * deltaTime));
        player.ParticleFactor = 1.0f;
    } else {
        engine.SetSoundRPM(MoveToward(engine.SoundRPM(), engine.minRPM, RevDownRate * deltaTime));
        // Dust jumps to full on a press but thins out gradually after it.
        player.ParticleFactor = MoveToward(player.ParticleFactor, 0.0f, DustDownRate * deltaTime);
    }
    ShowHint(!pressed);
    val = Angle(pressTime);
    player.arcade->ManualRevEffect(pressed);
    SetNeedle(val);
}

void UIManualRev::ShowHint(bool shown) {
    if (engine::SceneObject* hint = gasButtonTutorial.Get()) {
        hint->SetActive(shown);
    }
}

// Both bounds count as a success. With limits of -62 and -41, an angle of -40 has too few
// revolutions and -63 too many.
ManualRevStatus UIManualRev::Judge(float angle, float low, float high) {
    if (low <= angle && angle <= high) {
        return ManualRevStatus::Success;
    }
    return angle > high ? ManualRevStatus::LowRPM : ManualRevStatus::HighRPM;
}

float UIManualRev::Advance(float press, bool pressed, float deltaTime) {
    if (pressed) {
        return press < 1.0f ? press + RiseRate * deltaTime : press;
    }
    return press > 0.0f ? press - FallRate * deltaTime : press;
}

void UIManualRev::Hide() {
    // Updates end before the result is read, so no further Step can move the needle while the
    // start is being judged.
    inited = false;
    DisposeUpdate();
    if (UIOstrelButton* button = gasButton.Get()) {
        button->SetInteractable(false);
    }
    if (auto* widget = GetSceneObject().GetComponent<engine::UIRect>()) {
        engine::UITweens::LocalPosition(
            *widget, GetTransform().LocalPosition() + engine::Vector3(0.0f, LeaveRise, 0.0f), LeaveSeconds);
        // The fade starts 0.3 seconds into the rise and ends at 0.7, well before the object is
        // destroyed at 2.5.
        engine::UITweens::Alpha(*widget, 0.0f, LeaveSeconds).SetDelay(LeaveFadeDelay);
    }
    const ManualRevStatus status = Result();
    if (Cars::CarController* player = car.Get()) {
        player->arcade->StopShake(status == ManualRevStatus::HighRPM);
    }
    if (Core::GameMode* mode = Core::GameMode::Current()) {
        mode->SetManualRevStatus(status);
    }
    // Ghost rivals were not revved by BlipRivals, so they have no shake to stop.
    if (!ghostRivals) {
        for (Core::Racer* racer : OtherRacers()) {
            racer->controller->arcade->StopShake(false);
        }
    }
    // The object may be gone before the delay ends, so the call goes through a reference that is
    // checked first.
    const engine::Ref<UIManualRev> self = this;
    engine::Tweens::DelayedCall(DestroyAfter, [self] {
        if (UIManualRev* gauge = self.Get()) {
            engine::Destroy(&gauge->GetSceneObject());
        }
    }).SetTarget(*this);
}

} // namespace Module::UI
