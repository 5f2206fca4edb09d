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
        // The object's box in the broadphase tree, as the walk tested it.
        const btDbvtVolume* leaf = nullptr;
        // Only objects that a ray meets have their children's poses worked out.
        bool met = false;
        int firstPose = 0;
        int poseCount = 0;
    };
    // A ray that cannot hit anything has no cast.
    std::vector<std::optional<CastSetup>> casts;
    // For each cast, where it ends and the box around it.
    struct Segment {
        btVector3 to;
        btVector3 min;
        btVector3 max;
    };
    std::vector<Segment> segments;
    // For each cast, the first of the objects whose bounds it meets (objects.size() for none).
    std::vector<std::size_t> firstMet;
    // Whether the static mesh scene holds meshes on the rays' layers.
    bool meshesMayHit = false;
    QueryFilter filter;
    // Set by a survey until the next aim: the objects are those within the surveyed box, the walk's box.
    bool surveyed = false;
    btVector3 surveyMin;
    btVector3 surveyMax;
    std::vector<Object> objects;
    btAlignedObjectArray<btTransform> childPoses;
    // The broadphase walk's stack, kept between aims.
    btNodeStack walkStack;

    std::span<const btTransform> Poses(const Object& object) const {
        if (object.poseCount == 0) {
            return {};
        }
        return {&childPoses[object.firstPose], std::size_t(object.poseCount)};
    }

    bool Meets(std::size_t ray, const Object& near) const {
        const btBroadphaseProxy& bounds = *near.object->getBroadphaseHandle();
        const Segment& segment = segments[ray];
        // A segment whose box misses the widened bounds cannot pass through them: the exact test is spared.
        for (int axis = 0; axis < 3; ++axis) {
            if (segment.max[axis] < bounds.m_aabbMin[axis] - BoundsMargin ||
                segment.min[axis] > bounds.m_aabbMax[axis] + BoundsMargin) {
                return false;
            }
        }
        return SegmentMeetsBox(casts[ray]->from, segment.to, bounds.m_aabbMin, bounds.m_aabbMax);
    }

    void SetFilter(int layerMask, QueryTriggerInteraction triggers, const RigidBody* ignoreBody) {
        filter = QueryFilter::For(layerMask, triggers);
        filter.ignoreBody = ignoreBody;
        surveyed = false;
    }

    // The segments are only resized: a cast's segment is written before it is read. The poses keep their storage
    // and are emptied without a fill value, which would be a copy of an unset transform.
    void ClearCasts() {
        casts.clear();
        firstMet.clear();
        childPoses.resizeNoInitialize(0);
    }

    // Whether the box lies within the surveyed one, so that every object a walk through it finds is among the
    // surveyed ones, in the same order.
    bool SurveyHolds(const btVector3& min, const btVector3& max) const {
        for (int axis = 0; axis < 3; ++axis) {
            if (!(min[axis] >= surveyMin[axis] && max[axis] <= surveyMax[axis])) {
                return false;
            }
        }
        return true;
    }
};

namespace {

// The broadphase objects in a box that a query filter wants, found as btDbvtBroadphase::aabbTest finds them (the
// moving objects' tree, then the resting ones'), without a stack set up afresh or a second callback per object.
class Gather final : public btDbvt::ICollide {
public:
    explicit Gather(RayFan::Aimed& found) : found(found) {}

    void Process(const btDbvtNode* leaf) override {
        const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!InMeshScene(object) && found.filter.AcceptsObject(object)) {
            found.objects.push_back({object, &leaf->volume});
        }
    }

    void Walk(const btDbvtBroadphase& broadphase, const btVector3& min, const btVector3& max) {
        const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
        for (const btDbvt& tree : broadphase.m_sets) {
            tree.collideTVNoStackAlloc(tree.m_root, box, found.walkStack, *this);
        }
    }

private:
    RayFan::Aimed& found;
};

} // namespace

RayFan::RayFan() : aimed(std::make_unique<Aimed>()) {}
RayFan::~RayFan() = default;

void RayFan::Aim(std::span<const Ray> rays, std::span<const float> maxDistances, int layerMask,
                 QueryTriggerInteraction triggers, const RigidBody* ignoreBody) {
    aimed->SetFilter(layerMask, triggers, ignoreBody);
    AimSurveyed(rays, maxDistances);
}

