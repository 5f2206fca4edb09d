#pragma once

#include "engine/core/Component.h"
#include "engine/render/IWillRenderListener.h"

#include <functional>
#include <utility>

namespace testing_support {

// Runs its action once, the next time a camera is about to draw its object.
class WillRenderCall : public engine::Component, public engine::IWillRenderListener {
public:
    void OnWillRenderObject(engine::Camera& camera) override {
        (void)camera;
        if (action) {
            const std::function<void()> once = std::move(action);
            action = nullptr;
            once();
        }
    }
    std::function<void()> action;
};

} // namespace testing_support
