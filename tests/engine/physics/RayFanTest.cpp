/*
 * Checks that casting a prepared fan of rays answers exactly as casting each ray by itself. The
 * fixture builds one scene and one set of rays; most tests cast them through a RayFan and a
 * reference, then pass both hit lists to ExpectSameHits, which compares them bit for bit. A fan
 * must first be given its rays, by Aim or by Survey followed by AimSurveyed, and is then cast by
 * ray index. Other tests cover Survey's answer, the batched PrepareCasts, and rays that can give
 * no hit.
 */
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/RayFan.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Physics;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::RayFan;

constexpr int Cars = 8;
constexpr int Walls = 9;
constexpr int Capacity = 3;

// Boxes and bodies around a fan of rays (one of them a turned capsule with a box on a child, as a car is), a mesh wall
// it meets, and a box out of its reach.
class RayFanTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        for (int i = 0; i < 6; ++i) {
            // Steps of 1.1 radians spread the six boxes over 5.5 of the circle's 6.28. Box 0
            // stands at (3, 0, 0), which the survey test relies on.
            const float angle = static_cast<float>(i) * 1.1f;
            SceneObject& box = StaticBox(("box " + std::to_string(i)).c_str(),
                                         {3.0f * std::cos(angle), 0.2f * static_cast<float>(i), 3.0f * std::sin(angle)},
                                         {1.0f, 1.5f, 0.6f}, i % 2 == 0 ? Cars : Walls);
            // The yaw grows by 25 degrees a box, so box 0 alone stays aligned with the axes.
            box.GetTransform().SetRotation(Quaternion::Euler(0, 25.0f * static_cast<float>(i), 0));
        }
        DynamicBox("moving", {-1.5f, 0.0f, 1.0f}, 1.0f, Cars).SetUseGravity(false);
        SceneObject& car = SceneObject::Create("car");
        car.SetLayer(Cars);
        car.GetTransform().SetPosition({0.6f, 0.3f, -1.6f});
        car.GetTransform().SetRotation(Quaternion::Euler(4, 20, -3));
        auto& capsule = car.AddComponent<engine::CapsuleCollider>();
        capsule.SetDirection(0);
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.6f);
        SceneObject& roof = SceneObject::Create("roof");
        roof.SetLayer(Cars);
        roof.GetTransform().SetParent(&car.GetTransform());
        roof.GetTransform().SetLocalPosition({0.2f, 0.35f, 0.0f});
        roof.GetTransform().SetLocalRotation(Quaternion::Euler(0, 10, 0));
        roof.AddComponent<engine::BoxCollider>().SetSize({0.8f, 0.3f, 0.5f});
        // The roof already hangs under the car here. Its box belongs to this body too, so a test
        // can pick out the car's hits by comparing rigidBody with carBody.
        carBody = &car.AddComponent<RigidBody>();
        carBody->SetUseGravity(false);
        // At x = 40 it is beyond the longest distance given to a fan here, which is 8.
        StaticBox("far", {40, 0, 0}, Vector3::One(), Cars);
        SceneObject& wall = SceneObject::Create("wall");
        wall.SetLayer(Walls);
        // A quad at z = 4, made of two triangles that share the diagonal from corner 0 to corner
        // 2, so triangleIndex has two values to tell apart.
        wall.AddComponent<engine::MeshCollider>().SetMesh({{-6, -2, 4}, {-6, 2, 4}, {6, 2, 4}, {6, -2, 4}},
                                                          {0, 1, 2, 0, 2, 3});
    }

    // Rays from around the centre in every direction, some reaching past several colliders.
    static std::vector<Ray> Rays() {
        std::vector<Ray> rays;
        for (int i = 0; i < 24; ++i) {
            const float angle = static_cast<float>(i) * 0.2618f;
            // Steps of 0.2618 radians are 15 degrees, so 24 rays go once round. The directions are
            // not normalised (the steepest is about 1.005 long), so both ways of casting must
            // treat that length alike.
            rays.emplace_back(Vector3(0.1f * static_cast<float>(i % 3), 0.3f, -0.2f),
                              Vector3(std::cos(angle), 0.05f * static_cast<float>(i % 5 - 2), std::sin(angle)));
        }
        return rays;
    }

    RigidBody* carBody = nullptr;

    // Order counts, as entries are compared by position. The floats go through memcmp because ==
    // would take 0.0 and -0.0 as equal.
    static void ExpectSameHits(const RaycastHit* fan, int fanCount, const RaycastHit* single, int singleCount,
                               std::size_t ray) {
        // A fatal failure leaves this function before the loop can read entries that one list
        // lacks; the calling test goes on.
        ASSERT_EQ(fanCount, singleCount) << "ray " << ray;
        for (int i = 0; i < fanCount; ++i) {
            EXPECT_EQ(fan[i].collider, single[i].collider) << "ray " << ray << " hit " << i;
            EXPECT_EQ(fan[i].triangleIndex, single[i].triangleIndex) << "ray " << ray << " hit " << i;
            EXPECT_EQ(std::memcmp(&fan[i].point, &single[i].point, sizeof(Vector3)), 0) << "ray " << ray;
            EXPECT_EQ(std::memcmp(&fan[i].normal, &single[i].normal, sizeof(Vector3)), 0) << "ray " << ray;
            EXPECT_EQ(std::memcmp(&fan[i].distance, &single[i].distance, sizeof(float)), 0) << "ray " << ray;
        }
    }
};

