/*
 * Checks which adopted assets an unload removes. Some are reachable from a renderer in the scene
 * or held by a Ref, and the others only by plain pointers, which do not count as holding.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::Material;
using engine::Resources;

using UnloadUnusedAssetsTest = testing_support::EngineTest;

TEST_F(UnloadUnusedAssetsTest, AssetsNothingHoldsGoAndHeldOnesStay) {
    auto* shown = Resources::Adopt("Shown", std::make_unique<Material>());
    auto* shownTexture = Resources::Adopt("ShownTexture", std::make_unique<engine::Texture2D>(2, 2));
    shown->SetTexture("_MainTex", shownTexture);
    auto* dropped = Resources::Adopt("Dropped", std::make_unique<Material>());
    auto* droppedTexture = Resources::Adopt("DroppedTexture", std::make_unique<engine::Texture2D>(2, 2));
    dropped->SetTexture("_MainTex", droppedTexture);
    // The renderer holds the material, and the material in turn holds its texture.
    engine::SceneObject::Create("wall").AddComponent<engine::MeshRenderer>().SetSharedMaterial(shown);
    const engine::Ref<engine::Texture2D> kept = Resources::Adopt("Kept", std::make_unique<engine::Texture2D>(1, 1));

    // The dropped material and its texture go in the same call, although the one still points to
    // the other.
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
    EXPECT_TRUE(engine::IsAlive(shown));
    EXPECT_TRUE(engine::IsAlive(shownTexture));
    EXPECT_TRUE(kept);
    // Left are Shown, ShownTexture and Kept, so a second pass finds nothing to remove.
    EXPECT_EQ(Resources::LoadedCount(), 3);
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 0);
}

} // namespace
