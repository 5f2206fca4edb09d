/*
 * Checks when buttons and switches play their sounds compared with when they act, using widgets
 * that stand outside any menu. SetUp installs a table with the GeneralButton and ConfirmButton
 * sounds, Make builds a widget, and the tests call its handlers directly and count the voices
 * started on a null device.
 */
#include "engine/ui/UICollider.h"
#include "ui/sound/UISoundFixture.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UISwitch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Module::UI::PlaySoundTrigger;
using Module::UI::UIOstrelButton;

// Buttons outside any menu play the menu scene's sounds, heard by a null device.
class ButtonSoundTest : public UISoundFixture {
protected:
    void SetUp() override {
        UISoundFixture::SetUp();
        SetUpSound({"click", "confirm"});
        InstallMenus({}, {{"sounds",
                           {{{"category", "GeneralButton"}, {"clip", "click"}},
                            {{"category", "ConfirmButton"}, {"clip", "confirm"}}}}});
        system->SoundSettings();
    }
    void TearDown() override {
        UIOstrelButton::Clear();
        UISoundFixture::TearDown();
    }

    // The sprite and collider are added first, so they are already on the object when the widget
    // component arrives.
    template <typename Widget> Widget& Make(const char* name) {
        engine::SceneObject& object = engine::SceneObject::Create(name);
        object.AddComponent<UIOstrelSprite>();
        object.AddComponent<engine::UICollider>();
        return object.AddComponent<Widget>();
    }

    // Unlike the helper of the same name in UISoundTest, this one does not step a frame, so a test
    // must call Step itself before counting.
    int Heard(const std::string& clip) const { return Started(clip); }
};

TEST_F(ButtonSoundTest, AClickPlaysItsSoundAtOnceBeforeTheDelayedDelivery) {
    UIOstrelButton& button = Make<UIOstrelButton>("Button");
    int clicks = 0;
    Callback<> counter;
    counter.Add(&clicks, [&clicks] { ++clicks; });
    button.AddListener(counter);
    Step();
    button.OnClick();
    Step();
    EXPECT_EQ(Heard("click"), 1);
    EXPECT_EQ(clicks, 0);
    // The click reaches its listeners only after a delay, while the sound was already heard one
    // step after OnClick. The second sound check makes sure that the delivery does not play it
    // again.
    StepSeconds(0.2f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Heard("click"), 1);
}

TEST_F(ButtonSoundTest, APressSoundPlaysOnlyWithAnActiveStyle) {
    UIOstrelButton& button = Make<UIOstrelButton>("Button");
    button.sound = Module::UI::UISound<Module::UI::Main>(Module::UI::AudioCategory::ConfirmButton,
                                                         PlaySoundTrigger::OnPress, -1.0f);
    button.OnPress(true);
    Step();
    EXPECT_EQ(Heard("confirm"), 1);
    button.OnPress(false);
    button.styleActive = false;
    // Waits beyond the 50 ms in which a repeated clip is dropped, so the silence of the second
    // press is due to styleActive alone.
    StepSeconds(0.1f);
    button.OnPress(true);
    Step();
    EXPECT_EQ(Heard("confirm"), 1) << "without an active style a press plays nothing";
    EXPECT_TRUE(button.IsPressed());
}

TEST_F(ButtonSoundTest, ASwitchClicksWithTheGeneralButtonSound) {
    auto& toggle = Make<Module::UI::UISwitch>("Switch");
    // Starting from off makes the State check below meaningful, since a single click must turn the
    // switch on.
    toggle.Initialize(false);
    Step();
    toggle.OnClick();
    Step();
    EXPECT_EQ(Heard("click"), 1);
    EXPECT_TRUE(toggle.State());
}

} // namespace
