/*
 * Loads each listed race scene and checks it against two data files: the track's placements and
 * the chapter's lengths, times and drift points. The fixture loads the scene first, then finds its
 * racing line, then reads the files, so the tests start with `route`, `data` and `chapter` filled.
 * Most checks look up a placement's object in the scene by name and turn its position into a
 * distance along the racing line. Those distances are then compared with each other or with the
 * numbers in the files.
 */
#include "cars/controller/CarTest.h"
#include "cars/routes/WaypointJokerRoute.h"
#include "cars/routes/WaypointRoute.h"
#include "cars/track/RoadGeometry.h"
#include "cars/track/TrackData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Content.h"
#include "foundation/utils/SearchUtil.h"
#include "race/track/TrackSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

using engine::Json;
using engine::Vector3;
using Module::Cars::TrackData;
using Module::Cars::WaypointJokerRoute;
using Module::Cars::WaypointRoute;
using OstrelLib::Utils::SearchUtil;

namespace {

// A race track and whether it is a rallycross circuit. The autopilot drives each through the race core in the
// tools' track drive test.
struct RaceTrack {
    const char* name;
    // True adds the lap length limits and the need for a joker route.
    bool rallycross = false;
};

// Every race scene of the game.
const std::vector<RaceTrack> Tracks = {
    {"VellmarRidge"},
    {"FrostvanePass"},
    {"MirrowdaleWoods"},
    {"OstenRing"},
    {"QuillbeckRallycross", true},
    {"DuskholmRallycross", true},
    {"TarnwickDocks"},
    {"GlimmerfellIce"},
    {"SablecrestLoop"},
    {"TutorialTrack"},
};

// A stage or lap as real short rally stages and rallycross laps run, metres.
constexpr float StageMin = 2000.0f;
constexpr float StageMax = 5000.0f;
constexpr float RallycrossLapMin = 900.0f;
constexpr float RallycrossLapMax = 1200.0f;

// Empty when the text cannot be read; otherwise whatever ParseJson makes of it.
std::optional<Json> Chapter(const std::string& name) {
    const auto text = engine::Content::ReadText(engine::Content::Root() / "chapters" / (name + ".json"));
    return text ? engine::ParseJson(*text) : std::nullopt;
}

// googletest finds this by argument-dependent lookup, so it has to stay in RaceTrack's namespace.
// Failures then show the track's name instead of its raw bytes.
void PrintTo(const RaceTrack& track, std::ostream* out) {
    *out << track.name;
}

// Becomes the last part of the test's name, so track names have to be unique and made of letters
// and digits.
std::string PrintName(const testing::TestParamInfo<RaceTrack>& info) {
    return info.param.name;
}

class RaceTracksTest : public cars_test::CarTest, public testing::WithParamInterface<RaceTrack> {
protected:
    // A fatal assertion inside FindRoute leaves that function alone, so the files are still read
    // after it; googletest then skips the test body because SetUp had a fatal failure.
    void SetUp() override {
        CarTest::SetUp();
        ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam().name));
        FindRoute();
        auto file = TrackData::Load(GetParam().name);
        auto race = Chapter(GetParam().name);
        // The order matters: `race` is dereferenced after it is known to hold a value.
        ASSERT_TRUE(file && race && race->is_object());
        data = std::move(*file);
        chapter = std::move(*race);
    }

    // The loaded scene's racing line.
    void FindRoute() {
        route = SearchUtil::FindWithTag<WaypointRoute>(WaypointRoute::Tag);
        ASSERT_NE(route, nullptr);
        route->Initialize();
    }

    // How far along the racing line a point lies.
    float Along(const Vector3& position) const {
        // Starts afresh at -1 on each call and is dropped afterwards, so one lookup does not carry
        // over into the next.
        int node = -1;
        return route->GetProgress(position, node, -1);
    }

    // Looks below the object tagged with the group, so the same name may occur in several groups.
    // Null when no object has the tag.
    engine::SceneObject* Placed(const std::string& group, const std::string& name) const {
        engine::SceneObject* root = engine::SceneObject::FindWithTag(group);
        return root ? SearchUtil::FindGORecursive(&root->GetTransform(), name, true) : nullptr;
    }

    // The placements of a group carrying a component of the type, in file order.
    std::vector<const TrackData::Placement*> PlacedWith(const std::string& group, const char* type) const {
        // The pointers lead into `data.placements` and hold as long as that list is not changed.
        std::vector<const TrackData::Placement*> found;
        for (const TrackData::Placement& placement : data.placements) {
            if (placement.group == group && ComponentData(placement, type)) {
                found.push_back(&placement);
            }
        }
        return found;
    }

    // Gives the first component of the type, as a pointer into the placement's own JSON, or null
    // when the list is absent, is not an array or has no match.
    static const Json* ComponentData(const TrackData::Placement& placement, const char* type) {
        const auto components = placement.object.find("components");
        if (components == placement.object.end() || !components->is_array()) {
            return nullptr;
        }
        for (const Json& component : *components) {
            if (component.is_object() && component.value("type", "") == type) {
                return &component;
            }
        }
        return nullptr;
    }

    WaypointRoute* route = nullptr;
    TrackData data;
    Json chapter;
};

