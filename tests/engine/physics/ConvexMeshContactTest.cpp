#include "engine/physics/ConvexMeshContact.h"
#include "engine/physics/CompoundMeshContact.h"
#include "engine/physics/TriangleMeshShape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace physics_test {
namespace {

using engine::bullet::CompoundMeshContact;
using engine::bullet::ConvexMeshContact;
using engine::bullet::TriangleMeshShape;

// The ground's height at x, z: bumps, a bank and a step, so that the triangles lean every way.
float Height(float x, float z) {
    return 0.4f * std::sin(x * 0.7f) * std::cos(z * 0.45f) + 0.08f * x + (z > 6.0f ? 0.3f : 0.0f);
}

constexpr float PadHeight = 0.5f;

// A field of cells, two triangles each, each cell with corners of its own; a road of long thin triangles across it; and
// a flat pad. The shape of this system, and Bullet's own over the same triangles.
struct Ground {
    std::vector<float> coords;
    std::vector<int> indices;
    std::unique_ptr<TriangleMeshShape> ours;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bullets;

    Ground() {
        const auto add = [&](const btVector3& a, const btVector3& b, const btVector3& c) {
            for (const btVector3& v : {a, b, c}) {
                indices.push_back(static_cast<int>(coords.size() / 3));
                coords.insert(coords.end(), {v.x(), v.y(), v.z()});
            }
        };
        const auto corner = [](float x, float z) { return btVector3(x, Height(x, z), z); };
        for (int z = -6; z < 6; ++z) {
            for (int x = -6; x < 6; ++x) {
                const float x0 = 3.0f * float(x);
                const float z0 = 3.0f * float(z);
                add(corner(x0, z0), corner(x0, z0 + 3), corner(x0 + 3, z0 + 3));
                add(corner(x0, z0), corner(x0 + 3, z0 + 3), corner(x0 + 3, z0));
            }
        }
        for (int i = 0; i < 6; ++i) {
            const float z0 = -9.0f + 3.0f * float(i);
            const auto edge = [&](float x, float z) { return btVector3(x, Height(x, z) + 0.05f, z); };
            add(edge(-18, z0), edge(-18, z0 + 3), edge(18, z0 + 3));
            add(edge(-18, z0), edge(18, z0 + 3), edge(18, z0));
        }
        // A flat pad beside the field.
        add({20, PadHeight, -6}, {20, PadHeight, 6}, {30, PadHeight, 6});
        add({20, PadHeight, -6}, {30, PadHeight, 6}, {30, PadHeight, -6});
        ours = std::make_unique<TriangleMeshShape>(coords, indices);
        array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                             3 * sizeof(int), static_cast<int>(coords.size() / 3),
                                                             coords.data(), 3 * sizeof(float));
        bullets = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    }
};

// A collision world of the ground and one convex body, with the contact test of this system or Bullet's own.
struct World {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btCollisionObject ground;
    btCollisionObject body;

    World(bool ours, btCollisionShape& groundShape, const btTransform& groundPlace, btCollisionShape& bodyShape) {
        if (ours) {
            ConvexMeshContact::Register(dispatcher);
            CompoundMeshContact::Register(dispatcher);
        }
        ground.setCollisionShape(&groundShape);
        ground.setWorldTransform(groundPlace);
        world.addCollisionObject(&ground);
        body.setCollisionShape(&bodyShape);
        body.setCollisionFlags(0);
        world.addCollisionObject(&body);
    }
};

