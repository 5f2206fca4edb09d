/*
 * Drops, slides and switches boxes in a physics world and checks which contact and trigger events
 * their objects hear. ContactRecorder sits on an object as a component, notes each event by name
 * and keeps the collision that came with it; the tests run fixed steps and then read the notes.
 * Since the notes are not cleared during a test, each count covers everything since the recorder
 * was added. A callback on the recorder lets tests destroy objects or throw in the middle of an
 * event.
 */
#include "PhysicsFixture.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace physics_test {
namespace {

using engine::Collider;
using engine::Collision;
using engine::Physics;

// Records what its object hears, with the collision of the last event.
class ContactRecorder : public engine::Component, public engine::ICollisionListener, public engine::ITriggerListener {
public:
    std::vector<std::string> events;
    // Overwritten by each event, also by trigger events, which leave an empty collision here.
    Collision last;
    std::function<void(const std::string&)> onEvent;

    void OnCollisionEnter(const Collision& collision) override { Record("enter", collision); }
    void OnCollisionStay(const Collision& collision) override { Record("stay", collision); }
    void OnCollisionExit(const Collision& collision) override { Record("exit", collision); }
    void OnTriggerEnter(Collider& other) override { Record("trigger enter " + other.GetSceneObject().Name(), {}); }
    void OnTriggerExit(Collider& other) override { Record("trigger exit " + other.GetSceneObject().Name(), {}); }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

private:
    // The callback runs last, so the event and its collision are already noted when it throws or
    // destroys the object.
    void Record(const std::string& event, const Collision& collision) {
        events.push_back(event);
        last = collision;
        if (onEvent) {
            onEvent(event);
        }
    }
};

TEST_F(PhysicsTest, ContactsEnterOnceStayEachStepAndExitOnce) {
    SceneObject& ground = Ground();
    ground.SetTag("Road");
    auto& groundEars = ground.AddComponent<ContactRecorder>();
    RigidBody& box = DynamicBox("crate", {0, 1.5f, 0});
    auto& boxEars = box.GetSceneObject().AddComponent<ContactRecorder>();
    // Falls 1 m: it meets the ground at about 4.4 m/s.
    while (boxEars.events.empty()) {
        Steps(1);
    }
    ASSERT_EQ(boxEars.events, std::vector<std::string>{"enter"});
    // A reference to the recorder's field, not a copy: the checks on it must come before the next
    // steps, which overwrite it.
    const Collision& hit = boxEars.last;
    EXPECT_EQ(hit.sceneObject, &ground);
    EXPECT_TRUE(hit.sceneObject->HasTag("Road"));
    EXPECT_EQ(hit.sceneObject->Layer(), 0);
    EXPECT_EQ(hit.collider, ground.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_EQ(hit.thisCollider, box.GetSceneObject().GetComponent<engine::BoxCollider>());
    ASSERT_GT(hit.ContactCount(), 0);
    for (const auto& contact : hit.contacts) {
        ExpectNear(contact.normal, Vector3::Up(), 1e-3f); // from the ground towards the box
        EXPECT_NEAR(contact.point.y, 0.0f, 0.05f);
        EXPECT_LT(contact.separation, engine::PhysicsWorld::ContactOffset);
        EXPECT_EQ(contact.thisCollider, hit.thisCollider);
    }
    // The ground stopped the box: an upward impulse of about its momentum; it came down at the ground.
    EXPECT_GT(hit.impulse.y, 3.0f);
    EXPECT_GT(hit.relativeVelocity.y, 4.0f);
    // The ground hears the same contact from its side.
    ASSERT_EQ(groundEars.events, std::vector<std::string>{"enter"});
    EXPECT_EQ(groundEars.last.sceneObject, &box.GetSceneObject());
    EXPECT_EQ(groundEars.last.rigidBody, &box);
    // Both sides hear one contact, so impulse, relative velocity and normal differ between them in
    // sign only.
    ExpectNear(groundEars.last.impulse, -hit.impulse, 1e-5f);
    ExpectNear(groundEars.last.relativeVelocity, -hit.relativeVelocity, 1e-5f);
    ExpectNear(groundEars.last.contacts.front().normal, Vector3::Down(), 1e-3f);

    Steps(10);
    // One stay for each of the ten steps: the step of the enter brought no stay of its own.
    EXPECT_EQ(boxEars.Count("stay"), 10);
    EXPECT_EQ(boxEars.Count("enter"), 1);
    EXPECT_NEAR(boxEars.last.impulse.y, 9.81f * engine::Time::FixedDeltaTime(), 0.05f); // holding up its weight

    // Lifts the box clear of the ground by hand. The next step reports the exit in place of a
    // stay, which is why the stays still number ten at the end.
    box.SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(boxEars.events.back(), "exit");
    EXPECT_EQ(boxEars.Count("exit"), 1);
    EXPECT_EQ(groundEars.Count("exit"), 1);
    // An exit carries no contact points, so a listener must not read the first one without
    // checking.
    EXPECT_EQ(boxEars.last.ContactCount(), 0);
    Steps(10);
    EXPECT_EQ(boxEars.Count("exit"), 1);
    EXPECT_EQ(boxEars.Count("stay"), 10);
}

TEST_F(PhysicsTest, ABodysObjectHearsTheContactsOfItsChildColliders) {
    Ground();
    SceneObject& car = SceneObject::Create("car");
    car.GetTransform().SetPosition({0, 2, 0});
    SceneObject& shell = SceneObject::Create("shell");
    shell.GetTransform().SetParent(&car.GetTransform());
    auto& collider = shell.AddComponent<engine::BoxCollider>();
    // The body is added after the collider below it in the hierarchy and must still take that
    // collider as its own.
    car.AddComponent<RigidBody>();
    auto& carEars = car.AddComponent<ContactRecorder>();
    auto& shellEars = shell.AddComponent<ContactRecorder>();
    Steps(60);
    ASSERT_EQ(carEars.Count("enter"), 1);
    EXPECT_EQ(shellEars.Count("enter"), 1);
    // The car has no collider itself; the collision names the child's collider as its side of the
    // contact.
    EXPECT_EQ(carEars.last.thisCollider, &collider);
    EXPECT_EQ(carEars.last.sceneObject->Name(), "ground");
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnBothSidesWithoutStoppingAnything) {
    SceneObject& gate = StaticBox("gate", {0, 0, 0}, {1, 4, 4});
    gate.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& gateEars = gate.AddComponent<ContactRecorder>();
    RigidBody& car = FreeBody("car", {-3, 0, 0});
    auto& carEars = car.GetSceneObject().AddComponent<ContactRecorder>();
    car.SetVelocity({10, 0, 0});
    Steps(50);
    // Comparing whole lists also rules out collision events: an enter or stay beside the trigger
    // events would fail.
    EXPECT_EQ(gateEars.events, (std::vector<std::string>{"trigger enter car", "trigger exit car"}));
    EXPECT_EQ(carEars.events, (std::vector<std::string>{"trigger enter gate", "trigger exit gate"}));
    EXPECT_NEAR(car.Velocity().x, 10.0f, 1e-4f);
    // From -3 to 5 is 8 m, or 0.8 s at 10 m/s, which takes the car well beyond the gate.
    EXPECT_GT(car.GetTransform().Position().x, 5.0f);
}

TEST_F(PhysicsTest, ATriggerOnABodyMovesWithIt) {
    StaticBox("wall", {5, 0, 0}, {1, 4, 4});
    RigidBody& car = FreeBody("car", {0, 0, 0});
    // The small box has its face at x = 0.1 and the wall's near face is at 4.5, so the body has
    // 4.4 m to go, or 2.2 s at 2 m/s. The sensor's ball, reaching to 1.5, has only 3 m.
    car.GetSceneObject().GetComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    SceneObject& sensor = SceneObject::Create("sensor");
    sensor.GetTransform().SetParent(&car.GetTransform());
    sensor.GetTransform().SetLocalPosition({1, 0, 0});
    auto& trigger = sensor.AddComponent<engine::SphereCollider>();
    trigger.SetIsTrigger(true);
    // The sensor has no body of its own; its trigger belongs to the body of its parent.
    EXPECT_EQ(trigger.AttachedRigidBody(), &car);
    auto& sensorEars = sensor.AddComponent<ContactRecorder>();
    car.SetVelocity({2, 0, 0});
    Steps(100); // the sensor reaches the wall after 1.5 s, the body itself after 2.2 s
    EXPECT_EQ(sensorEars.events, std::vector<std::string>{"trigger enter wall"});
    ExpectNear(trigger.GetBounds().center, sensor.GetTransform().Position(), 1e-4f);
}

TEST_F(PhysicsTest, TheLayerMatrixLetsLayersPassThrough) {
    constexpr int Car = 8;
    constexpr int Ghost = 11;
    // Another test here ignores the same pair of layers, so this also fails if the matrix carries
    // over between tests.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Car, Ghost));
    Physics::IgnoreLayerCollision(Car, Ghost);
    // Asked in the opposite order from the call above: the setting holds for the pair, whichever
    // layer comes first.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Ghost, Car));
    auto& groundEars = Ground(Ghost).AddComponent<ContactRecorder>();
    RigidBody& ghostly = DynamicBox("ghostly", {0, 2, 0}, 1, Car);
    RigidBody& solid = DynamicBox("solid", {3, 2, 0});
    Steps(100);
    // Far below the ground, so it fell through, while the solid box rests with its centre half its
    // height above the surface.
    EXPECT_LT(ghostly.GetTransform().Position().y, -5.0f);
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_EQ(groundEars.Count("enter"), 1); // the solid one only
    // Queries are not filtered by the matrix.
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, engine::LayerMask::Bit(Ghost)));
}

