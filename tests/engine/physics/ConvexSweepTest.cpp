#include "PhysicsFixture.h"

#include "engine/math/Quaternion.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/ConvexCore.h"
#include "engine/physics/ConvexSweep.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

#include <LinearMath/btTransformUtil.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace physics_test {
namespace {

// One result a sweep handed over, as it handed it.
struct Reported {
    const btCollisionObject* object = nullptr;
    int part = -1;
    int triangle = -1;
    btVector3 normal;
    btVector3 point;
    btScalar fraction = 0;

    bool operator==(const Reported& other) const {
        return object == other.object && part == other.part && triangle == other.triangle &&
               std::memcmp(normal.m_floats, other.normal.m_floats, 3 * sizeof(btScalar)) == 0 &&
               std::memcmp(point.m_floats, other.point.m_floats, 3 * sizeof(btScalar)) == 0 &&
               std::memcmp(&fraction, &other.fraction, sizeof fraction) == 0;
    }
};

// Every result in the order it came: the nearest so far when nearest is set, else every hit short of the end, so
// that each triangle Bullet's cast hits is seen.
class Recorder : public btCollisionWorld::ConvexResultCallback {
public:
    explicit Recorder(bool nearest) : nearest(nearest) {}

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) override {
        const btCollisionWorld::LocalShapeInfo* info = result.m_localShapeInfo;
        reports.push_back({result.m_hitCollisionObject, info ? info->m_shapePart : -1,
                           info ? info->m_triangleIndex : -1, result.m_hitNormalLocal, result.m_hitPointLocal,
                           result.m_hitFraction});
        if (nearest) {
            m_closestHitFraction = result.m_hitFraction;
        }
        return m_closestHitFraction;
    }

    std::vector<Reported> reports;

private:
    bool nearest;
};

// A bumpy field of cells, two triangles each, with a ridge of steep cells across it, as roads, verges and barriers
// are made; each cell has corners of its own, so that neighbours meet along seams rather than shared edges.
SceneObject& Terrain(const char* name, int cells, float bump, float scale = 1.0f, float ridgeHeight = 1.2f) {
    const auto corner = [&](int x, int z) {
        const float ridge = x == cells / 2 ? ridgeHeight : 0.0f;
        return Vector3(float(x) * scale, bump * std::sin(float(x) * 1.7f) * std::cos(float(z) * 0.9f) + ridge,
                       float(z) * scale);
    };
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int cell = 0; cell < cells * cells; ++cell) {
        const int x = cell % cells;
        const int z = cell / cells;
        const int first = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {corner(x, z), corner(x, z + 1), corner(x + 1, z + 1), corner(x + 1, z)});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    SceneObject& terrain = SceneObject::Create(name);
    terrain.AddComponent<engine::MeshCollider>().SetMesh(vertices, indices);
    return terrain;
}

struct Sweep {
    const btConvexShape* shape = nullptr;
    btTransform from;
    btTransform to;
};

