/*
 * Checks how ReadLayerMask turns a JSON field into layer bits: names in an array are combined, a
 * number is the mask itself, and a lone string or an absent field gives the fallback.
 */
#include "foundation/utils/LayerMaskData.h"
#include "engine/core/Json.h"

#include "engine/core/Layers.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

using OstrelLib::Utils::ReadLayerMask;

namespace {

class LayerMaskDataTest : public testing_support::EngineTest {};

TEST_F(LayerMaskDataTest, ReadsNamesOrANumberAndKeepsTheFallbackOtherwise) {
    const int road = engine::LayerMask::Bit(engine::LayerMask::NameToLayer("RoadCollider"));
    const int podium = engine::LayerMask::Bit(engine::LayerMask::NameToLayer("PodiumCollider"));
    struct Case {
        const char* data;
        int expected;
    };
    // Entries that are unknown names or not strings are skipped, so the second case keeps only the
    // road bit. An empty array is a valid mask of 0 and does not fall back to 7.
    const Case cases[] = {
        {R"({"mask": ["RoadCollider", "PodiumCollider"]})", road | podium},
        {R"({"mask": ["RoadCollider", "NoSuchLayer", 3]})", road},
        {R"({"mask": []})", 0},
        {R"({"mask": 6})", 6},
        {R"({"mask": "RoadCollider"})", 7},
        {R"({})", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadLayerMask(*engine::ParseJson(c.data), "mask", 7), c.expected) << c.data;
    }
}

} // namespace
