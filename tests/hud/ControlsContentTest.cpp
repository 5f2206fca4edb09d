/*
 * Checks the content behind the on-screen controls: the scheme templates, the picture atlas and
 * the language tables. PlacesOf reduces a template to scheme name, button key and place; the first
 * test uses it to compare the race and editor templates, the second to aim touches at buttons of
 * the instantiated race template. The other two tests read JSON directly, walking the templates
 * for picture names and the language files for text keys.
 */
#include "hud/HudFixture.h"

#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/resources/Content.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "hud/HudComponents.h"
#include "hud/controls/TouchButton.h"
#include "ui/UIComponents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using namespace Module::UI;
using engine::Json;

// A button's place in a template: its local position and size.
struct Place {
    // The zeros stay in place when no component gives a size.
    float x = 0.0f;
    float y = 0.0f;
    int width = 0;
    int height = 0;
    // Compares exactly, floats included, so an editor button half a unit away from its race place
    // counts as different.
    friend bool operator==(const Place&, const Place&) = default;
};

// Per scheme object, key -> place, read from a template's data.
std::map<std::string, std::map<int, Place>> PlacesOf(const engine::Prefab& set) {
    std::map<std::string, std::map<int, Place>> places;
    // Reads just two levels: the root's children are the schemes and their children the buttons. A
    // missing "children" gives an empty array, so that level adds nothing.
    for (const Json& scheme : set.Data().value("children", Json::array())) {
        for (const Json& button : scheme.value("children", Json::array())) {
            Place place;
            int key = 0;
            const Json position = button.value("position", Json::array({0, 0, 0}));
            place.x = position[0].get<float>();
            place.y = position[1].get<float>();
            // The key and the size may sit on different components, so each read falls back to the
            // value found so far. A component with just buttonKey 8 leaves the size alone, and a
            // later one with width 100 and height 60 leaves the key at 8. If two components give
            // the same field, the later one wins.
            for (const Json& component : button.value("components", Json::array())) {
                key = component.value("buttonKey", key);
                place.width = component.value("width", place.width);
                place.height = component.value("height", place.height);
            }
            // Key 0 means that no component gave a key, so plain pictures are left out. A scheme
            // without any keyed button gets no entry at all.
            if (key != 0) {
                places[scheme.value("name", "")][key] = place;
            }
        }
    }
    return places;
}

// The name finds the scheme in the template data and keys is its exact set of buttons.
struct SchemeCase {
    ControlScheme scheme;
    const char* name;
    std::set<int> keys;
};

