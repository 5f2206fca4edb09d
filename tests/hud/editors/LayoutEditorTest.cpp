/*
 * Runs the two layout editor menus, one for the main menu and one for the race, from opening to
 * saving or going back. SetUp empties the data folder, installs the services and registers a JSON
 * template for each menu; Open then shows a menu and steps time until it is up. Tests work on the
 * menu's LayoutEditor and compare it with what PlayerDB stores, because opacity and button records
 * stay in the editor until Save. The mirror cases check which settings let the editor mirror
 * buttons.
 */
#include "data/DataServices.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/StaticState.h"
#include "engine/storage/DataFolder.h"
#include "hud/HudComponents.h"
#include "hud/HudServices.h"
#include "hud/controls/UIControlScheme.h"
#include "hud/editors/EditControlSchemeMenu.h"
#include "hud/editors/EditLayoutMenu.h"
#include "hud/editors/UIControlSchemeButton.h"
#include "ui/menus/MenuFixture.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Module::UI;
using engine::Json;

// Builds one node of a template tree. Without a third argument, children is an empty array and not
// null.
Json Part(const std::string& name, Json components, Json children = Json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

Json Button(const std::string& name) {
    return Part(name, Json::array({{{"type", "UITexture"}, {"width", 80}, {"height", 40}},
                                   {{"type", "UICollider"}},
                                   {{"type", "UIOstrelButton"}}}));
}

Json SchemeButton(const std::string& name, int key, float x) {
    Json button = Part(name, Json::array({{{"type", "UITexture"}, {"width", 300}, {"height", 300}},
                                          {{"type", "UIControlSchemeButton"}, {"buttonKey", key}}}));
    // Both buttons share y = -200 and differ in x, so Gas is authored at {400, -200}, the place
    // the default layout is later expected to hold.
    button["position"] = Json::array({x, -200.0, 0.0});
    return button;
}

// An editor: the opacity row, the save and reset buttons, and the ButtonsAuto, ButtonsManual and WheelAuto schemes.
Json EditorTemplate(const std::string& type) {
    const Json scheme = [] {
        Json schemes = Json::array();
        // Each scheme gets the same pair, Brake with key 3 and then Gas with key 8. A saved layout
        // keeps that order, which is why the save test reads Gas at index 1.
        for (const int kind : {0, 2, 5}) {
            schemes.push_back(
                Part("Scheme" + std::to_string(kind),
                     Json::array({{{"type", "UIPanel"}}, {{"type", "UIControlScheme"}, {"scheme", kind}}}),
                     Json::array({SchemeButton("Brake", 3, -400.0f), SchemeButton("Gas", 8, 400.0f)})));
        }
        return schemes;
    }();
    // No code here assigns opacityLabel, so the editor has to pick up its parts from this tree.
    Json children = Json::array({Part("Opacity", Json::array(),
                                      Json::array({Button("Minus"), Button("Plus"),
                                                   Part("Value", Json::array({{{"type", "UIOstrelLabel"}}}))})),
                                 Part("Buttons", Json::array(), Json::array({Button("Save"), Button("Reset")}))});
    for (const Json& each : scheme) {
        children.push_back(each);
    }
    // The component type is the only thing that differs between the two menus; the parts below it
    // are the same.
    return Part(type, Json::array({{{"type", type}}, {{"type", "UIPanel"}}}), children);
}

class LayoutEditorTest : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Emptied before the data services are installed, so that no layout or opacity left by an
        // earlier test is found. The tests rely on this when they expect a layout not to exist.
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        InstallDataServices();
        // Templates name their components by type, so the types must be known before a menu is
        // built from one.
        RegisterHudComponents();
        AddTemplate("menu_EditControlSchemeMenu", EditorTemplate(EditControlSchemeMenu::TypeName));
        AddTemplate("menu_EditLayoutMenu", EditorTemplate(EditLayoutMenu::TypeName));
        InstallMenus({});
        ReplaceTable<MenuAssets>("menu_EditControlSchemeMenu");
        ReplaceTable<IngameAssets>("menu_EditLayoutMenu");
        // The editors open on the player's current scheme, so this choice decides which scheme the
        // tests get as currentScheme.
        PlayerDB::Settings().control = ControlScheme::ButtonsManual;
        PlayerDB::Settings().steeringControl = SteeringControl::Buttons;
        PlayerDB::Settings().autoThrottle = false;
        // The handler captures the fixture, so it must not be invoked once the fixture is gone.
        PlayerDB::OnLayoutChanged.Add(this, [this] { ++layoutChanges; });
    }
    void TearDown() override {
        MenuTest::TearDown();
        // Static state lasts as long as the process, so it is reset last, after the menus have
        // been torn down.
        engine::StaticState::ResetAll();
    }

    // Builds a menu table that lists a single name and hands it to Resources under the type's
    // asset name. Ownership goes with the move, so the table must not be used here afterwards.
    template <typename Assets> static void ReplaceTable(const std::string& name) {
        auto assets = std::make_unique<Assets>();
        assets->Deserialize(Json{{"menus", Json::array({name})}});
        engine::Resources::Adopt<Assets>(Assets::assetName, std::move(assets));
    }

    template <typename Editor> Editor& Open() {
        Editor::Show();
        // Gives the menu time to open, since Instance is null while no menu is up and is
        // dereferenced on the next line.
        StepSeconds(1.0f);
        return *Editor::Instance();
    }
    static std::string OpacityShown(const LayoutEditor& editor) { return editor.opacityLabel->Text(); }

    int layoutChanges = 0;
};

