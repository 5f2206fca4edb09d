#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "support/EngineTest.h"
#include "ui/UIComponents.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/TypedMenu.h"

#include <memory>
#include <string>
#include <vector>

namespace menu_testing {

// What the fake menus and the menu system report, in order.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// The game manager's part of the menu system, recorded.
class TestMenuSystem : public Module::UI::MenuSystem {
public:
    bool sfx = true;
    std::vector<bool> renderStates;

    bool SFXSoundsActive() override { return sfx; }
    void OpenMainMenu() override { Events().push_back("open main menu"); }
    void Set3DCameraRenderingState(bool state, bool changeFinalCam) override {
        (void)changeFinalCam;
        renderStates.push_back(state);
    }
};

// A menu class that records its hooks. Its flags come from its template.
template <typename Self, typename Context> class RecordingMenu : public Module::UI::TypedMenu<Self, Context> {
public:
    void OnCreated() override { Record("created"); }
    void OnWillShown() override {
        Module::UI::Menu::OnWillShown();
        Record("will show");
    }
    void OnShown() override {
        Module::UI::Menu::OnShown();
        Record("shown");
    }
    void OnShowAnimComplete() override {
        Module::UI::Menu::OnShowAnimComplete();
        Record("complete");
    }

private:
    void Record(const std::string& what) { Events().push_back(std::string(Self::TypeName) + " " + what); }
};

class MenuA : public RecordingMenu<MenuA, Module::UI::Main> {
public:
    static constexpr const char* TypeName = "MenuA";
};
class MenuB : public RecordingMenu<MenuB, Module::UI::Main> {
public:
    static constexpr const char* TypeName = "MenuB";
};
class MenuC : public RecordingMenu<MenuC, Module::UI::Main> {
public:
    static constexpr const char* TypeName = "MenuC";
};
// A subclass of MenuC, to show the first matching template wins.
class MenuCVariant : public MenuC {
public:
    static constexpr const char* TypeName = "MenuCVariant";
};
class RaceMenu : public RecordingMenu<RaceMenu, Module::UI::Ingame> {
public:
    static constexpr const char* TypeName = "RaceMenu";
};
// No table lists a template of it.
class UnlistedMenu : public RecordingMenu<UnlistedMenu, Module::UI::Main> {
public:
    static constexpr const char* TypeName = "UnlistedMenu";
};

// A booted engine with the UI components, a recorded menu system with a UI root on a scripted screen, and menu
// templates made from data. Frames are 1/64 s, so tween times are exact.
class MenuTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Events().clear();
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetBackend(input);
        Module::UI::RegisterUIComponents();
        engine::ComponentRegistry::Register<MenuA>(MenuA::TypeName);
        engine::ComponentRegistry::Register<MenuB>(MenuB::TypeName);
        engine::ComponentRegistry::Register<MenuC>(MenuC::TypeName);
        engine::ComponentRegistry::Register<MenuCVariant>(MenuCVariant::TypeName);
        engine::ComponentRegistry::Register<RaceMenu>(RaceMenu::TypeName);
        engine::ComponentRegistry::Register<UnlistedMenu>(UnlistedMenu::TypeName);
        // The root first: the menu system finds it when it is created.
        engine::SceneObject& manager = engine::SceneObject::Create("GameManager");
        engine::SceneObject& rootObject = engine::SceneObject::Create("UI Root");
        rootObject.AddComponent<engine::UIRoot>();
        rootObject.GetTransform().SetParent(&manager.GetTransform(), false);
        system = &manager.AddComponent<TestMenuSystem>();
    }

    void TearDown() override {
        Events().clear();
        EngineTest::TearDown();
    }

    // A menu template: the menu with its flags and a panel on the root, a 400 x 300 content quad below.
    static engine::Json MenuTemplate(const std::string& typeName, engine::Json flags = engine::Json::object()) {
        flags["type"] = typeName;
        return {
            {"name", typeName},
            {"components", engine::Json::array({flags, {{"type", "UIPanel"}}})},
            {"children",
             engine::Json::array(
                 {{{"name", "Content"},
                   {"components", engine::Json::array({{{"type", "UITexture"}, {"width", 400}, {"height", 300}}})}}})}};
    }

    static void AddTemplate(const std::string& name, const engine::Json& data) {
        auto prefab = std::make_unique<engine::Prefab>();
        prefab->Deserialize(data);
        engine::Resources::Adopt<engine::Prefab>(name, std::move(prefab));
    }

    // Installs the menu-scene table with the templates named, made from MenuTemplate(name, flags).
    static void InstallMenus(const std::vector<std::pair<std::string, engine::Json>>& menus,
                             engine::Json table = engine::Json::object()) {
        table["menus"] = engine::Json::array();
        for (const auto& [name, flags] : menus) {
            AddTemplate(name, MenuTemplate(name, flags));
            table["menus"].push_back(name);
        }
        auto assets = std::make_unique<Module::UI::MenuAssets>();
        assets->Deserialize(table);
        engine::Resources::Adopt<Module::UI::MenuAssets>(Module::UI::MenuAssets::assetName, std::move(assets));
    }

    static void InstallIngameMenus(const std::vector<std::pair<std::string, engine::Json>>& menus) {
        engine::Json table = {{"menus", engine::Json::array()}};
        for (const auto& [name, flags] : menus) {
            AddTemplate(name, MenuTemplate(name, flags));
            table["menus"].push_back(name);
        }
        auto assets = std::make_unique<Module::UI::IngameAssets>();
        assets->Deserialize(table);
        engine::Resources::Adopt<Module::UI::IngameAssets>(Module::UI::IngameAssets::assetName, std::move(assets));
    }

    static void Step(int frames = 1) { RunFrames(frames); }
    static void StepSeconds(float seconds) { RunSeconds(seconds); }

    void PressBack() {
        input->Press(engine::Key::Escape);
        Step();
        input->Release(engine::Key::Escape);
        Step();
    }

    static std::vector<std::string> TakeEvents() { return std::exchange(Events(), {}); }

    std::shared_ptr<engine::ScriptedInput> input;
    TestMenuSystem* system = nullptr;
};

} // namespace menu_testing