const SchemeCase Schemes[] = {
    {ControlScheme::ButtonsAuto, "ButtonsAuto", {1, 2, 3, 4, 5, 6, 7}},
    {ControlScheme::ButtonsManual, "ButtonsManual", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    {ControlScheme::TiltAuto, "TiltAuto", {3, 4, 5, 6, 7}},
    {ControlScheme::TiltManual, "TiltManual", {3, 4, 5, 6, 7, 8, 9}},
    {ControlScheme::WheelAuto, "WheelAuto", {1, 4, 5, 7}},
    {ControlScheme::WheelManual, "WheelManual", {1, 4, 5, 7, 9}},
    {ControlScheme::Gamepad, "Gamepad", {5}},
};

class ControlsContentTest : public HudFixture {
protected:
    // The component types are registered after the base set-up and before a test body loads or
    // instantiates a template.
    void SetUp() override {
        HudFixture::SetUp();
        RegisterUIComponents();
        RegisterHudComponents();
    }

    static const engine::Prefab& Set(const char* name) {
        const engine::Prefab* set = engine::Prefab::Load(name);
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_NE(set, nullptr) << name;
        return *set;
    }
};

// Three checks per scheme: its buttons fit on the screen, they sit where the editor's copies sit,
// and their keys are exactly the expected ones.
TEST_F(ControlsContentTest, EverySchemeHasItsKeysAndTheEditorsCaptureTheRacePlaces) {
    const auto race = PlacesOf(Set("ui_ControlSchemes"));
    const auto editors = PlacesOf(Set("ui_EditControlSchemes"));
    for (const SchemeCase& c : Schemes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(race.contains(c.name));
        std::set<int> keys;
        for (const auto& [key, place] : race.at(c.name)) {
            keys.insert(key);
            // On the race scene's narrowest root (16:9, 2098 units across) and its lowest (20:9, 1080 high).
            EXPECT_LE(std::abs(place.x) + place.width / 2.0f, 1049.0f) << key;
            // The place is taken as the button's centre, so half the size is added to the distance
            // from the middle. A button at y -400 and 280 high reaches 400 + 140 = 540 and just
            // fits.
            EXPECT_LE(std::abs(place.y) + place.height / 2.0f, 540.0f) << key;
            // The gamepad scheme is not compared with the editor template.
            if (c.scheme != ControlScheme::Gamepad) {
                // The key is asserted first because at() throws when a key is missing.
                ASSERT_TRUE(editors.at(c.name).contains(key)) << key;
                EXPECT_EQ(editors.at(c.name).at(key), place) << key;
            }
        }
        // Comparing whole sets catches an extra button as well as a missing one.
        EXPECT_EQ(keys, c.keys);
    }
}

// Plays the real template: it shows one scheme, touches the places read from the data and looks at
// what the car would receive.
TEST_F(ControlsContentTest, TheActivatedSchemeDrivesTheInputFromItsPlaces) {
    Settings().control = ControlScheme::ButtonsManual;
    Settings().steeringControl = SteeringControl::Buttons;
    Settings().autoThrottle = false;
    // The race scene's root on a 16:9 screen.
    constexpr float RaceHeight = 1180.0f;
    root->SetManualHeight(static_cast<int>(RaceHeight));
    const auto screenOf = [](const Place& place) {
        // Turns units from the middle of the root into pixels on a 1280 x 720 screen. The scale is
        // 720 / 1180, about 0.61, so x -800 becomes 640 - 488 = 152.
        const float pixels = 720.0f / RaceHeight;
        return engine::Vector2{640.0f + place.x * pixels, 360.0f + place.y * pixels};
    };
    engine::SceneObject& set = engine::Instantiate(Set("ui_ControlSchemes"), &panel->GetSceneObject().GetTransform());
    // The template holds several schemes, so each one is told whether it is the active one; only
    // ButtonsManual is switched on.
    for (UIControlScheme* scheme : set.FindAllInChildren<UIControlScheme>(true)) {
        scheme->Activate(scheme->scheme == ControlScheme::ButtonsManual, false, false);
    }
    // Waits out the delay and the fade, with a tenth of a second to spare, before the first touch.
    RunSeconds(UIControlScheme::ShowDelay + UIControlScheme::FadeSeconds + 0.1f);
    const auto places = PlacesOf(Set("ui_ControlSchemes")).at("ButtonsManual");
    const Place gas = places.at(8);
    const Place steer = places.at(1);
    // Both fingers go down before the same frame, under different ids, so gas and steering have to
    // work together.
    input->BeginTouch(0, screenOf(gas));
    input->BeginTouch(1, screenOf(steer));
    RunFrames(1);
    const CarControls held = InputManager::Sample();
    EXPECT_TRUE(held.gasPressed);
    EXPECT_EQ(held.steerRaw, -1.0f);
    input->EndTouch(0);
    input->EndTouch(1);
    RunFrames(1);
    EXPECT_FALSE(InputManager::Sample().gasPressed);
}

TEST_F(ControlsContentTest, TheAtlasHasEveryPictureTheTemplatesName) {
    const engine::UIAtlas* atlas = engine::Resources::Load<engine::UIAtlas>("ControlsAtlas");
    ASSERT_NE(atlas, nullptr);
    for (const char* set : {"ui_ControlSchemes", "ui_EditControlSchemes", "menu_EditLayoutMenu"}) {
        // A std::function because the lambda has to call itself by name. It visits the fields of
        // objects and the elements of arrays and stops at plain values, so a picture is found at
        // any depth.
        std::function<void(const Json&)> visit = [&](const Json& node) {
            if (node.is_object()) {
                // Objects that draw from another atlas are not checked themselves, but their
                // fields are still visited.
                if (node.value("atlas", "") == "ControlsAtlas") {
                    EXPECT_NE(atlas->GetSprite(node.value("spriteName", "")), nullptr) << node.dump();
                }
                for (const auto& [field, value] : node.items()) {
                    visit(value);
                }
            } else if (node.is_array()) {
                for (const Json& each : node) {
                    visit(each);
                }
            }
        };
        visit(Set(set).Data());
    }
}

TEST_F(ControlsContentTest, TheEditorsWordsAreInEveryLanguage) {
    for (const char* language : {"EN", "DE", "ES", "FR", "PT", "ID", "IT", "TR"}) {
        const std::optional<std::string> text =
            engine::Content::ReadText(engine::Content::Root() / "localization" / (std::string(language) + ".json"));
        // Asserted before the text is dereferenced, so an unreadable language file ends the test
        // with the language's name.
        ASSERT_TRUE(text) << language;
        const Json table = Json::parse(*text, nullptr, false);
        std::set<std::string> keys;
        for (const Json& entry : table.value("data", Json::array())) {
            keys.insert(entry.value("key", ""));
        }
        // Only the presence of each key is checked, not its translation.
        for (const char* key :
             {"EditScheme.Reset", "EditScheme.Save", "EditScheme.Cancel", "EditScheme.Opacity", "EditScheme.Mirror",
              "EditScheme.Action_Steering", "EditScheme.Action_Gas", "EditScheme.Action_Brake",
              "EditScheme.Action_Handbrake", "EditScheme.Action_SwitchCamera", "EditScheme.Action_Turbo"}) {
            EXPECT_TRUE(keys.contains(key)) << language << " " << key;
        }
    }
}

} // namespace
