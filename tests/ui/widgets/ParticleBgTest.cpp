/*
 * Checks that the particle background draws lines between neighbouring particles and that its
 * update loop does not come back once its object has been switched off. The fixture writes a small
 * line prefab into a temporary content folder and makes that folder the content root, so the
 * background can find the prefab by name. Each test then places particles by hand, runs frames and
 * reads the end points of the lines.
 */
#include "ui/widgets/ParticleBg.h"

#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Content.h"
#include "support/EngineTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using Module::UI::ParticleBg;

class ParticleBgTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The content root is shared beyond this fixture, so the old one is kept here and put back
        // in TearDown. The content member is destroyed only after TearDown, when the root no
        // longer points at its folder.
        previousRoot = engine::Content::Root();
        std::filesystem::create_directories(content.Path() / "prefabs");
        // The temporary stream closes at the end of this statement, so the prefab is completely
        // written before Rescan runs.
        std::ofstream(content.Path() / "prefabs" / "Line.json")
            << R"({"name": "Line", "components": [{"type": "LineRenderer"}]})";
        engine::Content::SetRoot(content.Path());
        engine::Content::Rescan();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Content::SetRoot(previousRoot);
        engine::Content::Rescan();
    }
    ParticleBg& Background(const std::vector<engine::Vector3>& positions) {
        auto& object = engine::SceneObject::Create("Background");
        engine::ParticleSystem& system = object.AddComponent<engine::ParticleSystem>();
        std::vector<engine::Particle> live(positions.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            live[i].position = positions[i];
            // A lifetime of 100 s keeps the particles from expiring during the few frames a test
            // runs, so line i stays tied to positions[i].
            live[i].remainingLifetime = 100.0f;
            live[i].startLifetime = 100.0f;
        }
        // Emission stops before the particles are set, so that emitted ones do not join the
        // hand-placed ones.
        system.Stop(engine::ParticleSystemStopBehavior::StopEmitting);
        system.SetParticles(live);
        ParticleBg& background = object.AddComponent<ParticleBg>();
        background.linePrefab = "Line";
        return background;
    }

    testing_support::TempFolder content;
    std::filesystem::path previousRoot;
};

TEST_F(ParticleBgTest, EachParticleIsJoinedToItsNearestNeighbourAndEmptySlotsToTheOrigin) {
    // Slot 0 at x 1 is 0.5 from slot 1 but 1 from the origin, so it joins slot 1. Slot 2 at y 2 is
    // 2 from the origin and about 2.24 from slot 0, so an empty slot wins. Slot 5 is empty and
    // finds slot 0 at distance 1.
    ParticleBg& background = Background({{1, 0, 0}, {1.5f, 0, 0}, {0, 2, 0}});
    RunFrames(1);
    ASSERT_EQ(background.LineCount(), ParticleBg::capacity);
    const auto ends = [&](int i) {
        const engine::LineRenderer* line = background.Line(i);
        return std::make_pair(line->GetPosition(0), line->GetPosition(1));
    };
    EXPECT_EQ(ends(0), std::make_pair(engine::Vector3(1, 0, 0), engine::Vector3(1.5f, 0, 0)));
    EXPECT_EQ(ends(1), std::make_pair(engine::Vector3(1.5f, 0, 0), engine::Vector3(1, 0, 0)));
    EXPECT_EQ(ends(2).second, engine::Vector3()) << "the empty slots at the origin are nearer than any particle";
    EXPECT_EQ(ends(5), std::make_pair(engine::Vector3(), engine::Vector3(1, 0, 0)))
        << "an empty slot sits at the origin and reaches for the nearest particle";
    EXPECT_FLOAT_EQ(background.Line(0)->StartWidth(), 0.003f);
    EXPECT_EQ(background.Line(0)->GetSceneObject().GetTransform().Parent(), &background.GetTransform());
}

TEST_F(ParticleBgTest, TheLoopEndsForGoodWhenItsObjectIsDeactivated) {
    ParticleBg& background = Background({{1, 0, 0}, {1.5f, 0, 0}});
    RunFrames(1);
    background.GetSceneObject().SetActive(false);
    RunFrames(2);
    background.GetSceneObject().SetActive(true);
    background.GetSceneObject().GetComponent<engine::ParticleSystem>()->Clear();
    RunFrames(3);
    EXPECT_EQ(background.Line(0)->GetPosition(0), engine::Vector3(1, 0, 0)) << "no longer updated";
}

} // namespace
