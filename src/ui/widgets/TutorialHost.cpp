/*
 * Plays queued messages on the single narrator held in current, and lifts a control above the
 * screen while the player is guided to it. Messages are queued first; Narrate then lays one
 * timeline callback per message, and callbacks, skip clicks and back presses all advance through
 * PlayNext. After the last hold, TutorialComplete calls the completion callback, then fades and
 * destroys the object, whereas Close destroys it without that call. The guided coroutines use the
 * same queue and watch current, which is cleared when the narrator goes, to notice its end.
 */
#include "ui/widgets/TutorialHost.h"

#include "data/settings/RequiredAction.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/localization/Strings.h"
#include "ui/menus/IngameAssets.h"
#include "ui/menus/MenuAnimations.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/sound/UISound.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace Module::UI {

void TutorialHost::Deserialize(const engine::Json& data) {
    hostObjPath = engine::JsonValue(data, "hostObj", hostObjPath);
    msgPath = engine::JsonValue(data, "msg", msgPath);
}

void TutorialHost::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    if (!hostObj) {
        hostObj = self.GetTransform().Find(hostObjPath);
    }
    if (!msg) {
        msg = FindTemplatePart<UIOstrelLabel>(self, msgPath);
    }
    panel = self.GetComponent<engine::UIPanel>();
    skipButton = self.FindInChildren<UIOstrelButton>(true);
    onHosting.Invoke(true);
}

void TutorialHost::OnDestroy() {
    // Close clears current itself, so a newer narrator may already be there when this one is
    // destroyed; the test leaves that one in place.
    if (current.Get() == this) {
        current = nullptr;
    }
    KillFigureAnimations();
    if (engine::Tween* sequence = tutorialSeq.Get()) {
        sequence->Kill();
    }
    if (UIOstrelButton* button = skipButton.Get()) {
        button->RemoveListener({this, &TutorialHost::OnSkipClick});
    }
    onHosting.Invoke(false);
}

// Reuses the narrator in current, or builds one under the menu system's root. The sound is made
// once per narrator, so one first obtained through GetInstance keeps its menu sound when
// GetIngameInstance later returns it.
template <typename Sound> TutorialHost* TutorialHost::Instance(const engine::Prefab* hostTemplate) {
    if (!current) {
        MenuSystem* system = MenuSystem::Instance();
        if (!system || !hostTemplate) {
            engine::Log::Error("The tutorial narrator cannot be shown: {}",
                               system ? "the asset table has no narrator template" : "there is no menu system");
            return nullptr;
        }
        current = &OstrelLib::Utils::HierarchyUtil::Create<TutorialHost>(*hostTemplate, system->RootTransform());
    }
    TutorialHost* host = current.Get();
    if (!host->sound) {
        host->sound = std::make_unique<Sound>(AudioCategory::TutorialMsg, PlaySoundTrigger::Custom);
    }
    return host;
}

TutorialHost* TutorialHost::GetInstance() {
    return Instance<UISound<Main>>(current ? nullptr : MenuAssets::Instance().HostPrefab.Get());
}

TutorialHost* TutorialHost::GetIngameInstance() {
    return Instance<UISound<Ingame>>(current ? nullptr : IngameAssets::Instance().HostPrefab.Get());
}

TutorialHost* TutorialHost::Add(const std::string& key, float hold) {
    return current ? AddRaw(Strings::Localize(key), hold) : nullptr;
}

TutorialHost* TutorialHost::AddRaw(const std::string& text, float hold) {
    return AddRaw(HostMsg(text, hold));
}

TutorialHost* TutorialHost::AddRaw(const HostMsg& message) {
    TutorialHost* host = current.Get();
    if (host) {
        host->hostTalks.push_back(message);
    }
    return host;
}

void TutorialHost::Play(Callback<> complete, float delay) {
    if (TutorialHost* host = current.Get()) {
        host->Narrate(std::move(complete), delay);
    } else {
        // With nobody to narrate, completion is reported at once, so a flow that waits for it
        // still moves on.
        complete.Invoke();
    }
}

void TutorialHost::WaitForAction(Callback<> complete, float delay) {
    if (TutorialHost* host = current.Get()) {
        host->skipable = true;
    }
    Play(std::move(complete), delay);
}

