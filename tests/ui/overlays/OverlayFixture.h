#pragma once

#include "engine/core/Json.h"
#include "engine/core/SceneManager.h"
#include "engine/time/Time.h"
#include "ui/menus/MenuFixture.h"

#include <string>

namespace overlay_testing {

// The menu fixture with overlay templates built from data, stepped with the game paused (time scale 0) unless a
// test sets it: overlays keep time on the real clock.
class OverlayTest : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        engine::Time::SetTimeScale(0.0f);
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1.0f);
        MenuTest::TearDown();
    }

    // An object of the template with the given components and children.
    static engine::Json Node(const std::string& name, engine::Json components = engine::Json::array(),
                             engine::Json children = engine::Json::array()) {
        return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
    }
    static engine::Json Label(const std::string& name = "Text") {
        return Node(name, engine::Json::array({{{"type", "UIOstrelLabel"}, {"width", 300}, {"height", 40}}}));
    }
    static engine::Json Sprite(const std::string& name, int width = 100, int height = 60) {
        return Node(name, engine::Json::array({{{"type", "UIOstrelSprite"}, {"width", width}, {"height", height}}}));
    }

    // Makes the menu scene the active one (else the test's scene counts as a race scene).
    static void EnterMenuScene() {
        engine::SceneManager::SetActiveScene(engine::SceneManager::CreateScene(engine::SceneManager::SceneNameAt(1)));
    }
};

} // namespace overlay_testing
