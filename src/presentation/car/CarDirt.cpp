/*
 * Keeps three copies of a car's dirt, wetness and dirt colour: the race's start (current), its
 * target (required) and the one shown. The set-ups fill starts and targets, and Blend recomputes
 * the shown values from both on each step, so steps don't compound. RaceSetUp leaves a rival's
 * dirt and colour as MenuSetUp chose them, so for a rival the menu set-up has to run first.
 */
#include "presentation/car/CarDirt.h"

#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "presentation/car/ColorsEqual.h"

namespace Module::Cars {

namespace {

const engine::Color None{0.0f, 0.0f, 0.0f, 0.0f};

engine::Color Transparent(engine::Color color) {
    color.a = 0.0f;
    return color;
}

} // namespace

void CarDirt::MenuSetUp(Owner owner, const Saved& saved, const engine::Color& rivalColor, engine::Random& random) {
    dirtColor = None;
    switch (owner) {
    case Owner::Rival:
        requiredDirtAmount = random.Range(0.6f, 1.0f);
        // The start sits 0.5 below the target just drawn: a target of 0.8 starts at 0.3.
        dirt = currentDirt = engine::math::Clamp01(requiredDirtAmount - 0.5f);
        wetness = currentWetness = random.Range(0.0f, 0.8f);
        dirtColor = rivalColor;
        break;
    case Owner::PlayerWithoutCar:
        currentDirt = 0.0f;
        currentWetness = 0.0f;
        break;
    default:
        dirt = currentDirt = saved.dirt;
        wetness = currentWetness = saved.wetness;
        dirtColor = saved.color;
        break;
    }
    currentDirtColor = dirtColor;
}

void CarDirt::RaceSetUp(Owner owner, const Saved& saved, bool wetTrack, const engine::Color& trackColor,
                        engine::Random& random) {
    switch (owner) {
    case Owner::Tutorial:
        requiredDirtAmount = 0.7f;
        dirt = currentDirt = 0.0f;
        wetness = currentWetness = 0.0f;
        dirtColor = Transparent(trackColor);
        break;
    case Owner::BonusCarInBonusMode:
        requiredDirtAmount = random.Range(0.4f, 0.8f);
        dirt = currentDirt = 0.0f;
        wetness = currentWetness = 0.0f;
        dirtColor = saved.color;
        break;
    case Owner::Player: {
        const float added = wetTrack ? random.Range(0.5f, 0.6f) : random.Range(0.28f, 0.35f);
        requiredDirtAmount = engine::math::Clamp01(saved.dirt + added);
        dirt = currentDirt = saved.dirt;
        wetness = currentWetness = saved.wetness;
        dirtColor = saved.color;
        break;
    }
    case Owner::PlayerWithoutCar:
        dirtColor = None;
        break;
    case Owner::Rival:
        break;
    }
    // Read after the switch, because a dry track keeps 30 % of the start wetness chosen there: 0.8
    // dries toward 0.24.
    requiredWetness = wetTrack ? 1.0f : engine::math::Clamp01(0.3f * currentWetness);
    requiredDirtColor = trackColor;
    // A car with no dirt colour yet takes the track's colour at zero alpha, so the blend fades the
    // dirt in without passing through black.
    if (ColorsEqual(dirtColor, None)) {
        dirtColor = Transparent(trackColor);
    }
    currentDirtColor = dirtColor;
}

bool CarDirt::AtTarget() const {
    return engine::math::Approximately(dirt, requiredDirtAmount) &&
           engine::math::Approximately(wetness, requiredWetness) && ColorsEqual(dirtColor, requiredDirtColor);
}

CarDirt::Changes CarDirt::Blend(float speedFactor, float pathRate) {
    Changes changes;
    if (AtTarget()) {
        return changes;
    }
    using engine::math::Clamp01;
    // The factor closes only part of its gap when the speed factor is below 1. At full speed and
    // half the path it becomes 0.55, and the target is reached at about 0.91 of the path.
    pathFactor += Clamp01(speedFactor) * (Clamp01(1.1f * pathRate) - pathFactor);
    const float share = Clamp01(pathFactor);
    if (!engine::math::Approximately(dirt, requiredDirtAmount)) {
        // From 0.2 toward 0.5, a share of 0.55 gives 0.365. The upper bound is the target itself,
        // so a start above it drops to it at once.
        dirt = engine::math::Clamp(currentDirt + share * (requiredDirtAmount - currentDirt), 0.0f, requiredDirtAmount);
        changes.dirt = true;
    }
    if (!engine::math::Approximately(wetness, requiredWetness)) {
        wetness = Clamp01(currentWetness + (requiredWetness - currentWetness) * share);
        changes.wetness = true;
    }
    if (!ColorsEqual(dirtColor, requiredDirtColor)) {
        dirtColor = currentDirtColor + (requiredDirtColor - currentDirtColor) * share;
        changes.color = true;
    }
    return changes;
}

} // namespace Module::Cars