TEST_P(RaceTracksTest, LoadsWithItsSettingsAndRaceData) {
    const Module::Core::TrackSettings* track = Module::Core::TrackSettings::Instance();
    ASSERT_NE(track, nullptr);
    // Each surface drives on a shared ground; wet weather has its screen effects.
    EXPECT_FALSE(track->roadSettings.empty());
    for (const Module::Core::RoadSettings& road : track->roadSettings) {
        EXPECT_TRUE(road.SettingsExists()) << RoadTagNames[static_cast<std::size_t>(road.tag)];
    }
    // Works both ways: a dry track that carries screen effects fails as well.
    EXPECT_EQ(track->IsWetAtmosphere(), track->fXSettings.Get() != nullptr);
    const bool closed = route->IsClosed();
    // The default is the opposite of the scene's answer, so a chapter without the key fails
    // instead of passing unnoticed.
    EXPECT_EQ(chapter.value("closedCircuit", !closed), closed);
    EXPECT_NEAR(chapter.value("length", 0.0f), route->PathLength(), 2.0f);
    if (!closed) {
        EXPECT_GE(route->PathLength(), StageMin);
        EXPECT_LE(route->PathLength(), StageMax);
    }
    // An open rallycross track could not pass, since it would have to be at least 2000 m by the
    // check above and at most 1200 m here.
    if (GetParam().rallycross) {
        EXPECT_GE(route->PathLength(), RallycrossLapMin);
        EXPECT_LE(route->PathLength(), RallycrossLapMax);
        EXPECT_NE(SearchUtil::FindWithTag<WaypointJokerRoute>(WaypointJokerRoute::Tag), nullptr);
    }
    // A faster speed profile has a shorter target.
    const auto total = [&](const char* table) { return chapter[table].value("totalTime", 0.0f); };
    // Together the three lines need medium > fast > very fast > 0, so a table without a total,
    // read as 0, breaks the chain.
    EXPECT_GT(total("mediumTimes"), total("fastTimes"));
    EXPECT_GT(total("fastTimes"), total("veryFastTimes"));
    EXPECT_GT(total("veryFastTimes"), 0.0f);
    for (const Json& group : data.groups) {
        EXPECT_NE(engine::SceneObject::FindWithTag(group.value("tag", "")), nullptr) << group.value("name", "");
    }
}

TEST_P(RaceTracksTest, LoadsWithNoWarningButForComponentsStillToBeBuilt) {
    testing_support::LogCapture log;
    // SetUp has loaded the scene already, but before the capture began; loading it again puts its
    // messages in this log.
    ASSERT_TRUE(engine::SceneManager::LoadScene(GetParam().name));
    // The race core's track components (triggers, groups, spawn points, podium) are named in the scenes already.
    for (const auto& entry : log.Entries()) {
        EXPECT_NE(entry.message.find("names an unknown component type"), std::string::npos) << entry.message;
    }
}

