#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"

namespace engine {
class Camera;
}

// Sits on the UI camera and gives it its viewport: the whole screen (no inset for display cut-outs is applied).
class UISafeArea : public engine::Component {
public:
    static constexpr const char* TypeName = "UISafeArea";
    static constexpr const char* NoCameraError = "Bu script ui kameraya eklenmeli. Safe area ayari yapilamayacak.";

    // The one active safe area; a second one stays passive.
    static UISafeArea* Instance();
    static bool IsSimulator() { return false; }

    bool active = true;
    engine::Rect safeArea;

    void SetArea();
    void Activate();
    void Deactivate();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Camera> cam;
};
