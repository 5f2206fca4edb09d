/*
 * Builds a switch from sprites under the fixture's panel and checks where its thumb sits, which
 * state it holds and what its listeners are told. MakeSwitch wires the parts, then the test calls
 * Initialize, after which the thumb rests at plus width when on and minus width when off. Clicks
 * arrive through Tap or by a direct OnClick.
 */
#include "ButtonFixture.h"

#include "engine/core/ObjectSystem.h"
#include "ui/widgets/UISwitch.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UISwitch;

class UISwitchTest : public ButtonFixture {
protected:
    // Leaves Initialize to the caller, because the starting state differs between tests and the
    // thumb's size has to be set by then.
    UISwitch& MakeSwitch(int thumbWidth) {
        engine::SceneObject& object = AddChild(panel->GetSceneObject(), "Switch");
        object.AddComponent<UIOstrelSprite>().SetDimensions(120, 50);
        object.AddComponent<engine::UICollider>();
        auto& toggle = object.AddComponent<UISwitch>();
        toggle.thumb = &AddChild(object, "Thumb").AddComponent<UIOstrelSprite>();
        toggle.thumb->SetDimensions(thumbWidth, 40);
        toggle.activeSprite = &AddChild(object, "Bar").AddComponent<UIOstrelSprite>();
        return toggle;
    }
    static float ThumbX(const UISwitch& toggle) { return toggle.thumb->GetTransform().LocalPosition().x; }
};

TEST_F(UISwitchTest, TheThumbsTravelIsHalfItsWidthWithHalvesToEven) {
    // 65 / 2 = 32.5 goes down to 32 and 75 / 2 = 37.5 goes up to 38, so neither truncation nor
    // rounding halves up would pass both.
    const std::pair<int, int> cases[] = {{65, 32}, {75, 38}, {80, 40}};
    for (const auto& [thumbWidth, travel] : cases) {
        UISwitch& toggle = MakeSwitch(thumbWidth);
        toggle.Initialize(true);
        EXPECT_EQ(toggle.width, travel) << thumbWidth;
        EXPECT_EQ(ThumbX(toggle), static_cast<float>(travel));
        EXPECT_TRUE(toggle.activeSprite->IsEnabled());
        engine::ObjectSystem::DestroyNow(toggle.GetSceneObject());
    }
}

TEST_F(UISwitchTest, AClickFlipsItAndListenersSeeTheNewValueBeforeTheThumbMoves) {
    UISwitch& toggle = MakeSwitch(60);
    toggle.Initialize(false);
    std::vector<std::pair<bool, float>> heard;
    Callback<bool> listener;
    // Reads the thumb's position inside the call, which is what proves the order: state first,
    // listeners next, movement last.
    listener.Add(&toggle, [&](bool value) { heard.emplace_back(value, ThumbX(toggle)); });
    toggle.AddListener(listener);
    Tap({0.0f, 0.0f});
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard[0].first);
    EXPECT_EQ(heard[0].second, -30.0f) << "the thumb had not moved yet";
    // Gives the slide from -30 to 30 time to finish; 30 is half of the thumb's 60.
    Wait(0.2f);
    EXPECT_EQ(ThumbX(toggle), 30.0f);
    EXPECT_TRUE(toggle.State());
    toggle.SetState(false, false);
    EXPECT_EQ(heard.size(), 1u) << "SetState tells no one";
    EXPECT_EQ(ThumbX(toggle), -30.0f);
}

TEST_F(UISwitchTest, AClickInTheFrameTheSwitchWasEnabledIsIgnored) {
    UISwitch& toggle = MakeSwitch(60);
    toggle.Initialize(false);
    RunFrames(1);
    toggle.SetEnabled(false);
    // Makes this the frame of enabling, so the next OnClick is dropped, while the same call one
    // frame later flips the state.
    toggle.SetEnabled(true);
    toggle.OnClick();
    EXPECT_FALSE(toggle.State());
    RunFrames(1);
    toggle.OnClick();
    EXPECT_TRUE(toggle.State());
}

TEST_F(UISwitchTest, SetInteractableChangesOnlyTheLook) {
    UISwitch& toggle = MakeSwitch(60);
    toggle.Initialize(false);
    // The look goes to on, with the thumb at 30 and the bar lit, although the state stays off as
    // Initialize left it.
    toggle.SetInteractable(false, true);
    EXPECT_FALSE(toggle.IsInteractable());
    EXPECT_EQ(toggle.thumb->GetColor(), (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    EXPECT_EQ(ThumbX(toggle), 30.0f);
    EXPECT_TRUE(toggle.activeSprite->IsEnabled());
    EXPECT_FALSE(toggle.State());
    toggle.OnClick();
    EXPECT_FALSE(toggle.State()) << "not interactable";
}

} // namespace
