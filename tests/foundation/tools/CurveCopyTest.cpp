/*
 * Checks that the curve tool copies its eight sound curves to a target object, matching each
 * source with the right destination. The target is found through its EngineSoundCurves component,
 * and the copy reports failure if there is none.
 */
#include "foundation/tools/CurveCopy.h"

#include "engine/core/SceneObject.h"
#include "foundation/tools/EngineSoundCurves.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the player car's sound component.
class CarSounds : public engine::Component, public EngineSoundCurves {};

class CurveCopyTest : public testing_support::EngineTest {};

TEST_F(CurveCopyTest, AllEightCurvesGoToTheTargetsEngineSound) {
    engine::SceneObject& toolObject = engine::SceneObject::Create("Tool");
    CurveCopy& tool = toolObject.AddComponent<CurveCopy>();
    engine::AnimationCurve* curves[] = {&tool.idleVol, &tool.idlePitch, &tool.lowVol,  &tool.lowPitch,
                                        &tool.medVol,  &tool.medPitch,  &tool.highVol, &tool.highPitch};
    // Each curve gets a single key with its own value, 1 to 8 in array order, so two swapped
    // destinations would show.
    float value = 1.0f;
    for (engine::AnimationCurve* curve : curves) {
        *curve = engine::AnimationCurve({{0.0f, value}});
        value += 1.0f;
    }
    engine::SceneObject& car = engine::SceneObject::Create("Car");
    CarSounds& sounds = car.AddComponent<CarSounds>();

    ASSERT_TRUE(tool.CopyTo(car));
    // Must list the destinations in the same order as the sources above, since the check pairs
    // them by index.
    const engine::AnimationCurve* copied[] = {&sounds.idleVolCurve,  &sounds.idlePitchCurve, &sounds.lowVolCurve,
                                              &sounds.lowPitchCurve, &sounds.medVolCurve,    &sounds.medPitchCurve,
                                              &sounds.highVolCurve,  &sounds.highPitchCurve};
    for (int i = 0; i < 8; ++i) {
        // Index 0 expects 1, the idle volume, and index 7 expects 8, the high pitch.
        EXPECT_EQ(copied[i]->Evaluate(0.0f), static_cast<float>(i + 1));
    }
}

TEST_F(CurveCopyTest, TargetWithoutEngineSoundIsLeftAlone) {
    engine::SceneObject& toolObject = engine::SceneObject::Create("Tool");
    engine::SceneObject& other = engine::SceneObject::Create("Other");
    // A plain object has nothing to copy to, so the call returns false.
    EXPECT_FALSE(toolObject.AddComponent<CurveCopy>().CopyTo(other));
}

} // namespace