// A body standing still where it is put: a car's capsule, or a box, a sphere and a capsule on children of its own.
SceneObject& StandingBody(const char* name, const Vector3& position, const engine::Quaternion& rotation,
                          bool severalShapes) {
    SceneObject& object = SceneObject::Create(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetRotation(rotation);
    if (severalShapes) {
        SceneObject& box = SceneObject::Create("crate box");
        box.GetTransform().SetParent(&object.GetTransform(), false);
        box.AddComponent<engine::BoxCollider>().SetSize({1.2f, 0.8f, 1.6f});
        SceneObject& ball = SceneObject::Create("crate ball");
        ball.GetTransform().SetParent(&object.GetTransform(), false);
        ball.GetTransform().SetLocalPosition({0, 1.1f, 0.3f});
        ball.AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        SceneObject& bar = SceneObject::Create("crate bar");
        bar.GetTransform().SetParent(&object.GetTransform(), false);
        bar.GetTransform().SetLocalPosition({1.4f, 0, 0});
        auto& capsule = bar.AddComponent<engine::CapsuleCollider>();
        capsule.SetRadius(0.25f);
        capsule.SetHeight(1.5f);
    } else {
        auto& capsule = object.AddComponent<engine::CapsuleCollider>();
        capsule.SetCenter({0, 0.75f, 0});
        capsule.SetRadius(0.75f);
        capsule.SetHeight(4.2f);
        capsule.SetDirection(2);
    }
    auto& body = object.AddComponent<engine::RigidBody>();
    body.SetIsKinematic(true);
    return object;
}

// A turned bumpy terrain with a second laid exactly over it, a standing one as a barrier, a coarse one far out, a
// box, a turned thin box, a car and a body of three shapes: the sweeps meet meshes on their faces, edges and corners,
// and other shapes through Bullet.
class ConvexSweepTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        const engine::Quaternion turn = engine::Quaternion::Euler(4, 25, -3);
        for (const char* name : {"ground", "overlay"}) {
            SceneObject& terrain = Terrain(name, 14, 0.3f);
            terrain.GetTransform().SetPosition({-4, 0, -3});
            terrain.GetTransform().SetRotation(turn);
        }
        SceneObject& barrier = Terrain("barrier", 8, 0.2f);
        barrier.GetTransform().SetPosition({-2, -1, 9});
        barrier.GetTransform().SetRotation(engine::Quaternion::Euler(-85, 10, 0));
        Terrain("far", 4, 0.5f, 40.0f).GetTransform().SetPosition({300, -2, 400});
        SceneObject& wall = Terrain("wall", 6, 0.0f, 1.0f, 0.0f);
        wall.GetTransform().SetPosition({20, 0, 0});
        wall.GetTransform().SetRotation(engine::Quaternion::Euler(80, 0, 15));
        StaticBox("box", {3, 0.5f, 4}, {1, 1, 2});
        StaticBox("gate", {10, 1, 6}, {0.4f, 2, 6}).GetTransform().SetRotation(engine::Quaternion::Euler(10, 40, 5));
        StandingBody("rival", {6, 1.5f, 2}, engine::Quaternion::Euler(0, 30, 4), false);
        StandingBody("crate", {0, 2, 8}, engine::Quaternion::Euler(20, -50, 10), true);
        shapes.push_back(std::make_unique<btCapsuleShapeZ>(0.75f, 2.7f)); // a car's body
        shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 0.8f));
        shapes.push_back(std::make_unique<btSphereShape>(0.45f));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.3f, 0.8f)));
        engine::PhysicsWorld::Instance()->PrepareQuery();
    }

    // Each sweep reports what Bullet's world sweep reports, result for result, to the bit; gives how many there were.
    static int ExpectBulletsResults(const std::vector<Sweep>& sweeps) {
        btCollisionWorld& world = engine::PhysicsWorld::Instance()->Bullet();
        int hits = 0;
        for (std::size_t i = 0; i < sweeps.size(); ++i) {
            const Sweep& sweep = sweeps[i];
            for (const bool nearest : {false, true}) {
                Recorder expected(nearest);
                world.convexSweepTest(sweep.shape, sweep.from, sweep.to, expected);
                Recorder actual(nearest);
                engine::bullet::ConvexSweep(world, *sweep.shape, sweep.from, sweep.to, actual);
                EXPECT_TRUE(actual.reports == expected.reports)
                    << "sweep " << i << (nearest ? ", nearest" : ", every hit") << ": " << actual.reports.size()
                    << " results against Bullet's " << expected.reports.size();
                hits += static_cast<int>(expected.reports.size());
            }
        }
        return hits;
    }

    std::vector<std::unique_ptr<btConvexShape>> shapes;
};

