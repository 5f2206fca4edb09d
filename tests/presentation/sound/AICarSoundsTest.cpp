/*
 * Feeds an AI car's sound set with an RPM ratio and a distance to the player, and checks when it
 * holds a source and when its ratio and pitch change. Feed writes both inputs and runs one update
 * of the set; the wheel count and the reversing flag go straight into the car's reading.
 */
#include "presentation/sound/AICarSounds.h"
#include "cars/modules/AI.h"
#include "cars/modules/Engine.h"
#include "presentation/sound/SoundFixture.h"

namespace sound_test {
namespace {

using Module::Audio::AICarSounds;

class AICarSoundsTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        car = &MakeCar("prefab_EngineSound_AI", false);
        // The car is not ticked here, so what the set reads of it is written in.
        Reading().groundedWheels = 4;
    }
    AICarSounds& Set() { return SetOf<AICarSounds>(*car); }
    // The cast opens the car's read-only reading for writing, so a test can put the car in the air
    // or in reverse without driving it.
    Module::Cars::CarReading& Reading() { return const_cast<Module::Cars::CarReading&>(car->Reading()); }
    void Feed(float ratio, float distance) {
        car->ai->distanceToPlayer = distance;
        Sound(*car).RPM = ratio * car->engine->maxRPM;
        Set().OnUpdate(Frame);
    }

    Module::Cars::CarController* car = nullptr;
};

TEST_F(AICarSoundsTest, ARivalSoundsWithinFiftyMetresAndHoldsNoSourceFromFifty) {
    struct Case {
        float distance;
        bool heard;
    };
    // The rows alternate between near and far, so the set must both drop its source and make it
    // again; 49.9 and 50 pin the limit itself as silent.
    for (const Case& row : {Case{49.9f, true}, Case{50.0f, false}, Case{10.0f, true}, Case{80.0f, false}}) {
        Feed(0.6f, row.distance);
        Feed(0.6f, row.distance);
        EXPECT_EQ(static_cast<bool>(Set().highOn.source), row.heard) << row.distance;
        EXPECT_EQ(Set().isNearToCamera, row.heard) << row.distance;
    }
}

TEST_F(AICarSoundsTest, AReversingRivalKeepsItsSoundAndAnAirborneOneKeepsItsRatio) {
    Feed(0.6f, 10.0f);
    Feed(0.6f, 10.0f);
    ASSERT_TRUE(Set().highOn.source);
    const float pitch = Set().highOn.source->Pitch();
    Reading().reversing = true;
    // The pitch stays, yet the ratio 0.9 is still taken into clipsValue, which is the value the
    // airborne step below expects to find.
    Feed(0.9f, 10.0f);
    EXPECT_FLOAT_EQ(Set().highOn.source->Pitch(), pitch) << "reversing keeps the last settings";
    Reading().reversing = false;
    Reading().groundedWheels = 1;
    Feed(0.2f, 10.0f);
    EXPECT_FLOAT_EQ(Set().clipsValue, 0.9f) << "in the air the last ratio stays";
    Reading().groundedWheels = 2;
    Feed(0.2f, 10.0f);
    EXPECT_FLOAT_EQ(Set().clipsValue, 0.2f);
}

TEST_F(AICarSoundsTest, EnablingTheSetAgainSetsItUpAfterFiftyMilliseconds) {
    Set().SetActive(false);
    Set().dopplerLevel = 0.3f;
    Set().SetActive(true);
    RunSeconds(0.03f);
    EXPECT_FLOAT_EQ(Set().dopplerLevel, 0.3f);
    // 0.03 s and 0.04 s add up to 0.07 s, past the 0.05 s delay that the first check was still
    // inside.
    RunSeconds(0.04f);
    EXPECT_FLOAT_EQ(Set().dopplerLevel, 1.0f) << "the second set-up only sets the doppler level";
}

} // namespace
} // namespace sound_test
