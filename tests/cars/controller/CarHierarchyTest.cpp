/*
 * Checks how a CarController finds its parts in a model by node name and prepares them: pivots,
 * centre of mass, rigid body, layers, tags, materials and shadows. Many tests spawn the full
 * template, while two load small Json models with parts left out to pin the fallbacks. Spawning
 * already runs the lookup, so an explicit InitHierarchy in a test is a repeated call, which keeps
 * the parts it has, applies the catalogue car and clears what was attached since. The later tests
 * cover the position the race reads and the height at which a shadow settles.
 */
#include "cars/catalogue/Car.h"
#include "cars/controller/CarTest.h"
#include "cars/modules/Engine.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "engine/core/Json.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/constants/Layers.h"
#include "foundation/constants/Tags.h"
#include "foundation/meshsnapping/MeshSnap.h"
#include "support/LogCapture.h"

#include <functional>
#include <string>
#include <vector>

using engine::Transform;
using engine::Vector3;
using Module::Cars::CarController;

namespace {

class CarHierarchyTest : public cars_test::CarTest {};

// A null part becomes "(none)", so a part that was not found shows up as a readable mismatch
// instead of a crash.
std::string NameOf(const engine::Transform* node) {
    return node ? node->GetSceneObject().Name() : "(none)";
}

// A component is named by the object carrying it, so one picked up from the wrong node shows in
// the comparison.
std::string NameOf(const engine::Component* component) {
    return component ? component->GetSceneObject().Name() : "(none)";
}

TEST_F(CarHierarchyTest, TheTemplateFindsEveryNamedPart) {
    CarController& car = SpawnCar();

    // The lookup is kept as a function and run inside the loop, which lets parts of different
    // types share one table.
    struct Case {
        const char* part;
        std::function<std::string()> found;
        const char* expected;
    };
    // Some parts share a node: the mesh and its transform both sit on {BodyMesh}, while the rigid
    // body and Self are the root and so bear the prefab's name.
    const std::vector<Case> cases = {
        {"BodyMesh", [&] { return NameOf(car.BodyMesh.Get()); }, "{BodyMesh}"},
        {"BodyMeshTransform", [&] { return NameOf(Probe(car).BodyMeshTransform().Get()); }, "{BodyMesh}"},
        {"GlassMesh", [&] { return NameOf(car.GlassMesh.Get()); }, "{Glass}"},
        {"Light", [&] { return NameOf(car.Light.Get()); }, "{Light}"},
        {"FrontLight", [&] { return NameOf(car.FrontLight.Get()); }, "{FrontLight}"},
        {"StopLight", [&] { return NameOf(car.StopLight.Get()); }, "{StopLight}"},
        {"DynamicShadow", [&] { return NameOf(car.DynamicShadow.Get()); }, "{Shadow}"},
        {"AOShadow", [&] { return NameOf(car.AOShadow.Get()); }, "{AO}"},
        {"RoadShadowCam", [&] { return NameOf(car.RoadShadowCam.Get()); }, "{RoadShadowCam}"},
        {"RoughnessPivot", [&] { return NameOf(car.GetRoughnessPivot()); }, "{Roughness}"},
        {"SuspensionPivot", [&] { return NameOf(car.SuspensionPivot.Get()); }, "{Suspension}"},
        {"RallyCameraTarget", [&] { return NameOf(car.RallyCameraTarget.Get()); }, "{Rally_Camera_TPS}"},
        {"DriftCameraTarget", [&] { return NameOf(car.DriftCameraTarget.Get()); }, "{Drift_Camera_TPS}"},
        {"COM", [&] { return NameOf(car.COM.Get()); }, "{COM}"},
        {"ExhaustPivot", [&] { return NameOf(car.ExhaustPivot.Get()); }, "{Exhaust}"},
        {"Exhaust2Pivot", [&] { return NameOf(car.Exhaust2Pivot.Get()); }, "{Exhaust2}"},
        {"DustPivot", [&] { return NameOf(car.DustPivot.Get()); }, "{Dust}"},
        {"BodyPivot", [&] { return NameOf(car.GetBodyPivot()); }, "{Body}"},
        {"UsernamePivot", [&] { return NameOf(car.GetUsernamePivot()); }, "{Username}"},
        {"FpsCameraTarget", [&] { return NameOf(car.FpsCameraTarget.Get()); }, "{Camera_FPS}"},
        {"wheels", [&] { return NameOf(car.wheels.Get()); }, "Wheels"},
        {"carCollider", [&] { return NameOf(Probe(car).carCollider().Get()); }, "{Collider}"},
        {"Rigid", [&] { return NameOf(car.Rigid.Get()); }, "prefab_Car_Template"},
        {"Self", [&] { return NameOf(car.Self()); }, "prefab_Car_Template"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.found(), c.expected) << c.part;
    }
    EXPECT_EQ(Probe(car).carCollider()->Kind(), engine::ColliderKind::Capsule);
    EXPECT_EQ(car.BodyMesh->GetSceneObject().Layer(), Module::Core::Layers::Car());
    EXPECT_EQ(car.GlassMesh->GetSceneObject().Layer(), Module::Core::Layers::Car());
    // The body mesh is 4.2 m long.
    EXPECT_NEAR(car.ExtendSizeZ(), 2.1f, 1e-4f);
}

TEST_F(CarHierarchyTest, WakeUpPlacesThePivotsAndTheCentreOfMass) {
    CarController& car = SpawnCar();

    // The dust pivot has to end up under {PIVOTS}. Its local place there is also remembered in
    // dustPivotOriginalPos, and the two must agree.
    EXPECT_EQ(NameOf(car.DustPivot->Parent()), "{PIVOTS}");
    EXPECT_TRUE(Near(car.DustPivot->LocalPosition(), Vector3(0, 0.19f, 0.6f)));
    EXPECT_TRUE(Near(Probe(car).dustPivotOriginalPos(), Vector3(0, 0.19f, 0.6f)));
    // These pivots start without offset or turn, so whatever is set on them later is the whole
    // displacement.
    for (const Transform* pivot : {car.SuspensionPivot.Get(), car.GetRoughnessPivot()}) {
        EXPECT_TRUE(Near(pivot->LocalPosition(), Vector3::Zero()));
        EXPECT_TRUE(SameRotation(pivot->LocalRotation(), engine::Quaternion::Identity()));
    }
    // The same point is kept twice, as the remembered place of the {COM} node and as the rigid
    // body's centre of mass.
    EXPECT_TRUE(Near(car.COM_OriginalPosition, Vector3(0, 0.35f, 0.05f)));
    EXPECT_TRUE(Near(car.Rigid->CenterOfMass(), Vector3(0, 0.35f, 0.05f)));
    EXPECT_FLOAT_EQ(Probe(car).originalRigidMass(), 1200.0f);
    // A quarter of the car's weight: 1200 * 9.81 * 0.25 is 2943, checked to within 1.
    EXPECT_NEAR(Probe(car).referenceDownforce(), 1200.0f * 9.81f * 0.25f, 1.0f);
}

// Only a controller: every part is missing.
constexpr const char* BareModel = R"({"name": "Bare", "position": [3, 2, 1],
    "components": [{"type": "CarController"}]})";

