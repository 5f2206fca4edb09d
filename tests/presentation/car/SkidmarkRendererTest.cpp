/*
 * Drives SkidmarkRenderer directly with made-up wheel points and checks the indices it returns,
 * the quads it counts and the mesh it fills. AddMark hands back an index that the caller passes in
 * again with its next point, which is how points become a chain; -1 starts a new chain and also
 * reports that no mark was made. The tests that read vertices or colours call OnLateUpdate first
 * and only then look at the mesh.
 */
#include "presentation/car/SkidmarkRenderer.h"

#include "cars/race/RoadSurface.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "foundation/constants/ShaderVars.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace presentation_test {
namespace {

using engine::Vector3;
using Module::Cars::SkidmarkRenderer;

const Vector3 Up(0.0f, 1.0f, 0.0f);

class SkidmarkRendererTest : public tools_test::FreshGame<> {
protected:
    // A renderer built with a ring of the given size.
    SkidmarkRenderer& Renderer(int maxMarks, float pressureBoost = 0.0f) {
        // The component is switched off while its fields are set and on again afterwards, so it is
        // enabled with the ring size, boost and material already in place. Each call makes a
        // separate renderer, whose indices start again at 0.
        SkidmarkRenderer& marks = engine::SceneObject::Create("Skidmarks").AddComponent<SkidmarkRenderer>();
        marks.SetEnabled(false);
        marks.maxMarks = maxMarks;
        marks.pressureBoost = pressureBoost;
        marks.material = &material;
        marks.SetEnabled(true);
        return marks;
    }

    // A wheel rolling along +z, one point per metre from z0, chained.
    static int Roll(SkidmarkRenderer& marks, int points, float z0 = 0.0f, int last = -1) {
        // Points a metre apart are well beyond the 0.1 m under which a point is dropped, so each
        // one counts. The returned index feeds the next call; n points from a fresh chain give n -
        // 1 quads.
        for (int i = 0; i < points; ++i) {
            last = marks.AddMark(Vector3(0.0f, 0.0f, z0 + static_cast<float>(i)), Up, 0.8f, 1.0f, 0.3f, last);
        }
        return last;
    }

    static float Alpha(const SkidmarkRenderer& marks, int vertex) {
        return marks.MarksMesh()->Colors()[static_cast<std::size_t>(vertex)].a;
    }