TEST_F(PhysicsTest, ChangingALayerMidContactEndsTheContact) {
    constexpr int Car = 8;
    constexpr int Ghost = 11;
    Physics::IgnoreLayerCollision(Car, Ghost);
    Ground();
    // Starts with its underside exactly at the ground's surface, so the contact begins without a
    // fall.
    RigidBody& box = DynamicBox("crate", {0, 0.5f, 0});
    auto& ears = box.GetSceneObject().AddComponent<ContactRecorder>();
    Steps(5);
    ASSERT_EQ(ears.Count("enter"), 1);
    // Neither change is enough alone: only with the ground on one layer and the box on the other
    // is the pair ignored.
    SceneObject::Find("ground")->SetLayer(Ghost);
    box.GetSceneObject().SetLayer(Car);
    Steps(2);
    EXPECT_EQ(ears.Count("exit"), 1);
    Steps(30);
    // Below the surface: the contact is not just reported as over, the ground no longer holds the
    // box.
    EXPECT_LT(box.GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, KinematicAndStaticCollidersMakeNoContacts) {
    auto& groundEars = Ground().AddComponent<ContactRecorder>();
    // The platform's underside is 0.1 m deep in the ground, so the silence comes from the kinds of
    // the two, not from a gap.
    RigidBody& platform = DynamicBox("platform", {0, 0.4f, 0});
    platform.SetIsKinematic(true);
    Steps(5);
    EXPECT_TRUE(groundEars.events.empty());
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnce) {
    SceneObject& ground = Ground();
    RigidBody& box = DynamicBox("crate", {0, 0.5f, 0});
    auto& ears = box.GetSceneObject().AddComponent<ContactRecorder>();
    Steps(5);
    ASSERT_EQ(ears.Count("enter"), 1);
    ground.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    // No step runs in between: the exit is heard before SetEnabled returns, and it still names the
    // ground. The steps after it must not report the exit again.
    EXPECT_EQ(ears.events.back(), "exit");
    EXPECT_EQ(ears.last.sceneObject, &ground);
    Steps(5);
    EXPECT_EQ(ears.Count("exit"), 1);
}

TEST_F(PhysicsTest, ListenersMayDestroyObjectsInsideTheirCallbacks) {
    SceneObject& ground = Ground();
    auto& groundEars = ground.AddComponent<ContactRecorder>();
    RigidBody& doomed = DynamicBox("doomed", {0, 1, 0});
    RigidBody& gone = DynamicBox("gone", {3, 1, 0});
    auto& doomedEars = doomed.GetSceneObject().AddComponent<ContactRecorder>();
    auto& goneEars = gone.GetSceneObject().AddComponent<ContactRecorder>();
    // These references turn false once their objects are destroyed, which the checks below rely
    // on.
    engine::Ref<SceneObject> doomedRef = &doomed.GetSceneObject();
    engine::Ref<SceneObject> goneRef = &gone.GetSceneObject();
    // One box asks for its destruction with Destroy, the other with DestroyNow, both from inside
    // their own first event.
    doomedEars.onEvent = [&](const std::string&) { engine::Destroy(&doomed.GetSceneObject()); };
    goneEars.onEvent = [&](const std::string&) { engine::DestroyNow(&gone.GetSceneObject()); };
    Steps(40);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(groundEars.Count("enter"), 2);
    // The ground hears an exit for each box although neither was lifted off: destroying an object
    // ends its contacts.
    EXPECT_EQ(groundEars.Count("exit"), 2);
    Steps(5);
    // Only the ground is left in the world.
    EXPECT_EQ(engine::PhysicsWorld::Instance()->ObjectCount(), 1);
}

TEST_F(PhysicsTest, AFailingListenerDoesNotStopTheOthers) {
    testing_support::LogCapture log;
    auto& groundEars = Ground().AddComponent<ContactRecorder>();
    RigidBody& box = DynamicBox("crate", {0, 1, 0});
    // Throws on every event, the stays included, so the failure repeats while the box lies on the
    // ground. The steps must go on, the ground must hear its enter, and the message must reach the
    // log.
    box.GetSceneObject().AddComponent<ContactRecorder>().onEvent = [](const std::string&) {
        throw std::runtime_error("broken listener");
    };
    Steps(40);
    EXPECT_EQ(groundEars.Count("enter"), 1);
    EXPECT_TRUE(log.Contains("broken listener"));
}

} // namespace
} // namespace physics_test