bool RayFan::Survey(const Bounds& reach, int layerMask, QueryTriggerInteraction triggers, const RigidBody* ignoreBody) {
    aimed->ClearCasts();
    aimed->SetFilter(layerMask, triggers, ignoreBody);
    aimed->objects.clear();
    PhysicsWorld* world = PhysicsWorld::Instance();
    const Vector3 min = reach.Min();
    const Vector3 max = reach.Max();
    // What cannot be surveyed is found when the fan is aimed.
    if (!world || !min.IsFinite() || !max.IsFinite()) {
        return true;
    }
    world->PrepareQuery();
    aimed->meshesMayHit = world->StaticMeshes().MayHit(layerMask);
    const btVector3 margin(BoundsMargin, BoundsMargin, BoundsMargin);
    aimed->surveyMin = bullet::ToBt(min) - margin;
    aimed->surveyMax = bullet::ToBt(max) + margin;
    aimed->surveyed = true;
    Gather(*aimed).Walk(static_cast<const btDbvtBroadphase&>(*world->Bullet().getBroadphase()), aimed->surveyMin,
                        aimed->surveyMax);
    return aimed->meshesMayHit || !aimed->objects.empty();
}

void RayFan::AimSurveyed(std::span<const Ray> rays, std::span<const float> maxDistances) {
    const bool surveyed = std::exchange(aimed->surveyed, false);
    aimed->ClearCasts();
    PrepareCasts(rays, maxDistances, aimed->casts);
    btVector3 min(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 max = -min;
    aimed->segments.resize(aimed->casts.size());
    for (std::size_t ray = 0; ray < aimed->casts.size(); ++ray) {
        if (const std::optional<CastSetup>& cast = aimed->casts[ray]) {
            Aimed::Segment& segment = aimed->segments[ray];
            segment.to = cast->from + cast->direction * cast->length;
            for (int axis = 0; axis < 3; ++axis) {
                const bool rising = cast->from[axis] < segment.to[axis];
                segment.min[axis] = rising ? cast->from[axis] : segment.to[axis];
                segment.max[axis] = rising ? segment.to[axis] : cast->from[axis];
                min[axis] = std::min(min[axis], segment.min[axis]);
                max[axis] = std::max(max[axis], segment.max[axis]);
            }
        }
    }
    aimed->firstMet.assign(aimed->casts.size(), 0);
    if (min.x() > max.x()) {
        return;
    }
    const btVector3 margin(BoundsMargin, BoundsMargin, BoundsMargin);
    min -= margin;
    max += margin;
    std::vector<Aimed::Object>& objects = aimed->objects;
    if (surveyed && aimed->SurveyHolds(min, max)) {
        // The walk through the smaller box meets the surveyed objects whose boxes meet it, in the order found.
        const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
        std::erase_if(objects, [&](const Aimed::Object& near) { return !Intersect(*near.leaf, box); });
    } else {
        objects.clear();
        aimed->meshesMayHit = PhysicsWorld::Instance()->StaticMeshes().MayHit(aimed->filter.layerMask);
        Gather(*aimed).Walk(static_cast<const btDbvtBroadphase&>(*PhysicsWorld::Instance()->Bullet().getBroadphase()),
                            min, max);
    }
    for (std::size_t ray = 0; ray < aimed->casts.size(); ++ray) {
        std::size_t& first = aimed->firstMet[ray];
        first = objects.size();
        if (!aimed->casts[ray]) {
            continue;
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (aimed->Meets(ray, objects[i])) {
                first = std::min(first, i);
                objects[i].met = true;
            }
        }
    }
    for (Aimed::Object& near : objects) {
        if (near.met) {
            near.firstPose = aimed->childPoses.size();
            bullet::AddChildPoses(*near.object, aimed->childPoses);
            near.poseCount = aimed->childPoses.size() - near.firstPose;
        }
    }
}

int RayFan::Raycast(int ray, RaycastHit* results, int capacity) const {
    if (ray < 0 || ray >= static_cast<int>(aimed->casts.size()) || !results || capacity <= 0) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(ray);
    const std::optional<CastSetup>& cast = aimed->casts[index];
    const std::size_t first = aimed->firstMet[index];
    // Most sensor rays pass no collider's bounds and want no mesh of the static mesh scene: they find nothing.
    if (!cast || (first == aimed->objects.size() && !aimed->meshesMayHit)) {
        return 0;
    }
    return CastRay(*cast, aimed->filter, results, capacity,
                   [&](const btVector3& from, const btVector3& end, RayCallback& callback) {
                       for (std::size_t near = first; near < aimed->objects.size(); ++near) {
                           // As the world's ray walk, which stops once a hit at the origin is kept.
                           if (callback.m_closestHitFraction == 0) {
                               return;
                           }
                           const Aimed::Object& object = aimed->objects[near];
                           if (near == first || aimed->Meets(index, object)) {
                               bullet::RayTestObject(*object.object, aimed->Poses(object), from, end, callback);
                           }
                       }
                   });
}

} // namespace engine
