#include "engine/physics/RayFan.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveRayTest.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

// Bounds are widened by this much, metres, so that a ray grazing a collider's bounds still tests the collider.
constexpr btScalar BoundsMargin = btScalar(0.01);

// Whether the segment from → to passes through the box widened by the margin.
bool SegmentMeetsBox(const btVector3& from, const btVector3& to, const btVector3& min, const btVector3& max) {
    const btVector3 d = to - from;
    btScalar enter = 0;
    btScalar leave = 1;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar low = min[axis] - BoundsMargin;
        const btScalar high = max[axis] + BoundsMargin;
        if (d[axis] == 0) {
            if (from[axis] < low || from[axis] > high) {
                return false;
            }
            continue;
        }
        btScalar near = (low - from[axis]) / d[axis];
        btScalar far = (high - from[axis]) / d[axis];
        if (near > far) {
            std::swap(near, far);
        }
        enter = std::max(enter, near);
        leave = std::min(leave, far);
        if (enter > leave) {
            return false;
        }
    }
    return true;
}

} // namespace

// The objects with the poses of their compounds' children, worked out once for all the rays.
struct RayFan::Nearby {
    struct Object {
        const btCollisionObject* object = nullptr;
        int firstPose = 0;
        int poseCount = 0;
    };
    std::vector<Object> objects;
    btAlignedObjectArray<btTransform> childPoses;

    std::span<const btTransform> Poses(const Object& object) const {
        if (object.poseCount == 0) {
            return {};
        }
        return {&childPoses[object.firstPose], std::size_t(object.poseCount)};
    }

    void Clear() {
        objects.clear();
        childPoses.resize(0);
    }
};

namespace {

// The broadphase objects in a box that a query filter wants.
class Gather : public btBroadphaseAabbCallback {
public:
    using Nearby = RayFan::Nearby;

    Gather(const QueryFilter& filter, Nearby& found) : filter(filter), found(found) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!InMeshScene(object) && filter.AcceptsObject(object)) {
            const int firstPose = found.childPoses.size();
            bullet::AddChildPoses(*object, found.childPoses);
            found.objects.push_back({object, firstPose, found.childPoses.size() - firstPose});
        }
        return true;
    }

private:
    const QueryFilter& filter;
    Nearby& found;
};

} // namespace

RayFan::RayFan() : nearby(std::make_unique<Nearby>()) {}
RayFan::~RayFan() = default;

void RayFan::Aim(std::span<const Ray> rays, std::span<const float> maxDistances, int mask,
                 QueryTriggerInteraction hitTriggers) {
    segments.clear();
    nearby->Clear();
    layerMask = mask;
    triggers = hitTriggers;
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const float distance = i < maxDistances.size() ? maxDistances[i] : 0.0f;
        Segment& segment = segments.emplace_back();
        if (const std::optional<CastSetup> cast = PrepareCast(rays[i].origin, rays[i].direction, distance)) {
            segment = {FromBt(cast->from), FromBt(cast->direction), cast->length};
            const btVector3 to = cast->from + cast->direction * cast->length;
            min.setMin(cast->from);
            min.setMin(to);
            max.setMax(cast->from);
            max.setMax(to);
        }
    }
    if (min.x() > max.x()) {
        return;
    }
    const btVector3 margin(BoundsMargin, BoundsMargin, BoundsMargin);
    const QueryFilter filter = QueryFilter::For(layerMask, triggers);
    Gather gather(filter, *nearby);
    PhysicsWorld::Instance()->Bullet().getBroadphase()->aabbTest(min - margin, max + margin, gather);
}

int RayFan::Raycast(int ray, RaycastHit* results, int capacity) const {
    if (ray < 0 || ray >= static_cast<int>(segments.size()) || !results || capacity <= 0) {
        return 0;
    }
    const Segment& segment = segments[static_cast<std::size_t>(ray)];
    if (!(segment.length > 0.0f)) {
        return 0;
    }
    const CastSetup cast{ToBt(segment.from), ToBt(segment.direction), segment.length};
    return CastRay(cast, QueryFilter::For(layerMask, triggers), results, capacity,
                   [this](const btVector3& from, const btVector3& to, RayCallback& callback) {
                       for (const Nearby::Object& near : nearby->objects) {
                           // As the world's ray walk, which stops once a hit at the origin is kept.
                           if (callback.m_closestHitFraction == 0) {
                               return;
                           }
                           const btBroadphaseProxy& bounds = *near.object->getBroadphaseHandle();
                           if (SegmentMeetsBox(from, to, bounds.m_aabbMin, bounds.m_aabbMax)) {
                               bullet::RayTestObject(*near.object, nearby->Poses(near), from, to, callback);
                           }
                       }
                   });
}

} // namespace engine
