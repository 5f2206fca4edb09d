#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

// Bullet's world as the engine steps it (physics sources only).
namespace engine::bullet {

// Bullet's dynamics world, stepped one fixed step at a time with every active object's box brought up to date after
// the step, where queries until the next step need them.
//
// Bullet updates every active object's box again when the next step begins. A static object that the engine
// updated in the same broadphase stage, and whose transform and shape have not changed since, would get the box it
// has: the broadphase tree is left as it is and the proxy only moves within its stage's list. That order matters
// only to proxies left alone for a whole stage, which then age into the fixed tree, and every static proxy is updated
// after each step. So, inside Step, Bullet's second update of those objects is skipped; and the update after the
// step, of a static object that has not changed at all, does only what Bullet's would: it restages the proxy.
class BulletWorld final : public btDiscreteDynamicsWorld {
public:
    BulletWorld(btCollisionDispatcher& dispatcher, btDbvtBroadphase& broadphase, btConstraintSolver& solver,
                btCollisionConfiguration& configuration);

    // One step of exactly deltaTime (no substeps, no interpolation), then the boxes.
    void Step(btScalar deltaTime);
    // One object's box, where the object is now.
    void UpdateBounds(btCollisionObject& object);

    // Bullet's own update of the boxes, as collision detection begins.
    void updateAabbs() override;

protected:
    // Contacts ahead of a body that may pass through something within the step: Bullet predicts every moving body's
    // transform for them, but makes them only for a body with a motion threshold. Without one, the predictions would
    // be thrown away: only what the step needs besides them is done.
    void createPredictiveContacts(btScalar timeStep) override;

private:
    // A static object's box as the engine last updated it: which proxy, in which broadphase pass, and the object's
    // update revision, which grows with every change of its transform or shape.
    struct Updated {
        int proxy = -1;
        int pass = -1;
        int revision = -1;
    };

    bool UpToDate(const btCollisionObject& object) const;
    // Bullet's updateSingleAabb, to the bit. A moving body's box also holds the body where the step predicts it, a
    // second box that is the first when the body is where it was predicted (after a step, or where it was put).
    void UpdateSingleBounds(btCollisionObject& object);
    // What Bullet's setAabb does to a proxy of the moving objects' tree whose leaf holds the new box: the tree
    // stands, the proxy takes the box and moves to the head of the current stage's list. False, with nothing done,
    // for any other proxy or box.
    bool MoveWithinLeaf(btDbvtProxy& proxy, const btVector3& min, const btVector3& max);
    // Out of its stage's list and in at the head of the current one's.
    void ToCurrentStage(btDbvtProxy& proxy);
    // What Bullet's update does to a static object whose proxy holds the box last worked out for its transform and
    // shape, in the dynamic tree: the box and tree stand, and the proxy moves to the head of the current stage's
    // list. False, with nothing done, for any other object.
    bool Restage(btCollisionObject& object);

    btDbvtBroadphase& broadphase;
    std::vector<Updated> updated; // by the object's index in the world
    bool stepping = false;
};

} // namespace engine::bullet
