/*
 * Checks how a car's dirt, wetness and dirt colour are set up for the garage and for a race, and
 * how they then blend along the route. A table covers the owners and the saved looks; two further
 * tests follow one car from the garage into a race and one through the blend. The set-up draws
 * some values at random, so the tests use fixed seeds and check bounds, or read the drawn target
 * back before using it.
 */
#include "presentation/car/CarDirt.h"

#include "engine/math/Random.h"
#include "presentation/car/ColorsEqual.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace presentation_test {
namespace {

using engine::Color;
using Module::Cars::CarDirt;
using Owner = CarDirt::Owner;

// The three colours differ, so a result shows whether it came from the track, the rival's garage
// look or the saved car.
const Color Track{0.6f, 0.45f, 0.3f, 1.0f};
const Color Rival{0.3f, 0.3f, 0.2f, 1.0f};
const Color SavedColor{0.2f, 0.1f, 0.05f, 0.8f};

struct SetUpRow {
    std::string name;
    Owner owner;
    bool menu;
    bool wet;
    CarDirt::Saved saved;
    // Bounds of the values after the set-up, both ends included.
    float requiredMin, requiredMax;
    float dirtMin, dirtMax;
    float wetnessMin, wetnessMax;
    // A negative number means that the row sets no expectation here, and the check of the target
    // colour is skipped with it. The garage rows use this.
    float requiredWetness;
    Color color;
};

TEST(CarDirtTest, TheSetUpTablesGiveEachCarItsStartAndTarget) {
    const CarDirt::Saved clean{};
    // A saved dirt of 0.9 leaves room for only 0.1 more, so the race rows that start from it
    // expect a target of exactly 1.
    const CarDirt::Saved dirty{0.9f, 0.5f, SavedColor};
    // The track's colour with no alpha is the start for a car without a dirt colour of its own, so
    // the blend toward the track's colour changes nothing but the alpha.
    const Color trackClear{Track.r, Track.g, Track.b, 0.0f};
    const std::vector<SetUpRow> rows = {
        {"rival in the garage", Owner::Rival, true, false, clean, 0.6f, 1.0f, 0.1f, 0.5f, 0.0f, 0.8f, -1.0f, Rival},
        {"player's car in the garage", Owner::Player, true, false, dirty, 0.0f, 0.0f, 0.9f, 0.9f, 0.5f, 0.5f, -1.0f,
         SavedColor},
        {"clean car on a dry track", Owner::Player, false, false, clean, 0.28f, 0.35f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
         trackClear},
        {"dirty car on a wet track is capped", Owner::Player, false, true, dirty, 1.0f, 1.0f, 0.9f, 0.9f, 0.5f, 0.5f,
         1.0f, SavedColor},
        {"a wet car dries on a dry track", Owner::Player, false, false, dirty, 1.0f, 1.0f, 0.9f, 0.9f, 0.5f, 0.5f,
         0.15f, SavedColor},
        {"bonus car in the bonus mode starts clean", Owner::BonusCarInBonusMode, false, false, dirty, 0.4f, 0.8f, 0.0f,
         0.0f, 0.0f, 0.0f, 0.0f, SavedColor},
        {"tutorial car", Owner::Tutorial, false, true, dirty, 0.7f, 0.7f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, trackClear},
        {"player's car without a catalogue car", Owner::PlayerWithoutCar, false, false, dirty, 0.0f, 0.0f, 0.0f, 0.0f,
         0.0f, 0.0f, 0.0f, trackClear},
    };
    for (const SetUpRow& row : rows) {
        // Twenty seeds give twenty draws for each row, so a range that is too wide is likely to
        // break a bound.
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            engine::Random random(seed);
            CarDirt dirt;
            if (row.menu) {
                dirt.MenuSetUp(row.owner, row.saved, Rival, random);
            } else {
                dirt.RaceSetUp(row.owner, row.saved, row.wet, Track, random);
            }
            EXPECT_GE(dirt.requiredDirtAmount, row.requiredMin) << row.name;
            EXPECT_LE(dirt.requiredDirtAmount, row.requiredMax) << row.name;
            EXPECT_GE(dirt.dirt, row.dirtMin) << row.name;
            EXPECT_LE(dirt.dirt, row.dirtMax) << row.name;
            // The current values must match the start values straight after the set-up, before any
            // blend has run.
            EXPECT_EQ(dirt.currentDirt, dirt.dirt) << row.name;
            EXPECT_GE(dirt.wetness, row.wetnessMin) << row.name;
            EXPECT_LE(dirt.wetness, row.wetnessMax) << row.name;
            EXPECT_EQ(dirt.currentWetness, dirt.wetness) << row.name;
            if (row.requiredWetness >= 0.0f) {
                EXPECT_FLOAT_EQ(dirt.requiredWetness, row.requiredWetness) << row.name;
                EXPECT_EQ(dirt.requiredDirtColor, Track) << row.name;
            }
            EXPECT_TRUE(Module::Cars::ColorsEqual(dirt.dirtColor, row.color)) << row.name;
            EXPECT_EQ(dirt.currentDirtColor, dirt.dirtColor) << row.name;
        }
    }
}

