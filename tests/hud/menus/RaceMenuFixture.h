#pragma once

#include "race/flow/GameManagerFixture.h"

#include "engine/core/SceneObject.h"
#include "foundation/time/UTCTime.h"
#include "hud/HudComponents.h"
#include "hud/HudServices.h"
#include "ui/menus/MenuFixture.h"
#include "ui/widgets/UIOstrelButton.h"

#include <cmath>
#include <functional>

namespace race_menu_test {

// A game manager with its menu system and the HUD's own services, over the content's race menus. The game clock
// follows the real seconds the frames run, as the clock's ticking would.
class RaceMenuFixture : public game_manager_test::GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        Module::UI::RegisterHudComponents();
        manager->GetSceneObject().AddComponent<menu_testing::TestMenuSystem>();
        mode.MakeCurrent();
        RunFrames(1);
        clockStart = UTCTime::Time() - static_cast<std::int64_t>(std::floor(engine::Time::UnscaledTime()));
    }

    // Runs real seconds, the game clock stepping with them.
    void Wait(double seconds) {
        WaitUntil([] { return false; }, seconds);
    }
    // Runs real seconds until the condition holds; false when it did not within them.
    bool WaitUntil(const std::function<bool()>& done, double seconds) {
        const double end = engine::Time::UnscaledTime() + seconds - FrameTime() / 2;
        while (engine::Time::UnscaledTime() < end) {
            if (done()) {
                return true;
            }
            RunFrames(1);
            UTCTime::SetTime(clockStart + static_cast<std::int64_t>(std::floor(engine::Time::UnscaledTime())));
        }
        return done();
    }
    // A click on the button: its tab group hears of it, then its listeners.
    void Click(Module::UI::UIOstrelButton* button) {
        ASSERT_NE(button, nullptr);
        button->OnTabClick();
        button->OnClickListener.Invoke();
        Wait(0.1);
    }

    std::int64_t clockStart = 0;
    Module::UI::HudServices hudServices;
    testing_support::ScopedService<Module::Core::RaceHudServices> realHud{hudServices};
};

} // namespace race_menu_test
