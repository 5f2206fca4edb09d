/*
 * Checks that the tool reports a tap on a sprite collection by logging the index of the sprite
 * hit. The fixture supplies the panel and simulates the tap.
 */
#include "foundation/tools/TestSpriteCollection.h"

#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UIScreenFixture.h"
#include "engine/ui/UISpriteCollection.h"
#include "support/LogCapture.h"

namespace {

class TestSpriteCollectionTest : public UIScreenFixture {};

TEST_F(TestSpriteCollectionTest, LogsTheClickedIndexOnce) {
    engine::SceneObject& object = AddChild(panel->GetSceneObject(), "Collection");
    auto& collection = object.AddComponent<engine::UISpriteCollection>();
    collection.SetDimensions(400, 100);
    object.AddComponent<engine::UICollider>();
    auto& tool = object.AddComponent<TestSpriteCollection>();
    tool.collection = &collection;
    // The tool passes on its collection's atlas, which is null until one is set.
    EXPECT_EQ(tool.GetAtlas(), nullptr);
    const engine::UIAtlas* atlas = engine::Resources::Load<engine::UIAtlas>("StarterAtlas");
    collection.SetAtlas(atlas);
    EXPECT_EQ(tool.GetAtlas(), atlas);
    collection.Add({"Circle", {-100.0f, 0.0f}, 64, 64});
    // Second sprite added, so its index is 1; the tap below lands on its centre.
    collection.Add({"Thumb", {100.0f, 0.0f}, 32, 32});
    tool.Add();
    tool.Add(); // a second call adds no second logger
    RunFrames(1);

    // Capturing starts after the setup, so the single entry comes from the tap.
    testing_support::LogCapture log;
    Tap({100.0f, 0.0f});
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "1 click");
}

} // namespace
