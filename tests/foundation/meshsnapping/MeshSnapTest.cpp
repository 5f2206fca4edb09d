/*
 * Tests a component that casts a ray from each vertex of a mesh onto colliders of chosen layers
 * and moves the vertex to the hit, lifted by an offset. The fixture supplies a ground box and a
 * quad, and Shadow() builds the object around them, activating it last. Most tests then run fixed
 * steps or call the component directly, and read the vertices back from its mesh filter. The
 * longest one plays the same scene twice, seen throughout and seen late, and compares the vertices
 * handed to the render backend. The last needs no scene and checks how one hit is picked from
 * several.
 */
#include "foundation/meshsnapping/MeshSnap.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"
#include "support/LateView.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;
using OstrelLib::MeshSnapping::MeshSnap;

namespace {

// A flat ground on the road layer with its top at y = 0, and a quad hovering above it.
class MeshSnapTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roadLayer = engine::LayerMask::NameToLayer("RoadCollider");
        // The layer becomes a mask bit in Shadow(), so a negative one must stop the test before
        // its body runs.
        ASSERT_GE(roadLayer, 0);
        ground = &SceneObject::Create("Ground");
        ground->SetLayer(roadLayer);
        // With a height of 1 the top lies at -0.5 + 0.5 = 0. The box covers x and z from -2 to 2,
        // which takes in the corners at 1 and leaves out the one at 10.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
        // Three corners over the ground, one far off it.
        quad.SetVertices({{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {10, 0, 10}});
    }

    // Built inactive so the settings are in place before the first enabling.
    MeshSnap& Shadow(bool runOnUpdate, float snapInterval = 0.0f,
                     const std::function<void(SceneObject&)>& arrange = nullptr) {
        SceneObject& object = SceneObject::Create("Shadow");
        object.SetActive(false);
        object.GetTransform().SetPosition({0, 0.5f, 0});
        // Tests read quad as the unsnapped original after a snap, so they rely on the snapped
        // vertices going into the filter's own mesh and not into this shared one.
        object.AddComponent<engine::MeshFilter>().SetSharedMesh(&quad);
        renderer = &object.AddComponent<engine::MeshRenderer>();
        MeshSnap& snap = object.AddComponent<MeshSnap>();
        snap.runOnUpdate = runOnUpdate;
        snap.snapInterval = snapInterval;
        snap.snapToLayers = engine::LayerMask::Bit(roadLayer);
        // Runs after the defaults, so it may override any of them, and still before the
        // activation.
        if (arrange) {
            arrange(object);
        }
        object.SetActive(true);
        return snap;
    }

    // Answers a reference into the filter's current mesh; a caller comparing heights over time
    // must copy the number first.
    static const std::vector<Vector3>& Vertices(MeshSnap& snap) {
        return snap.GetSceneObject().GetComponent<engine::MeshFilter>()->GetMesh()->Vertices();
    }

    static void Steps(int count) { RunSteps(count); }

    int roadLayer = -1;
    SceneObject* ground = nullptr;
    engine::Mesh quad;
    // Belongs to the shadow built last; another call of Shadow() replaces it.
    engine::MeshRenderer* renderer = nullptr;
};

// No step is run here: activating the object is enough for a one-shot shadow to show snapped
// vertices.
TEST_F(MeshSnapTest, OneShotSnapLaysTheVerticesOnTheGroundAndSwitchesOff) {
    MeshSnap& snap = Shadow(false);

    const auto& snapped = Vertices(snap);
    ASSERT_EQ(snapped.size(), 4u);
    // In the shadow's space the ground top is at -0.5; the offset lifts every snapped vertex by 0.05.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(snapped[i].y, -0.45f, 1e-4f) << i;
        // A shadow that is not dynamic casts straight down, so x must not change.
        EXPECT_NEAR(snapped[i].x, quad.Vertices()[i].x, 1e-4f) << i;
    }
    // A vertex whose ray hits nothing keeps its unsnapped place.
    EXPECT_EQ(snapped[3], Vector3(10, 0, 10));
    // Only the component goes off after a one-shot snap. The renderer stays on, or the finished
    // shadow would vanish.
    EXPECT_FALSE(snap.IsEnabled());
    EXPECT_TRUE(renderer->IsEnabled());
}

