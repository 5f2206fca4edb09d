#pragma once

#include "GameWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Image.h"
#include "engine/ui/UICamera.h"
#include "race/flow/GameManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace app_testing {

// The next frame as the window shows it, written to the file and read back.
inline std::unique_ptr<engine::Image> Screenshot(GameWindow& window, const std::filesystem::path& file) {
    std::string error;
    EXPECT_TRUE(window.Run({1, file.string()}, error)) << error;
    auto image = engine::Image::Load(file, error);
    EXPECT_NE(image, nullptr) << error;
    return image;
}

// Where the UI camera shows a transform's origin, in pixels from the window's top left.
inline engine::Vector2 OnScreen(const engine::Transform& transform, int screenHeight) {
    const engine::Transform* root = Module::Core::GameManager::Self()->GetSceneObject().GetTransform().Find("UI Root");
    const engine::UICamera* camera = root->GetSceneObject().GetComponent<engine::UICamera>();
    const engine::Vector2 fromBottom = camera->WorldToScreen(transform.Position());
    return {fromBottom.x, static_cast<float>(screenHeight) - fromBottom.y};
}

// Where the UI camera shows a widget's centre.
inline engine::Vector2 OnScreen(const engine::Component& widget, int screenHeight) {
    return OnScreen(widget.GetTransform(), screenHeight);
}

} // namespace app_testing