TEST(CarDirtTest, ARivalKeepsItsGarageLookIntoTheRaceAndBlendsTowardItsTarget) {
    engine::Random random(7);
    CarDirt dirt;
    dirt.MenuSetUp(Owner::Rival, {}, Rival, random);
    const float start = dirt.dirt;
    const float target = dirt.requiredDirtAmount;
    // The race set-up is given an empty saved look and must ignore it, because a rival's dirt was
    // already drawn in the garage.
    dirt.RaceSetUp(Owner::Rival, {}, false, Track, random);
    EXPECT_EQ(dirt.dirt, start);
    EXPECT_EQ(dirt.requiredDirtAmount, target);
    // The start lies 0.5 below the target: a target of 0.8 goes with a start of 0.3. This agrees
    // with the table's ranges of 0.6 to 1 and 0.1 to 0.5.
    EXPECT_FLOAT_EQ(dirt.dirt, target - 0.5f);
}

TEST(CarDirtTest, TheBlendFollowsTheRouteAsFastAsTheSpeedAllowsAndStandingStillKeepsTheLook) {
    engine::Random random(3);
    CarDirt dirt;
    dirt.RaceSetUp(Owner::Player, {0.2f, 0.4f, SavedColor}, true, Track, random);
    // The target holds a random part, so it is read here and the expected blend is worked out from
    // it.
    const float target = dirt.requiredDirtAmount;

    // The first argument is the speed and the second the share of the route covered. With no speed
    // the factor stays at zero, yet the changes are still reported because the values are short of
    // their targets.
    const CarDirt::Changes still = dirt.Blend(0.0f, 0.5f);
    EXPECT_EQ(dirt.pathFactor, 0.0f) << "a car standing still does not advance the blend";
    EXPECT_FLOAT_EQ(dirt.dirt, 0.2f);
    EXPECT_TRUE(still.dirt && still.wetness && still.color) << "values not at their targets are written";

    dirt.Blend(0.5f, 0.5f);
    // The route gives 1.1 x 0.5 = 0.55, and a speed of 0.5 covers half of the way there from zero.
    // Wetness then goes from 0.4 to 0.565 and red from 0.2 to 0.31.
    EXPECT_FLOAT_EQ(dirt.pathFactor, 0.275f) << "half way to 1.1 x 0.5";
    EXPECT_FLOAT_EQ(dirt.dirt, 0.2f + 0.275f * (target - 0.2f));
    EXPECT_FLOAT_EQ(dirt.wetness, 0.4f + 0.6f * 0.275f);
    EXPECT_FLOAT_EQ(dirt.dirtColor.r, SavedColor.r + (Track.r - SavedColor.r) * 0.275f);

    // From 1/1.1 of the route on, full speed reaches the targets at once; afterwards nothing is written.
    dirt.Blend(1.0f, 1.0f / 1.1f);
    EXPECT_FLOAT_EQ(dirt.dirt, target);
    EXPECT_FLOAT_EQ(dirt.wetness, 1.0f);
    EXPECT_TRUE(dirt.AtTarget());
    // With the targets reached, a further call reports no change, so a caller has nothing to
    // write.
    const CarDirt::Changes done = dirt.Blend(1.0f, 1.0f);
    EXPECT_FALSE(done.dirt || done.wetness || done.color);
}

} // namespace
} // namespace presentation_test
