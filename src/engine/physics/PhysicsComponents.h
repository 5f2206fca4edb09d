#pragma once

namespace engine {

// Makes the physics components known to scenes and prefabs by type name: "RigidBody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "MeshCollider". PhysicsWorld::Install calls it.
void RegisterPhysicsComponents();

} // namespace engine
