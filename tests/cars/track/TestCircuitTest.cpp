/*
 * Loads the TestCircuit scene with the cars' components registered and holds its content to what a
 * race needs: lap length, bends, joker road, solid surface, starting grid and gates. The fixture
 * finds the two routes by tag and samples both into points about a metre apart, and most checks
 * then measure level distances from those points. Placed objects are looked up by name beneath the
 * route's parent, so the route must be found first. Physics checks cast rays at the road layer of
 * the same loaded scene.
 */
#include "cars/CarsComponents.h"
#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/track/RoadGeometry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticMeshScene.h"
#include "foundation/constants/Layers.h"
#include "foundation/utils/SearchUtil.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using engine::Vector3;
using Module::Cars::RoadGeometry;
using Module::Cars::WaypointJokerRoute;
using Module::Cars::WaypointRoute;
using OstrelLib::Utils::SearchUtil;

namespace {

// Road widths in metres that the distance limits below are worked out from. They are written here,
// not read from the loaded track, so a change of width in the content has to be made here too.
constexpr float MainWidth = 12.0f;
constexpr float JokerWidth = 10.0f;

// Height is left out, so (0, 5, 0) and (3, 0, 4) are 5 m apart and slopes do not stretch the
// clearances.
float LevelDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Measures to the nearest sample, not to the segment between samples. With samples at most about 1
// m apart, a point lying on the line can still read up to half a metre, which is why the "on the
// line" checks below allow 0.5.
float DistanceToLine(const std::vector<Vector3>& line, const Vector3& point) {
    float best = std::numeric_limits<float>::max();
    for (const Vector3& sample : line) {
        best = std::min(best, LevelDistance(sample, point));
    }
    return best;
}

// The circuit as it loads for a race: checks of the content itself.
class TestCircuitTest : public testing_support::EngineTest {
protected:
    // Components are registered before the load so that the scene can create them. A failed ASSERT
    // here also keeps gtest from running the test body, so the tests use both routes without
    // checking them again.
    void SetUp() override {
        EngineTest::SetUp();
        Module::Cars::RegisterCarsComponents();
        ASSERT_TRUE(engine::SceneManager::LoadScene("TestCircuit"));
        route = SearchUtil::FindWithTag<WaypointRoute>(WaypointRoute::Tag);
        joker = SearchUtil::FindWithTag<WaypointJokerRoute>(WaypointJokerRoute::Tag);
        ASSERT_TRUE(route && joker);
        mainLine = RoadGeometry::Sample(*route, 1.0f);
        jokerLine = RoadGeometry::Sample(*joker, 1.0f);
    }

    // Starts at the route's parent because the placed objects are not children of the route
    // itself. Gives null when the name is not found, which callers assert on before use.
    engine::SceneObject* Placed(const char* name) const {
        return SearchUtil::FindGORecursive(&route->GetTransform().Parent()->GetSceneObject().GetTransform(), name,
                                           true);
    }

