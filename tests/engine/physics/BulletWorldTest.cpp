/*
 * Checks that the engine's Bullet world gives the results of Bullet's own world even though it
 * updates collision boxes in its own way. One group changes a static box between two steps and
 * asks whether the next step finds the contact. A second makes the same change in an engine world
 * and a plain Bullet world and compares the whole state of their broadphases. The last fires a
 * fast ball at a wall in both worlds and compares where it ends up. The scenes share one set of
 * Bullet parts, and each takes its objects out of the world before they are destroyed.
 */
#include "engine/physics/BulletWorld.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using engine::bullet::BulletWorld;

constexpr btScalar Step = 1.0f / 50.0f;

// Bullet's parts around a world of the given kind, as the engine puts them together.
template <typename World> struct WorldParts {
    // The order of these members matters: the dispatcher needs the configuration, and the world
    // needs all four others. Destruction runs the other way, so the world goes first.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{dispatcher, broadphase, solver, configuration};
};

// A ball at the origin and a static box away from it, stepped once so that every box is as the engine left it.
struct Scene : WorldParts<BulletWorld> {
    Scene() {
        // With this off, Bullet refreshes the boxes of active objects only, so a sleeping object
        // keeps its old box.
        world.setForceUpdateAllAabbs(false);
        // Without gravity the ball stays at the origin, so a contact depends only on what was done
        // to the box.
        world.setGravity(btVector3(0, 0, 0));
        box.setCollisionShape(&smallBox);
        // The box reaches from 9.75 to 10.25 and the ball only to 0.5, so they start 9.25 apart.
        box.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(10, 0, 0)));
        world.addCollisionObject(&box);
        world.addRigidBody(&ball);
        world.Step(Step);
    }
    // The ball and the box are members of this struct and die before the base that holds the
    // world, so they must be taken out first or the world would keep dangling pointers.
    ~Scene() {
        world.removeRigidBody(&ball);
        world.removeCollisionObject(&box);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Counts contact points and not manifolds, because Bullet can keep a manifold for two objects
    // whose boxes overlap while the shapes do not touch.
    int Contacts() const {
        int contacts = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            contacts += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
        }
        return contacts;
    }

    // Puts the small box between 0.25 and 0.75 on x, across the ball's surface at 0.5.
    const btTransform onTheBall{btQuaternion::getIdentity(), btVector3(0.5f, 0, 0)};
    btBoxShape smallBox{btVector3(0.25f, 0.25f, 0.25f)};
    // Around its unchanged place at x = 10 this shape reaches from -2 to 22 and so covers the
    // ball. Only the shape changes in that case, so watching the transform alone would miss it.
    btBoxShape largeBox{btVector3(12, 2, 2)};
    // The shapes come before the bodies because the bodies hold plain pointers to them.
    btSphereShape ballShape{0.5f};
    // Without a motion state the body starts at the identity transform, which puts it at the
    // origin.
    btRigidBody ball{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &ballShape, btVector3(1, 1, 1))};
    btCollisionObject box;
};

// What is done to the box between two steps, and whether the second step must find it touching the ball: the step
// skips Bullet's own update only of boxes the engine brought up to date, however the box was changed.
struct ChangeCase {
    const char* name;
    std::function<void(Scene&)> change;
    bool touches;

    // Makes the test framework show the case by name instead of dumping its bytes.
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
                                   // The box is brought up to date here by hand, so the step may
                                   // skip it and must still find the contact.
                                   s.world.UpdateBounds(s.box);
                               },
                               true},
                    ChangeCase{"slept into the fixed tree, woken, moved",
                               [](Scene& s) {
                                   s.box.forceActivationState(ISLAND_SLEEPING);
                                   // Bullet's broadphase moves a leaf to its fixed tree once it
                                   // has gone a few steps without an update. Sleep holds the
                                   // updates back, and three steps are enough for the move.
                                   for (int step = 0; step < 3; ++step) {
                                       s.world.Step(Step);
                                   }
                                   s.box.forceActivationState(ACTIVE_TAG);
                                   // One step passes between waking and moving, so the move has to
                                   // be noticed for itself and not as a side effect of waking up.
                                   s.world.Step(Step);
                                   s.box.setWorldTransform(s.onTheBall);
                               },
                               true},
                    ChangeCase{"grown in place", [](Scene& s) { s.box.setCollisionShape(&s.largeBox); }, true},
                    ChangeCase{"put back into the world",
                               [](Scene& s) {
                                   // Removal destroys the broadphase proxy and adding makes a new
                                   // one, so nothing remembered about the old box may be reused.
                                   s.world.removeCollisionObject(&s.box);
                                   s.box.setWorldTransform(s.onTheBall);
                                   s.world.addCollisionObject(&s.box);
                               },
                               true}));