TEST_P(RaceTracksTest, CheckpointsRunInOrderAlongTheRacingLineToTheFinish) {
    // The medium table sets the number of checkpoints expected in each group that has some.
    const std::size_t rows = chapter["mediumTimes"]["checkpoints"].size();
    int groups = 0;
    for (const Json& groupData : data.groups) {
        const std::string group = groupData.value("tag", "");
        const auto checkpoints = PlacedWith(group, "CheckpointTrigger");
        if (checkpoints.empty()) {
            continue;
        }
        ++groups;
        ASSERT_EQ(checkpoints.size(), rows) << group << ": one checkpoint per row of the time tables";
        // Below zero marks that no checkpoint has been passed, and still lets the first one stand
        // at 0 m.
        float previous = -1.0f;
        for (std::size_t i = 0; i < checkpoints.size(); ++i) {
            const TrackData::Placement& placement = *checkpoints[i];
            const Json& trigger = *ComponentData(placement, "CheckpointTrigger");
            EXPECT_EQ(trigger.value("index", -1), static_cast<int>(i)) << group;
            engine::SceneObject* object = Placed(group, placement.object.value("name", ""));
            ASSERT_NE(object, nullptr) << group << " checkpoint " << i;
            const float along = Along(object->GetTransform().Position());
            EXPECT_GT(along, previous) << group << " checkpoint " << i;
            // A checkpoint's `distance` counts from the one before it: with checkpoints at 400 m
            // and 950 m the second has to say 550, give or take 5. The first has none before it
            // and is not compared.
            if (previous >= 0.0f) {
                EXPECT_NEAR(trigger.value("distance", 0.0f), along - previous, 5.0f) << group << " checkpoint " << i;
            }
            previous = along;
            const bool last = i + 1 == checkpoints.size();
            // Demands the tag on the last checkpoint and forbids it on the earlier ones.
            EXPECT_EQ(object->HasTag("Finish"), last) << group << " checkpoint " << i;
            if (last) {
                EXPECT_NEAR(along, route->PathLength(), 5.0f) << group << ": the finish ends the race";
            }
        }
    }
    // Without this, a track whose groups have no checkpoints would pass with nothing checked.
    EXPECT_GT(groups, 0) << "a group with checkpoints";
}

TEST_P(RaceTracksTest, DriftGatesCarryTheTracksSegmentPoints) {
    std::vector<int> points;
    float previous = -1.0f;
    for (const auto* gate : PlacedWith("DriftObjects", "DriftSegmentTrigger")) {
        const Json& trigger = *ComponentData(*gate, "DriftSegmentTrigger");
        // Start gates alone carry points; gates with another action still take part in the order
        // check below.
        if (trigger.value("action", "") == "Start") {
            points.push_back(trigger.value("pts", 0));
        }
        const float along = Along(Placed("DriftObjects", gate->object.value("name", ""))->GetTransform().Position());
        EXPECT_GT(along, previous) << gate->object.value("name", "");
        previous = along;
    }
    // Compares values and order. A track without start gates matches a chapter that leaves the key
    // out, as both give an empty list.
    EXPECT_EQ(points, chapter.value("driftSegments", std::vector<int>{}));
}