// The contact points of every manifold, to the bit.
std::vector<unsigned char> Contacts(btCollisionDispatcher& dispatcher) {
    std::vector<unsigned char> bytes;
    const auto put = [&](const void* data, std::size_t size) {
        const auto* begin = static_cast<const unsigned char*>(data);
        bytes.insert(bytes.end(), begin, begin + size);
    };
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold.getNumContacts();
        put(&count, sizeof count);
        for (int c = 0; c < count; ++c) {
            const btManifoldPoint& point = manifold.getContactPoint(c);
            put(point.m_localPointA.m_floats, 3 * sizeof(btScalar));
            put(point.m_localPointB.m_floats, 3 * sizeof(btScalar));
            put(point.m_positionWorldOnA.m_floats, 3 * sizeof(btScalar));
            put(point.m_positionWorldOnB.m_floats, 3 * sizeof(btScalar));
            put(point.m_normalWorldOnB.m_floats, 3 * sizeof(btScalar));
            put(&point.m_distance1, sizeof point.m_distance1);
            put(&point.m_partId0, sizeof point.m_partId0);
            put(&point.m_index0, sizeof point.m_index0);
            put(&point.m_partId1, sizeof point.m_partId1);
            put(&point.m_index1, sizeof point.m_index1);
            put(&point.m_lifeTime, sizeof point.m_lifeTime);
        }
    }
    return bytes;
}

struct Body {
    std::string name;
    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> children;
};

// A capsule, a sphere, a box, and a car's compound of a long capsule and a box on top, with Bullet's tree of its
// children and without, as the rigid bodies make theirs.
std::vector<Body> Bodies() {
    std::vector<Body> bodies;
    bodies.push_back({"capsule", std::make_unique<btCapsuleShapeZ>(0.45f, 2.6f), {}});
    bodies.push_back({"sphere", std::make_unique<btSphereShape>(0.6f), {}});
    bodies.push_back({"box", std::make_unique<btBoxShape>(btVector3(0.9f, 0.3f, 1.8f)), {}});
    for (const bool tree : {true, false}) {
        Body car{tree ? "car" : "car without a tree", std::make_unique<btCompoundShape>(tree), {}};
        car.children.push_back(std::make_unique<btCapsuleShapeZ>(0.4f, 3.0f));
        car.children.push_back(std::make_unique<btBoxShape>(btVector3(0.7f, 0.25f, 1.2f)));
        auto& compound = static_cast<btCompoundShape&>(*car.shape);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.1f, 0)), car.children[0].get());
        compound.addChildShape(btTransform(btQuaternion(0.05f, 0, 0), btVector3(0, 0.6f, -0.3f)),
                               car.children[1].get());
        bodies.push_back(std::move(car));
    }
    return bodies;
}

// Over the ground standing at the origin and standing turned far out, bodies of each kind go from pose to pose close
// above the ground, touching it and sunk into it, leaning and turned every way: every contact point of the test of
// this system is Bullet's own, to the bit, step after step as the manifolds keep their points.
TEST(ConvexMeshContactTest, ContactsAreBulletsOwn) {
    const Ground ground;
    const std::vector<btTransform> groundPlaces{
        btTransform::getIdentity(),
        btTransform(btQuaternion(btVector3(0.1f, 1, 0.05f).normalized(), 0.6f), btVector3(412.5f, -31.25f, -287.0f))};
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const btTransform& groundPlace : groundPlaces) {
        for (Body& body : Bodies()) {
            World ours(true, *ground.ours, groundPlace, *body.shape);
            World bullets(false, *ground.bullets, groundPlace, *body.shape);
            std::size_t touching = 0;
            for (int step = 0; step < 400; ++step) {
                const float x = 30.0f * unit(random) - 15.0f;
                const float z = 30.0f * unit(random) - 15.0f;
                // Mostly a few centimetres to a few decimetres clear of the ground, as a car's body rides.
                const float clearance = 0.8f * std::pow(unit(random), 3.0f) - 0.08f;
                const float lean = step % 5 == 0 ? 3.0f : 0.15f;
                const btQuaternion turn(6.3f * unit(random), lean * (unit(random) - 0.5f),
                                        lean * (unit(random) - 0.5f));
                const btTransform local(turn, btVector3(x, Height(x, z) + 0.5f + clearance, z));
                for (World* world : {&ours, &bullets}) {
                    world->body.setWorldTransform(groundPlace * local);
                    world->world.performDiscreteCollisionDetection();
                }
                const std::vector<unsigned char> expected = Contacts(bullets.dispatcher);
                ASSERT_TRUE(Contacts(ours.dispatcher) == expected) << body.name << ", step " << step;
                touching += expected.size() > sizeof(int) * std::size_t(bullets.dispatcher.getNumManifolds()) ? 1 : 0;
            }
            EXPECT_GT(touching, 40u) << body.name << ": the bodies met the ground";
        }
    }
}

