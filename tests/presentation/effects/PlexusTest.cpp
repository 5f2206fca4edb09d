/*
 * Checks two components that join nearby particles with lines, each drawing from its own pool of
 * line renderers. The particle system emits nothing, so a test places its particles, adds a
 * plexus, runs frames and then counts the enabled lines. Lines that are no longer needed stay in
 * the pool disabled, so the pool's size and the number of visible lines are separate results.
 * ParticlePlexus needs four frames for a refresh, while ParticlePlexus2 shows its lines after one.
 */
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/GameFrame.h"
#include "presentation/effects/ParticlePlexus.h"
#include "presentation/effects/ParticlePlexus2.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace presentation_test {
namespace {

using Module::Presentation::ParticlePlexus;
using Module::Presentation::ParticlePlexus2;

// A still particle system whose particles a test places, with a plexus on it drawing lines from a template.
class PlexusTest : public tools_test::FreshGame<> {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        line.Deserialize(engine::Json::parse(R"({"name": "Line", "components": [{"type": "LineRenderer"}]})"));
        system = &object.AddComponent<engine::ParticleSystem>();
        // Without automatic play and emission the system holds just the particles a test places,
        // which keeps the line counts exact.
        system->Main().playOnAwake = false;
        system->Emission().enabled = false;
    }

    // Particles along x at the given spacing, each with this share of its life left.
    void Place(int count, float spacing, float lifeLeft = 1.0f) const {
        // A lifetime of 100 s makes the few frames of a test negligible: a share of 0.4 leaves 40
        // s, and four frames barely change that. The new set replaces the particles placed before.
        std::vector<engine::Particle> particles(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            engine::Particle& particle = particles[static_cast<std::size_t>(i)];
            particle.position = engine::Vector3(spacing * static_cast<float>(i), 0.0f, 0.0f);
            particle.velocity = engine::Vector3::Zero();
            particle.startLifetime = 100.0f;
            particle.remainingLifetime = 100.0f * lifeLeft;
        }
        system->SetParticles(particles);
    }

    void SetLifeLeft(int index, float lifeLeft) const {
        // The vector is a copy, so the change takes effect only once it is handed back to the
        // system.
        std::vector<engine::Particle> particles = system->Particles();
        particles[static_cast<std::size_t>(index)].remainingLifetime = 100.0f * lifeLeft;
        system->SetParticles(particles);
    }

    // Counts visible lines, not pool entries; an empty reference counts as not visible.
    static int Enabled(const std::vector<engine::Ref<engine::LineRenderer>>& pool) {
        return static_cast<int>(
            std::count_if(pool.begin(), pool.end(), [](const auto& line) { return line && line->IsEnabled(); }));
    }

    ParticlePlexus& Plexus() {
        auto& plexus = object.AddComponent<ParticlePlexus>();
        plexus.lineTemplate = &line;
        return plexus;
    }
    // Frames enough for one refresh of ParticlePlexus.
    static void Refresh() { RunFrames(4); }
    static void RunFrames(int count) { engine::GameFrame::Run(count); }

    engine::Prefab line;
    engine::SceneObject& object = engine::SceneObject::Create("Plexus");
    engine::ParticleSystem* system = nullptr;
};

TEST_F(PlexusTest, ALineFadesWithTheDistanceOfItsPairAndNoneJoinsAPairOutOfReach) {
    struct Case {
        float apart;
        int lines;
        float channel;
    };
    // The colours fit a fade by the squared distance over a reach of 0.4: at 0.2 it is 1 - 0.25 =
    // 0.75, where a linear fade would give 0.5. At exactly 0.4 the pair still takes up a line,
    // though its colour is 0, and just beyond that there is none.
    for (const Case& c : {Case{0.2f, 1, 0.75f}, Case{0.4f, 1, 0.0f}, Case{0.41f, 0, 0.0f}}) {
        Place(2, c.apart);
        ParticlePlexus& plexus = Plexus();
        Refresh();
        ASSERT_EQ(Enabled(plexus.LinePool()), c.lines) << c.apart;
        if (c.lines == 1) {
            const engine::LineRenderer& drawn = *plexus.LinePool()[0];
            for (const engine::Color& end : {drawn.StartColor(), drawn.EndColor()}) {
                EXPECT_NEAR(end.r, c.channel, 1e-4f) << c.apart;
                EXPECT_NEAR(end.a, c.channel, 1e-4f) << c.apart;
            }
            EXPECT_EQ(drawn.PositionCount(), 2);
            EXPECT_FALSE(drawn.UseWorldSpace()) << "the system simulates locally";
        }
        // Each case adds its own plexus, so the old one goes first, with a frame for the removal;
        // otherwise two would draw on the same system.
        engine::Destroy(&plexus);
        RunFrames(1);
    }
}

TEST_F(PlexusTest, ParticlePlexusRefreshesAboutFifteenTimesASecond) {
    Place(2, 0.1f);
    ParticlePlexus& plexus = Plexus();
    RunFrames(3);
    EXPECT_TRUE(plexus.LinePool().empty()) << "0.05 s is too soon";
    // The fourth frame brings the time to about 0.067 s, a fifteenth of a second, which is when
    // the first refresh is due.
    RunFrames(1);
    EXPECT_EQ(Enabled(plexus.LinePool()), 1);
}

