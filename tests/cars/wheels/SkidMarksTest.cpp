/*
 * Drives a car with a recording mark renderer installed and checks when its wheels leave marks,
 * how strong these are and how they join into strips. A wheel passes the index of its previous
 * mark to AddMark and keeps the current one in lastSkid, where -1 means that no strip is open.
 */
#include "cars/presentation/CarPresentationServices.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "support/ScopedService.h"
#include "tools/drive/TestRoadTest.h"

#include <vector>

using Module::Cars::Wheel;

namespace {

// A skid-mark renderer that keeps every mark it is given and answers running indices.
class RecordingSkidmarks : public Module::Cars::SkidMarkSeam {
public:
    struct Mark {
        float skidRatio;
        float width;
        int lastIndex;
    };
    std::vector<Mark> marks;

    void ChangeRoad(const Module::Cars::RoadSurface&) override {}
    int AddMark(const engine::Vector3&, const engine::Vector3&, float, float skidRatio, float width,
                int lastIndex) override {
        marks.push_back({skidRatio, width, lastIndex});
        // The answer is the position of the mark just stored, so marks[i] is the mark that was
        // answered with i.
        return static_cast<int>(marks.size()) - 1;
    }
};

class MarkingPresentation : public Module::Cars::CarPresentationServices {
public:
    RecordingSkidmarks skidmarks;
    Module::Cars::SkidMarkSeam* Skidmarks() override { return &skidmarks; }
};

class SkidMarksTest : public cars_test::TestRoadTest {
protected:
    MarkingPresentation presentation;
    // Declared after presentation, so it is destroyed first, while the object it refers to still
    // exists.
    testing_support::ScopedService<Module::Cars::CarPresentationServices> installed{presentation};
};

TEST_F(SkidMarksTest, ThePlayersSlidingTyresMarkTheAsphaltByHowHardTheySkid) {
    Module::Cars::CarController& car = Drive("0 1 0 0\n3 0 0 0\n");
    Run(4.0f);
    const Wheel& wheel = *car.wheels->rl;
    // Rolling straight the asphalt (marks on skids, 12 for full intensity) takes faint marks only.
    EXPECT_FALSE(wheel.IsSkidding());
    EXPECT_LT(wheel.SkidInstensity(), 0.5f);
    ASSERT_FALSE(presentation.skidmarks.marks.empty());
    EXPECT_EQ(presentation.skidmarks.marks.back().width, wheel.radius);
    EXPECT_GE(wheel.lastSkid, 0);
    car.Rigid->SetVelocity(car.Rigid->Velocity() + car.GetTransform().Right() * 12.0f);
    RunFrames(2);
    EXPECT_TRUE(wheel.IsSkidding());
    // A skidTotal of 9 gives 0.75, and 12 or more gives 1.
    EXPECT_FLOAT_EQ(wheel.SkidInstensity(), std::min(wheel.skidTotal / 12.0f, 1.0f));
    // Marks of a wheel join up, strip by strip.
    EXPECT_EQ(presentation.skidmarks.marks.back().lastIndex, static_cast<int>(presentation.skidmarks.marks.size()) - 5);
    // Airborne, the strip ends.
    car.GetTransform().SetPosition(car.GetTransform().Position() + engine::Vector3(0, 20, 0));
    RunFrames(2);
    EXPECT_EQ(wheel.lastSkid, -1);
    EXPECT_FALSE(wheel.IsSkidding());
    EXPECT_EQ(wheel.SkidInstensity(), 0.0f);
}

TEST_F(SkidMarksTest, RivalsLeaveNoMarks) {
    Module::Cars::CarController& car = Drive("0 1 0 0\n");
    // The flag is cleared before the drive runs, as marks made while still the player would stay
    // in the list.
    car.SetIsPlayer(false);
    Run(2.0f);
    EXPECT_TRUE(presentation.skidmarks.marks.empty());
}

} // namespace