TEST_F(LayoutEditorTest, OpacityMovesInTensBetweenTenAndAHundredAndMarksTheLayoutChanged) {
    EditLayoutMenu& menu = Open<EditLayoutMenu>();
    LayoutEditor& editor = menu.editor;
    ASSERT_TRUE(editor.currentScheme);
    EXPECT_EQ(editor.currentScheme->scheme, ControlScheme::ButtonsManual);
    EXPECT_EQ(OpacityShown(editor), "50%");
    EXPECT_TRUE(editor.Saved);
    std::vector<int> up;
    // From 50, five presses reach 100 and the sixth stays there. On the way down nine reach 10 and
    // the tenth stays, so both runs end on a repeated limit.
    for (int press = 0; press < 6; ++press) {
        editor.OnOpacityNext();
        up.push_back(editor.buttonOpacity);
    }
    EXPECT_EQ(up, (std::vector<int>{60, 70, 80, 90, 100, 100}));
    EXPECT_EQ(OpacityShown(editor), "100%");
    EXPECT_FALSE(editor.Saved);
    std::vector<int> down;
    for (int press = 0; press < 10; ++press) {
        editor.OnOpacityPrev();
        down.push_back(editor.buttonOpacity);
    }
    EXPECT_EQ(down, (std::vector<int>{90, 80, 70, 60, 50, 40, 30, 20, 10, 10}));
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 50) << "stored only on save";
}

TEST_F(LayoutEditorTest, TheFirstOpeningCapturesTheAuthoredDefaultsAndSaveStoresTheLayout) {
    EditControlSchemeMenu& menu = Open<EditControlSchemeMenu>();
    EXPECT_TRUE(HudServices().ControlSchemeEditorOpen());
    ASSERT_TRUE(PlayerDB::IsDefaultControlSchemeExists(ControlScheme::ButtonsManual));
    EXPECT_FALSE(PlayerDB::IsDefaultControlSchemeExists(ControlScheme::ButtonsAuto)) << "only the current scheme";
    UIControlScheme& scheme = *menu.editor.currentScheme;
    auto* gas =
        scheme.GetSceneObject().GetTransform().Find("Gas")->GetSceneObject().GetComponent<UIControlSchemeButton>();
    // Takes the place of a drag: the transform is set by hand, then AssignButtonMap copies it into
    // the scheme's record.
    gas->GetTransform().SetLocalPosition({350.0f, -150.0f, 0.0f});
    scheme.AssignButtonMap(*gas);
    // One step down from 50, hence the stored 40 below.
    menu.editor.OnOpacityPrev();
    menu.editor.Save();
    // The menu closes over time after Save, so its Instance is checked only after this second.
    StepSeconds(1.0f);
    EXPECT_EQ(EditControlSchemeMenu::Instance(), nullptr);
    EXPECT_FALSE(HudServices().ControlSchemeEditorOpen());
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 40);
    const auto saved = PlayerDB::LoadControlScheme(ControlScheme::ButtonsManual, false);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 2u);
    EXPECT_EQ((*saved)[1].coord, (engine::Vector2{350.0f, -150.0f}));
    const auto defaults = PlayerDB::LoadControlScheme(ControlScheme::ButtonsManual, true);
    // The defaults were captured on opening, before Gas was moved, so they keep the authored place
    // while the saved layout has the new one.
    EXPECT_EQ((*defaults)[1].coord, (engine::Vector2{400.0f, -200.0f}));
}

