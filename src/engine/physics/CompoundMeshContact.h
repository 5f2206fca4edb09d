#pragma once

#include <btBulletDynamicsCommon.h>

// The contacts of a compound body with a static triangle mesh (physics sources only).
namespace engine::bullet {

// Bullet's contact test of a compound shape against a triangle mesh, answered ahead of Bullet's walk of the children
// when every child whose box meets the mesh's is known clear of the mesh's triangles and holds no contact point.
class CompoundMeshContact {
public:
    // Puts the dispatcher's compound pairs with a triangle mesh to this test.
    static void Register(btCollisionDispatcher& dispatcher);
};

} // namespace engine::bullet