TEST_F(RayFanTest, EachRayHitsExactlyWhatItsOwnRaycastHits) {
    const std::vector<Ray> rays = Rays();
    std::vector<float> lengths;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        // Distances run from 2.0 to 5.5 and start again every eight rays, so some rays end before
        // the boxes and others go past them.
        lengths.push_back(2.0f + 0.5f * static_cast<float>(i % 8));
    }
    int hitRays = 0;
    int carHits = 0;
    for (int mask : {LayerMask::Bit(Cars), LayerMask::Bit(Cars) | LayerMask::Bit(Walls), Physics::AllLayers}) {
        RayFan fan;
        fan.Aim(rays, lengths, mask);
        for (std::size_t i = 0; i < rays.size(); ++i) {
            // With room for one hit on a ray that meets several colliders, both casts must keep
            // the same one.
            for (int capacity : {1, Capacity}) {
                std::array<RaycastHit, Capacity> fanHits{};
                std::array<RaycastHit, Capacity> singleHits{};
                const int fanCount = fan.Raycast(static_cast<int>(i), fanHits.data(), capacity);
                const int singleCount = Physics::Raycast(rays[i], singleHits.data(), capacity, lengths[i], mask);
                ExpectSameHits(fanHits.data(), fanCount, singleHits.data(), singleCount, i);
                // Counted over 3 masks, 24 rays and 2 capacities, 144 casts in all. The lower
                // bounds at the end keep the test from passing on empty lists that agree.
                hitRays += fanCount > 0 ? 1 : 0;
                for (int hit = 0; hit < fanCount; ++hit) {
                    const std::string& name = fanHits[std::size_t(hit)].sceneObject->Name();
                    carHits += name == "car" || name == "roof" ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(hitRays, 20) << "the rays met something";
    EXPECT_GT(carHits, 4) << "the rays met the car's capsule and roof";
}

// The hits of an unfiltered fan, less those on the car, are what the fan ignoring the car must
// report. Dropping entries keeps the order of the rest, so that order is checked as well.
TEST_F(RayFanTest, RaysFromABodyHitWhatTheyHitWithoutItButNeverTheBody) {
    std::vector<Ray> rays = Rays();
    // From inside the car, and from outside it through its capsule and roof on to what lies beyond.
    rays.emplace_back(carBody->GetTransform().Position(), Vector3(0.3f, 0.1f, 1.0f));
    rays.emplace_back(carBody->GetTransform().Position() + Vector3(0, 0.4f, -2.0f), Vector3(0.1f, -0.05f, 1.0f));
    rays.emplace_back(carBody->GetTransform().Position() + Vector3(-3.0f, 0.1f, 0), Vector3(1.0f, 0, 0.05f));
    const std::vector<float> lengths(rays.size(), 8.0f);
    // There must be room for all that a ray meets. A list cut off while it holds car hits would
    // leave the expected list short of hits that the other fan has room for.
    constexpr int Many = 8;
    RayFan fan;
    RayFan fromCar;
    fan.Aim(rays, lengths, Physics::AllLayers);
    fromCar.Aim(rays, lengths, Physics::AllLayers, engine::QueryTriggerInteraction::UseGlobal, carBody);
    int carHits = 0;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        std::array<RaycastHit, Many> all{};
        std::array<RaycastHit, Many> others{};
        const int allCount = fan.Raycast(static_cast<int>(i), all.data(), Many);
        std::vector<RaycastHit> expected;
        for (int hit = 0; hit < allCount; ++hit) {
            if (all[std::size_t(hit)].rigidBody == carBody) {
                ++carHits;
            } else {
                expected.push_back(all[std::size_t(hit)]);
            }
        }
        const int count = fromCar.Raycast(static_cast<int>(i), others.data(), Many);
        ExpectSameHits(others.data(), count, expected.data(), static_cast<int>(expected.size()), i);
    }
    EXPECT_GE(carHits, 3) << "rays that would meet the car";
}

// Survey takes the region, mask, trigger setting and ignored body; AimSurveyed adds rays and
// distances, so it depends on the survey before it. The region must not change the answers: rays
// that leave it, or lie outside it, still have to match a fan aimed without a survey.
TEST_F(RayFanTest, FansAimedAfterASurveyHitWhatFansAimedAloneHit) {
    const std::vector<Ray> rays = Rays();
    std::vector<float> lengths;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        lengths.push_back(2.0f + 0.5f * static_cast<float>(i % 8));
    }
    // About every ray, about a few of them (the others reach out of it), and about none.
    const std::array<engine::Bounds, 3> reaches = {engine::Bounds({0, 0.3f, -0.2f}, Vector3::One() * 12.0f),
                                                   engine::Bounds({1.0f, 0.3f, 0}, {3.0f, 1.0f, 3.0f}),
                                                   engine::Bounds({20, 0, -20}, Vector3::One())};
    for (int mask : {LayerMask::Bit(Cars), Physics::AllLayers}) {
        RayFan alone;
        alone.Aim(rays, lengths, mask, engine::QueryTriggerInteraction::UseGlobal, carBody);
        for (const engine::Bounds& reach : reaches) {
            RayFan surveyed;
            surveyed.Survey(reach, mask, engine::QueryTriggerInteraction::UseGlobal, carBody);
            surveyed.AimSurveyed(rays, lengths);
            for (std::size_t i = 0; i < rays.size(); ++i) {
                std::array<RaycastHit, Capacity> surveyedHits{};
                std::array<RaycastHit, Capacity> aloneHits{};
                const int surveyedCount = surveyed.Raycast(static_cast<int>(i), surveyedHits.data(), Capacity);
                const int aloneCount = alone.Raycast(static_cast<int>(i), aloneHits.data(), Capacity);
                ExpectSameHits(surveyedHits.data(), surveyedCount, aloneHits.data(), aloneCount, i);
            }
        }
    }
}

// False means that nothing can be hit within the region, while true says no more than that a hit
// is possible.
TEST_F(RayFanTest, ASurveyFindsWhetherRaysWithinReachMayHitAnything) {
    const engine::Bounds empty({20, 0, -20}, Vector3::One() * 2.0f);
    RayFan fan;
    // Ray 0 of this fan would meet box 0 after about 2.5 m, so the zero hits expected below show
    // that the survey dropped the rays aimed before it.
    fan.Aim(Rays(), std::vector<float>(Rays().size(), 4.0f), Physics::AllLayers);
    EXPECT_FALSE(fan.Survey(empty, LayerMask::Bit(Cars))) << "no box there";
    std::array<RaycastHit, Capacity> hits{};
    EXPECT_EQ(fan.Raycast(0, hits.data(), Capacity), 0) << "an empty survey leaves no ray to cast";
    // The mesh is at z = 4 and the region around z = -20, yet the answer is true: a mesh on the
    // mask counts wherever the region lies.
    EXPECT_TRUE(fan.Survey(empty, LayerMask::Bit(Walls))) << "rays on the mesh's layer may meet the mesh anywhere";
    EXPECT_TRUE(fan.Survey(engine::Bounds({3, 0, 0}, Vector3::One()), LayerMask::Bit(Cars))) << "the first box";
    EXPECT_FALSE(fan.Survey(engine::Bounds(carBody->GetTransform().Position(), Vector3::One() * 0.2f),
                            LayerMask::Bit(Cars), engine::QueryTriggerInteraction::UseGlobal, carBody))
        << "only the ignored car";
}

TEST_F(RayFanTest, RaysPreparedTogetherGetTheCastsTheyGetAlone) {
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Short and long reaches (past the world's bounds), and rays that cannot be cast; the last has no distance.
    const std::vector<Ray> rays = {
        Ray({0.1f, 0.3f, -0.2f}, {1, 0.2f, 0.3f}),
        Ray({500, 3, -80}, {-1, 0, 0}),
        Ray({0, 0, 0}, {0, 1e-7f, 0}),
        Ray({nan, 0, 0}, {1, 0, 0}),
        Ray({0, 1, 0}, {Infinity, 0, 0}),
        Ray({2, 1, 3}, {0, -1, 0}),
        Ray({0, 2, 0}, {0, 0, 1}),
        Ray({1, 1, 1}, {1, 1, 1}),
    };
    // Seven distances for eight rays: the batch must prepare the last ray as if its distance were
    // 0, the value the loop passes to PrepareCast for it.
    const std::vector<float> lengths = {3.5f, Infinity, 2.0f, 2.0f, 2.0f, -1.0f, 1e6f};
    std::vector<std::optional<engine::CastSetup>> casts;
    engine::PrepareCasts(rays, lengths, casts);
    ASSERT_EQ(casts.size(), rays.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const float length = i < lengths.size() ? lengths[i] : 0.0f;
        const std::optional<engine::CastSetup> alone = engine::PrepareCast(rays[i].origin, rays[i].direction, length);
        ASSERT_EQ(casts[i].has_value(), alone.has_value()) << "ray " << i;
        if (alone) {
            // Three floats are compared, so anything the type holds after x, y and z does not
            // matter.
            EXPECT_EQ(std::memcmp(&casts[i]->from, &alone->from, sizeof(float) * 3), 0) << "ray " << i;
            EXPECT_EQ(std::memcmp(&casts[i]->direction, &alone->direction, sizeof(float) * 3), 0) << "ray " << i;
            EXPECT_EQ(std::memcmp(&casts[i]->length, &alone->length, sizeof(float)), 0) << "ray " << i;
        }
    }
    // Agreement would also hold if both ways refused every ray, so these three have to be
    // castable.
    EXPECT_TRUE(casts[0] && casts[1] && casts[6]) << "the castable rays";
    EXPECT_LT(casts[1]->length, Infinity) << "an endless ray reaches past the world, not for ever";
}

TEST_F(RayFanTest, RaysThatCannotHitAndUnknownRaysGiveNoHits) {
    const std::vector<Ray> rays = {Ray({0, 0.3f, 0}, {1, 0, 0}), Ray({0, 0.3f, 0}, {0, 0, 1})};
    const std::vector<float> lengths = {-1.0f};
    RayFan fan;
    fan.Aim(rays, lengths, Physics::AllLayers);
    std::array<RaycastHit, Capacity> hits{};
    EXPECT_EQ(fan.Raycast(0, hits.data(), Capacity), 0) << "a negative distance";
    EXPECT_EQ(fan.Raycast(1, hits.data(), Capacity), 0) << "no distance given";
    EXPECT_EQ(fan.Raycast(2, hits.data(), Capacity), 0) << "not aimed";
    // Indices before the first ray or past the last, and a fan that was not aimed, give zero hits
    // instead of an error.
    EXPECT_EQ(fan.Raycast(-1, hits.data(), Capacity), 0);
    EXPECT_EQ(RayFan().Raycast(0, hits.data(), Capacity), 0);
}

} // namespace
} // namespace physics_test
