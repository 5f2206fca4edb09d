/*
 * Colours the sprites of a car silhouette from the racer's condition values, where higher is
 * better, and flashes the widget on damage. Set supplies the racer, and OnSlowUpdate repaints only
 * while that racer's race state is Started. DoColor then chooses between a steady colour from
 * BandColour and an endless blink. The damage flash is a separate tween on the whole widget, so it
 * does not touch the part colours.
 */
#include "hud/ingame/UICarCondition.h"

#include "cars/controller/RaceState.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/JsonVectors.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UITweens.h"
#include "hud/controls/OptionalPart.h"
#include "race/racers/RacerPlayer.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <algorithm>
#include <cstddef>

namespace Module::UI {

namespace {

// Green for a sound part to red for a wrecked one.
const std::vector<engine::Color> DefaultColours = {
    {0.30f, 0.85f, 0.35f, 1.0f}, {0.70f, 0.88f, 0.25f, 1.0f}, {1.00f, 0.84f, 0.20f, 1.0f},
    {1.00f, 0.52f, 0.15f, 1.0f}, {0.92f, 0.18f, 0.14f, 1.0f},
};

} // namespace

void UICarCondition::Deserialize(const engine::Json& data) {
    colors = engine::ReadColorList(data, "colors").value_or(DefaultColours);
    // BandColour and Blink read the last two colours, so a shorter list is replaced as a whole.
    if (colors.size() < 2) {
        colors = DefaultColours;
    }
    partPaths = engine::JsonValue(data, "parts", partPaths);
}

void UICarCondition::OnCreate() {
    if (colors.empty()) {
        colors = DefaultColours;
    }
    if (parts.empty()) {
        for (const std::string& path : partPaths) {
            // An entry is added for every path, found or not, because a part's index has to match
            // its condition's index.
            parts.emplace_back(FindOptionalPart<UIOstrelSprite>(GetSceneObject(), path));
        }
    }
}

void UICarCondition::OnDestroy() {
    // The flash is created with auto-kill off, so it outlives its run and has to be ended here.
    if (engine::Tween* flash = tw.Get()) {
        flash->Kill();
    }
}

void UICarCondition::Set(Core::RacerPlayer& player) {
    // Kept as a plain pointer, so the racer must outlive this component's updates or be replaced
    // by another Set.
    racer = &player;
    selfSprite = GetSceneObject().GetComponent<engine::UIRect>();
}

void UICarCondition::OnSlowUpdate(float deltaTime) {
    (void)deltaTime;
    if (racer == nullptr || racer->GetRaceState() != Cars::RaceState::Started) {
        return;
    }
    const std::vector<float>& conditions = racer->conditions;
    for (std::size_t i = 0; i < conditions.size() && i < parts.size(); ++i) {
        if (UIOstrelSprite* part = parts[i].Get()) {
            DoColor(*part, conditions[i]);
        }
    }
    // The body and the tyres show on two sprites each.
    constexpr std::size_t Tyres = 2;
    constexpr std::size_t Body = 3;
    const std::pair<std::size_t, std::size_t> repeats[] = {{4, Body}, {5, Tyres}};
    for (const auto& [sprite, condition] : repeats) {
        UIOstrelSprite* part = sprite < parts.size() ? parts[sprite].Get() : nullptr;
        if (part != nullptr && condition < conditions.size()) {
            DoColor(*part, conditions[condition]);
        }
    }
}

engine::Color UICarCondition::BandColour(float val) const {
    const std::size_t n = colors.size();
    const engine::Color& last = colors[n - 1];
    const engine::Color& lastButOne = colors[n - 2];
    if (val <= BlendBelow) {
        return engine::Color::Lerp(lastButOne, last, 1.0f - engine::math::Clamp01((val - BlinkBelow) / 0.13f));
    }
    const float v = engine::math::Clamp01(val);
    const std::size_t i = static_cast<std::size_t>(static_cast<float>(n - 1) * (1.0f - v));
    const std::size_t j = std::min(i + 1, n - 1);
    const float a = 1.0f - 0.25f * static_cast<float>(i + 1);
    const float c = engine::math::Clamp01((val - a) / 0.25f);
    return engine::Color::Lerp(colors[std::min(i, n - 1)], colors[j], 1.0f - c);
}

void UICarCondition::DoColor(UIOstrelSprite& sprite, float val) {
    if (colors.size() < 2) {
        return;
    }
    if (val <= BlinkBelow) {
        Blink(sprite);
        return;
    }
    sprite.SetColor(BandColour(val));
}

void UICarCondition::Blink(UIOstrelSprite& sprite) {
    // Slow updates call this again and again while the part is low; without the test each call
    // would reset the colour and stack another endless tween.
    if (engine::Tweens::IsTweening(sprite)) {
        return;
    }
    sprite.SetColor(colors.back());
    engine::UITweens::Colour(sprite, colors[colors.size() - 2], BlinkSeconds)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(engine::UpdateType::Unscaled);
}

void UICarCondition::OnCarDamage() {
    // Once created, the tween is kept and replayed, so a hit during a flash starts it over instead
    // of adding a second one.
    if (engine::Tween* flash = tw.Get()) {
        flash->Restart();
        return;
    }
    engine::UIRect* widget = selfSprite.Get();
    if (widget == nullptr) {
        return;
    }
    // Two yoyo loops fade the alpha to 0.2 and back, 0.4 seconds in all.
    tw = engine::UITweens::Alpha(*widget, FlashAlpha, FlashSeconds)
             .SetEase(engine::Ease::Linear)
             .SetLoops(2, engine::LoopType::Yoyo)
             .SetAutoKill(false);
}

} // namespace Module::UI
