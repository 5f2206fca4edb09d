/*
 * Checks how scenery described in JSON becomes drawn meshes and colliders. SceneryKind::Read turns
 * the text into parts and items, and drops items it cannot use. Build then adds, below a parent
 * object, one merged mesh for each part and 100 m square, and a holder with a box for each item
 * marked as within reach. The tests read the result back from the parent's children, and also
 * cover names that lead to no mesh, material or layer.
 */
#include "cars/track/SceneryBatches.h"

#include "engine/core/Json.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/math/MathAssertions.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SceneObject;
using engine::Vector3;
using Module::Cars::SceneryBatches;
using Module::Cars::SceneryKind;

namespace {

class SceneryBatchesTest : public testing_support::EngineTest {
protected:
    // A kind that cannot be read is a test failure, but an empty one is returned so that the test
    // goes on without dereferencing an empty optional. The text itself has to be valid JSON.
    static SceneryKind Kind(const char* text) {
        auto kind = SceneryKind::Read(*engine::ParseJson(text), "test");
        EXPECT_TRUE(kind);
        return kind.value_or(SceneryKind{});
    }

    // Keeps the parent's own order, which the tests rely on when they pick a child by index.
    static std::vector<SceneObject*> ChildrenOf(SceneObject& parent) {
        std::vector<SceneObject*> children;
        for (engine::Transform* child : parent.GetTransform().Children()) {
            children.push_back(&child->GetSceneObject());
        }
        return children;
    }
};

// Three posts: two in one 100 m square, one in the next; the first stands within a car's reach.
constexpr const char* Posts = R"({
    "name": "Post", "layer": "Trees",
    "parts": [{"mesh": "mesh_Prop_MarkerPost", "material": "mat_Props"}],
    "solid": {"size": [1, 2, 1], "layer": "Obstacle"},
    "items": [[10, 0, 10, 0, 1, 1], [20, 1, 30, 90, 2, 0], [150, 0, 10, 0, 1, 0]]})";

TEST_F(SceneryBatchesTest, MergesEachSquaresItemsIntoOneMeshAtTheirPoses) {
    SceneObject& parent = SceneObject::Create("Scenery");
    const std::vector<SceneryKind> kinds = {Kind(Posts)};
    SceneryBatches::Build(kinds, parent);
    const std::vector<SceneObject*> children = ChildrenOf(parent);
    // Two squares drawn, and the colliders' holder.
    ASSERT_EQ(children.size(), 3u);
    const engine::Mesh* part = engine::Resources::Load<engine::Mesh>("mesh_Prop_MarkerPost");
    ASSERT_NE(part, nullptr);
    const std::size_t count = part->Vertices().size();
    SceneObject& first = *children[0];
    // The name is followed by the part's index and the square's number.
    EXPECT_EQ(first.Name(), "Post_0_0");
    EXPECT_EQ(first.Layer(), engine::LayerMask::NameToLayer("Trees"));
    const engine::Mesh& merged = *first.GetComponent<engine::MeshFilter>()->GetMesh();
    // Both posts of the square are in one mesh, so it has twice the part's vertices.
    ASSERT_EQ(merged.Vertices().size(), 2 * count);
    EXPECT_EQ(merged.Triangles().size(), 2 * part->Triangles().size());
    // The first item has no turn and a scale of 1, so its vertices are just moved.
    EXPECT_TRUE(Near(merged.Vertices()[0], part->Vertices()[0] + Vector3(10, 0, 10), 1e-4f));
    // The second is turned a quarter about the vertical and doubled: its +x becomes -z.
    const Vector3 local = part->Vertices()[0];
    // The second item's vertices start right after the first's, at `count`. A vertex at (1, 2, 3)
    // turns to (3, 2, -1), doubles to (6, 4, -2) and ends at (26, 5, 28).
    EXPECT_TRUE(Near(merged.Vertices()[count], Vector3(20, 1, 30) + Vector3(local.z, local.y, -local.x) * 2.0f));
    EXPECT_EQ(first.GetComponent<engine::MeshRenderer>()->SharedMaterial()->Name(), "mat_Props");
    EXPECT_EQ(children[1]->Name(), "Post_0_1");
}

TEST_F(SceneryBatchesTest, OnlyItemsWithinReachGetAColliderOnTheSolidLayer) {
    SceneObject& parent = SceneObject::Create("Scenery");
    const std::vector<SceneryKind> kinds = {Kind(Posts)};
    SceneryBatches::Build(kinds, parent);
    SceneObject* holder = nullptr;
    for (SceneObject* child : ChildrenOf(parent)) {
        if (child->Name() == "PostColliders") {
            holder = child;
        }
    }
    ASSERT_NE(holder, nullptr);
    const std::vector<SceneObject*> solid = ChildrenOf(*holder);
    // The first item alone ends in 1; the other two end in 0 and are drawn without a collider.
    ASSERT_EQ(solid.size(), 1u);
    EXPECT_EQ(solid[0]->Layer(), engine::LayerMask::NameToLayer("Obstacle"));
    EXPECT_TRUE(Near(solid[0]->GetTransform().Position(), Vector3(10, 0, 10)));
    const auto* box = solid[0]->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The box is 2 m high, so a centre 1 m up stands it on the ground.
    EXPECT_TRUE(Near(box->Center(), Vector3(0, 1, 0), 1e-5f));
}

TEST_F(SceneryBatchesTest, MissingMeshIsLeftOutMissingMaterialDrawsPlainAndAnUnknownLayerIsTheDefault) {
    SceneObject& parent = SceneObject::Create("Scenery");
    // Two of the four items are unusable, one for an angle that is text and one for a negative
    // scale.
    const std::vector<SceneryKind> kinds = {Kind(R"({"name": "Odd", "layer": "NoSuchLayer",
        "parts": [{"mesh": "mesh_NoSuchProp", "material": "mat_Props"},
                  {"mesh": "mesh_Prop_Rock", "material": "mat_NoSuchMaterial"}],
        "items": [[0, 0, 0, 0, 1], [1, 0, 0, 0, 1], [2, 0, 0, "x", 1], [3, 0, 0, 0, -1]]})")};
    // Opened after the kind is read, so it holds what Build reports and nothing from Read.
    testing_support::LogCapture log;
    SceneryBatches::Build(kinds, parent);
    // The second call adds its objects beside those of the first, and shows that the reports are
    // not repeated.
    SceneryBatches::Build(kinds, parent);
    const std::vector<SceneObject*> children = ChildrenOf(parent);
    // One object per call: the part without a mesh gives none, and a kind without "solid" gets no
    // holder for colliders.
    ASSERT_EQ(children.size(), 2u);
    for (SceneObject* child : children) {
        // The drawn part keeps its index 1 although part 0 was left out.
        EXPECT_EQ(child->Name(), "Odd_1_0");
        EXPECT_EQ(child->Layer(), 0);
        EXPECT_EQ(child->GetComponent<engine::MeshRenderer>()->SharedMaterial(), nullptr);
    }
    // Each missing name is reported once, however often it is asked for.
    int reports = 0;
    for (const auto& entry : log.Entries()) {
        reports += entry.message.find("NoSuch") != std::string::npos ? 1 : 0;
    }
    // One each for the layer, the mesh and the material, over both calls.
    EXPECT_EQ(reports, 3);
    EXPECT_EQ(kinds[0].items.size(), 2u);
}

} // namespace
