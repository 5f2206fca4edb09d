#pragma once

#include "data/DataServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneObject.h"
#include "engine/core/StaticState.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/UICollider.h"
#include "foundation/input/InputManager.h"
#include "hud/controls/UIControlScheme.h"
#include "ui/widgets/ButtonFixture.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <filesystem>
#include <string>

// A touch screen with an empty data folder, on which the tests put race controls and schemes.
class HudFixture : public ButtonFixture {
protected:
    void SetUp() override {
        ButtonFixture::SetUp();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        InputManager::ResetState();
        // The input layer reads the player's settings, as in the game.
        InstallDataServices();
    }
    void TearDown() override {
        ButtonFixture::TearDown();
        engine::StaticState::ResetAll();
    }

public:
    // A control of the given key: a 100 x 60 sprite with a collider, at a place in UI units.
    template <typename Control>
    Control& AddControl(engine::SceneObject& parent, std::string name, engine::Vector2 position, std::uint8_t key = 0) {
        engine::SceneObject& object = AddChild(parent, std::move(name));
        object.GetTransform().SetLocalPosition({position.x, position.y});
        auto& image = object.AddComponent<UIOstrelSprite>();
        image.SetDimensions(100, 60);
        object.AddComponent<engine::UICollider>();
        Control& control = object.AddComponent<Control>();
        if constexpr (requires { control.buttonKey; }) {
            control.buttonKey = key;
        }
        return control;
    }
    template <typename Control> Control& AddControl(std::string name, engine::Vector2 position, std::uint8_t key = 0) {
        return AddControl<Control>(panel->GetSceneObject(), std::move(name), position, key);
    }

    // A scheme object with its own panel under the screen's panel.
    Module::UI::UIControlScheme& AddScheme(ControlScheme scheme) {
        engine::SceneObject& object = AddChild(panel->GetSceneObject(), "Scheme");
        object.AddComponent<engine::UIPanel>();
        auto& added = object.AddComponent<Module::UI::UIControlScheme>();
        added.scheme = scheme;
        return added;
    }

    static PlayerSettingsData& Settings() { return PlayerDB::Settings(); }
};
