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
    Collision last;
    std::function<void(const std::string&)> onEvent;

    void OnCollisionEnter(const Collision& collision) override { Record("enter", collision); }
    void OnCollisionStay(const Collision& collision) override { Record("stay", collision); }
    void OnCollisionExit(const Collision& collision) override { Record("exit", collision); }
    void OnTriggerEnter(Collider& other) override { Record("trigger enter " + other.GetGameObject().Name(), {}); }
    void OnTriggerExit(Collider& other) override { Record("trigger exit " + other.GetGameObject().Name(), {}); }

    int Count(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }

private:
    void Record(const std::string& event, const Collision& collision) {
        events.push_back(event);
        last = collision;
        if (onEvent) {
            onEvent(event);
        }
    }
};

TEST_F(PhysicsTest, ContactsEnterOnceStayEachStepAndExitOnce) {
    GameObject& ground = Ground();
    ground.SetTag("Road");
    auto& groundEars = ground.AddComponent<ContactRecorder>();
    Rigidbody& box = DynamicBox("crate", {0, 1.5f, 0});
    auto& boxEars = box.GetGameObject().AddComponent<ContactRecorder>();
    // Falls 1 m: it meets the ground at about 4.4 m/s.
    while (boxEars.events.empty()) {
        Steps(1);
    }
    ASSERT_EQ(boxEars.events, std::vector<std::string>{"enter"});
    const Collision& hit = boxEars.last;
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_TRUE(hit.gameObject->CompareTag("Road"));
    EXPECT_EQ(hit.gameObject->Layer(), 0);
    EXPECT_EQ(hit.collider, ground.GetComponent<engine::BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.thisCollider, box.GetGameObject().GetComponent<engine::BoxCollider>());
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
    EXPECT_EQ(groundEars.last.gameObject, &box.GetGameObject());
    EXPECT_EQ(groundEars.last.rigidbody, &box);
    ExpectNear(groundEars.last.impulse, -hit.impulse, 1e-5f);
    ExpectNear(groundEars.last.relativeVelocity, -hit.relativeVelocity, 1e-5f);
    ExpectNear(groundEars.last.contacts.front().normal, Vector3::Down(), 1e-3f);

    Steps(10);
    EXPECT_EQ(boxEars.Count("stay"), 10);
    EXPECT_EQ(boxEars.Count("enter"), 1);
    EXPECT_NEAR(boxEars.last.impulse.y, 9.81f * engine::Time::FixedDeltaTime(), 0.05f); // holding up its weight

    box.SetPosition({0, 5, 0});
    Steps(1);
    EXPECT_EQ(boxEars.events.back(), "exit");
    EXPECT_EQ(boxEars.Count("exit"), 1);
    EXPECT_EQ(groundEars.Count("exit"), 1);
    EXPECT_EQ(boxEars.last.ContactCount(), 0);
    Steps(10);
    EXPECT_EQ(boxEars.Count("exit"), 1);
    EXPECT_EQ(boxEars.Count("stay"), 10);
}

TEST_F(PhysicsTest, ABodysObjectHearsTheContactsOfItsChildColliders) {
    Ground();
    GameObject& car = GameObject::Create("car");
    car.GetTransform().SetPosition({0, 2, 0});
    GameObject& shell = GameObject::Create("shell");
    shell.GetTransform().SetParent(&car.GetTransform());
    auto& collider = shell.AddComponent<engine::BoxCollider>();
    car.AddComponent<Rigidbody>();
    auto& carEars = car.AddComponent<ContactRecorder>();
    auto& shellEars = shell.AddComponent<ContactRecorder>();
    Steps(60);
    ASSERT_EQ(carEars.Count("enter"), 1);
    EXPECT_EQ(shellEars.Count("enter"), 1);
    EXPECT_EQ(carEars.last.thisCollider, &collider);
    EXPECT_EQ(carEars.last.gameObject->Name(), "ground");
}

TEST_F(PhysicsTest, TriggersReportEnterAndExitOnBothSidesWithoutStoppingAnything) {
    GameObject& gate = StaticBox("gate", {0, 0, 0}, {1, 4, 4});
    gate.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& gateEars = gate.AddComponent<ContactRecorder>();
    Rigidbody& car = FreeBody("car", {-3, 0, 0});
    auto& carEars = car.GetGameObject().AddComponent<ContactRecorder>();
    car.SetVelocity({10, 0, 0});
    Steps(50);
    EXPECT_EQ(gateEars.events, (std::vector<std::string>{"trigger enter car", "trigger exit car"}));
    EXPECT_EQ(carEars.events, (std::vector<std::string>{"trigger enter gate", "trigger exit gate"}));
    EXPECT_NEAR(car.Velocity().x, 10.0f, 1e-4f);
    EXPECT_GT(car.GetTransform().Position().x, 5.0f);
}

