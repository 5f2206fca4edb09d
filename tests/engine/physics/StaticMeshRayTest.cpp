#include "PhysicsFixture.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveRayTest.h"

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace physics_test {
namespace {

using engine::Physics;
using engine::RaycastHit;

// Bullet's world ray test on its own, the static meshes tried by its broadphase walk and per-mesh tree.
class BulletWalk : public engine::RayCallback {
public:
    using RayCallback::RayCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Filter().AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
};

std::vector<RaycastHit> BulletHits(const engine::Ray& ray, float maxDistance, int capacity) {
    const std::optional<engine::CastSetup> cast = engine::PrepareCast(ray.origin, ray.direction, maxDistance);
    if (!cast) {
        return {};
    }
    std::vector<engine::RayCallback::Found> slots(static_cast<std::size_t>(capacity));
    const engine::QueryFilter filter =
        engine::QueryFilter::For(Physics::DefaultRaycastLayers, engine::QueryTriggerInteraction::UseGlobal);
    BulletWalk walk(filter, slots.data(), capacity);
    const btVector3 to = cast->from + cast->direction * cast->length;
    engine::bullet::RayTest(engine::PhysicsWorld::Instance()->Bullet(), cast->from, to, walk);
    std::vector<RaycastHit> hits;
    for (int i = 0; i < walk.Count(); ++i) {
        const auto& found = slots[static_cast<std::size_t>(i)];
        hits.push_back(engine::MakeHit(*found.collider, cast->from.lerp(to, found.fraction), found.normal,
                                       found.fraction * cast->length, found.triangle));
    }
    return hits;
}

bool Same(const RaycastHit& a, const RaycastHit& b) {
    return a.collider == b.collider && a.triangleIndex == b.triangleIndex &&
           std::memcmp(&a.distance, &b.distance, sizeof a.distance) == 0 &&
           std::memcmp(&a.point, &b.point, sizeof a.point) == 0 &&
           std::memcmp(&a.normal, &b.normal, sizeof a.normal) == 0;
}

// A bumpy field of square cells, two triangles each, as the generated road and terrain are made.
SceneObject& Field(const char* name, int cells, float bump) {
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            vertices.push_back({float(x), bump * std::sin(float(x) * 1.3f) * std::cos(float(z) * 0.7f), float(z)});
        }
    }
    const int row = cells + 1;
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            const int corner = z * row + x;
            indices.insert(indices.end(),
                           {corner, corner + row, corner + row + 1, corner, corner + row + 1, corner + 1});
        }
    }
    SceneObject& field = SceneObject::Create(name);
    field.AddComponent<engine::MeshCollider>().SetMesh(vertices, indices);
    return field;
}

// The field turned and moved, with a second mesh laid exactly over it (a road over another), a smaller one lower down,
// a strip of long thin triangles under them (as a road's are, which the scene cuts into pieces), one left at the origin
// (as a track's are, whose space is the world's), a steep bank that rays straight down see almost edge-on and a box:
// the meshes' rays go through the static mesh scene, the box's through Bullet.
class StaticMeshRayTest : public PhysicsTest {
protected:
    static constexpr Vector3 StripScale{7.5f, 1.0f, 0.6f};

    void SetUp() override {
        PhysicsTest::SetUp();
        const engine::Quaternion turn = engine::Quaternion::Euler(3, 30, -2);
        for (const char* name : {"ground", "overlay"}) {
            SceneObject& field = Field(name, 16, 0.4f);
            field.GetTransform().SetPosition({-4, 1, 2});
            field.GetTransform().SetRotation(turn);
        }
        SceneObject& low = Field("low", 6, 0.0f);
        low.GetTransform().SetPosition({-1, -2, 3});
        SceneObject& strip = Field("strip", 4, 0.3f);
        strip.GetTransform().SetPosition({-6, -1, 1});
        strip.GetTransform().SetRotation(engine::Quaternion::Euler(0, -40, 4));
        strip.GetTransform().SetLocalScale(StripScale);
        Field("level", 10, 0.25f);
        SceneObject& bank = Field("bank", 6, 0.2f);
        bank.GetTransform().SetPosition({8, -3, -2});
        bank.GetTransform().SetRotation(engine::Quaternion::Euler(-84, 10, 0));
        StaticBox("box", {2, 1.5f, 8}, {1, 1, 1});
    }

    // Each ray's hits, one and four slots, exactly as Bullet's walk gives them; more hits than a share of the rays.
    static void ExpectBulletsHits(const std::vector<engine::Ray>& rays, float maxDistance = 20.0f, int share = 1) {
        int compared = 0;
        for (const engine::Ray& ray : rays) {
            for (const int capacity : {1, 4}) {
                std::array<RaycastHit, 4> hits;
                const int count = Physics::Raycast(ray, hits.data(), capacity, maxDistance);
                const std::vector<RaycastHit> expected = BulletHits(ray, maxDistance, capacity);
                ASSERT_EQ(count, static_cast<int>(expected.size()))
                    << "ray from " << ray.origin.x << " " << ray.origin.y << " " << ray.origin.z << ", " << capacity;
                for (int i = 0; i < count; ++i) {
                    EXPECT_TRUE(Same(hits[std::size_t(i)], expected[std::size_t(i)]))
                        << "hit " << i << " of the ray from " << ray.origin.x << " " << ray.origin.y << " "
                        << ray.origin.z << ", " << capacity << " slots";
                }
                compared += count;
            }
        }
        EXPECT_GT(compared, static_cast<int>(rays.size()) / share) << "the rays met the meshes";
    }
};

