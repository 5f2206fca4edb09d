/*
 * Puts up a single connection-lost dialog and keeps it until a retry finds the device online.
 * Create makes the dialog from its template, records it in Current, binds the caller's
 * cancellation source and fills in the texts. The retry button starts RetryAsync, which either
 * calls Close or offers the button again. Every ending passes through OnDestroy, which clears
 * Current and cancels the source, and that is what releases a caller waiting in ShowAsync.
 */
#include "ui/overlays/InternetLostDialog.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "foundation/utils/HierarchyUtil.h"
#include "ui/menus/MenuAssets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

#include <exception>
#include <utility>

namespace Module::UI {

namespace {

engine::Ref<InternetLostDialog>& Current() {
    static engine::Ref<InternetLostDialog> dialog;
    return dialog;
}

} // namespace

InternetLostDialog* InternetLostDialog::current() {
    return Current().Get();
}

// A dialog shown without a source counts as not active, although current() returns it: after
// Show() with no argument this is false.
bool InternetLostDialog::IsActive() {
    const InternetLostDialog* dialog = current();
    return dialog && dialog->cts && !dialog->cts->IsCancellationRequested();
}

// Does not look for an existing dialog, so callers test current() first. The buttons are unlocked
// before anything can fail, so that happens even when null is returned.
InternetLostDialog* InternetLostDialog::Create(std::optional<engine::CancellationTokenSource> source) {
    UIOstrelButton::Locked = false;
    MenuSystem* system = MenuSystem::Instance();
    if (!system || !system->RootTransform()) {
        return nullptr;
    }
    const engine::Ref<engine::Prefab>& prefab = MenuAssets::Instance().InternetLostDialogPrefab;
    if (!prefab) {
        engine::Log::Error("The menu table has no connection-lost dialog template");
        return nullptr;
    }
    auto& created = OstrelLib::Utils::HierarchyUtil::Create<InternetLostDialog>(*prefab, system->RootTransform());
    Current() = &created;
    // Bound before Ready, so from here on destroying the dialog cancels the caller's source.
    created.cts = std::move(source);
    created.Ready();
    return &created;
}

void InternetLostDialog::Show(std::optional<engine::CancellationTokenSource> cts) {
    if (!current()) {
        Create(std::move(cts));
    }
}

engine::Task<void> InternetLostDialog::ShowAsync() {
    if (current()) {
        co_return;
    }
    engine::CancellationTokenSource source;
    // The dialog gets a copy while this coroutine keeps its own for the token; the wait below
    // relies on both copies sharing one cancellation state.
    if (!Create(source)) {
        co_return;
    }
    co_await engine::WaitUntilCanceled(source.Token());
}

// Only destroys the object; clearing Current and cancelling the source are left to OnDestroy, so a
// dialog destroyed in another way releases its waiters too.
void InternetLostDialog::Close() {
    if (current() == this) {
        engine::Destroy(&GetSceneObject());
    }
}

void InternetLostDialog::Deserialize(const engine::Json& data) {
    // The current value is passed as the fallback, so a template without the key keeps the default
    // child path.
    titlePath = engine::JsonValue(data, "title", titlePath);
    retryPath = engine::JsonValue(data, "retryButton", retryPath);
}

void InternetLostDialog::OnCreate() {
    title = FindTemplatePart<UIOstrelLabel>(GetSceneObject(), titlePath);
    retryButton = FindTemplatePart<UIOstrelButton>(GetSceneObject(), retryPath);
    // A button that has no label assigned takes one from its children, so that the countdown and
    // the texts have somewhere to go.
    if (retryButton && !retryButton->label) {
        retryButton->label = retryButton->GetSceneObject().FindInChildren<UIOstrelLabel>(true);
    }
    BuildNetAnimation();
}

// The retry button swells once, on real time; replayed after a failed retry.
void InternetLostDialog::BuildNetAnimation() {
    if (!retryButton || !retryButton->sprite) {
        return;
    }
    // Two yoyo loops of 0.15 s take the scale to 1.08 and back, 0.3 s in all, ending at the
    // starting size. Without SetAutoKill(false) the finished tween would be gone when RetryAsync
    // restarts it by id.
    engine::UITweens::LocalScale(*retryButton->sprite, {1.08f, 1.08f, 1.0f}, 0.15f)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetId(netTweenId)
        .SetUpdate(engine::UpdateType::Unscaled)
        .SetAutoKill(false)
        .SetTarget(*retryButton->sprite);
}

void InternetLostDialog::Ready() {
    // Remembers whether the button highlight was visible, so that OnDestroy brings it back only if
    // this dialog closed it.
    pointerState = UIHighlightButton::IsVisible();
    if (pointerState) {
        UIHighlightButton::Close(false);
    }
    if (title) {
        title->SetText("Dialog.Title.NoWWW");
    }
    if (retryButton) {
        retryButton->SetText("Button.RETRY");
    }
}

void InternetLostDialog::OnEnable() {
    PopupBase::OnEnable();
    if (retryButton) {
        // OnDisable removes the listener with a callback built from the same object and method;
        // the pair must stay alike, or each enabling would add another retry.
        retryButton->AddListener(Callback<>(this, &InternetLostDialog::OnRetry));
    }
    if (MenuSystem* system = MenuSystem::Instance()) {
        system->PlaySoundDelayed<Main>(AudioCategory::NotificationError, 0.1f);
    }
}

void InternetLostDialog::OnDisable() {
    PopupBase::OnDisable();
    if (retryButton) {
        retryButton->RemoveListener(Callback<>(this, &InternetLostDialog::OnRetry));
    }
}

void InternetLostDialog::OnDestroy() {
    // Cleared before the source is cancelled, so code that resumes on the cancellation finds no
    // current dialog and may show a new one.
    if (Current().Get() == this) {
        Current() = nullptr;
    }
    // The tween never kills itself, so it has to be ended here along with its sprite.
    engine::Tweens::Kill(netTweenId);
    if (cts) {
        cts->Cancel();
    }
    if (pointerState) {
        UIHighlightButton::Show();
    }
}

void InternetLostDialog::OnRetry() {
    RetryAsync().Forget();
}

// The countdown runs on real time, so it also counts while the game is paused.
engine::Task<void> InternetLostDialog::RetryAsync() {
    engine::Ref<UIOstrelButton> button = retryButton;
    if (!button) {
        co_return;
    }
    // The token and the button reference live in the coroutine, so they can still be tested after
    // an await during which the dialog was destroyed; members may be touched only after that test.
    const engine::CancellationToken alive = GetSceneObject().GetCancellationTokenOnDestroy();
    // Keeps a second press from starting another countdown beside this one.
    button->SetInteractable(false);
    // Shows 3, 2 and 1 for one second each, so the check begins after about 3 s.
    for (int counter = CountdownFrom; counter >= 1; --counter) {
        button->SetText(counter);
        co_await engine::Delay(1.0f, engine::DelayType::Unscaled, alive);
    }
    button->SetText("Button.CHECKING");
    const bool online = co_await UiOnlineServices::Current().CheckStatusSilent(false);
    // The check takes no token, so it may return after the dialog has gone.
    if (alive.IsCancellationRequested() || !button) {
        co_return;
    }
    if (online) {
        // The task was started with Forget, so no caller is there to receive an exception; it is
        // logged instead.
        try {
            Close();
        } catch (const std::exception& error) {
            engine::Log::Warning("Connection-lost dialog: {}", error.what());
        }
        co_return;
    }
    try {
        if (MenuSystem* system = MenuSystem::Instance()) {
            system->PlaySoundDelayed<Main>(AudioCategory::NotificationError, 0.1f);
        }
        button->SetText("Button.RETRY");
        button->SetInteractable(true);
        engine::Tweens::Restart(netTweenId);
    } catch (const std::exception& error) {
        engine::Log::Warning("Connection-lost dialog: {}", error.what());
    }
}

} // namespace Module::UI
