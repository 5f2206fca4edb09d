/*
 * Checks how renderers find their mesh and materials, and when they work on shared assets or on
 * copies of their own. The fixture hands one mesh and one material to Resources and keeps plain
 * pointers to compare against. Setting a shared asset stores that same object, while asking for
 * the renderer's or filter's own one swaps in a copy that later calls return again. The last test
 * builds a whole object tree from JSON and looks the components up in it.
 */
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using engine::Material;
using engine::Mesh;
using engine::SceneObject;
using engine::Vector3;

class RendererTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Object data names components by type, such as MeshRenderer, so these have to be
        // registered before anything is instantiated from it.
        engine::RegisterRenderComponents();
        // Resources takes ownership, and the name given here is the one by which object data
        // refers to the mesh.
        cube = engine::Resources::Adopt("TestCube", std::make_unique<Mesh>());
        // Three corners are enough to span -1 to 1 on all axes, which gives extents of 1.
        cube->SetVertices({{-1, -1, -1}, {1, 1, 1}, {1, -1, 1}});
        cube->SetTriangles({0, 1, 2});
        paint = engine::Resources::Adopt("TestPaint", std::make_unique<Material>());
        paint->SetColor("_Color", engine::Color::Green());
    }

    Mesh* cube = nullptr;
    Material* paint = nullptr;
};

TEST_F(RendererTest, BoundsAreTheMeshInTheWorld) {
    SceneObject& object = SceneObject::Create("body");
    object.GetTransform().SetPosition({10, 0, 0});
    object.GetTransform().SetLocalScale({2, 1, 1});
    object.GetTransform().SetEulerAngles({0, 90, 0});
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(renderer.GetBounds().center, Vector3(10, 0, 0));
    // There is no mesh filter yet, so the bounds shrink to a point at the object's position.
    EXPECT_EQ(renderer.GetBounds().extents, Vector3::Zero());
    object.AddComponent<engine::MeshFilter>().SetSharedMesh(cube);
    // Scale is applied before the turn: extents (1, 1, 1) become (2, 1, 1), and the quarter turn
    // about y makes them (1, 1, 2).
    const engine::Bounds bounds = renderer.GetBounds();
    EXPECT_NEAR(bounds.center.x, 10.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-5f); // the mesh's z, turned onto x
    EXPECT_NEAR(bounds.extents.z, 2.0f, 1e-5f); // its x, scaled by 2
}

TEST_F(RendererTest, VisibleWhileEnabledOnAnActiveObject) {
    SceneObject& object = SceneObject::Create("light");
    auto& renderer = object.AddComponent<engine::MeshRenderer>();
    EXPECT_TRUE(renderer.IsVisible());
    renderer.SetEnabled(false);
    EXPECT_FALSE(renderer.IsVisible());
    renderer.SetEnabled(true);
    // The renderer is enabled again first, so that only the inactive object can hide it.
    object.SetActive(false);
    EXPECT_FALSE(renderer.IsVisible());
}

TEST_F(RendererTest, SharedMaterialsAreSharedAndTheRendererCanTakeItsOwnCopy) {
    auto& first = SceneObject::Create("a").AddComponent<engine::MeshRenderer>();
    auto& second = SceneObject::Create("b").AddComponent<engine::MeshRenderer>();
    first.SetSharedMaterial(paint);
    second.SetSharedMaterials({paint, nullptr});
    EXPECT_EQ(second.SharedMaterials(), (std::vector<Material*>{paint, nullptr}));
    // The first call makes the copy and puts it in the shared slot too, so SharedMaterial returns
    // it from then on.
    Material* own = first.GetMaterial();
    ASSERT_NE(own, paint);
    EXPECT_EQ(first.GetMaterial(), own);
    EXPECT_EQ(first.SharedMaterial(), own);
    own->SetColor("_Color", engine::Color::Red());
    // The red went into the copy; the original and the second renderer that uses it are untouched.
    EXPECT_EQ(paint->GetColor("_Color"), engine::Color::Green());
    EXPECT_EQ(second.SharedMaterial(), paint);
    const auto copies = second.GetMaterials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], paint);
    // An empty slot stays empty and keeps its place, so indices still match the shared list.
    EXPECT_EQ(copies[1], nullptr);
}

TEST_F(RendererTest, AFiltersOwnMeshIsACopyMadeOnce) {
    auto& filter = SceneObject::Create("shadow").AddComponent<engine::MeshFilter>();
    filter.SetSharedMesh(cube);
    Mesh* own = filter.GetMesh();
    ASSERT_NE(own, cube);
    EXPECT_EQ(filter.GetMesh(), own);
    EXPECT_EQ(filter.SharedMesh(), own);
    own->MarkDynamic();
    // The vertex count stays at three, because the copied triangles still use indices 0 to 2.
    own->SetVertices({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_FALSE(cube->IsDynamic());
    EXPECT_EQ(cube->Vertices()[1], Vector3(1, 1, 1));
    // Without a shared mesh the filter still hands out an (empty) mesh of its own.
    auto& empty = SceneObject::Create("empty").AddComponent<engine::MeshFilter>();
    ASSERT_NE(empty.GetMesh(), nullptr);
    EXPECT_EQ(empty.GetMesh()->VertexCount(), 0);
}

TEST_F(RendererTest, RenderersLoadFromObjectData) {
    auto data = engine::ParseJson(R"({"name": "car", "children": [
        {"name": "{BodyMesh}", "components": [{"type": "SkinnedMeshRenderer", "mesh": "TestCube",
                                               "materials": ["TestPaint", "Missing"]}]},
        {"name": "{Shadow}", "components": [{"type": "MeshFilter", "mesh": {"vertices": [[0, 0, -3], [0, 0, 3],
            [1, 0, 0]], "triangles": [0, 1, 2]}}, {"type": "MeshRenderer", "enabled": false}]}]})");
    SceneObject& car = engine::InstantiateData(*data, nullptr, nullptr);
    auto* body = car.FindInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->SharedMesh(), cube);
    // No asset is called Missing, so its slot is null instead of being dropped, and the slots
    // after it would keep their index.
    EXPECT_EQ(body->SharedMaterials(), (std::vector<Material*>{paint, nullptr}));
    // The skinned renderer holds its mesh itself, so it has bounds without a mesh filter.
    EXPECT_NEAR(body->GetBounds().extents.z, 1.0f, 1e-5f);
    auto* shadow = car.FindInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(shadow, nullptr);
    EXPECT_FALSE(shadow->IsVisible());
    // The mesh written inline runs from z -3 to 3, giving an extent of 3. Being disabled does not
    // stop the renderer from reporting bounds.
    EXPECT_NEAR(shadow->GetBounds().extents.z, 3.0f, 1e-5f);
}

} // namespace
