/*
 * Owns the Bullet world and keeps it in step with the scene's colliders and rigid bodies. Bind
 * finds the nearest body above a collider, and Attach makes the collider either a part of that
 * body's shape or, for static colliders and triggers, an object of its own; Unbind undoes both. A
 * step syncs transforms into Bullet, simulates, lets the bodies finish, moves their triggers after
 * them and then deals with contacts. Queries sync as well, held back by a dirty flag so that one
 * stage does not sync for each query. Install makes the single current world and Reset destroys
 * it.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BodyShape.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CompoundMeshContact.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/ConvexMeshContact.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/StaticMeshScene.h"
#include "engine/time/FrameLoop.h"
#include "engine/time/Time.h"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

std::unique_ptr<PhysicsWorld> current;
std::vector<FrameLoop::SubscriptionId> subscriptions;
// Zero while no handler is registered.
std::uint64_t sceneLoadedHandler = 0;

const PhysicsHandle* HandleOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsHandle*>(object->getUserPointer()) : nullptr;
}

// Which broadphase pairs Bullet examines: something must move (a body, or a trigger touched by a body), a body's
// own parts and triggers leave each other alone, and the layers must collide.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const LayerCollisionMatrix& layers) : layers(layers) {}

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
        const PhysicsHandle* a = HandleOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
        const PhysicsHandle* b = HandleOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
        // Two static objects fail here, having no body on either side. The last test drops a body
        // against its own triggers, whose handles name the same body.
        if (!a || !b || (!a->rigidBody && !b->rigidBody) || a->rigidBody == b->rigidBody) {
            return false;
        }
        // Between two solids one must be dynamic: a kinematic body against a static wall is left
        // out. A trigger on either side is enough to keep the pair.
        if (!a->trigger && !b->trigger && !a->dynamic && !b->dynamic) {
            return false;
        }
        return layers.AnyCollide(a->layers, b->layers);
    }

private:
    // Held by reference, so a changed matrix counts for the next pair Bullet asks about. Pairs
    // that already exist are not asked again; SyncTransforms sees to those.
    const LayerCollisionMatrix& layers;
};

// Within a body, each collider keeps its own layer: Bullet asks about every child of a compound shape.
bool ChildShapesCollide(const btCollisionShape* shape0, const btCollisionShape* shape1) {
    const auto* a = static_cast<const Collider*>(shape0->getUserPointer());
    const auto* b = static_cast<const Collider*>(shape1->getUserPointer());
    // A shape that names no collider is let through, which leaves the decision to the broadphase
    // filter.
    if (!current || !a || !b) {
        return true;
    }
    return current->LayerMatrix().Collides(a->GetSceneObject().Layer(), b->GetSceneObject().Layer());
}

// Visits the items in their order when the walk begins, even where a visit adds, removes or reorders items. Most
// items need only a quick look, which changes no list: the rest of the walk is copied, into the kept buffer, only at
// the first item that needs more.
template <typename T, typename Quick, typename Full>
void VisitEach(const std::vector<T*>& items, std::vector<T*>& buffer, Quick quick, Full full) {
    // Quick returns true when the item needs nothing more. From the first item where it returns
    // false, the rest gets only full, without a quick look, so full must cope with items that
    // quick would have passed.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (quick(*items[i])) {
            continue;
        }
        // A walk started by a visit takes its own buffer.
        std::vector<T*> rest = std::exchange(buffer, {});
        // The copy starts with item i itself, whose full visit is still due. It holds plain
        // pointers, so no visit may destroy an item that is still waiting in it.
        rest.assign(items.begin() + static_cast<std::ptrdiff_t>(i), items.end());
        for (T* item : rest) {
            full(*item);
        }
        // Hands the memory back for the next walk.
        buffer = std::move(rest);
        return;
    }
}

} // namespace

// The order of the members matters: world is built from the four before it, filter from layers and
// meshScene from world. They are destroyed in reverse, so the world goes before the parts it
// points to.
struct PhysicsWorld::State {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    bullet::BulletWorld world{dispatcher, broadphase, solver, configuration};
    LayerCollisionMatrix layers;
    PairFilter filter{layers};
    // The layer matrix's generation at the last sync; when it differs, bodies are rebuilt and
    // standalone colliders filtered anew.
    int filteredGeneration = 0;
    std::vector<RigidBody*> bodies;
    // Colliders with a Bullet object of their own: static ones and triggers, also those of bodies.
    // A body's solid parts are not listed here.
    std::vector<Collider*> standalone;
    // Kept for walks over the two lists that may change them.
    std::vector<RigidBody*> bodyWalk;
    std::vector<Collider*> standaloneWalk;
    ContactTracker contacts;
    StaticMeshScene meshScene{world};
    // What CollectRayLayers found, valid while no collider came or went and no object changed its layer.
    std::uint32_t solidRayLayers = 0;
    std::uint32_t triggerRayLayers = 0;
    bool rayLayersKnown = false;
    std::uint64_t rayLayersAtChange = 0;
    bool queriesHitTriggers = true;
    // Starts true so that the first query syncs.
    bool queryDirty = true;
};

// A standalone collider answers for itself and the index is ignored, so callers may pass a
// triangle index for a mesh. Only a body's object needs the index, to pick one of its parts.
Collider* PhysicsHandle::ColliderOf(const btCollisionObject& object, int childIndex) {
    const PhysicsHandle* handle = HandleOf(&object);
    if (!handle) {
        return nullptr;
    }
    return handle->collider    ? handle->collider
           : handle->rigidBody ? handle->rigidBody->ColliderAt(childIndex)
                               : nullptr;
}

void PhysicsWorld::Install() {
    // The old world must be gone before the new one is made: its destructor clears Bullet's global
    // child callbacks, which the new constructor sets.
    Reset();
    current.reset(new PhysicsWorld());
    subscriptions.push_back(FrameLoop::Subscribe(
        FrameStage::Physics, [] { current->Step(Time::FixedDeltaTime()); }, FrameOrder::Default));
    // Transforms may have moved since the last stage: the first query of each stage syncs.
    for (int stage = 0; stage < FrameStageCount; ++stage) {
        subscriptions.push_back(FrameLoop::Subscribe(
            static_cast<FrameStage>(stage), [] { current->state->queryDirty = true; }, FrameOrder::PhysicsSync));
    }
    // A loaded track's meshes go into the ray scene behind the loading screen, not at the race's first ray.
    sceneLoadedHandler = SceneManager::AddSceneLoaded([](Scene&, LoadSceneMode) { current->StaticMeshes().Prepare(); });
    RegisterPhysicsComponents();
}

void PhysicsWorld::Reset() {
    // The stage callbacks use current without testing it, so they must go before the world does.
    for (FrameLoop::SubscriptionId id : subscriptions) {
        FrameLoop::Unsubscribe(id);
    }
    subscriptions.clear();
    SceneManager::RemoveSceneLoaded(std::exchange(sceneLoadedHandler, 0));
    // The pointer is already null while the destructor runs, so Instance() gives null to whatever
    // is called from there.
    current.reset();
}

PhysicsWorld* PhysicsWorld::Instance() {
    return current.get();
}

PhysicsWorld::PhysicsWorld() : state(std::make_unique<State>()) {
    state->world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
    // Bullet then refreshes only the bounds of active objects. A static collider moved by the
    // engine must have its bounds updated explicitly, as MoveStandalone does.
    state->world.setForceUpdateAllAabbs(false);
    // This filter takes the place of Bullet's own group and mask test.
    state->world.getPairCache()->setOverlapFilterCallback(&state->filter);
    bullet::ConvexMeshContact::Register(state->dispatcher);
    bullet::CompoundMeshContact::Register(state->dispatcher);
    // These two are globals of Bullet, not settings of this world, so two worlds at once would
    // share them.
    gCompoundChildShapePairCallback = ChildShapesCollide;
    gCompoundCompoundChildShapePairCallback = ChildShapesCollide;
}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still in the world leaves it without rebinding or events.
    for (Collider* collider : std::vector(state->standalone)) {
        // The walk goes over a copy because Unbind erases the collider from the list.
        Unbind(*collider);
        collider->inWorld = false;
    }
    for (RigidBody* body : std::vector(state->bodies)) {
        // RemoveBody binds again whatever is still marked as in the world; clearing the marks
        // first keeps the parts from becoming static objects during teardown.
        for (Collider* part : body->parts) {
            part->inWorld = false;
        }
        RemoveBody(*body);
    }
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBt(state->world.getGravity());
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    state->world.setGravity(ToBt(value));
    // Bullet skips sleeping bodies; they must fall the new way when they wake.
    for (RigidBody* body : state->bodies) {
        body->ApplySettings();
    }
}

LayerCollisionMatrix& PhysicsWorld::LayerMatrix() {
    return state->layers;
}
bool PhysicsWorld::QueriesHitTriggers() const {
    return state->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool value) {
    state->queriesHitTriggers = value;
}
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return state->world;
}
StaticMeshScene& PhysicsWorld::StaticMeshes() {
    return state->meshScene;
}

// False means that no collider reached through Bullet can match, so only the static mesh scene is
// left to ask. The layers are collected anew only after a collider was attached or unbound or an
// object changed its layer.
bool PhysicsWorld::RaysMayMeetBulletObjects(int layerMask, bool hitTriggers) {
    if (!state->rayLayersKnown || state->rayLayersAtChange != SceneObject::LayerChanges()) {
        CollectRayLayers();
    }
    const auto mask = static_cast<std::uint32_t>(layerMask);
    return (mask & state->solidRayLayers) != 0 || (hitTriggers && (mask & state->triggerRayLayers) != 0);
}

void PhysicsWorld::CollectRayLayers() {
    state->solidRayLayers = 0;
    state->triggerRayLayers = 0;
    // A body's parts are all solid. Its triggers have their own objects and are found in the
    // standalone list below.
    for (const RigidBody* body : state->bodies) {
        for (const Collider* part : body->parts) {
            state->solidRayLayers |= LayerCollisionMatrix::Bits(part->GetSceneObject().Layer());
        }
    }
    for (const Collider* collider : state->standalone) {
        // Colliders in the mesh scene are left out, as rays do not meet them through Bullet.
        if (!collider->handle.inMeshScene) {
            const std::uint32_t bits = LayerCollisionMatrix::Bits(collider->GetSceneObject().Layer());
            (collider->isTrigger ? state->triggerRayLayers : state->solidRayLayers) |= bits;
        }
    }
    state->rayLayersKnown = true;
    state->rayLayersAtChange = SceneObject::LayerChanges();
}
int PhysicsWorld::ObjectCount() const {
    return state->world.getNumCollisionObjects();
}

void PhysicsWorld::Step(float deltaTime) {
    // The negated test also turns away a NaN step.
    if (!(deltaTime > 0.0f)) {
        return;
    }
    // Takes in what was moved since the last sync, so that the simulation starts from the current
    // transforms.
    SyncTransforms();
    for (RigidBody* body : state->bodies) {
        body->PrepareStep(deltaTime);
    }
    state->world.Step(deltaTime);
    for (RigidBody* body : state->bodies) {
        body->FinishStep();
    }
    // Must follow FinishStep, as a trigger is placed from its body's new pose.
    FollowBodies();
    state->contacts.Collect(state->dispatcher);
    state->contacts.Dispatch();
    // Bodies have moved, so a later query in this same stage must sync again.
    state->queryDirty = true;
}

void PhysicsWorld::SyncTransforms() {
    // Cleared before the walks, so that a query made during a visit in a stage does not start the
    // whole sync again.
    state->queryDirty = false;
    const bool refilter = state->filteredGeneration != state->layers.Generation();
    // Stored before the walks too; refilter keeps the answer for both of them.
    state->filteredGeneration = state->layers.Generation();
    // Bodies go first because the triggers in the second walk are placed from their body's pose.
    VisitEach(
        state->bodies, state->bodyWalk, [&](const RigidBody& body) { return !refilter && body.InPlace(); },
        [&](RigidBody& body) { refilter ? body.Rebuild() : body.SyncFromTransform(); });
    VisitEach(
        state->standalone, state->standaloneWalk, [&](Collider& collider) { return SyncInPlace(collider, refilter); },
        [&](Collider& collider) { SyncStandalone(collider, refilter); });
}

void PhysicsWorld::PrepareQuery() {
    // Within a stage the flag allows one sync until something sets it again. Outside the stages
    // nothing marks a moved transform, so there each call syncs.
    if (state->queryDirty || !FrameLoop::IsRunningAnyStage()) {
        SyncTransforms();
    }
}

PhysicsWorld::QueryBounds PhysicsWorld::Bounds() const {
    if (state->world.getNumCollisionObjects() == 0) {
        return {};
    }
    btVector3 min, max;
    state->broadphase.getBroadphaseAabb(min, max);
    // Half the diagonal is the radius of a sphere around the whole box: a box of 6 by 8 by 0 has a
    // diagonal of 10 and a half size of 5.
    return {false, FromBt(min), FromBt(max), FromBt(max - min).Magnitude() * 0.5f};
}

// Gives the same result as reading Bounds() and calling the static version, but tries the cheap
// answers first, for single casts.
float PhysicsWorld::QueryLength(const Vector3& origin, float maxDistance) const {
    if (state->world.getNumCollisionObjects() == 0) {
        return 0.0f;
    }
    // The reach below is never shorter than the world's half size and a metre, and the world holds the static meshes:
    // a query shorter than their half size and a metre (a wheel's on a track) need not read the world's bounds.
    if (maxDistance <= state->meshScene.HalfSizeFloor() + 1.0f) {
        return maxDistance;
    }
    btVector3 min, max;
    state->broadphase.getBroadphaseAabb(min, max);
    const float halfSize = FromBt(max - min).Magnitude() * 0.5f;
    // The reach below is never shorter than this, whatever the origin: most queries (a wheel's) stop far closer.
    if (maxDistance <= halfSize + 1.0f) {
        return maxDistance;
    }
    return QueryLength({false, FromBt(min), FromBt(max), halfSize}, origin, maxDistance);
}

float PhysicsWorld::QueryLength(const QueryBounds& bounds, const Vector3& origin, float maxDistance) {
    if (bounds.empty) {
        return 0.0f;
    }
    if (maxDistance <= bounds.halfSize + 1.0f) {
        return maxDistance;
    }
    const Vector3 center = (bounds.min + bounds.max) * 0.5f;
    // No point of the box is farther from the origin than the distance to its center plus the half
    // size; the metre is a margin. With a half size of 50 and an origin 200 from the center, the
    // reach is 251: a query of 1000 is cut to 251, while one of 40 was returned above.
    const float reach = (origin - center).Magnitude() + bounds.halfSize + 1.0f;
    return std::min(maxDistance, reach);
}

// Starts at the collider's own object and climbs, so the nearest body wins. A body that is not in
// the world is passed over, and the collider may join one further up.
RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* node = &collider.GetTransform(); node; node = node->Parent()) {
        if (RigidBody* body = node->GetSceneObject().GetComponent<RigidBody>(); body && body->inWorld) {
            return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.inWorld) {
        return;
    }
    collider.inWorld = true;
    Bind(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider, bool tellOthers) {
    if (!collider.inWorld) {
        return;
    }
    // Unbind comes before Forget, because it wakes what touches the collider by asking the
    // contacts that Forget drops.
    Unbind(collider);
    collider.inWorld = false;
    state->contacts.Forget(collider, tellOthers);
}

// Unlike a removal, this keeps the collider marked as in the world and does not make the contacts
// forget it.
void PhysicsWorld::RefreshCollider(Collider& collider) {
    if (collider.inWorld) {
        Unbind(collider);
        Bind(collider);
    }
}

void PhysicsWorld::AddBody(RigidBody& body) {
    if (body.inWorld) {
        return;
    }
    // Must be set before the loop, as FindBody sees only bodies in the world.
    body.inWorld = true;
    state->bodies.push_back(&body);
    // Colliders already in the world below the body now belong to it.
    for (Collider* collider : body.GetSceneObject().FindAllInChildren<Collider>()) {
        // A collider with another body nearer to it finds that one and stays where it is.
        if (collider->inWorld && FindBody(*collider) == &body) {
            Unbind(*collider);
            // Attach rather than Bind, which would rebuild the body for each solid collider; one
            // rebuild after the loop makes all the shapes.
            Attach(*collider, &body);
        }
    }
    body.Rebuild();
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    if (!body.inWorld) {
        return;
    }
    // Read while the Bullet object still exists, so that the body keeps its motion after leaving
    // the world.
    body.velocity = body.Velocity();
    body.angularVelocity = body.AngularVelocity();
    // Copied now, since both lists are emptied below and the colliders are needed again at the
    // end.
    std::vector<Collider*> colliders = body.parts;
    colliders.insert(colliders.end(), body.triggers.begin(), body.triggers.end());
    for (Collider* trigger : std::vector(body.triggers)) {
        Unbind(*trigger);
    }
    // The object leaves the world first, then object, compound and child shapes are freed in that
    // order, so that nothing in Bullet points to a freed shape.
    RemoveBodyObject(*body.body);
    body.body.reset();
    body.compound.reset();
    // The parts are released by hand, since Unbind would rebuild the dying body for each one.
    for (Collider* part : body.parts) {
        part->shape.reset();
        part->attachedRigidBody = nullptr;
        part->childIndex = -1;
    }
    body.parts.clear();
    body.children.clear();
    // Must come before the binding below, or FindBody would give the colliders back to this body.
    body.inWorld = false;
    std::erase(state->bodies, &body);
    // Its colliders stay: they join a body further up, or become static.
    for (Collider* collider : colliders) {
        if (collider->inWorld) {
            Bind(*collider);
        }
    }
}

void PhysicsWorld::AddBodyObject(btRigidBody& object) {
    // All group and mask bits are set; PairFilter alone decides which pairs count.
    state->world.addRigidBody(&object, -1, -1);
}

void PhysicsWorld::RemoveBodyObject(btRigidBody& object) {
    // The broadphase handle is null while the object is not in a world, so removing it twice does
    // nothing.
    if (object.getBroadphaseHandle()) {
        state->world.removeRigidBody(&object);
    }
}

void PhysicsWorld::UpdateBounds(btCollisionObject& object) {
    // An object not yet added has no bounds to update: PlaceStandalone moves a collider before
    // adding it.
    if (object.getBroadphaseHandle()) {
        state->world.UpdateBounds(object);
    }
}

void PhysicsWorld::WakeTouching(const Collider& collider) const {
    state->contacts.WakeTouching(collider);
}

void PhysicsWorld::Bind(Collider& collider) {
    RigidBody* body = FindBody(collider);
    Attach(collider, body);
    // Attach has only listed a solid part; the rebuild gives it its shape. A trigger or static
    // collider already has its own object by now.
    if (body && !collider.isTrigger) {
        body->Rebuild();
    }
}

void PhysicsWorld::Attach(Collider& collider, RigidBody* body) {
    state->rayLayersKnown = false;
    collider.attachedRigidBody = body;
    if (body && !collider.isTrigger) {
        body->parts.push_back(&collider); // its shape is made by the body's rebuild
        return;
    }
    if (body) {
        body->triggers.push_back(&collider);
    }
    PlaceStandalone(collider);
}

void PhysicsWorld::Unbind(Collider& collider) {
    state->rayLayersKnown = false;
    // Done first, while the contacts and the attachment still stand. Otherwise a body asleep on
    // this collider would stay hanging in the air.
    WakeTouching(collider);
    if (RigidBody* body = collider.attachedRigidBody) {
        std::erase(body->triggers, &collider);
        if (std::erase(body->parts, &collider) > 0) {
            body->Rebuild(); // the body lets go of the shape before it goes
        }
    }
    // Leaves the mesh scene before its collision object, which Add was given, is destroyed below.
    if (collider.handle.inMeshScene) {
        state->meshScene.Remove(collider);
        collider.handle.inMeshScene = false;
    }
    if (collider.standalone) {
        state->world.removeCollisionObject(collider.standalone.get());
        collider.standalone.reset();
        std::erase(state->standalone, &collider);
    }
    // Freed last, when neither the body nor a standalone object uses the shape any more.
    collider.shape.reset();
    collider.attachedRigidBody = nullptr;
    collider.childIndex = -1;
}

void PhysicsWorld::PlaceStandalone(Collider& collider) {
    RigidBody* body = collider.attachedRigidBody;
    // A body's trigger keeps its placement relative to the body, a static collider its world placement.
    collider.placed = collider.PlacementIn(body ? &body->GetTransform() : nullptr);
    // A trigger moving with a body must be convex, like the body's own shapes.
    collider.shape = collider.CreateShape(collider.placed.scale, body != nullptr);
    // Without a shape the collider stays attached but has no Bullet object and is not listed as
    // standalone, so the syncs do not visit it.
    if (!collider.shape) {
        return;
    }
    // Lets ChildShapesCollide find the collider behind a shape.
    collider.shape->setUserPointer(&collider);
    collider.handle = {&collider, body, LayerCollisionMatrix::Bits(collider.placed.layer), collider.isTrigger, false};
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape.get());
    // The object keeps the address of a handle inside the collider, so the collider must stay
    // where it is while the object exists.
    object->setUserPointer(&collider.handle);
    object->setFriction(Friction);
    // A body's trigger is moved along by the engine, which is kinematic to Bullet; anything else
    // here stands still.
    int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) {
        // Bullet still finds the contacts but pushes nothing.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object->setCollisionFlags(flags);
    if (body) {
        // Keeps the trigger from falling asleep, as Bullet does not test a pair in which both
        // sides sleep.
        object->forceActivationState(DISABLE_DEACTIVATION);
    }
    // Such a collider is still added to Bullet below, where sweeps and overlaps meet it; only rays
    // use the mesh scene.
    if (state->meshScene.Holds(collider, *object)) {
        collider.handle.inMeshScene = true;
        state->meshScene.Add(collider, *object);
    }
    collider.standalone = std::move(object);
    state->standalone.push_back(&collider);
    // Placed before it is added, so that the broadphase takes it in with the right bounds.
    MoveStandalone(collider);
    state->world.addCollisionObject(collider.standalone.get(), -1, -1);
}

void PhysicsWorld::MoveStandalone(Collider& collider) {
    Vector3 position = collider.placed.position;
    Quaternion rotation = collider.placed.rotation;
    if (RigidBody* body = collider.attachedRigidBody) {
        const Placement pose = body->ObjectPose();
        // A trigger's placement is relative to its body. With the body at (10,0,0) and turned half
        // round the y axis, a trigger at (1,0,0) turns to (-1,0,0) and ends up at (9,0,0).
        position = pose.position + pose.rotation * position;
        rotation = pose.rotation * rotation;
    }
    collider.standalone->setWorldTransform(ToBt(position, rotation));
    UpdateBounds(*collider.standalone);
    if (collider.handle.inMeshScene) {
        state->meshScene.Changed();
    }
}

// Taking the object out and adding it again drops its existing pairs, so Bullet asks PairFilter
// about them afresh. The handle's layers must be updated in between, as the filter reads them. The
// collider must have its standalone object.
void PhysicsWorld::Refilter(Collider& collider) {
    WakeTouching(collider);
    collider.handle.layers = LayerCollisionMatrix::Bits(collider.placed.layer);
    state->world.removeCollisionObject(collider.standalone.get());
    state->world.addCollisionObject(collider.standalone.get(), -1, -1);
}

// Returns true when nothing is left to do. An unchanged transform does not mean a body's trigger
// is in place, since the body may have moved, so it is moved here in any case.
bool PhysicsWorld::SyncInPlace(Collider& collider, bool refilter) {
    if (refilter || !collider.placedStamp.Holds(collider.GetTransform())) {
        return false;
    }
    if (collider.attachedRigidBody) {
        MoveStandalone(collider);
    }
    return true;
}

void PhysicsWorld::SyncStandalone(Collider& collider, bool refilter) {
    if (SyncInPlace(collider, refilter)) {
        return;
    }
    RigidBody* body = collider.attachedRigidBody;
    const Placement now = collider.PlacementIn(body ? &body->GetTransform() : nullptr);
    // The scale is built into the shape, so a new one needs a new shape. Refreshing erases the
    // collider from the standalone list and adds it at the end, one reason why VisitEach walks a
    // copy.
    if (now.scale != collider.placed.scale) {
        RefreshCollider(collider);
        return;
    }
    const bool moved = !(now == collider.placed);
    const bool layerChanged = now.layer != collider.placed.layer;
    collider.placed = now;
    if (refilter || layerChanged) {
        Refilter(collider);
    }
    // A body's trigger follows the body every time; a static collider only when its transform moved.
    if (moved || body) {
        MoveStandalone(collider);
    }
    collider.placedStamp.Take(collider.GetTransform());
}

// Moves the triggers of bodies after a step; static colliders are passed without a look at their
// transforms. A changed layer matrix is left to the next SyncTransforms.
void PhysicsWorld::FollowBodies() {
    VisitEach(
        state->standalone, state->standaloneWalk,
        [&](Collider& collider) { return !collider.attachedRigidBody || SyncInPlace(collider, false); },
        [&](Collider& collider) {
            // Asked again because the copied rest of the list also holds static colliders that the
            // quick look never saw.
            if (collider.attachedRigidBody) {
                SyncStandalone(collider, false);
            }
        });
}

} // namespace engine
