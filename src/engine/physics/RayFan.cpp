#include "engine/physics/RayFan.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveRayTest.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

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

// The rays as cast and the objects near them with the poses of their compounds' children, worked out once for all
// the rays.
struct RayFan::Aimed {
    struct Object {
        const btCollisionObject* object = nullptr;
        int firstPose = 0;
        int poseCount = 0;
    };
    // A ray that cannot hit anything has none.
    std::vector<std::optional<CastSetup>> casts;
    QueryFilter filter;
    std::vector<Object> objects;
    btAlignedObjectArray<btTransform> childPoses;

    std::span<const btTransform> Poses(const Object& object) const {
        if (object.poseCount == 0) {
            return {};
        }
        return {&childPoses[object.firstPose], std::size_t(object.poseCount)};
    }

    void Clear() {
        casts.clear();
        objects.clear();
        childPoses.resize(0);
    }
};

namespace {

// The broadphase objects in a box that a query filter wants.
class Gather : public btBroadphaseAabbCallback {
public:
    explicit Gather(RayFan::Aimed& found) : found(found) {}

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!InMeshScene(object) && found.filter.AcceptsObject(object)) {
            const int firstPose = found.childPoses.size();
            bullet::AddChildPoses(*object, found.childPoses);
            found.objects.push_back({object, firstPose, found.childPoses.size() - firstPose});
        }
        return true;
    }

private:
    RayFan::Aimed& found;
};

} // namespace

RayFan::RayFan() : aimed(std::make_unique<Aimed>()) {}
RayFan::~RayFan() = default;

void RayFan::Aim(std::span<const Ray> rays, std::span<const float> maxDistances, int layerMask,
                 QueryTriggerInteraction triggers, const RigidBody* ignoreBody) {
    aimed->Clear();
    aimed->filter = QueryFilter::For(layerMask, triggers);
    aimed->filter.ignoreBody = ignoreBody;
    PrepareCasts(rays, maxDistances, aimed->casts);
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    for (const std::optional<CastSetup>& cast : aimed->casts) {
        if (cast) {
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
    Gather gather(*aimed);
    PhysicsWorld::Instance()->Bullet().getBroadphase()->aabbTest(min - margin, max + margin, gather);
}

int RayFan::Raycast(int ray, RaycastHit* results, int capacity) const {
    if (ray < 0 || ray >= static_cast<int>(aimed->casts.size()) || !results || capacity <= 0) {
        return 0;
    }
    const std::optional<CastSetup>& cast = aimed->casts[static_cast<std::size_t>(ray)];
    if (!cast) {
        return 0;
    }
    // Most sensor rays pass no collider's bounds and want no mesh of the static mesh scene: they find nothing.
    const btVector3 to = cast->from + cast->direction * cast->length;
    const auto meets = [&](const Aimed::Object& near) {
        const btBroadphaseProxy& bounds = *near.object->getBroadphaseHandle();
        return SegmentMeetsBox(cast->from, to, bounds.m_aabbMin, bounds.m_aabbMax);
    };
    const auto first = std::find_if(aimed->objects.begin(), aimed->objects.end(), meets);
    if (first == aimed->objects.end() && !PhysicsWorld::Instance()->StaticMeshes().MayHit(aimed->filter.layerMask)) {
        return 0;
    }
    return CastRay(*cast, aimed->filter, results, capacity,
                   [&](const btVector3& from, const btVector3& end, RayCallback& callback) {
                       for (auto near = first; near != aimed->objects.end(); ++near) {
                           // As the world's ray walk, which stops once a hit at the origin is kept.
                           if (callback.m_closestHitFraction == 0) {
                               return;
                           }
                           if (near == first || meets(*near)) {
                               bullet::RayTestObject(*near->object, aimed->Poses(*near), from, end, callback);
                           }
                       }
                   });
}

} // namespace engine
