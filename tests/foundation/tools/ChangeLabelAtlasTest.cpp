/*
 * Checks that the tool's validation step collects the labels below its object and gives them its
 * font. The test builds a small hierarchy and calls the step first without a font, then with one.
 */
#include "foundation/tools/ChangeLabelAtlas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UIFont.h"
#include "engine/ui/UILabel.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class ChangeLabelAtlasTest : public testing_support::EngineTest {};

TEST_F(ChangeLabelAtlasTest, GivesEveryLabelBelowTheFontInactiveOnesToo) {
    engine::SceneObject& top = engine::SceneObject::Create("Menu");
    ChangeLabelAtlas& tool = top.AddComponent<ChangeLabelAtlas>();
    engine::SceneObject& shown = engine::SceneObject::Create("Shown");
    shown.GetTransform().SetParent(&top.GetTransform());
    engine::UILabel& first = shown.AddComponent<engine::UILabel>();
    engine::SceneObject& hidden = engine::SceneObject::Create("Hidden");
    // Nested two levels below the tool, so a search through direct children alone would miss it.
    hidden.GetTransform().SetParent(&shown.GetTransform());
    engine::UILabel& second = hidden.AddComponent<engine::UILabel>();
    hidden.SetActive(false);

    testing_support::LogCapture log;
    // Called directly, as no editor runs here to trigger it.
    tool.OnValidate();
    EXPECT_TRUE(log.Contains("script ekli:Menu"));
    EXPECT_TRUE(tool.labels.empty()) << "without a font nothing is collected";

    tool.font = engine::UIFont::FixedAdvance(12);
    tool.OnValidate();
    // The inactive label must be counted too.
    ASSERT_EQ(tool.labels.size(), 2u);
    EXPECT_EQ(first.Font(), tool.font);
    EXPECT_EQ(second.Font(), tool.font);
}

} // namespace