// A car-like body (a compound of two boxes), a kinematic ball and a static box near them, the body moved once so that
// its leaf is wider than its box, in a world whose boxes are updated one way or the other.
template <typename World> struct Placed : WorldParts<World> {
    Placed() {
        this->world.setGravity(btVector3(0, 0, 0));
        // The children go in before the body joins the world, so its first box already covers
        // both.
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.2f, 0.3f)), &hull);
        compound.addChildShape(btTransform(btQuaternion(0.1f, 0.2f, 0.3f), btVector3(0, -0.1f, -0.4f)), &skirt);
        wall.setCollisionShape(&wallShape);
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(3, 0, 0)));
        this->world.addCollisionObject(&wall);
        this->world.addRigidBody(&body);
        ball.setCollisionFlags(ball.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        this->world.addRigidBody(&ball);
        Place(btTransform(btQuaternion(0.3f, 0.1f, 0), btVector3(0.3f, 0, 0)));
    }
    ~Placed() {
        this->world.removeRigidBody(&ball);
        this->world.removeRigidBody(&body);
        this->world.removeCollisionObject(&wall);
    }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

    // The choice is made at compile time because the plain world has no UpdateBounds, and an
    // ordinary if would not compile for it.
    void Update(btCollisionObject& object) {
        if constexpr (std::is_same_v<World, BulletWorld>) {
            this->world.UpdateBounds(object);
        } else {
            this->world.updateSingleAabb(&object);
        }
    }
    void Place(const btTransform& where) {
        // For a dynamic body this sets the interpolation transform along with the world transform,
        // so both agree before the box is updated.
        body.setCenterOfMassTransform(where);
        Update(body);
    }

    btBoxShape hull{btVector3(0.8f, 0.3f, 1.9f)};
    btBoxShape skirt{btVector3(0.7f, 0.1f, 1.2f)};
    btCompoundShape compound{false};
    btRigidBody body{btRigidBody::btRigidBodyConstructionInfo(1, nullptr, &compound, btVector3(1, 1, 1))};
    btSphereShape ballShape{0.4f};
    // A mass of zero means that forces do not move it.
    btRigidBody ball{btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &ballShape)};
    btBoxShape wallShape{btVector3(0.1f, 2, 2)};
    btCollisionObject wall;
};

// Bullet's own world, built as the engine's is.
struct PlainWorld : btDiscreteDynamicsWorld {
    // Takes the same references as the engine's world, so WorldParts can build either kind with
    // one initialiser.
    PlainWorld(btCollisionDispatcher& dispatcher, btDbvtBroadphase& broadphase, btConstraintSolver& solver,
               btCollisionConfiguration& configuration)
        : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration) {}
};

// Where each object's proxy stands in the broadphase: its box, its leaf's, its stage and its place in the stage's
// list; and the broadphase's counts.
template <typename World> std::vector<std::string> BroadphaseOf(WorldParts<World>& parts) {
    std::vector<std::string> lines;
    const btDbvtBroadphase& broadphase = parts.broadphase;
    // Writes each float as the integer with the same bits, so a difference in the last bit or in
    // the sign of a zero shows up in the text.
    const auto text = [](const btVector3& v) {
        return std::to_string(std::bit_cast<std::uint32_t>(v.x())) + " " +
               std::to_string(std::bit_cast<std::uint32_t>(v.y())) + " " +
               std::to_string(std::bit_cast<std::uint32_t>(v.z()));
    };
    for (int i = 0; i < parts.world.getNumCollisionObjects(); ++i) {
        // The cast holds because the handle was made by this broadphase, which creates btDbvtProxy
        // objects.
        const auto* proxy =
            static_cast<const btDbvtProxy*>(parts.world.getCollisionObjectArray()[i]->getBroadphaseHandle());
        int place = 0;
        // Follows the next links from the head of the stage's list. Bullet inserts at the head, so
        // the place reflects the order in which proxies were last filed, and the object filed last
        // is at 0.
        for (const btDbvtProxy* p = broadphase.m_stageRoots[proxy->stage]; p != proxy; p = p->links[1]) {
            ++place;
        }
        lines.push_back("object " + std::to_string(i) + ": box " + text(proxy->m_aabbMin) + " / " +
                        text(proxy->m_aabbMax) + ", leaf " + text(proxy->leaf->volume.Mins()) + " / " +
                        text(proxy->leaf->volume.Maxs()) + ", stage " + std::to_string(proxy->stage) + " place " +
                        std::to_string(place));
    }
    btVector3 min, max;
    broadphase.getBroadphaseAabb(min, max);
    lines.push_back("all: " + text(min) + " / " + text(max) + ", updates " + std::to_string(broadphase.m_updates_call) +
                    " done " + std::to_string(broadphase.m_updates_done) + ", new pairs " +
                    std::to_string(broadphase.m_newpairs) + ", pairs " +
                    std::to_string(broadphase.m_paircache->getNumOverlappingPairs()));
    return lines;
}