// The model declares a controller and nothing else, so whatever is found here was supplied by
// default.
TEST_F(CarHierarchyTest, AModelWithoutPartsGetsTheDefaultBodyAndChasesItsRoot) {
    CarController& car = SpawnModel(BareModel);

    // The chase camera still needs something to follow, so this one target falls back to the root;
    // the parts below stay null and have to be checked before use.
    EXPECT_EQ(car.RallyCameraTarget.Get(), car.Self());
    for (const Transform* part : {car.DustPivot.Get(), car.COM.Get(), Probe(car).BodyMeshTransform().Get(),
                                  car.SuspensionPivot.Get(), car.GetUsernamePivot(), car.DriftCameraTarget.Get()}) {
        EXPECT_EQ(part, nullptr);
    }
    EXPECT_FALSE(car.wheels);
    EXPECT_FALSE(Probe(car).carCollider());
    // The model lists no rigid body, so this one was added to the controller's own object, with
    // the values checked below.
    ASSERT_TRUE(car.Rigid);
    EXPECT_EQ(&car.Rigid->GetSceneObject(), &car.GetSceneObject());
    EXPECT_FLOAT_EQ(car.Rigid->Mass(), 1200.0f);
    EXPECT_FLOAT_EQ(car.Rigid->Drag(), 0.03f);
    EXPECT_FLOAT_EQ(car.Rigid->AngularDrag(), 0.0f);
    EXPECT_TRUE(car.Rigid->UseGravity());
    EXPECT_FALSE(car.Rigid->IsKinematic());
    EXPECT_EQ(car.Rigid->GetCollisionDetectionMode(), engine::CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_FLOAT_EQ(car.GetMass(), 1200.0f);
    // Without a body mesh the car is where its root is.
    EXPECT_TRUE(Near(car.GetPosition(), Vector3(3, 2, 1)));
    // With no wheels to ask, the car counts as being on the road surface but not as touching the
    // ground.
    EXPECT_EQ(car.GetRoad(), RoadTag::Road);
    EXPECT_FALSE(car.AnyOnGround());
    EXPECT_EQ(car.GetBodyMaterial(), nullptr);

    // With the rigid body gone, GetMass must still answer 1200 and not follow a null reference.
    car.Rigid = nullptr;
    EXPECT_FLOAT_EQ(car.GetMass(), 1200.0f);
}

TEST_F(CarHierarchyTest, GetPositionIsTheNoseOfTheBodyAtHeightOne) {
    CarController& car = SpawnCar();
    struct Case {
        Vector3 position;
        float yaw;
        Vector3 expected;
    };
    // The nose lies 2.1 ahead of the root along the car's heading. At yaw 90 that is along x, so
    // 10 becomes 12.1; at yaw 180 it is against z, so 3 becomes 0.9. The height is fixed at 1
    // whether the root is at 0.6, 5 or 0.1.
    const Case cases[] = {
        {{0, 0.6f, 0}, 0.0f, {0, 1, 2.1f}},
        {{10, 5, -4}, 90.0f, {12.1f, 1, -4}},
        {{-2, 0.1f, 3}, 180.0f, {-2, 1, 0.9f}},
    };
    for (const Case& c : cases) {
        car.GetTransform().SetPositionAndRotation(c.position, engine::Quaternion::Euler(0, c.yaw, 0));
        EXPECT_TRUE(Near(car.GetPosition(), c.expected, 1e-4f)) << c.yaw;
    }
}

TEST_F(CarHierarchyTest, ASecondCallDoesNotSearchAgainButAppliesTheCatalogueCarAndClearsEffects) {
    CarController& car = SpawnCar();
    // Held from before the rename, to compare the object itself afterwards and not its name.
    Transform* chase = car.RallyCameraTarget.Get();
    // Effects the visuals attached, and a part renamed after the first lookup.
    for (Transform* pivot : {car.ExhaustPivot.Get(), car.DustPivot.Get(), &car.wheels->rl->Self()}) {
        engine::SceneObject::Create("effect").GetTransform().SetParent(pivot);
    }
    // Used just for the failure message, to tell how many children there were before the call.
    const int wheelChildren = car.wheels->rl->Self().ChildCount();
    // A search by name would no longer find this node, so a target that is still the same object
    // shows that the search was not repeated.
    chase->GetSceneObject().SetName("renamed");
    // The centre of mass and the engine's forward weight are put out of place so that the call has
    // something to restore.
    car.COM->SetLocalPosition({0, 0, 1});
    car.engine->forwardWeight = 0.3f;
    Module::Cars::Car catalogueCar;
    catalogueCar.rallyCamPos = {0, 3, -6};
    catalogueCar.driftCamPos = {0, 4, -8};
    catalogueCar.fpsCamPos = {-0.3f, 1.2f, 0.2f};
    // From here the controller has a catalogue car, whose three camera positions must replace the
    // ones the template gave.
    car.Data = &catalogueCar;

    car.InitHierarchy(false);
    // One frame passes before children are counted, so an effect whose removal waits for the end
    // of the frame is gone by then.
    RunFrames(1);

    EXPECT_EQ(car.RallyCameraTarget.Get(), chase);
    EXPECT_TRUE(Near(chase->LocalPosition(), Vector3(0, 3, -6)));
    EXPECT_TRUE(Near(car.DriftCameraTarget->LocalPosition(), Vector3(0, 4, -8)));
    EXPECT_TRUE(Near(car.FpsCameraTarget->LocalPosition(), Vector3(-0.3f, 1.2f, 0.2f)));
    EXPECT_EQ(car.ExhaustPivot->ChildCount(), 0);
    EXPECT_EQ(car.DustPivot->ChildCount(), 0);
    EXPECT_EQ(car.wheels->rl->Self().ChildCount(), 0) << "had " << wheelChildren;
    // The node returns to the position remembered at the first lookup, not to the (0, 0, 1) it was
    // moved to.
    EXPECT_TRUE(Near(car.COM->LocalPosition(), car.COM_OriginalPosition));
    EXPECT_FLOAT_EQ(car.engine->forwardWeight, 0.0f);
}

// Two wheels only: the rear ones are missing.
constexpr const char* TwoWheelModel = R"({"name": "Trike", "components": [{"type": "CarController"}],
    "children": [{"name": "Wheels", "components": [{"type": "Wheels"}],
                  "children": [{"name": "FL", "components": [{"type": "Wheel", "steerable": true}]},
                               {"name": "FR", "components": [{"type": "Wheel", "steerable": true}]}]}]})";

