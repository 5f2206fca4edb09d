#pragma once

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"
#include "support/EngineTest.h"

#include <initializer_list>
#include <memory>
#include <string>

// A UI root 720 units high with its camera and a panel, on a scripted 1280 x 720 touch screen.
class UIScreenFixture : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        input = std::make_shared<engine::ScriptedInput>();
        engine::Input::SetBackend(input);
        platform = std::make_shared<engine::NullPlatform>();
        platform->SetDrawableSize(1280, 720);
        engine::Platform::SetBackend(platform);
        RunFrames(1);
        engine::SceneObject& rootObject = engine::SceneObject::Create("UI Root");
        root = &rootObject.AddComponent<engine::UIRoot>();
        root->SetManualHeight(720);
        camera = &rootObject.AddComponent<engine::UICamera>();
        panel = &AddChild(rootObject, "Panel").AddComponent<engine::UIPanel>();
    }

    engine::SceneObject& AddChild(engine::SceneObject& parent, std::string name) {
        engine::SceneObject& child = engine::SceneObject::Create(std::move(name));
        child.GetTransform().SetParent(&parent.GetTransform(), false);
        return child;
    }

    // A plain quad of the given size and depth at a local position, under the parent.
    engine::UITexture& AddQuad(engine::SceneObject& parent, std::string name, engine::Vector2 position, int width,
                               int height, int depth = 0) {
        engine::SceneObject& object = AddChild(parent, std::move(name));
        object.GetTransform().SetLocalPosition({position.x, position.y});
        auto& quad = object.AddComponent<engine::UITexture>();
        quad.SetDimensions(width, height);
        quad.SetDepth(depth);
        return quad;
    }

    engine::UITexture& AddButton(engine::SceneObject& parent, std::string name, engine::Vector2 position, int width,
                                 int height, int depth = 0) {
        engine::UITexture& quad = AddQuad(parent, std::move(name), position, width, height, depth);
        quad.GetSceneObject().AddComponent<engine::UICollider>();
        return quad;
    }

    // Presses at the first point (in UI units), moves through the others a frame each and releases at the last.
    void Swipe(std::initializer_list<engine::Vector2> path) {
        const engine::Vector2* point = path.begin();
        input->BeginTouch(0, ScreenOf(*point));
        RunFrames(1);
        for (++point; point != path.end(); ++point) {
            input->MoveTouch(0, ScreenOf(*point));
            RunFrames(1);
        }
        input->EndTouch(0);
        RunFrames(1);
    }
    void Tap(engine::Vector2 ui) { Swipe({ui}); }

    static int Quads(const engine::UiBatch& batch) { return static_cast<int>(batch.vertices.size() / 4); }

    // Screen pixels of a UI point (root at the centre of the screen, one unit a pixel at 720 high).
    static engine::Vector2 ScreenOf(engine::Vector2 ui) { return {ui.x + 640.0f, ui.y + 360.0f}; }

    std::shared_ptr<engine::ScriptedInput> input;
    std::shared_ptr<engine::NullPlatform> platform;
    engine::UIRoot* root = nullptr;
    engine::UICamera* camera = nullptr;
    engine::UIPanel* panel = nullptr;
};
