#pragma once

namespace engine {
class SceneObject;
}

namespace Module::UI {

// How every finish panel hides: its widget fades out on real time; a panel without a widget is destroyed.
void HideFinishPanel(engine::SceneObject& panel, float seconds);

} // namespace Module::UI
