/*
 * Walks a drift group through its five gates to check which gate is armed, which target points
 * count and when the finish asks for a phase. A test activates the group, then plays a car's
 * passage by calling a gate's OnTriggerEnter with the car's collider. Results are read from the
 * static current and targetPts, the gates' meshes and the phases the fake manager records. Mode
 * and manager sit in global slots, so they are installed before a test and taken out after it.
 */
#include "race/track/DriftSegments.h"
#include "cars/services/GameManagerServices.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "race/flow/RaceModeSeam.h"
#include "race/track/DriftSegmentTrigger.h"
#include "race/track/PhaseRequests.h"
#include "race/types/Drift.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

using Module::Core::DriftSegments;
using Module::Core::DriftSegmentTrigger;
using Module::Core::DriftTriggerAction;
using Module::Core::Phase;
using Module::Core::RaceModeSeam;

namespace {

// A mode racing the drift race type, whose segment targets the gates look up.
class DriftMode : public RaceModeSeam {
public:
    Module::Core::GameType* CurrentGameType() const override { return &drift; }
    // Mutable because the const CurrentGameType hands out a non-const pointer to it.
    mutable Module::Core::Drift drift;
};

// A drift group with two zones and the finish: start 500, end, start 700, end, finish.
class DriftSegmentsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        previousManager = Module::Core::GameManagerServices::Install(&manager);
        RaceModeSeam::current = &mode;
        engine::SceneObject& root = engine::SceneObject::Create("DriftObjects");
        group = &root.AddComponent<DriftSegments>();
        for (auto [action, points] : {std::pair{DriftTriggerAction::Start, 500},
                                      {DriftTriggerAction::End, 0},
                                      {DriftTriggerAction::Start, 700},
                                      {DriftTriggerAction::End, 0},
                                      {DriftTriggerAction::Finish, 0}}) {
            // Creation order gives the gate numbers the tests use: 0 start, 1 end, 2 start, 3 end,
            // 4 finish.
            engine::SceneObject& object = engine::SceneObject::Create("Gate");
            object.GetTransform().SetParent(&root.GetTransform(), false);
            object.AddComponent<engine::BoxCollider>();
            object.AddComponent<engine::MeshRenderer>();
            auto& gate = object.AddComponent<DriftSegmentTrigger>();
            gate.action = action;
            gate.pts = points;
            gates.push_back(&gate);
        }
        engine::SceneObject& carObject = engine::SceneObject::Create("Car");
        car = &carObject.AddComponent<engine::BoxCollider>();
    }
    void TearDown() override {
        // Both slots point at members of this fixture, so they must let go before it is destroyed.
        RaceModeSeam::current = nullptr;
        Module::Core::GameManagerServices::Install(previousManager);
        EngineTest::TearDown();
    }

    bool Armed(int index) const { return gates[index]->mesh && gates[index]->mesh->IsEnabled(); }

    race_test::PhaseRequests manager;
    Module::Core::GameManagerServices* previousManager = nullptr;
    DriftMode mode;
    DriftSegments* group = nullptr;
    std::vector<DriftSegmentTrigger*> gates;
    engine::BoxCollider* car = nullptr;
};

TEST_F(DriftSegmentsTest, OnlyTheNextGateIsArmedAndAStrayIndexChangesNothing) {
    group->Activate();
    EXPECT_EQ(DriftSegments::current, 0);
    EXPECT_TRUE(Armed(0));
    EXPECT_FALSE(Armed(1));
    // startIndex counts zones, not gates: gate 2 opens the second zone, hence 1.
    EXPECT_EQ(gates[2]->startIndex, 1);

    // Gate 1 reports while gate 0 is still expected, so current must not move.
    group->OnTriggered(*gates[1]);
    EXPECT_EQ(DriftSegments::current, 0);

    gates[0]->OnTriggerEnter(*car);
    EXPECT_EQ(DriftSegments::targetPts, 500);
    EXPECT_EQ(DriftSegments::current, 1);
    EXPECT_TRUE(Armed(1));
}

TEST_F(DriftSegmentsTest, ZonePointsComeFromTheRaceTypeAfterTheDelayUnlessItHasNone) {
    // Only the first zone has an entry in the race type.
    mode.drift.segmentPoints = {900};
    group->Activate();
    RunSeconds(0.22f);
    // Gate 0 takes entry 0. Gate 2 would need entry 1, which a list of one lacks, so it keeps its
    // scene value.
    EXPECT_EQ(gates[0]->pts, 900);
    EXPECT_EQ(gates[2]->pts, 700);
}

TEST_F(DriftSegmentsTest, AStartGatePassedBeforeThePointsArriveCountsWithItsScenePoints) {
    mode.drift.segmentPoints = {900, 900};
    group->Activate();
    // No time runs between activation and this pass, so the 900 has not yet replaced the gate's
    // 500.
    gates[0]->OnTriggerEnter(*car);
    EXPECT_EQ(DriftSegments::targetPts, 500);
}

TEST_F(DriftSegmentsTest, TheFinishGateFinishesAfterTheDelayAndKeepsTheTarget) {
    group->Activate();
    for (int i = 0; i < 4; ++i) {
        gates[i]->OnTriggerEnter(*car);
    }
    // Gate 2 replaced the 500 with 700, and the end gate after it left that alone.
    EXPECT_EQ(DriftSegments::targetPts, 700);
    gates[4]->OnTriggerEnter(*car);
    // The finish is the last index, so current stays there instead of moving to 5.
    EXPECT_EQ(DriftSegments::current, 4);
    EXPECT_EQ(DriftSegments::targetPts, 700);
    RunSeconds(0.9f);
    EXPECT_TRUE(manager.phases.empty());
    RunSeconds(0.1f);
    EXPECT_EQ(manager.phases, std::vector<Phase>{Phase::FINISH});
}

class DriftSegmentsEmptyTest : public testing_support::EngineTest {};

TEST_F(DriftSegmentsEmptyTest, AGroupWithoutGatesLeavesTheStateAtZero) {
    // The state is static and can survive from an earlier race; activation has to reset it even
    // with no gate to arm.
    DriftSegments::current = 3;
    engine::SceneObject& root = engine::SceneObject::Create("DriftObjects");
    root.AddComponent<DriftSegments>().Activate();
    EXPECT_EQ(DriftSegments::current, 0);
    EXPECT_EQ(DriftSegments::targetPts, 0);
}

} // namespace
