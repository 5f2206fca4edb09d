/*
 * Feeds small JSON texts to the track parser and checks what comes out: fields read, defaults
 * filled in, odd values replaced and unusable tracks refused. Parsing gives an optional result, so
 * tests assert it before reading the fields. Where input is bad, a log capture opened before the
 * call checks that the message names the trouble. Loading by name is tested apart, on the engine
 * fixture, against the content folder.
 */
#include "cars/track/TrackData.h"

#include "engine/core/Json.h"
#include "engine/math/MathAssertions.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using engine::Vector3;
using Module::Cars::TrackData;

namespace {

// The closed, smooth, finishWaypoint and width values of the line differ from the defaults tested
// below, so a field that is not read shows up. The joker asks to be closed and unsmoothed on
// purpose, to be overruled.
constexpr const char* Full = R"({
    "line": {"points": [[0, 0, 0], [10, 0, 0], [10, 1, 10]], "closed": false, "smooth": false,
             "finishWaypoint": 1, "width": 9, "surface": "Offroad"},
    "joker": {"points": [[0, 0, 0], [5, 0, 5]], "closed": true, "smooth": false, "width": 7},
    "spacing": 3,
    "placements": [{"name": "Start", "distance": -4, "side": 2.5},
                   {"name": "Gate", "line": "joker", "distance": 1, "tag": "Finish"}]
})";

TEST(TrackDataTest, ReadsEveryField) {
    const auto track = TrackData::Parse(Full, "full");
    ASSERT_TRUE(track);

    EXPECT_EQ(track->line.points.size(), 3u);
    EXPECT_TRUE(Near(track->line.points[2], Vector3(10, 1, 10)));
    EXPECT_FALSE(track->line.closed);
    EXPECT_FALSE(track->line.smooth);
    EXPECT_EQ(track->line.finishWaypoint, 1);
    EXPECT_FLOAT_EQ(track->line.width, 9.0f);
    EXPECT_EQ(track->line.surface, "Offroad");
    EXPECT_FLOAT_EQ(track->spacing, 3.0f);
    ASSERT_EQ(track->placements.size(), 2u);
    // A placement belongs to the main line unless it names the joker, as the second one does.
    EXPECT_FALSE(track->placements[0].onJoker);
    EXPECT_FLOAT_EQ(track->placements[0].distance, -4.0f);
    EXPECT_FLOAT_EQ(track->placements[0].side, 2.5f);
    // The name is read from the placement's JSON object, which the parser keeps alongside the
    // distance and side it has read out.
    EXPECT_EQ(track->placements[0].object.value("name", ""), "Start");
    EXPECT_TRUE(track->placements[1].onJoker);
}

TEST(TrackDataTest, TheJokerIsAlwaysOpenAndSmoothed) {
    const auto track = TrackData::Parse(Full, "full");
    ASSERT_TRUE(track && track->joker);

    // The text says closed and not smooth; the parser overrides both, since the joker runs from
    // one point of the circuit to another.
    EXPECT_FALSE(track->joker->closed);
    EXPECT_TRUE(track->joker->smooth);
    EXPECT_FLOAT_EQ(track->joker->width, 7.0f);
    EXPECT_EQ(track->joker->surface, "Untagged");
}

TEST(TrackDataTest, DefaultsFillWhatALineLeavesOut) {
    // Two points are the fewest shown to be accepted; a line with one is refused further down.
    const auto track = TrackData::Parse(R"({"line": {"points": [[0, 0, 0], [0, 0, 10]]}})", "short");
    ASSERT_TRUE(track);

    EXPECT_TRUE(track->line.closed);
    EXPECT_TRUE(track->line.smooth);
    EXPECT_EQ(track->line.finishWaypoint, -1);
    EXPECT_FLOAT_EQ(track->line.width, 12.0f);
    EXPECT_FALSE(track->joker);
    EXPECT_FLOAT_EQ(track->spacing, TrackData::DefaultSpacing);
    EXPECT_TRUE(track->placements.empty());
}

TEST(TrackDataTest, UnusableTracksAreRefusedWithAReason) {
    struct Case {
        const char* text;
        // A part of the expected log message, enough to tell which check refused the text.
        const char* reason;
    };
    // Points are numbered from zero in the messages, so "point 1" is the second: once too short,
    // once holding a string where a number belongs.
    for (const Case& c : {
             Case{"not json", "not a JSON object"},
             Case{"[1, 2]", "not a JSON object"},
             Case{R"({})", "racing line needs"},
             Case{R"({"line": {"points": [[0, 0, 0]]}})", "racing line needs"},
             Case{R"({"line": {"points": [[0, 0, 0], [1, 2]]}})", "point 1 of the racing line"},
             Case{R"({"line": {"points": [[0, 0, 0], ["a", 0, 0]]}})", "point 1 of the racing line"},
             Case{R"({"line": {"points": [[0, 0, 0], [0, 0, 5]]}, "joker": {"points": [[0, 0, 0]]}})",
                  "joker line needs"},
         }) {
        // A fresh capture per case, so that a message from an earlier case cannot satisfy a later
        // one.
        testing_support::LogCapture log;
        EXPECT_FALSE(TrackData::Parse(c.text, "bad")) << c.text;
        EXPECT_TRUE(log.Contains(c.reason)) << c.text;
    }
}