TEST_F(PhysicsTest, ATriggerOnABodyMovesWithIt) {
    StaticBox("wall", {5, 0, 0}, {1, 4, 4});
    Rigidbody& car = FreeBody("car", {0, 0, 0});
    car.GetGameObject().GetComponent<engine::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    GameObject& sensor = GameObject::Create("sensor");
    sensor.GetTransform().SetParent(&car.GetTransform());
    sensor.GetTransform().SetLocalPosition({1, 0, 0});
    auto& trigger = sensor.AddComponent<engine::SphereCollider>();
    trigger.SetIsTrigger(true);
    EXPECT_EQ(trigger.AttachedRigidbody(), &car);
    auto& sensorEars = sensor.AddComponent<ContactRecorder>();
    car.SetVelocity({2, 0, 0});
    Steps(100); // the sensor reaches the wall after 1.5 s, the body itself after 2.2 s
    EXPECT_EQ(sensorEars.events, std::vector<std::string>{"trigger enter wall"});
    ExpectNear(trigger.GetBounds().center, sensor.GetTransform().Position(), 1e-4f);
}

TEST_F(PhysicsTest, TheLayerMatrixLetsLayersPassThrough) {
    constexpr int Car = 8;
    constexpr int Ghost = 11;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Car, Ghost));
    Physics::IgnoreLayerCollision(Car, Ghost);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Ghost, Car));
    auto& groundEars = Ground(Ghost).AddComponent<ContactRecorder>();
    Rigidbody& ghostly = DynamicBox("ghostly", {0, 2, 0}, 1, Car);
    Rigidbody& solid = DynamicBox("solid", {3, 2, 0});
    Steps(100);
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
    Rigidbody& box = DynamicBox("crate", {0, 0.5f, 0});
    auto& ears = box.GetGameObject().AddComponent<ContactRecorder>();
    Steps(5);
    ASSERT_EQ(ears.Count("enter"), 1);
    GameObject::Find("ground")->SetLayer(Ghost);
    box.GetGameObject().SetLayer(Car);
    Steps(2);
    EXPECT_EQ(ears.Count("exit"), 1);
    Steps(30);
    EXPECT_LT(box.GetTransform().Position().y, 0.0f);
}

TEST_F(PhysicsTest, KinematicAndStaticCollidersMakeNoContacts) {
    auto& groundEars = Ground().AddComponent<ContactRecorder>();
    Rigidbody& platform = DynamicBox("platform", {0, 0.4f, 0});
    platform.SetIsKinematic(true);
    Steps(5);
    EXPECT_TRUE(groundEars.events.empty());
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnce) {
    GameObject& ground = Ground();
    Rigidbody& box = DynamicBox("crate", {0, 0.5f, 0});
    auto& ears = box.GetGameObject().AddComponent<ContactRecorder>();
    Steps(5);
    ASSERT_EQ(ears.Count("enter"), 1);
    ground.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(ears.events.back(), "exit");
    EXPECT_EQ(ears.last.gameObject, &ground);
    Steps(5);
    EXPECT_EQ(ears.Count("exit"), 1);
}

TEST_F(PhysicsTest, ListenersMayDestroyObjectsInsideTheirCallbacks) {
    GameObject& ground = Ground();
    auto& groundEars = ground.AddComponent<ContactRecorder>();
    Rigidbody& doomed = DynamicBox("doomed", {0, 1, 0});
    Rigidbody& gone = DynamicBox("gone", {3, 1, 0});
    auto& doomedEars = doomed.GetGameObject().AddComponent<ContactRecorder>();
    auto& goneEars = gone.GetGameObject().AddComponent<ContactRecorder>();
    engine::Ref<GameObject> doomedRef = &doomed.GetGameObject();
    engine::Ref<GameObject> goneRef = &gone.GetGameObject();
    doomedEars.onEvent = [&](const std::string&) { engine::Destroy(&doomed.GetGameObject()); };
    goneEars.onEvent = [&](const std::string&) { engine::DestroyImmediate(&gone.GetGameObject()); };
    Steps(40);
    EXPECT_FALSE(doomedRef);
    EXPECT_FALSE(goneRef);
    EXPECT_EQ(groundEars.Count("enter"), 2);
    EXPECT_EQ(groundEars.Count("exit"), 2);
    Steps(5);
    EXPECT_EQ(engine::PhysicsWorld::Instance()->ObjectCount(), 1);
}

TEST_F(PhysicsTest, AFailingListenerDoesNotStopTheOthers) {
    testing_support::LogCapture log;
    auto& groundEars = Ground().AddComponent<ContactRecorder>();
    Rigidbody& box = DynamicBox("crate", {0, 1, 0});
    box.GetGameObject().AddComponent<ContactRecorder>().onEvent = [](const std::string&) {
        throw std::runtime_error("broken listener");
    };
    Steps(40);
    EXPECT_EQ(groundEars.Count("enter"), 1);
    EXPECT_TRUE(log.Contains("broken listener"));
}

} // namespace
} // namespace physics_test
