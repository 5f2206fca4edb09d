#pragma once

#include "engine/core/Object.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent, and the hierarchy of objects.
class Transform : public Object {
public:
    explicit Transform(SceneObject& owner) : owner(&owner) {}

    SceneObject& GetSceneObject() const { return *owner; }

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vector3& value) {
        localPosition = value;
        PoseChanged();
    }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quaternion& value) {
        localRotation = value;
        RotationChanged();
    }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(const Vector3& value) {
        localScale = value;
        unitScale = value.x == 1.0f && value.y == 1.0f && value.z == 1.0f;
        PoseChanged();
    }
    Vector3 LocalEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 Position() const { return World().position; }
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const { return World().rotation; }
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);
    Vector3 LossyScale() const { return World().scale; }
    // Grows whenever the world pose may change: the transform's own pose or an ancestor's is written, or the
    // transform or an ancestor moves in the hierarchy. It is read with the world pose worked out, so every later
    // change counts: two equal reads mean nothing moved in between, without comparing poses.
    std::uint64_t WorldChanges() const {
        if (!worldKnown) {
            World();
        }
        return worldChanges;
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }
    // Points and vectors go through each level's scale, rotation (and offset) in turn, which is the matrices' work
    // without building them; a zero scale maps back to 0 on its axis.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    // Directions are rotated only; vectors are rotated and scaled.
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return InverseRotation() * world; }
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 InverseTransformVector(const Vector3& world) const;

    void Translate(const Vector3& offset, Space relativeTo = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());

    Transform* Parent() const { return parent; }
    Transform& Root();
    // Keeps the world pose by default; with worldPositionStays false the local pose is kept instead.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& other) const;

    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class SceneObject;
    friend class ObjectSystem;

    // The world pose, exactly as the chain of local poses up to the root gives it.
    struct WorldPose {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale;
    };

    void Detach();
    std::vector<Transform*>& Siblings() const;
    const WorldPose& World() const;
    // The inverses of the local and world rotations, worked out once while those stand: points and directions are
    // taken into a transform's space many times a step.
    const Quaternion& InverseLocalRotation() const;
    const Quaternion& InverseRotation() const;
    // A transform's own pose or its parent changed: its world pose, and those of its descendants, are computed again
    // when next asked for.
    void PoseChanged() {
        if (worldKnown || worldPositionKnown) {
            ForgetWorld(false);
        }
    }
    // Only the local rotation changed: the world position stands, since it comes from the parent and the local
    // position alone; the rest of the world pose is computed again, and the descendants' poses in full.
    void RotationChanged() {
        inverseLocalRotationKnown = false;
        if (worldKnown || worldPositionKnown) {
            ForgetWorld(true);
        }
    }
    void ForgetWorld(bool keepPosition);

    SceneObject* owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();
    // A scale of exactly one leaves points as they are, so its multiplications and divisions are skipped.
    bool unitScale = true;
    // Known world values: a transform knows any only while its parent does, so forgetting stops at the first
    // transform that knows none. The matrix is known only with the pose; the position may outlast the rest of it.
    mutable WorldPose world;
    mutable Matrix4x4 worldMatrix;
    mutable bool worldKnown = false;
    mutable bool worldPositionKnown = false;
    mutable bool worldMatrixKnown = false;
    // The world rotation's inverse is known only with the pose; the local one's until the local rotation changes.
    mutable Quaternion inverseRotation;
    mutable Quaternion inverseLocalRotation;
    mutable bool inverseRotationKnown = false;
    mutable bool inverseLocalRotationKnown = false;
    // Counted where known world values are forgotten; from 1, so that 0 can stand for never read.
    std::uint64_t worldChanges = 1;
};

} // namespace engine