TEST_F(LayoutEditorTest, BackInTheRaceEditorDropsTheChangesAndLeavesTheFileAsItWas) {
    EditLayoutMenu& menu = Open<EditLayoutMenu>();
    // Makes two kinds of change, opacity and a reset of the layout, so that going back has both to
    // drop.
    menu.editor.OnOpacityNext();
    menu.editor.ResetToDefault();
    PressBack();
    StepSeconds(1.0f);
    EXPECT_EQ(EditLayoutMenu::Instance(), nullptr);
    // The event comes although nothing was stored, so a listener must not take it as a sign of a
    // save.
    EXPECT_EQ(layoutChanges, 1);
    EXPECT_EQ(PlayerDB::GetSchemeOpacity(), 50);
    EXPECT_FALSE(PlayerDB::LoadControlScheme(ControlScheme::ButtonsManual, false)) << "no layout written";
}

TEST_F(LayoutEditorTest, BackInTheMainMenuEditorClosesWhenSavedAndAsksOtherwise) {
    Open<EditControlSchemeMenu>().editor.OnOpacityNext();
    PressBack();
    StepSeconds(1.0f);
    EXPECT_NE(EditControlSchemeMenu::Instance(), nullptr) << "unsaved: the player is asked";
    // Clears the pending change by hand; the same Back press that kept the menu open now closes
    // it.
    EditControlSchemeMenu::Instance()->editor.Saved = true;
    PressBack();
    StepSeconds(1.0f);
    EXPECT_EQ(EditControlSchemeMenu::Instance(), nullptr);
}

struct MirrorCase {
    const char* name;
    SteeringControl steering;
    bool autoThrottle;
    ControlScheme control;
    // What SymmetricOn is expected to return while the player's own mirroring setting is on.
    bool symmetric;
};

class MirrorTest : public LayoutEditorTest, public testing::WithParamInterface<MirrorCase> {};

TEST_P(MirrorTest, MirroringNeedsAutomaticThrottleAndNoWheelOrPad) {
    const MirrorCase& c = GetParam();
    PlayerDB::Settings().steeringControl = c.steering;
    PlayerDB::Settings().autoThrottle = c.autoThrottle;
    PlayerDB::Settings().control = c.control;
    // The same in each row, so a false result comes from the steering, throttle or scheme and not
    // from the player's choice. All settings are written before the editor opens.
    PlayerDB::Settings().schemeSymmetric = true;
    EXPECT_EQ(Open<EditLayoutMenu>().SymmetricOn(), c.symmetric);
}

// The rows that expect false cover separate reasons: Manual has button steering but no automatic
// throttle, while WheelAuto and Pad have automatic throttle but steer by wheel or pad.
INSTANTIATE_TEST_SUITE_P(
    Settings, MirrorTest,
    testing::Values(MirrorCase{"ButtonsAuto", SteeringControl::Buttons, true, ControlScheme::ButtonsAuto, true},
                    MirrorCase{"Manual", SteeringControl::Buttons, false, ControlScheme::ButtonsManual, false},
                    MirrorCase{"WheelAuto", SteeringControl::Wheel, true, ControlScheme::WheelAuto, false},
                    MirrorCase{"Pad", SteeringControl::Gamepad, true, ControlScheme::Gamepad, false}),
    [](const testing::TestParamInfo<MirrorCase>& info) { return std::string(info.param.name); });

} // namespace
