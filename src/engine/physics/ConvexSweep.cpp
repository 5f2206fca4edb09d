#include "engine/physics/ConvexSweep.h"

#include "engine/physics/ConvexCore.h"
#include "engine/physics/LargestCoordinate.h"
#include "engine/physics/TriangleMeshShape.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

namespace engine::bullet {

namespace {

// Bullet's cast reports a hit once the shapes come within a thousandth of a metre of each other. A triangle is spared
// the cast only when the swept shape stays ten times that away from it, and farther by the rounding of coordinates
// this far out, in our test or in Bullet's, which works in world space.
constexpr btScalar ContactReach = btScalar(0.01);
constexpr btScalar CoordinateReach = btScalar(1e-5);
// Shapes out beyond this, or not a number, are left to Bullet: sums and products of their coordinates stay finite.
constexpr btScalar FarOut = btScalar(1e18);

bool Bounded(const btVector3& point) {
    return std::abs(point.x()) < FarOut && std::abs(point.y()) < FarOut && std::abs(point.z()) < FarOut;
}

// The swept shape where it stands: its segment at the start and at the end of the sweep, the reach around that of the
// shape, of its turning on the way and of the tolerance, its largest coordinate, its axes at the start and whether all
// of it is bounded.
struct SweptShape {
    std::array<btVector3, 4> corners;
    btScalar reach = 0;
    btScalar largest = 0;
    btMatrix3x3 axes;
    bool bounded = false;
};

SweptShape SweptAt(const ConvexCore& core, const btTransform& from, const btTransform& to, btScalar turning) {
    SweptShape swept;
    swept.corners = {from * core.a, from * core.b, to * core.a, to * core.b};
    for (const btVector3& corner : swept.corners) {
        swept.largest = std::max(swept.largest, LargestCoordinate(corner));
    }
    swept.reach = core.radius + turning + ContactReach;
    swept.axes = from.getBasis().transpose();
    swept.bounded = std::abs(swept.reach) < FarOut && std::all_of(swept.corners.begin(), swept.corners.end(), Bounded);
    return swept;
}

// A box, sphere or capsule where it stands, as Bullet's cast meets it: its centre, the half axes whose sums and
// differences reach its core's corners (a box's three, a capsule's one, none for a sphere), the radius around its
// core that holds the rest (a box's margin lies within its corners), and its largest coordinate.
struct ConvexTarget {
    btVector3 centre;
    std::array<btVector3, 3> halfAxes;
    int axisCount = 0;
    btScalar radius = 0;
    btScalar largest = 0;

