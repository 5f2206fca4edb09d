/*
 * Casts a segment against Bullet objects, solving boxes, spheres, capsules and compounds made up
 * of them directly and leaving other shapes to rayTestSingle. RayTest walks the broadphase and
 * passes each object the callback wants to RayTestObject, which brings the segment into the
 * shape's frame, finds the entry fraction and hands the hit to the callback through Report. The
 * callback's m_closestHitFraction is the state they share: farther hits are dropped against it.
 * For many rays at a resting object, AddChildPoses must run first and again after the object
 * moves, since the overload taking poses trusts them. FirstOnRay reuses the walk without testing
 * shapes.
 */
#include "engine/physics/PrimitiveRayTest.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace engine::bullet {

namespace {

// Where a segment first meets a shape, as a fraction of the segment, with the surface normal there.
struct SegmentHit {
    btScalar fraction = 0;
    // In the shape's own frame until SegmentPrimitive turns it into world space.
    btVector3 normal;
};

// SegmentSphere compares this with a squared length, SegmentBox with a single component of d.
constexpr btScalar Parallel = btScalar(1e-12);

// The segment from + t·d, t in [0, 1], entering the ball around centre from outside.
std::optional<SegmentHit> SegmentSphere(const btVector3& from, const btVector3& d, const btVector3& centre,
                                        btScalar radius) {
    // Solves |offset + t·d|² = radius² as a quadratic in t. From (-5, 0, 0) with d (10, 0, 0) and
    // radius 1 at the origin: a = 100, b = -100, c = 24, disc = 400, so t = 0.4, the point x = -1.
    const btVector3 offset = from - centre;
    const btScalar a = d.length2();
    const btScalar b = 2 * offset.dot(d);
    const btScalar c = offset.length2() - radius * radius;
    const btScalar disc = b * b - 4 * a * c;
    // c <= 0 means the segment starts inside or on the ball, which is no hit; the test on a guards
    // the division below.
    if (c <= 0 || a < Parallel || disc < 0) {
        return std::nullopt;
    }
    // The smaller root is the entry. With the start outside, both roots share a sign, so a
    // negative one means the ball lies behind.
    const btScalar t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || t > 1) {
        return std::nullopt;
    }
    return SegmentHit{t, (offset + d * t) / radius};
}

// The slab test of an axis-aligned box around the origin, entered from outside.
std::optional<SegmentHit> SegmentBox(const btVector3& from, const btVector3& d, const btVector3& half) {
    // The interval of t inside all slabs so far, clipped to the segment from the outset.
    btScalar enter = 0;
    btScalar leave = 1;
    int enterAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // A segment running along the slab never crosses its faces, so it is either within it
        // throughout or a miss; dividing by d would be meaningless.
        if (std::abs(d[axis]) < Parallel) {
            if (std::abs(from[axis]) > half[axis]) {
                return std::nullopt;
            }
            continue;
        }
        btScalar near = (-half[axis] - from[axis]) / d[axis];
        btScalar far = (half[axis] - from[axis]) / d[axis];
        if (near > far) {
            std::swap(near, far);
        }
        // The last slab entered decides the face. With half (1, 1, 1), from (-3, -2, 0) and d (4,
        // 4, 0), x gives 0.5 to 1 and y 0.25 to 0.75, so the hit is at 0.5 on the x face. A start
        // exactly on a face does not count as entering it.
        if (near > enter) {
            enter = near;
            enterAxis = axis;
        }
        leave = std::min(leave, far);
        if (enter > leave) {
            return std::nullopt;
        }
    }
    // No entering face: the segment starts inside.
    if (enterAxis < 0) {
        return std::nullopt;
    }
    btVector3 normal(0, 0, 0);
    // The face entered looks back against the direction of travel.
    normal[enterAxis] = d[enterAxis] > 0 ? -1 : 1;
    return SegmentHit{enter, normal};
}

// Clamping gives the nearest point of the capsule's core line. For axis 1 and halfHeight 1, the
// point (3, 5, 0) is nearest to (0, 1, 0), at distance 5.
btScalar DistanceToSegment(const btVector3& point, int axis, btScalar halfHeight) {
    btVector3 nearest(0, 0, 0);
    nearest[axis] = std::clamp(point[axis], -halfHeight, halfHeight);
    return (point - nearest).length();
}

