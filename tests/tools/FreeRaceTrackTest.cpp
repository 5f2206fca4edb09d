/*
 * Checks how a free race's track is chosen from a race type and an optional track name. Both tests
 * run a table of cases through FreeRaceTrack and look at its result and the two strings it fills,
 * track and error.
 */
#include "tools/FreeRaceTrack.h"

#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <string>

using Module::Cars::FreeRaceTrack;
using Module::Cars::RaceTypeKind;

namespace {

using FreeRaceTrackTest = tools_test::FreshGame<>;

TEST_F(FreeRaceTrackTest, WithoutANameTheFirstTrackOfferingTheTypeIsTaken) {
    const struct {
        RaceTypeKind type;
        const char* track;
    } cases[] = {
        {RaceTypeKind::Championship, "VellmarRidge"},
        {RaceTypeKind::Rallycross, "QuillbeckRallycross"},
        {RaceTypeKind::Drift, "TarnwickDocks"},
        {RaceTypeKind::Endurance, "OstenRing"},
    };
    for (const auto& c : cases) {
        // Fresh strings for each case, so nothing left by an earlier one can satisfy the checks.
        std::string track;
        std::string error;
        EXPECT_TRUE(FreeRaceTrack(c.type, "", track, error)) << error;
        EXPECT_EQ(track, c.track);
    }
}

TEST_F(FreeRaceTrackTest, ANamedTrackIsTakenOnlyWhenItOffersTheType) {
    const struct {
        RaceTypeKind type;
        const char* named;
        bool taken;
        const char* reason;
    } cases[] = {
        {RaceTypeKind::Rallycross, "DuskholmRallycross", true, ""},
        {RaceTypeKind::Rallycross, "VellmarRidge", false, "does not offer that race type"},
        {RaceTypeKind::Drift, "VellmarRidge", false, "does not offer that race type"},
        {RaceTypeKind::Championship, "NoSuchTrack", false, "has no track data"},
    };
    for (const auto& c : cases) {
        std::string track;
        std::string error;
        EXPECT_EQ(FreeRaceTrack(c.type, c.named, track, error), c.taken) << c.named;
        // A refused name must leave the track empty.
        EXPECT_EQ(track, c.taken ? c.named : "") << c.named;
        // An empty reason is found in any string, so this line constrains only the refused cases.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.named << ": " << error;
    }
}

} // namespace