// Builds the timeline from the messages queued at this moment; one added later gets no callback of
// its own. With a delay of 0.3 and holds of 3 and 2, the messages show at 0.3 and 3.3 seconds, the
// timeline ends there, and the narration completes at 5.3.
void TutorialHost::Narrate(Callback<> complete, float delay) {
    if (delay > 0.0f && panel) {
        panel->SetAlpha(0.0f);
        WidgetTweenExtensions::DOFade(*panel, 1.0f, FadeInSeconds, true).SetDelay(delay);
    }
    onComplete = std::move(complete);
    // The kill callback empties tutorialSeq, so the old timeline is killed before the new one is
    // stored there.
    if (engine::Tween* previous = tutorialSeq.Get()) {
        previous->Kill();
    }
    engine::Sequence& sequence = engine::Tweens::Sequence();
    sequence.SetTarget(GetSceneObject());
    tutorialSeq = sequence;
    float lastHold = 0.0f;
    for (const HostMsg& message : hostTalks) {
        // Message 0 shows after the delay, each later one after the hold of the one before it.
        sequence.AppendInterval(&message == &hostTalks.front() ? delay : lastHold);
        sequence.AppendCallback(&TutorialHost::PlayNext);
        lastHold = message.hold;
    }
    if (UIOstrelButton* button = skipButton.Get()) {
        button->clickableState = UIOstrelButton::ClickableState::AlwaysClickable;
    }
    if (hostTalks.size() < 2 || !skipable) {
        SetSkipShown(false);
    }
    engine::Ref<TutorialHost> self = this;
    // The timeline ends as the last message appears, so this delayed call gives that message its
    // hold before completion.
    sequence.OnComplete([self, lastHold] {
        engine::Tweens::DelayedCall(
            lastHold,
            [self] {
                if (TutorialHost* host = self.Get()) {
                    host->TutorialComplete();
                }
            },
            true)
            .SetTarget(*self.Get());
    });
    sequence.OnKill([self] {
        if (TutorialHost* host = self.Get()) {
            host->tutorialSeq = engine::TweenRef();
        }
    });
    // Added once per narration: the play callback runs again when a held timeline resumes.
    sequence.OnPlay([self] {
        if (UIOstrelButton* button = self ? self->skipButton.Get() : nullptr) {
            // Removing first keeps a single registration however often this callback runs; with
            // two, one click would advance two messages.
            button->RemoveListener({self.Get(), &TutorialHost::OnSkipClick});
            button->AddListener({self.Get(), &TutorialHost::OnSkipClick});
        }
    });
    sequence.SetUpdate(engine::UpdateType::Unscaled).SetTimeScale(1.0f);
}

void TutorialHost::SetSkipShown(bool shown) {
    UIOstrelButton* button = skipButton.Get();
    if (!button) {
        return;
    }
    engine::SceneObject& spriteObject = button->sprite ? button->sprite->GetSceneObject() : button->GetSceneObject();
    spriteObject.SetActive(shown);
}

// Shows the front message and takes it off the queue. Skips run ahead of the timeline: of three
// messages, a click during the first shows the second, the next callback shows the third, and the
// last callback finds the queue empty and, if skipable is set, completes the narration.
void TutorialHost::PlayNext() {
    TutorialHost* host = current.Get();
    if (!host || host->tutorialComplete) {
        return;
    }
    if (host->hostTalks.empty()) {
        if (host->skipable) {
            host->TutorialComplete();
        }
        return;
    }
    for (MenuAnimation* animation : host->FigureAnimations()) {
        animation->Restart();
    }
    const HostMsg message = std::move(host->hostTalks.front());
    host->hostTalks.pop_front();
    if (UIOstrelLabel* label = host->msg.Get()) {
        label->SetTextRaw(message.msg);
    }
    if (host->sound) {
        host->sound->PlayDelayed(SoundDelay);
    }
    // The message on screen has already left the queue, so the last one shows no skip button.
    host->SetSkipShown(host->skipable && !host->hostTalks.empty());
}

// Shows the next message now and holds the timeline for SkipHoldSeconds, so that the following
// callback does not come right after it. More clicks during the hold still advance, but isPaused
// keeps them from scheduling a second resume.
void TutorialHost::OnSkipClick() {
    if (tutorialComplete) {
        return;
    }
    engine::Tween* sequence = tutorialSeq.Get();
    if (!isPaused && sequence && sequence->IsPlaying()) {
        isPaused = true;
        sequence->Pause();
        engine::Ref<TutorialHost> self = this;
        engine::Tweens::DelayedCall(
            SkipHoldSeconds,
            [self] {
                if (TutorialHost* host = self.Get()) {
                    host->Toggleseq();
                }
            },
            true)
            .SetTarget(*this);
    }
    PlayNext();
}