    WaypointRoute* route = nullptr;
    WaypointJokerRoute* joker = nullptr;
    // One sample per metre or so, which lets the tests read a count of samples roughly as metres
    // along the line.
    std::vector<Vector3> mainLine;
    std::vector<Vector3> jokerLine;
};

TEST_F(TestCircuitTest, IsAClosedCircuitOfSixHundredToNineHundredMetres) {
    EXPECT_EQ(route->routeType, WaypointRoute::RouteType::ClosedCircuit);
    EXPECT_GE(route->PathLength(), 600.0f);
    EXPECT_LE(route->PathLength(), 900.0f);
}

TEST_F(TestCircuitTest, ItsRoadNeverRunsIntoItself) {
    // Points more than three road widths apart along the line are more than a road width apart on the ground.
    const float length = route->length;
    // The real gap between samples, a little under the metre asked for when the length is not a
    // whole number: 750.5 m in 751 samples gives 0.9993 m.
    const float step = length / static_cast<float>(mainLine.size());
    for (std::size_t i = 0; i < mainLine.size(); i += 3) {
        for (std::size_t j = i + 1; j < mainLine.size(); j += 3) {
            // The shorter way round the loop. On an 800 m lap, two points 790 m apart by index are
            // only 10 m apart across the start line and must not count as distant.
            const float along = std::min((j - i) * step, length - (j - i) * step);
            if (along > 3 * MainWidth) {
                // Centre lines more than 16 m apart leave over 4 m between the edges of two 12 m
                // roads.
                ASSERT_GT(LevelDistance(mainLine[i], mainLine[j]), MainWidth + 4) << i << " and " << j;
            }
        }
    }
}

TEST_F(TestCircuitTest, HasBendsOfVariedRadius) {
    // The radius through three points 6 m apart along the line, around the whole lap.
    float tightest = std::numeric_limits<float>::max();
    int sweeping = 0;
    const int n = static_cast<int>(mainLine.size());
    for (int i = 0; i < n; ++i) {
        // Adding n before the remainder keeps the index from going negative near the start: with
        // 800 samples, i = 2 takes sample 796.
        const Vector3 a = mainLine[(i - 6 + n) % n], b = mainLine[i], c = mainLine[(i + 6) % n];
        // The y part of the cross product is twice the triangle's area seen from above; its sign
        // only tells left from right.
        const float twiceArea = std::abs(Vector3::Cross(b - a, c - a).y);
        // Three points nearly in a row have no usable radius, and dividing by their area would
        // blow up.
        if (twiceArea < 1e-3f) {
            continue;
        }
        // The circumscribed circle's radius is the product of the sides over four times the area.
        // For sides 3, 4 and 5, twice the area is 12 and the radius is 60 / 24 = 2.5.
        const float radius = LevelDistance(a, b) * LevelDistance(b, c) * LevelDistance(c, a) / (2.0f * twiceArea);
        tightest = std::min(tightest, radius);
        // Counts samples, not bends, so the limit of 20 below means about 20 m of sweeping road in
        // total.
        sweeping += radius > 45.0f && radius < 80.0f ? 1 : 0;
    }
    EXPECT_LT(tightest, 20.0f);
    EXPECT_GT(sweeping, 20);
}

TEST_F(TestCircuitTest, TheJokerBranchesOffAndRejoinsTheCircuit) {
    EXPECT_LT(DistanceToLine(mainLine, jokerLine.front()), 0.5f);
    EXPECT_LT(DistanceToLine(mainLine, jokerLine.back()), 0.5f);
    EXPECT_GT(joker->PathLength(), 100.0f);
    // Away from its ends it is a road of its own, clear of the circuit's.
    const float clear = 0.5f * (MainWidth + JokerWidth);
    // Leaves out about 45 m at each end, where the roads merge. More than 90 samples are needed
    // for the loop to check anything, which the length check above provides for.
    const int ends = 45;
    for (int k = ends; k + ends < static_cast<int>(jokerLine.size()); ++k) {
        ASSERT_GT(DistanceToLine(mainLine, jokerLine[k]), clear) << "joker sample " << k;
    }
}

TEST_F(TestCircuitTest, ItsRoadIsReadyForRaysOnceLoaded) {
    // Built with the scene load, so a race's first ray does not stall a frame on it.
    EXPECT_TRUE(engine::PhysicsWorld::Instance()->StaticMeshes().Built());
}

TEST_F(TestCircuitTest, BothLinesRunOnSolidRoad) {
    const int roadMask = engine::LayerMask::Bit(Module::Core::Layers::Road());
    for (const auto* line : {&mainLine, &jokerLine}) {
        for (std::size_t k = 0; k < line->size(); k += 5) {
            // Starting 5 m up and reaching 10 m, the ray finds road up to 5 m above or below the
            // line.
            ASSERT_TRUE(engine::Physics::Raycast((*line)[k] + Vector3(0, 5, 0), Vector3::Down(), 10, roadMask))
                << (line == &mainLine ? "main sample " : "joker sample ") << k;
        }
    }
}

TEST_F(TestCircuitTest, HasAStartingGridOnTheRoadFacingTheRaceDirection) {
    for (const char* name : {"Spawnpoint_0", "Spawnpoint_1", "Spawnpoint_2", "Spawnpoint_3"}) {
        engine::SceneObject* spawn = Placed(name);
        ASSERT_NE(spawn, nullptr) << name;
        const Vector3 position = spawn->GetTransform().Position();
        // At most 4 m from the centre line, which leaves 2 m of road beside the slot's centre.
        EXPECT_LT(DistanceToLine(mainLine, position), 0.5f * MainWidth - 2.0f) << name;
        int node = -1;
        const float progress = route->GetProgress(position, node, -1);
        const Vector3 along = route->GetRoutePoint(progress, false).direction;
        // A dot product of 0.95 allows about 18 degrees between the car and the road.
        EXPECT_GT(Vector3::Dot(spawn->GetTransform().Forward(), along), 0.95f) << name;
        // Behind the start line, on the last straight of the lap.
        EXPECT_GT(progress, route->PathLength() - 30.0f) << name;
    }
}

TEST_F(TestCircuitTest, JokerGatesStandOnTheJokerRoadOnly) {
    for (const char* name : {"JokerEnter", "JokerExit"}) {
        engine::SceneObject* gate = Placed(name);
        ASSERT_NE(gate, nullptr) << name;
        const auto* box = gate->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(box->IsTrigger());
        EXPECT_FLOAT_EQ(box->Size().x, 12.0f);
        const Vector3 position = gate->GetTransform().Position();
        EXPECT_LT(DistanceToLine(jokerLine, position), 0.5f);
        // Its 12 m box misses a car on the circuit.
        EXPECT_GT(DistanceToLine(mainLine, position), 6.0f + 0.5f * MainWidth) << name;
    }
    for (const char* name : {"LapTrigger", "Checkpoint_1", "Checkpoint_2", "JokerDetermineIn", "JokerDetermineOut"}) {
        engine::SceneObject* gate = Placed(name);
        ASSERT_NE(gate, nullptr) << name;
        EXPECT_LT(DistanceToLine(mainLine, gate->GetTransform().Position()), 0.5f) << name;
    }
}

} // namespace