// The front wheels must still be found when the rear ones are absent; the gap is reported in the
// log and the references stay null.
TEST_F(CarHierarchyTest, AMissingRearWheelIsReportedNotUsed) {
    CarController& car = SpawnModel(TwoWheelModel);
    ASSERT_TRUE(car.wheels);
    EXPECT_TRUE(car.wheels->fl && car.wheels->fr);
    EXPECT_FALSE(car.wheels->rl || car.wheels->rr);

    // Capturing begins after the spawn, so the messages have to come from the repeated call
    // itself.
    testing_support::LogCapture log;
    car.InitHierarchy(false);

    EXPECT_TRUE(log.Contains("no rear-left wheel"));
    EXPECT_TRUE(log.Contains("no rear-right wheel"));
}

TEST_F(CarHierarchyTest, PlayerAndRivalTakeTheirLayersAndColliderTags) {
    CarController& car = SpawnCar();
    struct Case {
        bool player;
        int bodyLayer;
        int colliderLayer;
        const char* tag;
    };
    // The player's body and collider sit on two different layers, while a rival has both on the AI
    // layer.
    const Case cases[] = {
        {true, Module::Core::Layers::Car(), Module::Core::Layers::Player(), Module::Core::Tags::Player},
        {false, Module::Core::Layers::AI(), Module::Core::Layers::AI(), Module::Core::Tags::AI},
    };
    // One car plays both roles in turn, so the second round also shows that the player's layers
    // and tag are replaced and do not linger.
    for (const Case& c : cases) {
        car.SetIsPlayer(c.player);
        EXPECT_EQ(car.IsPlayer(), c.player);
        EXPECT_EQ(car.GetSceneObject().Layer(), c.bodyLayer) << c.player;
        EXPECT_EQ(Probe(car).carCollider()->GetSceneObject().Layer(), c.colliderLayer) << c.player;
        EXPECT_EQ(Probe(car).carCollider()->GetSceneObject().Tag(), c.tag) << c.player;
        // Ignoring collisions swaps the collider's layer, and turning it off must bring back the
        // layer of the current role: Player in the first round, AI in the second.
        car.SetIgnoreCollision(true);
        EXPECT_EQ(Probe(car).carCollider()->GetSceneObject().Layer(), Module::Core::Layers::IgnoreCarCollision());
        car.SetIgnoreCollision(false);
        EXPECT_EQ(Probe(car).carCollider()->GetSceneObject().Layer(), c.colliderLayer) << c.player;
    }
}