TEST_F(StaticMeshRayTest, RaysInAnyDirectionHitWhatBulletsWalkHits) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-2.0f, 14.0f);
    std::uniform_real_distribution<float> height(-3.0f, 6.0f);
    std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 3000; ++i) {
        const Vector3 origin(across(random), height(random), across(random));
        rays.emplace_back(origin, Vector3(turn(random), turn(random) - 0.8f, turn(random)));
    }
    ExpectBulletsHits(rays);
}

// The scene's tree of long rays is built at the first of them and built again after a mesh moved: rays before and
// after the move hit what Bullet's walk hits.
TEST_F(StaticMeshRayTest, LongRaysAfterAMeshMovedHitWhatBulletsWalkHits) {
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 40; ++i) {
        rays.emplace_back(Vector3(-3.0f + 0.4f * float(i), 12.0f, 4.0f + 0.2f * float(i)), Vector3(0.1f, -1, 0.05f));
    }
    ExpectBulletsHits(rays, 30.0f);
    SceneObject::Find("low")->GetTransform().SetPosition({2, 3, 5});
    ExpectBulletsHits(rays, 30.0f);
}

// Short rays, as a wheel's, cross a few cells of the scene's grid across the ground and test the pieces listed there:
// straight down, a little off, slanted across cell borders and up from below, from over and beside every mesh.
TEST_F(StaticMeshRayTest, ShortRaysHitWhatBulletsWalkHits) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-8.0f, 16.0f);
    std::uniform_real_distribution<float> height(-3.0f, 5.0f);
    std::uniform_real_distribution<float> off(-0.3f, 0.3f);
    const std::vector<Vector3> directions = {{0, -1, 0},      {0, 1, 0},        {0.05f, -1, 0},
                                             {0, -1, -0.05f}, {0.6f, -1, 0.5f}, {-1, -1, 0.2f}};
    std::vector<engine::Ray> rays;
    for (int i = 0; i < 4000; ++i) {
        const Vector3 origin(across(random), height(random), across(random));
        const Vector3& direction = directions[std::size_t(i) % directions.size()];
        rays.emplace_back(origin, i % 12 < 6 ? direction : direction + Vector3(off(random), 0, off(random)));
    }
    for (const float length : {0.5f, 2.5f, 4.0f}) {
        ExpectBulletsHits(rays, length, 20);
    }
}

// Straight down through the corners and along the edges of a field's cells, where two triangles meet and Bullet's
// tolerance of points just outside a triangle decides, and where the pieces of the strip's triangles meet; and where
// the overlay ties with the ground.
TEST_F(StaticMeshRayTest, RaysDownSharedEdgesAndCornersHitWhatBulletsWalkHits) {
    std::vector<engine::Ray> rays;
    const auto downThroughCells = [&rays](const char* name, int cells, int steps) {
        const engine::Transform& field = SceneObject::Find(name)->GetTransform();
        for (int z = 1; z < cells; ++z) {
            for (int x = 1; x < cells * steps; ++x) {
                const float along = float(x) / float(steps);
                for (const Vector3& local : {Vector3(along, 0, float(z)), Vector3(along, 0, float(z) + 0.5f),
                                             Vector3(along + 0.25f, 0, float(z) + 0.25f)}) {
                    rays.emplace_back(field.TransformPoint(local) + Vector3(0, 4, 0), Vector3(0, -1, 0));
                }
            }
        }
    };
    downThroughCells("ground", 16, 2);
    // The strip's triangles are cut into quarters along their length.
    downThroughCells("strip", 4, 8);
    downThroughCells("level", 10, 2);
    ExpectBulletsHits(rays);
}

// A short query reads its length off the static meshes' size rather than the world's bounds: every length is still the
// one the bounds give, from inside and outside them, with the scene built as the meshes stand, after one moved far out
// (the world grew) and after it came back (the world shrank), before the scene is built again and after.
TEST_F(StaticMeshRayTest, QueryLengthsAreTheOnesTheWorldsBoundsGive) {
    engine::PhysicsWorld& world = *engine::PhysicsWorld::Instance();
    const auto expectBoundsLengths = [&world] {
        world.PrepareQuery();
        const engine::PhysicsWorld::QueryBounds bounds = world.Bounds();
        for (const Vector3& origin : {Vector3(4, 0, 6), Vector3(-3, 2, 9), Vector3(-40, 3, 60)}) {
            for (float distance = 0.25f; distance < 120.0f; distance *= 1.05f) {
                EXPECT_EQ(world.QueryLength(origin, distance),
                          engine::PhysicsWorld::QueryLength(bounds, origin, distance))
                    << distance << " from " << origin.x << " " << origin.y << " " << origin.z;
            }
        }
    };
    for (const Vector3& position : {Vector3(-1, -2, 3), Vector3(60, -2, 70), Vector3(-1, -2, 3)}) {
        SceneObject::Find("low")->GetTransform().SetPosition(position);
        expectBoundsLengths();
        world.StaticMeshes().Prepare();
        expectBoundsLengths();
    }
}

} // namespace
} // namespace physics_test
