#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Collider;
class RayCallback;

// The world's static solid triangle meshes (the road, terrain, barriers) as one Embree scene, so that rays against
// them skip Bullet's broadphase walk and its per-mesh tree: Embree's tree finds the triangles near a ray and Bullet's
// triangle test, worked out as Bullet works it, answers for each, so a ray hits what Bullet's world ray test would hit,
// to the bit (except that Bullet's tree now and then passes over a hit its test allows just outside a mesh's outer
// edge). The scene is rebuilt when a scene has loaded or at the first ray after a mesh was added, moved or removed; a
// track builds it once, and Embree's tree only when a ray too long for the scene's grid comes. Bullet keeps the meshes
// for contacts, sweeps and overlaps. Embree's device is made with its tree; without one (logged once) long rays walk
// every cell of the grid they cross.
class StaticMeshScene {
public:
    explicit StaticMeshScene(btCollisionWorld& world);
    ~StaticMeshScene();
    StaticMeshScene(const StaticMeshScene&) = delete;
    StaticMeshScene& operator=(const StaticMeshScene&) = delete;

    // A part of a held mesh as its rays are tested.
    struct Part;

    // Whether rays see the collider here: a static, solid triangle mesh of float coordinates and int indices placed
    // in the world by the object.
    bool Holds(const Collider& collider, const btCollisionObject& object);
    void Add(Collider& collider, const btCollisionObject& object);
    void Remove(const Collider& collider);
    // The object of a held collider moved or changed its shape.
    void Changed() { dirty = true; }
    // Builds the scene now if a mesh came, moved or went since it was built, so that the next ray need not.
    void Prepare();
    // Whether the next ray finds the scene built.
    bool Built() const { return !dirty; }
    // Half the diagonal of the held triangles' bounds, a little less for rounding, while the scene is built as the
    // meshes stand (0 otherwise): the world's broadphase holds the meshes, so its bounds are at least as large.
    float HalfSizeFloor() const { return dirty ? 0.0f : halfSizeFloor; }

    // The segment from + direction·t, t in [0, length] (direction of unit length), against the held meshes: each
    // mesh's nearest hit from its front goes to the callback, or only the one Bullet would keep when the callback
    // keeps one hit.
    void Cast(const btVector3& from, const btVector3& direction, float length, RayCallback& callback);
    // Whether a ray for these layers may meet a held mesh at all.
    bool MayHit(int layerMask) { return (static_cast<std::uint32_t>(layerMask) & Layers()) != 0; }

private:
    struct Device;
    struct Mesh {
        Collider* collider = nullptr;
        const btCollisionObject* object = nullptr;
    };

    void Rebuild();
    // The layer bits of the held meshes, as their objects' layers are now.
    std::uint32_t Layers();

    btCollisionWorld& world;
    std::unique_ptr<Device> device;
    std::vector<Mesh> meshes;
    bool dirty = false;
    float halfSizeFloor = 0.0f;
    // What Layers found, valid while no mesh came or went and no object changed its layer.
    std::uint32_t layers = 0;
    bool layersKnown = false;
    std::uint64_t layersAtChange = 0;
};

} // namespace engine
