#pragma once

#include "data/settings/RequiredAction.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "ui/widgets/UIOstrelButton.h"

namespace engine {
class SceneObject;
}

namespace Module::UI {

// A button that can point the player at itself with a hand and a frame, for a tutorial hint (a rule of the default
// settings). A required hint locks every other button until this one is pressed. One pointer is shown at a time;
// every accepted click of any button hides it, unless that button opts out.
class UIHighlightButton : public UIOstrelButton {
public:
    static constexpr const char* TypeName = "UIHighlightButton";

    // The button whose pointer was shown last.
    static inline engine::Ref<UIHighlightButton> instance;

    RequiredAction::Action action = RequiredAction::Action::General;
    // A click marks the action done.
    bool autoDone = true;
    // The frame shows also while this is the required button.
    bool showFrame = false;
    engine::Ref<engine::SceneObject> hand;
    engine::Ref<engine::SceneObject> frame;

    // Reads the action's rule again; a rule that neither requires nor shows the hint any more shows nothing.
    virtual void Highlight(RequiredAction::Action newAction, float delay = 0.0f);
    // After 0.2 s of real time, and once the button is active and nothing covers the screen, decides the required
    // lock, waits the rest of the delay in game time and shows the pointer.
    virtual void Highlight(float delay = 0.0f);
    // False while an advert, an overlay, a dialog, an offer or the fuel refill covers the screen, or the header's gift
    // box arrives.
    bool CanShow() const;
    bool Gosterebilir() const { return CanShow(); }
    // The action was performed: counted by its rule, and, but for General, no more pointers until asked again.
    void ActionDone();
    // Hides the hand and releases the required lock; HideAll also hides the frame.
    void Hide();
    void HideAll();

    // Hides the current pointer's hand (and with `all` its frame); the instance stays.
    static void Close(bool all = false);
    static bool IsVisible();
    // Brings the current pointer back.
    static void Show();

    void ButtonClick() override;
    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Task<void> ShowAsync(float delay);
    engine::Task<void> ShowWhenReady(float delay);
    bool IsActiveNow() const;
    void ReadRule();

    const RequiredAction* requiredAction = nullptr;
    bool active = true;
    engine::CancellationToken cts;
};

} // namespace Module::UI