    // Renderers get a pointer to this material, so a test can read here the colour that ChangeRoad
    // writes.
    engine::Material material;
};

TEST_F(SkidmarkRendererTest, ThePressureCurveGivesTheWheelsIntensityAndABiasOfZeroMakesNoMark) {
    struct Row {
        std::string name;
        float boost;
        float pressure;
        float intensity;
    };
    // The boost maps to a bias of 0.5 + 0.5 x boost, so -1, -0.5, 0 and 1 become 0, 0.25, 0.5 and
    // 1. In the last row the bias of 0.25 gives an exponent of about 2, and a pressure of 0.5
    // squared is 0.25.
    for (const Row& row : std::vector<Row>{{"default bias passes the pressure", 0.0f, 0.8f, 0.8f},
                                           {"bias 1 makes any pressure full", 1.0f, 0.3f, 1.0f},
                                           {"bias 0 makes no mark", -1.0f, 0.8f, 0.0f},
                                           {"a lower bias bends the curve", -0.5f, 0.5f, 0.25f}}) {
        SkidmarkRenderer::BiasLerpContext context;
        EXPECT_NEAR(SkidmarkRenderer::BiasedLerp(row.pressure, 0.5f + 0.5f * row.boost, context), row.intensity, 1e-3f)
            << row.name;
        SkidmarkRenderer& marks = Renderer(16, row.boost);
        const int index = marks.AddMark(Vector3::Zero(), Up, row.pressure, 1.0f, 0.3f, -1);
        // A new renderer gives its first accepted point index 0. An intensity of 0 must refuse the
        // point altogether instead of storing an invisible one.
        EXPECT_EQ(index, row.intensity > 0.0f ? 0 : -1) << row.name;
    }
    SkidmarkRenderer::BiasLerpContext context;
    SkidmarkRenderer::BiasWithContext(0.5f, 0.25f, context);
    EXPECT_EQ(context.lastBias, 0.25f) << "the exponent is kept for the bias";
    // 1.4427 is close to 1 / ln 2, and -ln 0.25 is 2 ln 2, so the expected exponent comes to about
    // 2.
    EXPECT_FLOAT_EQ(context.lastExponent, 2.0f * 1.4427f * std::log(2.0f));
}

TEST_F(SkidmarkRendererTest, AStillWheelAddsNothingAndTheSecondPointAddsTheFirstQuadAcrossTheFirst) {
    SkidmarkRenderer& marks = Renderer(16);
    const int first = marks.AddMark(Vector3::Zero(), Up, 0.8f, 1.0f, 0.4f, -1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(marks.AddMark(Vector3(0.0f, 0.0f, 0.05f), Up, 0.8f, 1.0f, 0.4f, first), first) << "closer than 0.1 m";
    EXPECT_EQ(marks.SegmentCount(), 0) << "a chain's first point adds no quad";
    // The index is 1 and not 2 because the point that was too close took no index.
    EXPECT_EQ(marks.AddMark(Vector3(0.0f, 0.0f, 1.0f), Up, 0.8f, 1.0f, 0.4f, first), 1);
    EXPECT_EQ(marks.SegmentCount(), 1);
    marks.OnLateUpdate();
    const std::vector<Vector3>& vertices = marks.MarksMesh()->Vertices();
    // Across the first point, lifted 2 cm, 0.4 m wide: the side is cross(forward, up), to the left (-x).
    EXPECT_NEAR(vertices[0].x, -0.2f, 1e-5f);
    EXPECT_NEAR(vertices[1].x, 0.2f, 1e-5f);
    EXPECT_NEAR(vertices[0].y, 0.02f, 1e-5f);
    EXPECT_NEAR(vertices[2].z, 1.0f, 1e-5f);
    // One quad uses vertices 0 to 3, so everything from 4 on belongs to quads not yet written.
    // Sharing one position gives them no area, so they draw nothing.
    for (std::size_t v = 4; v < vertices.size(); ++v) {
        ASSERT_EQ(vertices[v], vertices[0]) << "the unwritten quads collapse onto the first mark, vertex " << v;
    }
    // One quad in a ring of sixteen is far from full, so no fading applies and both ends keep the
    // pressure's intensity.
    EXPECT_FLOAT_EQ(Alpha(marks, 0), 0.8f);
    EXPECT_FLOAT_EQ(Alpha(marks, 3), 0.8f);
}

TEST_F(SkidmarkRendererTest, TheRingsOverwriteTheOldestAndAChainWhosePointWasOverwrittenRestarts) {
    SkidmarkRenderer& marks = Renderer(4);
    EXPECT_EQ(marks.maxMarks, 10) << "fewer than ten marks become ten";
    const int last = Roll(marks, 21);
    EXPECT_EQ(last, 20);
    // Indices and the segment count keep rising past the ring's size: 21 points give a last index
    // of 20 and 20 quads, although the ring holds ten. That lets a stale index be told from a
    // current one.
    EXPECT_EQ(marks.SegmentCount(), 20);
    // Point 0 sat in the slot that point 20 took: a wheel still holding index 0 starts anew.
    const int before = marks.SegmentCount();
    EXPECT_EQ(marks.AddMark(Vector3(5.0f, 0.0f, 0.0f), Up, 0.8f, 1.0f, 0.3f, 0), 21);
    EXPECT_EQ(marks.SegmentCount(), before) << "no quad to an overwritten point";
}

TEST_F(SkidmarkRendererTest, AFullRingFadesItsOldestHalfExactlyAsTheRampGives) {
    SkidmarkRenderer& marks = Renderer(10);
    // Thirteen points make quads 0 to 11. Quads 10 and 11 land in slots 0 and 1 over the two
    // oldest, which leaves quad 2 as the oldest survivor.
    Roll(marks, 13);
    marks.OnLateUpdate();
    // Twelve quads in a ring of ten: the fading half walks quads 2..6 (slots 2, 3, 4, 5, 6), N = 5.
    for (int i = 0; i < 5; ++i) {
        const int slot = (2 + i) % 10;
        // Vertices 4 x slot and 4 x slot + 2 lie on the near and far edge of a quad. For i = 0
        // they are 0 and 0.2, for i = 4 they are 0.64 and 0.84: the step of 1/5 is added without
        // being scaled by the intensity of 0.8.
        EXPECT_FLOAT_EQ(Alpha(marks, 4 * slot), i / 5.0f * 0.8f) << i;
        EXPECT_FLOAT_EQ(Alpha(marks, 4 * slot + 2), 1.0f / 5.0f + i / 5.0f * 0.8f) << i;
    }
    EXPECT_FLOAT_EQ(Alpha(marks, 4 * 7), 0.8f) << "the newer half keeps its intensity";
    // Slot 1 holds quad 11, the newest, so the fade has to follow age and not slot order.
    EXPECT_FLOAT_EQ(Alpha(marks, 4 * 1), 0.8f);
}

TEST_F(SkidmarkRendererTest, ARoadWithoutMarksKeepsTheColourAndABrokenContactMakesNoPoint) {
    SkidmarkRenderer& marks = Renderer(16);
    Module::Cars::RoadSurface asphalt;
    asphalt.skidmarksEnabled = true;
    asphalt.skidmarkRunOnSkid = true;
    asphalt.skidmarkColor = {0.1f, 0.1f, 0.1f, 1.0f};
    marks.ChangeRoad(asphalt);
    // Grass sets a colour but does not switch skidmarks on. The green must therefore not reach the
    // material, and the asphalt's run-on-skid setting stays in force.
    Module::Cars::RoadSurface grass;
    grass.skidmarkColor = {0.0f, 1.0f, 0.0f, 1.0f};
    marks.ChangeRoad(grass);
    EXPECT_EQ(material.GetColor(Module::Core::ShaderVars::_EmisColor()), asphalt.skidmarkColor);
    EXPECT_TRUE(marks.runOnSkid);
    EXPECT_EQ(marks.AddMark(Vector3::Zero(), Up, 0.8f, 0.0f, 0.3f, -1), -1) << "no skid, no mark";

    // Comparisons with NaN are false, so a distance or threshold test alone can let one through.
    // Position, normal and width are each broken in turn, and the final count of 0 shows that a
    // refused point leaves nothing behind.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(marks.AddMark(Vector3(nan, 0.0f, 0.0f), Up, 0.8f, 1.0f, 0.3f, -1), -1);
    EXPECT_EQ(marks.AddMark(Vector3::Zero(), Vector3(0.0f, nan, 0.0f), 0.8f, 1.0f, 0.3f, -1), -1);
    EXPECT_EQ(marks.AddMark(Vector3::Zero(), Up, 0.8f, 1.0f, std::numeric_limits<float>::infinity(), -1), -1);
    EXPECT_EQ(marks.MarkCount(), 0);
}

} // namespace
} // namespace presentation_test