void TutorialHost::Toggleseq() {
    engine::Tween* sequence = tutorialSeq.Get();
    // TogglePause flips the state, so it is called just for a timeline that is not playing, where
    // it can only resume.
    if (!tutorialComplete && sequence && !sequence->IsPlaying()) {
        isPaused = false;
        sequence->TogglePause();
    }
}

void TutorialHost::TutorialComplete() {
    if (!current || tutorialComplete) {
        return;
    }
    // Set before the callback runs, so a call from there into PlayNext or TutorialComplete does
    // nothing. The narrator is still in current at that point; its object goes later, after the
    // fade if it has a panel.
    tutorialComplete = true;
    onComplete.Invoke();
    engine::SceneObject* self = &GetSceneObject();
    if (!panel) {
        engine::Destroy(self);
        return;
    }
    WidgetTweenExtensions::DOFade(*panel, 0.0f, FadeOutSeconds, true).OnComplete([self] { engine::Destroy(self); });
}

void TutorialHost::SetInteractable(bool interactable) {
    if (UIOstrelButton* button = skipButton.Get()) {
        button->SetInteractable(interactable);
    }
}

void TutorialHost::OnBackPressed() {
    if (current && !FigureAnimating()) {
        PlayNext();
    }
}

void TutorialHost::Close() {
    TutorialHost* host = current.Get();
    if (!host) {
        return;
    }
    host->KillFigureAnimations();
    if (engine::Tween* sequence = host->tutorialSeq.Get()) {
        sequence->Kill();
    }
    engine::Destroy(&host->GetSceneObject());
    // Cleared here as well as in OnDestroy, so the next GetInstance builds a new narrator instead
    // of returning this one.
    current = nullptr;
}

std::vector<MenuAnimation*> TutorialHost::FigureAnimations() const {
    engine::Transform* figure = hostObj.Get();
    return figure ? figure->GetSceneObject().GetComponents<MenuAnimation>() : std::vector<MenuAnimation*>();
}

bool TutorialHost::FigureAnimating() const {
    const std::vector<MenuAnimation*> animations = FigureAnimations();
    return std::any_of(animations.begin(), animations.end(),
                       [](MenuAnimation* animation) { return animation->IsAnimating(); });
}

void TutorialHost::KillFigureAnimations() {
    for (MenuAnimation* animation : FigureAnimations()) {
        animation->Kill();
    }
}

// Moves the control under a new panel that starts transparent and takes over the control's layer.
// Without a menu system it throws before anything is created or moved. The caller has to note the
// old parent first, since the move replaces it.
engine::SceneObject& TutorialHost::Forward(engine::Transform& forwarded) {
    MenuSystem* system = MenuSystem::Instance();
    if (!system) {
        throw std::runtime_error("there is no menu system to lift the tutorial's control above");
    }
    engine::SceneObject& holder = engine::SceneObject::Create("TutorialForward");
    holder.SetLayer(forwarded.GetSceneObject().Layer());
    holder.GetTransform().SetParent(system->RootTransform(), false);
    auto& forwardPanel = holder.AddComponent<engine::UIPanel>();
    forwardPanel.SetDepth(GuidePanelDepth);
    forwarded.SetParent(&holder.GetTransform(), true);
    forwardPanel.SetAlpha(0.0f);
    // Off and on again, so the kit rebuilds the panel with its new content.
    holder.SetActive(false);
    holder.SetActive(true);
    WidgetTweenExtensions::DOFade(forwardPanel, 1.0f, GuideFadeSeconds);
    return holder;
}

namespace {

// Puts a lifted control back under its parent and removes the lifting panel.
void PutBack(const engine::Ref<engine::Transform>& forwarded, const engine::Ref<engine::Transform>& parent,
             const engine::Ref<engine::SceneObject>& holder) {
    if (engine::Transform* moved = forwarded.Get()) {
        moved->SetParent(parent.Get(), true);
    }
    if (engine::SceneObject* panelObject = holder.Get()) {
        engine::Destroy(panelObject);
    }
}

} // namespace