    // How far its core reaches from its centre along the axis, in the axis's length.
    btScalar HalfWidth(const btVector3& axis) const {
        btScalar width = 0;
        for (int i = 0; i < axisCount; ++i) {
            width += std::abs(axis.dot(halfAxes[std::size_t(i)]));
        }
        return width;
    }
};

std::optional<ConvexTarget> TargetOf(const btCollisionShape& shape, const btTransform& where) {
    ConvexTarget target;
    target.centre = where.getOrigin();
    const btMatrix3x3& turn = where.getBasis();
    const int type = shape.getShapeType();
    if (type == BOX_SHAPE_PROXYTYPE) {
        const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().absolute();
        for (int axis = 0; axis < 3; ++axis) {
            target.halfAxes[std::size_t(axis)] = turn.getColumn(axis) * half[axis];
        }
        target.axisCount = 3;
    } else if (type == CAPSULE_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE) {
        const ConvexCore core = CoreOf(static_cast<const btConvexShape&>(shape));
        target.centre = where * ((core.a + core.b) * btScalar(0.5));
        target.halfAxes[0] = turn * ((core.b - core.a) * btScalar(0.5));
        target.axisCount = type == CAPSULE_SHAPE_PROXYTYPE ? 1 : 0;
        target.radius = core.radius;
    } else {
        return std::nullopt;
    }
    target.largest = LargestCoordinate(target.centre);
    for (int i = 0; i < target.axisCount; ++i) {
        const btVector3& half = target.halfAxes[std::size_t(i)];
        if (!Bounded(half)) {
            return std::nullopt;
        }
        target.largest += LargestCoordinate(half);
    }
    if (!Bounded(target.centre) || !(std::abs(target.radius) < FarOut)) {
        return std::nullopt;
    }
    return target;
}

// From the nearest point of segment p0-p1 to the nearest point of segment q0-q1, or near enough: any way between them
// serves as an axis.
btVector3 Between(const btVector3& p0, const btVector3& p1, const btVector3& q0, const btVector3& q1) {
    const btVector3 along = p1 - p0;
    const btVector3 other = q1 - q0;
    const btVector3 start = p0 - q0;
    const btScalar a = along.length2();
    const btScalar e = other.length2();
    const btScalar b = along.dot(other);
    const btScalar c = along.dot(start);
    const btScalar f = other.dot(start);
    const btScalar denominator = a * e - b * b;
    btScalar s = denominator > 0 ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : btScalar(0);
    btScalar t = e > 0 ? (b * s + f) / e : btScalar(0);
    if (t < 0 || t > 1) {
        t = std::clamp(t, btScalar(0), btScalar(1));
        s = a > 0 ? std::clamp((b * t - c) / a, btScalar(0), btScalar(1)) : btScalar(0);
    }
    return (q0 + other * t) - (p0 + along * s);
}

// Whether the target stays farther than Bullet's cast could hit from wherever the swept shape passes: a gap wider
// than the reach along any axis separates them by at least as much. The axes tried: a capsule's between the nearest
// points of its segment and the swept segment at the start and at the end, between the centres, the target's own and
// the swept shape's, and across a box's and the segment's or the sweep's.
bool SweptClearOf(const SweptShape& swept, const ConvexTarget& target) {
    if (!swept.bounded) {
        return false;
    }
    const btScalar reach = swept.reach + target.radius + std::max(swept.largest, target.largest) * CoordinateReach;
    const std::array<btVector3, 4>& corners = swept.corners;
    // The gap along an axis of any length, measured in its length; written so that an axis not a number separates
    // nothing.
    const auto separates = [&](const btVector3& axis) {
        const btScalar c0 = axis.dot(corners[0]);
        const btScalar c1 = axis.dot(corners[1]);
        const btScalar c2 = axis.dot(corners[2]);
        const btScalar c3 = axis.dot(corners[3]);
        const btScalar centre = axis.dot(target.centre);
        const btScalar width = target.HalfWidth(axis);
        const btScalar gap =
            std::max(std::min({c0, c1, c2, c3}) - (centre + width), (centre - width) - std::max({c0, c1, c2, c3}));
        return gap > 0 && gap * gap > reach * reach * axis.length2();
    };
    if (target.axisCount == 1) {
        const btVector3 end0 = target.centre - target.halfAxes[0];
        const btVector3 end1 = target.centre + target.halfAxes[0];
        if (separates(Between(corners[0], corners[1], end0, end1)) ||
            separates(Between(corners[2], corners[3], end0, end1))) {
            return true;
        }
    }
    if (separates(target.centre - (corners[0] + corners[1] + corners[2] + corners[3]) * btScalar(0.25))) {
        return true;
    }
    for (int axis = 0; axis < target.axisCount; ++axis) {
        if (separates(target.halfAxes[std::size_t(axis)])) {
            return true;
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        if (separates(swept.axes[axis])) {
            return true;
        }
    }
    if (target.axisCount == 3) {
        for (const btVector3& half : target.halfAxes) {
            if (separates(half.cross(corners[1] - corners[0])) || separates(half.cross(corners[2] - corners[0]))) {
                return true;
            }
        }
    }
    return false;
}

// Whether Bullet's cast could hit no part of the object: each is a box, sphere or capsule the swept shape stays clear
// of.
bool SweptClearOf(const SweptShape& swept, const btCollisionObject& object) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& where = object.getWorldTransform();
    if (!shape.isCompound()) {
        const std::optional<ConvexTarget> target = TargetOf(shape, where);
        return target && SweptClearOf(swept, *target);
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int child = 0; child < compound.getNumChildShapes(); ++child) {
        const std::optional<ConvexTarget> target =
            TargetOf(*compound.getChildShape(child), where * compound.getChildTransform(child));
        if (!target || !SweptClearOf(swept, *target)) {
            return false;
        }
    }
    return true;
}

// The swept shape in a mesh's space, reaching farther by the triangles' margin and the rounding of its coordinates
// there.
TriangleGrid::NearSweep InMesh(const SweptShape& swept, const btTransform* toMesh, btScalar margin) {
    TriangleGrid::NearSweep local;
    btScalar largest = swept.largest;
    if (!toMesh) {
        local.corners = swept.corners;
    } else {
        for (std::size_t corner = 0; corner < swept.corners.size(); ++corner) {
            local.corners[corner] = *toMesh * swept.corners[corner];
            largest = std::max(largest, LargestCoordinate(local.corners[corner]));
        }
    }
    local.reach = swept.reach + margin + largest * CoordinateReach;
    return local;
}

// The ray of the sweep through a mesh's space and the box of the shape turned into it, as the walk of the mesh's tree
// takes them.
struct WalkInMesh {
    btVector3 from;
    btVector3 to;
    btVector3 boxMin{};
    btVector3 boxMax{};
};

// toMesh is none for a mesh whose space is the world's.
WalkInMesh WalkThrough(const btConvexShape& shape, const btTransform* toMesh, const btTransform& from,
                       const btTransform& to) {
    if (!toMesh) {
        WalkInMesh walk{.from = from.getOrigin(), .to = to.getOrigin()};
        shape.getAabb(btTransform(to.getBasis()), walk.boxMin, walk.boxMax);
        return walk;
    }
    WalkInMesh walk{.from = *toMesh * from.getOrigin(), .to = *toMesh * to.getOrigin()};
    shape.getAabb(btTransform(toMesh->getBasis() * to.getBasis()), walk.boxMin, walk.boxMax);
    return walk;
}

// Bullet's cast of the shape against a mesh's triangle as its world sweep makes it, for the triangles the swept shape
// may come near.
class NearTriangleCast : public btTriangleConvexcastCallback {
public:
    NearTriangleCast(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                     btCollisionWorld::ConvexResultCallback& callback, const btCollisionObject& object,
                     const btBvhTriangleMeshShape& mesh, const TriangleGrid::NearSweep& near)
        : btTriangleConvexcastCallback(&shape, from, to, object.getWorldTransform(), mesh.getMargin()),
          callback(callback), object(object), near(near) {}

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (near.MayTouch(triangle)) {
            btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
        }
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (!(fraction <= callback.m_closestHitFraction)) {
            return fraction;
        }
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult result(&object, &info, normal, point, fraction);
        return callback.addSingleResult(result, true);
    }

private:
    btCollisionWorld::ConvexResultCallback& callback;
    const btCollisionObject& object;
    const TriangleGrid::NearSweep& near;
};

// The sweep against one triangle mesh as Bullet's world sweep puts it to the mesh's tree; toMesh is none for a mesh at
// the world's origin unturned, whose space is the world's.
void SweepMesh(const btConvexShape& shape, const SweptShape& swept, const btTransform& from, const btTransform& to,
               const btCollisionObject& object, const btTransform* toMesh, const WalkInMesh& walk,
               btCollisionWorld::ConvexResultCallback& callback) {
    auto& mesh = *static_cast<btBvhTriangleMeshShape*>(const_cast<btCollisionShape*>(object.getCollisionShape()));
    const TriangleGrid::NearSweep near = InMesh(swept, toMesh, mesh.getMargin());
    NearTriangleCast cast(shape, from, to, callback, object, mesh, near);
    cast.m_hitFraction = callback.m_closestHitFraction;
    cast.m_allowedPenetration = 0;
    PerformConvexcast(mesh, cast, walk.from, walk.to, walk.boxMin, walk.boxMax, &near);
}

// Bullet's broadphase walk of a world sweep, set up as its own; triangle meshes are swept here, every other object
// by Bullet.
class SweepWalk : public btBroadphaseRayCallback {
public:
    // turning: how far a point of the shape may move as it turns on the way, when from and to differ in turn.
    SweepWalk(const btConvexShape& shape, btScalar turning, const btTransform& from, const btTransform& to,
              btCollisionWorld::ConvexResultCallback& callback)
        : shape(shape), swept(SweptAt(CoreOf(shape), from, to, turning)), from(from), to(to), callback(callback) {
        const btVector3 along = to.getOrigin() - from.getOrigin();
        const btVector3 direction = along.fuzzyZero() ? btVector3(0, 0, 0) : along.normalized();
        for (int axis = 0; axis < 3; ++axis) {
            m_rayDirectionInverse[axis] =
                direction[axis] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < btScalar(0);
        }
        m_lambda_max = direction.dot(along);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (callback.m_closestHitFraction == btScalar(0)) {
            return false;
        }
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!callback.needsCollision(object->getBroadphaseHandle())) {
            return true;
        }
        if (object->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            SweepMesh(*object);
        } else if (!SweptClearOf(swept, *object)) {
            btCollisionWorld::objectQuerySingle(&shape, from, to, object, object->getCollisionShape(),
                                                object->getWorldTransform(), callback, 0);
        }
        return true;
    }

private:
    // Turning the sweep into the space of a mesh at the world's origin unturned changes none of its coordinates but
    // for the sign of a zero, which no test of the walk tells apart: such meshes share one walk, the world's.
    void SweepMesh(const btCollisionObject& object) {
        if (object.getWorldTransform() == btTransform::getIdentity()) {
            if (!atOrigin) {
                atOrigin = WalkThrough(shape, nullptr, from, to);
            }
            bullet::SweepMesh(shape, swept, from, to, object, nullptr, *atOrigin, callback);
            return;
        }
        const btTransform toMesh = object.getWorldTransform().inverse();
        bullet::SweepMesh(shape, swept, from, to, object, &toMesh, WalkThrough(shape, &toMesh, from, to), callback);
    }

