/*
 * Works out world poses on demand from the chain of local poses and keeps them until a write makes
 * them stale. Reads go through World(), which climbs towards the root and stores a pose at each
 * level it has to compute. Writes change local values, after the world-space setters have
 * converted theirs through the parent, and then clear the known flags down the subtree. Hierarchy
 * edits go through Siblings(), so a transform has to sit in the list that its parent pointer
 * selects.
 */
#include "engine/core/Transform.h"

#include "engine/core/LocalSpace.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

const Transform::WorldPose& Transform::World() const {
    if (worldKnown) {
        return world;
    }
    if (parent) {
        // Asked for even when the position is still known: it makes the parent's pose known, which
        // must hold before this one is marked known, or a later change above would stop at the
        // parent and leave this pose stale.
        const WorldPose& above = parent->World();
        // After a change of the local rotation alone the position still stands, and only rotation
        // and scale are worked out again.
        if (!worldPositionKnown) {
            world.position = parent->TransformPoint(localPosition);
        }
        world.rotation = above.rotation * localRotation;
        // Scales multiply axis by axis, without regard to rotation: (2, 2, 2) above (1, 3, 1)
        // gives (2, 6, 2).
        world.scale = Vector3::Scale(above.scale, localScale);
    } else {
        world = {localPosition, localRotation, localScale};
    }
    worldKnown = worldPositionKnown = true;
    return world;
}

const Quaternion& Transform::InverseLocalRotation() const {
    if (!inverseLocalRotationKnown) {
        inverseLocalRotation = Quaternion::Inverse(localRotation);
        inverseLocalRotationKnown = true;
    }
    return inverseLocalRotation;
}

const Quaternion& Transform::InverseRotation() const {
    // The pose comes first, because PoseChanged does nothing when no world value is known; an
    // inverse kept without a pose would survive the next change.
    const WorldPose& pose = World();
    if (!inverseRotationKnown) {
        inverseRotation = Quaternion::Inverse(pose.rotation);
        inverseRotationKnown = true;
    }
    return inverseRotation;
}

void Transform::ForgetWorld(bool keepPosition) {
    ++worldChanges;
    worldKnown = false;
    worldPositionKnown = worldPositionKnown && keepPosition;
    worldMatrixKnown = false;
    inverseRotationKnown = false;
    // Children forget their position too, even when this one keeps its own, since turning a parent
    // moves them.
    for (Transform* child : children) {
        child->PoseChanged();
    }
}

void Transform::SetPosition(const Vector3& world) {
    // The parameter hides the cached member `world` here. A local position depends on the parent
    // alone, not on this transform's rotation or scale.
    localPosition = parent ? parent->InverseTransformPoint(world) : world;
    PoseChanged();
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation = parent ? parent->InverseRotation() * world : world;
    RotationChanged();
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    if (!worldMatrixKnown) {
        // The pose first: a known matrix implies a known pose, which keeps forgetting short.
        World();
        const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
        worldMatrix = parent ? parent->LocalToWorldMatrix() * local : local;
        worldMatrixKnown = true;
    }
    return worldMatrix;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // Level by level up to the root, in a loop: points are placed many times a step.
    Vector3 point = local;
    // With no rotations, the origin of a child at (1, 0, 0) under a root at (10, 0, 0) with scale
    // 2 becomes (1, 0, 0), then 10 + 2 * 1, so (12, 0, 0).
    for (const Transform* level = this; level; level = level->parent) {
        // local_space::PointToParent's bits, with a scale of one, which multiplies by 1, skipped.
        point = level->localPosition +
                level->localRotation * (level->unitScale ? point : Vector3::Scale(level->localScale, point));
    }
    return point;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // The recursion undoes the root's level first and this one last, the reverse of
    // TransformPoint: x = 12 in that example goes to (12 - 10) / 2 = 1, then 1 - 1 = 0.
    const Vector3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // local_space::PointFromParent's bits, with the inverse kept and a scale of one, which divides by 1, skipped.
    const Vector3 turned = InverseLocalRotation() * (inParent - localPosition);
    return unitScale ? turned : local_space::Unscale(turned, localScale);
}

