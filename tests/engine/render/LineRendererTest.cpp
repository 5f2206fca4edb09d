/*
 * Checks how a line renderer's points, widths and colours reach the frame that a null backend
 * records. The single test sets up a camera and a line, runs a frame and reads the line list of
 * the first pass. It then cuts the line to one point and expects that list to be empty.
 */
#include "engine/render/LineRenderer.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::SceneObject;
using engine::Vector3;

using LineRendererTest = testing_support::EngineTest;

TEST_F(LineRendererTest, LinesAreListedInWorldSpaceWithTheirWidthsAndColours) {
    auto backend = std::make_shared<engine::NullRenderBackend>();
    engine::RenderSystem::SetBackend(backend);
    SceneObject::Create("camera").AddComponent<engine::Camera>();
    SceneObject& holder = SceneObject::Create("plexus");
    holder.GetTransform().SetPosition({0, 0, 10});
    auto& line = holder.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    line.SetPosition(0, {-1, 0, 0});
    line.SetPosition(1, {1, 0, 0});
    // The points now count from the holder at z 10, so (-1, 0, 0) is listed as (-1, 0, 10).
    line.SetUseWorldSpace(false);
    line.SetStartWidth(0.003f);
    line.SetWidthMultiplier(2.0f);
    line.SetStartColor({0.75f, 0.75f, 0.75f, 0.75f});
    {
        testing_support::LogCapture log;
        // Two positions allow indices 0 and 1; index 2 logs one error and leaves the line at two
        // points.
        line.SetPosition(2, {});
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    RunFrames(1);
    const auto& lines = backend->LastFrame().passes.at(0).lines;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].points, (std::vector<Vector3>{{-1, 0, 10}, {1, 0, 10}}));
    // The multiplier is applied before listing: 0.003 times 2 gives 0.006.
    EXPECT_FLOAT_EQ(lines[0].startWidth, 0.006f);
    EXPECT_FLOAT_EQ(lines[0].startColor.a, 0.75f);

    line.SetPositionCount(1);
    RunFrames(1);
    EXPECT_TRUE(backend->LastFrame().passes.at(0).lines.empty());
}

} // namespace