TEST_F(CarHierarchyTest, MaterialsComeFromTheBodyAndGlassMeshes) {
    CarController& car = SpawnCar();
    // Stops the test on null, because the next line reads the material's name.
    ASSERT_NE(car.GetBodyMaterial(), nullptr);
    EXPECT_EQ(car.GetBodyMaterial()->Name(), "mat_CarTemplate_Body");
    // A mesh not cached yet is looked up by name.
    car.GlassMesh = nullptr;
    ASSERT_NE(car.GetGlassMaterial(), nullptr);
    EXPECT_EQ(car.GetGlassMaterial()->Name(), "mat_CarTemplate_Glass");
}

// The race reads the car's place from the body at rest, so the drawn shake and roll of the body pivots never move it.
TEST_F(CarHierarchyTest, ThePositionIsTheRestingBodysNoseWhateverThePivotsShow) {
    CarController& car = SpawnCar({2, 0.6f, 5});
    const Vector3 resting = car.GetPosition();
    EXPECT_GT(resting.z, 5.0f) << "the nose, ahead of the root";
    EXPECT_FLOAT_EQ(resting.y, 1.0f);
    // Each pivot gets the same tilt, 4 degrees about x and -3 about z, which a position read
    // through the pivots would pick up.
    for (Transform* pivot : {car.GetBodyPivot(), car.SuspensionPivot.Get(), car.GetRoughnessPivot()}) {
        ASSERT_NE(pivot, nullptr);
        pivot->SetLocalEulerAngles({4.0f, 0.0f, -3.0f});
    }
    EXPECT_TRUE(Near(car.GetPosition(), resting));
    // Moving the root by 10 along z moves the position by the same 10, so the reading is steady
    // against the pivots without being frozen.
    car.GetTransform().SetPosition({2, 0.6f, 15});
    EXPECT_TRUE(Near(car.GetPosition(), resting + Vector3(0, 0, 10)));
}

TEST_F(CarHierarchyTest, TheShadowsSnapOntoTheGround) {
    // Resting on its wheels (their springs hold the body at this height), so the shadow stays where it snapped.
    CarController& car = SpawnCar({0, 0.1348f, 0});
    // Gives the shadow time to settle before its height is read.
    RunSeconds(0.2f);
    const auto& vertices = car.AOShadow->GetSceneObject().GetComponent<engine::MeshFilter>()->GetMesh()->Vertices();
    ASSERT_FALSE(vertices.empty());
    // The vertices are in the shadow's local space, so one is taken to world space before its
    // height is compared with the ground's.
    const Transform& shadow = car.AOShadow->GetTransform();
    // The ground's top is at y = 0; the AO shadow keeps 0.03 above it.
    EXPECT_NEAR(shadow.TransformPoint(vertices[0]).y, 0.03f, 1e-3f);
}

} // namespace