TEST_F(MeshSnapTest, ATimedSnapOfOneTenthSecondHappensEveryFifthStep) {
    MeshSnap& snap = Shadow(true, 0.1f);
    ASSERT_TRUE(snap.IsEnabled());
    // The expected steps rest on 0.1 / 0.02 = 5; another fixed step would make the list at the end
    // wrong.
    ASSERT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.02f);

    std::vector<int> snappedAt;
    float lastHeight = Vertices(snap)[0].y;
    for (int step = 1; step <= 15; ++step) {
        // The ground rises a little every step, so each snap shows as a new height.
        ground->GetTransform().SetPosition({0, -0.5f + 0.01f * static_cast<float>(step), 0});
        Steps(1);
        // At step 5 the ground top is at 0.05, which puts the vertex at 0.05 - 0.5 + 0.05 = -0.40
        // in the shadow's space. An exact comparison will do, since a step without a snap leaves
        // the stored number alone.
        if (Vertices(snap)[0].y != lastHeight) {
            snappedAt.push_back(step);
            lastHeight = Vertices(snap)[0].y;
        }
    }
    EXPECT_EQ(snappedAt, (std::vector<int>{5, 10, 15}));
}

TEST_F(MeshSnapTest, WithoutAnIntervalEveryStepSnaps) {
    MeshSnap& snap = Shadow(true);
    ground->GetTransform().SetPosition({0, -0.3f, 0});
    Steps(1);
    // The ground top is now at -0.3 + 0.5 = 0.2, so the vertex lands at 0.2 - 0.5 + 0.05 = -0.25.
    EXPECT_NEAR(Vertices(snap)[0].y, -0.25f, 1e-4f);
}

TEST_F(MeshSnapTest, RaisingTheOffsetIsNotCumulativeAndLoweringRestoresTheBase) {
    MeshSnap& snap = Shadow(false);
    struct Case {
        bool high;
        float expected;
    };
    // Each call is made twice in a row: adding 0.04 again would give 0.13, and taking it off again
    // would give 0.01.
    for (const Case& step : {Case{true, 0.09f}, Case{true, 0.09f}, Case{false, 0.05f}, Case{false, 0.05f}}) {
        snap.SetPosOffset(step.high);
        EXPECT_NEAR(snap.positionOffset, step.expected, 1e-6f) << step.high;
    }
}

TEST_F(MeshSnapTest, PodiumSettingRestoresTheBaseOffsetAndStopsAfterTwoRealSecondsEvenWhilePaused) {
    MeshSnap& snap = Shadow(true);
    // Raised first, as otherwise the offset would be 0.05 before and after and the restoring would
    // not show.
    snap.SetPosOffset(true);

    snap.SetForPodium();
    EXPECT_FLOAT_EQ(snap.positionOffset, 0.05f);
    // The podium mask replaces the road layer instead of joining it.
    EXPECT_EQ(snap.snapToLayers, engine::LayerMask::GetMask({"PodiumCollider"}));

    // With game time stopped, only a timer on real time can still switch the component off. The
    // two runs bracket its limit: on at 1.9 seconds, off at 1.9 + 0.2 = 2.1.
    engine::Time::SetTimeScale(0.0f);
    RunSeconds(1.9f);
    EXPECT_TRUE(snap.IsEnabled());
    RunSeconds(0.2f);
    EXPECT_FALSE(snap.IsEnabled());
}

TEST_F(MeshSnapTest, ADynamicShadowWithoutALightDirectionHidesItself) {
    MeshSnap& snap = Shadow(true);
    snap.isDynamic = true;

    // Nothing in this scene carries the light tag, so the snap finds no direction to cast along.
    snap.Snap();

    EXPECT_FALSE(snap.IsEnabled());
    EXPECT_FALSE(renderer->IsEnabled());
}

TEST_F(MeshSnapTest, ADynamicShadowCastsAlongTheLightDirection) {
    SceneObject& light = SceneObject::Create("Sun");
    // Snap() finds its light by this tag, so the tag has to be in place before the call.
    light.SetTag(MeshSnap::lightDirTag);
    // Pointing down and along +x at 45 degrees.
    light.GetTransform().SetForward(Vector3(1, -1, 0));
    MeshSnap& snap = Shadow(true);
    snap.isDynamic = true;

    snap.Snap();

    ASSERT_EQ(snap.LightDir(), &light.GetTransform());
    // From (-1, 0.5, -1) the ray meets the ground top half a metre further along x.
    EXPECT_NEAR(Vertices(snap)[0].x, -0.5f, 1e-4f);
    // The offset lifts the vertex straight up from the flat ground. Taken back along the ray
    // instead, it would give about -0.535 for x and -0.465 for y.
    EXPECT_NEAR(Vertices(snap)[0].y, -0.45f, 1e-4f);
}

