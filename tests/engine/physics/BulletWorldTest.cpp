#include "engine/physics/BulletWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <type_traits>
#include <utility>

namespace {

using engine::bullet::BulletWorld;

constexpr btScalar Step = 1.0f / 50.0f;

// Bullet's parts around a world of the given kind, as the engine puts them together.
template <typename World> struct WorldParts {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{dispatcher, broadphase, solver, configuration};
};

// A ball at the origin and a static box away from it, stepped once so that every box is as the engine left it.
struct Scene : WorldParts<BulletWorld> {
    Scene() {
        world.setForceUpdateAllAabbs(false);
        world.setGravity(btVector3(0, 0, 0));
        box.setCollisionShape(&smallBox);
        box.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(10, 0, 0)));
        world.addCollisionObject(&box);
        world.addRigidBody(&ball);
        world.Step(Step);
    }
    ~Scene() {
        world.removeRigidBody(&ball);
        world.removeCollisionObject(&box);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int Contacts() const {
        int contacts = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            contacts += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        }
        return contacts;
    }

    const btTransform onTheBall{btQuaternion::getIdentity(), btVector3(0.5f, 0, 0)};
    btBoxShape smallBox{btVector3(0.25f, 0.25f, 0.25f)};
    btBoxShape largeBox{btVector3(12, 2, 2)};
    btSphereShape ballShape{0.5f};
    btRigidBody ball{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, btVector3(1, 1, 1))};
    btCollisionObject box;
};

// What is done to the box between two steps, and whether the second step must find it touching the ball: the step
// skips Bullet's own update only of boxes the engine brought up to date, however the box was changed.
struct ChangeCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool touches;

    friend void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }
};

class BulletWorldTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(BulletWorldTest, TheStepMeetsTheStaticObjectAsItNowIs) {
    Scene scene;
    GetParam().change(scene);
    scene.world.Step(Step);
    EXPECT_EQ(scene.Contacts() > 0, GetParam().touches) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BulletWorldTest,
    testing::Values(ChangeCase{"left alone", [](Scene&) {}, false},
                    ChangeCase{"moved without its box", [](Scene& s) { s.box.setWorldTransform(s.onTheBall); }, true},
                    ChangeCase{"moved with its box",
                               [](Scene& s) {
                                   s.box.setWorldTransform(s.onTheBall);
                                   s.world.UpdateBounds(s.box);
                               },
                               true},
                    ChangeCase{"slept into the fixed tree, woken, moved",
                               [](Scene& s) {
                                   s.box.forceActivationState(ISLAND_SLEEPING);
                                   for (int step = 0; step < 3; ++step) {
                                       s.world.Step(Step);
                                   }
                                   s.box.forceActivationState(ACTIVE_TAG);
                                   s.world.Step(Step);
                                   s.box.setWorldTransform(s.onTheBall);
                               },
                               true},
                    ChangeCase{"grown in place", [](Scene& s) { s.box.setCollisionShape(&s.largeBox); }, true},
                    ChangeCase{"put back into the world",
                               [](Scene& s) {
                                   s.world.removeCollisionObject(&s.box);
                                   s.box.setWorldTransform(s.onTheBall);
                                   s.world.addCollisionObject(&s.box);
                               },
                               true}));

// A small ball shot at a thin wall, fast enough to cross it within one step, in a world of either kind.
template <typename World> struct ShotAtAWall : WorldParts<World> {
    explicit ShotAtAWall(btScalar motionThreshold) {
        this->world.setGravity(btVector3(0, 0, 0));
        wall.setCollisionShape(&wallShape);
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, 0, 0)));
        this->world.addCollisionObject(&wall);
        ball.setLinearVelocity(btVector3(400, 0, 0));
        ball.setCcdMotionThreshold(motionThreshold);
        ball.setCcdSweptSphereRadius(0.1f);
        this->world.addRigidBody(&ball);
    }
    ~ShotAtAWall() {
        this->world.removeRigidBody(&ball);
        this->world.removeCollisionObject(&wall);
    }
    ShotAtAWall(const ShotAtAWall&) = delete;
    ShotAtAWall& operator=(const ShotAtAWall&) = delete;

    btVector3 After(int steps) {
        for (int step = 0; step < steps; ++step) {
            if constexpr (std::is_same_v<World, BulletWorld>) {
                this->world.Step(Step);
            } else {
                this->world.stepSimulation(Step, 0, Step);
            }
        }
        return ball.getWorldTransform().getOrigin();
    }

    btBoxShape wallShape{btVector3(0.05f, 2, 2)};
    btSphereShape ballShape{0.1f};
    btRigidBody ball{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, btVector3(1, 1, 1))};
    btCollisionObject wall;
};

// Bullet's own world, built as the engine's is.
struct PlainWorld : btDiscreteDynamicsWorld {
    PlainWorld(btCollisionDispatcher& dispatcher, btDbvtBroadphase& broadphase, btConstraintSolver& solver,
               btCollisionConfiguration& configuration)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration) {}
};

// Bullet stops the ball at the wall only when it has a motion threshold; either way the engine's world moves it to
// the same bits as Bullet's.
TEST(BulletWorldPredictionTest, AFastBodyMovesAsInBulletsOwnWorld) {
    for (const auto& [threshold, stopped] : {std::pair{btScalar(0), false}, std::pair{btScalar(0.05f), true}}) {
        ShotAtAWall<BulletWorld> engine(threshold);
        ShotAtAWall<PlainWorld> bullet(threshold);
        const btVector3 ours = engine.After(3);
        const btVector3 theirs = bullet.After(3);
        EXPECT_EQ(ours.x() < 5, stopped) << "threshold " << threshold << ", ball at " << ours.x();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(ours[axis], theirs[axis]) << "threshold " << threshold << ", axis " << axis;
        }
    }
}

} // namespace
