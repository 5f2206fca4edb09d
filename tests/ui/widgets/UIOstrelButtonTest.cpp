/*
 * Tests the basic button from touch to delivered click. A press changes the look, and a release
 * accepts the click, which is delivered after the style's animation time. From acceptance to
 * delivery the button sits in the static current, and other clicks are dropped. The static
 * required button and global lock decide which buttons react at all, so much of the code here
 * checks that a thrown error or a destroyed button does not leave those statics blocking the rest.
 * A second fixture covers the label and price setters.
 */
#include "ButtonFixture.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectSystem.h"
#include "engine/core/Transform.h"
#include "support/LogCapture.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIPriceTag.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

using Module::UI::UIOstrelButton;
using State = UIOstrelButton::State;
using Clickable = UIOstrelButton::ClickableState;

class UIOstrelButtonTest : public ButtonFixture {
protected:
    // The two places lie far enough apart for a tap to reach just one button.
    static constexpr engine::Vector2 Left{-200.0f, 0.0f};
    static constexpr engine::Vector2 Right{200.0f, 0.0f};
};

TEST_F(UIOstrelButtonTest, AClickIsDeliveredOnceAfterTheReleaseAnimation) {
    UIOstrelButton& button = AddButton("OK", Left);
    int& clicks = Clicks(button);
    Tap(Left);
    EXPECT_EQ(clicks, 0) << "the delivery waits for the style's animation time";
    EXPECT_EQ(UIOstrelButton::current.Get(), &button);
    Wait(0.12f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(UIOstrelButton::current.Get(), nullptr);
}

TEST_F(UIOstrelButtonTest, APressAndReleaseInOneFrameClickOnce) {
    UIOstrelButton& button = AddButton("OK", Left);
    int& clicks = Clicks(button);
    // Both halves of the touch are queued before a frame runs, so the button meets press and
    // release together.
    input->BeginTouch(0, ScreenOf(Left));
    input->EndTouch(0);
    RunFrames(1);
    Wait(0.2f);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIOstrelButtonTest, ASecondTapWithinTheAnimationTimeIsDroppedNotDelayed) {
    UIOstrelButton& first = AddButton("First", Left);
    UIOstrelButton& second = AddButton("Second", Right);
    int& firstClicks = Clicks(first);
    int& secondClicks = Clicks(second);
    Tap(Left);  // two frames: 0.04 s
    Tap(Right); // released 0.04 s after the first release, within 0.1 s
    // Long enough for a delayed second click to arrive, so a count of 0 means that it was dropped.
    Wait(0.5f);
    EXPECT_EQ(firstClicks, 1);
    EXPECT_EQ(secondClicks, 0);
    Tap(Right);
    Wait(0.2f);
    EXPECT_EQ(secondClicks, 1) << "once the first delivery ran, clicks are taken again";
}

TEST_F(UIOstrelButtonTest, ClicksInTheFrameOfEnablingOrOfAnAcceptedClickAreIgnored) {
    UIOstrelButton& button = AddButton("OK", Left);
    button.style.colorize = false;
    // With both effects off there is no animation to wait for, so the counts can be read within
    // the same frame.
    button.style.scale = false; // delivered at once
    int& clicks = Clicks(button);
    RunFrames(1);
    // Switching off and on again makes this the frame of enabling, although the button was made a
    // frame earlier.
    button.SetEnabled(false);
    button.SetEnabled(true);
    button.OnClick();
    EXPECT_EQ(clicks, 0) << "enabled in this frame";
    RunFrames(1);
    button.OnClick();
    // The first of these two calls is accepted and delivered, and the second falls in the same
    // frame and is ignored.
    button.OnClick();
    EXPECT_EQ(clicks, 1) << "clicked already in this frame";
    RunFrames(1);
    button.OnClick();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UIOstrelButtonTest, TheLocksFollowTheClickableStateRequiredButtonAndGlobalLock) {
    UIOstrelButton& button = AddButton("Button", Left);
    UIOstrelButton& other = AddButton("Other", Right);
    struct Case {
        Clickable state;
        UIOstrelButton* required;
        bool locked;
        bool expectLocked;
    };
    // The rows give the order of the rules. AlwaysClickable is free in each of its rows. For a
    // Default button a live required button decides alone: another one locks it, and being that
    // button frees it even under the global lock. With no required button, the global lock decides
    // for Default and IgnoreRequired.
    const Case cases[] = {
        {Clickable::Default, nullptr, false, false},
        {Clickable::Default, nullptr, true, true},
        {Clickable::IgnoreRequired, nullptr, true, true},
        {Clickable::AlwaysClickable, nullptr, true, false},
        {Clickable::Default, &other, false, true},
        {Clickable::Default, &button, true, false}, // the global lock is not consulted with a required button
        {Clickable::IgnoreRequired, &other, false, false},
        {Clickable::AlwaysClickable, &other, true, false},
    };
    for (const Case& c : cases) {
        button.clickableState = c.state;
        UIOstrelButton::requiredButton = c.required;
        UIOstrelButton::Locked = c.locked;
        EXPECT_EQ(button.IsLocked(), c.expectLocked)
            << static_cast<int>(c.state) << (c.required == &other ? " other required" : "") << " locked " << c.locked;
    }
    UIOstrelButton::requiredButton = &other;
    // Destroyed while still named as required. If the stale reference counted as a live button, a
    // lock could never be lifted by clicking it.
    engine::ObjectSystem::DestroyNow(other.GetSceneObject());
    UIOstrelButton::Locked = true;
    button.clickableState = Clickable::Default;
    EXPECT_TRUE(button.IsLocked()) << "a destroyed required button counts as none: the global lock holds";
}

TEST_F(UIOstrelButtonTest, ALockedButtonTakesNoPressAndNoClick) {
    UIOstrelButton& button = AddButton("Button", Left);
    UIOstrelButton& required = AddButton("Required", Right);
    int& clicks = Clicks(button);
    required.SetRequired();
    // Taken before the touch, so the three frames with the finger down can be compared with the
    // untouched look.
    const engine::Vector3 scale = button.GetTransform().LocalScale();
    input->BeginTouch(0, ScreenOf(Left));
    RunFrames(3);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(button.GetTransform().LocalScale(), scale) << "no pressed look";
    input->EndTouch(0);
    Wait(0.2f);
    EXPECT_EQ(clicks, 0);
    // The other button is still required here, so the changed state alone explains why this tap
    // gets through.
    button.clickableState = Clickable::IgnoreRequired;
    Tap(Left);
    Wait(0.2f);
    EXPECT_EQ(clicks, 1) << "an IgnoreRequired button still works";
}

TEST_F(UIOstrelButtonTest, APressShrinksTheButtonAndTheReleaseRestoresIt) {
    UIOstrelButton& button = AddButton("Button", Left);
    RunFrames(1);
    input->BeginTouch(0, ScreenOf(Left));
    RunFrames(1);
    // The style's animation takes 0.1 s, so by now the scale has settled at its pressed value.
    Wait(0.12f);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 0.98f, 1e-5f);
    input->EndTouch(0);
    RunFrames(1);
    Wait(0.12f);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_NEAR(button.GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(UIOstrelButtonTest, WithoutAnActiveStyleNothingChangesButTheClickStillWaits) {
    UIOstrelButton& button = AddButton("Button", Left);
    // Turns off the look but leaves the colorize and scale flags set. The delay before delivery
    // follows those flags, not this one.
    button.styleActive = false;
    int& clicks = Clicks(button);
    const engine::Color colour = button.sprite->GetColor();
    input->BeginTouch(0, ScreenOf(Left));
    RunFrames(1);
    Wait(0.12f);
    EXPECT_EQ(button.GetTransform().LocalScale().x, 1.0f);
    input->EndTouch(0);
    RunFrames(1);
    EXPECT_EQ(clicks, 0) << "colorize and scale are set, so the click waits";
    Wait(0.12f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.sprite->GetColor(), colour);
}

TEST_F(UIOstrelButtonTest, InteractabilityDisablesTheColliderAndShowsTheDisabledStyleOnce) {
    UIOstrelButton& button = AddButton("Button", Left);
    RunFrames(1);
    button.SetInteractable(false);
    EXPECT_FALSE(button.col->IsEnabled());
    EXPECT_EQ(button.style.State(), State::Disabled);
    Wait(0.12f);
    EXPECT_NEAR(button.sprite->GetColor().a, 0.8f, 1e-5f);
    // Hover serves as a marker. If the repeated SetInteractable(false) applied its style again,
    // the state would be back at Disabled.
    button.style.SetState(State::Hover);
    button.SetInteractable(false);
    EXPECT_EQ(button.style.State(), State::Hover) << "the same value re-applies nothing";
    button.SetInteractable(true);
    EXPECT_EQ(button.style.State(), State::Normal);
}

TEST_F(UIOstrelButtonTest, AClickThatThrowsOrDestroysItsButtonNeverLeavesEveryButtonDead) {
    testing_support::LogCapture log;
    UIOstrelButton& other = AddButton("Other", Right);
    int& otherClicks = Clicks(other);
    // Two ways for a listener to break off a delivery: throwing out of it, and destroying the
    // button whose click is being delivered. In both rounds current must be empty afterwards, or
    // the tap on the other button would be dropped.
    const std::function<void(engine::SceneObject&)> breakers[] = {
        [](engine::SceneObject&) { throw std::runtime_error("broken listener"); },
        [](engine::SceneObject& object) { engine::ObjectSystem::DestroyNow(object); },
    };
    int expectedClicks = 0;
    for (const auto& breaker : breakers) {
        UIOstrelButton& breaking = AddButton("Breaking", Left);
        engine::SceneObject* object = &breaking.GetSceneObject();
        // The raw pointer dangles once the second breaker has destroyed the object. This reference
        // then reads as null, so the cleanup below can ask whether anything is left.
        const engine::Ref<engine::SceneObject> kept(object);
        Callback<> listener;
        listener.Add(object, [object, &breaker] { breaker(*object); });
        breaking.AddListener(listener);
        Tap(Left);
        Wait(0.2f);
        EXPECT_EQ(UIOstrelButton::current.Get(), nullptr);
        Tap(Right);
        Wait(0.2f);
        EXPECT_EQ(otherClicks, ++expectedClicks);
        // The throwing round leaves its button alive. It is destroyed here so that the next button
        // at Left does not share its place with an old one.
        if (engine::SceneObject* left = kept.Get()) {
            engine::ObjectSystem::DestroyNow(*left);
        }
    }

    UIOstrelButton& doomed = AddButton("Doomed", Left);
    Tap(Left);
    // The click is accepted but not yet delivered. The tap on Right follows within the animation
    // time, so it is taken only if the pending click was given up along with its button.
    engine::ObjectSystem::DestroyNow(doomed.GetSceneObject()); // before its delayed delivery
    Tap(Right);
    Wait(0.2f);
    EXPECT_EQ(otherClicks, ++expectedClicks);
}

TEST_F(UIOstrelButtonTest, TheSecondAndThirdMouseButtonsDoNotClick) {
    UIOstrelButton& button = AddButton("Button", Left);
    int& clicks = Clicks(button);
    for (int mouseButton : {1, 2}) {
        // The pointer rests on the button for both presses, so the mouse button's number is the
        // one reason for the missing click.
        input->MoveMouse(ScreenOf(Left));
        input->PressMouse(mouseButton);
        RunFrames(1);
        input->ReleaseMouse(mouseButton);
        RunFrames(1);
        Wait(0.2f);
    }
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIOstrelButtonTest, AButtonFadesItsOwnSpriteAndScalesOnGameTime) {
    UIOstrelButton& button = AddButton("Button", Left);
    // With the field empty, the fade has to find the sprite component on the button's own object.
    button.sprite = nullptr;
    ASSERT_NE(WidgetTweenExtensions::DOFade(button, 0.0f, 0.2f), nullptr);
    WidgetTweenExtensions::DOScale(button, 2.0f, 0.2f);
    Wait(0.3f);
    EXPECT_EQ(button.GetSceneObject().GetComponent<UIOstrelSprite>()->Alpha(), 0.0f);
    EXPECT_EQ(button.GetTransform().LocalScale().x, 2.0f);
}

TEST_F(UIOstrelButtonTest, TemplatesSetTheButtonsFlagsStyleAndSounds) {
    UIOstrelButton& button = AddButton("Button", Left);
    // The misspelt last key must not stop the valid ones from being read. Only sound is given, so
    // soundIngame shows that its trigger stays at OnClick while the other becomes OnPress.
    button.Deserialize(engine::Json::parse(R"({"clickableState": 2, "dontCloseHighlightButton": true, "tabGroupId": 3,
        "style": {"animDuration": 0.3, "colorize": false, "scaleAmount": 0.9},
        "sound": {"category": "ConfirmButton", "trigger": "OnPress"}, "clickableStateTypo": 7})"));
    EXPECT_EQ(button.clickableState, Clickable::AlwaysClickable);
    EXPECT_TRUE(button.dontCloseHighlightButton);
    EXPECT_EQ(button.tabGroupId, 3);
    EXPECT_FLOAT_EQ(button.style.animDuration, 0.3f);
    EXPECT_FALSE(button.style.colorize);
    EXPECT_FLOAT_EQ(button.style.scaleAmount, 0.9f);
    EXPECT_EQ(button.sound.category, Module::UI::AudioCategory::ConfirmButton);
    EXPECT_EQ(button.sound.Trigger(), Module::UI::PlaySoundTrigger::OnPress);
    EXPECT_EQ(button.soundIngame.Trigger(), Module::UI::PlaySoundTrigger::OnClick);
    button.Deserialize(engine::Json::parse(R"({"clickableState": 9})"));
    EXPECT_EQ(button.clickableState, Clickable::AlwaysClickable) << "an unknown state keeps the one set";
}

// Built on the localization fixture instead of ButtonFixture, because these tests call the setters
// directly, compare formatted text and send no touches.
class UIOstrelButtonTextTest : public testing_support::LocalizationTest {};

TEST_F(UIOstrelButtonTextTest, LabelAndPriceSettersNeedTheirWidgets) {
    engine::SceneObject& object = engine::SceneObject::Create("Button");
    auto& button = object.AddComponent<UIOstrelButton>();
    // No label has been assigned yet, so these two calls have to do nothing instead of reaching
    // through a null pointer.
    button.SetText(5);
    button.ToDate(0);
    object.SetActive(false);
    button.SetIngamePrice(FundType::Cash, 100);
    EXPECT_FALSE(object.ActiveSelf()) << "without a price tag the button is not shown";

    engine::SceneObject& labelObject = engine::SceneObject::Create("Label");
    labelObject.GetTransform().SetParent(&object.GetTransform(), false);
    auto& label = labelObject.AddComponent<UIOstrelLabel>();
    button.label = &label;
    button.SetTextRaw("Go");
    EXPECT_EQ(label.Text(), "Go");
    button.ToCurrency(1500);
    EXPECT_EQ(label.Text(), "1,500");
    // A time of 0 stands for no date, so the label's 1,500 is replaced by empty text.
    button.ToDate(0);
    EXPECT_EQ(label.Text(), "");
    labelObject.SetActive(false);
    // The second argument also activates the label's object, which the line above has just hidden.
    button.SetTextRaw("Shown", true);
    EXPECT_TRUE(labelObject.ActiveSelf());

    engine::SceneObject& tagObject = engine::SceneObject::Create("Tag");
    tagObject.GetTransform().SetParent(&object.GetTransform(), false);
    auto& tagLabel = tagObject.AddComponent<UIOstrelLabel>();
    auto& tag = tagObject.AddComponent<Module::UI::UIPriceTag>();
    tag.priceLabel = &tagLabel;
    button.priceTag = &tag;
    tagObject.SetActive(false);
    // Both the button, inactive since the call without a tag, and the tag itself have to be
    // activated by this one call.
    button.SetIngamePrice(FundType::Gold, 1200);
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_TRUE(tagObject.ActiveSelf());
    EXPECT_EQ(tagLabel.Text(), "1,200");
    button.HidePriceTag();
    EXPECT_FALSE(tagObject.ActiveSelf());
}

} // namespace