TEST_F(PlexusTest, AHundredCloseParticlesGiveEightyLinesThreeFromEachOfTheFirstTwentySix) {
    // The whole row spans 0.099, well within reach, so the limits on lines decide the result and
    // not the distance. Three lines from each of 26 particles make 78, and the next particle gets
    // the last two of the 80.
    Place(100, 0.001f);
    ParticlePlexus& plexus = Plexus();
    Refresh();
    ASSERT_EQ(Enabled(plexus.LinePool()), 80);
    std::vector<int> fromParticle(100, 0);
    for (const auto& drawn : plexus.LinePool()) {
        // A line starts at its particle, so the start's x divided by the spacing gives the
        // particle's index: 0.005 / 0.001 is 5. Rounding absorbs the float error.
        ++fromParticle[static_cast<std::size_t>(std::lround(drawn->GetPosition(0).x / 0.001f))];
    }
    for (int i = 0; i < 26; ++i) {
        EXPECT_EQ(fromParticle[static_cast<std::size_t>(i)], 3) << i;
    }
    EXPECT_EQ(fromParticle[26], 2);
    EXPECT_EQ(fromParticle[27], 0);
}

TEST_F(PlexusTest, ARefreshWithFewerLinesDisablesTheSurplusAndReusesThePool) {
    Place(100, 0.001f);
    ParticlePlexus& plexus = Plexus();
    auto& second = object.AddComponent<ParticlePlexus2>();
    second.lineRendererTemplate = &line;
    Refresh();
    ASSERT_EQ(Enabled(plexus.LinePool()), 80);
    ASSERT_EQ(Enabled(second.LineRenderers()), 81) << "the second plexus goes up to its line limit inclusive";
    // Two particles make one pair, so each plexus has to switch off the rest of its lines while
    // its pool keeps the full size.
    Place(2, 0.1f);
    Refresh();
    EXPECT_EQ(Enabled(plexus.LinePool()), 1);
    EXPECT_EQ(plexus.LinePool().size(), 80u);
    EXPECT_EQ(Enabled(second.LineRenderers()), 1);
    EXPECT_EQ(second.LineRenderers().size(), 81u);
}

TEST_F(PlexusTest, TheSecondPlexusPlacesItsInnerPointsAlongTheLineBeforeTheJitter) {
    const std::vector<engine::Vector3> straight =
        ParticlePlexus2::LinePoints(engine::Vector3(0, 0, 0), engine::Vector3(4, 0, 0), 4, 0.0f, 1.0f);
    // The count includes both ends. The inner points lie at i / 4 of the way and the last one is
    // the end itself, so the gaps here are 1, 1 and 2, not equal thirds.
    ASSERT_EQ(straight.size(), 4u);
    EXPECT_FLOAT_EQ(straight[1].x, 1.0f) << "t = 0.25";
    EXPECT_FLOAT_EQ(straight[2].x, 2.0f) << "t = 0.5";
    EXPECT_FLOAT_EQ(straight[3].x, 4.0f);
    const std::vector<engine::Vector3> jittered =
        ParticlePlexus2::LinePoints(engine::Vector3(0, 0, 0), engine::Vector3(4, 0, 0), 4, 0.1f, 0.5f);
    // Just the inner points may move, by at most 0.05 on each axis; the small extra allows for
    // rounding. The ends stay exact so that a line still meets its particles.
    for (int i = 1; i <= 2; ++i) {
        const engine::Vector3 off = jittered[static_cast<std::size_t>(i)] - straight[static_cast<std::size_t>(i)];
        EXPECT_LE(std::max({std::abs(off.x), std::abs(off.y), std::abs(off.z)}), 0.05f + 1e-6f);
    }
    EXPECT_EQ(jittered.front(), straight.front());
    EXPECT_EQ(jittered.back(), straight.back());
}

TEST_F(PlexusTest, TheSecondPlexusLeavesOutParticlesPastHalfTheirLife) {
    auto& plexus = object.AddComponent<ParticlePlexus2>();
    plexus.lineRendererTemplate = &line;
    Place(3, 0.1f, 0.4f);
    RunFrames(1);
    EXPECT_EQ(Enabled(plexus.LineRenderers()), 0);
    // Three particles 0.1 apart form three pairs, at distances of 0.1, 0.1 and 0.2.
    Place(3, 0.1f, 0.9f);
    RunFrames(1);
    EXPECT_EQ(Enabled(plexus.LineRenderers()), 3);
    Place(3, 0.1f);
    // Particle 0 is joined to 1 and then stops at 2, and particle 1 stops at 2 straight away,
    // which leaves one line.
    SetLifeLeft(2, 0.4f);
    RunFrames(1);
    EXPECT_EQ(Enabled(plexus.LineRenderers()), 1) << "reached as a partner, it ends the earlier particle's lines";
    // With the check off, the same share of 0.4 that gave no lines at the start gives all three.
    plexus.remainingLifeKills = false;
    Place(3, 0.1f, 0.4f);
    RunFrames(1);
    EXPECT_EQ(Enabled(plexus.LineRenderers()), 3);
}

} // namespace
} // namespace presentation_test