Vector3 Transform::TransformVector(const Vector3& local) const {
    const Vector3 inParent = localRotation * (unitScale ? local : Vector3::Scale(localScale, local));
    return parent ? parent->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(const Vector3& world) const {
    const Vector3 inParent = parent ? parent->InverseTransformVector(world) : world;
    const Vector3 turned = InverseLocalRotation() * inParent;
    return unitScale ? turned : local_space::Unscale(turned, localScale);
}

void Transform::Translate(const Vector3& offset, Space relativeTo) {
    // An offset in Self space is turned but not scaled, so a length of 1 moves the transform one
    // world unit whatever its scale.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; on the left, as below,
        // about the world's.
        SetLocalRotation(localRotation * delta);
    } else {
        SetRotation(delta * Rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    const Quaternion delta = Quaternion::AngleAxis(degrees, axis);
    // Swings the position round the point, then turns the transform by the same delta: half a turn
    // about the y axis through the origin takes (2, 0, 0) to (-2, 0, 0).
    SetPosition(point + delta * (Position() - point));
    SetRotation(delta * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    const Vector3 direction = target - Position();
    // A target at the transform's own position gives no direction, so the rotation is left alone.
    if (direction.SqrMagnitude() > 0.0f) {
        SetRotation(Quaternion::LookRotation(direction, up));
    }
}

Transform& Transform::Root() {
    Transform* node = this;
    while (node->parent) {
        node = node->parent;
    }
    return *node;
}

bool Transform::IsChildOf(const Transform& other) const {
    // Starts at the transform itself, so each one counts as its own child; SetParent relies on
    // this to refuse a cycle.
    for (const Transform* node = this; node; node = node->parent) {
        if (node == &other) {
            return true;
        }
    }
    return false;
}

std::vector<Transform*>& Transform::Siblings() const {
    return parent ? parent->children : owner->GetScene()->roots;
}

void Transform::Detach() {
    std::erase(Siblings(), this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || (newParent && newParent->IsChildOf(*this))) {
        return;
    }
    // The world pose and activity are read before the parent changes, while the old chain still
    // gives them.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    const bool wasActive = owner->ActiveInHierarchy();

    // Has to come before the parent pointer changes, because Siblings() would then name the new
    // list and the old one would keep this entry.
    Detach();
    parent = newParent;
    ++SceneObject::hierarchyChanges;
    PoseChanged();
    if (newParent && newParent->owner->GetScene() != owner->GetScene()) {
        owner->MoveToScene(*newParent->owner->GetScene());
    }
    // Looks the list up again under the new parent, or among the scene's roots when there is none,
    // and joins it as the last sibling.
    Siblings().push_back(this);

    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // Each axis is divided by the parent's: a world scale of 6 under 2 becomes a local 3.
        // Under a parent scale of 0 the world value itself is stored, which avoids dividing by
        // zero.
        const Vector3 parentScale = parent ? parent->LossyScale() : Vector3::One();
        auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }
    owner->OnHierarchyActivityMayHaveChanged(wasActive);
}

Transform* Transform::GetChild(int index) const {
    return index >= 0 && index < ChildCount() ? children[static_cast<std::size_t>(index)] : nullptr;
}

// For "a/b" the first round finds child a, the second its child b. Among equal names the first
// sibling wins; a missing name or an empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (node && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        auto it = std::find_if(node->children.begin(), node->children.end(),
                               [&](const Transform* child) { return child->owner->Name() == name; });
        node = it == node->children.end() ? nullptr : *it;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(node == this ? nullptr : node);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = Siblings();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = Siblings();
    std::erase(siblings, this);
    // The index counts places after the removal: moving A to 1 in A, B, C gives B, A, C. Values
    // out of range go to the nearest end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

} // namespace engine