TEST(TrackDataTest, OddValuesFallBackToSafeOnes) {
    testing_support::LogCapture log;
    const auto track = TrackData::Parse(R"({"line": {"points": [[0, 0, 0], [0, 0, 5]], "width": -3},
                                            "spacing": 0.01,
                                            "placements": [{"line": "side"}, 4, {"name": "Kept"}]})",
                                        "odd");
    ASSERT_TRUE(track);

    EXPECT_FLOAT_EQ(track->line.width, 12.0f);
    EXPECT_TRUE(log.Contains("no usable width"));
    // A spacing of 0.01 is raised to the lower bound, and 900 at the end of the test is brought
    // down to the upper one.
    EXPECT_FLOAT_EQ(track->spacing, TrackData::MinSpacing);
    // The placement on an unknown line and the bare number are dropped, while the one after them
    // survives.
    ASSERT_EQ(track->placements.size(), 1u);
    EXPECT_EQ(track->placements[0].object.value("name", ""), "Kept");
    // An exact count: a parser change that warns once more or once less for this text has to
    // update it.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
    EXPECT_FLOAT_EQ(TrackData::Parse(R"({"line": {"points": [[0, 0, 0], [0, 0, 5]]}, "spacing": 900})", "far")->spacing,
                    TrackData::MaxSpacing);
}

// Loading needs the engine fixture; the parser tests above run without it.
class TrackFileTest : public testing_support::EngineTest {};

TEST_F(TrackFileTest, LoadsByPlainNameOnlyFromTheTracksFolder) {
    EXPECT_TRUE(TrackData::Load("TestCircuit"));

    // A relative path, an absolute path and a name with a space are turned down for their form,
    // with a message of its own. The well-formed name below gets as far as the folder and fails
    // there with another.
    for (const char* name : {"../scenes/TestCircuit", "/etc/passwd", "", "Test Circuit"}) {
        testing_support::LogCapture log;
        EXPECT_FALSE(TrackData::Load(name)) << name;
        EXPECT_TRUE(log.Contains("is not a track name")) << name;
    }
    testing_support::LogCapture log;
    EXPECT_FALSE(TrackData::Load("NoSuchTrack"));
    EXPECT_TRUE(log.Contains("does not exist under content/tracks"));
}

} // namespace

// Bad entries are left out one by one and the track still loads. Of the sections, the second ends
// before it starts and the third names no surface; of the groups, the second has no name and the
// third is not an object.
TEST(TrackDataTest, SkipsUnusableSectionsVergesAndGroups) {
    testing_support::LogCapture log;
    const auto track = TrackData::Parse(R"({
        "line": {"points": [[0, 0, 0], [0, 0, 10]],
                 "sections": [{"from": 2, "to": 8, "surface": "Road2"}, {"from": 8, "to": 2, "surface": "Road2"},
                              {"from": 0, "to": 4}],
                 "verge": {"width": -1}},
        "groups": [{"name": "Kept"}, {"tag": "Nameless"}, 3],
        "placements": [{"name": "In", "group": "Kept"}]})",
                                        "sections");
    ASSERT_TRUE(track);

    ASSERT_EQ(track->line.sections.size(), 1u);
    EXPECT_FLOAT_EQ(track->line.sections[0].from, 2.0f);
    EXPECT_EQ(track->line.sections[0].surface, "Road2");
    // A negative verge width becomes zero, not an error that refuses the line.
    EXPECT_FLOAT_EQ(track->line.vergeWidth, 0.0f);
    ASSERT_EQ(track->groups.size(), 1u);
    EXPECT_EQ(track->placements[0].group, "Kept");
    // The log numbers entries by their place in the text, counted from zero, so the kept section 0
    // does not shift the numbers of the dropped ones.
    EXPECT_TRUE(log.Contains("section 1"));
    EXPECT_TRUE(log.Contains("section 2"));
    EXPECT_TRUE(log.Contains("verge"));
    EXPECT_TRUE(log.Contains("group 1"));
    EXPECT_TRUE(log.Contains("group 2"));
}
