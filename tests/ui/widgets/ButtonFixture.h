/*
 * Gives button tests a touch screen on which they can place buttons, count the clicks delivered
 * and let time pass. AddButton builds the widget under the fixture's panel, and Clicks hands back
 * a counter that lives as long as the fixture.
 */
#pragma once

#include "engine/core/SceneObject.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIScreenFixture.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <memory>
#include <string>
#include <vector>

// A touch screen with buttons on it: each a 100 x 60 sprite with a collider, counting its clicks.
class ButtonFixture : public UIScreenFixture {
protected:
    void TearDown() override {
        // Button state is static and would carry over into the next test, so it is cleared before
        // the scene is taken down.
        Module::UI::UIOstrelButton::Clear();
        UIScreenFixture::TearDown();
    }

    template <typename Button = Module::UI::UIOstrelButton>
    Button& AddButton(std::string name, engine::Vector2 position) {
        engine::SceneObject& object = AddChild(panel->GetSceneObject(), std::move(name));
        object.GetTransform().SetLocalPosition({position.x, position.y});
        auto& sprite = object.AddComponent<UIOstrelSprite>();
        sprite.SetDimensions(100, 60);
        object.AddComponent<engine::UICollider>();
        return object.AddComponent<Button>();
    }

    // Counts the clicks the button delivers.
    int& Clicks(Module::UI::UIOstrelButton& button) {
        // Each counter has its own heap allocation, so the returned reference and the pointer in
        // the callback stay valid when the vector grows. The counter's address also serves as the
        // key the callback is added under.
        counters.push_back(std::make_unique<int>(0));
        int* count = counters.back().get();
        Callback<> counter;
        counter.Add(count, [count] { ++*count; });
        button.AddListener(counter);
        return *count;
    }

    static void Wait(float seconds) { RunSeconds(seconds); }

    std::vector<std::unique_ptr<int>> counters;
};
