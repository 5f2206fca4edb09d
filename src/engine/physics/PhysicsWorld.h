#pragma once

#include "engine/math/Vector3.h"

#include <memory>

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class LayerCollisionMatrix;
class RigidBody;
class StaticMeshScene;

// The running engine's physics world on Bullet. Engine::Boot installs a fresh one and Engine::Shutdown removes it.
// It takes one Bullet step of exactly Time::FixedDeltaTime() per fixed step, in FrameStage::Physics, then writes
// the bodies' poses to their transforms and delivers the step's contact and trigger events. The same scene built
// the same way steps to the same state, bit for bit. Game code uses Physics, RigidBody and the colliders.
class PhysicsWorld {
public:
    static void Install();
    static void Reset();
    // Null while the engine is not booted.
    static PhysicsWorld* Instance();

    // Colliders closer than this count as touching.
    static constexpr float ContactOffset = 0.01f;
    // Every collider's Bullet friction; Bullet multiplies the two sides', which gives the engine's usual 0.6.
    static constexpr float Friction = 0.7745967f;

    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 Gravity() const;
    void SetGravity(const Vector3& value);
    LayerCollisionMatrix& LayerMatrix();
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool value);

    // One step of the given length (the frame loop calls it; tests may too).
    void Step(float deltaTime);
    // Pushes transforms moved by game code, layer changes and collision-matrix changes into Bullet.
    void SyncTransforms();
    // Called by every query: syncs once per frame stage, and always outside the frame loop.
    void PrepareQuery();
    // What QueryLength reads of the world, to be read once for many queries while nothing moves.
    struct QueryBounds {
        bool empty = true;
        Vector3 min;
        Vector3 max;
        float halfSize = 0.0f;
    };
    QueryBounds Bounds() const;
    // How far a query from the origin needs to reach to cover maxDistance (finite even for an infinite one); 0 when
    // the world is empty.
    float QueryLength(const Vector3& origin, float maxDistance) const;
    static float QueryLength(const QueryBounds& bounds, const Vector3& origin, float maxDistance);
    // The number of Bullet collision objects: one per body and one per static collider or trigger.
    int ObjectCount() const;
    btDiscreteDynamicsWorld& Bullet();
    // What rays meet of the static triangle meshes.
    StaticMeshScene& StaticMeshes();
    // Whether a ray may meet anything that Bullet answers rays for (all but the static mesh scene): a collider on
    // one of the mask's layers, or a trigger there when the ray hits triggers. Layers are read as they are now.
    bool RaysMayMeetBulletObjects(int layerMask, bool hitTriggers);

    // Component hooks.
    void AddCollider(Collider& collider);
    // tellOthers: the colliders it touched hear the exit (not while it is being destroyed).
    void RemoveCollider(Collider& collider, bool tellOthers = true);
    void RefreshCollider(Collider& collider);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    // A body's Bullet object joins or leaves the world (RigidBody::Rebuild).
    void AddBodyObject(btRigidBody& object);
    void RemoveBodyObject(btRigidBody& object);
    void UpdateBounds(btCollisionObject& object);
    void WakeTouching(const Collider& collider) const;

private:
    struct State;

    PhysicsWorld();
    RigidBody* FindBody(const Collider& collider) const;
    void Bind(Collider& collider);
    void Attach(Collider& collider, RigidBody* body);
    void Unbind(Collider& collider);
    void PlaceStandalone(Collider& collider);
    void MoveStandalone(Collider& collider);
    void Refilter(Collider& collider);
    // Pushes a standalone collider's transform, scale and layer changes into Bullet.
    void SyncStandalone(Collider& collider, bool refilter);
    // The sync of a collider known to be where it was put, which changes no list (a body's trigger still follows
    // the body); false when the collider needs the full sync.
    bool SyncInPlace(Collider& collider, bool refilter);
    void FollowBodies();
    // The layer bits of the colliders that Bullet answers rays for, solid ones and triggers.
    void CollectRayLayers();

    std::unique_ptr<State> state;
};

} // namespace engine