TEST_F(ConvexSweepTest, SweepsInAnyDirectionReportWhatBulletsSweepReports) {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> across(-4.0f, 14.0f);
    std::uniform_real_distribution<float> height(-2.0f, 4.0f);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> length(0.1f, 4.0f);
    std::vector<Sweep> sweeps;
    for (int i = 0; i < 2000; ++i) {
        const btVector3 origin(across(random), height(random), across(random));
        const btQuaternion turn(btVector3(unit(random), unit(random), unit(random)).normalized(), 3.0f * unit(random));
        const btVector3 direction =
            btVector3(unit(random), 0.4f * unit(random) - 0.2f, unit(random)).normalized() * length(random);
        const btTransform from(turn, origin);
        // Now and then the shape turns on the way too.
        const btQuaternion end = i % 5 == 0 ? turn * btQuaternion(btVector3(0, 1, 0), 0.2f * unit(random)) : turn;
        sweeps.push_back({shapes[std::size_t(i) % shapes.size()].get(), from, btTransform(end, origin + direction)});
    }
    EXPECT_GT(ExpectBulletsResults(sweeps), static_cast<int>(sweeps.size())) << "the sweeps met the meshes";
}

// A car's body skimming the ground at heights around Bullet's contact distance, level or tipped, across its edges
// and corners and into the ridge, where a triangle just in reach and one just out of it decide.
TEST_F(ConvexSweepTest, SweepsSkimmingTheGroundReportWhatBulletsSweepReports) {
    const SceneObject& ground = *SceneObject::Find("ground");
    const engine::Transform& place = ground.GetTransform();
    const btVector3 up = engine::bullet::ToBt(place.TransformDirection({0, 1, 0}));
    std::vector<Sweep> sweeps;
    for (const float clearance : {-0.02f, 0.0f, 0.0009f, 0.002f, 0.006f, 0.0105f, 0.03f}) {
        for (int z = 1; z < 14; z += 3) {
            for (int x = 1; x < 14; x += 2) {
                for (const float heading : {0.0f, 0.8f, 1.6f}) {
                    const Vector3 local(float(x) + 0.5f * float(z % 2), 0.75f + clearance, float(z));
                    const btVector3 origin = engine::bullet::ToBt(place.TransformPoint(local));
                    const btQuaternion turn = engine::bullet::ToBt(place.Rotation()) *
                                              btQuaternion(btVector3(0, 1, 0), heading) *
                                              btQuaternion(btVector3(1, 0, 0), 0.05f * float(x % 3 - 1));
                    const btVector3 along = quatRotate(turn, btVector3(0, 0, 1.2f));
                    const btVector3 motion = along - up * up.dot(along);
                    sweeps.push_back({shapes[0].get(), btTransform(turn, origin), btTransform(turn, origin + motion)});
                }
            }
        }
    }
    EXPECT_GT(ExpectBulletsResults(sweeps), static_cast<int>(sweeps.size()) / 2) << "the sweeps met the meshes";
}

// Shapes sent head on or slanting at a flat wall, across its cells' edges and corners and its own, stopping just
// short of it or just in it: around Bullet's contact distance its cast hits or misses on a hair.
TEST_F(ConvexSweepTest, SweepsStoppingJustShortOfAWallReportWhatBulletsSweepReports) {
    const engine::Transform& place = SceneObject::Find("wall")->GetTransform();
    const btVector3 out = engine::bullet::ToBt(place.TransformDirection({0, 1, 0}));
    const btQuaternion flat = engine::bullet::ToBt(place.Rotation());
    std::vector<Sweep> sweeps;
    for (const float gap : {-0.002f, -0.0004f, 0.0f, 0.0002f, 0.0008f, 0.0012f, 0.003f, 0.008f}) {
        for (float z = 0; z <= 6; z += 0.5f) {
            for (float x = 0; x <= 6; x += 1.5f) {
                for (const float slant : {0.0f, 0.6f}) {
                    const btVector3 surface = engine::bullet::ToBt(place.TransformPoint({x, 0, z}));
                    const btVector3 motion = (quatRotate(flat, btVector3(slant, 0, 0)) - out) * 0.8f;
                    for (std::size_t shape = 0; shape < 3; ++shape) {
                        // Each shape stands off the wall by its radius, the capsules lying along it.
                        const btScalar radius = shape == 0 ? 0.75f : shape == 1 ? 0.3f : 0.45f;
                        const btQuaternion turn =
                            shape == 1 ? flat * btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI) : flat;
                        const btVector3 end = surface + out * (radius + gap);
                        sweeps.push_back(
                            {shapes[shape].get(), btTransform(turn, end - motion), btTransform(turn, end)});
                    }
                }
            }
        }
    }
    // Those that reach the wall hit.
    EXPECT_GT(ExpectBulletsResults(sweeps), static_cast<int>(sweeps.size()) / 2) << "the sweeps met the wall";
}