// Bodies of each kind glide over the ground a few centimetres to a few decimetres a step, turning and leaning, rising
// clear of it and sinking into it again, while the ground's grid keeps the triangles around each: every contact point
// is that of Bullet's own test against Bullet's own mesh, to the bit, step after step, also as points age and leave
// the manifolds while the body is clear of every triangle.
TEST(ConvexMeshContactTest, GlidingBodiesMeetTheGroundAsInBullet) {
    const Ground ground;
    const std::vector<btTransform> groundPlaces{
        btTransform::getIdentity(),
        btTransform(btQuaternion(btVector3(0.1f, 1, 0.05f).normalized(), 0.6f), btVector3(412.5f, -31.25f, -287.0f))};
    for (const btTransform& groundPlace : groundPlaces) {
        for (Body& body : Bodies()) {
            World ours(true, *ground.ours, groundPlace, *body.shape);
            World bullets(false, *ground.bullets, groundPlace, *body.shape);
            std::size_t touching = 0;
            std::size_t clear = 0;
            float x = -12.0f;
            float z = -10.0f;
            float heading = 0.4f;
            for (int step = 0; step < 3000; ++step) {
                const float time = float(step);
                btTransform local;
                if (step < 1500) {
                    const float speed = 0.05f + 0.3f * (0.5f + 0.5f * std::sin(0.011f * time));
                    heading += 0.04f * std::sin(0.023f * time);
                    x += speed * std::cos(heading);
                    z += speed * std::sin(heading);
                    if (std::abs(x) > 14.0f || std::abs(z) > 14.0f) {
                        heading += 3.1f;
                        x = std::clamp(x, -14.0f, 14.0f);
                        z = std::clamp(z, -14.0f, 14.0f);
                    }
                    // From a few centimetres sunk in to half a metre clear.
                    const float clearance = 0.3f * std::sin(0.017f * time) + 0.2f;
                    const btQuaternion turn(-heading, 0.08f * std::sin(0.05f * time), 0.06f * std::cos(0.04f * time));
                    local = btTransform(turn, btVector3(x, Height(x, z) + 0.5f + clearance, z));
                } else {
                    // Over the flat pad, rising and sinking and drifting a millimetre or two a step, so that
                    // points stay in the manifolds while the body's box is clear of the pad's.
                    const float clearance = 0.25f * std::sin(0.004f * time);
                    const btQuaternion turn(0.3f * std::sin(0.0005f * time), 0.004f * std::sin(0.003f * time), 0);
                    local = btTransform(turn, btVector3(25.0f + 2.0f * std::sin(0.0007f * time),
                                                        PadHeight + 0.5f + clearance, 2.0f * std::cos(0.0009f * time)));
                }
                for (World* world : {&ours, &bullets}) {
                    world->body.setWorldTransform(groundPlace * local);
                    world->world.performDiscreteCollisionDetection();
                }
                const std::vector<unsigned char> expected = Contacts(bullets.dispatcher);
                ASSERT_TRUE(Contacts(ours.dispatcher) == expected) << body.name << ", step " << step;
                const bool any = expected.size() > sizeof(int) * std::size_t(bullets.dispatcher.getNumManifolds());
                touching += any ? 1 : 0;
                clear += any ? 0 : 1;
            }
            EXPECT_GT(touching, 600u) << body.name << ": the body met the ground";
            EXPECT_GT(clear, 600u) << body.name << ": the body rose clear of the ground";
        }
    }
}

} // namespace
} // namespace physics_test