// A capsule along one axis around the origin: the side cylinder or one of the two caps, whichever comes first.
std::optional<SegmentHit> SegmentCapsule(const btVector3& from, const btVector3& d, int axis, btScalar halfHeight,
                                         btScalar radius) {
    // The whole capsule is checked first, because a start inside the cylinder can still be outside
    // a cap's ball and would then hit that ball from within.
    if (DistanceToSegment(from, axis, halfHeight) <= radius) {
        return std::nullopt;
    }
    std::optional<SegmentHit> first;
    const auto keep = [&first](const std::optional<SegmentHit>& hit) {
        if (hit && (!first || hit->fraction < first->fraction)) {
            first = hit;
        }
    };
    btVector3 flatFrom = from;
    btVector3 flatD = d;
    // Without the axis component the endless cylinder becomes a ball at the origin, and the
    // fraction found holds for the full segment too. A segment along the axis has no flat length
    // left, so only the caps can answer.
    flatFrom[axis] = 0;
    flatD[axis] = 0;
    if (const std::optional<SegmentHit> side = SegmentSphere(flatFrom, flatD, btVector3(0, 0, 0), radius)) {
        // Beyond halfHeight the cylinder has ended and the surface belongs to a cap.
        if (std::abs(from[axis] + d[axis] * side->fraction) <= halfHeight) {
            keep(side);
        }
    }
    btVector3 cap(0, 0, 0);
    cap[axis] = halfHeight;
    keep(SegmentSphere(from, d, cap, radius));
    keep(SegmentSphere(from, d, -cap, radius));
    return first;
}

bool IsPrimitive(const btCollisionShape& shape) {
    const int type = shape.getShapeType();
    return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE;
}

// The segment against a primitive placed at where; the normal comes back in world space.
std::optional<SegmentHit> SegmentPrimitive(const btCollisionShape& shape, const btTransform& where,
                                           const btVector3& from, const btVector3& to) {
    const btVector3 localFrom = where.invXform(from);
    // Moving and rotating keep proportions, so a fraction found in the local frame holds in the
    // world as well.
    const btVector3 d = where.invXform(to) - localFrom;
    std::optional<SegmentHit> hit;
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        hit = SegmentBox(localFrom, d, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
        break;
    case SPHERE_SHAPE_PROXYTYPE:
        hit = SegmentSphere(localFrom, d, btVector3(0, 0, 0), static_cast<const btSphereShape&>(shape).getRadius());
        break;
    // Reached only for capsules, as callers check IsPrimitive first; a type added there needs its
    // own case here.
    default: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        hit = SegmentCapsule(localFrom, d, capsule.getUpAxis(), capsule.getHalfHeight(), capsule.getRadius());
        break;
    }
    }
    if (hit) {
        // Only the basis is applied, since a direction must not pick up the object's position.
        hit->normal = where.getBasis() * hit->normal;
    }
    return hit;
}

// child is the compound child index, or -1 for an object whose shape is the primitive itself.
void Report(btCollisionWorld::RayResultCallback& callback, const btCollisionObject& object, int child,
            const SegmentHit& hit) {
    // On equal fractions the hit already kept stays.
    if (hit.fraction >= callback.m_closestHitFraction) {
        return;
    }
    // Lives only for the addSingleResult call, so a callback must copy what it wants from it.
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult result(&object, child >= 0 ? &info : nullptr, hit.normal, hit.fraction);
    callback.addSingleResult(result, true);
}

// True for a compound without children, which then yields neither hits nor poses.
bool AllChildrenPrimitive(const btCompoundShape& compound) {
    for (int child = 0; child < compound.getNumChildShapes(); ++child) {
        if (!IsPrimitive(*compound.getChildShape(child))) {
            return false;
        }
    }
    return true;
}

// A walk of the broadphase along the segment from → to, set up as Bullet's own world ray test sets it up.
class BroadphaseWalk : public btBroadphaseRayCallback {
public:
    // The ends must differ, because normalising divides by the length. From (0, 0, 0) to (3, 4, 0)
    // the direction is (0.6, 0.8, 0) and m_lambda_max is 5, a distance and not a fraction.
    BroadphaseWalk(const btVector3& from, const btVector3& to) {
        const btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        m_lambda_max = direction.dot(to - from);
    }
};