// A change between two box updates, made alike in both worlds.
struct BoxCase {
    const char* name;
    std::function<void(btRigidBody& body, btRigidBody& ball, btCollisionObject& wall)> change;

    friend void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }
};

class BulletWorldBoxTest : public testing::TestWithParam<BoxCase> {};

// The engine's update of an object's box leaves the broadphase as Bullet's own does, to the bit.
TEST_P(BulletWorldBoxTest, TheBoxUpdateIsBulletsOwn) {
    Placed<BulletWorld> engine;
    Placed<PlainWorld> bullet;
    // The comparison after the change means something only if both worlds start out the same.
    ASSERT_EQ(BroadphaseOf(engine), BroadphaseOf(bullet));
    // The second round starts from what the first one left. Relative changes move the object
    // again, while absolute ones repeat the same place, which tests an update with nothing new in
    // it.
    for (int round = 0; round < 2; ++round) {
        GetParam().change(engine.body, engine.ball, engine.wall);
        GetParam().change(bullet.body, bullet.ball, bullet.wall);
        // Both worlds update the objects in the same order, since the order within the stage lists
        // depends on it.
        for (btCollisionObject* object : {static_cast<btCollisionObject*>(&engine.body),
                                          static_cast<btCollisionObject*>(&engine.ball), &engine.wall}) {
            engine.Update(*object);
        }
        for (btCollisionObject* object : {static_cast<btCollisionObject*>(&bullet.body),
                                          static_cast<btCollisionObject*>(&bullet.ball), &bullet.wall}) {
            bullet.Update(*object);
        }
        EXPECT_EQ(BroadphaseOf(engine), BroadphaseOf(bullet)) << "round " << round;
        // Bullet can switch off an object whose box has grown too large, so the activation state
        // has to agree as well as the boxes.
        EXPECT_EQ(engine.body.getActivationState(), bullet.body.getActivationState());
    }
}

// Returns a copy of the object's transform moved by the given offset, with the rotation kept; the
// object itself does not change.
btTransform Shifted(const btCollisionObject& object, const btVector3& by) {
    btTransform where = object.getWorldTransform();
    where.setOrigin(where.getOrigin() + by);
    return where;
}