// Where a sweep may pass a shape: a point of its surface, the way out of it there and a way along it.
struct Skirt {
    btVector3 point;
    btVector3 out;
    btVector3 along;
};

// Points all over each box, sphere and capsule of the world other than its meshes: on a box's faces and beyond their
// edges, around a capsule's sides and caps, around a sphere.
std::vector<Skirt> SkirtsOfShapes(const btCollisionWorld& world) {
    std::vector<Skirt> skirts;
    const auto add = [&](const btCollisionShape& shape, const btTransform& where) {
        const btMatrix3x3& turn = where.getBasis();
        if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            for (int axis = 0; axis < 3; ++axis) {
                const btVector3 first = turn.getColumn((axis + 1) % 3);
                const btVector3 second = turn.getColumn((axis + 2) % 3);
                for (const btScalar side : {btScalar(-1), btScalar(1)}) {
                    const btVector3 out = turn.getColumn(axis) * side;
                    for (const btScalar u : {btScalar(-1.15), btScalar(0), btScalar(0.9)}) {
                        for (const btScalar v : {btScalar(-0.5), btScalar(1.1)}) {
                            const btVector3 point = where.getOrigin() + out * half[axis] +
                                                    first * (u * half[(axis + 1) % 3]) +
                                                    second * (v * half[(axis + 2) % 3]);
                            skirts.push_back({point, out, u == 0 ? second : first});
                        }
                    }
                }
            }
            return;
        }
        const engine::bullet::ConvexCore core = engine::bullet::CoreOf(static_cast<const btConvexShape&>(shape));
        const btVector3 a = where * core.a;
        const btVector3 b = where * core.b;
        const btVector3 axis = (b - a).fuzzyZero() ? turn.getColumn(1) : (b - a).normalized();
        btVector3 across;
        btVector3 unused;
        btPlaneSpace1(axis, across, unused);
        for (int step = 0; step < 6; ++step) {
            const btVector3 out = across.rotate(axis, btScalar(step) * SIMD_PI / 3);
            for (const btScalar at : {btScalar(0.2), btScalar(0.7)}) {
                skirts.push_back({a.lerp(b, at) + out * core.radius, out, axis});
            }
            const btVector3 cap = (axis + out * btScalar(0.5)).normalized();
            skirts.push_back({b + cap * core.radius, cap, out.cross(cap)});
        }
    };
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionObject& object = *world.getCollisionObjectArray()[i];
        const btCollisionShape& shape = *object.getCollisionShape();
        if (!shape.isCompound()) {
            if (shape.isConvex()) {
                add(shape, object.getWorldTransform());
            }
            continue;
        }
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        for (int child = 0; child < compound.getNumChildShapes(); ++child) {
            add(*compound.getChildShape(child), object.getWorldTransform() * compound.getChildTransform(child));
        }
    }
    return skirts;
}