// Puts the ray to every object the walk passes, as Bullet's own world ray test does.
class BroadphaseRay : public BroadphaseWalk {
public:
    BroadphaseRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback)
        : BroadphaseWalk(from, to), from(from), to(to), callback(callback) {}

    bool process(const btBroadphaseProxy* proxy) override {
        // Nothing can be nearer than a hit at the very start, so further objects need no test.
        if (callback.m_closestHitFraction == 0) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (callback.needsCollision(object->getBroadphaseHandle())) {
            RayTestObject(*object, from, to, callback);
        }
        return true;
    }

private:
    btVector3 from;
    btVector3 to;
    btCollisionWorld::RayResultCallback& callback;
};

// Notes the first of some objects that the walk passes.
class FirstPassed : public BroadphaseWalk {
public:
    FirstPassed(const btVector3& from, const btVector3& to, std::span<const btCollisionObject* const> objects)
        : BroadphaseWalk(from, to), objects(objects) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Checking first here keeps the earliest match even if process is called again after
        // returning false.
        if (!first && std::find(objects.begin(), objects.end(), object) != objects.end()) {
            first = object;
        }
        return !first;
    }

    const btCollisionObject* first = nullptr;

private:
    // Not owned: the caller's array must outlive the walk.
    std::span<const btCollisionObject* const> objects;
};

// The segment against each child of a compound of primitives, the child placed by childWhere(child).
template <typename ChildWhere>
void RayTestChildren(const btCollisionObject& object, const btCompoundShape& compound, const ChildWhere& childWhere,
                     const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
    // Every child is tried, as their order says nothing about distance; Report sorts out the
    // nearest.
    for (int child = 0; child < compound.getNumChildShapes(); ++child) {
        if (const auto hit = SegmentPrimitive(*compound.getChildShape(child), childWhere(child), from, to)) {
            Report(callback, object, child, *hit);
        }
    }
}

// One child of another kind, a nested compound included, gives null and sends the whole object to
// Bullet's test.
const btCompoundShape* PrimitiveCompound(const btCollisionShape& shape) {
    const auto* compound = shape.isCompound() ? static_cast<const btCompoundShape*>(&shape) : nullptr;
    return compound && AllChildrenPrimitive(*compound) ? compound : nullptr;
}

} // namespace

void RayTestObject(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& callback) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& where = object.getWorldTransform();
    if (IsPrimitive(shape)) {
        if (const std::optional<SegmentHit> hit = SegmentPrimitive(shape, where, from, to)) {
            Report(callback, object, -1, *hit);
        }
        return;
    }
    if (const btCompoundShape* compound = PrimitiveCompound(shape)) {
        RayTestChildren(
            object, *compound, [&](int child) { return where * compound->getChildTransform(child); }, from, to,
            callback);
        return;
    }
    // Bullet takes the ray's ends as transforms; only their origins matter for a ray, so the
    // rotation is identity.
    btTransform fromPose(btQuaternion::getIdentity(), from);
    btTransform toPose(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), &shape, where, callback);
}

void AddChildPoses(const btCollisionObject& object, btAlignedObjectArray<btTransform>& poses) {
    if (const btCompoundShape* compound = PrimitiveCompound(*object.getCollisionShape())) {
        const btTransform& where = object.getWorldTransform();
        for (int child = 0; child < compound->getNumChildShapes(); ++child) {
            // Pushed in child order, because RayTestChildren looks a pose up by child index.
            poses.push_back(where * compound->getChildTransform(child));
        }
    }
}

void RayTestObject(const btCollisionObject& object, std::span<const btTransform> childPoses, const btVector3& from,
                   const btVector3& to, btCollisionWorld::RayResultCallback& callback) {
    const btCompoundShape* compound = PrimitiveCompound(*object.getCollisionShape());
    // Keeps the index below within the span and falls back to fresh poses for a wrong count. Poses
    // gone stale with the right count are not noticed.
    if (!compound || childPoses.size() != static_cast<std::size_t>(compound->getNumChildShapes())) {
        RayTestObject(object, from, to, callback);
        return;
    }
    RayTestChildren(
        object, *compound, [&](int child) -> const btTransform& { return childPoses[std::size_t(child)]; }, from, to,
        callback);
}

void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback) {
    BroadphaseRay walk(from, to, callback);
    world.getBroadphase()->rayTest(from, to, walk);
}

// Goes by broadphase boxes alone, so the object returned need not be hit by the ray itself.
const btCollisionObject* FirstOnRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                    std::span<const btCollisionObject* const> objects) {
    FirstPassed walk(from, to, objects);
    world.getBroadphase()->rayTest(from, to, walk);
    return walk.first;
}

} // namespace engine::bullet