// The scene of one run: a shadow under a moving parent over tilted ground, a camera drawing only the Seen layer and
// a later one drawing the same, a disabled one drawing every layer, and a drawn object whose listener can act.
struct View : testing_support::LateView {
    engine::Transform* parent = nullptr;
    MeshSnap* snap = nullptr;
    // Stays null except in the arrival that creates a camera.
    SceneObject* created = nullptr;
};

// The shadow starts on Unseen. An arrival either moves it to Seen or lets a camera draw Unseen.
constexpr int Seen = 20;
constexpr int Unseen = 21;

// Snaps that no camera drew are done when the shadow is first drawn, from where they were due: it is drawn with the
// vertices it would have if every snap were done when due, however it comes into view and whatever kind of snap.
TEST_F(MeshSnapTest, AShadowFirstDrawnLateHasTheVerticesItWouldHaveHadSnappedWhenDue) {
    struct Mode {
        const char* name;
        bool runOnUpdate;
        float interval;
        bool dynamic;
        // Raises the offset at step 11, between the snap due at step 10 and the first drawing; the
        // result must still match the reference.
        bool raisedAfterDue;
    };
    const std::vector<Mode> modes = {
        {"every fifth step", true, 0.1f, false, false},
        {"every step", true, 0.0f, false, false},
        {"along the light", true, 0.1f, true, false},
        {"once, at enabling", false, 0.0f, false, false},
        {"raised after its last due snap", true, 0.1f, false, true},
    };
    struct Arrival {
        const char* name;
        std::function<void(View&)> bring;
        // Makes the change from inside the listener during step 12 instead of before that step.
        bool byListener = false;
        bool onDemand = false;
    };
    const std::vector<Arrival> arrivals = {
        {"a camera created",
         [](View& view) {
             // No mask is set, so this arrival counts on a new camera drawing the Unseen layer by
             // default.
             view.created = &SceneObject::Create("new camera");
             view.created->AddComponent<engine::Camera>().GetTransform().SetPosition({0, 2, -6});
         }},
        {"a camera's mask changed", [](View& view) { view.second->SetCullingMask(engine::LayerMask::Bit(Unseen)); }},
        {"its layer changed", [](View& view) { view.snap->GetSceneObject().SetLayer(Seen); }},
        {"a later camera's mask changed by a listener",
         [](View& view) { view.second->SetCullingMask(engine::LayerMask::Bit(Unseen)); }, true},
        {"its layer changed by a listener", [](View& view) { view.snap->GetSceneObject().SetLayer(Seen); }, true},
        {"a disabled camera rendered on demand", [](View&) {}, false, true},
    };
    // On a slope the landing height depends on where the ray falls, so a snap cast from a wrong
    // place shows in y too.
    ground->GetTransform().SetRotation(engine::Quaternion::Euler(0, 0, 8));
    auto backend = std::make_shared<engine::NullRenderBackend>();
    engine::RenderSystem::SetBackend(backend);
    engine::Material* material = engine::Resources::Adopt("Shadow", std::make_unique<engine::Material>());

    // Runs twelve steps, the parent moving before each; a snap every fifth step is last due at the tenth.
    // The reference run's first camera draws every layer throughout.
    const auto drawnVertices = [&](const Mode& mode, const Arrival& arrival, bool reference) {
        // Collects what the run creates, to be destroyed at its end; a light or camera left over
        // would take part in the next run.
        std::vector<SceneObject*> made;
        const auto make = [&](const char* name) { return made.emplace_back(&SceneObject::Create(name)); };
        View view;
        static_cast<testing_support::LateView&>(view) = testing_support::LateView::Make(
            Seen, reference, nullptr, &quad, material, [&](const char* name) -> SceneObject& { return *make(name); });
        if (mode.dynamic) {
            make("light")->SetTag(MeshSnap::lightDirTag);
            made.back()->GetTransform().SetForward({0.3f, -1, 0.2f});
        }
        view.parent = &make("car")->GetTransform();
        // At step 10 the parent is at (0.30, 0.20, -0.30) and at step 12 at (0.36, 0.24, -0.36),
        // turned further as well. A late snap that used the current pose would therefore give
        // other vertices.
        const auto moveParent = [&](int step) {
            const float t = static_cast<float>(step);
            view.parent->SetPosition({0.03f * t, 0.02f * t, -0.03f * t});
            view.parent->SetRotation(engine::Quaternion::Euler(t, 2 * t, -t));
        };
        // The one-shot mode snaps from this pose, so it must be set before the shadow is
        // activated.
        moveParent(0);
        view.snap = &Shadow(mode.runOnUpdate, mode.interval, [&](SceneObject& shadow) {
            shadow.SetLayer(Unseen);
            shadow.GetTransform().SetParent(view.parent, false);
            shadow.GetTransform().SetLocalPosition({0.1f, 0.6f, -0.2f});
            shadow.GetTransform().SetLocalScale({1.2f, 1, 0.8f});
            shadow.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
            shadow.GetComponent<MeshSnap>()->isDynamic = mode.dynamic;
        });
        for (int step = 1; step <= 12; ++step) {
            moveParent(step);
            if (mode.raisedAfterDue && step == 11) {
                view.snap->SetPosOffset(true);
            }
            if (step == 12) {
                if (arrival.byListener) {
                    // The action holds this run's locals by reference and may be called only while
                    // the run lasts.
                    view.listener->action = [&] { arrival.bring(view); };
                } else {
                    arrival.bring(view);
                }
            }
            Steps(1);
        }
        // Nothing in the scene changes for this arrival, so the Render() call itself has to bring
        // the overdue snap.
        if (arrival.onDemand) {
            view.onDemand->Render();
        }
        std::vector<Vector3> drawn;
        const int shadowId = view.snap->GetMeshRenderer()->GetInstanceID();
        for (const engine::CameraPass& pass : backend->LastSubmission().passes) {
            for (const engine::MeshDrawItem& item : pass.meshes) {
                // The first draw counts if several cameras drew the shadow. If none did, the
                // result stays empty and cannot equal the four expected vertices.
                if (item.rendererId == shadowId && drawn.empty()) {
                    drawn = item.mesh->Vertices();
                }
            }
        }
        // The shadow goes before the car it hangs under, while view.snap can still be followed.
        engine::DestroyNow(&view.snap->GetSceneObject());
        made.push_back(view.created);
        for (SceneObject* object : made) {
            engine::DestroyNow(object);
        }
        return drawn;
    };

    for (const Mode& mode : modes) {
        for (const Arrival& arrival : arrivals) {
            SCOPED_TRACE(std::string(mode.name) + ", " + arrival.name);
            const std::vector<Vector3> expected = drawnVertices(mode, arrival, true);
            ASSERT_EQ(expected.size(), 4u);
            // Guards against a pass in which both runs merely draw the untouched quad.
            EXPECT_NE(expected, quad.Vertices());
            // Compared without tolerance: the late snap has to repeat the same calculation from
            // the same poses.
            EXPECT_EQ(drawnVertices(mode, arrival, false), expected);
        }
    }
}

TEST(MeshSnapClosest, TakesTheNearestHitAndLetsAnyHitReplaceADistanceOfZero) {
    struct Case {
        std::vector<float> distances;
        float expected;
    };
    // A held distance of 0 counts as no hit yet, so in {0, 4} the 4 replaces it. In {2, 0} the 0
    // comes later, is nearer than 2 and stays. No hits give a hit with distance 0.
    const std::vector<Case> cases = {
        {{}, 0.0f}, {{3.0f}, 3.0f}, {{3.0f, 1.0f, 2.0f}, 1.0f}, {{0.0f, 4.0f}, 4.0f}, {{2.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        std::vector<engine::RaycastHit> hits;
        for (float distance : c.distances) {
            engine::RaycastHit hit;
            hit.distance = distance;
            hits.push_back(hit);
        }
        EXPECT_FLOAT_EQ(MeshSnap::GetClosest(hits).distance, c.expected);
    }
}

} // namespace