// A car's body and a ball passing boxes, spheres and capsules, alone or in a compound, alongside or coming to a stop,
// at gaps around Bullet's contact distance and around the reach beyond which the sweep spares them Bullet's cast.
TEST_F(ConvexSweepTest, SweepsPassingBoxesSpheresAndCapsulesReportWhatBulletsSweepReports) {
    const std::vector<Skirt> skirts = SkirtsOfShapes(engine::PhysicsWorld::Instance()->Bullet());
    ASSERT_GT(skirts.size(), 100u);
    std::vector<Sweep> sweeps;
    for (const Skirt& skirt : skirts) {
        for (const float gap :
             {-0.002f, 0.0f, 0.0008f, 0.0012f, 0.006f, 0.0098f, 0.0101f, 0.0104f, 0.0108f, 0.012f, 0.02f, 0.1f}) {
            for (const std::size_t shape : {std::size_t(0), std::size_t(2)}) {
                const btScalar radius = shape == 0 ? 0.75f : 0.45f;
                const btVector3 end = skirt.point + skirt.out * (radius + gap);
                // The car's body lies along the way it passes, as a car drives by.
                const btTransform from(shortestArcQuat(btVector3(0, 0, 1), skirt.along), end);
                btTransform passing = from;
                passing.setOrigin(end - skirt.along * 1.5f);
                btTransform passed = from;
                passed.setOrigin(end + skirt.along * 1.5f);
                btTransform coming = from;
                coming.setOrigin(end + skirt.out * 0.9f);
                sweeps.push_back({shapes[shape].get(), passing, passed});
                sweeps.push_back({shapes[shape].get(), coming, from});
            }
        }
    }
    EXPECT_GT(ExpectBulletsResults(sweeps), static_cast<int>(sweeps.size()) / 4) << "the sweeps met the shapes";
}

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

// The box the sweep widens its broadphase walk by, and its turning, are those Bullet's world sweep works out, to the
// bit, for shapes of every kind moved along, turned on the way or standing still, out to a few kilometres.
TEST_F(ConvexSweepTest, TheSweepsBoxIsTheBoxBulletsSweepWalksBy) {
    const engine::bullet::CapsuleShape<btCapsuleShapeZ> body(0.75f, 2.7f);
    std::vector<const btConvexShape*> kinds{&body};
    for (const auto& shape : shapes) {
        kinds.push_back(shape.get());
    }
    std::mt19937 random(31);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 4000; ++i) {
        const btConvexShape& shape = *kinds[std::size_t(i) % kinds.size()];
        const btQuaternion turn(btVector3(unit(random), unit(random), unit(random)).normalized(), 3.0f * unit(random));
        const btTransform from(turn, btVector3(unit(random), unit(random), unit(random)) * (i % 3 == 0 ? 3000 : 30));
        btTransform to = from;
        if (i % 7 != 0) {
            to.setOrigin(from.getOrigin() + btVector3(unit(random), unit(random), unit(random)) * 2.0f);
        }
        if (i % 4 == 1) {
            to.setRotation(turn * btQuaternion(btVector3(unit(random), 1, unit(random)).normalized(), unit(random)));
        }
        // As Bullet's world sweep works them out.
        btVector3 linear;
        btVector3 angular;
        btTransformUtil::calculateVelocity(from, to, btScalar(1), linear, angular);
        const btTransform start(from.getRotation(), btVector3(0, 0, 0));
        btVector3 expectedMin;
        btVector3 expectedMax;
        shape.calculateTemporalAabb(start, btVector3(0, 0, 0), angular, btScalar(1), expectedMin, expectedMax);
        const btScalar expectedTurning = angular.length() * shape.getAngularMotionDisc();
        const engine::bullet::SweepBox box = engine::bullet::SweepBoxOf(shape, from, to);
        ASSERT_TRUE(SameBits(box.min, expectedMin) && SameBits(box.max, expectedMax) &&
                    std::memcmp(&box.turning, &expectedTurning, sizeof box.turning) == 0)
            << "sweep " << i;
    }
}

} // namespace
} // namespace physics_test
