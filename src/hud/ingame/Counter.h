#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "foundation/Callback.h"
#include "ui/menus/MenuType.h"
#include "ui/overlays/PopupBase.h"
#include "ui/sound/UISound.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace Module::UI {

// The "3, 2, 1, go" popup over a race. Its end moves the countdown into the race and restores normal time; a
// successful manual-rev start shows "perfect" instead of "go". The objects only get activated: each plays its own
// appearance and disappearance.
class Counter : public PopupBase {
public:
    static constexpr const char* TypeName = "Counter";
    // How many numbers the count shows.
    static constexpr int Count = 3;
    // Real seconds go or perfect stays up.
    static constexpr float EndSeconds = 1.0f;

    static inline engine::Ref<Counter> current;

    UISound<Ingame> countSound{AudioCategory::Ingame_Counter};
    UISound<Ingame> goSound{AudioCategory::Ingame_GO};
    std::vector<engine::Ref<engine::SceneObject>> numbers;
    engine::Ref<engine::SceneObject> perfect;
    engine::Ref<engine::SceneObject> go;
    int counter = 1;
    bool destroying = false;

    // Makes the popup when there is none and counts; a positive delay adds one step before the first number.
    // A count already running is closed first, so it never calls back.
    static void Open(float delay, Callback<> onCounted);
    // Ends the popup at once: no callback, no phase change, no time-scale reset.
    static void Close();

    // The length of one count step in the current phase.
    static float StepSeconds();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task<void> CountAsync(float delay);
    // A cancellable wait ends with the count's source, the others only with the popup.
    engine::Delay Wait(float seconds, bool cancellable);
    void End();
    bool Running() const;

    bool _ignoreTimeScale = false;
    engine::CancellationTokenSource cts;
    Callback<> onCounted;
    std::vector<std::string> numberPaths;
    std::string perfectPath;
    std::string goPath;
};

} // namespace Module::UI
