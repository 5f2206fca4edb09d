#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "engine/tween/TweenRef.h"
#include "foundation/Callback.h"
#include "foundation/events/StaticEvent.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class UIOstrelLabel;

namespace engine {
class Prefab;
class SceneObject;
class Transform;
class Tween;
class UIPanel;
} // namespace engine

namespace Module::UI {

class ISoundUI;
class MenuAnimation;
class UIHighlightButton;
class UIOstrelButton;

// One message of the narrator: the text as shown and the seconds it stays before the next.
struct HostMsg {
    std::string msg;
    float hold = 0.0f;

    HostMsg() = default;
    HostMsg(std::string msg, float hold) : msg(std::move(msg)), hold(hold) {}
};

// A guided action the narrator waits on.
class ITutorial {
public:
    virtual ~ITutorial() = default;
    virtual bool TutorialActionDone() const = 0;
};

// The talking host that explains what to do next, over any menu or the race: queued messages shown one after the
// other on a timeline of real time (it runs while the game is paused), a sound with each, a skip button and the back
// key to move on, a fade at the end and a completion callback. At most one exists (current). The guided variants
// lift a control above the screen and wait until the player uses it.
//     TutorialHost::GetInstance();
//     TutorialHost::Add("Host.Welcome1_Format", 3.0f);
//     TutorialHost::Play(onDone);
// The operations that act on the narrator on screen are static, so they are safe when there is none.
//
// Template data: {"type": "TutorialHost", child paths "hostObj" (the figure) and "msg" (the speech label)}; the
// root carries the panel and the first button among the children is the skip button.
class TutorialHost : public engine::Component {
public:
    static constexpr const char* TypeName = "TutorialHost";
    static constexpr float DefaultPlayDelay = 0.3f;
    static constexpr float FadeInSeconds = 0.2f;
    static constexpr float FadeOutSeconds = 0.15f;
    static constexpr float SoundDelay = 0.25f;
    // A skip click holds the timeline this long.
    static constexpr float SkipHoldSeconds = 2.0f;
    // A guided button has this long to become clickable.
    static constexpr float InteractableTimeout = 1.0f;
    static constexpr int GuidePanelDepth = 25;
    static constexpr float GuideFadeSeconds = 0.3f;

    // The narrator on screen, or null.
    static inline engine::Ref<TutorialHost> current;
    // True when a narrator is created, false when it is destroyed.
    static inline StaticEvent<Callback<bool>> onHosting;

    engine::Ref<engine::Transform> hostObj;
    engine::Ref<UIOstrelLabel> msg;
    bool skipable = true;

    // The narrator on screen, made from the menu scene's narrator template when there is none; null without a
    // menu system or template.
    static TutorialHost* GetInstance();
    // The same for the race scene.
    static TutorialHost* GetIngameInstance();
    // Queues the key's text on the narrator on screen; null (and nothing queued) without one.
    static TutorialHost* Add(const std::string& key, float hold);
    static TutorialHost* AddRaw(const std::string& text, float hold);
    static TutorialHost* AddRaw(const HostMsg& message);
    // Narrates everything queued, the first message after delay; without a narrator only calls onComplete.
    static void Play(Callback<> onComplete = {}, float delay = DefaultPlayDelay);
    static void WaitForAction(Callback<> onComplete, float delay = 0.0f);
    // Removes the narrator at once, without completing it.
    static void Close();

    // Lifts the button above the screen with its tutorial pointer, narrates msgs, and ends when the button is
    // clicked or the narrator is gone. A button that does not become clickable within a second ends it with the
    // narrator closed. Never fails.
    engine::Task<void> WaitForClick(UIHighlightButton& highlightButton, bool canSkip, std::vector<HostMsg> msgs,
                                    Callback<> onComplete = {}, float delay = 0.0f);
    // Lifts the object above the screen, narrates, and ends when the tutorial's action is done (or, when
    // skippable, the narrator is gone).
    engine::Task<void> ShowTutorial(const ITutorial& tutorial, engine::SceneObject& objToForward, bool canSkip,
                                    HostMsg message, Callback<> onComplete, float delay = 0.0f);
    engine::Task<void> ShowTutorial(const ITutorial& tutorial, engine::SceneObject& objToForward, bool canSkip,
                                    std::vector<HostMsg> msgs, Callback<> onComplete, float delay = 0.0f);

    void SetInteractable(bool interactable);
    // The back key: the next message, unless the figure is animating.
    void OnBackPressed();

    bool TutorialCompleted() const { return tutorialComplete; }
    bool IsPaused() const { return isPaused; }
    std::size_t QueuedMessages() const { return hostTalks.size(); }
    UIOstrelButton* SkipButton() const { return skipButton.Get(); }
    engine::UIPanel* Panel() const { return panel.Get(); }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    template <typename Sound> static TutorialHost* Instance(const engine::Prefab* hostTemplate);
    static void PlayNext();
    void OnSkipClick();
    void Toggleseq();
    void TutorialComplete();
    void Narrate(Callback<> complete, float delay);
    void SetSkipShown(bool shown);
    std::vector<MenuAnimation*> FigureAnimations() const;
    bool FigureAnimating() const;
    void KillFigureAnimations();
    // A depth-25 panel under the UI root holding the object, faded in.
    engine::SceneObject& Forward(engine::Transform& forwarded);

    std::deque<HostMsg> hostTalks;
    std::unique_ptr<ISoundUI> sound;
    bool tutorialComplete = false;
    engine::TweenRef tutorialSeq;
    Callback<> onComplete;
    engine::Ref<UIOstrelButton> skipButton;
    engine::Ref<engine::UIPanel> panel;
    bool isPaused = false;
    std::string hostObjPath = "Host";
    std::string msgPath = "Message";
};

} // namespace Module::UI