    const btConvexShape& shape;
    SweptShape swept;
    std::optional<WalkInMesh> atOrigin;
    const btTransform& from;
    const btTransform& to;
    btCollisionWorld::ConvexResultCallback& callback;
};

} // namespace

SweepBox SweepBoxOf(const btConvexShape& shape, const btTransform& from, const btTransform& to) {
    btVector3 linear;
    btVector3 angular;
    btTransformUtil::calculateVelocity(from, to, btScalar(1), linear, angular);
    btTransform turn;
    turn.setIdentity();
    turn.setRotation(from.getRotation());
    SweepBox box;
    shape.getAabb(turn, box.min, box.max);
    // The sums of Bullet's calculateTemporalAabb, given no motion along: it adds a zero vector to the lower corner
    // (which turns a -0 into +0, so it stays), then widens both by the turning.
    box.turning = angular.length() * shape.getAngularMotionDisc();
    const btVector3 widening(box.turning, box.turning, box.turning);
    box.min += btVector3(0, 0, 0);
    box.min -= widening;
    box.max += widening;
    return box;
}

void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& callback) {
    const SweepBox box = SweepBoxOf(shape, from, to);
    SweepWalk walk(shape, box.turning, from, to, callback);
    world.getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), walk, box.min, box.max);
}

} // namespace engine::bullet