TEST_P(RaceTracksTest, EveryTriggerStandsAcrossItsRoad) {
    auto* joker = SearchUtil::FindWithTag<WaypointJokerRoute>(WaypointJokerRoute::Tag);
    const std::vector<Vector3> mainLine = Module::Cars::RoadGeometry::Sample(*route, 1.0f);
    std::vector<Vector3> jokerLine;
    if (joker) {
        jokerLine = Module::Cars::RoadGeometry::Sample(*joker, 1.0f);
    }
    engine::SceneObject* track = engine::SceneObject::Find("Track");
    ASSERT_NE(track, nullptr);
    int triggers = 0;
    for (const TrackData::Placement& placement : data.placements) {
        const Json* box = ComponentData(placement, "BoxCollider");
        if (!box || !box->value("isTrigger", false)) {
            continue;
        }
        ++triggers;
        const std::string name = placement.object.value("name", "");
        // A placement without a group is looked for below the Track object.
        engine::SceneObject* object = placement.group.empty()
                                          ? SearchUtil::FindGORecursive(&track->GetTransform(), name, true)
                                          : Placed(placement.group, name);
        ASSERT_NE(object, nullptr) << name;
        const auto* collider = object->GetComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr) << name;
        EXPECT_TRUE(collider->IsTrigger()) << name;
        const float width = placement.onJoker ? data.joker->width : data.line.width;
        EXPECT_GE(collider->Size().x, width) << name << " spans its road";
        const std::vector<Vector3>& line = placement.onJoker ? jokerLine : mainLine;
        // Stays this large if the line has no samples, so the check below fails.
        float nearest = 1e9f;
        for (const Vector3& sample : line) {
            // Measured on the ground plane, so the trigger's height does not count.
            nearest = std::min(nearest, std::hypot(sample.x - object->GetTransform().Position().x,
                                                   sample.z - object->GetTransform().Position().z));
        }
        // Samples lie about 1 m apart, so a point exactly on the line can be 0.5 m from the
        // nearest one. At such a spot 0.75 m leaves about 0.56 m of sideways offset.
        EXPECT_LT(nearest, 0.75f) << name << " stands on its line";
    }
    EXPECT_GT(triggers, 0);
}

// Degrees the racing line turns between two distances, positive to the right.
float TurnBetween(WaypointRoute& route, float from, float to) {
    const Vector3 a = route.GetRoutePoint(from, false).direction;
    const Vector3 b = route.GetRoutePoint(to, false).direction;
    // The cross product's y is the sine part and the dot product the cosine part, so atan2 keeps
    // the sign. From +z to +x they are 1 and 0, which gives 90 degrees to the right.
    return std::atan2(Vector3::Cross(a, b).y, Vector3::Dot(a, b)) * 57.29578f;
}

TEST_P(RaceTracksTest, PaceNotesCallTheNextBendsWay) {
    for (const Json& groupData : data.groups) {
        const std::string group = groupData.value("tag", "");
        for (const auto* placement : PlacedWith(group, "SignTrigger")) {
            const std::string name = placement->object.value("name", "");
            // PlacedWith picked these placements for having this component, so the pointer is not
            // null.
            const std::string sign = ComponentData(*placement, "SignTrigger")->value("sign", "");
            const float at = Along(Placed(group, name)->GetTransform().Position());
            // The first stretch ahead that turns more than a few degrees is the bend the note calls.
            float turn = 0.0f;
            // Slides a 20 m window forward in steps of 5 m and stops at the first that turns 4
            // degrees or more. If none does within 200 m, the small last value fails the check for
            // either side.
            for (float ahead = at; ahead < at + 200.0f && std::abs(turn) < 4.0f; ahead += 5.0f) {
                turn = TurnBetween(*route, ahead, ahead + 20.0f);
            }
            // A sign without "Right" in its name counts as a left one, and its turn is negated: -6
            // degrees passes as 6.
            const bool right = sign.find("Right") != std::string::npos;
            EXPECT_GT(right ? turn : -turn, 4.0f) << group << " " << name << " (" << sign << ") at " << at << " m";
        }
    }
}

// Runs each test above once per track, under names such as
// Content/RaceTracksTest.PaceNotesCallTheNextBendsWay/OstenRing. A track added to the list is
// covered with no further change.
INSTANTIATE_TEST_SUITE_P(Content, RaceTracksTest, testing::ValuesIn(Tracks), PrintName);

} // namespace
