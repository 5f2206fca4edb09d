/*
 * Covers the turbo button's single-shot press and the blinking highlight that the tutorial puts on
 * a button. The fixture installs a race HUD service whose countdown answer the tests control, and
 * gives each button a pointer child that starts hidden. The press tests tap the button and sample
 * the input once. The highlight tests let time run and check who owns the button afterwards:
 * whether it is active, whether it can be pressed and what became of its pointer.
 */
#include "hud/HudFixture.h"

#include "engine/time/Time.h"
#include "hud/controls/HoldButtons.h"
#include "hud/controls/TurboButton.h"
#include "race/services/RaceHudServices.h"
#include "support/ScopedService.h"
#include "ui/menus/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace Module::UI;
using menu_testing::TestMenuSystem;

// Answers the countdown question with whatever the test puts in counting.
class CountingDown : public Module::Core::RaceHudServices {
public:
    bool CounterShowing() override { return counting; }
    bool counting = false;
};

class TurboAndHighlightTest : public HudFixture {
protected:
    void TearDown() override {
        // The flag is static and outlives the button, so it is cleared for the next test.
        TurboButton::IsTutorial = false;
        HudFixture::TearDown();
    }

    // A button with a pointer child shown by the tutorial.
    template <typename Control> Control& AddPointed(std::uint8_t key) {
        Control& control = AddControl<Control>("Control", Place, key);
        engine::SceneObject& arrow = AddChild(control.GetSceneObject(), "Pointer");
        control.pointer = &arrow.AddComponent<UIOstrelSprite>();
        arrow.SetActive(false);
        return control;
    }
    // False both for a hidden pointer and for one that no longer exists; tests that care about the
    // difference check the pointer itself as well.
    bool PointerShown(const TouchButton& button) const {
        return button.pointer && button.pointer->GetSceneObject().ActiveSelf();
    }

    // Presses and releases the button, then samples the controls as the car does.
    bool TurboSampled() {
        Tap(Place);
        return InputManager::Sample().turbo;
    }

    static constexpr engine::Vector2 Place{300.0f, -200.0f};
    // Declared before hudService, which refers to it. Members are destroyed in reverse order, so
    // the service is withdrawn while this object still exists.
    CountingDown hud;
    testing_support::ScopedService<Module::Core::RaceHudServices> hudService{hud};
};

// Sampling uses up the press: the first sample after the tap carries the turbo and the second no
// longer does.
TEST_F(TurboAndHighlightTest, ATurboPressReachesTheCarThroughTheNextSampleOnly) {
    TurboButton& turbo = AddPointed<TurboButton>(5);
    RunFrames(1);
    turbo.SetInteractable(true);
    EXPECT_TRUE(TurboSampled());
    EXPECT_FALSE(InputManager::Sample().turbo) << "one click, one sample";
}

// A named condition under which a turbo press must not fire.
struct TurboGuard {
    const char* name;
    std::function<void(CountingDown&, TestMenuSystem&)> apply;
};

TEST_F(TurboAndHighlightTest, ATurboPressDuringTheCountdownPausedOrInTheTutorialFiresNothingButHidesThePointer) {
    const TurboGuard guards[] = {
        {"countdown", [](CountingDown& hud, TestMenuSystem&) { hud.counting = true; }},
        {"paused", [](CountingDown&, TestMenuSystem& menus) { menus.GamePaused = true; }},
        {"tutorial", [](CountingDown&, TestMenuSystem&) { TurboButton::IsTutorial = true; }},
    };
    auto& menus = engine::SceneObject::Create("Menus").AddComponent<TestMenuSystem>();
    TurboButton& turbo = AddPointed<TurboButton>(5);
    RunFrames(1);
    for (const TurboGuard& guard : guards) {
        // All three conditions are cleared first, so each guard is tested alone and not together
        // with the one before.
        hud.counting = false;
        menus.GamePaused = false;
        TurboButton::IsTutorial = false;
        guard.apply(hud, menus);
        turbo.SetInteractable(true);
        // The previous round's press hid the pointer. It has to be visible again, or the check
        // below would prove nothing.
        turbo.pointer->GetSceneObject().SetActive(true);
        EXPECT_FALSE(TurboSampled()) << guard.name;
        EXPECT_FALSE(PointerShown(turbo)) << guard.name;
    }
}

TEST_F(TurboAndHighlightTest, AHighlightBlinksSixStepsOnRealTimeThenGivesTheButtonBack) {
    ThrottleButton& gas = AddPointed<ThrottleButton>(8);
    gas.HighlightButton(7);
    EXPECT_FALSE(gas.active);
    EXPECT_TRUE(PointerShown(gas));
    std::string steps;
    // With the time scale at zero, game time stands still, so the blinking can only advance on
    // real time.
    engine::Time::SetTimeScale(0.0f);
    for (int step = 0; step < TouchButton::HighlightSteps; ++step) {
        steps += gas.IsInteractable() ? "on " : "off ";
        RunSeconds(TouchButton::HighlightStepSeconds);
    }
    // Seven readings, the first taken before any waiting, so there are six changes between them
    // and the last reading is "on" again.
    EXPECT_EQ(steps, "off on off on off on ");
    RunFrames(2);
    EXPECT_TRUE(gas.active);
    EXPECT_TRUE(gas.IsInteractable());
    EXPECT_FALSE(gas.pointer) << "the pointer of a button other than the turbo is destroyed";
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(TurboAndHighlightTest, AHighlightSkippedHalfWayLeavesAPollingInteractableButtonWithoutPointer) {
    ThrottleButton& gas = AddPointed<ThrottleButton>(8);
    gas.isLeft = true;
    gas.HighlightButton(7);
    // The button is on in steps 0 and 2 and off in steps 1 and 3. Three and a half steps in, it is
    // off, so the skip itself has to make it interactable again.
    RunSeconds(TouchButton::HighlightStepSeconds * 3.5f);
    gas.SkipTutorial();
    RunFrames(1);
    EXPECT_EQ(gas.tutorialAnimId, -1);
    EXPECT_TRUE(gas.active);
    EXPECT_TRUE(gas.IsInteractable());
    EXPECT_FALSE(gas.pointer);
    // Runs past the point where the full highlight would have ended, so a blink that was still
    // going would show.
    RunSeconds(TouchButton::HighlightStepSeconds * 4.0f);
    EXPECT_TRUE(gas.IsInteractable()) << "the blinking stopped";
    input->BeginTouch(0, ScreenOf(Place));
    RunFrames(1);
    EXPECT_TRUE(InputManager::Gas1Pressed);
}

TEST_F(TurboAndHighlightTest, TheTurboPointerIsOnlyHiddenWhenItsHighlightEnds) {
    TurboButton& turbo = AddPointed<TurboButton>(5);
    turbo.HighlightButton(9);
    // One step longer than the highlight lasts.
    RunSeconds(TouchButton::HighlightStepSeconds * (TouchButton::HighlightSteps + 1));
    // PointerShown is also false for a destroyed pointer, so this assertion is what proves the
    // pointer was kept and merely hidden.
    ASSERT_TRUE(turbo.pointer);
    EXPECT_FALSE(PointerShown(turbo));
    EXPECT_FALSE(turbo.IsInteractable()) << "the turbo waits for its charge";
}

} // namespace
