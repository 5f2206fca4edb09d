/*
 * Drives a crown widget and reads the outcome from the sprite beside it. The fixture puts both
 * components on one scene object, so what the crown does to colour, alpha and scale can be seen on
 * the sprite.
 */
#include "ui/widgets/UICrown.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UICrown;

class UICrownTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::SceneObject& object = engine::SceneObject::Create("Crown");
        sprite = &object.AddComponent<UIOstrelSprite>();
        crown = &object.AddComponent<UICrown>();
    }
    UIOstrelSprite* sprite = nullptr;
    UICrown* crown = nullptr;
};

TEST_F(UICrownTest, SetActiveShowsTheCrownInTheEarnedOrTheNotEarnedColour) {
    // Switched off first, so that the visibility check passes only if SetActive(false) turns the
    // object back on.
    crown->GetSceneObject().SetActive(false);
    crown->SetActive(false);
    EXPECT_TRUE(crown->GetSceneObject().ActiveInHierarchy()) << "not earned is shown, not hidden";
    EXPECT_EQ(sprite->GetColor(), (engine::Color{1.0f, 1.0f, 1.0f, 0.3f}));
    crown->SetActive(true);
    EXPECT_EQ(sprite->GetColor(), (engine::Color{1.0f, 0.9f, 0.0f, 1.0f}));
}

TEST_F(UICrownTest, AnimatePopsTheCrownInFromFourTimesItsSizeAndTransparent) {
    // An alpha other than 1 shows that the pop-in ends at the alpha the sprite had before, not at
    // full opacity.
    sprite->SetAlpha(0.8f);
    crown->Animate(0.1f);
    EXPECT_EQ(sprite->GetTransform().LocalScale().x, 4.0f);
    EXPECT_EQ(sprite->Alpha(), 0.0f);
    RunSeconds(0.5f);
    EXPECT_EQ(sprite->GetTransform().LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(sprite->Alpha(), 0.8f);
}

} // namespace