// Changes the world transform alone. Unlike setCenterOfMassTransform it leaves a body's
// interpolation transform behind, so the two no longer agree.
void Nudge(btCollisionObject& object, const btVector3& by) {
    object.setWorldTransform(Shifted(object, by));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BulletWorldBoxTest,
    testing::Values(BoxCase{"left alone", [](btRigidBody&, btRigidBody&, btCollisionObject&) {}},
                    BoxCase{"placed a millimetre on",
                            [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                // A millimetre is less than the extra room in the leaf, so the
                                // tree can keep the leaf as it is while the proxy's own box still
                                // changes.
                                body.setCenterOfMassTransform(Shifted(body, btVector3(0.001f, 0, -0.001f)));
                            }},
                    BoxCase{"placed out of its leaf",
                            [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                // This shift is larger than that extra room, so the leaf itself
                                // has to be refitted.
                                body.setCenterOfMassTransform(Shifted(body, btVector3(0.4f, 0.1f, 0)));
                            }},
                    BoxCase{"placed far away",
                            [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                // The new box no longer overlaps the old leaf, a case Bullet
                                // handles as a jump and not as a movement.
                                body.setCenterOfMassTransform(
                                    btTransform(btQuaternion(1, 0, 0), btVector3(40, 5, -30)));
                            }},
                    BoxCase{"turned in place",
                            [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                btTransform where = body.getWorldTransform();
                                where.setRotation(where.getRotation() * btQuaternion(btVector3(0, 1, 0), 0.01f));
                                body.setCenterOfMassTransform(where);
                            }},
                    BoxCase{"predicted elsewhere",
                            [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                // With continuous collision on, Bullet's box for a dynamic body
                                // also covers its interpolation transform, so the box must grow
                                // although the body has not moved.
                                body.setInterpolationWorldTransform(Shifted(body, btVector3(0.02f, 0, 0.3f)));
                            }},
                    BoxCase{"predicted a sign of zero apart",
                            [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                btTransform where(btMatrix3x3::getIdentity(), btVector3(0.5f, 0, 0));
                                body.setCenterOfMassTransform(where);
                                where.setOrigin(btVector3(0.5f, -0.0f, 0));
                                // Has to follow setCenterOfMassTransform, which would overwrite
                                // it. The two transforms now compare as equal, since 0 == -0, but
                                // differ in their bits.
                                body.setInterpolationWorldTransform(where);
                            }},
                    BoxCase{"moved without a word", [](btRigidBody& body, btRigidBody&,
                                                       btCollisionObject&) { Nudge(body, btVector3(0, 0.01f, 0)); }},
                    BoxCase{"all three moved",
                            [](btRigidBody& body, btRigidBody& ball, btCollisionObject& wall) {
                                // The three objects change together, so each update has to act on
                                // its own object and leave the others for their turn.
                                Nudge(body, btVector3(0.03f, 0, 0));
                                Nudge(ball, btVector3(0, 0.02f, 0));
                                Nudge(wall, btVector3(-0.01f, 0, 0));
                            }},
                    BoxCase{"placed beyond the world", [](btRigidBody& body, btRigidBody&, btCollisionObject&) {
                                // Floats near 1e19 are about 1e12 apart, so the body's size is
                                // lost in rounding and the lower and upper x of its box come out
                                // the same.
                                body.setCenterOfMassTransform(
                                    btTransform(btQuaternion::getIdentity(), btVector3(1e19f, 0, 0)));
                            }}));

// A small ball shot at a thin wall, fast enough to cross it within one step, in a world of either kind.
template <typename World> struct ShotAtAWall : WorldParts<World> {
    explicit ShotAtAWall(btScalar motionThreshold) {
        this->world.setGravity(btVector3(0, 0, 0));
        wall.setCollisionShape(&wallShape);
        wall.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(5, 0, 0)));
        this->world.addCollisionObject(&wall);
        // At 0.02 seconds a step the ball covers 8 units, from 0 to 8, while the wall fills only
        // 4.95 to 5.05. The ball therefore never stands inside the wall at the end of a step.
        ball.setLinearVelocity(btVector3(400, 0, 0));
        // Bullet sweeps a body along its path when the threshold is not zero and the motion
        // exceeds it. Here 8 is far above 0.05, while a threshold of 0 turns the sweep off.
        ball.setCcdMotionThreshold(motionThreshold);
        ball.setCcdSweptSphereRadius(0.1f);
        this->world.addRigidBody(&ball);
    }
    // The ball and the wall are destroyed before the base's world, so they leave it here, as in
    // Scene.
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
                // Zero substeps make Bullet take one step of exactly the time given, without
                // saving up remainders, so that it matches one engine step.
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

// Bullet stops the ball at the wall only when it has a motion threshold; either way the engine's world moves it to
// the same bits as Bullet's.
TEST(BulletWorldPredictionTest, AFastBodyMovesAsInBulletsOwnWorld) {
    // Pairs each threshold with whether the ball should be held at the wall.
    for (const auto& [threshold, stopped] : {std::pair{btScalar(0), false}, std::pair{btScalar(0.05f), true}}) {
        ShotAtAWall<BulletWorld> engine(threshold);
        ShotAtAWall<PlainWorld> bullet(threshold);
        const btVector3 ours = engine.After(3);
        const btVector3 theirs = bullet.After(3);
        // Left to fly, the ball would be near x = 24 after three steps; when stopped it has to be
        // short of the wall's centre at 5.
        EXPECT_EQ(ours.x() < 5, stopped) << "threshold " << threshold << ", ball at " << ours.x();
        // Goes over the three axes only, because btVector3 also stores a fourth component that is
        // not part of the position.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(ours[axis], theirs[axis]) << "threshold " << threshold << ", axis " << axis;
        }
    }
}

} // namespace