// Lifts the button, waits, and then runs one shared ending for success and failure. The wait spans
// frames in which objects can be destroyed, so the button, its transform, the old parent and the
// panel are held as Refs and looked up again afterwards.
engine::Task<void> TutorialHost::WaitForClick(UIHighlightButton& highlightButton, bool canSkip,
                                              std::vector<HostMsg> msgs, Callback<> complete, float delay) {
    skipable = canSkip;
    engine::Ref<UIHighlightButton> button = &highlightButton;
    engine::Ref<engine::Transform> forwarded = &highlightButton.GetTransform();
    engine::Ref<engine::Transform> parent = highlightButton.GetTransform().Parent();
    engine::Ref<engine::SceneObject> holder;
    auto clicked = std::make_shared<bool>(false);
    try {
        holder = &Forward(highlightButton.GetTransform());
        highlightButton.Highlight(RequiredAction::Action::FirstPlay, 0.0f);
        if (!highlightButton.IsInteractable()) {
            const double start = engine::Time::UnscaledTime();
            // A destroyed button ends this wait too, and the test after it sends both that case
            // and a timeout to the shared ending by throwing. Started at 10.0 seconds, the wait
            // gives up at the first check at 11.0 or later.
            engine::WaitUntil clickable([&button, start] {
                return !button || button->IsInteractable() ||
                       engine::Time::UnscaledTime() - start >= InteractableTimeout;
            });
            co_await clickable;
            if (!button || !button->IsInteractable()) {
                throw std::runtime_error("the guided button did not become clickable within a second");
            }
        }
        Callback<> markClicked;
        // The address of the shared flag identifies this listener. The coroutine keeps the flag
        // alive until the removal below passes the same address with an empty function.
        markClicked.Add(clicked.get(), [clicked] { *clicked = true; });
        button->AddListener(markClicked);
        if (!msgs.empty() && GetInstance()) {
            for (const HostMsg& message : msgs) {
                AddRaw(message);
            }
            // Here complete belongs to the narration: it runs when the messages have played out,
            // not on the click, and a click that closes the narrator earlier leaves it uncalled.
            Play(std::move(complete), delay);
        }
        engine::WaitUntil done([&clicked] { return *clicked || !current; });
        co_await done;
    } catch (const std::exception& error) {
        engine::Log::Warning("Guided click ended: {}", error.what());
    }
    // A failure restores the button too, so it never stays lifted above the screen.
    Close();
    if (UIHighlightButton* live = button.Get()) {
        Callback<> markClicked;
        markClicked.Add(clicked.get(), [] {});
        live->RemoveListener(markClicked);
    }
    PutBack(forwarded, parent, holder);
}

engine::Task<void> TutorialHost::ShowTutorial(const ITutorial& tutorial, engine::SceneObject& objToForward,
                                              bool canSkip, HostMsg message, Callback<> complete, float delay) {
    std::vector<HostMsg> msgs{std::move(message)};
    co_await ShowTutorial(tutorial, objToForward, canSkip, std::move(msgs), std::move(complete), delay);
}

engine::Task<void> TutorialHost::ShowTutorial(const ITutorial& tutorial, engine::SceneObject& objToForward,
                                              bool canSkip, std::vector<HostMsg> msgs, Callback<> complete,
                                              float delay) {
    skipable = canSkip;
    engine::Ref<engine::Transform> forwarded = &objToForward.GetTransform();
    engine::Ref<engine::Transform> parent = objToForward.GetTransform().Parent();
    engine::Ref<engine::SceneObject> holder;
    try {
        holder = &Forward(objToForward.GetTransform());
        objToForward.SetActive(true);
        if (!msgs.empty() && GetInstance()) {
            for (const HostMsg& message : msgs) {
                AddRaw(message);
            }
            // Play gets no callback, because here completion means that the action is done, not
            // that the messages have ended.
            Play({}, delay);
        }
        // The wait ends when the answer changes in either direction, so an action that already
        // counts as done does not end it at once. With canSkip off, losing the narrator does not
        // end it either. The tutorial is read at each check and must outlive the wait.
        const bool before = tutorial.TutorialActionDone();
        engine::WaitUntil done(
            [&tutorial, before, canSkip] { return tutorial.TutorialActionDone() != before || (canSkip && !current); });
        co_await done;
        Close();
        // Runs after the narrator is closed but before the object returns to its parent, so the
        // callback still finds it lifted.
        complete.Invoke();
        PutBack(forwarded, parent, holder);
    } catch (const std::exception& error) {
        engine::Log::Warning("Guided action ended: {}", error.what());
    }
}

} // namespace Module::UI
